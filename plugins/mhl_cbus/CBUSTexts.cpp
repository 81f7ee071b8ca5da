// The CBUS item texts and colours (DataConv), the channel label, the report
// columns and their widths, and the default settings.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mhl_cbus/VkCBUS.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace cbus {

namespace {

// Shared by the whole plug-in and all zero until setColumnWidths has run.
uint32_t g_columnWidths[6] = {};

// One row of a lookup table: a byte value or a whole kind, and the text for it.
struct Named {
    uint32_t key;
    const char* text;
};

// A linear search in which the first match wins. The fallback may be null, which codeText uses to
// detect a kind it does not know.
const char* find(const Named* table, size_t count, uint32_t key, const char* otherwise) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].key == key)
            return table[i].text;
    return otherwise;
}
// Takes the length from the array type, which also lets a caller pass a braced list in place, as
// the kRapAction case does.
template <size_t N> const char* find(const Named (&table)[N], uint32_t key, const char* otherwise) {
    return find(table, N, key, otherwise);
}

// An open parenthesis at the end of a text is a signal to itemText: it appends the byte and then
// closes it. Texts that end in a colon and a space get the byte alone. Dropping the parenthesis
// from an entry therefore changes how its value is printed.
const Named kControlBytes[] = {{0x30, "SOF("},
                               {0x32, "EOF("},
                               {0x33, "ACK("},
                               {0x34, "NACK("},
                               {0x35, "ABORT("},
                               {0x50, "CONT("},
                               {0x51, "STOP("},
                               {0x60, "WRITE_STATE("},
                               {0x61, "READ_DEVCAP("},
                               {0x62, "GET_STATE("},
                               {0x63, "GET_VENDOR_ID("},
                               {0x64, "SET_HPD("},
                               {0x65, "CLR_HPD("},
                               {0x68, "MSC_MSG("},
                               {0x69, "GET_SC1_ERRORCODE("},
                               {0x6A, "GET_DDC_ERRORCODE("},
                               {0x6B, "GET_MSC_ERRORCODE("},
                               {0x6C, "WRITE_BURST("},
                               {0x6D, "GET_SC3_ERRORCODE("}};

// Value kinds whose text does not depend on the byte.
const Named kValueKinds[] = {{kRawData, "Data: "},
                             {kMscAck, "ACK("},
                             {kMscNack, "NACK("},
                             {kMscAbort, "ABORT("},
                             {kWriteState, "WRITE_STATE("},
                             {kSetInt, "SET_INT("},
                             {kReadDevcap, "READ_DEVCAP("},
                             {kGetState, "GET_STATE("},
                             {kGetVendorId, "GET_VENDOR_ID("},
                             {kSetHpd, "SET_HPD("},
                             {kClrHpd, "CLR_HPD("},
                             {kMscMsg, "MSC_MSG("},
                             {0x14000000u, "GET_SC1_ERRORCODE("},
                             {kGetDdcErrorCode, "GET_DDC_ERRORCODE("},
                             {kGetMscErrorCode, "GET_MSC_ERRORCODE("},
                             {kWriteBurst, "WRITE_BURST("},
                             {0x10F00000u, "GET_SC3_ERRORCODE("},
                             {kMscEof, "EOF("},
                             {kReservedMsc, "Reserved: "},
                             {kMsge, "MSGE("},
                             {kRcp, "RCP("},
                             {kRcpk, "RCPK("},
                             {kRcpe, "RCPE("},
                             {kRap, "RAP("},
                             {kRapk, "RAPK("},
                             {kUcp, "UCP("},
                             {kUcpk, "UCPK("},
                             {kUcpe, "UCPE("},
                             {kSegmentSof, "Segment Read SOF("},
                             {kShortSof, "Short Read SOF("},
                             {kReadSof, "Read SOF("},
                             {kWriteSof, "Write SOF("},
                             {kDdcAddress, "Address: "},
                             {kOffset, "Offset: "},
                             {kOffsetOutOfRange, "Offset: "},
                             {kSegmentValue, "Segval: "}};

