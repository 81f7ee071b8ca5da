// The PLDM rows of the MCTP byte diagram and the PLDM name tables.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPPldm.h"

#include <gtest/gtest.h>

namespace {

using mctptest::Bytes;
using Lines = std::vector<std::string>;

// Turns raw message bytes into one string per table row, so that a whole decoded message can be
// compared as a list. decodePldmMessage appends its rows to an empty MCTPFieldTable and
// describeRows renders each as "+label text". The label of the byte at index i is base + i, so
// with base 1 the command code at index 2 is "+3". The tests use this for the header, the payload
// layouts and the completion code row, and call the name functions directly for values that need
// no message around them.
Lines decode(const Bytes& b, int base = 1) {
    MCTPFieldTable t;
    decodePldmMessage(t, b.data(), int(b.size()), base);
    return mctptest::describeRows(t);
}

TEST(MCTPPldm, HeaderRowsByLengthAndDirection) {
    // 0x81 is 1000 0001 in binary: bit 7 is Rq, bit 6 is D, bit 5 is reserved and the low five
    // bits are the instance ID, here 1.
    const char* rq = "+1 Rq=1; D=0; rsvd=0; Instance ID=01";
    // 0x7F is 0111 1111: Rq is clear, D and the reserved bit are set, and the low five bits give
    // 1F.
    const char* rs = "+1 Rq=0; D=1; rsvd=1; Instance ID=1F";
    // The header grows a row at a time, and a row appears only if its byte is there. The second
    // byte splits into two version bits and six type bits: 0x42 gives version 1 and type 02, 0xFF
    // gives 3 and 3F. The fourth byte is a completion code in a response but already payload in a
    // request. An unnamed type shows "(?)", whereas an unnamed command shows its number alone.
    struct Case {
        const char* name;
        Bytes bytes;
        Lines expected;
    } cases[] = {
        {"empty", {}, {}},
        {"byte 0 only", {0x81}, {rq}},
        {"type row", {0x81, 0x42}, {rq, "+2 Hdr Ver=1; PLDM Type=02 (Platform)"}},
        {"request of three bytes: no payload row",
         {0x81, 0x02, 0x11},
         {rq, "+2 Hdr Ver=0; PLDM Type=02 (Platform)", "+3 Command Code=11 (GetSensorReading)"}},
        {"response of three bytes: no completion code",
         {0x7F, 0x02, 0x11},
         {rs, "+2 Hdr Ver=0; PLDM Type=02 (Platform)", "+3 Command Code=11 (GetSensorReading)"}},
        {"unnamed type and command, one payload byte",
         {0x81, 0x0A, 0x11, 0x55},
         {rq, "+2 Hdr Ver=0; PLDM Type=0A (?)", "+3 Command Code=11", "+4 Payload=1 bytes"}},
        {"SMBIOS has no layout",
         {0x81, 0x01, 0x11, 1, 2, 3},
         {rq, "+2 Hdr Ver=0; PLDM Type=01 (SMBIOS)", "+3 Command Code=11", "+4 Payload=3 bytes"}},
        {"response with a completion code, unknown command",
         {0x7F, 0xFF, 0x99, 0x20},
         {rs, "+2 Hdr Ver=3; PLDM Type=3F (OEM)", "+3 Command Code=99",
          "+4 Completion Code=20 (ERROR_INVALID_PLDM_TYPE)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, decode(c.bytes)) << c.name;
    // Labels count from the base offset.
    EXPECT_EQ("+7 Rq=1; D=0; rsvd=0; Instance ID=01", decode({0x81}, 7).at(0));
}

// Each layout is a run of named fields, and bytes left over at the end are summed up in one
// "Payload=n bytes" row. Repeated groups stop at the count or at the end of the body, whichever
// comes first: count 2 takes four of five bytes and leaves one, while count FF over three bytes
// names just those three. GetPLDMTypes has a limit of its own, so nine bytes give eight entries
// and one byte of payload.
TEST(MCTPPldm, PayloadLayouts) {
    // Rows after the header (three for a request, four for a response).
    struct Case {
        const char* name;
        // Whole message, header included. In GetPDR the two responseCount bytes are little endian,
        // so 03 00 takes three recordData bytes. The byte after them is transferCRC when
        // transferFlag is 04 and plain payload when it is 05. If the second count byte is missing,
        // the count is not used. In GetSensorReading a lone payload byte cannot fill the two-byte
        // SensorID, so it is shown as RearmEventState.
        Bytes bytes;
        // Payload rows only; the header rows are cut off in the loop below and have their own
        // test.
        Lines expected;
    } cases[] = {
        {"GetSensorReading request",
         {0x81, 0x02, 0x11, 0x34, 0x12, 0x01},
         {"+4 SensorID=34", "+5 SensorID=12", "+6 RearmEventState=01"}},
        {"GetSensorReading request, pair cut to one byte",
         {0x81, 0x02, 0x11, 0x01},
         {"+4 RearmEventState=01"}},
        {"GetSensorReading request with two bytes over",
         {0x81, 0x02, 0x11, 0x34, 0x12, 0x01, 0xAA, 0xBB},
         {"+4 SensorID=34", "+5 SensorID=12", "+6 RearmEventState=01", "+7 Payload=2 bytes"}},
        {"SetStateEffecterStates, count 2",
         {0x81, 0x02, 0x39, 0x05, 0x00, 0x02, 1, 2, 3, 4, 5},
         {"+4 effecterID=05", "+5 effecterID=00", "+6 compositeEffecterCount=02", "+7 setRequest[0]=01",
          "+8 effecterState[0]=02", "+9 setRequest[1]=03", "+10 effecterState[1]=04", "+11 Payload=1 bytes"}},
        {"SetStateEffecterStates, count 0",
         {0x81, 0x02, 0x39, 0x05, 0x00, 0x00, 1, 2},
         {"+4 effecterID=05", "+5 effecterID=00", "+6 compositeEffecterCount=00", "+7 Payload=2 bytes"}},
        {"SetStateEffecterStates, count beyond the body",
         {0x81, 0x02, 0x39, 0x05, 0x00, 0xFF, 1, 2, 3},
         {"+4 effecterID=05", "+5 effecterID=00", "+6 compositeEffecterCount=FF", "+7 setRequest[0]=01",
          "+8 effecterState[0]=02", "+9 setRequest[1]=03"}},
        {"GetStateSensorReadings response, count 1",
         {0x01, 0x02, 0x21, 0x00, 0x01, 1, 2, 3, 4, 5, 6},
         {"+5 compositeSensorCount=01", "+6 sensorOperationalState[0]=01", "+7 presentState[0]=02",
          "+8 previousState[0]=03", "+9 eventState[0]=04", "+10 Payload=2 bytes"}},
        {"GetPDR response ending in the CRC",
         {0x01, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x04, 0x03, 0x00, 0xA, 0xB, 0xC, 0xD},
         {"+5 nextRecordHandle=01", "+6 nextRecordHandle=02", "+7 nextRecordHandle=03",
          "+8 nextRecordHandle=04", "+9 nextDataTransferHandle=05", "+10 nextDataTransferHandle=06",
          "+11 nextDataTransferHandle=07", "+12 nextDataTransferHandle=08", "+13 transferFlag=04",
          "+14 responseCount=03", "+15 responseCount=00", "+16 recordData=0A", "+17 recordData=0B",
          "+18 recordData=0C", "+19 transferCRC=0D"}},
        {"GetPDR response without a CRC",
         {0x01, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x05, 0x03, 0x00, 0xA, 0xB, 0xC, 0xD},
         {"+5 nextRecordHandle=01", "+6 nextRecordHandle=02", "+7 nextRecordHandle=03",
          "+8 nextRecordHandle=04", "+9 nextDataTransferHandle=05", "+10 nextDataTransferHandle=06",
          "+11 nextDataTransferHandle=07", "+12 nextDataTransferHandle=08", "+13 transferFlag=05",
          "+14 responseCount=03", "+15 responseCount=00", "+16 recordData=0A", "+17 recordData=0B",
          "+18 recordData=0C", "+19 Payload=1 bytes"}},
        {"GetPDR response, count of 65535 over three bytes",
         {0x01, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x04, 0xFF, 0xFF, 0xA, 0xB},
         {"+5 nextRecordHandle=01", "+6 nextRecordHandle=02", "+7 nextRecordHandle=03",
          "+8 nextRecordHandle=04", "+9 nextDataTransferHandle=05", "+10 nextDataTransferHandle=06",
          "+11 nextDataTransferHandle=07", "+12 nextDataTransferHandle=08", "+13 transferFlag=04",
          "+14 responseCount=FF", "+15 responseCount=FF", "+16 recordData=0A", "+17 recordData=0B"}},
        {"GetPDR response, one count byte counts nothing",
         {0x01, 0x02, 0x51, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x04, 0x03},
         {"+5 nextRecordHandle=01", "+6 nextRecordHandle=02", "+7 nextRecordHandle=03",
          "+8 nextRecordHandle=04", "+9 nextDataTransferHandle=05", "+10 nextDataTransferHandle=06",
          "+11 nextDataTransferHandle=07", "+12 nextDataTransferHandle=08", "+13 transferFlag=04",
          "+14 responseCount=03"}},
        {"RequestUpdate: the version string runs to the end",
         {0x81, 0x05, 0x10, 0, 1, 0, 0, 1, 0, 2, 0x10, 0, 1, 0x01, 'a', 'b'},
         {"+4 MaxTransferSize=00", "+5 MaxTransferSize=01", "+6 MaxTransferSize=00", "+7 MaxTransferSize=00",
          "+8 NumberOfComponents=01", "+9 NumberOfComponents=00", "+10 MaxOutstandingTransferReq=02",
          "+11 PackageDataLength=10", "+12 PackageDataLength=00", "+13 CompImgSetVerStrType=01",
          "+14 CompImgSetVerStrLen=01", "+15 CompImgSetVerStr=61", "+16 CompImgSetVerStr=62"}},
        {"GetPLDMTypes response lists eight at most",
         {0x01, 0x00, 0x04, 0x00, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         {"+5 PLDMTypes[0]=00", "+6 PLDMTypes[1]=01", "+7 PLDMTypes[2]=02", "+8 PLDMTypes[3]=03",
          "+9 PLDMTypes[4]=04", "+10 PLDMTypes[5]=05", "+11 PLDMTypes[6]=06", "+12 PLDMTypes[7]=07",
          "+13 Payload=1 bytes"}},
        {"SetTID has no response layout", {0x01, 0x00, 0x01, 0x00, 0x09}, {"+5 Payload=1 bytes"}},
        {"GetStatus response",
         {0x01, 0x05, 0x1B, 0x00, 1, 2, 3, 4, 5, 6, 7},
         {"+5 CurrentState=01", "+6 PreviousState=02", "+7 AuxState=03", "+8 AuxStateStatus=04",
          "+9 ProgressPercent=05", "+10 ReasonCode=06", "+11 UpdateOptionFlagsEnabled=07"}},
    };
    for (const Case& c : cases) {
        const Lines all = decode(c.bytes);
        // Bit 7 of the first byte marks a request with three header rows. A response has the
        // completion code as a fourth, so its payload labels start at +5 instead of +4.
        const size_t head = (c.bytes[0] & 0x80) ? 3 : 4;
        // Must stop the test here: with fewer rows than head, the iterator below would start
        // beyond the end of the list.
        ASSERT_GE(all.size(), head) << c.name;
        EXPECT_EQ(c.expected, Lines(all.begin() + long(head), all.end())) << c.name;
    }
}

// A code is looked up by type and command as well as by its value. 0x84 has a name for type 00
// command 05 but none for type 02 command 11, and 0x80 is named for command 03 of type 00 but not
// for command 05. General codes such as 0x00 and 0x20 keep their names under different types.
TEST(MCTPPldm, CompletionCodesAndNames) {
    struct Case {
        Bytes bytes;
        // The fourth row alone, which in a response is the completion code.
        const char* expected;
    } cases[] = {
        {{0x01, 0x00, 0x03, 0x80}, "+4 Completion Code=80 (INVALID_DATA_TRANSFER_HANDLE)"},
        {{0x01, 0x00, 0x03, 0x82}, "+4 Completion Code=82"},
        {{0x01, 0x00, 0x05, 0x84}, "+4 Completion Code=84 (INVALID_PLDM_VERSION_IN_REQUEST_DATA)"},
        {{0x01, 0x02, 0x11, 0x84}, "+4 Completion Code=84"},
        {{0x01, 0x02, 0x11, 0x00}, "+4 Completion Code=00 (SUCCESS)"},
        {{0x01, 0x04, 0x02, 0x20}, "+4 Completion Code=20 (ERROR_INVALID_PLDM_TYPE)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, decode(c.bytes).at(3));

    // An unknown type gives "?" to display, while unknown commands and completion codes give an
    // empty string, which lets the row leave out the parentheses.
    EXPECT_EQ(QStringLiteral("?"), pldmTypeName(0x08));
    EXPECT_EQ(QStringLiteral("Firmware"), pldmTypeName(0x05));
    EXPECT_EQ(QStringLiteral("UpdateSecurityRevision"), pldmCommandName(0x05, 0x22));
    EXPECT_EQ(QStringLiteral("RunInitAgent"), pldmCommandName(0x02, 0x58));
    EXPECT_EQ(QStringLiteral("GetFRURecordByOption"), pldmCommandName(0x04, 0x04));
    EXPECT_TRUE(pldmCommandName(0x00, 0x0A).isEmpty());
    EXPECT_TRUE(pldmCommandName(0x01, 0x01).isEmpty());
    // A negative type must be answered with an empty name too, not used as an index.
    EXPECT_TRUE(pldmCommandName(-1, 0x01).isEmpty());
    EXPECT_EQ(QStringLiteral("ERROR_UNEXPECTED_TRANSFER_FLAG_OPERATION"), pldmCompletionCodeName(0x23));
    EXPECT_TRUE(pldmCompletionCodeName(0x06).isEmpty());
    // Here the name belongs to this one command; the last check below shows a general code, 0x04,
    // found through the same function.
    EXPECT_EQ(QStringLiteral("INVALID_PLDM_TYPE_IN_REQUEST_DATA"), pldmCompletionName(0x00, 0x05, 0x83));
    EXPECT_TRUE(pldmCompletionName(0x00, 0x05, 0x80).isEmpty());
    EXPECT_EQ(QStringLiteral("ERROR_NOT_READY"), pldmCompletionName(0x00, 0x03, 0x04));
}

} // namespace
