// Control messages into byte diagram rows, over hand-made bodies: header,
// request and response layouts, short and overlong bodies, and the names of
// commands and completion codes.
#include "engine/pa/protocols/mctp/MCTPControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

// One line a row: "<label> <name>=<value>; ...".
std::vector<std::string> rows(const Bytes& body, int baseOffset = 1) {
    // A fresh table for each call keeps the rows of one body out of the next result, so a test may
    // call this helper several times, as QueryRateLimit does with a long and then a shortened
    // body.
    MCTPFieldTable t;
    // Exactly len bytes: a read past the body is an error under the sanitizer.
    std::vector<quint8> exact(body);
    // data() of an empty vector may or may not be null, so an empty body is passed as an explicit
    // null pointer with length 0; the "no bytes" case then checks that the decoder adds no row for
    // it. baseOffset is the number in the label of the first body byte: with 1 the header row is
    // "+1", with 7 it is "+7".
    decodeControlMessage(t, exact.empty() ? nullptr : exact.data(), int(exact.size()), baseOffset);
    std::vector<std::string> out;
    for (const MCTP_BYTE_ROW& r : t) {
        std::string line = r.label.toStdString();
        // The first field follows the label after a space and later ones after "; ", so a byte
        // that is split into bit fields still gives one line, while a whole-byte field gives a
        // line with a single "name=value".
        for (int i = 0; i < r.fields.size(); ++i)
            line += (i ? "; " : " ") + r.fields[i].name.toStdString() + "=" + r.fields[i].value.toStdString();
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;
// The row for header byte 81h, in bits 1 0 0 00001: Rq is the top bit, then D, then one reserved
// bit, and the low five bits are the Instance ID. DFh, bits 1 1 0 11111, gives Rq=1, D=1 and ID 1F
// in the same way. The "+1" holds for a base offset of 1 only.
const std::string kReq = "+1 Rq=1; D=0; rsvd=0; Instance ID=01";
// The row for header byte 01h. With Rq clear, byte 3 is read as the completion code and the fields
// of the command begin at +4; with Rq set they begin at +3. The same command code therefore has
// two layouts, and the table holds both for some commands.
const std::string kRsp = "+1 Rq=0; D=0; rsvd=0; Instance ID=01";

// Each case compares the complete list of rows, so a missing or extra row fails just as a wrong
// text does. Bytes that no field claims are summed up in one closing Payload row that gives their
// number, and there is no such row when nothing is left over.
TEST(MCTPControl, Rows) {
    // A count byte in a message is an upper limit, and the bytes present are the other one. Count
    // 02 with five type bytes gives two rows and "Payload=3 bytes"; count FF with one type byte
    // gives one row. Cut entries differ by command: the four-byte version entry is decoded whole
    // or left to the Payload row, while routing and interface entries give a row for each byte
    // that is there.
    struct Case {
        // Printed only when the comparison fails, to tell which row of the table it was.
        const char* name;
        // Starts with the message header byte and the command code; for a response the completion
        // code comes third. No transport header, message type or PEC stands before or after these
        // bytes.
        Bytes body;
        // Expected lines in body order, with values in hexadecimal. Bit fields of one byte share a
        // line: A3h in the routing table response is 10 1 00011, hence Entry Type=02, Dyn/Static=1
        // and Port number=03. An index such as Msg Type[1] counts entries from 0, whereas the "+n"
        // label counts bytes of the body.
        Lines rows;
    } cases[] = {
        {"no bytes", {}, {}},
        {"header only", {0xDF}, {"+1 Rq=1; D=1; rsvd=0; Instance ID=1F"}},
        {"a request of two bytes", {0x81, 0x02}, {kReq, "+2 Command Code=02 (GetEndpointID)"}},
        {"a response of two bytes: no completion code",
         {0x01, 0x02},
         {kRsp, "+2 Command Code=02 (GetEndpointID)"}},
        {"SetEndpointID request, EID 00 illegal",
         {0x81, 0x01, 0x01, 0x00},
         {kReq, "+2 Command Code=01 (SetEndpointID)", "+3 rsvd=00; Operation=01",
          "+4 Endpoint ID=00 (illegal)"}},
        {"SetEndpointID request, EID FF illegal, trailing bytes",
         {0x81, 0x01, 0x00, 0xFF, 0xAA, 0xBB},
         {kReq, "+2 Command Code=01 (SetEndpointID)", "+3 rsvd=00; Operation=00",
          "+4 Endpoint ID=FF (illegal)", "+5 Payload=2 bytes"}},
        {"SetEndpointID request cut after its first byte: no Payload row",
         {0x81, 0x01, 0x02},
         {kReq, "+2 Command Code=01 (SetEndpointID)", "+3 rsvd=00; Operation=02"}},
        {"SetEndpointID response",
         {0x01, 0x01, 0x00, 0x11, 0x0A, 0x04},
         {kRsp, "+2 Command Code=01 (SetEndpointID)", "+3 Completion Code=00 (SUCCESS)",
          "+4 rsvd=00; EID assignment status=01; rsvd=00; EID allocation status=01", "+5 EID Setting=0A",
          "+6 EID Pool Size=04"}},
        {"GetEndpointID response",
         {0x01, 0x02, 0x00, 0x0A, 0x12, 0x01},
         {kRsp, "+2 Command Code=02 (GetEndpointID)", "+3 Completion Code=00 (SUCCESS)", "+4 Endpoint ID=0A",
          "+5 rsvd=00; Endpoint Type=01; rsvd=00; Endpoint ID Type=02",
          "+6 Medium-Specific Info rsvd[7:1]=00; Fairness arbitration support[0]=1"}},
        {"GetMessageTypeSupport response: count 2, five type bytes",
         {0x01, 0x05, 0x00, 0x02, 0x00, 0x01, 0x05, 0x06, 0x7E},
         {kRsp, "+2 Command Code=05 (GetMessageTypeSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Msg Type Count=02", "+5 Msg Type[0]=00 (MCTP Control)", "+6 Msg Type[1]=01 (PLDM)",
          "+7 Payload=3 bytes"}},
        {"GetMessageTypeSupport response: a count beyond the bytes",
         {0x01, 0x05, 0x00, 0xFF, 0x05},
         {kRsp, "+2 Command Code=05 (GetMessageTypeSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Msg Type Count=FF", "+5 Msg Type[0]=05 (SPDM)"}},
        {"GetMCTPVersionSupport response: one entry of six bytes",
         {0x01, 0x04, 0x00, 0x01, 0xF1, 0xF3, 0xF1, 0x00, 0xAA, 0xBB},
         {kRsp, "+2 Command Code=04 (GetMCTPVersionSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Version Entry Count=01", "+5 Major[0]=F1", "+6 Minor[0]=F3", "+7 Update[0]=F1",
          "+8 Vozav[0]=00", "+9 Payload=2 bytes"}},
        {"GetMCTPVersionSupport response: a cut entry is not decoded",
         {0x01, 0x04, 0x00, 0x02, 0xF1, 0xF3},
         {kRsp, "+2 Command Code=04 (GetMCTPVersionSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Version Entry Count=02", "+5 Payload=2 bytes"}},
        {"completion 80h refined for command 04h",
         {0x01, 0x04, 0x80},
         {kRsp, "+2 Command Code=04 (GetMCTPVersionSupport)",
          "+3 Completion Code=80 (message type number not supported)"}},
        {"completion 80h refined for command 09h",
         {0x01, 0x09, 0x80},
         {kRsp, "+2 Command Code=09 (RoutingInfoUpdate)",
          "+3 Completion Code=80 (insufficient space in routing table)"}},
        {"completion 80h of another command; a reserved completion",
         {0x01, 0x05, 0x80},
         {kRsp, "+2 Command Code=05 (GetMessageTypeSupport)", "+3 Completion Code=80 (COMMAND_SPECIFIC)"}},
        {"GetVendorMessageSupport response, IANA",
         {0x01, 0x06, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x57, 0x12, 0x34, 0x56},
         {kRsp, "+2 Command Code=06 (GetVendorMessageSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Vendor ID Set Selector=00", "+5 Vendor ID Format=01 (IANA)", "+6 IANA Enterprise No=00",
          "+7 IANA Enterprise No=00", "+8 IANA Enterprise No=01", "+9 IANA Enterprise No=57",
          "+10 16-bit value/bitfield=12", "+11 16-bit value/bitfield=34", "+12 Payload=1 bytes"}},
        {"GetVendorMessageSupport response, PCI",
         {0x01, 0x06, 0x00, 0xFF, 0x00, 0x80, 0x86, 0x00},
         {kRsp, "+2 Command Code=06 (GetVendorMessageSupport)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Vendor ID Set Selector=FF", "+5 Vendor ID Format=00 (PCI)", "+6 PCI Vendor ID=80",
          "+7 PCI Vendor ID=86", "+8 16-bit value/bitfield=00"}},
        {"discovery commands: the name and one Payload row",
         {0x81, 0x0B, 0x01, 0x02},
         {kReq, "+2 Command Code=0B (PrepareForEndpointDiscovery)", "+3 Payload=2 bytes"}},
        {"a reserved command",
         {0x01, 0x15, 0x06, 0x09},
         {kRsp, "+2 Command Code=15 (Reserved)", "+3 Completion Code=06 (Reserved)", "+4 Payload=1 bytes"}},
        {"RoutingInfoUpdate request: a count beyond the bytes, a cut entry",
         {0x81, 0x09, 0x03, 0x21, 0x02, 0x10, 0x3A, 0x05, 0x04},
         {kReq, "+2 Command Code=09 (RoutingInfoUpdate)", "+3 Count of update entries=03",
          "+4 rsvd=02; Entry Type[0]=01", "+5 Size of EID Range=02", "+6 First EID in Range=10",
          "+7 Physical Address=3A", "+8 rsvd=00; Entry Type[1]=05", "+9 Size of EID Range=04"}},
        {"GetRoutingTableEntries response: an address size beyond the bytes",
         {0x01, 0x0A, 0x00, 0xFF, 0x02, 0x01, 0x20, 0xA3, 0x01, 0x02, 0x09, 0x3A},
         {kRsp, "+2 Command Code=0A (GetRoutingTableEntries)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Next Entry Handle=FF (no more)", "+5 Number of entries=02", "+6 Size of EID range[0]=01",
          "+7 Starting EID=20", "+8 Entry Type=02; Dyn/Static=1; Port number=03",
          "+9 PHY-Transport Binding ID=01", "+10 PHY-Media Type ID=02", "+11 Physical Address Size=09",
          "+12 Physical Address=3A"}},
        {"QueryHop response",
         {0x01, 0x0F, 0x00, 0x09, 0xFF, 0x00, 0x40, 0x01, 0x00},
         {kRsp, "+2 Command Code=0F (QueryHop)", "+3 Completion Code=00 (SUCCESS)", "+4 Next Bridge EID=09",
          "+5 Message Type=FF (all message types)", "+6 Max Incoming Txn Unit[15:8]=00",
          "+7 Max Incoming Txn Unit[7:0]=40", "+8 Max Outgoing Txn Unit[15:8]=01",
          "+9 Max Outgoing Txn Unit[7:0]=00"}},
        {"ResolveUUID request: sixteen UUID bytes and the first entries",
         {0x81, 0x10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x00, 0xEE},
         {kReq,
          "+2 Command Code=10 (ResolveUUID)",
          "+3 UUID[0]=00",
          "+4 UUID[1]=01",
          "+5 UUID[2]=02",
          "+6 UUID[3]=03",
          "+7 UUID[4]=04",
          "+8 UUID[5]=05",
          "+9 UUID[6]=06",
          "+10 UUID[7]=07",
          "+11 UUID[8]=08",
          "+12 UUID[9]=09",
          "+13 UUID[10]=0A",
          "+14 UUID[11]=0B",
          "+15 UUID[12]=0C",
          "+16 UUID[13]=0D",
          "+17 UUID[14]=0E",
          "+18 UUID[15]=0F",
          "+19 Entry Handle=00 (first entries)",
          "+20 Payload=1 bytes"}},
        {"RequestTxRateLimit response: four-byte groups",
         {0x01, 0x12, 0x00, 1, 2, 3, 4, 5, 6, 7, 8},
         {kRsp, "+2 Command Code=12 (RequestTxRateLimit)", "+3 Completion Code=00 (SUCCESS)",
          "+4 EID TX Burst Size[31:24]=01", "+5 EID TX Burst Size[23:16]=02", "+6 EID TX Burst Size[15:8]=03",
          "+7 EID TX Burst Size[7:0]=04", "+8 EID TX Data Rate Limit[31:24]=05",
          "+9 EID TX Data Rate Limit[23:16]=06", "+10 EID TX Data Rate Limit[15:8]=07",
          "+11 EID TX Data Rate Limit[7:0]=08"}},
        {"UpdateRateLimit request: a three-byte group",
         {0x81, 0x13, 1, 2, 3, 4},
         {kReq, "+2 Command Code=13 (UpdateRateLimit)", "+3 EID TX Burst Size[23:16]=01",
          "+4 EID TX Burst Size[15:8]=02", "+5 EID TX Burst Size[7:0]=03",
          "+6 EID TX Data Rate Limit[31:24]=04"}},
        {"QuerySupportedInterfaces response",
         {0x01, 0x14, 0x00, 0x02, 0x01, 0x08, 0x03},
         {kRsp, "+2 Command Code=14 (QuerySupportedInterfaces)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Supported Interfaces Count=02", "+5 Interface Type[0]=01", "+6 Interface EID[0]=08",
          "+7 Interface Type[1]=03"}},
        {"a transport-specific request lists every byte after the PHY bytes",
         {0x81, 0xF3, 0x01, 0x02, 0xAA, 0xBB},
         {kReq, "+2 Command Code=F3 (TransportSpecific)", "+3 PHY-Transport Binding ID=01",
          "+4 PHY-Media Type ID=02", "+5 Transport Specific Data=AA", "+6 Transport Specific Data=BB"}},
        {"a transport-specific response: one Payload row",
         {0x01, 0xFF, 0x00, 0xAA, 0xBB},
         {kRsp, "+2 Command Code=FF (TransportSpecific)", "+3 Completion Code=00 (SUCCESS)",
          "+4 Payload=2 bytes"}},
    };
    // EXPECT lets the remaining cases run after a failure. In this scope rows is the helper
    // function; the member of the same name is reached only through c. The base offset stays at
    // its default of 1, which the expected labels rely on.
    for (const Case& c : cases)
        EXPECT_EQ(c.rows, rows(c.body)) << c.name;
}

// QueryRateLimit: 27 bytes end with the split flag byte, more bytes in a
// Payload row; the diagram offset comes from the caller.
TEST(MCTPControl, QueryRateLimit) {
    // A response header, command 11h and completion code 00. These three bytes take rows 0 to 2 of
    // the result, so the rate fields start at row 3.
    Bytes body = {0x01, 0x11, 0x00};
    // Each data byte holds its own index, so the value in a row tells which byte was read for it.
    // Byte i lands in row 3 + i with the label 7 + 3 + i: byte 16 is row 19, "+26", value 10 in
    // hexadecimal.
    for (int i = 0; i < 26; ++i)
        body.push_back(quint8(i));
    // The 27th data byte, with both low bits set so that the two one-bit flags read 1 and the
    // reserved bits above them read 0.
    body.push_back(0x03);
    // One byte beyond the layout, which has to show up as "Payload=1 bytes" instead of being
    // dropped.
    body.push_back(0xEE);
    const Lines r = rows(body, 7);
    // Three leading rows, 26 byte rows, the flag row and the Payload row make 31. ASSERT stops the
    // test here on a mismatch, because the lines below index r up to 30.
    ASSERT_EQ(31u, r.size());
    EXPECT_EQ("+10 Rx Buffer Size[31:24]=00", r[3]);
    EXPECT_EQ("+18 Max Supported TX Rate[31:24]=08", r[11]);
    EXPECT_EQ("+26 Max Supported Burst Size[23:16]=10", r[19]);
    EXPECT_EQ("+35 Present TX Data Rate[7:0]=19", r[28]);
    EXPECT_EQ("+36 rsvd=00; Transmit Rate limiting=1; Rate limiting Support=1", r[29]);
    EXPECT_EQ("+37 Payload=1 bytes", r[30]);
    // One byte short of the flag byte: the groups only.
    body.resize(3 + 26);
    // The body now has 29 bytes, so its last one has index 28 and the label 7 + 28 = 35. That row
    // being the last shows that neither a flag row nor a Payload row is made up for missing bytes.
    EXPECT_EQ("+35 Present TX Data Rate[7:0]=19", rows(body, 7).back());
}

// Probes the name functions at the edges of their ranges, apart from any message body.
TEST(MCTPControl, Names) {
    EXPECT_EQ("Reserved", controlCommandName(0x00).toStdString());
    // 14h is the last named code before a reserved gap: the table above expects Reserved for 15h.
    EXPECT_EQ("QuerySupportedInterfaces", controlCommandName(0x14).toStdString());
    // EFh and F0h sit on either side of the border between reserved and transport-specific
    // commands; a range check that is off by one fails one of these two lines.
    EXPECT_EQ("Reserved", controlCommandName(0xEF).toStdString());
    EXPECT_EQ("TransportSpecific", controlCommandName(0xF0).toStdString());
    EXPECT_EQ("ERROR_UNSUPPORTED_CMD", completionCodeName(0x05).toStdString());
    // 7Fh lies just below 80h, where the command-specific completion codes begin, and FFh is the
    // end of that range.
    EXPECT_EQ("Reserved", completionCodeName(0x7F).toStdString());
    EXPECT_EQ("COMMAND_SPECIFIC", completionCodeName(0xFF).toStdString());
    // The refined texts belong to a pair of command and code. For command 04h, 80h has a text of
    // its own, as the table above shows, but 81h falls back to the general name.
    EXPECT_EQ("COMMAND_SPECIFIC", controlCompletionName(0x04, 0x81).toStdString());
}

} // namespace
