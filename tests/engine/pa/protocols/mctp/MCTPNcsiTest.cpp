// The NC-SI and Ethernet rows of the MCTP byte diagram and their name
// tables.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPNcsi.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using mctptest::Bytes;
using Lines = std::vector<std::string>;

// A control packet: the 16-byte header (package 1, channel 1), the payload
// bytes given, then the tail (padding, checksum, trailing bytes) as given.
Bytes ncsi(int type, int b6, int b7, const Bytes& payload, const Bytes& tail = {}) {
    // The payload length is not derived from the payload: b6 and b7 go in as given, so a case can
    // claim a length its body does not have. 0x21 holds the package in its top three bits and the
    // channel in the low five, 1 and 1.
    Bytes b = {0x00, 0x01, 0x00, 0x05, quint8(type), 0x21, quint8(b6), quint8(b7), 0, 0, 0, 0, 0, 0, 0, 0};
    b.insert(b.end(), payload.begin(), payload.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// The parentheses ask for n bytes of value 0; braces would be read as a list of two bytes.
Bytes zeros(int n) {
    return Bytes(size_t(n), 0);
}

using Case = mctptest::RowCase;

// Fields appear only once the bytes they need are there. A length the body cannot hold leaves what
// is present as one payload row, and padding and checksum are recognised only when both fit. With
// a length of 5 that takes 5 + 3 + 4 = 12 bytes after the header; with 11, all of them become
// payload.
TEST(MCTPNcsi, ControlPackets) {
    // Four different bytes, so a checksum read in the wrong order cannot pass as 1f2e3d4c.
    const Bytes cs = {0x1F, 0x2E, 0x3D, 0x4C};
    // The source of the case cut to seven bytes. That case expects six rows and no +7, because the
    // seventh byte carries the upper length bits and is not shown without the eighth.
    const Bytes header = ncsi(0x0A, 0, 0, {});
    // Each case gives a title, the bytes, the number of rows, texts that must appear and texts
    // that must not. The number counts rows, not bytes, as a run of payload or padding is a single
    // row: a payload of five gives 16 header rows, 1 payload, 1 padding and 4 checksum, 22 in all.
    // In the Get Link Status titles, "end" is the header's 16 bytes plus the payload length: a
    // length of 10 ends at 26, which covers the link status up to 24 but not the next word up to
    // 28.
    const Case cases[] = {
        {"empty", {}, 0, {}, {}},
        {"one byte", {0x07}, 1, {"+1 MC ID=07"}, {}},
        {"seven bytes stop before the length",
         Bytes(header.begin(), header.begin() + 7),
         6,
         {"+2 Header Revision=01", "+4 Instance ID=05",
          "+5 Rsp=0; Control Packet Type=0A (Req) Get Link Status", "+6 Pkg=1; Channel=1"},
         {"+7"}},
        {"command without payload, checksum found",
         ncsi(0x0A, 0, 0, {}, cs),
         20,
         {"+7 Flags[7:4]=0; Payload Length[11:8]=0 (len=0)", "+8 Payload Length[7:0]=0 (0000h)",
          "+9 Reserved Byte 0=00", "+16 Reserved Byte 7=00", "+17 Checksum[31:24]=1F  (=1f2e3d4ch)",
          "+18 Checksum[23:16]=2E", "+20 Checksum[7:0]=4C"},
         {"+17 Control Packet Payload", "+17 Payload Padding", "+21"}},
        {"command without payload, trailing bytes",
         ncsi(0x0A, 0, 0, {}, {0x1F, 0x2E, 0x3D, 0x4C, 9, 9, 9}),
         21,
         {"+21 Pad=3 bytes"},
         {}},
        {"payload of five: padding and a zero checksum",
         ncsi(0x01, 0, 5, zeros(5), zeros(7)),
         22,
         {"+17 Control Packet Payload=5 bytes", "+22 Payload Padding=3 bytes",
          "+25 Checksum[31:24]=00  (=00000000h (0 = not implemented))"},
         {}},
        {"payload of five cut a byte short of the checksum",
         ncsi(0x01, 0, 5, zeros(5), zeros(6)),
         17,
         {"+17 Control Packet Payload=11 bytes"},
         {"+22", "+25"}},
        {"poll indication, a twelve-bit length the body cannot hold",
         ncsi(0x01, 0x11, 0x35, zeros(4)),
         17,
         {"+7 Flags[7:4]=1 (Poll Ind.); Payload Length[11:8]=1 (len=309)",
          "+8 Payload Length[7:0]=53 (0135h)", "+17 Control Packet Payload=4 bytes"},
         {}},
        {"7F is a command without a name",
         ncsi(0x7F, 0, 0, {}),
         16,
         {"+5 Rsp=0; Control Packet Type=7F (Req)"},
         {}},
        {"unnamed response",
         ncsi(0x8F, 0, 4, {0x01, 0x05, 0x80, 0x01}, zeros(4)),
         24,
         {"+5 Rsp=1; Control Packet Type=8F (Rsp)", "+17 Response Code[15:8]=01  (=0105h)",
          "+18 Response Code[7:0]=05", "+19 Reason Code[15:8]=80  (=8001h OEM/Vendor Reason)",
          "+20 Reason Code[7:0]=01"},
         {}},
        {"AEN with link status change",
         ncsi(0xFF, 0, 8, {0, 0, 0, 0x00, 1, 2, 3, 4}, zeros(4)),
         25,
         {"+5 Rsp=1; Control Packet Type=FF AEN", "+7 Reserved=00", "+8 Payload Length=8 (08h)",
          "+17 Reserved=00", "+19 Reserved=00", "+20 AEN Type=00 (Link Status Change)",
          "+21 AEN Data=4 bytes", "+25 Checksum[31:24]=00  (=00000000h (0 = not implemented))"},
         {}},
        {"AEN of an unnamed type, cut short",
         ncsi(0xFF, 0, 8, {0, 0, 0, 0x20}),
         20,
         {"+20 AEN Type=20"},
         {"+21"}},
        {"Get Link Status response, end 21: codes only",
         ncsi(0x8A, 0, 5, {0, 0, 0, 0, 0x41}, zeros(7)),
         25,
         {"+5 Rsp=1; Control Packet Type=8A (Rsp) Get Link Status",
          "+17 Response Code[15:8]=00  (=0000h COMMAND_COMPLETED)",
          "+19 Reason Code[15:8]=00  (=0000h NO_ERROR)", "+22 Payload Padding=3 bytes"},
         {"+21"}},
        {"Get Link Status response, end 26: link status only",
         ncsi(0x8A, 0, 10, {0, 0, 0, 0, 0x00, 0x00, 0xA0, 0x41, 7, 7}, zeros(6)),
         29,
         {"+21 Link Status[31:24]=00  (=0000a041h)", "+23 Link Status[15:8]=A0", "+24 Link Status[7:0]=41",
          "+27 Payload Padding=2 bytes"},
         {"+25", "+26"}},
        {"Get Link Status response, whole with a tail",
         ncsi(0x8A, 0, 18, {0, 0, 0, 0, 0, 0, 0xA0, 0x41, 1, 2, 3, 4, 0xDE, 0xAD, 0xBE, 0xEF, 8, 9},
              zeros(6)),
         38,
         {"+25 Other Indications[31:24]=01  (=01020304h)", "+29 OEM Link Status[31:24]=DE  (=deadbeefh)",
          "+32 OEM Link Status[7:0]=EF", "+33 Response Payload (tail)=2 bytes",
          "+35 Payload Padding=2 bytes"},
         {}},
        {"OEM response too short for its manufacturer",
         ncsi(0xD0, 0, 6, {0, 0, 0, 0, 1, 2}, zeros(6)),
         26,
         {"+21 Response Payload=2 bytes"},
         {"+21 Manufacturer"}},
        {"OEM response with return data",
         ncsi(0xD0, 0, 12, {0, 0, 0, 0, 0x00, 0x00, 0x01, 0x57, 1, 2, 3, 4}, zeros(4)),
         29,
         {"+21 Manufacturer ID[31:24]=00  (=00000157h)", "+24 Manufacturer ID[7:0]=57",
          "+25 Return Data=4 bytes"},
         {}},
    };
    for (const Case& c : cases)
        mctptest::checkRows(decodeNcsiMessage, c);

    // Widths and colours of the rows that are not one whole byte.
    MCTPFieldTable t;
    // A response header with nothing after it: flags 1, length 0. It must give its sixteen rows
    // and no code rows.
    const Bytes b = ncsi(0x8A, 0x10, 0, {});
    decodeNcsiMessage(t, b.data(), int(b.size()), 1);
    // Fatal, because the lines below index into the table. The index is one less than the label,
    // so t[4] is the row +5.
    ASSERT_EQ(16, t.size());
    // The packet type byte splits into the response bit and seven bits of type.
    EXPECT_EQ(1, t[4].fields.at(0).bits);
    EXPECT_EQ(7, t[4].fields.at(1).bits);
    EXPECT_EQ(QStringLiteral("#FCF3CF"), t[4].fields.at(1).colour);
    // Package and channel share one byte as three and five bits.
    EXPECT_EQ(3, t[5].fields.at(0).bits);
    EXPECT_EQ(5, t[5].fields.at(1).bits);
    EXPECT_EQ(QStringLiteral("#FFFFFF"), t[5].fields.at(1).colour);
    // The lower half of the flags byte, which holds bits 11 to 8 of the payload length.
    EXPECT_EQ(4, t[6].fields.at(1).bits);
}

TEST(MCTPNcsi, EthernetFrames) {
    // Twelve bytes of addresses, so whatever a case appends starts at +13.
    const Bytes macs = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    // The appended bytes begin with the EtherType, or with the TPID of a tag where the case has
    // one.
    const auto frame = [&macs](const Bytes& rest) {
        Bytes b = macs;
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    // A tag takes four bytes, TPID then TCI, and at most two are taken as tags: a third 8100 is
    // reported as the EtherType, named VLAN. The TCI splits into 3, 1 and 12 bits: 600A gives PCP
    // 3, DEI 0, VID 10, and F123 gives PCP 7, DEI 1, VID 0x123 = 291. A two-byte value cut after
    // its first byte still has a row for that byte, but without the combined value in parentheses.
    const Case cases[] = {
        {"empty", {}, 0, {}, {}},
        {"cut in the source address",
         Bytes(macs.begin(), macs.begin() + 8),
         8,
         {"+1 Destination Address[47:40]=02", "+6 Destination Address[7:0]=55", "+7 Source Address[47:40]=0A",
          "+8 Source Address[39:32]=0B"},
         {}},
        {"thirteen bytes: the EtherType without its value",
         frame({0x08}),
         13,
         {"+12 Source Address[7:0]=0F", "+13 Ethertype[15:8]=08"},
         {}},
        {"untagged IPv4",
         frame({0x08, 0x00, 1, 2, 3}),
         15,
         {"+13 Ethertype[15:8]=08  (=0800h IPv4)", "+14 Ethertype[7:0]=00", "+15 Ethernet Payload=3 bytes"},
         {}},
        {"one 802.1Q tag, unnamed EtherType",
         frame({0x81, 0x00, 0x60, 0x0A, 0x12, 0x34}),
         18,
         {"+13 L2 Tag TPID[15:8]=81  (=8100h 802.1Q)", "+14 L2 Tag TPID[7:0]=00",
          "+15 L2 Tag TCI[15:8]=60  (PCP 3, DEI 0, VID 10)", "+16 L2 Tag TCI[7:0]=0A",
          "+17 Ethertype[15:8]=12  (=1234h)", "+18 Ethertype[7:0]=34"},
         {"+19"}},
        {"802.1ad then 802.1Q; a third tag is the EtherType",
         frame({0x88, 0xA8, 0xF1, 0x23, 0x81, 0x00, 0x00, 0x01, 0x81, 0x00, 9}),
         23,
         {"+13 L2 Tag TPID[15:8]=88  (=88A8h 802.1ad)", "+15 L2 Tag TCI[15:8]=F1  (PCP 7, DEI 1, VID 291)",
          "+17 L2 Tag TPID[15:8]=81  (=8100h 802.1Q)", "+21 Ethertype[15:8]=81  (=8100h VLAN)",
          "+23 Ethernet Payload=1 bytes"},
         {}},
        {"tag cut after its third byte",
         frame({0x81, 0x00, 0x60}),
         15,
         {"+15 L2 Tag TCI[15:8]=60"},
         {"+13 Ethertype", "+16"}},
        {"tag cut after its TPID", frame({0x88, 0xA8}), 14, {"+14 L2 Tag TPID[7:0]=A8"}, {"+15"}},
    };
    for (const Case& c : cases)
        mctptest::checkRows(decodeEthernetMessage, c);
}

TEST(MCTPNcsi, NameTables) {
    // Hides the file's Case alias inside this test. The names are looked up while the array is
    // being built, so the loop only compares.
    struct Case {
        QString got;
        const char* expected;
    } cases[] = {
        {ncsiCommandName(0x00), "Clear Initial State"},
        {ncsiCommandName(0x62), "Send NC SPDM Reply"},
        {ncsiCommandName(0x7F), "AEN"},
        {ncsiCommandName(0x0F), ""},
        {ncsiCommandName(0x80), ""},
        {ncsiCommandName(-1), ""},
        {ncsiResponseCodeName(0x0004), "DELAYED_RESPONSE"},
        {ncsiResponseCodeName(0x0105), ""},
        {ncsiResponseCodeName(0x8000), "OEM/Vendor Response"},
        {ncsiResponseCodeName(0x10000), "COMMAND_COMPLETED"}, // low 16 bits
        {ncsiReasonCodeName(0x4C01), "Abort Transfer"},
        {ncsiReasonCodeName(0x4D01), "Abort Transfer"},
        {ncsiReasonCodeName(0x4D04), ""},
        {ncsiReasonCodeName(0x0906), "Link Command Failed-Hardware Access Error"},
        {ncsiReasonCodeName(0x0A06), "Link Command Failed/Hardware Access Error"},
        {ncsiReasonCodeName(0x8001), "OEM/Vendor Reason"},
        {ncsiAenTypeName(0x09), "Thermal Shutdown Event"},
        {ncsiAenTypeName(0x73), "Transport-specific AEN"},
        {ncsiAenTypeName(0x6F), ""},
        {ncsiAenTypeName(0x85), "OEM AEN"},
        {etherTypeName(0x88F7), "PTP"},
        {etherTypeName(0x1234), ""},
    };
    // An expected empty text also matches a null QString, so a lookup may return either for an
    // unknown code.
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), c.got);
    // Looked up on the capture worker for every record: the same shared
    // text each time, never a new one.
    EXPECT_EQ(ncsiCommandName(0x0A).constData(), ncsiCommandName(0x0A).constData());
    // Two different codes from the vendor range must point at one buffer. Both temporaries live
    // until the comparison is done, so separately built texts could not share an address by
    // chance.
    EXPECT_EQ(ncsiReasonCodeName(0x8001).constData(), ncsiReasonCodeName(0x9000).constData());
}

// The frames scapy builds, as tshark dissects them and as the decoders lay
// them out: one line a frame of the codes, lengths and tags.
const char* const kScapyFrames = R"(
import sys
from scapy.all import Ether, Raw, Dot1Q, wrpcap
from scapy.layers.l2 import Dot1AD
def ncsi(t, b6, b7, body):
    h = bytes([0, 1, 0, 5, t, 0x21, b6, b7]) + bytes(8)
    return Ether(dst='ff:ff:ff:ff:ff:ff', src='02:11:22:33:44:55', type=0x88f8) / Raw(h + body)
frames = [
    ncsi(0x8a, 0, 20, bytes([0, 1, 0x80, 1, 0, 0, 0xa0, 0x41]) + bytes(12) + bytes([0x1f, 0x2e, 0x3d, 0x4c])),
    ncsi(0x80, 0, 4, bytes([0, 0, 0, 0]) + bytes(4)),
    ncsi(0x89, 0, 4, bytes([0, 1, 0x09, 0x05]) + bytes(4)),
    ncsi(0x01, 0, 4, bytes([0, 0, 0, 1]) + bytes(4)),
    ncsi(0xff, 0, 4, bytes([0, 0, 0, 0x01]) + bytes(4)),
    Ether(dst='02:00:00:00:00:01', src='02:00:00:00:00:02', type=0x0800) / Raw(b'abc'),
    Ether(dst='02:00:00:00:00:01', src='02:00:00:00:00:02') / Dot1Q(prio=3, vlan=10, type=0x1234) / Raw(b'x'),
    Ether(dst='02:00:00:00:00:01', src='02:00:00:00:00:02') / Dot1AD(prio=7, id=1, vlan=291)
        / Dot1Q(vlan=1, type=0x86dd) / Raw(b'xy'),
]
wrpcap(sys.argv[1], frames)
)";

