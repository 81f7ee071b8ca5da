// The codec SSI item texts, defaults, channel names and report columns.
#include "plugins/codec_ssi/VkCODEC_SSI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdio>
#include <iterator>

namespace codec_ssi {

namespace {
// The host reads widths up to a 0: this table holds none.
uint32_t g_ssiWidths[4] = {};
// Indexed by role: the decoder takes the clock from role 0 and the data from role 1.
const char* const kSsiRoles[] = {"Clock", "Data"};
// No closing null here: reportColumnText passes the count, which must match the number of entries.
const char* const kSsiReportColumns[] = {"Rd/Wr", "Address", "Data"};

// Nibble 0 is the lowest: for 0x812365, n = 2 gives 3.
int ssiNibble(uint32_t colours, int n) {
    return int((colours >> (4 * n)) & 0xF);
}
} // namespace

uint32_t* columnWidthTable() {
    return g_ssiWidths;
}

// Turns one item into its text and colour. The argument is first resolved to a code, and a failure
// there returns 0 at once. The result is 1 for a coloured item: 0xA000003C, for example, gives
// "Data:3C", or "3C" when the display flags ask for no prefix.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // Set before the kind is known; the default case takes it back to 0.
    context->colourValid = 24;
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    const bool bare = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    int colour = 0;
    switch (code >> 28) {
    case kData >> 28:
        snprintf(text, size_t(size), "%s%02X", bare ? "" : "Data:", code & 0xFF);
        colour = ssiNibble(colours, kColourData);
        break;
    case kAddress >> 28:
        snprintf(text, size_t(size), "%s%03X", bare ? "" : "Address:", code & 0x1FF);
        colour = ssiNibble(colours, kColourAddress);
        break;
    case kTurnaround >> 28:
        snprintf(text, size_t(size), "Z");
        colour = ssiNibble(colours, kColourZ);
        break;
    case kWrite >> 28:
        snprintf(text, size_t(size), "Wr");
        colour = ssiNibble(colours, kColourWrite);
        break;
    case kRead >> 28:
        snprintf(text, size_t(size), "Rd");
        colour = ssiNibble(colours, kColourRead);
        break;
    case kSync >> 28:
        snprintf(text, size_t(size), "SYNC");
        colour = ssiNibble(colours, kColourSync);
        break;
    // Markers (top nibble 9) end here: they get a text but no colour, and the result is 0 although
    // the text was written.
    default:
        snprintf(text, size_t(size), "Idle");
        context->colourValid = 0;
        return 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

namespace {

// The colour word's nibbles from the top: SYNC, RD, WR, ADDR, Z, DATA.
constexpr vqplugin::Setting ssiColour(const char* name, const char* label, int fromTop) {
    // Converts a position counted from the top to a nibble number counted from the bottom,
    // matching the kColour values: SYNC at 0 becomes nibble 5, DATA at 5 becomes nibble 0.
    return vqplugin::colourSetting(name, label, kWordColour, 5 - fromTop, kDefaultColours);
}

// The two role rows must stay first, as CODEC_SSIDlg::adjustStored writes the channels into values
// 0 and 1. The range selectors start at bits 16 and 20 of the range word, where
// setRangeFromSettings reads them as two nibbles.
constexpr vqplugin::Setting kSsiSettingRows[] = {
    vqplugin::asChannelEntry(vqplugin::channelSetting("role0", "CLK", 0, 0), "roleSpin0"),
    vqplugin::asChannelEntry(vqplugin::channelSetting("role1", "Data", 1, 1), "roleSpin1"),
    ssiColour("colourSync", "SYNC", 0),
    ssiColour("colourRead", "RD", 1),
    ssiColour("colourWrite", "WR", 2),
    ssiColour("colourAddress", "ADDR", 3),
    ssiColour("colourZ", "Z", 4),
    ssiColour("colourData", "DATA", 5),
    vqplugin::rangeFromSetting(kWordRange, 16, "Start"),
    vqplugin::rangeToSetting(kWordRange, 20, "End"),
    // The range word's top byte: 1 once stored.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange, 24, 8), int32_t(kDefaultRange >> 24)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2),
    // The defaults leave the flags as they are; OK writes them whole.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
};

} // namespace

// The row count is taken from the array itself, so it follows added or removed rows. The word mask
// names words 0, 1 and 2, which makes 7.
const vqplugin::SettingsDeclaration kSettings = {"CODEC_SSI Settings",
                                                 kSsiSettingRows,
                                                 int(std::size(kSsiSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordZero | 1u << kWordColour,
                                                 vqplugin::wordBits(kWordRange, 24, 8),
                                                 1,
                                                 {8, 1, 2, 3},
                                                 "Parameter"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// A null context returns 0 with the text untouched; otherwise the context is not read.
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context)
        return 0;
    return vqplugin::writeColumnText(text, size, kSsiReportColumns, 3) ? 1 : 0;
}

int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return vqplugin::channelNameText(context, role, kSsiRoles, 2, text, size);
}

} // namespace codec_ssi
