/*
 * Declares, as one table of rows, where the CXPI settings sit in the parameter block, their
 * choices and defaults, and how the dialog shows them. Bit positions come from kPlaces, so the
 * rows and the field() reader agree. Both loadDefaults and the dialog work from kSettings, which
 * points to these rows. Choices are stored by item index, so the order of the items is part of
 * what is saved and must match the constants in CxpiSettings.h.
 */
#include "plugins/cxpi/CxpiSettings.h"

#include "engine/plugins/PluginInterface.h"

#include <climits>
#include <iterator>

namespace cxpi {

namespace {

using vqplugin::wordBits;

// Nibble i is the palette index of Colour item i: kColourData is 2, and (0x5310 >> 8) & 0xF gives
// 3.
constexpr uint32_t kCxpiDefaultColours = 0x5310; // ID 0, DLC/NM/CT 1, Data 3, Error 5

// The mode word's field `f` in the declaration.
constexpr vqplugin::SettingBits cxpiModeBits(Field f) {
    // For kCrc8, placed at {21, 3}, this gives bits 21 to 23 of setting word 0.
    return wordBits(0, kPlaces[f].shift, kPlaces[f].width);
}

// The order must follow kStandardRates, which configuredRate indexes with the stored value: item
// 3, "9.6 kbps", reads 9600. Custom and Auto have to stay at 6 and 7, the values of kRateCustom
// and kRateAuto.
const vqplugin::SettingChoice kCxpiRateItems[] = {
    {"20 kbps", nullptr},  {"19.2 kbps", nullptr}, {"10 kbps", nullptr}, {"9.6 kbps", nullptr},
    {"4.8 kbps", nullptr}, {"2.4 kbps", nullptr},  {"Custom", nullptr},  {"Auto", nullptr}};
const vqplugin::SettingChoice kCxpiEncodingItems[] = {{"PWM", nullptr}, {"NRZ", nullptr}};
const vqplugin::SettingChoice kCxpiPolarityItems[] = {{"Idle High (Recessive)", nullptr},
                                                      {"Idle Low (Inverted)", nullptr}};
// Item 3, 50%, is the default its row gives. The three-bit field holds 0 to 7, so one more item
// would still fit.
const vqplugin::SettingChoice kCxpiSamplePointItems[] = {{"20%", nullptr}, {"30%", nullptr}, {"40%", nullptr},
                                                         {"50%", nullptr}, {"60%", nullptr}, {"70%", nullptr},
                                                         {"80%", nullptr}};
const vqplugin::SettingChoice kCxpiToleranceItems[] = {
    {"5%", nullptr},  {"10%", nullptr}, {"15%", nullptr}, {"20%", nullptr}, {"25%", nullptr},
    {"30%", nullptr}, {"35%", nullptr}, {"40%", nullptr}, {"45%", nullptr}, {"50%", nullptr}};
// "None" must stay at index 5, the value of kCrc8None; the CRC-16 list likewise ends at
// kCrc16None, 2.
const vqplugin::SettingChoice kCxpiCrc8Items[] = {
    {"0x2F, init 0xFF (AUTOSAR)", nullptr}, {"0x1D, init 0xFF (SAE J1850)", nullptr},
    {"0x07, init 0x00", nullptr},           {"0x31, init 0x00 (Maxim)", nullptr},
    {"0x4D, init 0x00 (Koopman)", nullptr}, {"None", nullptr}};
const vqplugin::SettingChoice kCxpiCrc16Items[] = {
    {"CCITT 0x1021, init 0x0000", nullptr}, {"CCITT 0x1021, init 0xFFFF", nullptr}, {"None", nullptr}};
const vqplugin::SettingChoice kCxpiColumnItems[] = {{"8 Columns", nullptr}, {"16 Columns", nullptr}};

// Gives the dialog the same reading as customRate: a stored 0 or -1 shows as 20000.
int32_t shownCustomRate(const DecodeDataSetting* c) {
    return c->settingWords[3] > 0 ? c->settingWords[3] : kDefaultRate;
}

// The fixed rows cover what the others leave over: the mode fields end at bit 28, so bits 29 to 31
// are cleared, and the four colour nibbles fill only bits 0 to 15 of word 1. The dialog's kGroups
// counts these rows, so an inserted row shifts its numbers.
const vqplugin::Setting kCxpiSettingRows[] = {
    vqplugin::channelSetting("channel", "Configuration Channel", 0),
    vqplugin::colourSetting("colour0", "ID", 1, kColourId, kCxpiDefaultColours),
    vqplugin::colourSetting("colour1", "DLC/NM/CT", 1, kColourDlc, kCxpiDefaultColours),
    vqplugin::colourSetting("colour2", "Data", 1, kColourData, kCxpiDefaultColours),
    vqplugin::colourSetting("colour3", "Error", 1, kColourError, kCxpiDefaultColours),
    // [Startup]
    vqplugin::choiceSetting("bitRate", "Bit Rate", cxpiModeBits(kBitRate), 0, kCxpiRateItems,
                            int(std::size(kCxpiRateItems))),
    vqplugin::readBy(
        vqplugin::numberSetting("customRate", "Custom (bps)", wordBits(3), kDefaultRate, 0, INT_MAX, "bps"),
        shownCustomRate),
    vqplugin::choiceSetting("encoding", "Encoding", cxpiModeBits(kEncoding), 0, kCxpiEncodingItems, 2),
    vqplugin::choiceSetting("polarity", "Polarity", cxpiModeBits(kPolarity), 0, kCxpiPolarityItems, 2),
    vqplugin::choiceSetting("samplePoint", "Sample Point", cxpiModeBits(kSamplePoint), 3,
                            kCxpiSamplePointItems, int(std::size(kCxpiSamplePointItems))),
    vqplugin::choiceSetting("tolerance", "Tolerance", cxpiModeBits(kTolerance), 3, kCxpiToleranceItems,
                            int(std::size(kCxpiToleranceItems))),
    vqplugin::choiceSetting("crc8", "CRC-8", cxpiModeBits(kCrc8), 0, kCxpiCrc8Items,
                            int(std::size(kCxpiCrc8Items))),
    vqplugin::choiceSetting("crc16", "CRC-16", cxpiModeBits(kCrc16), 0, kCxpiCrc16Items,
                            int(std::size(kCxpiCrc16Items))),
    vqplugin::checkSetting("detectPtype", "Detect PTYPE (0x80)", cxpiModeBits(kDetectPtype), true),
    vqplugin::checkSetting("checkCounter", "Check Counter (CT) sequence", cxpiModeBits(kCheckCounter), true),
    // [Report]
    vqplugin::choiceSetting("dataColumns", "Data Column", cxpiModeBits(kDataColumns), 0, kCxpiColumnItems, 2),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    // The defaults clear the rest of the mode and colour words, OK keeps it;
    // OK sets the whole flags word to "confirmed".
    vqplugin::fixedSetting(wordBits(0, 29, 3), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(1, 16, 16), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(2), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// Flag bit 0 with value 1, named here, is the bit that the last row sets when OK writes the flags
// word.
const vqplugin::SettingsDeclaration kSettings = {"CXPI Settings",
                                                 kCxpiSettingRows,
                                                 int(std::size(kCxpiSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 0,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

} // namespace cxpi
