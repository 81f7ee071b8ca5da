#include "plugins/dpaux/VqDPAuxChDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/dpaux/VkDPAuxCh.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace dpaux;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

const char* const kUnits[4] = {"ns", "us", "ms", "s"};
constexpr int kDp21 = 8;
constexpr int kEdp15 = 5;
constexpr uint32_t kMarker = 0x3000000u;

QTranslator* translator() {
    static QTranslator t;
    return vqplugin::reloadDialogTranslator(&t, QStringLiteral(":/dpaux/lang/dpaux_"));
}

// The dialog's fixed texts in the host's language, where a translation has them.
void translateTexts(QWidget* root) {
    QList<QComboBox*> lists;
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (!dynamic_cast<CColorPicker*>(c))
            lists << c;
    vqplugin::translateDialogTexts(root, translator(), "VqDPAuxChDlg", lists, "timeoutUnit");
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

VqDPAuxChDlg::VqDPAuxChDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("DP AUX CH Settings"), {0, 1, 2, 3}, parent) {
    setObjectName(QStringLiteral("VqDPAuxChDlg"));
    m_left->addLayout(headingRow(0, "Parameter"));

    auto* channel = new QGroupBox(QStringLiteral("Channel setting"), this);
    auto* cg = new QGridLayout(channel);
    addChannelRow(cg, 0, "Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    m_left->addWidget(channel);

    auto* option = new QGroupBox(QStringLiteral("Option"), this);
    auto* og = new QGridLayout(option);
    int row = 0;
    m_mode = named(new QComboBox(option), "mode");
    m_mode->addItems({QStringLiteral("DP_Aux"), QStringLiteral("HPD"), QStringLiteral("PWR")});
    og->addWidget(new QLabel(QStringLiteral("Mode"), option), row, 0);
    og->addWidget(m_mode, row++, 1);
    m_showDpcd = named(new QCheckBox(QStringLiteral("Show DPCD"), option), "showDpcd");
    og->addWidget(m_showDpcd, row++, 0, 1, 2);

    auto* versions = new QGroupBox(option);
    auto* vg = new QGridLayout(versions);
    m_dpRadio = named(new QRadioButton(QStringLiteral("DP Version"), versions), "dpVersion");
    m_edpRadio = named(new QRadioButton(QStringLiteral("eDP Version"), versions), "edpVersion");
    m_dp = named(new QComboBox(versions), "dpCombo");
    m_dp->addItems({"1.0", "1.1a", "1.2", "1.2a", "1.3", "1.4", "1.4a", "2.0", "2.1"});
    m_edp = named(new QComboBox(versions), "edpCombo");
    m_edp->addItems({"1.2", "1.3", "1.4", "1.4a", "1.4b", "1.5"});
    m_codingLabel = named(new QLabel(QStringLiteral("DPCD 00108h"), versions), "codingLabel");
    m_coding = named(new QComboBox(versions), "coding");
    m_coding->addItems({QStringLiteral("8b/10b"), QStringLiteral("128b/132b")});
    vg->addWidget(m_dpRadio, 0, 0);
    vg->addWidget(m_dp, 0, 1);
    vg->addWidget(m_edpRadio, 1, 0);
    vg->addWidget(m_edp, 1, 1);
    vg->addWidget(m_codingLabel, 2, 0);
    vg->addWidget(m_coding, 2, 1);
    og->addWidget(versions, row++, 0, 1, 2);

    m_showEdid = named(new QCheckBox(QStringLiteral("Show EDID"), option), "showEdid");
    og->addWidget(m_showEdid, row++, 0, 1, 2);
    m_startup = named(new QComboBox(option), "startup");
    m_startup->addItems({QStringLiteral("Request"), QStringLiteral("Reply")});
    og->addWidget(new QLabel(QStringLiteral("Startup transaction"), option), row, 0);
    og->addWidget(m_startup, row++, 1);
    // Stored and shown, but read by no decoder: created hidden.
    m_timeoutLabel = named(new QLabel(QStringLiteral("Reply Timeout"), option), "timeoutLabel");
    m_replyTimeout = named(new QLineEdit(option), "replyTimeout");
    m_unitButton = named(new QPushButton(QStringLiteral("us"), option), "timeoutUnit");
    m_unitButton->setAutoDefault(false);
    og->addWidget(m_timeoutLabel, row, 0);
    og->addWidget(m_replyTimeout, row, 1);
    og->addWidget(m_unitButton, row++, 2);
    m_timeoutLabel->hide();
    m_replyTimeout->hide();
    m_unitButton->hide();
    m_left->addWidget(option);

    addColourRows(addColourGrid(m_right), 0,
                  {{"Request", "colourRequest", &m_colours[kColourRequest]},
                   {"Reply", "colourReply", &m_colours[kColourReply]},
                   {"CMD", "colourCommand", &m_colours[kColourCommand]},
                   {"Address", "colourAddress", &m_colours[kColourAddress]},
                   {"Data", "colourData", &m_colours[kColourData]},
                   {"Stop", "colourStop", &m_colours[kColourStop]}});
    endRightColumn();

    connect(m_showDpcd, &QCheckBox::clicked, this, [this] { onShowDpcd(); });
    connect(m_dpRadio, &QRadioButton::clicked, this, [this] { onDpVersion(); });
    connect(m_edpRadio, &QRadioButton::clicked, this, [this] { onEdpVersion(); });
    connect(m_dp, QOverload<int>::of(&QComboBox::activated), this, [this] { onDpCombo(); });
    connect(m_edp, QOverload<int>::of(&QComboBox::activated), this, [this] { onEdpCombo(); });
    connect(m_unitButton, &QPushButton::clicked, this, [this] { onUnit(); });
    connect(m_replyTimeout, &QLineEdit::textChanged, this, [this] { onTimeoutText(); });

    load();
    translateTexts(this);
}

QString VqDPAuxChDlg::timeoutText(uint32_t timing) {
    const uint32_t whole = (timing >> 10) & 0x3FF;
    const uint32_t thousandths = timing & 0x3FF;
    const double value = double(whole) + double(thousandths) / 1000.0;
    const char* format = "%.0f";
    if (thousandths % 10)
        format = "%.3f";
    else if (thousandths % 100)
        format = "%.2f";
    else if (thousandths)
        format = "%.1f";
    return QString::asprintf(format, value);
}

bool VqDPAuxChDlg::timeoutThousandths(const QString& text, uint32_t* out) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return false;
    const double t = value * 1000 + 0.5;
    *out = t < 1 ? 1u : t > 999999 ? 999999u : uint32_t(t);
    return true;
}

