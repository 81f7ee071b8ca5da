#include "plugins/profibus/cVqProfiBusDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace profibus;
using vqplugin::namedColourPicker;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

QTranslator* translator() {
    // Loaded again for each dialog: the host may have switched its language.
    static QTranslator t;
    if (!vqplugin::loadPluginTranslator(&t, QStringLiteral(":/profibus/lang/profibus_")))
        t.load(QString()); // none: English
    return &t;
}

// The dialog's fixed texts in the host's language, where a translation has them.
void translateTexts(QWidget* root) {
    QTranslator* t = translator();
    if (t->isEmpty())
        return;
    auto tr = [t](const QString& s) {
        const QString out = t->translate("cVqProfiBusDlg", s.toUtf8().constData());
        return out.isEmpty() ? s : out;
    };
    root->setWindowTitle(tr(root->windowTitle()));
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->objectName().endsWith(QLatin1String("Label")))
            l->setText(tr(l->text()));
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        b->setText(tr(b->text()));
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        g->setTitle(tr(g->title()));
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (!dynamic_cast<CColorPicker*>(c) && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, tr(c->itemText(i)));
}

// The palette index of colour slot i (SD .. ED) in the two words, and the hidden three.
int slotShift(int i, bool* second) {
    *second = i >= 3;
    return *second ? 4 * (i - 3) : 20 + 4 * i;
}

} // namespace

cVqProfiBusDlg::cVqProfiBusDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("ProfiBus Ver. 1.0 Settings"), {6, 7, 8, 9}, parent) {
    setObjectName(QStringLiteral("cVqProfiBusDlg"));
    QGridLayout* cg = channelGroup("Parameters");
    addChannelRow(cg, 0, "ProfiBus Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);

    auto* option = new QGroupBox(QStringLiteral("Option"), this);
    auto* og = new QGridLayout(option);
    m_polarity = new QComboBox(option);
    m_polarity->setObjectName(QStringLiteral("polarity"));
    m_polarity->addItems({QStringLiteral("Start bit Low"), QStringLiteral("Start bit High")});
    m_auto = new QCheckBox(QStringLiteral("Auto Detect"), option);
    m_auto->setObjectName(QStringLiteral("autoDetect"));
    m_rate = new QComboBox(option);
    m_rate->setObjectName(QStringLiteral("bitRate"));
    m_rate->setEditable(true);
    m_rate->setInsertPolicy(QComboBox::NoInsert);
    m_rate->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("45450"),
                      QStringLiteral("93750"), QStringLiteral("187500"), QStringLiteral("500000"),
                      QStringLiteral("1500000"), QStringLiteral("3000000"), QStringLiteral("6000000"),
                      QStringLiteral("12000000")});
    m_msb = new QCheckBox(QStringLiteral("MSB first"), option);
    m_msb->setObjectName(QStringLiteral("msbFirst"));
    m_scale = new QCheckBox(QStringLiteral("Show scale in the waveform"), option);
    m_scale->setObjectName(QStringLiteral("showScale"));
    og->addWidget(m_polarity, 0, 0, 1, 3);
    og->addWidget(m_auto, 1, 0, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Baud Rate"), option), 2, 0);
    og->addWidget(m_rate, 2, 1);
    og->addWidget(new QLabel(QStringLiteral("bps"), option), 2, 2);
    og->addWidget(m_msb, 3, 0, 1, 3);
    og->addWidget(m_scale, 4, 0, 1, 3);
    m_left->addWidget(option);

    addColourRows(addColourGrid(m_right), 0,
                  {{"SD", "colourSD", &m_colours[0]},
                   {"LE / LEr", "colourLE", &m_colours[1]},
                   {"DA", "colourDA", &m_colours[2]},
                   {"SA", "colourSA", &m_colours[3]},
                   {"FC", "colourFC", &m_colours[4]},
                   {"DSAP", "colourDSAP", &m_colours[5]},
                   {"SSAP", "colourSSAP", &m_colours[6]},
                   {"DU", "colourDU", &m_colours[7]},
                   {"FCS", "colourFCS", &m_colours[8]},
                   {"ED", "colourED", &m_colours[9]}});
    const char* const hidden[3] = {"colourStart", "colourStop", "colourParity"};
    for (int i = 0; i < 3; ++i) {
        m_hidden[i] = namedColourPicker(this, hidden[i]);
        m_hidden[i]->hide();
    }
    endRightColumn();

    connect(m_auto, &QCheckBox::toggled, this, [this] { updateControls(); });
    connect(m_rate, &QComboBox::editTextChanged, this, [this] { updateControls(); });
    translateTexts(this);

    // A block the dialog never stored starts from the defaults.
    if (m_context && !(m_context->settingsFlags & kFlagStored)) {
        writeBlockDefaults(m_context);
        m_context->settingsFlags = uint16_t(m_context->settingsFlags | kFlagAutoDetect);
    }
    load();
}

