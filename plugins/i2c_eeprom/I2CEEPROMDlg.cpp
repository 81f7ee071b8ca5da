#include "plugins/i2c_eeprom/I2CEEPROMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace i2c_eeprom;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// The colour rows in the order of the colour settings (Colour).
struct EepromColourRow {
    const char* caption;
    const char* name;
};
const EepromColourRow kEepromColourRows[kColourCount] = {{"Start", "colourStart"},
                                                         {"Control", "colourControl"},
                                                         {"Address", "colourAddress"},
                                                         {"Read", "colourRead"},
                                                         {"Write", "colourWrite"},
                                                         {"ACK", "colourAck"},
                                                         {"NACK", "colourNack"},
                                                         {"Chip", "colourChip"},
                                                         {"Output Enable", "colourOutputEnable"},
                                                         {"Device ID", "colourDeviceId"},
                                                         {"Command Select", "colourCommandSelect"},
                                                         {"Data", "colourData"},
                                                         {"Stop", "colourStop"}};
// The order the dialog lists them in.
const Colour kEepromColourOrder[kColourCount] = {
    kColourStart,         kColourControl, kColourAddress, kColourRead,         kColourWrite,
    kColourAck,           kColourNack,    kColourChip,    kColourOutputEnable, kColourDeviceId,
    kColourCommandSelect, kColourData,    kColourStop};

int eepromPalette(uint32_t word1, uint32_t word2, int colour) {
    const uint32_t w = colour < kColourOutputEnable ? word1 : word2;
    const int nibble = colour < kColourOutputEnable ? colour : colour - kColourOutputEnable;
    return int((w >> (4 * nibble)) & 0xF);
}

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(I2CEEPROMDlg, ":/i2c_eeprom/lang/i2c_eeprom_")

I2CEEPROMDlg::I2CEEPROMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("I2C(EEPROM 24 Series) Settings"), {6, 1, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Parameters");
    addChannelRow(cg, 0, "Clock Channel (SCL)", "sclChannel", "sclLabel", &m_scl, &m_sclLabel);
    addChannelRow(cg, 1, "Data Channel (SDA)", "sdaChannel", "sdaLabel", &m_sda, &m_sdaLabel);

    auto* device = new QGroupBox(QStringLiteral("Device Address"), this);
    auto* dv = new QVBoxLayout(device);
    m_controlCode = named(new QRadioButton(QStringLiteral("Control Code"), device), "controlCode");
    m_sevenBit = named(new QRadioButton(QStringLiteral("7-bit addressing"), device), "sevenBit");
    m_eightBit = named(new QRadioButton(QStringLiteral("8-bit addressing (Include R/W in Address)"), device),
                       "eightBit");
    dv->addWidget(m_controlCode);
    dv->addWidget(m_sevenBit);
    dv->addWidget(m_eightBit);
    m_left->addWidget(device);

    auto* word = new QGroupBox(QStringLiteral("Word Address "), this);
    auto* wg = new QGridLayout(word);
    wg->addWidget(new QLabel(QStringLiteral("Address Width"), word), 0, 0);
    m_width = named(new QComboBox(word), "addressWidth");
    for (int bits : kWidthBits)
        m_width->addItem(QString::number(bits));
    wg->addWidget(m_width, 0, 1);
    m_lcs = named(new QCheckBox(QStringLiteral(" 24LCS61 / 24LCS62"), word), "lcs");
    wg->addWidget(m_lcs, 1, 0, 1, 2);
    m_left->addWidget(word);

    m_ignoreGlitch = named(new QCheckBox(QStringLiteral("Ignore glitch"), this), "ignoreGlitch");
    m_left->addWidget(m_ignoreGlitch);
    // Kept for the bit it reflects; never shown.
    m_eightBitHidden = named(new QCheckBox(QStringLiteral("8-bit addressing (Include R/W in Address)"), this),
                             "eightBitHidden");
    m_eightBitHidden->hide();
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    for (int row = 0; row < kColourCount; ++row) {
        const Colour c = kEepromColourOrder[row];
        const EepromColourRow& r = kEepromColourRows[c];
        m_colours[c] = vqplugin::namedColourPicker(this, r.name);
        colours->addWidget(new QLabel(QLatin1String(r.caption), this), row, 0);
        colours->addWidget(m_colours[c], row, 1);
    }
    endRightColumn();
    translateDialogTexts(translator(), "I2CEEPROMDlg", "I2C(EEPROM 24 Series) Settings");

    connect(m_lcs, &QCheckBox::clicked, this, [this] { applyDependencies(); });
    for (QRadioButton* b : {m_controlCode, m_sevenBit, m_eightBit})
        connect(b, &QRadioButton::clicked, this, [this] { applyDependencies(); });

    m_recordOk = m_context && m_context->size == VQ_DECODE_DATA_SETTING_SIZE;
    if (m_recordOk)
        load();
}

