/*
 * Lets an oscilloscope front end set up the USB 1.1 decoder and read its results as single 32-bit
 * words. dsoSettings turns the request's fields into the decoder's context. dsoPackResults puts
 * the decoded items through dsoCompactCode, which keeps markers and PIDs as they are and turns a
 * field into a flag bit over its value, and dsoDataConv turns one such word into text. Packing and
 * text share the kDso flag bits and value masks, so a change on one side needs the same change on
 * the other.
 */
#include "plugins/usb11/UsbDso.h"

#include "engine/plugins/DsoSource.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/protocols/usb11/UsbNames.h"
#include "plugins/usb11/CVkUsb.h"

#include <cstdio>
#include <cstring>

namespace usb11 {

namespace {

struct UsbDsoName {
    uint32_t code; // the code itself, or the flag bit of a field
    const char* name;
    uint32_t mask; // 0: a code without a value
    int width;
};
// The field flags are separate single bits above the value masks, so at most one field row fits a
// compact code.
const UsbDsoName kUsbDsoNames[] = {
    {kSync, "SYNC", 0, 0},        {kDsoFrame, "FR ", 2047, 11}, {kDsoAddress, "AD ", 127, 7},
    {kDsoEndpoint, "EP ", 15, 4}, {kDsoCrc5, "CRC5 ", 31, 5},   {kDsoCrc16, "CRC16 ", 0xFFFF, 16},
    {kDsoData, "", 255, 8},
};

constexpr uint32_t kStuffingError = 0x90000u;

} // namespace

// *compact may be written even when the result is false, so a caller must go by the result.
// 0x20123 becomes 0x80000123, while 0x120123 is refused for its bit above the kind.
bool dsoCompactCode(uint32_t code, uint32_t* compact) {
    if (code == kSync || code == kEop || code == kIdle || code == kUnknown || code == kStuffingError ||
        pidIndex(code) >= 0) {
        *compact = code;
        return true;
    }
    const uint32_t value = code & 0xFFFFu;
    switch ((code >> 16) & 0xFu) {
    case 2:
        *compact = kDsoFrame + (value & 2047u);
        return (code & 0xFFF00000u) == 0;
    case 3:
        *compact = kDsoAddress + (value & 127u);
        return (code & 0xFFF00000u) == 0;
    case 4:
        *compact = kDsoEndpoint + (value & 15u);
        return (code & 0xFFF00000u) == 0;
    case 5:
        *compact = kDsoCrc5 + (value & 31u);
        // The pass flag is allowed here but not carried over, so a good and a failed CRC5 of the
        // same value give the same compact code.
        return (code & ~(kCrc5Correct | 0xFFFFFu)) == 0;
    case 6:
        *compact = kDsoCrc16 + value;
        return (code & ~(kCrc16Correct | 0xFFFFFu)) == 0;
    case 7:
        *compact = kDsoData + (value & 255u);
        return (code & 0xFFF00000u) == 0;
    default:
        return false;
    }
}

void dsoSourceName(char* name) {
    snprintf(name, 32, "%s", "DSPLUGINUSB1.1");
}

bool dsoSettings(DecodeDataSetting* c, uint8_t* request, const uint32_t* widths) {
    using namespace vqplugin::dso;
    c->roleChannels[0] = readI32(request, kDsoDPlus);
    c->roleChannels[1] = readI32(request, kDsoDMinus);
    // Every choice decodes as auto detect at full-speed timing.
    const int32_t speed = readI32(request, kDsoSpeed);
    c->settingsFlags = uint16_t(speed == 0 ? 2 : speed == 1 ? 4 : 8);
    // Each field keeps to its own nibble, and the filter to its ten bits, so
    // that a large value cannot move the decode range or another choice.
    const uint32_t bytes = uint32_t(readI32(request, kDsoBytesPerRow)) & 0xFu;
    const uint32_t marked = uint32_t(readI32(request, kDsoMarkedPid)) & 0xFu;
    // The whole word is replaced, which leaves the request-decoding bits and the request colours
    // at zero. Marked PID 3 with row choice 1 gives 0x31000000.
    c->settingWords[kWordOption] = int32_t(marked << 28 | bytes << 24);
    const int32_t filter = readI32(request, kDsoPidFilter);
    // A negative filter keeps its low ten bits but not the switch, so it hides nothing.
    c->settingWords[kWordRange] = int32_t((uint32_t(filter) & 0x3FFu) | (filter > 0 ? kFilterOn : 0u));
    // Hexadecimal, decimal, binary, ASCII; any other choice reads hexadecimal.
    static const uint32_t radixes[4] = {VQ_RADIX_HEX, VQ_RADIX_DEC, VQ_RADIX_BIN, VQ_RADIX_ASCII};
    const int32_t choice = readI32(request, kDsoRadix);
    c->displayRadix = choice >= 0 && choice < 4 ? radixes[choice] : uint32_t(VQ_RADIX_HEX);
    c->displayFlags = 0;
    writePointer(request, kColumnWidths, widths);
    writeText(request, kName, 32, "USB1.1");
    return true;
}

int64_t dsoPackResults(int64_t count, DecodeDataSetting*, uint32_t* codes, uint32_t* positions,
                       const uint32_t* codeView, const int64_t* positionView) {
    int64_t n = 0;
    for (int64_t i = 0; i < count; ++i) {
        // A refused item may leave a value in codes[n], which the next kept item overwrites. n
        // never passes i, so count slots are enough in both arrays.
        if (!dsoCompactCode(codeView[i], &codes[n]))
            continue;
        positions[n] = uint32_t(uint64_t(positionView[i]));
        ++n;
    }
    return n;
}

int32_t dsoDataConv(DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    if (!text || size <= 0)
        return 1;
    // A code that matches nothing below leaves this empty string; the result is 1 either way.
    text[0] = 0;
    if (context && context->displayRadix == VQ_RADIX_ASCII)
        context->displayRadix = VQ_RADIX_HEX;
    const uint32_t radix = context ? context->displayRadix : uint32_t(VQ_RADIX_HEX);
    const char* fixed = code == kStuffingError ? "STUFFING"
                        : code == kEop         ? "EOP"
                        : code == kIdle        ? "I"
                        : code == kUnknown     ? "U"
                                               : nullptr;
    if (fixed) {
        snprintf(text, size_t(size), "%s", fixed);
        return 1;
    }
    const int pid = pidIndex(code);
    if (pid >= 0) {
        snprintf(text, size_t(size), "%s", pidName(pid, NameReader::Plugin));
        return 1;
    }
    for (const UsbDsoName& row : kUsbDsoNames) {
        if (row.mask == 0 ? code != row.code : !(code & row.code))
            continue;
        char value[48] = {};
        if (row.mask) {
            // The value gets at most size - 10 bytes, or the whole buffer when it is smaller.
            const int room = size > 10 ? size - 10 : size;
            vqplugin::formatValue(0, code & row.mask, radix, row.width, value,
                                  room < int(sizeof value) ? room : int(sizeof value), nullptr);
        }
        snprintf(text, size_t(size), "%s%s", row.name, value);
        return 1;
    }
    return 1;
}

} // namespace usb11