// Keys are looked up by the low seven bits, since bit 7 tells press from release. Codes in the
// gaps, such as 0x0E to 0x1F, are shown as reserved.
const Named kKeys[] = {{0x00, "Select("},
                       {0x01, "Up("},
                       {0x02, "Down("},
                       {0x03, "Left("},
                       {0x04, "Right("},
                       {0x05, "Right-Up("},
                       {0x06, "Right-Down("},
                       {0x07, "Left-Up("},
                       {0x08, "Left-Down("},
                       {0x09, "Root Menu("},
                       {0x0A, "Setup Menu("},
                       {0x0B, "Contents Menu("},
                       {0x0C, "Favorite Menu("},
                       {0x0D, "Exit("},
                       {0x20, "Numeric 0("},
                       {0x21, "Numeric 1("},
                       {0x22, "Numeric 2("},
                       {0x23, "Numeric 3("},
                       {0x24, "Numeric 4("},
                       {0x25, "Numeric 5("},
                       {0x26, "Numeric 6("},
                       {0x27, "Numeric 7("},
                       {0x28, "Numeric 8("},
                       {0x29, "Numeric 9("},
                       {0x2A, "Dot("},
                       {0x2B, "Enter("},
                       {0x2C, "Clear("},
                       {0x30, "Channel Up("},
                       {0x31, "Channel Down("},
                       {0x32, "Previous Channel("},
                       {0x33, "Sound Select("},
                       {0x34, "Input Select("},
                       {0x35, "Show Information("},
                       {0x36, "Help("},
                       {0x37, "Page Up("},
                       {0x38, "Page Down("},
                       {0x41, "Volume Up("},
                       {0x42, "Volume Down("},
                       {0x43, "Mute("},
                       {0x44, "Play("},
                       {0x45, "Stop("},
                       {0x46, "Pause("},
                       {0x47, "Record("},
                       {0x48, "Rewind("},
                       {0x49, "Fast Forward("},
                       {0x4A, "Eject("},
                       {0x4B, "Forward("},
                       {0x4C, "Backward("},
                       {0x50, "Angle("},
                       {0x51, "Subpicture("},
                       {0x60, "Play_Function("},
                       {0x61, "Pause_Play_Function("},
                       {0x62, "Record_Function("},
                       {0x63, "Pause_Record_Function("},
                       {0x64, "Stop_Function("},
                       {0x65, "Mute_Function("},
                       {0x66, "Restore_Volume_Function("},
                       {0x67, "Tune_Function("},
                       {0x68, "Select_Media_Function("},
                       {0x71, "F1(Blue)("},
                       {0x72, "F2(Red)("},
                       {0x73, "F3(Green)("},
                       {0x74, "F4(Yellow)("},
                       {0x75, "F5("},
                       {0x7E, "Vendor_Specific("}};

// Each code is a single bit, so these are not consecutive numbers and cannot be used as an index.
const Named kErrorCodes[] = {{0x01, "Threshold exceeded("}, {0x02, "Protocol Err("},
                             {0x04, "Peer timed out("},     {0x08, "Invalid Op code("},
                             {0x10, "Bad offset("},         {0x20, "Peer is busy("}};

// The byte is the index into the list, and a byte past its end gets the text in above. With two
// names, byte 1 gives the second name and byte 2 gives above.
const char* statusText(uint32_t byte, std::initializer_list<const char*> named, const char* above) {
    return byte < named.size() ? named.begin()[byte] : above;
}

} // namespace

// Hands out the live table, not a copy, so a later setColumnWidths is seen through the same
// pointer.
uint32_t* columnWidthTable() {
    return g_columnWidths;
}

// Five widths in the order of the report columns, then a zero in the sixth place. The local array
// must stay as long as g_columnWidths, because the copy takes its size from the local one.
void setColumnWidths() {
    const uint32_t widths[6] = {80, 100, 200, 200, 200, 0};
    std::memcpy(g_columnWidths, widths, sizeof widths);
}