// Returns the first capture of the first row that matches, or -1 when none does. That is also what
// theirs uses for an empty column, so a field absent on both sides compares equal. Base 16 is the
// default because the codes are shown in hex; the lengths need base 10.
int firstInt(const std::vector<std::string>& rows, const char* pattern, int base = 16) {
    const QRegularExpression re(QString::fromLatin1(pattern));
    for (const std::string& line : rows) {
        const QRegularExpressionMatch m = re.match(QString::fromStdString(line));
        if (m.hasMatch())
            return m.captured(1).toInt(nullptr, base);
    }
    return -1;
}

// Collects one number from each matching row, in row order. The caller picks the capture group,
// since the pattern for the types spends its first group on the label.
QList<int> allInts(const std::vector<std::string>& rows, const char* pattern, int group, int base) {
    const QRegularExpression re(QString::fromLatin1(pattern));
    QList<int> out;
    for (const std::string& line : rows) {
        const QRegularExpressionMatch m = re.match(QString::fromStdString(line));
        if (m.hasMatch())
            out << m.captured(group).toInt(nullptr, base);
    }
    return out;
}

// An empty list gives an empty text, so an untagged frame reads "vid=" on both sides.
QString joined(const QList<int>& v) {
    QStringList s;
    for (int x : v)
        s << QString::number(x);
    return s.join(QLatin1Char(','));
}

