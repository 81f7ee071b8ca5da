// Item texts and colours, the report's columns and the defaults of the SWD decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/protocols/swd/SwdRegisters.h"
#include "plugins/swd/VkSWD.h"

#include <cstdio>
#include <cstdarg>
#include <cstring>

namespace swd {

namespace {

const char* const kKindNames[kKindCount] = {"START",     "SELECT",      "MODE",    "ADDR", "PARITY",
                                            "STOP",      "PARK",        "ACK",     "DATA", "TURN",
                                            "DATA PARITY", "UNKNOWN",   "IDLE",    "JTAG to SWD",
                                            "Line Reset"};
const char* const kReportColumns[] = {"Select", "RnW", "Address (h)", "ACK", "Data", "Information",
                                      "Error Message"};

int appendText(char* text, int size, int at, const char* format, ...) __attribute__((format(printf, 4, 5)));
int appendText(char* text, int size, int at, const char* format, ...) {
    if (at >= size - 1)
        return at;
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text + at, size_t(size - at), format, args);
    va_end(args);
    return n < 0 ? at : (at + n < size ? at + n : size - 1);
}

} // namespace

const char* kindName(uint32_t kind) {
    return kind < kKindCount ? kKindNames[kind] : "";
}

int kindColour(const DecodeDataSetting* context, uint32_t kind) {
    if (kind < 8)
        return int((uint32_t(context->settingWords[kColourWord]) >> (4 * kind)) & 0xF);
    if (kind <= kDataParity)
        return int((uint32_t(context->settingWords[kFilterWord]) >> (4 * (kind - 8))) & 0xF);
    if (kind == kJtagToSwd)
        return 7;
    return kind == kLineReset ? 11 : 15;
}

void dataBytesText(const DecodeDataSetting* context, uint32_t word, char* text, int size) {
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    const uint32_t gray = context->displayFlags & (VQ_DISPLAY_GRAY_ENCODE | VQ_DISPLAY_GRAY_DECODE);
    int at = 0;
    text[0] = 0;
    for (int i = 3; i >= 0; --i) {
        char byte[48];
        vqplugin::formatValue(gray, (word >> (8 * i)) & 0xFF, radix, 8, byte, sizeof byte, nullptr);
        at = appendText(text, size, at, i == 3 ? "%s" : " %s", byte);
    }
}

uint32_t* columnWidthTable() {
    static uint32_t widths[8] = {60, 60, 250, 60, 180, 250, 150, 0};
    return widths;
}

void writeDefaults(DecodeDataSetting* context) {
    // Kinds 0-7 take colour k from the colour word, kinds 8-10 from the filter
    // word's low nibbles; every register is shown.
    vqplugin::storeDefaults(context, 2,
                            {{kOptionWord, int32_t(kDefaultOptionWord)},
                             {kColourWord, int32_t(0x76543210u)},
                             {kFilterWord, int32_t(0xFFFFF000u | 0xA98u)}});
    context->settingsFlags = 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kReportColumns, 7, "clock");
    return 1;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST))
        return 0; // the items are groups of three codes: a lone code says nothing
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
    if (!list || list->count < 1)
        return 0;
    const uint32_t kind = list->codes[0];
    // Codes past the group's count are not the item's.
    const uint32_t first = list->count > 1 ? list->codes[1] : 0;
    const uint32_t second = list->count > 2 ? list->codes[2] : 0;
    if (kind >= kKindCount || kind == kIdle)
        return 0; // shown as idle: no kind of this decoder
    int at = appendText(text, size, 0, "%s", kKindNames[kind]);
    const Options o = readOptions(context);
    switch (kind) {
    case kSelect:
        appendText(text, size, at, second ? " : AP" : " : DP");
        break;
    case kMode:
        appendText(text, size, at, second ? " : Read" : " : Write");
        break;
    case kAddr:
        if (first == uint32_t(-2)) {
            if (second == 0xFC)
                break;
            int count = 0;
            const Register* table = apRegisters(o.apType, &count);
            const uint8_t* index = apIndexTable(o.apType);
            const int entry = index ? index[(second >> 2) & 0x3F] : 0;
            if (!table || entry >= count || strcmp(table[entry].name, "Reserved") == 0)
                appendText(text, size, at, " : Bank %X Register %d (%X)", (second >> 4) & 0xF, (second >> 2) & 3,
                           second & 0xF);
            else
                appendText(text, size, at, " : %s", table[entry].name);
        } else if (first == uint32_t(-1)) {
            appendText(text, size, at, " : %X", second & 0xF);
        } else {
            appendText(text, size, at, " : %s", kDpRegisters[dpIndex(first, second)].name);
        }
        break;
    case kData: {
        char bytes[128];
        dataBytesText(context, (first & 0xFFFF) << 16 | (second & 0xFFFF), bytes, sizeof bytes);
        appendText(text, size, at, " : %s", bytes);
        break;
    }
    default:
        break;
    }
    vqplugin::setItemColours(context, kindColour(context, kind));
    return 1;
}

} // namespace swd
