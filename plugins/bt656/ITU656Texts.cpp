// What the user sees of the BT.656 items: their texts and colours
// (DataConv), the report's column names and widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/bt656/VkITU656.h"

#include <cstdio>
#include <cstring>

namespace bt656 {

namespace {

uint32_t g_bt656Widths[kRoleCount + 1] = {}; // zero until a decode finds items
const uint32_t kBt656ReportWidths[kRoleCount] = {200, 50, 50, 50, 50, 50, 50, 50, 50, 200, 100};
const char* const kBt656Columns[kRoleCount] = {"SAV", "CB", "Y", "CR",  "y",          "CB",
                                               "Y",   "CR", "y", "EAV", "Information"};

int colourNibble(const DecodeDataSetting* context, int nibble) {
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * nibble)) & 0xF);
}

} // namespace

uint32_t* columnWidthTable() {
    return g_bt656Widths;
}

void setColumnWidths() {
    memcpy(g_bt656Widths, kBt656ReportWidths, sizeof kBt656ReportWidths);
    g_bt656Widths[kRoleCount] = 0;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kBt656Columns, kRoleCount) ? 1 : 0;
}

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::storeDefaults(context, kRoleCount,
                            {{kWordRange, 0}, {kWordColour, int32_t(kDefaultColours)}, {kWordOptions, 0}});
    context->roleCount = 9; // clock and 8 data channels
    context->settingsFlags = 1;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    if (code & kUnknown) {
        vqplugin::putValueText(text, size, "UNKNOWN");
        context->colourValid = 0;
        return 0;
    }
    const int n = dataWidth(context);
    char value[17];
    vqplugin::formatValueAscii(context->displayFlags, code & ((1u << n) - 1), context->displayRadix, n, value,
                               sizeof value);
    const unsigned s = (code >> kStreamShift) & 0xF, d = (code >> kLumaShift) & 0x7F;
    // Tested in this order; a component shows its stream and luma index, a
    // reference its stream, where the interleaved mode gives them.
    static const struct {
        uint32_t kind;
        const char* name;
        int nibble;
        bool reference;
    } kinds[] = {{kCb, "CB", kColourCb, false},   {kCr, "CR", kColourCr, false},
                 {kY, "Y", kColourY, false},      {kSav, "SAV", kColourSav, true},
                 {kEav, "EAV", kColourEav, true}, {kBlanking, "Blanking", kColourBlanking, true}};
    char out[64];
    for (const auto& k : kinds) {
        if (!(code & k.kind))
            continue;
        const char* error = (code & kCheckFailed) ? ": Error" : "";
        if (k.kind == kBlanking)
            snprintf(out, sizeof out, "Blanking");
        else if (k.reference && s)
            snprintf(out, sizeof out, "Ch%u %s(%s)%s", s, k.name, value, error);
        else if (k.reference)
            snprintf(out, sizeof out, "%s(%s)%s", k.name, value, error);
        else if (s)
            snprintf(out, sizeof out, "Ch%u %s%u: %s", s, k.name, d, value);
        else
            snprintf(out, sizeof out, "%s: %s", k.name, value);
        vqplugin::putValueText(text, size, out);
        vqplugin::setItemColours(context, colourNibble(context, k.nibble));
        return 1;
    }
    // Preamble words: no text, the first palette colour.
    text[0] = 0;
    vqplugin::setItemColours(context, 0);
    return 1;
}

void referenceText(const DecodeDataSetting* context, uint32_t code, char* text, int size) {
    const int n = dataWidth(context);
    const uint32_t word = code & ((1u << n) - 1);
    char value[17];
    vqplugin::formatValueAsciiCsv(context->displayFlags, word, context->displayRadix, n, value, sizeof value);
    if (code & kCheckFailed)
        snprintf(text, size_t(size), "%s: Error", value);
    else
        snprintf(text, size_t(size), "%s: Field %d%s", value, ((word >> (n - 2)) & 1) ? 2 : 1,
                 ((word >> (n - 3)) & 1) ? ", Field blanking." : ", elsewhere.");
}

} // namespace bt656
