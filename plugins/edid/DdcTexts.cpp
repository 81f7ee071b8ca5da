// The face of the DDC decoder's items: DataConv texts and colours, the
// channel names and the report's column list.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/edid/DdcEdidDecoder.h"

#include <cstdint>
#include <cstdio>

namespace ddc {

namespace {

// Colour slot of each item type; -1: none.
const int kTypeSlot[] = {0, 1, 4, 4, 4, 6, 2, 5, 0, 4};

// Palette indices are packed four bits to a slot, slots 0 to 7 in the first colour word. Type 5
// has slot 6, hence bits 24 to 27: a word of 03000000h gives index 3. A type beyond the table gets
// index 15.
int paletteIndex(const DecodeDataSetting* context, uint32_t type) {
    if (type >= sizeof kTypeSlot / sizeof kTypeSlot[0])
        return 15;
    const int slot = kTypeSlot[type];
    // The cast to unsigned keeps the shift from dragging a sign bit into the upper slots.
    if (slot < 8)
        return int((uint32_t(context->settingWords[kWordColour]) >> (4 * slot)) & 0xF);
    return int(uint32_t(context->settingWords[kWordColour2]) & 0xF);
}

// An unknown kind gives an empty string, never null, so the result can go straight to %s.
const char* specialName(uint32_t kind) {
    switch (kind) {
    case kGeneralCall: return "General Call";
    case kStartByte: return "Start Byte";
    case kCbus: return "CBUS Address";
    case kHsMode: return "HS Mode";
    case kTenBit: return "Address 10Bits";
    default: return "";
    }
}

// The byte after a special address, by the kind the decoder keeps in the
// middle code (its own kinds 0-4, or the first byte's 8 and 240).
void specialByteText(uint32_t kind, uint32_t value, char* t, size_t size) {
    // For a general call the order of the tests matters little to 06h and 04h, both even; any odd
    // byte carries an address in its upper seven bits, 35h giving 1A, and the remaining even bytes
    // are reserved.
    switch (kind) {
    case kGeneralCall:
        if (value == 0x06)
            snprintf(t, size, "Reset and write programmable part of slave address by hardware.");
        else if (value == 0x04)
            snprintf(t, size, "Write programmable part of slave address by hardware.");
        else if (value & 1)
            snprintf(t, size, "Hardware general call: Addr = %X", value >> 1);
        else
            snprintf(t, size, "Reserved");
        break;
    case kStartByte: snprintf(t, size, "Start Byte"); break;
    case kCbus: snprintf(t, size, "CBus Address"); break;
    case kHsMode:
    case 8: snprintf(t, size, "HS Mode"); break;
    case kTenBit:
    case 240: snprintf(t, size, "Address %03X", value); break;
    default: snprintf(t, size, "First Byte Format Error!"); break;
    }
}

} // namespace

// Returns 0 for unusable arguments and also for an idle item, although the latter still gets its
// text and colours; everything else returns 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Emptied first, so the early returns below leave a valid empty string.
    text[0] = '\0';
    // Only groups describe an item; a lone code (the closing idle among them) has neither text nor colours.
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST)) {
        context->colourValid = 0;
        return 1;
    }
    // The argument is a pointer to a code list only when the flag tested above is set; it must not
    // be read as one before that.
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
    if (!list || list->count < 1) {
        context->colourValid = 0;
        return 1;
    }
    const uint32_t type = list->codes[0];
    char t[96] = "";
    // An item is three codes: type, a middle code and the value. A group of another length has no
    // value to show, so only idle gets a text, but the colours still follow its first code.
    if (list->count != 3) {
        if (type == kIdle)
            snprintf(t, sizeof t, "Idle");
    } else {
        const uint32_t middle = list->codes[1], value = list->codes[2];
        const bool eightBit = (uint32_t(context->settingWords[kWordRange]) & kRangeEightBit) != 0;
        switch (type) {
        case kStart: snprintf(t, sizeof t, "S"); break;
        case kRepeatedStart: snprintf(t, sizeof t, "Sr"); break;
        case kStop: snprintf(t, sizeof t, "Stop"); break;
        case kAddress:
            // In eight-bit form the lowest bit is the direction and stays in the printed number:
            // A1h shows as "Rd:A1", A0h as "Wr:A0".
            if (eightBit)
                snprintf(t, sizeof t, "%s:%02X", (value & 1) ? "Rd" : "Wr", value);
            else
                snprintf(t, sizeof t, "Addr:%02X", value);
            break;
        case kSpecial: snprintf(t, sizeof t, "%s", specialName(value)); break;
        case kSpecialByte:
            // With this flag the byte is shown as a plain eight-bit value instead of a sentence
            // about its meaning.
            if (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX)
                vqplugin::formatValueAscii(context->displayFlags & 0xFF, value & 0xFF, 0, 8, t, sizeof t);
            else
                specialByteText(middle, value, t, sizeof t);
            break;
        case kReadWrite: snprintf(t, sizeof t, "%s", (value & 1) ? "Rd" : "Wr"); break;
        // Zero is the acknowledge; any other value shows as "NA".
        case kAck: snprintf(t, sizeof t, "%s", value == 0 ? "A" : "NA"); break;
        case kData: snprintf(t, sizeof t, "%02X", value); break;
        case 9: snprintf(t, sizeof t, "CBUS Data Bits"); break;
        case kIdle: snprintf(t, sizeof t, "Idle"); break;
        default: snprintf(t, sizeof t, "Unknown"); break;
        }
    }
    vqplugin::putValueText(text, size, t);
    vqplugin::setItemColours(context, paletteIndex(context, type));
    return type == kIdle ? 0 : 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // The range test guards the array index; a role outside it falls back to channel 0.
    const int channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    char label[32];
    vqplugin::channelLabel(context->displayFlags, channel, label, sizeof label);
    // Only roles 0 and 1 have a signal name; another role gets the bare label and a space.
    snprintf(text, size_t(size), "%s %s", label, role == 0 ? "SCL" : role == 1 ? "SDA" : "");
    return 1;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    // The count passed below must be kept equal to the number of names.
    static const char* const names[] = {"Address(h)", "Offset(h)", "EDID Register Name", "EDID Data"};
    vqplugin::writeColumnText(text, size, names, 4, "clock");
    return 1;
}

uint32_t* columnWidthTable() {
    // One writable array shared by all callers: a width changed through the pointer stays changed
    // for the next call.
    static uint32_t widths[] = {90, 150, 500, 500};
    return widths;
}

} // namespace ddc
