// Item texts and colours, the report's column names and widths, the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/usb11/UsbNames.h"
#include "plugins/usb11/CVkUsb.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace usb11 {

namespace {

struct UsbFixedText {
    uint32_t code;
    const char* text;
};
// Matched on the whole code before anything else, so feature selectors 1 and 2 show their names,
// while other values under 0x1100 have no name here.
const UsbFixedText kUsbFixedTexts[] = {
    {kSync, "SYNC"},
    {kLpmPid, "SubPID:LPM"},
    {0x90000u, "Bit Stuffing Error"},
    {0xA0000u, "Error"},
    {kEop, "EOP"},
    {kReset, "Reset"},
    {kIdle, "Idle"},
    {kUnknown, "Unknown"},
    {0x11000001u, "DEVICE_REMOTE_WAKEUP"},
    {0x11000002u, "ENDPOINT_HALT"},
    {0x61000000u, "Zero"},
};

// The PIDs in the order of the PID filter and the marked-PID list, the rows
// of the protocol's PID names; EXT last, which neither lists.
const uint8_t kUsbPidOrder[kPidNameCount] = {kPatternSof,   kPatternSetup, kPatternIn,  kPatternOut,
                                             kPatternData0, kPatternData1, kPatternAck, kPatternNak,
                                             kPatternStall, kPatternPre,   kPatternExt};

// The row of a PID code, EXT included; -1 for another code.
int pidRow(uint32_t code) {
    // The upper 24 bits must be the PID tag, so a field that happens to hold the same low byte is
    // not taken for a PID.
    if ((code & 0xFFFFFF00u) != kPid)
        return -1;
    for (int i = 0; i < kPidNameCount; ++i)
        if (kUsbPidOrder[i] == (code & 0xFFu))
            return i;
    return -1;
}

// Tested last among the request bits, in labelOf and in itemPalette.
constexpr uint32_t kDescriptorByte = 0x8000000u;

const char* fixedText(uint32_t code) {
    for (const UsbFixedText& f : kUsbFixedTexts)
        if (f.code == code)
            return f.text;
    return nullptr;
}

// A wIndex code (kind 0, bit 25 its highest request bit) whose value is 0.
bool zeroIndex(uint32_t code) {
    // 0x12000000 reads as Zero through this test, and 0x12000003 goes on to the Interface label.
    return (code & 0xF0000u) == 0 && (code & 0x01F00000u) == 0 && (code & kIndex) && (code & 0xFFFFu) == 0;
}

struct UsbLabel {
    const char* label;
    uint32_t value;
    int drop;               // leading characters of the offset form removed
    const char* colon = ""; // after a label that is a field's value name
};

// The label, value and drop count of a code that has no fixed text.
UsbLabel labelOf(uint32_t code) {
    // Bits 16 to 19 choose the field. Kind 0 is a request item, told apart by its flag bits, where
    // the first match wins. A drop of 0 marks a code that fits no label, which usbFormatValue then
    // shows as a bare number.
    const uint32_t low = code & 0xFFFFu;
    switch ((code >> 16) & 0xF) {
    case 2:
        return {"Frame:", low, 1};
    case 3:
        return {"Address:", low, 3};
    case 4:
        return {"Endpoint:", low, 3};
    case 5:
        return {"CRC5:", low, 3};
    case 6:
        return {"CRC16:", low, 1};
    case 7:
        return {"DATA:", low, 3};
    case 8:
        return {"Variable:", low, 1};
    case 0:
        break;
    default:
        return {"", code, 0};
    }
    // Direction, type and recipient are parts of one byte: bit 7, bits 5 to 6 and bits 0 to 4.
    // 0xA1 splits into direction 1, type 1 and recipient 1.
    if (code & kDirection)
        return {(code & 0x80u) ? "D to H:" : "H to D:", (code >> 7) & 1u, 3};
    if (code & kType)
        return {requestTypeName((code >> 5) & 3u), (code >> 5) & 3u, 3, ":"};
    if (code & kRecipient)
        return {recipientName(code & 0x1Fu), code & 0x1Fu, 3, ":"};
    if (code & kRequest)
        return {"bRequest:", code & 0xFFu, 3};
    if (code & kValue) {
        // The high half tells what the value means; one not listed here gets the plain wValue
        // label.
        switch (code >> 16) {
        case 0x1100:
            return {"Feature Selector:", low, 1};
        case 0x2100:
            return {"Descriptor Type and Descriptor Index:", low, 1};
        case 0x5100:
            return {"Alternate Setting:", low, 1};
        case 0x3100:
            return {"Device Address:", low, 1};
        case 0x4100:
            return {"Configuration Value:", low, 1};
        default:
            return {"wValue:", low, 1};
        }
    }
    if (code & kIndex)
        return {(code >> 16) == 0x1200u ? "Interface:" : "", low, 1};
    if (code & kLength)
        return {"wLength:", low, 1};
    if (code & kDescriptorByte)
        return {"Descriptor:", code & 0xFFu, 3};
    return {"", code, 0};
}

// snprintf returns the length the full text would need, so a cut text is reported as maxText - 1:
// SYNC in four bytes stores SYN and gives 3. maxText must be above zero.
int putText(char* text, int maxText, const char* s) {
    const int n = snprintf(text, size_t(maxText), "%s", s);
    return n < maxText ? n : maxText - 1;
}

uint32_t nibble(uint32_t word, int index) {
    return (word >> (4 * index)) & 0xFu;
}

// One table for the whole module, changed in place, so a pointer from columnWidthTable sees the
// widths chosen last, whichever context chose them.
uint32_t g_usbWidths[32];
// The first eleven entries follow the report columns. The two tables differ only in DATA, 175
// against 375, and ASCII, 100 against 125; entries past the listed ones are zero.
const uint32_t kUsbWidths8[32] = {60, 110, 160, 70, 75, 50, 175, 100, 60,  130, 290,
                                  40, 40,  40,  40, 40, 40, 40,  130, 200, 40,  40};
const uint32_t kUsbWidths16[32] = {60, 110, 160, 70, 75, 50, 375, 125, 60,  130, 290,
                                   40, 40,  40,  40, 40, 40, 40,  130, 200, 40,  40};
// Fills the table during static initialisation, so the eight-byte widths stand until
// selectColumnWidths is first called.
struct UsbWidthsInit {
    UsbWidthsInit() { memcpy(g_usbWidths, kUsbWidths8, sizeof g_usbWidths); }
} g_usbWidthsInit;

} // namespace

