/*
 * Builds the detail text of a PMBus command from the bytes in a record's data cell.
 * pmbusCommandDetail is the outer step: it takes the plain text from pmbusDecodedText and appends
 * it as HTML, with a dump of the raw bytes. pmbusDecodedText unpacks the header word, finds the
 * bytes, joins them to the previous record's for process calls and passes both to decode, which
 * picks a formatter by command code. The formatters append to one shared QByteArray and keep no
 * state; the output voltage mode they may need arrives in the header.
 */
#include "engine/pa/protocols/pmbus/PMBusDetail.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/protocols/pmbus/PMBusFieldTexts.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"
#include "engine/protocols/pmbus/PMBusScale.h"
#include "engine/protocols/pmbus/PMBusStatusNames.h"
#include "engine/pa/protocols/smbus/SMBusText.h"

#include <cmath>

namespace {

// A decoder's array: the cell's bytes from the data on (the data bytes, then
// their flags). Bytes past the array read as 0 and are never touched.
struct PMBusBytes {
    // Borrowed, not owned: it points into the record or into the combined array, which must
    // outlive the formatter call.
    const quint8* data;
    int size;
    int at(int i) const { return i >= 0 && i < size ? data[i] : 0; }
};

// The low byte comes first: 34 12 reads as 1234h.
int word(const PMBusBytes& b) {
    return b.at(0) | b.at(1) << 8;
}

// "%s\n" of the name of every set bit of v, bit 7 first; null names skipped.
void bitList(int v, const char* const names[8], QByteArray* text) {
    // names[0] belongs to bit 7 and names[7] to bit 0, so a table is written in the order it
    // prints. 81h prints names[0] and names[7].
    for (int bit = 7; bit >= 0; --bit)
        if ((v >> bit) & 1 && names[7 - bit])
            appendFormat(text, "%s\n", names[7 - bit]);
}

const char* pick(int v, int bit, const char* clear, const char* set) {
    return (v >> bit) & 1 ? set : clear;
}

// The text of the field of `bits` bits at `shift` of v.
const char* fieldText(int v, int shift, int bits, const char* const* texts) {
    // The table needs an entry for each value of the field, 1 << bits of them. For A0h, shift 5
    // and 2 bits: A0h >> 5 is 5, and 5 & 3 picks texts[1].
    return texts[(v >> shift) & ((1 << bits) - 1)];
}

// Title, then "%02X:\n" and the bit list of b0 when there is a byte.
void statusByte(const PMBusBytes& b, const char* title, const char* const names[8], QByteArray* text) {
    text->append(title);
    if (b.size < 1)
        return;
    appendFormat(text, "%02X:\n", b.at(0));
    bitList(b.at(0), names, text);
}

// Prints the raw word, then its converted value. The format must take a floating-point number and
// then a string, in that order, as the arguments below are passed.
void linearValue(const PMBusBytes& b, const char* format, const char* unit, QByteArray* text) {
    if (b.size < 2)
        return;
    appendFormat(text, "%04X:\n", word(b));
    appendFormat(text, format, pmbusLinear11(unsigned(word(b))), unit);
}

// The decoders append their lines to text; each starts with its title.
void pmbusFormatCapability(const PMBusBytes& b, QByteArray* text) {
    text->append("\nCAPABILITY(19)\n\n");
    if (b.size < 1)
        return;
    const int v = b.at(0);
    appendFormat(text, "%02X:\n", v);
    appendFormat(text, "b[7]:%s\nb[6:5]:%s\nb[4]:%s\nb[3]:%s\nb[2]:%s",
                 fieldText(v, 7, 1, kPMBusCapabilityPec), fieldText(v, 5, 2, kPMBusCapabilitySpeed),
                 fieldText(v, 4, 1, kPMBusCapabilityAlert), fieldText(v, 3, 1, kPMBusCapabilityFormat),
                 fieldText(v, 2, 1, kPMBusCapabilityAvsBus));
}

// The first byte is the block count; the second is the code of the command being asked about, so
// it is also shown by name.
void pmbusFormatQueryRequest(const PMBusBytes& b, QByteArray* text) {
    text->append("\nQUERY(1A)\n\n");
    if (b.size < 1)
        return;
    appendFormat(text, "Block:%02X\n", b.at(0));
    appendFormat(text, "Data:%02X\n", b.at(1));
    appendFormat(text, "%s (%02X)\n", pmbusCommandName(unsigned(b.at(1))), b.at(1));
}

void pmbusFormatQueryResponse(const PMBusBytes& b, QByteArray* text) {
    text->append("\nQUERY(1A)\n\n");
    if (b.size < 1)
        return;
    // In the answer the byte after the block count holds the support bits. The format field is
    // three bits wide, so its table needs eight entries.
    const int v = b.at(1);
    appendFormat(text, "Block:%02X\n", b.at(0));
    appendFormat(text, "Data:%02X\n", v);
    appendFormat(text, "b[7]:%s\nb[6]:%s\nb[5]:%s\nb[4..2]:%s\n", fieldText(v, 7, 1, kPMBusQuerySupported),
                 fieldText(v, 6, 1, kPMBusQueryWrite), fieldText(v, 5, 1, kPMBusQueryRead),
                 fieldText(v, 2, 3, kPMBusQueryFormat));
}

void pmbusFormatVoutMode(const PMBusBytes& b, QByteArray* text) {
    text->append("\nVOUT_MODE(20)\n\n");
    if (b.size < 1)
        return;
    const int v = b.at(0);
    appendFormat(text, "%02X:\n", v);
    // Bits 6 and 5 choose the mode and the low five bits are its parameter, shown as raw hex. 17h
    // gives mode 0 and "Exponent(17)"; the exponent's sign is not worked out here.
    switch ((v >> 5) & 3) {
    case 0:
        appendFormat(text, "Mode:%s\nExponent(%X)\n", "ULINEAR16", v & 0x1F);
        break;
    case 1:
        appendFormat(text, "Mode:%s\nVID Type(%X)\n", "VID", v & 0x1F);
        break;
    case 2:
        appendFormat(text, "Mode:%s\nValue(%X)\n", "Direct", v & 0x1F);
        break;
    default:
        appendFormat(text, "Mode:%s\nValue(%X)\n", "IEEE Half Precision Floating Point", v & 0x1F);
        break;
    }
}

// The value's meaning depends on the mode and exponent passed in, not on its own bytes. A mode
// outside 0 to 3 adds nothing, not even the title.
void pmbusFormatVoutValue(const PMBusBytes& b, int mode, int exponent, int command, QByteArray* text) {
    if (mode < 0 || mode > 3)
        return; // no VOUT_MODE seen yet
    text->append(command == 0x21 ? "\nVOUT_COMMAND(21)\n\n" : "\nREAD_VOUT(8B)\n\n");
    if (b.size < 2)
        return;
    const int w = word(b);
    appendFormat(text, "%04X:\n", w);
    switch (mode) {
    case 0:
        // FFh means that no exponent is known; only the raw word is shown then. Otherwise the low
        // five bits go to the scaling as a 5-bit field.
        if (exponent >= 0 && exponent != 0xFF)
            appendFormat(text, "Voltage(%0.2f V)\n",
                         double(w) * pmbusScaleTerm(unsigned(exponent) & 0x1F, 5));
        break;
    case 1:
        appendFormat(text, "VID(%X)\n", w);
        break;
    case 2:
        appendFormat(text, "Y(%X)\n", w);
        break;
    default:
        // The conversion is given as a magnitude, so the sign is taken from bit 15 and written by
        // the format.
        appendFormat(text, (w & 0x8000) ? "Voltage(-%0.2f V)\n" : "Voltage(%0.2f V)\n",
                     pmbusHalfMagnitude(unsigned(w)));
        break;
    }
}

void pmbusFormatStatusByteWord(const PMBusBytes& b, int command, QByteArray* text) {
    if (command == 0x79) {
        text->append("\nSTATUS_WORD(79)\n\n");
        if (b.size < 2)
            return;
        appendFormat(text, "%04X:\n", word(b));
        // The low byte of STATUS_WORD has the same bits as STATUS_BYTE and shares its names. The
        // high byte has a table of its own.
        bitList(b.at(0), kPMBusStatusByteNames, text);
        bitList(b.at(1), kPMBusStatusWordHighNames, text);
        return;
    }
    statusByte(b, "\nSTATUS_BYTE(78)\n\n", kPMBusStatusByteNames, text);
}

void pmbusFormatStatusVout(const PMBusBytes& b, QByteArray* text) {
    statusByte(b, "\nSTATUS_VOUT(7A)\n\n", kPMBusStatusVoutNames, text);
}

void pmbusFormatStatusIout(const PMBusBytes& b, QByteArray* text) {
    statusByte(b, "\nSTATUS_IOUT(7B)\n\n", kPMBusStatusIoutNames, text);
}

void pmbusFormatStatusInput(const PMBusBytes& b, QByteArray* text) {
    statusByte(b, "\nSTATUS_INPUT(7C)\n\n", kPMBusStatusInputNames, text);
}

void pmbusFormatStatusTemperature(const PMBusBytes& b, QByteArray* text) {
    statusByte(b, "\nSTATUS_TEMPERATURE(7D)\n\n", kPMBusStatusTemperatureNames, text);
}

void pmbusFormatStatusBits(const PMBusBytes& b, const char* title, const char* const names[8],
                           QByteArray* text) {
    statusByte(b, title, names, text);
}

void pmbusFormatReadLinearUnit(const PMBusBytes& b, int command, QByteArray* text) {
    appendFormat(text, "\n%s(%02X)\n\n", pmbusCommandName(unsigned(command)), command & 0xFF);
    // Of the commands decode sends here, 89h and 8Ch are currents; 88h and 8Ah are voltages.
    const char* unit = command == 0x89 || command == 0x8C ? "A" : "V";
    linearValue(b, "%f %s\n", unit, text);
}

void pmbusFormatReadLinearUnit2(const PMBusBytes& b, int command, QByteArray* text) {
    appendFormat(text, "\n%s(%02X)\n\n", pmbusCommandName(unsigned(command)), command & 0xFF);
    // The percent sign is an argument of "%s", so it prints as it is and is not read as a
    // conversion. 96h and 97h fall through to watts.
    const char* unit = command == 0x94 ? "%" : command == 0x95 ? "KHz" : "W";
    linearValue(b, "%f %s\n", unit, text);
}

void pmbusFormatReadTemperature(const PMBusBytes& b, int index, int command, QByteArray* text) {
    appendFormat(text, "\nREAD_TEMPERATURE_%d(%02X)\n\n", index, command & 0xFF);
    linearValue(b, "%f %s\n", "degree C", text);
}

void pmbusFormatReadFanSpeed(const PMBusBytes& b, int index, int command, QByteArray* text) {
    appendFormat(text, "\nREAD_FAN_SPEED_%d(%02X)\n\n", index, command & 0xFF);
    linearValue(b, "%f %s\n", "RPM", text);
}

void pmbusFormatMfrMaxTemp(const PMBusBytes& b, int index, int command, QByteArray* text) {
    appendFormat(text, "\nMFR_MAX_TEMP_%d(%02X)\n\n", index, command & 0xFF);
    linearValue(b, "%.02f %s\n", "degree C", text);
}

void pmbusFormatRevision(const PMBusBytes& b, QByteArray* text) {
    text->append("\nPMBUS_REVISION(98)\n\n");
    if (b.size < 1)
        return;
    appendFormat(text, "%02X:\n", b.at(0));
    // The high nibble is the revision of Part I, the low one that of Part II: 32h prints 1.3 and
    // 1.2.
    appendFormat(text, "Part I Rev.:1.%d\nPart II Rev.:1.%d\n", b.at(0) >> 4, b.at(0) & 0x0F);
}

void pmbusFormatAppProfileSupport(const PMBusBytes& b, QByteArray* text) {
    text->append("\nAPP_PROFILE_SUPPORT(9F)\n\n");
    // Five bytes are needed, the count and two pairs of ID and revision; with fewer, only the
    // title appears.
    if (b.size < 5)
        return;
    static const char* const kProfiles[4] = {
        "No Application Profiles Are Supported", "Server AC-DC Power Supply [A06]",
        "DC-DC Converters For Microprocessor Power And Other Computer Applications [A07]",
        "DC-DC Converters For General Purpose Use [A08]"};
    appendFormat(text, "Block Count(%02X)\n", b.at(0));
    appendFormat(text, "1st APP PROFILE ID BYTE(%02X):\n", b.at(1));
    // The table has four entries, so an ID above 3 must not index it.
    if (b.at(1) > 3)
        text->append("N/A\n");
    else
        appendFormat(text, "%s\n", kProfiles[b.at(1)]);
    appendFormat(text, "1st APP PROFILE REVISION BYTE(%02X)\n", b.at(2));
    appendFormat(text, "2nd APP PROFILE ID BYTE(%02X)\n", b.at(3));
    appendFormat(text, "2nd APP PROFILE REVISION BYTE(%02X)\n", b.at(4));
}

void pmbusFormatMfrPinAccuracy(const PMBusBytes& b, QByteArray* text) {
    text->append("\nMFR_PIN_ACCURACY(AC)\n\n");
    if (b.size < 1)
        return;
    appendFormat(text, "%02X:\n", b.at(0));
    // The byte counts tenths: 05h prints 0.50.
    appendFormat(text, "%0.2f\n", b.at(0) * 0.1);
}

void pmbusFormatOperation(const PMBusBytes& b, QByteArray* text) {
    text->append("\nOPERATION(01)\n\n");
    if (b.size < 1)
        return;
    const int v = b.at(0);
    appendFormat(text, "%02X:\n", v);
    appendFormat(text, "b[7]:%s\n", fieldText(v, 7, 1, kPMBusOperationOnOff));
    // Bit 7 decides which field matters: with the output on, bits 5 and 4 name the voltage source;
    // with it off, bit 6 tells how it was turned off. 80h shows source entry 0, 40h shows off mode
    // entry 1.
    if (v & 0x80)
        appendFormat(text, "b[5:4]:%s\n", fieldText(v, 4, 2, kPMBusOperationVoutSource));
    else
        appendFormat(text, "b[6]:%s\n", fieldText(v, 6, 1, kPMBusOperationOffMode));
    appendFormat(text, "b[1]:%s\n", fieldText(v, 1, 1, kPMBusOperationUpdate));
}

void pmbusFormatOnOffConfig(const PMBusBytes& b, QByteArray* text) {
    text->append("\nON_OFF_CONFIG (02)\n\n");
    if (b.size < 1)
        return;
    // In each pick below the first text is for a clear bit and the second for a set one. 16h has
    // bits 4, 2 and 1 set, so it takes the second text for those and the first for bits 3 and 0.
    const int v = b.at(0);
    appendFormat(text, "%02X:\n", v);
    appendFormat(text, "b[4]:%s\n",
                 pick(v, 4, "Unit powers up any time power is present regardless of state of the CONTROL pin",
                      "Unit does not power up until commanded by the CONTROL pin and OPERATION command"));
    appendFormat(text, "b[3]:%s\n",
                 pick(v, 3, "Unit ignores the on/off portion of the OPERATION command from serial bus",
                      "To start, the unit requires that the on/off portion of the OPERATION command is "
                      "instructing the unit to run"));
    appendFormat(
        text, "b[2]:%s\n",
        pick(v, 2, "Unit ignores the CONTROL pin",
             "Unit requires the CONTROL pin to be asserted to start the unit. Depending on bit [3]"));
    appendFormat(text, "b[1]:%s\n", pick(v, 1, "Active low", "Active high"));
    appendFormat(text, "b[0]:%s\n",
                 pick(v, 0, "Use the programmed turn off delay and fall time",
                      "Turn off the output and stop transferring energy to the output as fast as possible"));
}

void pmbusFormatReadKwhConfig(const PMBusBytes& b, QByteArray* text) {
    text->append("\nREAD_KWH_CONFIG(85)\n\n");
    if (b.size < 2)
        return;
    // The first byte describes the output side, the second the input side. Both use the same
    // format and volatility tables but have their own units. Bit 7 of the output byte adds a line
    // only when it is set.
    const int o = b.at(0), i = b.at(1);
    appendFormat(text, "%02X:\n", o);
    if (o & 0x80)
        appendFormat(text, "b[7]:%s\n", kPMBusKwhOutSupported[1]);
    appendFormat(text, "b[6:5]:%s\n", fieldText(o, 5, 2, kPMBusKwhOutUnits));
    appendFormat(text, "b[4]:%s\n", fieldText(o, 4, 1, kPMBusKwhFormat));
    appendFormat(text, "b[3]:%s\n", fieldText(o, 3, 1, kPMBusKwhVolatility));
    appendFormat(text, "%02X:\n", i);
    appendFormat(text, "b[7]:%s\n", fieldText(i, 7, 1, kPMBusKwhInSupported));
    appendFormat(text, "b[6:5]:%s\n", fieldText(i, 5, 2, kPMBusKwhInUnits));
    appendFormat(text, "b[4]:%s\n", fieldText(i, 4, 1, kPMBusKwhFormat));
    appendFormat(text, "b[3]:%s\n", fieldText(i, 3, 1, kPMBusKwhVolatility));
}

void pmbusFormatWriteProtect(const PMBusBytes& b, QByteArray* text) {
    text->append("\nWRITE_PROTECT (10)\n\n");
    if (b.size < 1)
        return;
    const int v = b.at(0);
    appendFormat(text, "%02X:\n", v);
    const char* meaning = "Unknown";
    // The whole byte is compared, not single bits: C0h has the bits of both 80h and 40h and still
    // reads "Unknown".
    if (v == 0x80)
        meaning = "Disable all writes except to the WRITE_PROTECT command";
    else if (v == 0x40)
        meaning = "Disable all writes except to the WRITE_PROTECT, OPERATION and PAGE commands";
    else if (v == 0x00)
        meaning = "Enable writes to all commands";
    else if (v >= 0x01 && v <= 0x03)
        meaning = "Manufacturer specified";
    appendFormat(text, "%s\n", meaning);
}

void pmbusFormatPagePlusWrite(const PMBusBytes& b, QByteArray* text) {
    text->append("\nPAGE_PLUS_WRITE (05)\n\n");
    if (b.size < 5)
        return;
    appendFormat(text, "BLOCK COUNT(%02X)\n", b.at(0));
    appendFormat(text, "PAGE NUMBER(%02X)\n", b.at(1));
    appendFormat(text, "COMMADN CODE(%02X)\n", b.at(2));
    appendFormat(text, "LOWER DATA BYTE(%02X)\n", b.at(3));
    appendFormat(text, "UPPER DATA BYTE(%02X)\n", b.at(4));
}

// Lines appear as far as the bytes reach, so a cut-off transfer still shows its start. Each test
// asks for one byte more than the position it prints: at(5) needs a size of 7. For an answer, b
// must be the combined array, with the request's three bytes in front; after 02 01 8B, the answer
// 02 34 12 puts its count at 3, the low byte 34 at 4 and the high byte 12 at 5.
void pmbusFormatPagePlusRead(const PMBusBytes& b, bool answer, QByteArray* text) {
    if (b.size >= 1)
        text->append("\nPAGE_PLUS_READ(06)\n");
    if (b.size >= 2)
        appendFormat(text, "BLOCK COUNT=%d\n", b.at(0));
    if (b.size >= 3)
        appendFormat(text, "PAGE NUMBER=%02X\n", b.at(1));
    if (b.size >= 4)
        appendFormat(text, "COMMAND CODE=%02X\n", b.at(2));
    if (!answer)
        return;
    if (b.size >= 5)
        appendFormat(text, "BLOCK COUNT=%d\n", b.at(3));
    if (b.size >= 6)
        appendFormat(text, "LOWER DATA BYTE=%02X\n", b.at(4));
    if (b.size >= 7)
        appendFormat(text, "UPPER DATA BYTE=%02X\n", b.at(5));
}

// Follows the same pattern as PAGE_PLUS_READ: the request's three bytes at 0 to 2, the answer from
// 3 on, and each test one byte above the position printed.
void pmbusFormatCoefficients(const PMBusBytes& b, bool answer, QByteArray* text) {
    if (b.size >= 1)
        text->append("\nCOEFFICIENTS(30)\n");
    if (b.size >= 2)
        appendFormat(text, "BYTE COUNT=%d\n", b.at(0));
    if (b.size >= 3)
        appendFormat(text, "COMMAND CODE=%02X\n", b.at(1));
    if (b.size >= 4)
        text->append(b.at(2) ? "READ(01)\n" : "WRITE(00)\n");
    if (!answer)
        return;
    static const char* const kLines[6] = {"BYTE COUNT=%d\n",    "m: Low Byte=%02X\n", "m:High Byte=%02X\n",
                                          "b: Low Byte=%02X\n", "b:High Byte=%02X\n", "R: One Byte=%02X\n"};
    // The answer's six bytes are its count, m and b with the low byte first, and R. Line k prints
    // position 3 + k, so R is at 8 and needs a size of 9.
    for (int k = 0; k < 6; ++k)
        if (b.size >= 5 + k)
            appendFormat(text, kLines[k], b.at(3 + k));
}

// The bytes of a command data cell (tag 3) after its head; false for any
// other cell.
bool cellData(const PAReportRecord& r, int cell, const uchar** data, int* n) {
    // The results are written only on success. The pointer handed out is a view of the record's
    // own bytes, so it must not be used once the record changes.
    const uchar* p = nullptr;
    int size = 0;
    if (!r.cells.bytesView(cell, &p, &size) || size < kPMBusCellDataOffset || p[0] != kPMBusCellTag)
        return false;
    *data = p + kPMBusCellDataOffset;
    *n = size - kPMBusCellDataOffset;
    return true;
}

// The commands whose text needs the bytes alone.
struct ByteFormatter {
    int command;
    void (*format)(const PMBusBytes&, QByteArray*);
};
// decode searches this table before its switch, so a command listed here never reaches a case
// there. A formatter that needs more than the bytes, such as the mode or the direction, belongs in
// the switch.
const ByteFormatter kByteFormatters[] = {
    {0x01, pmbusFormatOperation},         {0x02, pmbusFormatOnOffConfig},    {0x05, pmbusFormatPagePlusWrite},
    {0x10, pmbusFormatWriteProtect},      {0x19, pmbusFormatCapability},     {0x20, pmbusFormatVoutMode},
    {0x7A, pmbusFormatStatusVout},        {0x7B, pmbusFormatStatusIout},     {0x7C, pmbusFormatStatusInput},
    {0x7D, pmbusFormatStatusTemperature}, {0x85, pmbusFormatReadKwhConfig},  {0x98, pmbusFormatRevision},
    {0x9F, pmbusFormatAppProfileSupport}, {0xAC, pmbusFormatMfrPinAccuracy},
};
// The status registers told as their title and bit list.
struct StatusRegister {
    int command;
    const char* title;
    // Must have eight entries, bit 7 first, as bitList reads all of them; a null entry is skipped.
    const char* const* names;
};
const StatusRegister kStatusRegisters[] = {
    {0x7E, "\nSTATUS_CML(7E)\n\n", kPMBusStatusCmlNames},
    {0x7F, "\nSTATUS_OTHER(7F)\n\n", kPMBusStatusOtherNames},
    {0x81, "\nSTATUS_FANS_1_2(81)\n\n", kPMBusStatusFans12Names},
    {0x82, "\nSTATUS_FANS_3_4(82)\n\n", kPMBusStatusFans34Names},
};

// data holds this record's bytes, combined the same with the request's first three in front. A
// command found in neither table nor in the switch adds no text, and the detail then shows the raw
// bytes alone.
void decode(const PMBusBytes& data, const PMBusBytes& combined, int command, int mode, int exponent,
            bool answer, int rw, QByteArray* t) {
    for (const ByteFormatter& f : kByteFormatters)
        if (f.command == command) {
            f.format(data, t);
            return;
        }
    for (const StatusRegister& r : kStatusRegisters)
        if (r.command == command) {
            pmbusFormatStatusBits(data, r.title, r.names, t);
            return;
        }
    switch (command) {
    case 0x06:
        // Only an answer needs the request's bytes in front; a request already starts with them.
        pmbusFormatPagePlusRead(answer ? combined : data, answer, t);
        break;
    case 0x1A:
        // Request and response carry different second bytes under the same command code, so the
        // direction picks the formatter. Anything other than 2 is read as a request.
        if (rw == 2)
            pmbusFormatQueryResponse(data, t);
        else
            pmbusFormatQueryRequest(data, t);
        break;
    case 0x21:
    case 0x8B:
        pmbusFormatVoutValue(data, mode, exponent, command, t);
        break;
    case 0x30:
        pmbusFormatCoefficients(answer ? combined : data, answer, t);
        break;
    case 0x78:
    case 0x79:
        pmbusFormatStatusByteWord(data, command, t);
        break;
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8C:
        pmbusFormatReadLinearUnit(data, command, t);
        break;
    case 0x8D:
    case 0x8E:
    case 0x8F:
        pmbusFormatReadTemperature(data, command - 0x8C, command, t);
        // Turns the code into the sensor's number: 8Dh is 1, 8Eh is 2, 8Fh is 3. The fan and
        // maximum temperature cases below count from 1 in the same way.
        break;
    case 0x90:
    case 0x91:
    case 0x92:
    case 0x93:
        pmbusFormatReadFanSpeed(data, command - 0x8F, command, t);
        break;
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97:
        pmbusFormatReadLinearUnit2(data, command, t);
        break;
    case 0xC0:
    case 0xC1:
    case 0xC2:
        pmbusFormatMfrMaxTemp(data, command - 0xBF, command, t);
        break;
    default:
        break;
    }
}

struct Header {
    int command, mode, exponent, count;
};
Header splitHeader(quint32 header) {
    // The top byte is the command and the low 16 bits are the byte count, with mode and exponent
    // marked unknown as FFh.
    Header h{int(header >> 24), 0xFF, 0xFF, int(header & 0xFFFF)};
    // The two voltage commands pack more into the word: mode, exponent and count take one byte
    // each. 8B001702h is command 8Bh, mode 0, exponent 17h and 2 bytes; without this branch the
    // count would read as 1702h.
    if (h.command == 0x21 || h.command == 0x8B) {
        h.mode = int((header >> 16) & 0xFF);
        h.exponent = int((header >> 8) & 0xFF);
        h.count = int(header & 0xFF);
    }
    return h;
}
} // namespace

