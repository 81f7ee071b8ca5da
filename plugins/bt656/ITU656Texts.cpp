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
NoticeHook g_noticeHook = nullptr;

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

void setNoticeHook(NoticeHook hook) {
    g_noticeHook = hook;
}

NoticeHook noticeHook() {
    return g_noticeHook;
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
    const char* error = (code & kCheckFailed) ? ": Error" : "";
    char out[64];
    int nibble;
    if (code & kCb) {
        if (s)
            snprintf(out, sizeof out, "Ch%u CB%u: %s", s, d, value);
        else
            snprintf(out, sizeof out, "CB: %s", value);
        nibble = kColourCb;
    } else if (code & kCr) {
        if (s)
            snprintf(out, sizeof out, "Ch%u CR%u: %s", s, d, value);
        else
            snprintf(out, sizeof out, "CR: %s", value);
        nibble = kColourCr;
    } else if (code & kY) {
        // An interleaved Y reads as a Y with its stream and index.
        if (s)
            snprintf(out, sizeof out, "Ch%u Y%u: %s", s, d, value);
        else
            snprintf(out, sizeof out, "Y: %s", value);
        nibble = kColourY;
    } else if (code & kSav) {
        if (s)
            snprintf(out, sizeof out, "Ch%u SAV(%s)%s", s, value, error);
        else
            snprintf(out, sizeof out, "SAV(%s)%s", value, error);
        nibble = kColourSav;
    } else if (code & kEav) {
        if (s)
            snprintf(out, sizeof out, "Ch%u EAV(%s)%s", s, value, error);
        else
            snprintf(out, sizeof out, "EAV(%s)%s", value, error);
        nibble = kColourEav;
    } else if (code & kBlanking) {
        snprintf(out, sizeof out, "Blanking");
        nibble = kColourBlanking;
    } else {
        // Preamble words: no text, the first palette colour.
        text[0] = 0;
        vqplugin::setItemColours(context, 0);
        return 1;
    }
    vqplugin::putValueText(text, size, out);
    vqplugin::setItemColours(context, colourNibble(context, nibble));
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