// Splits a code into its parts: the label is returned, with the prefix, the colour index and
// whether the byte follows as outputs. It returns null for a kind it does not know. The labels are
// static strings, so the caller need not free or copy them.
const char* codeText(uint32_t code, const char** prefix, int* colour, bool* withByte, uint32_t colours) {
    // Takes one of the eight palette indexes packed in the colour word. With 0x90000000, nibble(7)
    // is 9 and the others are 0.
    auto nibble = [&](int n) { return int((colours >> (4 * n)) & 0xF); };
    const uint32_t kind = code & 0xFFFF0000u, byte = code & 0xFF;
    const char* text = nullptr;
    *withByte = false;
    *prefix = "";
    switch (kind) {
    // Idle has a text but no colour; dataConv turns the -1 into an item without valid colours.
    case kIdle:
        text = "Idle";
        *colour = -1;
        break;
    // Both pulses and both arbitration items share nibble 7, the one the Arbitration setting
    // writes.
    case kDiscoveryPulse:
        text = "Discovery Pulse";
        *colour = nibble(7);
        break;
    case kWakePulse:
        text = "Wake Pulse";
        *colour = nibble(7);
        break;
    case kArbSink:
        text = "ARB_SINK";
        *colour = nibble(7);
        break;
    case kArbSource:
        text = "ARB_SRC";
        *colour = nibble(7);
        break;
    case kNack:
        text = "NACK";
        *colour = nibble(6);
        break;
    // Parity errors keep index 14 whatever the settings say, as unknown items do, so the user's
    // palette cannot hide them among good ones.
    case kParityError:
        text = "P: Error";
        *colour = 14;
        break;
    case kAckCode:
        text = "ACK";
        *colour = nibble(6);
        break;
    case kParityGood:
        text = "P: OK";
        *colour = nibble(5);
        break;
    // Bit 0 picks both the name and the colour nibble: 2 for cPacket, 3 for dPacket. The report
    // tests the same bit for its Ctrl column.
    case kPacketType:
        text = code & 1 ? "cPacket" : "dPacket";
        *colour = nibble(code & 1 ? 2 : 3);
        break;
    // The mask keeps the index within the four names, whatever else the low half holds.
    case kHeaderCode: {
        static const char* const headers[] = {"DDC(00)", "Vendor(01)", "MSC(10)", "Reserved(03)"};
        text = headers[code & 3];
        *colour = nibble(1);
        break;
    }
    case kSyncCode:
        text = "SYNC";
        *colour = nibble(0);
        break;
    case kUnknown:
        text = "unknown";
        *colour = 14;
        break;
    // Whatever is not a framing item is a value: it takes the CMD / DATA colour and has its byte
    // printed after the label. The inner switch deals with kinds whose label depends on the byte,
    // and its default with those whose label is fixed.
    default: {
        *colour = nibble(4);
        *withByte = true;
        switch (kind) {
        case kRawControl:
            text = find(kControlBytes, byte, "");
            break;
        // Byte 1 reads as an invalid sub-command; from 2 on the plain status label is used and the
        // byte tells the rest.
        case kMsgeStatus:
            text = statusText(byte, {"No Error(", "Invalid Sub-command("}, "Status: ");
            break;
        case kRcpeStatus:
            text = statusText(byte, {"No Error(", "Ineffective Key code(", "Responder busy("}, "Status: ");
            break;
        // The three known actions are too far apart for an index (0x00, 0x10, 0x11), so they are
        // searched by value.
        case kRapAction:
            text =
                find({{0x00, "Poll("}, {0x10, "CONTENT_ON("}, {0x11, "CONTENT_OFF("}}, byte, "Action code(");
            break;
        case kRapkStatus:
            text = statusText(
                byte, {"No Error(", "Unrecognized act. code(", "Unsupported act. code(", "Responder Busy("},
                "Error code: ");
            break;
        case kUcpeStatus:
            text = statusText(byte, {"No Error(", "Ineffective Key code("}, "Status: ");
            break;
        // The interpreter gives this kind only to zero or a single bit up to 0x20, so among the
        // codes it makes, the fallback text stands for byte 0.
        case kErrorCode:
            text = find(kErrorCodes, byte, "No Err(");
            break;
        // Bit 7 set means release. Byte 0xC1 gives the prefix for release and the text of key
        // 0x41, Volume Up, while the value printed by itemText is still the full byte 0xC1.
        case kKeyCode:
            *prefix = byte & 0x80 ? "Release " : "Press ";
            text = find(kKeys, byte & 0x7F, "Reserved: ");
            break;
        // The null fallback is what marks a kind as unknown for the test below the switch.
        default:
            text = find(kValueKinds, kind, nullptr);
            break;
        }
        break;
    }
    }
    // Undoes the value settings made in the default case, so that an unknown kind has neither the
    // CMD / DATA colour nor a byte.
    if (!text) {
        *colour = 14;
        *withByte = false;
    }
    return text;
}