// Writes a frame as the same line of text that theirs builds from the tshark columns, so the two
// can be compared as strings. The numbers are read back from the rendered rows, which puts the row
// texts under test as well; a change in their wording must be followed in these patterns.
QString ours(const QByteArray& frame) {
    const auto* b = reinterpret_cast<const quint8*>(frame.constData());
    MCTPFieldTable eth;
    decodeEthernetMessage(eth, b, frame.size(), 0);
    const std::vector<std::string> e = mctptest::describeRows(eth);
    // The types in frame order: each TPID, then the EtherType.
    QList<int> types = allInts(e, "^\\+\\d+ (L2 Tag TPID|Ethertype)\\[15:8\\]=\\w\\w  \\(=(\\w{4})h", 2, 16);
    // Takes the outermost type out of the list and leaves the inner ones. A frame with 88A8, 8100
    // and 86DD gives eth 88A8 and etype 86DD; an untagged frame leaves the list empty, and etype
    // falls back to the outer type.
    const int outer = types.isEmpty() ? -1 : types.takeFirst();
    QString line = QStringLiteral("eth=%1 vid=%2 pcp=%3 dei=%4 etype=%5")
                       .arg(outer)
                       .arg(joined(allInts(e, "TCI\\[15:8\\]=.*VID (\\d+)\\)", 1, 10)))
                       .arg(joined(allInts(e, "TCI\\[15:8\\]=.*PCP (\\d+),", 1, 10)))
                       .arg(joined(allInts(e, "TCI\\[15:8\\]=.*DEI (\\d+),", 1, 10)))
                       .arg(types.isEmpty() ? outer : types.last());
    // The outermost type has to match, so the packet starts right after the 14 bytes of addresses
    // and EtherType, with no tag between.
    if (outer == 0x88F8) {
        MCTPFieldTable t;
        decodeNcsiMessage(t, b + 14, frame.size() - 14, 0);
        const std::vector<std::string> n = mctptest::describeRows(t);
        // Reads only the low eight bits of the length, so frames in the script must keep their
        // payload length below 256. A length of 309 would be read here as 53.
        int plen = firstInt(n, "Payload Length\\[7:0\\]=(\\d+)", 10);
        // An AEN shows its length in a single row without bit ranges, which the first pattern does
        // not match.
        if (plen < 0)
            plen = firstInt(n, "Payload Length=(\\d+)", 10);
        line += QStringLiteral(" type=%1 plen=%2 resp=%3 reason=%4 aen=%5")
                    .arg(firstInt(n, "Control Packet Type=(\\w\\w)"))
                    .arg(plen)
                    .arg(firstInt(n, "Response Code\\[15:8\\]=\\w\\w  \\(=(\\w{4})h"))
                    .arg(firstInt(n, "Reason Code\\[15:8\\]=\\w\\w  \\(=(\\w{4})h"))
                    .arg(firstInt(n, "AEN Type=(\\w\\w)"));
    }
    return line;
}

