/*
 * Puts UFCS message headers and data objects into words, one field per call. For an object,
 * objectEntryOfCommand picks the row for a command and formatObjectField renders one of that row's
 * field descriptions against the object's bytes; the 16-bit header goes through formatHeaderField
 * instead. The tables say where a field's bits lie and which form it takes, and the switch in
 * formatObjectField carries the form out. The tables are constant and the text goes to the
 * caller's buffer, so calls share no changing state.
 */
#include "engine/protocols/ufcs/UfcsVocabulary.h"

#include "engine/protocols/ProtocolField.h"

#include <cstdio>

namespace ufcs {

// The index is the control command number. formatObjectField tests against a literal 16, which
// must stay equal to this array's size.
const char* const kControlNames[16] = {"Ping",
                                       "ACK",
                                       "NCK",
                                       "Accept",
                                       "Soft_Reset",
                                       "Power_Ready",
                                       "Get_Output_Capabilities",
                                       "Get_Source_Info",
                                       "Get_Sink_Info",
                                       "Get_Cable_Info",
                                       "Get_Device_Info",
                                       "Get_Error_Info",
                                       "Detect_Cable_Info",
                                       "Start_Cable_Detect",
                                       "End_Cable_Detect",
                                       "Exit_UFCS_Mode"};
// Entries 1 to 11 follow the same command numbers as kObjectEntries, so a command added here also
// needs its row there and a higher limit in both objectEntryOfCommand and formatObjectField.
const char* const kDataNames[12] = {
    "Reserved",          "Output_Capabilities", "Request",           "Source_Information", "Sink_Information",
    "Cable_Information", "Device_Information",  "Error_Information", "Config_Watchdog",    "Refuse",
    "Verify_Request",    "Verify_Response"};
// Indexed by a three-bit value without a bounds check, so all eight places must stay filled. The
// same holds for kMessageTypeNames.
const char* const kDeviceNames[8] = {"Power supply equipment",
                                     "Charging equipment",
                                     "Cable electronic label",
                                     "Reserved",
                                     "Reserved",
                                     "Reserved",
                                     "Reserved",
                                     "Reserved"};
const char* const kMessageTypeNames[8] = {"Control Message", "Data Message", "User-Defined Message",
                                          "Reserved",        "Reserved",     "Reserved",
                                          "Reserved",        "Reserved"};
// The reason field is a whole byte, so values above 7 can occur; formatObjectField catches them
// before it indexes this table.
const char* const kRefuseReasons[8] = {"Reserved",
                                       "Unrecognized command or data",
                                       "Unsupported command or data",
                                       "Busy",
                                       "Request out of range",
                                       "Others",
                                       "Reserved",
                                       "Reserved"};

namespace {

const char* const kCurrentSteps[8] = {"10mA(000b)", "20mA(001b)",     "30mA(010b)",     "40mA(011b)",
                                      "50mA(100b)", "Reserved(101b)", "Reserved(110b)", "Reserved(111b)"};
const char* const kVoltSteps[2] = {"10mV(0b)", "20mV(1b)"};

// The zero text stays null here, so the Fixed and Temperature forms, which print it, are built
// with texted instead.
constexpr ObjectField plain(int high, int low, const char* name, FieldForm form = FieldForm::Dec) {
    return ObjectField{int8_t(high), int8_t(low), name, form, nullptr, "", "", 0, 0, 0, nullptr};
}
// The names array needs an entry for each value the bit range can hold, since the lookup is
// unchecked: eight for bits 59 to 57, two for the single bit 56.
constexpr ObjectField named(int high, int low, const char* name, const char* const* names) {
    return ObjectField{int8_t(high), int8_t(low), name, FieldForm::Names, names, "", "", 0, 0, 0, nullptr};
}
// The raw value times scale is shown in thousandths, then the raw value again in hex with at least
// `digits` digits. With scale 10, a ReqOutputVolt of 0x03E8 is 1000 * 10 / 1000 and prints
// "10.000V(03E8)".
constexpr ObjectField scaled(int high, int low, const char* name, const char* prefix, const char* unit,
                             int scale, int digits) {
    return ObjectField{int8_t(high),    int8_t(low), name,   FieldForm::Scaled,
                       nullptr,         prefix,      unit,   uint16_t(scale),
                       uint8_t(digits), 0,           nullptr};
}
// The value comes from the bytes at index and index + 1; high and low only make the printed range.
// In an 8-byte object bits 47 to 32 are bytes 2 and 3, hence index 2.
constexpr ObjectField bytePair(int high, int low, const char* name, int index) {
    return ObjectField{int8_t(high), int8_t(low), name, FieldForm::BytePair, nullptr, "",
                       "",           0,           0,    uint8_t(index),      nullptr};
}
// A Fixed field prints the text whatever the data; a Temperature field prints it only when its raw
// value is 0.
constexpr ObjectField texted(int high, int low, const char* name, FieldForm form, const char* text) {
    return ObjectField{int8_t(high), int8_t(low), name, form, nullptr, "", "", 0, 0, 0, text};
}

// The seven ranges run from the top bit down and cover all 64 bits without a gap: 4 + 3 + 1 + 16 +
// 16 + 16 + 8.
const ObjectField kOutputCapabilities[] = {plain(63, 60, "OutputModeNumber"),
                                           named(59, 57, "CurrentStep", kCurrentSteps),
                                           named(56, 56, "MinVoltStep", kVoltSteps),
                                           scaled(55, 40, "MaxOutputVolt", "", "V", 1, 4),
                                           scaled(39, 24, "MinOutputVolt", ":", "V", 1, 4),
                                           scaled(23, 8, "MaxOutputCurrent", "", "A", 1, 4),
                                           scaled(7, 0, "MinOutputCurrent", "", "A", 1, 2)};
const ObjectField kRequest[] = {
    plain(63, 60, "OutputModeNumber"), texted(59, 32, "Reserved", FieldForm::Fixed, "Reserved"),
    scaled(31, 16, "ReqOutputVolt", "", "V", 10, 4), scaled(15, 0, "ReqOutputCurrent", ":", "V", 10, 4)};
const ObjectField kSourceInformation[] = {
    bytePair(63, 48, "Reserved", 0),
    texted(47, 40, "SourceTemp(Internal)", FieldForm::Temperature, "No Internal Temp."),
    texted(39, 32, "SourceTemp(USB)", FieldForm::Temperature, "No USB Temp."),
    scaled(31, 16, "OutputVolt", "", "mV", 1, 4), scaled(15, 0, "OutputCurrent", ":", "mA", 1, 4)};
const ObjectField kSinkInformation[] = {
    bytePair(63, 48, "Reserved", 0),
    texted(47, 40, "SinkTemp(Battery)", FieldForm::Temperature, "No Internal Temp."),
    texted(39, 32, "SinkTemp(USB)", FieldForm::Temperature, "No USB Temp."),
    scaled(31, 16, "OutputVolt", "", "mV", 1, 4), scaled(15, 0, "OutputCurrent", ":", "mA", 1, 4)};
const ObjectField kCableInformation[] = {
    bytePair(63, 48, "CableManuID", 0), bytePair(47, 32, "CableManuID(CableElectronicLabel)", 2),
    plain(31, 16, "CableImpedance"), plain(15, 8, "MaxCarringVolt"), plain(7, 0, "MaxCarringCurrent")};
const ObjectField kDeviceInformation[] = {bytePair(63, 48, "VendorID", 0),
                                          bytePair(47, 32, "VendorID(IC)", 2), bytePair(31, 16, "HW.Ver", 4),
                                          bytePair(15, 0, "SW.Ver", 6)};
const ObjectField kErrorInformation[] = {bytePair(31, 15, "Reserved", 0),
                                         plain(14, 14, "Watchdog"),
                                         plain(13, 13, "CRC"),
                                         plain(12, 12, "InputPower"),
                                         plain(11, 11, "Leakage"),
                                         plain(10, 10, "UVP"),
                                         plain(9, 9, "OVP"),
                                         plain(8, 8, "D+OVP"),
                                         plain(7, 7, "D-OVP"),
                                         plain(6, 6, "CCOVP"),
                                         plain(5, 5, "Source OTP"),
                                         plain(4, 4, "USB OTP"),
                                         plain(3, 3, "SCP(Output)"),
                                         plain(2, 2, "OCP(Output)"),
                                         plain(1, 1, "UVP(Output)"),
                                         plain(0, 0, "OVP(Output)")};
const ObjectField kConfigWatchdog[] = {plain(15, 0, "Timeout", FieldForm::Millis)};
// CommandSN can only be named with the help of MsgType. formatObjectField reads that type from
// bits 18 to 16 by literal numbers, so moving it here means changing it there as well.
const ObjectField kRefuse[] = {
    plain(31, 28, "Reserved", FieldForm::Hex1),      plain(27, 24, "MsgSN"),
    plain(23, 19, "Reserved", FieldForm::Hex2),      plain(18, 16, "MsgType", FieldForm::MessageType),
    plain(15, 8, "CommandSN", FieldForm::CommandSn), plain(7, 0, "RefuseReason", FieldForm::RefuseReason)};
// These objects are 17 and 48 bytes long, more than the 64-bit number formatObjectField works on,
// so their fields carry no bit range. A high of -1 drops the bracket and the row just names the
// bytes: "KeySN:Byte0".
const ObjectField kVerifyRequest[] = {texted(-1, -1, "KeySN", FieldForm::Fixed, "Byte0"),
                                      texted(-1, -1, "Random", FieldForm::Fixed, "Byte1-Byte16")};
const ObjectField kVerifyResponse[] = {texted(-1, -1, "Encryption", FieldForm::Fixed, "Byte0-Byte31"),
                                       texted(-1, -1, "Random", FieldForm::Fixed, "Byte32-Byte47")};
const ObjectField kTestRequest[] = {plain(15, 15, "Reserved"), plain(14, 14, "TestMode", FieldForm::TestMode),
                                    plain(13, 11, "DeviceAddress"), plain(10, 8, "MsgType"),
                                    plain(7, 0, "MsgSN", FieldForm::Hex2)};

// Taking the count from the array type keeps it in step with the table, and a plain pointer would
// not compile. The result is eight bits wide, so a table must stay below 256 fields.
template <size_t N> constexpr uint8_t countOf(const ObjectField (&)[N]) {
    return uint8_t(N);
}

// The index is the data command number, with an empty row 0 to keep the two aligned and the test
// request last at 12. The first number in a row agrees with the bytes its fields span, such as 4
// for bits 31 to 0.
const ObjectEntry kObjectEntries[13] = {
    {nullptr, 0, 0, 0, nullptr},
    {"Output_Capabilities", 8, countOf(kOutputCapabilities), 15, kOutputCapabilities},
    {"Request", 8, countOf(kRequest), 1, kRequest},
    {"Source_Information", 8, countOf(kSourceInformation), 1, kSourceInformation},
    {"Sink_Information", 8, countOf(kSinkInformation), 1, kSinkInformation},
    {"Cable_Information", 8, countOf(kCableInformation), 1, kCableInformation},
    {"Device_Information", 8, countOf(kDeviceInformation), 1, kDeviceInformation},
    {"Error_Information", 4, countOf(kErrorInformation), 1, kErrorInformation},
    {"Config_Watchdog", 2, countOf(kConfigWatchdog), 1, kConfigWatchdog},
    {"Refuse", 4, countOf(kRefuse), 1, kRefuse},
    {"Verify_Request", 17, countOf(kVerifyRequest), 1, kVerifyRequest},
    {"Verify_Response", 48, countOf(kVerifyResponse), 1, kVerifyResponse},
    {"Test Request", 2, countOf(kTestRequest), 1, kTestRequest}};

// Needs 0 <= low <= high <= 63. From 0x2A09, bits 12 to 9 are 0x2A09 >> 9 = 21, masked with 15 to
// 5. A 64-bit width is handled apart because shifting by 64 is undefined, and the result keeps
// only the low 32 bits.
uint32_t bitsOf(uint64_t number, int high, int low) {
    const int width = high - low + 1;
    const uint64_t mask = width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
    return uint32_t((number >> low) & mask);
}

// The range text: "[h-l]", "[h]" for one bit, nothing without a range.
void addRange(protocols::TextOut& out, int high, int low) {
    if (high < 0)
        return;
    out.add("[").dec(uint32_t(high));
    if (high != low)
        out.add("-").dec(uint32_t(low));
    out.add("]");
}

// `digits` upper-case hex digits at least, as "%0*X" writes them.
void hexDigits(protocols::TextOut& out, uint32_t v, int digits) {
    char t[9];
    int n = 0;
    // The digits come out lowest first, and the do loop makes sure that 0 still yields one digit.
    do {
        t[n++] = "0123456789ABCDEF"[v & 0xFu];
        v >>= 4;
    } while (v && n < 8);
    // The zeros go at the end because the text is reversed below: 0x3E8 with four digits is "8E3",
    // then "8E30", and prints as "03E8".
    while (n < digits && n < 8)
        t[n++] = '0';
    char r[9];
    for (int i = 0; i < n; ++i)
        r[i] = t[n - 1 - i];
    r[n] = 0;
    out.add(r);
}

} // namespace

// Command 0 and the numbers from 12 to 0xFE have no object and give null, so the empty row 0 is
// not handed out.
const ObjectEntry* objectEntryOfCommand(uint32_t command) {
    if (command >= 1 && command <= 11)
        return &kObjectEntries[command];
    if (command == 0xFF)
        return &kObjectEntries[12];
    return nullptr;
}

// `size` has to be the object's own length, because bit 0 is the lowest bit of the last byte
// joined: a 4-byte Refuse passed as 8 bytes would have its fields read from the wrong bits.
// Returns the text length, or 0 without a usable buffer.
int formatObjectField(const ObjectField& f, const uint8_t* bytes, int size, char* text, int textSize) {
    if (!text || textSize <= 0)
        return 0;
    uint64_t number = 0;
    // Only the first eight bytes fit the number; fields beyond them must use a form that does not
    // read it.
    for (int i = 0; i < size && i < 8; ++i)
        number = number << 8 | bytes[i];
    // A field without a range has high at -1, which bitsOf cannot shift by, so its value is taken
    // as 0.
    const uint32_t v = f.high >= 0 ? bitsOf(number, f.high, f.low) : 0;
    protocols::TextOut out(text, size_t(textSize));
    addRange(out, f.high, f.low);
    out.add(f.name).add(":");
    switch (f.form) {
    case FieldForm::Dec:
        out.dec(v);
        break;
    case FieldForm::Hex1:
        hexDigits(out, v, 1);
        break;
    case FieldForm::Hex2:
        hexDigits(out, v, 2);
        break;
    case FieldForm::Names:
        out.add(f.names[v]);
        break;
    // The largest product in the tables, 65535 * 10, is held exactly by a float, and its text
    // "655.350" is far shorter than the buffer.
    case FieldForm::Scaled: {
        // Single precision, as the field's unit is given.
        const float scaled = float(v * f.scale) / 1000.0f;
        char number3[32];
        snprintf(number3, sizeof number3, "%3.3f", double(scaled));
        out.add(f.prefix).add(number3).add(f.unit).add("(");
        hexDigits(out, v, f.hexDigits);
        out.add(")");
        break;
    }
    case FieldForm::BytePair: {
        const int i = f.byteIndex;
        // Bytes past the end of a short object print as zero and are not read.
        out.hex2(i < size ? bytes[i] : 0u).add(" ").hex2(i + 1 < size ? bytes[i + 1] : 0u);
        break;
    }
    // The raw value is 50 above the temperature shown: 75 prints 25 and 30 prints -20. The cast to
    // signed comes before the subtraction, which would otherwise wrap around for values under 50.
    case FieldForm::Temperature:
        if (v == 0)
            out.add(f.zeroText);
        else
            out.signedDec(int32_t(v) - 50);
        break;
    case FieldForm::Fixed:
        out.add(f.zeroText);
        break;
    case FieldForm::MessageType:
        out.add(kMessageTypeNames[v & 7u]).add("(").bin(v, 3).add(")");
        break;
    // Each bound matches the size of its name table, and a number outside it, or another message
    // type, prints as bare hex. Refuse bytes 05 01 02 03 hold type 1 and command 2, so this field
    // reads "Request(02)" and the reason after it "Busy(3)".
    case FieldForm::CommandSn: {
        const uint32_t type = bitsOf(number, 18, 16);
        if (type == 0 && v < 16)
            out.add(kControlNames[v]).add("(").hex2(v).add(")");
        else if (type == 1 && v < 12)
            out.add(kDataNames[v]).add("(").hex2(v).add(")");
        else
            out.hex2(v);
        break;
    }
    case FieldForm::RefuseReason:
        out.add(v > 7 ? "Reserved" : kRefuseReasons[v]).add("(");
        hexDigits(out, v, 1);
        out.add(")");
        break;
    case FieldForm::TestMode:
        out.add(v ? "OFF" : "ON").add("(").dec(v).add(")");
        break;
    case FieldForm::Millis:
        out.dec(v).add(" ms");
        break;
    }
    return int(out.n);
}

// The four fields together use all 16 bits. Header 0x2A09 gives address 1, "Charging equipment",
// then MsgSN 5, Version 1 and type 1, "Data Message".
bool formatHeaderField(int i, uint32_t header, char* text, int textSize) {
    // On a bad index or buffer it returns before anything is written, so the caller's text keeps
    // its old content.
    if (i < 0 || i > 3 || !text || textSize <= 0)
        return false;
    protocols::TextOut out(text, size_t(textSize));
    switch (i) {
    case 0: {
        // Three bits cannot exceed 7, so the index always falls inside the eight device names; the
        // type in the last case relies on the same.
        const uint32_t v = bitsOf(header, 15, 13);
        out.add("[15-13]Addr:").add(kDeviceNames[v]).add("(").bin(v, 3).add(")");
        break;
    }
    case 1:
        out.add("[12-9]MsgSN:").dec(bitsOf(header, 12, 9));
        break;
    case 2:
        out.add("[8-3]Version:").dec(bitsOf(header, 8, 3));
        break;
    default: {
        const uint32_t v = bitsOf(header, 2, 0);
        out.add("[2-0]MsgType:").add(kMessageTypeNames[v]).add("(").bin(v, 3).add(")");
        break;
    }
    }
    return true;
}

} // namespace ufcs
