// What the user sees of the ADC entries: their texts and colours, the role
// names, the report's column and widths, and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace adc {

namespace {

// Entries after the ninth are zero. The array is shared: columnWidths hands out a pointer to it,
// so a width changed through that pointer stays changed for later callers.
uint32_t g_adcWidths[16] = {250, 300, 40, 40, 40, 40, 40, 40, 40};

// ASCII and radixes the formatter does not know read as hex.
uint32_t adcRadix(uint32_t radix) {
    // Only the returned radix is replaced; the caller's setting stays as it was.
    return radix == VQ_RADIX_ASCII || radix > 5 ? uint32_t(VQ_RADIX_HEX) : radix;
}

} // namespace

uint32_t* columnWidths() {
    return g_adcWidths;
}

// Fills in the single heading and returns the column count, 1. The wording follows the Signed
// setting and matches what writeReport declares, so a change here belongs there too.
int32_t columns(const DecodeDataSetting* c, char* text, int32_t size) {
    const char* const names[] = {settingsOf(c).isSigned() ? "DATA (Signed Mode)" : "DATA(Unsigned Mode)"};
    vqplugin::writeColumnText(text, size, names, 1);
    return 1;
}

// Roles are numbered with the control lines first and the data lines after them. With clock and
// chip select on, 8 bits and LSB first, role 0 is CLK, role 1 is CS(OE), role 2 is DB0(LSB) and
// role 9 is DB7(MSB). The text is the channel number followed by that name. A null pointer or an
// empty buffer gives 0 and nothing is written.
int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    const Settings s = settingsOf(c);
    // A role outside 0 to 255 is shown with channel 0 instead of being used as an index.
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    // Same count as in decodeRun, so names and decoded lines agree. Mode 2, chip select without a
    // clock, reserves no control role and the data names start at role 0.
    const int clockRoles = s.mode() == 3 ? 2 : s.mode() == 1 ? 1 : 0;
    char name[24];
    if (role == 0 && clockRoles > 0) {
        snprintf(name, sizeof name, "CLK");
    } else if (role == 1 && clockRoles > 1) {
        snprintf(name, sizeof name, "CS(OE)");
    } else {
        const int i = role - clockRoles;
        const char* suffix = "";
        // With MSB First on, busValue moves the first data line into the top bit, so DB0 carries
        // the MSB mark and the last line the LSB mark.
        if (i == 0)
            suffix = s.msbFirst() ? "(MSB)" : "(LSB)";
        else if (i == s.width - 1)
            suffix = s.msbFirst() ? "(LSB)" : "(MSB)";
        snprintf(name, sizeof name, "DB%d%s", i, suffix);
    }
    snprintf(text, size_t(size), "%d %s", channel, name);
    return 1;
}

