// The USB PD item texts and colours and the report columns.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/usb_pd/UsbPdNames.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdSettings.h"

#include <cstdio>
#include <cstring>

namespace usb_pd {

// The order is that of the ReportColumn values and of the widths in columnWidthTable(); a new
// column needs an entry in each, and a new count in reportColumnText().
const char* const kReportColumns[] = {
    "SOP_Sequence", "Header(h)",  "Message Type", "Port Data/Power Role", "Cable Plug",     "Rev.",
    "Msg ID",       "Obj(s) Cnt", "Extended",     "Extended Msg Hdr(h)",  "Data Obj(s)(h)", "Information",
    nullptr};

namespace {

// One kind of decoded item and how to show it. A zero mask means the item has a name but no value;
// otherwise the mask cuts the value and width is its size in bits.
struct UsbPdKind {
    uint32_t flag;
    const char* name;
    int colour; // a role 0..6, or the fixed palette index with kFixedColour
    uint32_t mask;
    int width;
};
// Lies above the palette nibble, so both fit in one int: 0x100 | 14 is palette index 14, while a
// plain 4 is a role looked up in the settings.
constexpr int kFixedColour = 0x100;

// dataConv() takes the first row whose flag is set in the code, so order matters if a code carries
// more than one flag. The ordered set has no name here because its text depends on the code's low
// byte.
const UsbPdKind kUsbPdKinds[] = {
    {kCodeError, "Unknown", kFixedColour | 14, 0, 0},
    {kCodeIdle, "Idle", kFixedColour | 15, 0, 0},
    {kCodePreamble, "Preamble", kColourPreamble, 0, 0},
    {kCodeOrderedSet, nullptr, kColourSopEop, 0, 0},
    {kCodeHeader, "Header", kColourHeader, 0xFFFF, 16},
    {kCodeExtendedHeader, "Extended Header", kColourExtendedHeader, 0xFFFF, 16},
    {kCodeData, "Data", kColourDataObjects, 0xFFFFFFFFu, 32},
    {kCodeCrc, "CRC", kColourCrc, 0xFFFFFFFFu, 32},
    {kCodeBadCrc, "InValid CRC", kFixedColour | 14, 0xFFFFFFFFu, 32},
    {kCodeByte, "Data", kColourDataObjects, 0xFF, 8},
    {kCodePadding, "Padding", 6, 0xFF, 8},
    {kCodeEop, "EOP", kColourSopEop, 0, 0},
};

// The value as its 5-bit line symbols, most significant first.
void writeSymbols(uint32_t value, int width, char* out, int size) {
    // Each nibble becomes one symbol, so a 16-bit header gives four, separated by spaces with none
    // after the last.
    char* p = out;
    const char* end = out + size;
    *p = 0;
    for (int i = width / 4 - 1; i >= 0; --i) {
        char digits[8];
        vqplugin::formatValue(0, kSymbolOfNibble[(value >> (4 * i)) & 0xF], VQ_RADIX_HEX, 5, digits,
                              sizeof digits, vqplugin::asciiNameTable());
        // snprintf returns the length it wanted, not what it wrote. Stopping when that reaches the
        // room left keeps p inside the buffer, and the cut text is still terminated.
        const int n = snprintf(p, size_t(end - p), i ? "%s " : "%s", digits);
        if (n < 0 || n >= end - p)
            return;
        p += n;
    }
}

} // namespace

// Returns 1 once the item's colours are set, and 0 when no code could be obtained or the item is
// idle.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    uint32_t value = code;
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const DataConvCodeList* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        // A second code supplies the upper half: 0x1234 there and a low half of 0x5678 in the
        // first make 0x12345678. The kind is still looked up in the first code, since the joined
        // value no longer holds its flags.
        if (list->count > 1)
            value = (list->codes[1] & 0xFFFFu) << 16 | (code & 0xFFFFu);
    }
    const UsbPdKind* kind = nullptr;
    for (const UsbPdKind& k : kUsbPdKinds)
        if (code & k.flag) {
            kind = &k;
            break;
        }
    if (!kind) {
        vqplugin::setItemColours(context, 0);
        return 1;
    }
    const size_t room = size_t(size);
    // Idle leaves before the colour step, so its palette index in the table is not applied.
    if (kind->flag == kCodeIdle) {
        snprintf(text, room, "%s", kind->name);
        return 0;
    }
    const UsbPdSettings settings(context);
    int index = kind->colour & kFixedColour ? kind->colour & 0xF : int(settings.colour(kind->colour));
    // Has to come before the zero-mask branch, which would print this kind's null name. An unknown
    // set gives an empty text, and the two resets replace the configured colour with index 8.
    if (kind->flag == kCodeOrderedSet) {
        const uint32_t set = code & 0xFF;
        snprintf(text, room, "%s", set < uint32_t(kOrderedSetKinds) ? orderedSetName(set) : "");
        if (set == kHardReset || set == kCableReset)
            index = 8;
    } else if (!kind->mask) {
        snprintf(text, room, "%s", kind->name);
    } else {
        char formatted[256];
        const uint32_t v = value & kind->mask;
        // The 5b view takes precedence over the display radix.
        if (settings.option(kOptionShow5b)) {
            writeSymbols(v, kind->width, formatted, sizeof formatted);
        } else {
            // ASCII has no meaning for these fields: hexadecimal instead.
            const uint32_t radix =
                context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
            vqplugin::formatValueAscii(context->displayFlags, v, radix, kind->width, formatted,
                                       sizeof formatted);
        }
        if (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX)
            snprintf(text, room, "%s", formatted);
        else
            snprintf(text, room, "%s (%s)", kind->name, formatted);
    }
    vqplugin::setItemColours(context, index);
    return 1;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    if (!text)
        return 0;
    // The 12 is the number of names before the closing null.
    return vqplugin::writeColumnText(text, size, kReportColumns, 12) ? 1 : 0;
}

uint32_t* columnWidthTable() {
    // Callers all get the same static, writable array, so a width changed through the pointer
    // stays changed. The zero ends the list.
    static uint32_t widths[] = {100, 65, 145, 155, 85, 40, 60, 75, 75, 120, 600, 170, 0};
    return widths;
}

} // namespace usb_pd
