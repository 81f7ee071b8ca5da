// Item texts and colours, the report's columns and their widths.
#include "engine/plugins/PluginUtil.h"
#include "engine/protocols/ps2/Ps2Vocabulary.h"
#include "plugins/ps2/PS2Analysis.h"

#include <cstdio>
#include <cstring>

namespace ps2dec {

namespace {

constexpr uint32_t kValueOnly = VQ_DISPLAY_NO_ADDRESS_PREFIX;

// The same option bits that writeReport uses for its host pair, so an item and its report row
// agree in colour.
int hostColour(const DecodeDataSetting* context) {
    return int(uint32_t(context->settingWords[kOptionsWord]) & 0xFu);
}
int deviceColour(const DecodeDataSetting* context) {
    return int((uint32_t(context->settingWords[kOptionsWord]) >> 4) & 0xFu);
}

// The kind bits are masked off first, so callers can hand over a whole code.
void byteText(const DecodeDataSetting* context, uint32_t code, char* text, int size) {
    vqplugin::formatValue(context->displayFlags, code & 0xFFu, context->displayRadix, 8, text, size,
                          vqplugin::asciiNameTable());
}

// A key code sequence of codes[1 .. n-2], named by the set of its first byte.
int keySequence(const DecodeDataSetting* context, const DataConvCodeList* list, char* text, int32_t size) {
    const int n = list->count;
    const size_t room = size_t(size);
    // n includes the start and end markers, so 11 means nine bytes, one more than the 64-bit key
    // can hold. The report has the same limit in keySequenceRow.
    if (n >= 11) {
        snprintf(text, room, "Unknown Key Code");
        return 14;
    }
    const uint32_t kind = list->codes[1] & kKindMask;
    // A first byte that belongs to none of the three sets has no table to look in, so the item
    // gets an empty text in the device colour.
    if (kind < kScanCodeSet1 || kind > kScanCodeSet1 + 0x200000u) {
        text[0] = 0;
        return deviceColour(context);
    }
    // The sets lie 0x100000 apart, which gives the zero-based index 0, 1 or 2.
    const int set = int((kind - kScanCodeSet1) >> 20);
    uint64_t key = 0;
    // The loop skips both markers. F0 1C becomes the key 0xF01C, built in the same way as in the
    // report so that both find the same name.
    for (int i = 1; i < n - 1; ++i)
        key = key << 8 | (list->codes[i] & 0xFFu);
    const char* name = nullptr;
    if (ps2::lookupName(ps2::keyTable(set, false), key, &name))
        snprintf(text, room, "%s pressed", name);
    else if (ps2::lookupName(ps2::keyTable(set, true), key, &name))
        snprintf(text, room, "%s released", name);
    else
        snprintf(text, room, "Not in Table");
    return deviceColour(context);
}

int mousePacket(const DecodeDataSetting* context, const DataConvCodeList* list, char* text, int32_t size) {
    const int n = list->count;
    // The kind of the first byte after the start marker stands for the whole packet, for its
    // prefix as well as its colour.
    const uint32_t kind = list->codes[1] & kKindMask;
    const size_t room = size_t(size);
    size_t used = 0;
    text[0] = 0;
    if (!(context->displayFlags & kValueOnly)) {
        const char* prefix = kind == kStandardMouse     ? "Standard Mouse: "
                             : kind == kScrollMouse     ? "Scroll Wheel Mouse: "
                             : kind == kFiveButtonMouse ? "Five Button Mouse: "
                                                        : "";
        // snprintf returns the length the text would have had, so used can exceed room after a
        // cut. The loop condition below catches that; otherwise room - used would wrap round to a
        // huge size.
        used = size_t(snprintf(text, room, "%s", prefix));
    }
    for (int i = 1; i < n - 1 && used + 1 < room; ++i) {
        char b[64];
        byteText(context, list->codes[i], b, sizeof b);
        used += size_t(snprintf(text + used, room - used, i > 1 ? " %s" : "%s", b));
    }
    return kind == kUncompletePkt ? 14 : deviceColour(context);
}

// The full and value-only texts of one code and its colour; -1 for a kind
// without a text (the buffer is left as it is).
int singleText(DecodeDataSetting* context, uint32_t code, char* text, int32_t size) {
    const bool valueOnly = (context->displayFlags & kValueOnly) != 0;
    const size_t room = size_t(size);
    const int H = hostColour(context), D = deviceColour(context);
    char b[64];
    byteText(context, code, b, sizeof b);
    const uint32_t bit = code & 1u;
    const uint32_t options = uint32_t(context->settingWords[kOptionsWord]);
    // This changes the wording only: with keyboard or mouse decoding on, a host byte is shown as a
    // command.
    const bool commands = (options & (kModeKeyboard | kModeMouse)) != 0;
    // Kinds whose value-only form is the byte text: {kind, full format, colour, value-only colour}.
    struct ByteKind {
        // The table is static while the host and device colours depend on the context, so -1 and
        // -2 stand in for them until pick() resolves them. Some kinds have a different colour in
        // the value-only form, such as 11 and 0 for a passed self-test.
        uint32_t kind;
        const char* format;
        int colour, valueColour; // -1: H, -2: D
    };
    static const ByteKind kByteKinds[] = {
        {kMissAck, "Missing ACK (%s)", 14, 14},
        {kAckFrame, "ACK (%s)", -2, -2},
        {kUnknownByte, "Unknown Byte (%s)", 14, 14},
        {kSelfTestFail, "Self-test fail (%s)", 14, 0},
        {kSelfTestPass, "Self-test pass (%s)", 11, 0},
        {kKeyboardId2, "Device ID Byte 2: %s", -2, -2},
        {kKeyboardId1, "Device ID Byte 1: %s", -2, -2},
        {kEchoMissing, "Echo Missing(%s)", 14, 0},
        {kEcho, "Echo(%s)", -2, 0},
        {kSetTypematicInvalid, "Invalid Typematic Rate and Delay Parameter: %s", 14, 0},
        {kSetTypematic, "Set Typematic Rate and Delay: %s", -1, 0},
        {kCurrentScanCodeSetInvalid, "Invalid Scan Code Set: %s", 14, 0},
        {kCurrentScanCodeSet, "Current Scan Code Set: %s", -2, 0},
        {kScanCodeSetInvalid, "Invalid Get/Set Current Scan Code Set: %s", 14, 0},
        {kSetScanCodeSet, "Set Current Scan Code Set: %s", -1, 0},
        {kGetScanCodeSet, "Get Current Scan Code Set: %s", -1, 0},
        {kSetLedInvalid, "Invalid Set LED Parameter: %s", 14, 0},
        {kSetLed, "Set LED Parameter: %s", -1, 0},
        {kResendRequest, "Resend Request: %s", -2, -2},
        {kResendByte, "Resend: %s", -2, -2},
        {kResolution, "Resolution: %s", -1, -1},
        {kSampleRate, "Sample Rate: %s", -1, -1},
        {kDeviceToHost, "Device to Host: %s", -2, -2},
        // No text of their own elsewhere: their names, as errors.
        {kResponseError, "Response Error (%s)", 14, 14},
    };
    const uint32_t kind = code & kKindMask;
    const auto pick = [&](int c) { return c == -1 ? H : c == -2 ? D : c; };
    for (const ByteKind& k : kByteKinds) {
        if (k.kind != kind)
            continue;
        if (valueOnly)
            snprintf(text, room, "%s", b);
        else
            snprintf(text, room, k.format, b);
        return pick(valueOnly ? k.valueColour : k.colour);
    }
    switch (kind) {
    case 0xE0000000u:
        snprintf(text, room, valueOnly ? "U" : "Unknown");
        return 14;
    case kHostToDevice:
        if (valueOnly)
            snprintf(text, room, "%s", b);
        else
            snprintf(text, room, commands ? "Host to Device Cmd: %s" : "Host to Device: %s", b);
        return H;
    case kStart:
        snprintf(text, room, valueOnly ? "S" : "Start");
        return 0;
    case kEnd:
        snprintf(text, room, valueOnly ? "E" : "End");
        return 0;
    case kEndBitErr:
        snprintf(text, room, valueOnly ? "E" : "End Bit Err");
        return 14;
    case kParity:
        // Both formats take the same single number, so one call serves the two forms.
        snprintf(text, room, valueOnly ? "%u" : "Parity: %u", bit);
        return 11;
    case kParityError:
        snprintf(text, room, valueOnly ? "%u" : "Parity Err: %u", bit);
        return 14;
    case kAck:
        snprintf(text, room, valueOnly ? "%u" : "Ack: %u", bit);
        return 5;
    case kAckError:
        snprintf(text, room, valueOnly ? "%u" : "Ack Err: %u", bit);
        return 14;
    case kDeviceId:
        if (valueOnly)
            snprintf(text, room, "%s", b);
        else
            snprintf(text, room, "Device ID (%s): %s", b, b);
        return D;
    default:
        return 0; // the buffer is left as it is
    }
}

} // namespace

// The result is 1 when item colours were set. An idle item returns 0 although its text is written.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
        // With this flag the argument is the address of a code list and not a single code.
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        const int n = list->count < 31 ? list->count : 31;
        int colour = 0;
        // At least two codes are needed for a start and an end marker, and mousePacket and
        // keySequence read codes[1] without a test of their own. A list without a matching pair of
        // markers gets colour 0.
        if (n >= 2 && list->codes[0] == kMousePktStart && list->codes[n - 1] == kMousePktEnd)
            colour = mousePacket(context, list, text, size);
        else if (n >= 2 && list->codes[0] == kKeyboardPktStart && list->codes[n - 1] == kKeyboardPktEnd)
            colour = keySequence(context, list, text, size);
        vqplugin::setItemColours(context, colour);
        return 1;
    }
    if ((code & kKindMask) == kIdle) {
        snprintf(text, size_t(size), "Idle");
        return 0;
    }
    vqplugin::setItemColours(context, singleText(context, code, text, size));
    return 1;
}

