// What the host shows of the SMI items: texts and colours, the report's
// column names and widths, the default settings.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/smi/VkSMI.h"

#include <cstdio>
#include <iterator>

namespace smi {

namespace {

// One row per item kind, so a new kind needs only a row here and a colour nibble. A null brief
// also marks the kinds whose low eight bits are printed as a value.
struct ItemKind {
    uint32_t bit;
    const char* full;
    const char* brief; // null: the value alone
    // Index into the colour word. Select and deselect share nibble 1, read and write share nibble
    // 2, so eight kinds need six colours.
    int nibble;
};
// Tested in this order: the first kind bit set names the item.
const ItemKind kItemKinds[] = {
    {kAttention, "ATTN", "AT", 0}, {kSelect, "SEL", "S", 1},
    {kDeselect, "DESEL", "DS", 1}, {kRead, "READ", "R", 2},
    {kWrite, "WRITE", "W", 2},     {kAddress, "ADDR:", nullptr, 3},
    {kData, "DATA:", nullptr, 4},  {kAttentionDeselect, "ATTN_DESEL", "AD", 5},
};

constexpr int kWidthEntries = 13;
uint32_t g_columnWidths[kWidthEntries] = {};

} // namespace

const char* const kReportColumnNames[kReportColumnCount] = {"Sel/Desel", "R/W",   "Addr",  "Data0",
                                                            "Data1",     "Data2", "Data3", "Information"};

// With the default word 0x00067320, nibble 1 gives 2 and nibble 3 gives 7. The cast to unsigned
// keeps the shift from dragging in a sign bit.
int colourIndex(const DecodeDataSetting* context, int nibble) {
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * nibble)) & 0xF);
}

// A code with neither a kind bit nor the idle bit yields an empty text and colour 0; an unusable
// buffer also returns 0 and is left untouched.
int itemText(const DecodeDataSetting* context, uint32_t code, char* text, int size) {
    if (!text || size <= 0)
        return 0;
    const bool brief = (context->displayFlags & kShortTexts) != 0;
    for (const ItemKind& k : kItemKinds) {
        if (!(code & k.bit))
            continue;
        if (k.brief) {
            snprintf(text, size_t(size), "%s", brief ? k.brief : k.full);
        } else {
            char value[32];
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                                       int(sizeof value));
            snprintf(text, size_t(size), "%s%s", brief ? "" : k.full, value);
        }
        return colourIndex(context, k.nibble);
    }
    // Reached only when no kind bit matched. The -1 lets dataConv tell the idle marker from
    // palette index 0, which is a valid colour.
    if (code & kIdle) {
        snprintf(text, size_t(size), "%s", brief ? "U" : "UNKNOWN");
        return -1;
    }
    text[0] = 0;
    return 0;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const int colour = itemText(context, code, text, size);
    // Index 0 stands in for the idle marker's -1 here. colourValid is cleared after this call, so
    // nothing the call stores there can survive for an idle item.
    vqplugin::setItemColours(context, colour < 0 ? 0 : colour);
    if (colour < 0)
        context->colourValid = 0; // the idle marker is not coloured
    return 1;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    // The names need 61 bytes; a shorter buffer gets the whole names that fit.
    return vqplugin::writeColumnText(text, size, kReportColumnNames, kReportColumnCount) ? 1 : 0;
}

namespace {

// The nibble numbers in the colour rows must agree with those in kItemKinds and stay below
// kColourCount, or the dialog would edit a different colour from the one itemText shows.
const vqplugin::Setting kSmiSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("clockChannel", "Clk", 0, 0)),
    vqplugin::asChannelList(vqplugin::channelSetting("dataChannel", "Data", 1, 1)),
    vqplugin::colourSetting("colourAttn", "Attn", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colourSelect", "Sel/Desel", kWordColour, 1, kDefaultColours),
    vqplugin::colourSetting("colourReadWrite", "R/W", kWordColour, 2, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour, 3, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, 4, kDefaultColours),
    vqplugin::colourSetting("colourAttnDesel", "Attn desel", kWordColour, 5, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordSpare), 0, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"SMI Settings",
                                                 kSmiSettingRows,
                                                 int(std::size(kSmiSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 2, 3, 7},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Hands out the table itself, not a copy, so a holder of the pointer sees the widths once
// setColumnWidths has filled them in.
uint32_t* columnWidthTable() {
    return g_columnWidths;
}

void setColumnWidths() {
    // Eight widths, in the order of kReportColumnNames; the remaining five entries are
    // zero-initialised. Repeated calls write the same values.
    static const uint32_t widths[kWidthEntries] = {80, 50, 50, 50, 50, 50, 50, 100};
    for (int i = 0; i < kWidthEntries; ++i)
        g_columnWidths[i] = widths[i];
}

} // namespace smi