// Writes the full text of an item, cut to fit size, and returns its colour index. Idle returns -1
// with its text written; a code without a label returns -2 with the buffer untouched. The report
// and dataConv both go through here, so they show the same words.
int itemText(const DecodeDataSetting* context, uint32_t code, char* text, size_t size) {
    // A zero size has no room even for the terminator, and size - 1 below would wrap to a huge
    // number.
    if (!size)
        return -2;
    const char* prefix = "";
    int colour = 0;
    bool withByte = false;
    const char* label =
        codeText(code, &prefix, &colour, &withByte, uint32_t(context->settingWords[kWordColour]));
    // Returning before the first write is what lets dataConv leave the earlier text in place.
    if (!label)
        return -2;
    // Runs for every item of a report: pieces copied, no format parsing.
    size_t n = 0;
    // Copies as much of a piece as fits and drops the rest. Since n never passes size - 1, there
    // is a place left for the terminator. With a size of 6, "Discovery Pulse" becomes "Disco".
    auto put = [&](const char* piece) {
        const size_t len = std::strlen(piece);
        const size_t room = size - 1 - n;
        const size_t k = len < room ? len : room;
        std::memcpy(text + n, piece, k);
        n += k;
    };
    put(prefix);
    put(label);
    if (withByte) {
        // The value follows the display flags and radix of the record, so the same byte may print
        // differently from one display setting to another.
        char value[16];
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                                   sizeof value);
        put(value);
        // Closes only what the label opened: "RCP(" gets a closing parenthesis after the byte,
        // "Offset: " does not.
        if (std::strchr(label, '('))
            put(")");
    }
    // The pieces are copied without terminators, so the text is ended once here.
    text[n] = 0;
    return colour;
}

// Returns 1 when the item has a text and colours, and 0 when there is no code to convert or the
// item is idle.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    // On failure the code is not used, and whatever the helper did with the text stands.
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const int colour = itemText(context, code, text, size_t(size));
    // The idle text has been written by now, but the colours are marked invalid so that none from
    // an earlier item are used.
    if (colour == -1) {
        context->colourValid = 0;
        return 0;
    }
    // A code of no kind keeps the text it had.
    vqplugin::setItemColours(context, colour == -2 ? 14 : colour);
    return 1;
}

// These names repeat those in VkCBUS::writeReport, and the two lists must be changed together to
// keep headings and cells in step.
int32_t reportColumns(const DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[] = {"Header", "Ctrl", "SRC Packet", "SINK Packet", "Information"};
    // Without a usable buffer nothing is written and 0 is returned.
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, names, 5);
    return 1;
}

namespace {

// The Default button gives Arbitration palette index 9; the defaults leave
// its nibble 0.
constexpr uint32_t kCbusButtonColours = kDefaultColours | 9u << 28;
// The number after kWordColour in a colour row is the nibble it writes. It must match the nibble
// codeText reads and the pair of the same number in writeReport, or a setting would colour the
// wrong items.
const vqplugin::Setting kCbusSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("channel", "CBUS", 0), true),
    vqplugin::colourSetting("colourSync", "SYNC", kWordColour, 0, kCbusButtonColours),
    vqplugin::colourSetting("colourHeader", "HEADER", kWordColour, 1, kCbusButtonColours),
    vqplugin::colourSetting("colourCPacket", "cPacket", kWordColour, 2, kCbusButtonColours),
    vqplugin::colourSetting("colourDPacket", "dPacket", kWordColour, 3, kCbusButtonColours),
    vqplugin::colourSetting("colourCmdData", "CMD / DATA", kWordColour, 4, kCbusButtonColours),
    vqplugin::colourSetting("colourParity", "PARITY", kWordColour, 5, kCbusButtonColours),
    vqplugin::colourSetting("colourAck", "ACK", kWordColour, 6, kCbusButtonColours),
    vqplugin::writtenBy(
        vqplugin::colourSetting("colourArbitration", "Arbitration", kWordColour, 7, kCbusButtonColours),
        vqplugin::kWrittenByDialog),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordMode), 0),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};

} // namespace

// The row count comes from the array itself, so adding a row needs no second edit here. The dialog
// and writeDefaults both work from this one declaration.
const vqplugin::SettingsDeclaration kSettings = {"CBUS Settings",
                                                 kCbusSettingRows,
                                                 int(std::size(kCbusSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 9},
                                                 "Channel"};

// Fills the record from the rows of kSettings, so a default is changed in the table and not here.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace cbus

// The widths do not depend on the record, so the argument is ignored.
void VkCBUS::updateColumnWidths(DecodeDataSetting*) {
    cbus::setColumnWidths();
}