const char* const kUsbColumnNames[12] = {
    "No.",   "PID",   "Frame Number/Variable", "Address",     "Endpoint", "CRC5", "DATA",
    "ASCII", "CRC16", "Packet Duration",       "Information", nullptr};

int pidIndex(uint32_t code) {
    // Row 10 is EXT, which gives -1 here because the filter and the marked-PID list have ten
    // entries.
    const int row = pidRow(code);
    return row < 10 ? row : -1;
}

// Tries the fixed texts first, then PIDs, standard requests and a zero wIndex, and only then a
// label with a number. noLabel drops just that last label; the PID: prefix stays. Returns the
// number of characters stored.
int usbFormatValue(uint32_t flags, uint32_t code, uint32_t radix, int, char* text, int maxText,
                   bool noLabel) {
    if (!text || maxText <= 0)
        return 0;
    text[0] = 0;
    if (const char* fixed = fixedText(code))
        return putText(text, maxText, fixed);
    const int pid = pidRow(code);
    if (pid >= 0) {
        const int n = snprintf(text, size_t(maxText), "PID:%s", pidName(pid, NameReader::Plugin));
        return n < maxText ? n : maxText - 1;
    }
    const int request = requestNumber(code);
    if (request >= 0)
        return putText(text, maxText, standardRequestName(uint32_t(request), NameReader::Plugin));
    if (zeroIndex(code))
        return putText(text, maxText, "Zero");
    const UsbLabel l = labelOf(code);
    const bool other = l.drop == 0;
    uint32_t v = l.value;
    // Gray form of the value, 5 becoming 7; the label was already picked from the plain value.
    if (flags & kFlagGray)
        v ^= v >> 1;
    char digits[48];
    int drop = l.drop;
    switch (radix) {
    case VQ_RADIX_HEX:
    default:
        // The offset forces leading zeros, and drop removes it with the digits not wanted: address
        // 0x2A becomes 1002A and, less three, 2A; frame 0x123 becomes 10123 and, less one, 0123.
        // An unlabelled code gets a larger offset and loses two digits.
        snprintf(digits, sizeof digits, "%X", other ? v + 0x100000u : v + 0x10000u);
        if (other)
            drop = 2;
        break;
    case VQ_RADIX_DEC:
        snprintf(digits, sizeof digits, "%d", int32_t(v));
        // Decimal has no offset, so a drop would remove digits of the value itself.
        drop = 0;
        break;
    case VQ_RADIX_OCT:
        // 0x40000 is 1000000 in octal, so six digits follow the first: a frame of 5 reads 000005,
        // and a byte of 0xFF, less three, reads 0377.
        snprintf(digits, sizeof digits, "%o", (v & 0xFFFFu) + 0x40000u);
        if (other)
            drop = 1; // the offset digit is never shown
        break;
    case VQ_RADIX_BIN: {
        // The offset bit makes 17 digits, of which a drop of 1 leaves 16 and a drop of 3 leaves
        // 14. An unlabelled code has no offset and so no leading zeros.
        uint32_t b = (v & 0xFFFFu) + (drop ? 0x10000u : 0u);
        int n = 0;
        // Testing for bit 0 lets a zero value keep one digit.
        for (int bit = 31; bit >= 0; --bit)
            if (n || ((b >> bit) & 1u) || bit == 0)
                digits[n++] = char('0' + ((b >> bit) & 1u));
        digits[n] = 0;
        break;
    }
    case VQ_RADIX_ASCII:
        // Only the low byte is shown: 0xC5 gives C5h in angle brackets, and bytes below 0x80 use
        // the name table.
        if (v & 0x80u)
            snprintf(digits, sizeof digits, "<%02Xh>", v & 0xFFu);
        else
            snprintf(digits, sizeof digits, "%s", vqplugin::asciiNameTable()[v & 0x7Fu]);
        drop = 0;
        break;
    }
    const int length = int(strlen(digits));
    // The clamp stops a drop longer than the text from stepping past its NUL.
    const char* value = digits + (drop < length ? drop : length);
    const int n =
        snprintf(text, size_t(maxText), "%s%s%s", noLabel ? "" : l.label, noLabel ? "" : l.colon, value);
    return n < maxText ? n : maxText - 1;
}