int I2CEEPROMDlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void I2CEEPROMDlg::load() {
    const DecodeDataSetting* c = m_context;
    uint32_t flags = c->settingsFlags;
    setChannelRange(m_scl, m_sda);
    int sdaChannel = c->roleChannels[1];
    if (!(flags & kFlagStoredToo) && c->roleChannels[0] == 0 && sdaChannel == 0)
        sdaChannel = 1;
    m_scl->setValue(c->roleChannels[0]);
    m_sda->setValue(sdaChannel);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));

    uint32_t word1 = uint32_t(c->settingWords[kWordColour1]);
    uint32_t word2 = uint32_t(c->settingWords[kWordColour2]);
    if (word1 == 0)
        word1 = kDefaultColour1;
    if (word2 == 0)
        word2 = kDefaultColour2;
    if (!(flags & kFlagStored))
        flags |= 0x2u | kFlagControlCode; // width "8" from index 0, control-code addressing

    // An index past the list shows the one-byte width the decoder reads it as.
    const int width = int(flags & kWidthMask);
    m_width->setCurrentIndex(width < kWidthCount ? width : kWidthIndex8);
    m_lcs->setChecked((flags & 0xF0u) != 0);
    m_eightBitHidden->setChecked((flags & kFlagEightBitHidden) != 0);
    if (flags & kFlagEightBitHidden)
        flags |= kFlagEightBit;
    // The decoder's order of precedence: 8-bit over control code over 7-bit.
    if (flags & kFlagSevenBit)
        m_sevenBit->setChecked(true);
    if (flags & kFlagControlCode)
        m_controlCode->setChecked(true);
    if (flags & kFlagEightBit)
        m_eightBit->setChecked(true);
    m_ignoreGlitch->setChecked(((word2 >> kGlitchShift) & 0xF) != 0);
    for (int i = 0; i < kColourCount; ++i)
        selectIndex(m_colours[i], eepromPalette(word1, word2, i));
    applyDependencies();
}

void I2CEEPROMDlg::applyDependencies() {
    if (m_sevenBit->isChecked() || m_eightBit->isChecked()) {
        m_lcs->setChecked(false);
        m_lcs->setEnabled(false);
    } else if (m_controlCode->isChecked()) {
        m_lcs->setEnabled(true);
    }
    m_width->setEnabled(!m_lcs->isChecked());
}

void I2CEEPROMDlg::onDefault() {
    setChannelRange(m_scl, m_sda);
    m_scl->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_controlCode->setChecked(true);
    m_width->setCurrentIndex(kWidthIndex8);
    m_lcs->setChecked(false);
    applyDependencies();
    m_ignoreGlitch->setChecked(true);
    for (int i = 0; i < kColourCount; ++i)
        selectIndex(m_colours[i], eepromPalette(kDefaultColour1, kDefaultColour2, i));
}

void I2CEEPROMDlg::accept() {
    if (!m_recordOk)
        return;
    DecodeDataSetting* c = m_context;
    c->roleChannels[0] = m_scl->value();
    c->roleChannels[1] = m_sda->value();
    c->settingWords[kWordRange] =
        int32_t(uint32_t(selectedIndex(m_to)) * 16u + uint32_t(selectedIndex(m_from)));
    uint32_t word1 = 0, word2 = 0;
    for (int i = 0; i < kColourCount; ++i) {
        const uint32_t v = uint32_t(selectedIndex(m_colours[i]));
        if (i < kColourOutputEnable)
            word1 |= v << (4 * i);
        else
            word2 |= v << (4 * (i - kColourOutputEnable));
    }
    word2 |= (m_ignoreGlitch->isChecked() ? 1u : 0u) << kGlitchShift;
    c->settingWords[kWordColour1] = int32_t(word1);
    c->settingWords[kWordColour2] = int32_t(word2);
    const uint32_t style = m_controlCode->isChecked() ? kFlagControlCode
                           : m_sevenBit->isChecked()  ? kFlagSevenBit
                                                      : kFlagEightBit;
    c->settingsFlags = uint16_t(uint32_t(selectedIndex(m_width)) | (m_lcs->isChecked() ? kFlag24LCS : 0u) |
                                style | kFlagStored | kFlagStoredToo);
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}