int VqDPAuxChDlg::dpOfEdp(int edpIndex) {
    // eDP 1.2, 1.3, 1.4, 1.4a, 1.4b, 1.5 with DP 1.2, 1.2, 1.2a, 1.3, 1.3, 2.0.
    static const int kDp[6] = {2, 2, 3, 4, 4, 7};
    return edpIndex >= 0 && edpIndex < 6 ? kDp[edpIndex] : kDp[0];
}

void VqDPAuxChDlg::setUnit(int unit) {
    m_unit = unit & 3;
    m_unitButton->setText(QLatin1String(kUnits[m_unit]));
}

void VqDPAuxChDlg::load() {
    for (CColorPicker* c : m_colours)
        vqplugin::fillItems(c);
    if (!m_context)
        return;
    DecodeDataSetting* c = m_context;
    c->roleCount = 1;
    m_channel->setRange(0, c->channelCount > 0 ? c->channelCount - 1 : 0);
    if (!(c->settingsFlags & 1)) {
        onDefault();
        return;
    }
    const uint32_t option = uint32_t(c->settingWords[kWordOption]);
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    const uint32_t timing = uint32_t(c->settingWords[kWordTiming]);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    selectIndex(m_from, int(option & 0xF));
    selectIndex(m_to, int((option >> 4) & 0xF));
    m_showDpcd->setChecked((option & kOptionShowDpcd) != 0);
    m_showEdid->setChecked((option & kOptionShowEdid) != 0);
    selectIndex(m_mode, modeOf(option));
    if ((option >> kOptionMarkerShift) > 2) {
        selectIndex(m_startup, (option & kOptionStartupReply) ? 1 : 0);
        m_replyTimeout->setText(timeoutText(timing));
        setUnit(int((option >> 17) & 3));
    } else {
        selectIndex(m_startup, 0);
        m_replyTimeout->setText(QStringLiteral("400"));
        setUnit(1);
    }
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colours[i], int((colour >> (4 * i)) & 0xF));
    selectIndex(m_dp, int((timing >> kTimingDpIndexShift) & 0x1F));
    selectIndex(m_edp, int((timing >> kTimingEdpIndexShift) & 0x1F));
    const bool edp = (timing & kTimingEdpChosen) != 0;
    const bool dp = (timing & kTimingDpChosen) != 0;
    m_edpRadio->setChecked(edp && !dp);
    m_dpRadio->setChecked(dp || !edp);
    selectIndex(m_coding, int((option >> 28) & 0xF));
    onDpVersion();
    onEdpVersion();
    onShowDpcd();
}

