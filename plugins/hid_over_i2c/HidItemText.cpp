/*
 * Turns the decoder's numeric items and command words into the labels, colours and column names
 * the user reads. An item arrives as a bare code or a three-word record; both are brought to one
 * value and one index, then the item's kind picks the text and the palette entry. Item text goes
 * through one bounded formatter that overwrites or appends.
 */
#include "plugins/hid_over_i2c/HidItemText.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/protocols/hid_over_i2c/HIDDescriptor.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidTransactions.h"

#include <cstdio>
#include <cstring>

namespace hidi2c {

HidDescriptorRow hidDescriptorRow(uint32_t row) {
    if (row == 0)
        return {"HID Descriptor Address", ""};
    // Row 0 has no table entry, so row 1 reads entry 0; the bound keeps later rows from reading
    // past the table.
    if (row <= uint32_t(kHIDDescriptorFieldCount))
        return {kHIDDescriptorFields[row - 1].name, kHIDDescriptorFields[row - 1].description};
    return {"RESERVED", "RESERVED"};
}

namespace {

int roleColour(const vqplugin::DecodeParams* params, int role) {
    return params ? vqplugin::getColourIndex(params, role) : 0;
}

// Formats into the free part of `text` (after what it holds when appending).
template <typename... A> void put(char* text, int size, bool append, const char* format, A... args) {
    // strnlen stops at size, so a full buffer without a NUL is left alone; a text too long for the
    // rest is cut and still terminated.
    const size_t used = append ? strnlen(text, size_t(size)) : 0;
    if (used + 1 >= size_t(size))
        return;
    snprintf(text + used, size_t(size) - used, format, args...);
}

} // namespace

// Every command row of the report takes one: built without a printf.
std::string describeCommand(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // The masks bound both table look-ups, opcode to 0-15 and type to 0-3: 0x0238 gives opcode 2,
    // type 3 and ID 8.
    const uint32_t opcode = (value >> 8) & 0xF, type = (value >> 4) & 0x3;
    std::string out = "OPCode:";
    out += kHIDCommandNames[opcode];
    out += '(';
    out += digits[opcode];
    out += "), ReportType:";
    out += hidReportTypeName(type, HIDSpelling::Plugin);
    out += '(';
    out += digits[type];
    out += "), ReportID:";
    out += digits[value & 0xF];
    return out;
}

std::string reportColumns(uint32_t mode) {
    const char* address = (mode & kMode10Bit)  ? "Address(10b)"
                          : (mode & kMode8Bit) ? "Address(8b)"
                                               : "Address(7b)";
    return std::string("Status,") + address + ",Field,Information";
}

bool describeItem(const vqplugin::DecodeParams* params, const CustomFormats& names,
                  const DataConvCodeList* item, char* text, int size, int* colour) {
    *colour = -1;
    // Without an item or a buffer the text is untouched and the colour stays -1, yet the answer is
    // true, as false is kept for idle.
    if (!item || item->count <= 0 || !text || size <= 0)
        return true;
    const uint32_t code = item->codes[0];
    const bool record = item->count >= 3;
    const uint32_t value = record ? (item->codes[2] & 0xFF) : (code & 0xFF);
    // A bare code has a 10-bit index above its value byte: low bits 0x312 give value 0x12, index
    // 3. A record carries 16 index bits in its second word.
    const uint32_t index = record ? (item->codes[1] >> 8) & 0xFFFF : (code >> 8) & 0x3FF;
    switch (kindOf(code)) {
    case kKindIdle:
        put(text, size, false, "Idle");
        *colour = kPaletteIdle;
        return false;
    case kKindStop:
        put(text, size, false, "P");
        *colour = roleColour(params, kRoleStop);
        break;
    case kKindWriteData:
    case kKindReadData: {
        const FieldNameEntry& n = names.name(int((code >> 20) & 0xFF));
        if (n.variable)
            put(text, size, false, "%s_%d:%02X", n.name, int(index), value);
        else
            put(text, size, false, "%s:%02X", n.name, value);
        *colour = roleColour(params, kindOf(code) == kKindWriteData ? kRoleWrite : kRoleRead);
        break;
    }
    case kKindAddrAck:
    case kKindDataAck:
        put(text, size, false, value == 0 ? "A" : "N");
        *colour = value == 0 ? kPaletteAck : kPaletteNack;
        break;
    case kKindRw:
        put(text, size, false, value == 0 ? "Wr" : "Rd");
        *colour = roleColour(params, value == 0 ? kRoleWrite : kRoleRead);
        break;
    case kKindAddr7:
        // Appending starts at the NUL, so the caller must pass a terminated string, empty if
        // nothing precedes the address.
        put(text, size, true, "Addr(7b):%02X", value);
        *colour = roleColour(params, kRoleAddress);
        break;
    case kKindAddr8:
        put(text, size, true, "Addr(8b):%02X", value);
        *colour = roleColour(params, kRoleAddress);
        break;
    case kKindAddr10First:
        // The low two bits are the top two of the 10-bit address: 0x7A, binary 1111010, shows 10.
        put(text, size, true, "11110 + Addr(10b):%d%d", int(value >> 1 & 1), int(value & 1));
        *colour = roleColour(params, kRoleAddress);
        break;
    case kKindAddr10Second:
        put(text, size, true, "%02X", value);
        *colour = roleColour(params, kRoleAddress);
        break;
    case kKindStart:
        put(text, size, false, value == 0 ? "S" : "Sr");
        *colour = roleColour(params, value == 0 ? kRoleStart : kRoleRestart);
        break;
    case kKindHidDescriptor:
        // The index counts bytes and a row holds two, so indexes 6 and 7 both take row 3. From 32
        // on no text is written, though the colour is set.
        if (index / 2 < 16) {
            char hex[40] = "";
            vqplugin::formatValueForContext(value, params ? params->displayRadix : 0, 8, hex, sizeof hex);
            put(text, size, false, "%s(%s)", hidDescriptorRow(index / 2).name, hex);
        }
        *colour = roleColour(params, kRoleWrite);
        break;
    case kKindReportDescriptor:
        put(text, size, false, index < 2 ? "Report Desc Addr:%02X" : "Report Desc:%02X", value);
        *colour = roleColour(params, kRoleRead);
        break;
    default:
        break;
    }
    return true;
}

} // namespace hidi2c