bool cVqProfiBusDlg::parseBitRate(const QString& text, uint32_t* rate) {
    bool ok = false;
    const qulonglong v = text.trimmed().left(31).toULongLong(&ok, 10);
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    *rate = uint32_t(v);
    return true;
}

void cVqProfiBusDlg::updateControls() {
    m_rate->setEnabled(!m_auto->isChecked());
    uint32_t rate = 0;
    // A bit rate that is no number keeps OK back, also while Auto Detect is on.
    if (m_ok)
        m_ok->setEnabled(parseBitRate(m_rate->currentText(), &rate));
}

void cVqProfiBusDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t w0 = uint32_t(c->settingWords[kWordRangeColours]);
    const uint32_t w1 = uint32_t(c->settingWords[kWordColours]);
    for (int i = 0; i < 10; ++i) {
        bool second;
        const int shift = slotShift(i, &second);
        selectIndex(m_colours[i], int(((second ? w1 : w0) >> shift) & 0xFu));
    }
    for (int i = 0; i < 3; ++i)
        selectIndex(m_hidden[i], int((w0 >> (8 + 4 * i)) & 0xFu));
    selectIndex(m_from, int(w0 & 0xFu));
    selectIndex(m_to, int((w0 >> 4) & 0xFu));
    m_msb->setChecked((w1 & kMsbFirst) != 0);
    selectIndex(m_polarity, int((w1 >> kPolarityShift) & 3u));
    m_rate->setEditText(QString::number(uint32_t(c->settingWords[kWordBitRate])));
    m_auto->setChecked((c->settingsFlags & kFlagAutoDetect) != 0);
    m_scale->setChecked((c->settingsFlags & kFlagShowScale) != 0);
    updateControls();
}

void cVqProfiBusDlg::onDefault() {
    if (!m_context)
        return;
    // Written at once: a later Cancel keeps them.
    writeBlockDefaults(m_context);
    m_context->settingsFlags = kFlagAutoDetect;
    load();
}

void cVqProfiBusDlg::accept() {
    uint32_t rate = 0;
    if (!parseBitRate(m_rate->currentText(), &rate))
        return; // OK is held back for such a text
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_channel->value();
        uint32_t w0 = uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4;
        uint32_t w1 = 0;
        for (int i = 0; i < 3; ++i)
            w0 |= uint32_t(selectedIndex(m_hidden[i])) << (8 + 4 * i);
        for (int i = 0; i < 10; ++i) {
            bool second;
            const int shift = slotShift(i, &second);
            (second ? w1 : w0) |= uint32_t(selectedIndex(m_colours[i])) << shift;
        }
        if (m_msb->isChecked())
            w1 |= 1u << 28;
        w1 |= uint32_t(selectedIndex(m_polarity)) << kPolarityShift;
        c->settingWords[kWordRangeColours] = int32_t(w0);
        c->settingWords[kWordColours] = int32_t(w1);
        c->settingWords[kWordBitRate] = int32_t(rate);
        uint16_t flags = uint16_t(c->settingsFlags & ~(kFlagAutoDetect | kFlagShowScale));
        if (m_auto->isChecked())
            flags |= kFlagAutoDetect;
        if (m_scale->isChecked())
            flags |= kFlagShowScale;
        c->settingsFlags = uint16_t(flags | kFlagStored);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
