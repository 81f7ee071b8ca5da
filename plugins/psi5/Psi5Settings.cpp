/*
 * Declares the PSI5 settings as one table of rows, from which the dialog gets its controls,
 * loadDefaults its values and OK what it stores. A row joins a name, a label, bits of the
 * parameter block and a default; for a choice, the list index is the stored value. The mode and
 * region bits come from the places in Psi5Settings.h, which the decoder reads by as well. The row
 * names are also the object names by which cVqPSI5Dlg finds its controls, so the two must agree.
 */
#include "plugins/psi5/Psi5Settings.h"

#include "engine/plugins/PluginInterface.h"

#include <climits>
#include <iterator>

namespace psi5 {

namespace {

using vqplugin::wordBits;

constexpr uint32_t kPsi5DefaultColours = 0x210; // Start 0, Data 1, CRC/Parity 2

// Turns a field's place into bits of word 0: kDataBits, {10, 6}, becomes bits 10 to 15.
constexpr vqplugin::SettingBits psi5ModeBits(Field f) {
    return wordBits(0, kPlaces[f].shift, kPlaces[f].width);
}
constexpr vqplugin::SettingBits psi5RegionBits(vqplugin::FieldPlace p) {
    return wordBits(4, p.shift, p.width);
}

// scan tells the rates apart by this index: 0 is 8000 ns a bit (1e9 / 125000), 1 about 5291 ns,
// and 2 takes the custom time of word 3.
const vqplugin::SettingChoice kPsi5RateItems[] = {
    {"125 kbps", nullptr}, {"189 kbps", nullptr}, {"Custom", nullptr}};
// The data bits of versions after V1.3; the dialog shows V1.3's own list.
const vqplugin::SettingChoice kPsi5DataBitItems[] = {
    {"10", nullptr}, {"11", nullptr}, {"12", nullptr}, {"13", nullptr}, {"14", nullptr},
    {"15", nullptr}, {"16", nullptr}, {"17", nullptr}, {"18", nullptr}, {"19", nullptr},
    {"20", nullptr}, {"21", nullptr}, {"22", nullptr}, {"23", nullptr}, {"24", nullptr},
    {"25", nullptr}, {"26", nullptr}, {"27", nullptr}, {"28", nullptr}};
const vqplugin::SettingChoice kPsi5CheckItems[] = {
    {"Even Parity", nullptr}, {"Odd Parity", nullptr}, {"CRC-3", nullptr}, {"None", nullptr}};
// The index picks from kTolerances, so both lists must keep the same order. scan puts the mid-bit
// threshold at 1 minus the tolerance, held to 0.55 to 0.9 of a bit: 20% gives 0.8, while 5% gives
// 0.9 like 10%.
const vqplugin::SettingChoice kPsi5ToleranceItems[] = {
    {"5%", nullptr},  {"10%", nullptr}, {"15%", nullptr}, {"20%", nullptr}, {"25%", nullptr},
    {"30%", nullptr}, {"35%", nullptr}, {"40%", nullptr}, {"45%", nullptr}, {"50%", nullptr}};
const vqplugin::SettingChoice kPsi5PolarityItems[] = {{"Idle Low", nullptr}, {"Idle High", nullptr}};
// The index is XORed with the bit read at an edge: a falling edge, after the polarity, is 1 in
// Normal and 0 in Inverted.
const vqplugin::SettingChoice kPsi5ManchesterItems[] = {{"Normal", nullptr}, {"Inverted", nullptr}};
const vqplugin::SettingChoice kPsi5VersionItems[] = {
    {"V1.3", nullptr}, {"V2.0", nullptr}, {"V2.1", nullptr}, {"V2.2", nullptr}, {"V2.3", nullptr}};
// Region sizes in bits, the list index the size; messaging is none or 2.
const vqplugin::SettingChoice kPsi5SizeItems[] = {
    {"0", nullptr},  {"1", nullptr},  {"2", nullptr}, {"3", nullptr}, {"4", nullptr},
    {"5", nullptr},  {"6", nullptr},  {"7", nullptr}, {"8", nullptr}, {"9", nullptr},
    {"10", nullptr}, {"11", nullptr}, {"12", nullptr}};
const vqplugin::SettingChoice kPsi5MessagingItems[] = {{"0", nullptr}, {"2", nullptr}};

// Word 3 is 0 by default, and scan replaces a custom time of 0 or less by kDefaultBitNs, so the
// same 8000 is shown for it.
int32_t shownBitTime(const DecodeDataSetting* c) {
    return c->settingWords[3] > 0 ? c->settingWords[3] : int32_t(kDefaultBitNs);
}

// Three rows share the size list and cut it by count: 5, 3 and 13 items end at 4, 2 and 12 bits,
// the limits of the setters. Split is on by default, yet with sizes of 0 psi5Regions splits
// nothing. The fixed rows cover the bits the fields leave: the mode fields end at bit 27, so 4
// bits from 28. A new field there must shrink them.
const vqplugin::Setting kPsi5SettingRows[] = {
    vqplugin::channelSetting("channel", "Configuration Channel", 0),
    vqplugin::colourSetting("colour0", "Start", 1, kColourStart, kPsi5DefaultColours),
    vqplugin::colourSetting("colour1", "Data", 1, kColourData, kPsi5DefaultColours),
    vqplugin::colourSetting("colour2", "CRC/Parity", 1, kColourCheck, kPsi5DefaultColours),
    // [Startup]
    vqplugin::choiceSetting("bitRate", "Bit Rate", psi5ModeBits(kBitRate), 0, kPsi5RateItems, 3),
    vqplugin::numberChoices(
        vqplugin::numberSetting("dataBits", "# of Data Bits", psi5ModeBits(kDataBits), 10, 0, 63, "bits"),
        kPsi5DataBitItems, int(std::size(kPsi5DataBitItems))),
    vqplugin::choiceSetting("errorCheck", "Error Check", psi5ModeBits(kCheck), kEvenParity, kPsi5CheckItems,
                            4),
    vqplugin::readBy(vqplugin::numberSetting("customTime", "Custom (ns)", wordBits(3), 0, 0, INT_MAX, "ns"),
                     shownBitTime),
    vqplugin::choiceSetting("tolerance", "Tolerance", psi5ModeBits(kTolerance), 3, kPsi5ToleranceItems,
                            int(std::size(kPsi5ToleranceItems))),
    vqplugin::choiceSetting("polarity", "Polarity", psi5ModeBits(kPolarity), 0, kPsi5PolarityItems, 2),
    vqplugin::choiceSetting("manchester", "Manchester", psi5ModeBits(kManchester), 0, kPsi5ManchesterItems,
                            2),
    vqplugin::choiceSetting("version", "Version", psi5ModeBits(kVersion), 4, kPsi5VersionItems, 5),
    // [Payload Regions]
    vqplugin::checkSetting("split", "Split into regions", psi5RegionBits(kSplitPlace), true),
    vqplugin::choiceSetting("messaging", "Messaging", psi5RegionBits(kMessagingPlace), 0, kPsi5MessagingItems,
                            2),
    vqplugin::choiceSetting("frameCtrl", "Frame Ctrl", psi5RegionBits(kFrameControlPlace), 0, kPsi5SizeItems,
                            5),
    vqplugin::choiceSetting("status", "Status", psi5RegionBits(kStatusPlace), 0, kPsi5SizeItems, 3),
    vqplugin::choiceSetting("regionB", "Region B", psi5RegionBits(kRegionBPlace), 0, kPsi5SizeItems, 13),
    vqplugin::rangeFromSetting(0, 0),
    vqplugin::rangeToSetting(0, 4),
    // The defaults clear what the fields leave of the mode, colour and
    // region words, OK keeps it; OK sets the whole flags word to "confirmed".
    vqplugin::fixedSetting(wordBits(0, 28, 4), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(1, 12, 20), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(2), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(4, 11, 21), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// A const at namespace scope is local to its source file unless declared extern before, so the
// header's declaration must stay in view here.
const vqplugin::SettingsDeclaration kSettings = {"PSI5 Settings",
                                                 kPsi5SettingRows,
                                                 int(std::size(kPsi5SettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 0,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

} // namespace psi5