// The indexes are the positions of the -e options in the test below, from 0 for eth.type to 13 for
// ncsi.type.code. A field added there has to go at the end, or the numbers here must move with it.
QString theirs(const QString& tsv) {
    const QStringList f = tsv.split(QLatin1Char('\t'));
    // A field that occurs more than once in a frame arrives as one column with commas. Base 0
    // accepts both 0x-prefixed hex and plain decimal, and an empty or absent column gives an empty
    // list.
    const auto ints = [&f](int i) {
        QList<int> v;
        if (i < f.size() && !f.at(i).isEmpty())
            for (const QString& x : f.at(i).split(QLatin1Char(',')))
                v << x.toInt(nullptr, 0);
        return v;
    };
    const auto one = [&ints](int i) {
        const QList<int> v = ints(i);
        return v.isEmpty() ? -1 : v.first();
    };
    // A service tag is its own protocol there, ahead of the customer tags.
    const QList<int> etypes = ints(4);
    // Columns 10 to 12 belong to the service tag and go in front, which gives the order on the
    // wire: the frame with both tags reads vid=291,1, as ours finds it.
    QString line = QStringLiteral("eth=%1 vid=%2 pcp=%3 dei=%4 etype=%5")
                       .arg(one(0))
                       .arg(joined(ints(10) + ints(1)))
                       .arg(joined(ints(11) + ints(2)))
                       .arg(joined(ints(12) + ints(3)))
                       .arg(etypes.isEmpty() ? one(0) : etypes.last());
    // The same condition as in ours, so both lines gain the packet fields or neither does.
    if (one(0) == 0x88F8)
        line += QStringLiteral(" type=%1 plen=%2 resp=%3 reason=%4 aen=%5")
                    .arg(one(5) >= 0 ? one(5) : one(13)) // an AEN has only the type code
                    .arg(one(6))
                    .arg(one(7))
                    .arg(one(8))
                    .arg(one(9));
    return line;
}