QByteArray pmbusDecodedText(const PAReportRecord& record, const PAReportRecord* previous, int cell,
                            quint32 header) {
    const Header h = splitHeader(header);
    const uchar* p = nullptr;
    int n = 0;
    // No data, or a cell that holds no command data, gives an empty text.
    if (h.count == 0 || !cellData(record, cell, &p, &n))
        return QByteArray();
    // A null cell is tested before it is read as a number; a missing status counts as a request
    // and a missing direction as 0.
    const bool answer = !record.cells.isNull(kPMBusCellStatus) && record.cells.toInt(kPMBusCellStatus) == 1;
    const int rw = record.cells.isNull(kPMBusCellRW) ? 0 : record.cells.toInt(kPMBusCellRW);
    // Process calls: the first three data bytes of the request before.
    QByteArray combined;
    const uchar* q = nullptr;
    int qn = 0;
    // Without a previous record, or with a cell too short, combined holds just this record's
    // bytes.
    if (previous && previous->cells.bytesView(cell, &q, &qn) && qn >= 8)
        combined.append(reinterpret_cast<const char*>(q) + kPMBusCellDataOffset, 3);
    combined.append(reinterpret_cast<const char*>(p), n);
    QByteArray text;
    // Both arrays are passed as bare pointers, so combined must not be changed until decode
    // returns.
    decode(PMBusBytes{p, n},
           PMBusBytes{reinterpret_cast<const quint8*>(combined.constData()), combined.size()}, h.command,
           h.mode, h.exponent, answer, rw, &text);
    return text;
}

// Appends to out and returns true, or returns false and leaves out as it was. The checks repeat
// those of pmbusDecodedText because an empty text is no failure here: a command without a
// formatter still gets its raw bytes.
bool pmbusCommandDetail(const PAReportRecord& record, const PAReportRecord* previous, int cell,
                        quint32 header, QString* out) {
    const Header h = splitHeader(header);
    const uchar* p = nullptr;
    int n = 0;
    if (!out || h.count == 0 || !cellData(record, cell, &p, &n))
        return false;
    const QByteArray text = pmbusDecodedText(record, previous, cell, header);
    // The cell's bytes go on past the data into the flags, so the dump is cut to the header's
    // count. The minimum guards against a count larger than the cell: a count of 2 with 4 bytes
    // dumps 2, a count of 6 dumps 4.
    const QByteArray raw(reinterpret_cast<const char*>(p), qMin(h.count, n));
    *out += monospaceHtml(htmlText(QString::fromLatin1(text)) +
                          formatRawBytes(raw, 8, 0, QStringLiteral("[Raw Data]"), true, -1));
    return true;
}
