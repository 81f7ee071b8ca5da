#include "plugins/ssi/SSIDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/ssi/SSI_Analysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const int kDefaultColours[4] = {2, 4, 6, 8};
const char* const kDefaultValues[4] = {"11", "22", "33", "44"};

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
} // namespace

VQ_PLUGIN_DIALOG_TEXTS(SSIDlg, ":/ssi/lang/ssi_")

SSIDlg::SSIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("SSI Settings"), {2, 4, 6, 8}, parent) {
    setObjectName(QStringLiteral("SSIDlg"));
    m_left->addLayout(headingRow(0, "Channel"));
    auto* channels = new QGroupBox(QStringLiteral("Select Channel"), this);
    auto* cg = new QGridLayout(channels);
    static const char* const captions[3] = {"SCK", "FS", "DATA"};
    static const char* const spins[3] = {"sckChannel", "fsChannel", "dataChannel"};
    static const char* const labels[3] = {"sckLabel", "fsLabel", "dataLabel"};
    for (int i = 0; i < 3; ++i) {
        addChannelRow(cg, i, captions[i], spins[i], labels[i], &m_channel[i], &m_channelLabel[i]);
        connect(m_channel[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, i] { updateChannelLabel(m_channel[i], m_channelLabel[i]); });
    }
    m_left->addWidget(channels);

    addRadioPair(m_left, "Mode", {"Normal", "normal", &m_normal}, {"Network", "network", &m_network});

    addRadioPair(m_left, "Line Of Data", {"Transmit", "transmit", &m_transmit},
                 {"Receive", "receive", &m_receive});
    m_merge = new QCheckBox(QStringLiteral("Merge continuous unknown"), this);
    m_merge->setObjectName(QStringLiteral("merge"));
    m_left->addWidget(m_merge);
    for (QRadioButton* b : {m_normal, m_network, m_transmit, m_receive})
        connect(b, &QRadioButton::clicked, this, [this] { updateMerge(); });

    m_right->addLayout(headingRow(1, "Color"));
    auto* colours = new QGroupBox(QStringLiteral("Set color of data"), this);
    auto* hg = new QGridLayout(colours);
    for (int k = 0; k < 4; ++k) {
        m_value[k] = new QLineEdit(colours);
        m_value[k]->setObjectName(QStringLiteral("value%1").arg(k + 1));
        hg->addWidget(m_value[k], k, 0);
        hg->addWidget(new QLabel(QStringLiteral("Hex"), colours), k, 1);
        m_colour[k] = vqplugin::namedColourPicker(colours, QStringLiteral("colour%1").arg(k + 1).toLatin1());
        hg->addWidget(m_colour[k], k, 2);
        QLineEdit* edit = m_value[k];
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { validateHexEdit(edit); });
    }
    m_right->addWidget(colours);
    m_right->addLayout(headingRow(2, "Range Options"));
    m_right->addWidget(rangeGroup());
    m_right->addStretch();
    addButtons();
    translateTexts();
    load();
}

void SSIDlg::translateTexts() {
    setWindowTitle(text("SSI Settings"));
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->text().isEmpty())
            l->setText(text(l->text().toUtf8().constData()));
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setText(text(b->text().toUtf8().constData()));
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (!g->title().isEmpty())
            g->setTitle(text(g->title().toUtf8().constData()));
    for (QComboBox* c : {m_from, m_to})
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, text(c->itemText(i).toUtf8().constData()));
}

void SSIDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c || !(c->settingsFlags & ssi::kValid)) {
        onDefault();
        return;
    }
    setChannelRange(m_channel[0], m_channel[1]);
    setChannelRange(m_channel[2], m_channel[2]);
    for (int i = 0; i < 3; ++i) {
        m_channel[i]->setValue(c->roleChannels[i]);
        updateChannelLabel(m_channel[i], m_channelLabel[i]);
    }
    const uint32_t flags = c->settingsFlags;
    m_receive->setChecked(flags & ssi::kReceive);
    m_transmit->setChecked(!(flags & ssi::kReceive));
    m_network->setChecked(flags & ssi::kNetwork);
    m_normal->setChecked(!(flags & ssi::kNetwork));
    m_merge->setChecked(flags & ssi::kMerge);
    updateMerge();
    const uint32_t range = uint32_t(c->settingWords[ssi::kRangeWord]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    for (int k = 0; k < 4; ++k) {
        selectIndex(m_colour[k], ssi::highlightColour(c, k));
        m_value[k]->setText(QString::number(ssi::highlightValue(c, k), 16));
    }
}

void SSIDlg::updateMerge() {
    m_merge->setEnabled(m_network->isChecked() && m_receive->isChecked());
}

void SSIDlg::validateHexEdit(QLineEdit* edit) {
    const QString t = edit->text();
    QString kept;
    int removedAt = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (isHexDigit(t[i]) && kept.size() < 2)
            kept += t[i];
        else if (removedAt < 0)
            removedAt = i;
    }
    if (removedAt < 0)
        return;
    QApplication::beep();
    edit->setText(kept);
    edit->setCursorPosition(removedAt < kept.size() ? removedAt : kept.size());
}

uint32_t SSIDlg::parseHexEdit(const QString& text) {
    const QString t = text.size() == 1 ? QStringLiteral("0") + text : text.left(2);
    uint32_t v = 0;
    for (QChar ch : t) {
        const int d = isHexDigit(ch) ? QString(ch).toInt(nullptr, 16) : 0;
        v = v << 4 | uint32_t(d);
    }
    return v & 0xFF;
}

void SSIDlg::onDefault() {
    setChannelRange(m_channel[0], m_channel[1]);
    setChannelRange(m_channel[2], m_channel[2]);
    for (int i = 0; i < 3; ++i) {
        m_channel[i]->setValue(i);
        updateChannelLabel(m_channel[i], m_channelLabel[i]);
    }
    m_transmit->setChecked(true);
    m_normal->setChecked(true);
    m_merge->setChecked(false);
    updateMerge();
    for (int k = 0; k < 4; ++k) {
        selectIndex(m_colour[k], kDefaultColours[k]);
        m_value[k]->setText(QLatin1String(kDefaultValues[k]));
    }
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
}

void SSIDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        for (int i = 0; i < 3; ++i)
            c->roleChannels[i] = m_channel[i]->value();
        c->settingsFlags = uint16_t(ssi::kValid | (m_receive->isChecked() ? ssi::kReceive : 0u) |
                                    (m_network->isChecked() ? ssi::kNetwork : 0u) |
                                    (m_merge->isChecked() ? ssi::kMerge : 0u));
        c->settingWords[ssi::kRangeWord] =
            int32_t(uint32_t(selectedIndex(m_from)) + 16u * uint32_t(selectedIndex(m_to)));
        for (int w = 0; w < 2; ++w) {
            const int a = 2 * w, b = a + 1;
            c->settingWords[ssi::kHighlight12 + w] =
                int32_t((uint32_t(selectedIndex(m_colour[a])) & 0xF) |
                        (uint32_t(selectedIndex(m_colour[b])) & 0xF) << 4 |
                        parseHexEdit(m_value[a]->text()) << 8 | parseHexEdit(m_value[b]->text()) << 16);
        }
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