// Gives a palette number, or -1 for an item without a colour of its own. The request bits are
// tested in labelOf's order, so an item's colour and its label agree on what it is.
int itemPalette(const DecodeDataSetting* context, uint32_t code) {
    const uint32_t colour = uint32_t(context->settingWords[kWordColour]);
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    if (code == kSync)
        return int(nibble(colour, 0));
    if ((code & 0xFFFFFF00u) == kPid &&
        (pidIndex(code) >= 0 || code == kPid + kPatternExt || code == kLpmPid))
        return int(nibble(colour, 1));
    if (code == kEop)
        return int(nibble(colour, 4));
    if (code == kReset || code == kIdle || code == kUnknown)
        return -1;
    switch ((code >> 16) & 0xF) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
        return int(nibble(colour, 2));
    case 5:
    case 6:
        // A failed check shows in the report's error colour.
        if (!(code & (((code >> 16) & 0xF) == 5 ? kCrc5Correct : kCrc16Correct)))
            return 14;
        return int(nibble(colour, 3));
    case 0:
        break;
    default:
        return -1;
    }
    if (code & kDirection)
        return int(nibble(colour, 5));
    if (code & kType)
        return int(nibble(colour, 6));
    if (code & kRecipient)
        return int(nibble(colour, 7));
    // The option word keeps the request colours in nibbles 1 to 5; nibble 0 switches request
    // decoding, and the top two hold the report choices.
    if (code & kRequest)
        return int(nibble(option, 1));
    if (code & kValue)
        return int(nibble(option, 2));
    if (code & kIndex)
        return int(nibble(option, 3));
    if (code & kLength)
        return int(nibble(option, 4));
    if (code & kDescriptorByte)
        return int(nibble(option, 5));
    return -1;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &code))
        return 0;
    const int palette = itemPalette(context, code);
    if (palette >= 0) {
        vqplugin::setItemColours(context, palette);
    } else {
        // Marks the colours as not valid, so that those set for an earlier item are not taken for
        // this one's.
        context->colourValid = 0;
    }
    usbFormatValue(context->displayFlags, code, context->displayRadix, 16, text, size,
                   (context->displayFlags & kFlagNoLabel) != 0);
    // Idle gets its text but returns 0, unlike the other converted items.
    return code == kIdle ? 0 : 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    // Eleven leaves out the closing null.
    vqplugin::writeColumnText(text, size, kUsbColumnNames, 11);
    return 1;
}

