// What the user sees of the Qi items: their texts and colours, the report's
// columns and widths, the channel name and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/qi/VkQi.h"

#include <cstdio>
#include <iterator>

namespace qi {

namespace {

// Indexed by a pair's type code, so the order has to match the type values. Both check-sum types
// show the same text, and the names ending in a space are those dataConv follows with a value.
const char* const kQiTypeNames[10] = {"Preamble", "Header ", "Message ", "Check Sum ", "Check Sum ",
                                      "Start",    "Parity",  "Stop",     "Idle",       "Unknown"};
// The colour nibble of each type; -1 for the fixed colour of Idle and Unknown.
const int kQiTypeNibble[10] = {0, 1, 2, 3, 3, 4, 5, 6, -1, -1};
const char* const kQiColumns[] = {"Header(h)", "Message(h)", "CheckSum(h)", "Error", nullptr};
// One width for each entry of kQiColumns, with 0 after the last. The array is not const because
// columnWidths hands out a pointer to it: a width changed through that pointer stays changed for
// later callers.
uint32_t g_qiWidths[5] = {200, 400, 100, 400, 0};

} // namespace

uint32_t* columnWidths() {
    return g_qiWidths;
}

int32_t columns(const DecodeDataSetting*, char* text, int32_t size) {
    vqplugin::writeColumnText(text, size, kQiColumns, 4, "clock");
    return 1;
}

// Returns 0 and leaves the text alone when the settings or the buffer are missing. A role outside
// 0 to 255 is not looked up and takes channel 0.
int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    char label[32];
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    vqplugin::channelLabel(c->displayFlags, channel, label, sizeof label);
    snprintf(text, size_t(size), "%s QI", label);
    return 1;
}

namespace {

const vqplugin::SettingChoice kQiRangeEnd[] = {{"Buffer End", nullptr}};
// The number after kWordColours is the nibble holding that colour and must agree with
// kQiTypeNibble: CheckSum is nibble 3, bits 12 to 15, for both check-sum types. The range rows
// start at bits 0 and 4 of kWordRange, the byte decodeRun reads.
const vqplugin::Setting kQiSettingRows[] = {
    vqplugin::channelSetting("channel", "QI Channel", 0),
    vqplugin::checkSetting("advancedDecode", "Advanced Decode", vqplugin::wordBits(kWordOptions, 0, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::colourSetting("colourPreamble", "Preamble", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colourHead", "Head", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colourMessage", "Message", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colourCheckSum", "CheckSum", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colourStart", "Start", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colourParity", "Parity", kWordColours, 5, kDefaultColours),
    vqplugin::colourSetting("colourStop", "Stop", kWordColours, 6, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4, "To", kQiRangeEnd),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"QI Parameter Settings",
                                                 kQiSettingRows,
                                                 int(std::size(kQiSettingRows)),
                                                 0xFFFF,
                                                 1,
                                                 1u << kWordColours | 1u << kWordRange | 1u << kWordOptions,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Parameter Setting"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

// With VQ_DISPLAY_CODE_LIST set, the argument is the address of a code list: the type first, then
// its value. The result is 1 when the text is to be shown and 0 when not; the item colours are set
// in both cases once the arguments pass the first check.
int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    text[0] = 0;
    if (!(c->displayFlags & VQ_DISPLAY_CODE_LIST) || !argument) {
        vqplugin::setItemColours(c, 0);
        return 0; // a lone code (the closing Idle) has no text
    }
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
    if (list->count < 1) {
        vqplugin::setItemColours(c, 0);
        return 0;
    }
    // Types past the tables become kUnknown, which keeps both lookups below in bounds.
    const uint32_t type = list->codes[0] < 10 ? list->codes[0] : uint32_t(kUnknown);
    const uint32_t value = list->count >= 2 ? list->codes[1] : 0u;
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    // Each colour is four bits: a message uses nibble 2, so the word is shifted right by 8 and
    // masked.
    int index = kQiTypeNibble[type] >= 0 ? int((colours >> (4 * kQiTypeNibble[type])) & 0xFu) : 15;
    // Errors override the chosen colour. A parity value of 1 means the check held, so 0 is the
    // error there, while a start bit is wrong when it is not 0.
    if (type == kCheckSumError || (type == kStart && value != 0) ||
        ((type == kParity || type == kStop) && value == 0))
        index = 14;
    if (type >= kHeader && type <= kCheckSumError) {
        char v[40];
        // Bytes are shown in hex when the display asks for ASCII.
        const uint32_t radix = c->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : c->displayRadix;
        vqplugin::formatValueAscii(c->displayFlags, value & 0xFFu, radix, 8, v, sizeof v);
        snprintf(text, size_t(size), "%s%s", kQiTypeNames[type], v);
    } else {
        snprintf(text, size_t(size), "%s", kQiTypeNames[type]);
    }
    vqplugin::setItemColours(c, index);
    // Idle gets its text and colour but still reports 0.
    return type == kIdle ? 0 : 1;
}

} // namespace qi

// decodeRun leaves the progress at 990, so one of the two paths has to bring it to 1000.
void VkQi::updateColumnWidths(DecodeDataSetting* context) {
    // Without a report the decode ends here; with one, when it is written.
    if (!context->reportName[0])
        setProgressWord(context, 1000);
}