namespace {
// These lists have no null at the end: reportColumnText passes their lengths, 3 and 6, which must
// change along with them.
const char* const kCommandColumns[] = {"Description", "Data", "Information"};
const char* const kOtherColumns[] = {"Description", "Data", "Parity", "ACK", "ASCII", "Information"};
} // namespace

// Other mode counts only if neither keyboard nor mouse is chosen, the precedence writeReport
// follows too.
bool otherMode(uint32_t options) {
    return !(options & (kModeKeyboard | kModeMouse)) && (options & kModeOther);
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool other = otherMode(uint32_t(context->settingWords[kOptionsWord]));
    vqplugin::writeColumnText(text, size, other ? kOtherColumns : kCommandColumns, other ? 6 : 3);
    return 1;
}

uint32_t* columnWidthTable() {
    // One table shared by all callers and zero until the first update. updateWidths fills the
    // first six of its seven entries.
    static uint32_t widths[7] = {};
    return widths;
}

void updateWidths(uint32_t options) {
    // Both arrays need six entries, even though the command report has three columns, because the
    // copy below takes the size of this one for either.
    static const uint32_t kCommandWidths[6] = {200, 170, 240, 120, 120, 240};
    static const uint32_t kOtherWidths[6] = {120, 80, 80, 80, 80, 120};
    const uint32_t* from = nullptr;
    if (options & (kModeKeyboard | kModeMouse))
        from = kCommandWidths;
    else if (options & kModeOther)
        from = kOtherWidths;
    // With no mode bit set the table keeps the widths it had.
    if (from)
        memcpy(columnWidthTable(), from, sizeof kCommandWidths);
}

} // namespace ps2dec
