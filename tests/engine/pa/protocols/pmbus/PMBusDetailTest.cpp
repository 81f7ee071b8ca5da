// The Detail text of PMBus command data cells, on crafted cells: the
// decoders' texts, the process calls that read the record before, and cells
// whose header count does not fit their bytes.
#include "PMBusSupport.h"
#include "engine/pa/protocols/pmbus/PMBusDetail.h"

#include <gtest/gtest.h>

namespace {

using namespace pmbustest;

// A record with Status, RW and a command data cell of the given head and
// data bytes (each byte's flag 0).
PAReportRecord record(int status, int rw, std::vector<int> head, std::vector<int> data) {
    // The cell is built in the order tag, head bytes, one byte of value 2, data bytes, one flag
    // per data byte. With the four-byte heads used here the data starts at offset 6 and the cell
    // is 6 + 2n bytes long, so two data bytes make a 10-byte cell.
    PAReportRecord r;
    r.cells.setInt(kPMBusCellStatus, status);
    r.cells.setInt(kPMBusCellRW, rw);
    QByteArray cell;
    cell.append(char(kPMBusCellTag));
    // The last of the four head bytes is the count of data bytes. It is written as given and not
    // checked against data, so a caller has to keep the two in step.
    for (int h : head)
        cell.append(char(h));
    cell.append(char(2));
    for (int d : data)
        cell.append(char(d));
    // The number of flags follows the data itself, not the count in the head, so the data and flag
    // halves of the cell have the same length.
    cell.append(QByteArray(int(data.size()), '\0'));
    r.cells.setBytes(kPMBusCellData, cell);
    return r;
}

// Joins the four bytes after the tag with the first one highest: the head {0x8B, 0x00, 0x17, 2}
// gives 0x8B001702. The uchar casts matter where char is signed, as 0x8B would otherwise widen to
// 0xFFFFFF8B and spill into the other bytes. The cell must hold at least five bytes, which each
// cell from record() with a full head does.
quint32 headerOf(const PAReportRecord& r) {
    const QByteArray c = r.cells.value(kPMBusCellData).toByteArray();
    return quint32(uchar(c[1])) << 24 | quint32(uchar(c[2])) << 16 | quint32(uchar(c[3])) << 8 | uchar(c[4]);
}

TEST(PMBusDetail, DecodedTexts) {
    // This has a name of its own because it serves twice: as a case, and as the record before the
    // PAGE_PLUS_READ answer. The table keeps only its address, so it must outlive the table.
    const PAReportRecord pagePlusReadRequest = record(0, 3, {0x06, 0x06, 0, 3}, {0x02, 0x00, 0x8B});
    // The voltage cases can be checked by hand, with the low data byte first. READ_VOUT 00 0C is
    // 0C00h = 3072, and mode 17h has the five-bit exponent 10111b = -9, so 3072 / 512 = 6.00 V.
    // C600h as a half is sign 1, exponent 17 - 15 = 2 and fraction 1.5, so -6.00 V. D3A0h as
    // LINEAR11 has exponent 11010b = -6 and mantissa 3A0h = 928, so 928 / 64 = 14.5 V.
    struct Case {
        const char* name;
        PAReportRecord record;
        // Null stands for no earlier record. Just the PAGE_PLUS_READ answer has one, and its text
        // repeats the request's lines before its own bytes.
        const PAReportRecord* previous;
        // Status lines come out from the high bit down, low byte first: STATUS_WORD 0841h gives
        // bit 6 (OFF) and bit 0 (NONE OF THE ABOVE) and then bit 11 (PG_STATUS#). An empty text is
        // a result too, expected where no decoder applies, the voltage mode is not known or the
        // header counts no bytes.
        const char* text;
    } cases[] = {
        {"READ_VOUT after VOUT_MODE 17h", record(1, 2, {0x8B, 0x00, 0x17, 2}, {0x00, 0x0C}), nullptr,
         "\nREAD_VOUT(8B)\n\n0C00:\nVoltage(6.00 V)\n"},
        {"READ_VOUT before any VOUT_MODE", record(1, 2, {0x8B, 0xFF, 0xFF, 2}, {0x00, 0x0C}), nullptr, ""},
        {"READ_VOUT in VID mode", record(1, 2, {0x8B, 0x01, 0xFF, 2}, {0x00, 0x0C}), nullptr,
         "\nREAD_VOUT(8B)\n\n0C00:\nVID(C00)\n"},
        {"VOUT_COMMAND in half precision", record(0, 3, {0x21, 0x03, 0xFF, 2}, {0x00, 0xC6}), nullptr,
         "\nVOUT_COMMAND(21)\n\nC600:\nVoltage(-6.00 V)\n"},
        {"VOUT_MODE", record(1, 2, {0x20, 0x20, 0, 1}, {0x17}), nullptr,
         "\nVOUT_MODE(20)\n\n17:\nMode:ULINEAR16\nExponent(17)\n"},
        {"READ_VIN LINEAR11", record(1, 2, {0x88, 0x88, 0, 2}, {0xA0, 0xD3}), nullptr,
         "\nREAD_VIN(88)\n\nD3A0:\n14.500000 V\n"},
        {"READ_TEMPERATURE_2", record(1, 2, {0x8E, 0x8E, 0, 2}, {0x32, 0x00}), nullptr,
         "\nREAD_TEMPERATURE_2(8E)\n\n0032:\n50.000000 degree C\n"},
        {"MFR_MAX_TEMP_3", record(1, 2, {0xC2, 0xC2, 0, 2}, {0x7D, 0x00}), nullptr,
         "\nMFR_MAX_TEMP_3(C2)\n\n007D:\n125.00 degree C\n"},
        {"READ_FAN_SPEED_1", record(1, 2, {0x90, 0x90, 0, 2}, {0x64, 0x00}), nullptr,
         "\nREAD_FAN_SPEED_1(90)\n\n0064:\n100.000000 RPM\n"},
        {"STATUS_CML", record(1, 2, {0x7E, 0x7E, 0, 1}, {0xA0}), nullptr,
         "\nSTATUS_CML(7E)\n\nA0:\nInvalid Or Unsupported Command Received\nPacket Error Check Failed\n"},
        {"STATUS_WORD", record(1, 2, {0x79, 0x79, 0, 2}, {0x41, 0x08}), nullptr,
         "\nSTATUS_WORD(79)\n\n0841:\nOFF\nNONE OF THE ABOVE\nPG_STATUS#\n"},
        {"STATUS_TEMPERATURE names bits 7-4 only", record(1, 2, {0x7D, 0x7D, 0, 1}, {0x9F}), nullptr,
         "\nSTATUS_TEMPERATURE(7D)\n\n9F:\nOT_FAULT\nUT_FAULT\n"},
        {"QUERY written", record(0, 3, {0x1A, 0x1A, 0, 2}, {0x01, 0x8B}), nullptr,
         "\nQUERY(1A)\n\nBlock:01\nData:8B\nREAD_VOUT (8B)\n"},
        {"QUERY answered", record(1, 2, {0x1A, 0x1A, 0, 2}, {0x01, 0xA0}), nullptr,
         "\nQUERY(1A)\n\nBlock:01\nData:A0\nb[7]:Command is supported\nb[6]:Command is not supported for "
         "write\nb[5]:Command is supported for read\nb[4..2]:Linear Data Format used\n"},
        {"PAGE_PLUS_READ request", pagePlusReadRequest, nullptr,
         "\nPAGE_PLUS_READ(06)\nBLOCK COUNT=2\nPAGE NUMBER=00\nCOMMAND CODE=8B\n"},
        {"PAGE_PLUS_READ answer after a repeated START", record(1, 2, {0x06, 0x06, 0, 3}, {0x02, 0x34, 0x12}),
         &pagePlusReadRequest,
         "\nPAGE_PLUS_READ(06)\nBLOCK COUNT=2\nPAGE NUMBER=00\nCOMMAND CODE=8B\nBLOCK COUNT=2\nLOWER DATA "
         "BYTE=34\nUPPER DATA BYTE=12\n"},
        {"CAPABILITY", record(1, 2, {0x19, 0x19, 0, 1}, {0xB0}), nullptr,
         "\nCAPABILITY(19)\n\nB0:\nb[7]:Packet Error Checking is supported\nb[6:5]:Maximum speed:400 "
         "kHz\nb[4]:Have a SMBALERT#\nb[3]:LINEAR11/ULINEAR16/SLINEAR16/DIRECT\nb[2]:AVSBus Not Supported"},
        {"OPERATION on", record(0, 3, {0x01, 0x01, 0, 1}, {0x80}), nullptr,
         "\nOPERATION(01)\n\n80:\nb[7]:Output ON\nb[5:4]:Nominal output voltage is set by "
         "VOUT_COMMAND\nb[1]:Nominal output voltage is not updated\n"},
        {"OPERATION off", record(0, 3, {0x01, 0x01, 0, 1}, {0x42}), nullptr,
         "\nOPERATION(01)\n\n42:\nb[7]:Output OFF\nb[6]:Set in the TOFF_DELAY and TOFF_DELAY\nb[1]:Nominal "
         "output voltage is updated\n"},
        {"READ_KWH_CONFIG: output and input bytes", record(1, 2, {0x85, 0x85, 0, 2}, {0xB8, 0x40}), nullptr,
         "\nREAD_KWH_CONFIG(85)\n\nB8:\nb[7]:READ_KWH_OUT is supported\nb[6:5]:Output energy units are "
         "W-hours\nb[4]:IEEE Single Precision format\nb[3]:The reported value is "
         "non-volatile\n40:\nb[7]:READ_"
         "KWH_IN is not supported\nb[6:5]:Input energy units are kW-hours\nb[4]:Unsigned 32 bit "
         "integer\nb[3]:The accumulated value is volatile\n"},
        {"APP_PROFILE_SUPPORT with an unknown profile",
         record(1, 2, {0x9F, 0x9F, 0, 5}, {0x04, 0x05, 0x10, 0x01, 0x11}), nullptr,
         "\nAPP_PROFILE_SUPPORT(9F)\n\nBlock Count(04)\n1st APP PROFILE ID BYTE(05):\nN/A\n1st APP PROFILE "
         "REVISION BYTE(10)\n2nd APP PROFILE ID BYTE(01)\n2nd APP PROFILE REVISION BYTE(11)\n"},
        {"APP_PROFILE_SUPPORT too short: the title only", record(1, 2, {0x9F, 0x9F, 0, 2}, {0x04, 0x05}),
         nullptr, "\nAPP_PROFILE_SUPPORT(9F)\n\n"},
        {"WRITE_PROTECT 20h", record(0, 3, {0x10, 0x10, 0, 1}, {0x20}), nullptr,
         "\nWRITE_PROTECT (10)\n\n20:\nUnknown\n"},
        {"PMBUS_REVISION", record(1, 2, {0x98, 0x98, 0, 1}, {0x33}), nullptr,
         "\nPMBUS_REVISION(98)\n\n33:\nPart I Rev.:1.3\nPart II Rev.:1.3\n"},
        {"a command without a decoder", record(1, 2, {0x99, 0x99, 0, 2}, {'A', 'B'}), nullptr, ""},
        {"a header count of 0", record(0, 3, {0x01, 0x01, 0, 0}, {}), nullptr, ""},
    };
    // The header is read back from the cell of each case, so cell and header agree here; the
    // mismatched ones are left to the next test. The name is printed on a failure, as the texts
    // alone don't tell which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.text,
                  pmbusDecodedText(c.record, c.previous, kPMBusCellData, headerOf(c.record)).toStdString())
            << c.name;
}

