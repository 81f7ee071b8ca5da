// The HDQ item texts, defaults, channel name, report columns and column widths.
#include "plugins/hdq/HdqAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace hdq {

namespace {
// The live table, starting with the widths used until useDecodedWidths replaces them.
uint32_t g_widths[kWidthSlots] = {80, 120, 80, 80, 80, 180, 188, 35, 110, 200, 160, 800};
// Only slots 0, 2 and 4 differ from the starting widths: 220, 200 and 180 instead of 80.
const uint32_t kDecodedWidths[12] = {220, 120, 200, 80, 180, 180, 188, 35, 110, 200, 160, 800};

// The order and number of these captions must agree with the cells writeReport fills, and those
// below with writeBatteryReport.
const char* const kNormalColumns[] = {"Address/Command Code", "Write/Read", "Data/Content", "Units",
                                      "Information"};
const char* const kBatteryColumns[] = {"Address/Command Code", "Write/Read", "Content", "Units"};
} // namespace

// The caller gets the table itself, not a copy, so a pointer obtained earlier also shows the
// widths set by useDecodedWidths.
uint32_t* columnWidthTable() {
    return g_widths;
}

void useDecodedWidths() {
    memcpy(g_widths, kDecodedWidths, sizeof kDecodedWidths);
}

// An index outside the list gives an empty text, so callers need no null check.
const char* modelName(int index) {
    static const char* const names[kModelCount] = {"bq27000", "bq27010",      "bq27510",
                                                   "bq27541", "bq27541-V200", "bq27546-G1"};
    return index >= 0 && index < kModelCount ? names[index] : "";
}

// Both the row writer and reportColumnText ask this function, which keeps captions and rows in the
// same form. Models 4 and up take the normal form even with the battery option on.
bool batteryForm(uint32_t option) {
    return (option & kOptionBattery) && modelIndex(option) < 4;
}

// Returns 1 when the item has a text and colours to draw, and 0 when it has none. The top byte of
// the code selects the kind and the low bits carry the address or data value.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    // The text is emptied first, so a code that draws nothing leaves no old label behind.
    text[0] = 0;
    const bool shortText = (context->displayFlags & 0x400) != 0;
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    char value[24];
    // Each case that leaves the switch normally sets this, and the default case returns on both of
    // its paths, so -1 does not reach the shift at the end.
    int nibble = -1;
    const char* label = nullptr;
    switch (code & 0xFF000000u) {
    case kBreak:
        label = shortText ? "B" : "Break";
        nibble = kColourBreak;
        break;
    case kBreakRecovery:
        label = shortText ? "BR" : "Break Recovery";
        nibble = kColourRecovery;
        break;
    case kRead:
        label = "R";
        nibble = kColourRead;
        break;
    case kWrite:
        label = "W";
        nibble = kColourWrite;
        break;
    case kData:
        // Data is formatted as 8 bits wide, an address as 7.
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                                   sizeof value);
        label = value;
        nibble = kColourData;
        break;
    default:
        // A command is known by its bit rather than by an exact top byte, so it cannot be a case
        // label and is tested here.
        if (code & kCommand) {
            vqplugin::formatValueAscii(context->displayFlags, code & 0x7F, context->displayRadix, 7, value,
                                       sizeof value);
            snprintf(text, size_t(size), "%s%s", shortText ? "" : "Address:", value);
            vqplugin::setItemColours(context, int((colours >> (4 * kColourAddress)) & 0xF));
            return 1;
        }
        // Idle, errors and unknown codes draw nothing.
        memset(&context->backColour, 0, 8);
        return 0;
    }
    // Passing the label through %s copies a percent sign in it as plain text, and a long label is
    // cut to size.
    snprintf(text, size_t(size), "%s", label);
    // The colour slot number picks four bits: slot 3 of 0x5000 gives colour 5.
    vqplugin::setItemColours(context, int((colours >> (4 * nibble)) & 0xF));
    return 1;
}

namespace {

// The option word is shared: battery in bit 0, the model in four bits from bit 1, the inverse flag
// in bit 12. So 0x1009 means inverse, model 4 and battery on. The colour rows share one word as
// well, and their slot constants are the ones dataConv and writeBatteryReport shift by, so the
// three must stay in step.
const vqplugin::Setting kHdqSettingRows[] = {
    vqplugin::channelSetting("channel", "Set the HDQ channel", 0),
    vqplugin::checkSetting("battery", "Show Battery Information", vqplugin::wordBits(kWordOption, 0, 1), false),
    // The model list's row; the dialog's list holds it.
    vqplugin::choiceSetting(nullptr, " IC Model", vqplugin::wordBits(kWordOption, 1, 4), 0, nullptr, 0,
                            vqplugin::SettingSlot::None),
    vqplugin::checkSetting("inverse", "Inverse Waveform (IDLE low)", vqplugin::wordBits(kWordOption, 12, 1),
                           false),
    vqplugin::colourSetting("colour0", "Break", kWordColour, kColourBreak, kDefaultColours),
    vqplugin::colourSetting("colour1", "Break Recovery", kWordColour, kColourRecovery, kDefaultColours),
    vqplugin::colourSetting("colour2", "Address", kWordColour, kColourAddress, kDefaultColours),
    vqplugin::colourSetting("colour3", "Read", kWordColour, kColourRead, kDefaultColours),
    vqplugin::colourSetting("colour4", "Write", kWordColour, kColourWrite, kDefaultColours),
    vqplugin::colourSetting("colour5", "Data", kWordColour, kColourData, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0, "From", "from"),
    vqplugin::rangeToSetting(kWordRange, 4, "To", nullptr, "to"),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
    // The defaults clear the flags' high byte; OK keeps it.
    vqplugin::fixedSetting(vqplugin::flagBits(8, 8), 0, vqplugin::kWrittenByDefaults),
};

} // namespace

// The dialog always shows the stored words: no bits tell stored settings.
const vqplugin::SettingsDeclaration kSettings = {"HDQ Settings",
                                                 kHdqSettingRows,
                                                 int(std::size(kHdqSettingRows)),
                                                 0xFF00,
                                                 1,
                                                 1u << kWordRange | 1u << kWordOption | 1u << kWordColour,
                                                 vqplugin::flagBits(0, 0),
                                                 0,
                                                 {0, 1, 2, 3},
                                                 nullptr};

// Defaults come from the same rows that declare the settings, so a new row brings its default with
// it.
void loadDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context)
        return 0;
    // The form is worked out afresh from the option word on each call, so the captions follow a
    // changed setting.
    const bool battery = batteryForm(uint32_t(context->settingWords[kWordOption]));
    return vqplugin::writeColumnText(text, size, battery ? kBatteryColumns : kNormalColumns, battery ? 4 : 5)
               ? 1
               : 0;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // A role outside 0 to 255 falls back to channel 0 instead of reading beyond the range; channel
    // 3 gives "3 HDQ".
    const int ch = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d HDQ", ch);
    return 1;
}

} // namespace hdq