namespace {

using vqplugin::kWrittenByDefaults;
using vqplugin::kWrittenByDialog;
using vqplugin::wordBits;

// The role number doubles as the default channel: role 3 starts on channel 3. Marked as written by
// the defaults only, because the dialog lays out its own roles.
constexpr vqplugin::Setting adcRole(int role) {
    return vqplugin::writtenBy(vqplugin::channelSetting(nullptr, nullptr, role, role), kWrittenByDefaults);
}
// Turns a mask into the bit position that wordBits takes: a mask of 8 gives shift 3. The mask must
// have a bit set, or the loop finds no end. The default comes from the same bit of kDefaultInput.
constexpr vqplugin::Setting adcInputBit(const char* name, const char* caption, uint32_t bit) {
    int shift = 0;
    while (!(bit >> shift & 1u))
        ++shift;
    return vqplugin::checkSetting(name, caption, wordBits(kWordInput, shift, 1), (kDefaultInput & bit) != 0);
}
// The range word's bits; a radio button each, stored on its own.
constexpr vqplugin::Setting adcRangeBit(const char* name, const char* caption, int shift) {
    return vqplugin::checkSetting(name, caption, wordBits(kWordRange, shift, 1),
                                  (kDefaultRange >> shift & 1u) != 0);
}

// The kAdcRow constants index this table by position, so a row inserted or moved shifts the ones
// after it and those constants must follow. The ten default roles are enough for the default width
// of 8 plus a clock and a chip select.
constexpr vqplugin::Setting kAdcSettingRows[] = {
    // DefaultSettings: ten roles on channels 0-9; the dialog's OK lays out
    // the roles of the width and lines it has (its hook).
    adcRole(0),
    adcRole(1),
    adcRole(2),
    adcRole(3),
    adcRole(4),
    adcRole(5),
    adcRole(6),
    adcRole(7),
    adcRole(8),
    adcRole(9),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 10),
    vqplugin::numberSetting("combo26002", "Data Width", wordBits(kWordWidth), 8, 4, 32, "Bit"),
    adcInputBit("check26004", "CLK Channel", kClock),
    adcInputBit("check26008", "CS(OE) Channel", kChipSelect),
    adcInputBit("check26011", "MSB First", kMsbFirst),
    adcInputBit("check26012", "Curve:Time(X)-Data(Y)", kCurve),
    vqplugin::colourSetting("colour26014", "DATA", kWordInput, 1, kDefaultInput),
    vqplugin::colourSetting("colour26017", "Color", kWordInput, 2, kDefaultInput),
    adcInputBit("check26018", "Use the maximum and minimum as the bound of Y axis", kDataBounds),
    vqplugin::rangeFromSetting(kWordRange, 0, "From", "combo26015"),
    vqplugin::rangeToSetting(kWordRange, 4, "To", nullptr, "combo26016"),
    adcRangeBit(nullptr, "Rising", 9),
    adcRangeBit(nullptr, "Active High", 10),
    adcRangeBit(nullptr, "Signed", 11),
    adcRangeBit("check26023", "Insert Y axis bound(Save it in the LA work directory)", 12),
    adcRangeBit(nullptr, "Active Low", 13),
    adcRangeBit(nullptr, "Falling", 14),
    adcRangeBit(nullptr, "Ramp Function", 15),
    vqplugin::numberSetting("edit26022", "Top(Decimal)", wordBits(kWordTop), 255, INT32_MIN, INT32_MAX,
                            nullptr),
    vqplugin::numberSetting("edit26024", "Bottom(Decimal)", wordBits(kWordBottom), 0, INT32_MIN, INT32_MAX,
                            nullptr),
    // OK: the plug-in draws the curve when it is on; the settings and the
    // curve's kind are stored.
    vqplugin::writtenBy(vqplugin::copySetting(kAdcRowCurve, vqplugin::displayFlagBits(15, 1)), kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(4), 1, kWrittenByDialog),
};

// Compares the kind, shift or word of the rows reached by index, so that a reordered table stops
// the build instead of hooking the wrong control.
static_assert(kAdcSettingRows[kAdcRowRoleCount].kind == vqplugin::SettingKind::Fixed &&
                  kAdcSettingRows[kAdcRowCurve].bits.shift == 3 &&
                  kAdcSettingRows[kAdcRowRising].bits.shift == 9 &&
                  kAdcSettingRows[kAdcRowTop].bits.index == kWordTop,
              "the dialog's hooked rows");
// The last rows above give these bits as plain numbers, 15 and 4; this ties them to the named
// flags.
static_assert(VQ_DISPLAY_PLUGIN_DRAWS == 1u << 15 && kRampStepValid == 1u << 4, "the flags OK sets");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"A/D Converter Settings",
                                                 kAdcSettingRows,
                                                 int(std::size(kAdcSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordInput | 1u << kWordRange,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {5, 12, 9, 14},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

// Signed values print in decimal whatever radix is chosen. They arrive already sign-extended from
// busValue, so the cast is enough: an 8-bit 0xF0 is stored as 0xFFFFFFF0 and prints as -16.
// Unsigned values follow the display radix and the bus width.
void valueText(const DecodeDataSetting* c, const Settings& s, uint32_t code, char* text, int size) {
    if (s.isSigned())
        snprintf(text, size_t(size), "%d", int32_t(code));
    else
        vqplugin::formatValue(c->displayFlags, code, adcRadix(c->displayRadix), s.width, text, size, nullptr);
}

// Returns 1 for a bus value and 0 otherwise. An idle entry also returns 0, although its text and
// colours have been filled in.
int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    // Unlike adcRadix, this writes the replacement back into the settings, so later readers of
    // displayRadix see hex as well.
    if (c->displayRadix == VQ_RADIX_ASCII || c->displayRadix > 5)
        c->displayRadix = VQ_RADIX_HEX;
    const Settings s = settingsOf(c);
    // Tested before formatting, since the idle code is stored among the values and would otherwise
    // print as a number.
    if (code == s.idleCode()) {
        vqplugin::setItemColours(c, 15);
        snprintf(text, size_t(size), "IDLE");
        return 0;
    }
    valueText(c, s, code, text, size);
    vqplugin::setItemColours(c, s.dataColour());
    return 1;
}

} // namespace adc

// Changes no width. Without a report name it sets the progress word to 1000, the same final value
// buildReport sets; with a name the word is left alone.
void CVqADCAnalysis::updateColumnWidths(DecodeDataSetting* context) {
    if (!context->reportName[0])
        setProgressWord(context, 1000);
}