namespace {

using vqplugin::SettingSlot;
const vqplugin::SettingChoice kSpeeds[] = {{"Auto Detect", "autoDetect", kSpeedAuto},
                                           {"Low speed", "lowSpeed", kSpeedLow},
                                           {"Full speed", "fullSpeed", kSpeedFull}};
// Same order as kUsbPidOrder, since writeReport compares the stored choice with pidIndex; ten
// entries fit its four bits.
const vqplugin::SettingChoice kPids[] = {
    {"SOF", nullptr},   {"SETUP", nullptr}, {"IN", nullptr},  {"OUT", nullptr},   {"DATA0", nullptr},
    {"DATA1", nullptr}, {"ACK", nullptr},   {"NCK", nullptr}, {"STALL", nullptr}, {"PRE", nullptr}};
// Choice 1 makes the nibble non-zero, which selects sixteen-byte rows and their widths.
const vqplugin::SettingChoice kShowData[] = {{"8 Column", nullptr}, {"16 Column", nullptr}};
// The PID filter's box of `pid`, five a row.
constexpr vqplugin::Setting pidFilter(const char* name, const char* text, int pid) {
    // The box owns bit `pid` of the range word, the same bit writeReport tests with pidIndex.
    return vqplugin::inGroup(
        vqplugin::checkSetting(name, text, vqplugin::wordBits(kWordRange, pid, 1), false, SettingSlot::Left),
        "PID Filter", 5);
}
// The bit places must agree with the code that reads them, such as writeReport and itemPalette,
// and with dsoSettings, which writes some of them directly. The order of the rows matters as well,
// because kSettingFilterOn is an index into it.
const vqplugin::Setting kUsbSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("dPlus", "D+", 0, 0), "dPlusLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("dMinus", "D-", 1, 1), "dMinusLabel"),
    vqplugin::inGroup(vqplugin::radioSetting(nullptr, vqplugin::flagBits(0, 4), kSpeedAuto, kSpeeds, 3),
                      "USB 1.1 Setting"),
    vqplugin::inGroup(vqplugin::checkSetting("requests", "Decode USB standard request  && discriptor",
                                             vqplugin::wordBits(kWordOption, 0, 4), false, SettingSlot::Left),
                      "USB 1.1 Setting"),
    vqplugin::inGroup(vqplugin::choiceSetting("markPid", "Mark PID", vqplugin::wordBits(kWordOption, 28, 4),
                                              0, kPids, int(std::size(kPids)), SettingSlot::Left),
                      "Report Setting"),
    vqplugin::inGroup(vqplugin::choiceSetting("showData", "Show Data", vqplugin::wordBits(kWordOption, 24, 4),
                                              0, kShowData, 2, SettingSlot::Left),
                      "Report Setting"),
    pidFilter("filter0", "SOF", 0),
    pidFilter("filter1", "SETUP", 1),
    pidFilter("filter2", "IN", 2),
    pidFilter("filter3", "OUT", 3),
    pidFilter("filter4", "DATA0", 4),
    pidFilter("filter5", "DATA1", 5),
    pidFilter("filter6", "ACK", 6),
    pidFilter("filter7", "NACK", 7),
    pidFilter("filter8", "STALL", 8),
    pidFilter("filter9", "PRE", 9),
    // OK switches the filter on with any PID chosen (the dialog's hook).
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange, 24, 1), 0, vqplugin::kWrittenByDialog),
    vqplugin::checkSetting("scale", "Show scale in the waveform", vqplugin::flagBits(4, 4), false,
                           SettingSlot::Left),
    vqplugin::colourSetting("colour0", "Sync", kWordColour, 0, kDefaultColourWord),
    vqplugin::colourSetting("colour1", "Packet ID", kWordColour, 1, kDefaultColourWord),
    vqplugin::colourSetting("colour2", "Frame No. / Address / Endpoint/ Data", kWordColour, 2,
                            kDefaultColourWord),
    vqplugin::colourSetting("colour3", "CRC5/CRC16", kWordColour, 3, kDefaultColourWord),
    vqplugin::colourSetting("colour4", "EOP", kWordColour, 4, kDefaultColourWord),
    vqplugin::colourSetting("colour5", "Host To Device / Device To Host", kWordColour, 5, kDefaultColourWord),
    vqplugin::colourSetting("colour6", "Type", kWordColour, 6, kDefaultColourWord),
    vqplugin::colourSetting("colour7", "Recipient", kWordColour, 7, kDefaultColourWord),
    vqplugin::colourSetting("requestColour0", "bRequest", kWordOption, 1, kDefaultOptionWord),
    vqplugin::colourSetting("requestColour1", "wValue", kWordOption, 2, kDefaultOptionWord),
    vqplugin::colourSetting("requestColour2", "wIndex", kWordOption, 3, kDefaultOptionWord),
    vqplugin::colourSetting("requestColour3", "wLength", kWordOption, 4, kDefaultOptionWord),
    vqplugin::colourSetting("requestColour4", "Descriptor", kWordOption, 5, kDefaultOptionWord),
    vqplugin::rangeFromSetting(kWordRange, 16),
    vqplugin::rangeToSetting(kWordRange, 20),
    vqplugin::fixedSetting(vqplugin::flagBits(8), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(12), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
};

} // namespace