// Checks the markup that is built around the decoded text, and that the return value tells whether
// there was anything to show.
TEST(PMBusDetail, MarkupRawDumpAndBadCells) {
    // The decoded text, then the dump of the counted bytes, as markup whose
    // captured bytes are escaped.
    const PAReportRecord id = record(1, 2, {0x99, 0x99, 0, 8}, {'<', 's', 'c', 'r', 'i', 'p', 't', '>'});
    // Command 99h has no decoded text, as the table above shows, so what comes out for this record
    // rests on the raw dump alone.
    QString out;
    ASSERT_TRUE(pmbusCommandDetail(id, nullptr, kPMBusCellData, headerOf(id), &out));
    EXPECT_TRUE(out.contains(QLatin1String("[Raw Data]")));
    EXPECT_FALSE(out.contains(QLatin1String("<script>")));
    const PAReportRecord vout = record(1, 2, {0x8B, 0x00, 0x17, 2}, {0x00, 0x0C});
    // Emptied before each further call, so that text left from the call before can't satisfy the
    // next check.
    out.clear();
    ASSERT_TRUE(pmbusCommandDetail(vout, nullptr, kPMBusCellData, headerOf(vout), &out));
    EXPECT_TRUE(out.contains(QLatin1String("Voltage(6.00 V)")));

    // A header count of 0 leaves the text as it is.
    const PAReportRecord none = record(0, 3, {0x01, 0x01, 0, 0}, {});
    // A marker text shows more than an empty string would: a call that returns false must neither
    // clear the output nor add to it.
    out = QStringLiteral("kept");
    EXPECT_FALSE(pmbusCommandDetail(none, nullptr, kPMBusCellData, headerOf(none), &out));
    EXPECT_EQ(QStringLiteral("kept"), out);

    // A header that claims more bytes than the cell holds: only the cell's
    // bytes are read; a plain cell or another cell gives nothing.
    const PAReportRecord shortCell = record(1, 2, {0x79, 0x79, 0, 1}, {0x41});
    // The header passed next is made up by hand. Its last byte alone claims 255 data bytes, while
    // this cell has one data byte and one flag, 8 bytes in all.
    out.clear();
    EXPECT_TRUE(pmbusCommandDetail(shortCell, &shortCell, kPMBusCellData, 0x7979FFFFu, &out));
    EXPECT_TRUE(out.contains(QLatin1String("STATUS_WORD(79)")));
    PAReportRecord plain;
    // Three bytes are fewer than the six that come before the data in a command cell, so there is
    // no head to read here although the header passed claims one data byte.
    plain.cells.setBytes(kPMBusCellData, QByteArray::fromHex("020102"));
    out.clear();
    EXPECT_FALSE(pmbusCommandDetail(plain, nullptr, kPMBusCellData, 0x01010001u, &out));
    // The header is the valid one of the data cell, so the refusal comes from the column asked
    // for, which this record never set.
    EXPECT_FALSE(pmbusCommandDetail(id, nullptr, kPMBusCellAscii, headerOf(id), &out));
    // One check covers both refusals, as the output was last emptied before the first of them.
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