void VqDPAuxChDlg::onShowDpcd() {
    const bool on = m_showDpcd->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_dpRadio), static_cast<QWidget*>(m_edpRadio),
                       static_cast<QWidget*>(m_dp), static_cast<QWidget*>(m_edp),
                       static_cast<QWidget*>(m_codingLabel), static_cast<QWidget*>(m_coding)})
        w->setEnabled(on);
    if (!on)
        return;
    onDpVersion();
    onEdpVersion();
    onDpCombo();
    if (m_edpRadio->isChecked())
        onEdpCombo();
}

void VqDPAuxChDlg::onDpVersion() {
    const bool dp = m_dpRadio->isChecked();
    m_dp->setEnabled(dp);
    m_edp->setEnabled(!dp);
}

void VqDPAuxChDlg::onEdpVersion() {
    const bool edp = m_edpRadio->isChecked();
    m_edp->setEnabled(edp);
    m_dp->setEnabled(!edp);
    if (edp)
        onEdpCombo();
}

void VqDPAuxChDlg::onDpCombo() {
    // Only DP 2.0 and 2.1 have a choice of link coding.
    const bool coding = m_dp->currentIndex() > 6;
    m_codingLabel->setEnabled(coding);
    m_coding->setEnabled(coding);
    if (!coding)
        m_coding->setCurrentIndex(0);
}

void VqDPAuxChDlg::onEdpCombo() {
    const int edp = m_edp->currentIndex();
    const bool coding = edp >= kEdp15;
    m_codingLabel->setEnabled(coding);
    m_coding->setEnabled(coding);
    if (!coding)
        m_coding->setCurrentIndex(0);
    m_dp->setCurrentIndex(dpOfEdp(edp));
}

void VqDPAuxChDlg::onUnit() {
    setUnit(m_unit + 1);
}

void VqDPAuxChDlg::onTimeoutText() {
    uint32_t t = 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(m_replyTimeout->text().trimmed(), &ok);
    const bool valid = timeoutThousandths(m_replyTimeout->text(), &t);
    QPalette p = m_replyTimeout->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, ok && value > 0 && value < 1000 ? Qt::black : Qt::red);
    m_replyTimeout->setPalette(p);
    // A text that is no number cannot be stored.
    if (m_ok)
        m_ok->setEnabled(valid);
}

void VqDPAuxChDlg::onDefault() {
    if (m_context)
        m_channel->setRange(0, m_context->channelCount > 0 ? m_context->channelCount - 1 : 0);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    for (int i = 0; i < 6; ++i)
        m_colours[i]->setCurrentIndex(i);
    m_showDpcd->setChecked(false);
    m_showEdid->setChecked(false);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_mode->setCurrentIndex(kModeAux);
    m_startup->setCurrentIndex(0);
    m_replyTimeout->setText(QStringLiteral("400"));
    setUnit(1);
    m_dpRadio->setChecked(true);
    m_dp->setCurrentIndex(kDp21);
    m_edpRadio->setChecked(false);
    m_edp->setCurrentIndex(kEdp15);
    m_coding->setCurrentIndex(0);
    onShowDpcd();
}

void VqDPAuxChDlg::accept() {
    uint32_t t = 0;
    if (!timeoutThousandths(m_replyTimeout->text(), &t))
        return;
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_channel->value();
        c->settingsFlags = 1;
        const uint32_t option = uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 |
                                (m_showDpcd->isChecked() ? kOptionShowDpcd : 0u) |
                                (m_showEdid->isChecked() ? kOptionShowEdid : 0u) |
                                uint32_t(selectedIndex(m_mode)) << kOptionModeShift |
                                uint32_t(selectedIndex(m_startup)) << 16 | uint32_t(m_unit) << 17 | kMarker |
                                uint32_t(selectedIndex(m_coding)) << 28;
        uint32_t colour = 0;
        for (int i = 0; i < 6; ++i)
            colour |= uint32_t(selectedIndex(m_colours[i])) << (4 * i);
        const uint32_t timing = (t / 1000) << 10 | t % 1000 |
                                uint32_t(selectedIndex(m_dp)) << kTimingDpIndexShift |
                                (m_dpRadio->isChecked() ? kTimingDpChosen : 0u) |
                                uint32_t(selectedIndex(m_edp)) << kTimingEdpIndexShift |
                                (m_edpRadio->isChecked() ? kTimingEdpChosen : 0u);
        c->settingWords[kWordOption] = int32_t(option);
        c->settingWords[kWordColour] = int32_t(colour);
        c->settingWords[kWordTiming] = int32_t(timing);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