// The dialog always shows the record: an opening repairs one that lacks
// settings first.
const vqplugin::SettingsDeclaration kSettings = {"USB1.1 Settings",
                                                 kUsbSettingRows,
                                                 int(std::size(kUsbSettingRows)),
                                                 0,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordOption,
                                                 vqplugin::flagBits(0, 0),
                                                 0,
                                                 {13, 12, 10, 11},
                                                 "Parameter"};
// The index of the filter's fixed switch row in kUsbSettingRows: rows 0 to 5 are the channels,
// speed, requests, marked PID and data width, and 6 to 15 the ten filter boxes. A row added before
// it moves this number.
const int kSettingFilterOn = 16;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

void correctColourWord(DecodeDataSetting* context) {
    if (context->settingsFlags & kModeColourFixed)
        return;
    uint32_t colour = uint32_t(context->settingWords[kWordColour]);
    // Palette 14 is what itemPalette gives a failed CRC, so a good CRC set to 14 would look the
    // same.
    if (nibble(colour, 3) != 14)
        return;
    // Replaces the CRC and EOP nibbles together: 0x1E000 becomes 0x6B000. A second call finds 11
    // and changes nothing.
    colour = (colour & ~0xFF000u) | 11u << 12 | 6u << 16;
    context->settingWords[kWordColour] = int32_t(colour);
}

uint32_t* columnWidthTable() {
    return g_usbWidths;
}

void selectColumnWidths(bool sixteenBytes) {
    // Copies into the existing table rather than switching pointers, so addresses already handed
    // out stay valid.
    memcpy(g_usbWidths, sixteenBytes ? kUsbWidths16 : kUsbWidths8, sizeof g_usbWidths);
}

} // namespace usb11