// Checks the decoders against an independent reading of the same bytes: scapy writes a capture,
// tshark prints its fields, and each frame of the file is decoded here as well. Without either
// tool the test is skipped; once the capture exists, a failure of tshark fails the test.
TEST(MCTPNcsi, SameCodesLengthsAndTagsAsTshark) {
    if (!QFile::exists(QStringLiteral("/usr/bin/tshark")))
        GTEST_SKIP() << "tshark is not installed";
    // Removes the directory and the capture in it when the test ends, on the early returns too.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pcap = dir.filePath(QStringLiteral("frames.pcap"));
    QProcess py;
    // The path follows the script text, so the script finds it as sys.argv[1].
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromLatin1(kScapyFrames), pcap});
    // Covers an interpreter that cannot start, a timeout and a script that ends with an error,
    // such as a failed import.
    if (!py.waitForFinished(60000) || py.exitCode() != 0)
        GTEST_SKIP() << "python3-scapy is not installed";

    QProcess ts;
    QStringList args = {QStringLiteral("-r"), pcap, QStringLiteral("-T"), QStringLiteral("fields")};
    // The order of these names fixes the column numbers used in theirs.
    for (const char* f : {"eth.type", "vlan.id", "vlan.priority", "vlan.dei", "vlan.etype", "ncsi.type",
                          "ncsi.plen", "ncsi.resp", "ncsi.reason", "ncsi.aen_type", "ieee8021ad.id",
                          "ieee8021ad.priority", "ieee8021ad.dei", "ncsi.type.code"})
        args << QStringLiteral("-e") << QString::fromLatin1(f);
    // Sets the comma that theirs splits repeated fields on, as for the two tags of a stacked
    // frame.
    args << QStringLiteral("-E") << QStringLiteral("aggregator=,");
    ts.start(QStringLiteral("/usr/bin/tshark"), args);
    ASSERT_TRUE(ts.waitForFinished(60000));
    ASSERT_EQ(0, ts.exitCode()) << ts.readAllStandardError().toStdString();
    // One line for each frame. The newline after the last one would otherwise leave an empty entry
    // and upset the count below.
    const QStringList lines =
        QString::fromUtf8(ts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QFile f(pcap);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    QList<QByteArray> frames;
    // Walks the classic pcap layout: a 24-byte file header, then for each packet a 16-byte record
    // header and its bytes. The loop ends when no whole record header is left.
    for (int at = 24; at + 16 <= file.size();) {
        // The captured length stands 8 bytes into the record header, after the two timestamp
        // words.
        const auto* h = reinterpret_cast<const quint8*>(file.constData() + at + 8);
        // Read as little-endian, lowest byte first. The top byte is widened to unsigned before the
        // shift, so it is not shifted into the sign bit of an int.
        const int size = int(h[0] | h[1] << 8 | h[2] << 16 | quint32(h[3]) << 24);
        frames << file.mid(at + 16, size);
        at += 16 + size;
    }
    // The number of frames in the script's list; a frame added there changes it. The second check
    // makes sure there is a tshark line for each frame, since the loop pairs them by position.
    ASSERT_EQ(8, frames.size());
    ASSERT_EQ(frames.size(), lines.size());
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(theirs(lines.at(i)).toStdString(), ours(frames.at(i)).toStdString()) << "frame " << i;
}

} // namespace
