// The record detail page: message pages from fixture records (cut, expanded,
// PEC verdicts), packet pages of both bindings from decoded transfers, plain
// transfers, short and damaged images, escaping, and the link grammar.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/MCTPRecordDetail.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QModelIndex>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace mctptest;

namespace {

// The comma expression calls registerMCTPOps() while the statics are initialised, ahead of the
// test bodies whose selectProtocol() asks for an MCTP code. The constant itself is never read,
// hence maybe_unused.
[[maybe_unused]] const bool kMCTPDetailRegistered = (registerMCTPOps(), true);

// A message record as the reassembly writes it.
void appendMessage(PARecordList& list, const QByteArray& message, int rx, int cx, int pecError,
                   int seqError) {
    PAReportRecord r;
    // The image is 03, a one-byte length, four zero bytes and then the message. For the single
    // byte 09 it is 03 01 00 00 00 00 09. The length passes through char, so a message must stay
    // below 256 bytes for it to be true.
    r.cells.setBytes(MCTPMessageCell::kRaw,
                     QByteArray::fromHex("03") + char(message.size()) + QByteArray(4, '\0') + message);
    r.cells.setUInt(MCTPMessageCell::kPecReceived, uint(rx));
    r.cells.setUInt(MCTPMessageCell::kPecComputed, uint(cx));
    // The flag is stored apart from the two PEC values, so a test can set an error while received
    // and computed PEC agree. The page words its verdict from that combination.
    r.cells.setUInt(MCTPMessageCell::kPecError, uint(pecError));
    r.cells.setUInt(MCTPMessageCell::kSeqError, uint(seqError));
    list.append(&r);
}

// Joins a list of hand-made records with the decoder and parameters of a live SMBus instance.
// Which rows are unfolded is kept in the decoder's expandedRows, so a link handled by the instance
// changes what the next at() returns, and a new Page starts with no row unfolded.
struct Page {
    PAProtocolInstance instance;
    PARecordList list;
    Page() { instance.selectProtocol(kMCTPOverSMBusCode); }
    // The downcast holds because the constructor has selected an MCTP protocol; the same goes for
    // the cast of param in at().
    cPAMCTP_FWData* decoder() { return static_cast<cPAMCTP_FWData*>(instance.decoder); }
    QString at(int row) {
        // The result of the build is dropped here, so a row without a page comes back as this word
        // and fails a check for expected text.
        QString out = QStringLiteral("untouched");
        mctpBuildRecordDetail(decoder(), &static_cast<cMCTPParam*>(instance.param)->blob(), &list, row, &out);
        return out;
    }
};

const QString kExpand = QStringLiteral("[ -- \u5C55\u958B\u5168\u90E8 -- ]");
const QString kCollapse = QStringLiteral("[ -- \u6536\u5408 -- ]");

TEST(MCTPDetail, MessagePages) {
    Page p;
    // The row count of a page is the message bytes plus one row for the PEC. These three records
    // give 1+1=2, 10+1=11 and 9+1=10 rows, which puts the last two on either side of the folding
    // limit.
    appendMessage(p.list, QByteArray::fromHex("09"), 0x5A, 0x5A, 0, 0);
    // Both PECs are 5A although the error flag is set, so the last packet cannot be the bad one
    // and the page must blame an earlier packet. The record below has differing PECs, 5A against
    // 12, and gets the plain BAD.
    appendMessage(p.list, QByteArray::fromHex("09") + QByteArray::fromHex("010203040506070809"), 0x5A, 0x5A,
                  1, 1);
    appendMessage(p.list, QByteArray::fromHex("10") + QByteArray::fromHex("0102030405060708"), 0x5A, 0x12, 1,
                  0);

    const QString one = p.at(0);
    // The length in the heading leaves out the message-type byte, so a message of 09 alone has 0
    // bytes.
    EXPECT_TRUE(one.contains(
        QStringLiteral("<b>PCIe-MI</b> &nbsp;&middot;&nbsp; MsgType 09h &nbsp;&middot;&nbsp; 0 bytes")));
    EXPECT_TRUE(one.contains(QStringLiteral("<b>+0</b>")));
    EXPECT_TRUE(one.contains(QStringLiteral("PEC = <b>5AH</b>")));
    EXPECT_FALSE(one.contains(QStringLiteral("mctp:toggle")));

    // Eleven rows: the first 8, one for the rest, the last 2.
    const QString cut = p.at(1);
    EXPECT_TRUE(cut.contains(QStringLiteral("(PktSeq discontinuous)")));
    EXPECT_TRUE(cut.contains(QStringLiteral("5AH (exp 5AH, BAD (earlier pkt))")));
    // The eleven rows are +0 to +9 and the PEC. The first eight end at +7 and the last two are +9
    // and the PEC, so +8 is the one row replaced by the dots.
    EXPECT_TRUE(cut.contains(QStringLiteral("<b>+7</b>")));
    EXPECT_FALSE(cut.contains(QStringLiteral("<b>+8</b>")));
    EXPECT_TRUE(cut.contains(QStringLiteral("<b>...</b>")));
    EXPECT_TRUE(cut.contains(QStringLiteral("\u2026 1 more rows \u2026")));
    EXPECT_TRUE(cut.contains(QStringLiteral("<b>+9</b>")));
    // D0 is the byte at +1, so D8 is the ninth body byte, at +9, with the value 09.
    EXPECT_TRUE(cut.contains(QStringLiteral("D8 = <b>09</b>"))); // the field list is whole
    EXPECT_TRUE(cut.contains(
        QStringLiteral("<a href=\"mctp:toggle?row=1\" style=\"color:#1F618D;font-weight:bold;\">") + kExpand +
        QStringLiteral("</a>")));
    // The raw dump belongs to the unfolded page, which makes its heading a handy sign of the state
    // in the checks below.
    EXPECT_FALSE(cut.contains(QStringLiteral("Raw Data")));

    // Handling the link changes state and returns whether it was accepted; it delivers no page.
    // The page has to be built again to show the effect.
    EXPECT_TRUE(p.instance.handleDetailLink(0, QStringLiteral("mctp:toggle?row=1")));
    const QString full = p.at(1);
    EXPECT_TRUE(full.contains(QStringLiteral("<b>+8</b>")));
    EXPECT_TRUE(full.contains(QStringLiteral("Raw Data")));
    EXPECT_TRUE(full.contains(kCollapse));
    // The same link a second time folds the row again, so one link text serves both directions.
    EXPECT_TRUE(p.instance.handleDetailLink(0, QStringLiteral("mctp:toggle?row=1")));
    EXPECT_FALSE(p.at(1).contains(QStringLiteral("Raw Data")));

    // Exactly ten rows: whole, no link; different PECs: BAD.
    const QString ten = p.at(2);
    // Nine message bytes, +0 to +8, and the PEC make ten rows. Folding these would hide a row
    // without making the page shorter, as the dots take a row themselves.
    EXPECT_TRUE(ten.contains(QStringLiteral("<b>+8</b>")));
    EXPECT_FALSE(ten.contains(QStringLiteral("mctp:toggle")));
    EXPECT_TRUE(ten.contains(QStringLiteral("5AH (exp 12H, BAD)")));
}

TEST(MCTPDetail, BodiesOfPldmNcsiAndEthernetGoToTheirDecoders) {
    Page p;
    // Type 01 with the body 81 02 11 34 12: the third body byte, 11, is the command the page must
    // name.
    appendMessage(p.list,
                  QByteArray::fromHex("01"
                                      "810211"
                                      "3412"),
                  0x5A, 0x5A, 0, 0);
    // Type 03, whose body starts directly with the destination address, so the first field name of
    // that decoder is enough to recognise it.
    appendMessage(p.list,
                  QByteArray::fromHex("03"
                                      "0211223344"),
                  0x5A, 0x5A, 0, 0);
    EXPECT_TRUE(p.at(0).contains(QStringLiteral("11 (GetSensorReading)")));
    EXPECT_TRUE(p.at(0).contains(QStringLiteral("SensorID")));
    // Dn is the label of a body byte without a field of its own. Its absence shows that the body
    // decoder took the bytes and the generic rows did not.
    EXPECT_FALSE(p.at(0).contains(QStringLiteral("D0")));
    EXPECT_TRUE(p.at(1).contains(QStringLiteral("Destination Address[47:40]")));

    // A first packet: the decoder labels its rows from the body's offset in
    // the packet (the SMBus binding puts it at 9).
    Capture cap;
    // The flags C8h are SOM, EOM and TO with tag 0, so this one packet holds the whole message.
    // The eight bytes from address to flags take offsets 0 to 7 and the type byte 02 takes 8,
    // which puts the body at 9. The command 8A is 0A with the response bit 80h.
    capture(cap, kMCTPOverSMBusCode,
            segment(smbusPacket(0x2C, 0x10, 0x1D, 0x08, 0xC8, {0x02, 0x07, 0x01, 0x00, 0x05, 0x8A})),
            nullptr);
    ASSERT_EQ(1u, cap.packets.size());
    QString out;
    // Decoder and parameters come from the capture's own instance, the one that produced the
    // record.
    ASSERT_TRUE(mctpBuildRecordDetail(static_cast<cPAMCTP_FWData*>(cap.instance.decoder),
                                      &static_cast<cMCTPParam*>(cap.instance.param)->blob(), &cap.packets, 0,
                                      &out));
    EXPECT_TRUE(out.contains(QStringLiteral("MC ID"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("8A (Rsp) Get Link Status")));
    EXPECT_FALSE(out.contains(QStringLiteral("Msg Body D0")));
    EXPECT_TRUE(out.contains(QStringLiteral("(OK)")));
}

// A control message is decoded from +1, after its message-type byte.
TEST(MCTPDetail, ControlMessagePage) {
    Page p;
    // After the type byte 00 come 01, 02 and 00. The top bit of 01 is clear, which marks a
    // response, so the byte at +3 is read as a completion code and not as request data.
    appendMessage(p.list, QByteArray::fromHex("00010200"), 0x5A, 0x5A, 0, 0);
    const QString page = p.at(0);
    for (const char* t :
         {"<b>+1</b>", "Instance ID", "<b>+2</b>", "02 (GetEndpointID)", "<b>+3</b>", "00 (SUCCESS)"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(page.contains(QStringLiteral("D0")));
}

TEST(MCTPDetail, PacketPagesOfBothBindings) {
    // The SMBus case has five bytes from source address to flags and six of message, so the count
    // should be 0Bh while the packet says 0Ah. In the I3C case the flags byte is 40h, EOM without
    // SOM: a later packet carries no message type, so 22 is shown as plain body byte D0, and 5A is
    // a PEC that does not fit.
    struct Case {
        const char* name;
        int code;
        Words words;
        std::vector<const char*> present, absent;
    } cases[] = {
        {"SMBus binding with a byte count one short",
         kMCTPOverSMBusCode,
         segment(smbusPacket(0x2C, 0x10, 0x1D, 0x08, 0xC8, {0x00, 0x81, 0x02, 0x03, 0x04, 0x05}, 0x0A)),
         {"<b>Type:</b> I2C_STATIC", "Command Code", "0F (MCTP)", "0A (exp 0Bh)", "Source Slave Addr",
          "Msg Type", "MCTP Control (00)", "Instance ID", "02 (GetEndpointID)", "3 bytes", "(OK)",
          "[Raw Data]"},
         {}},
        {"I3C binding after the broadcast header: no binding rows, header version at +1",
         kMCTPOverI3CCode,
         {S, B(0xFC), Sr, B(0x58, 1), B(0x01, 0), B(0x1D, 1), B(0x08, 0), B(0x40, 0), B(0x22, 1), B(0x5A, 1),
          P},
         {"<b>Type:</b> MCTP", "<b>+1</b>", "Hdr Ver", "Msg Body D0", "(BAD calc"},
         {"Command Code", "Byte Count", "Msg Type"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the packet count at one and carries no decoder state
        // from one binding to the next.
        Capture cap;
        capture(cap, c.code, c.words, nullptr);
        ASSERT_EQ(1u, cap.packets.size()) << c.name;
        QString out;
        ASSERT_TRUE(mctpBuildRecordDetail(static_cast<cPAMCTP_FWData*>(cap.instance.decoder),
                                          &static_cast<cMCTPParam*>(cap.instance.param)->blob(), &cap.packets,
                                          0, &out))
            << c.name;
        // Presence is checked text by text and without regard to order. TransportFieldsAsBefore
        // covers the order of the fields.
        for (const char* t : c.present)
            EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << c.name << ": " << t;
        for (const char* t : c.absent)
            EXPECT_FALSE(out.contains(QString::fromUtf8(t))) << c.name << ": " << t;
    }
}

TEST(MCTPDetail, PlainTransfersShortImagesAndEscaping) {
    Capture cap;
    // A write to 50h, no endpoint, carrying the bytes "<i>".
    capture(cap, kMCTPOverSMBusCode, {S, B(0xA0), B(0x3C, 1), B(0x69, 1), B(0x3E, 1), P}, nullptr);
    ASSERT_EQ(1u, cap.packets.size());
    // Kept for the image checks further down, which use the same decoder on a list of their own.
    auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
    QString out;
    // The parameter blob may be null for a plain transfer. The address byte A0 is 50h shifted left
    // with the write bit 0, and each data line shows the byte with its ninth bit, here T1.
    ASSERT_TRUE(mctpBuildRecordDetail(d, nullptr, &cap.packets, 0, &out));
    EXPECT_TRUE(out.contains(QStringLiteral("<b>Private</b>\n\n  50H-Write(0), ACK=0\n\n3C, T1\n")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral(" - ")));
    // The page is markup, so captured bytes that happen to spell a tag must not reach it as one.
    EXPECT_FALSE(out.contains(QStringLiteral("<i>")));

    PARecordList list;
    // A refused image must leave the output string as it was, not merely return false. The
    // contains text is read for built pages alone.
    struct Image {
        const char* hex;
        bool built;
        const char* contains;
    } images[] = {
        {"0302000201", false, ""},     // under 6 bytes: a message record without bytes
        {"03020000020100", false, ""}, // a block of fewer than 5 bytes
        {"030400000401"
         "0000071e",
         false, ""}, // still fewer than 5
        {"030400000401"
         "000007"
         "20ff"
         "a0",
         true, "[Insufficient data]"}, // counts past the bytes
        {"03ff00000001"
         "000002"
         "20ff"
         "58",
         true, "Slave Address"}, // an endpoint's image cut short
    };
    for (const Image& i : images) {
        PAReportRecord r;
        r.cells.setBytes(MCTPPacketCell::kRaw, QByteArray::fromHex(i.hex));
        list.append(&r);
        QString page = QStringLiteral("untouched");
        // The images pile up in one list, so the row to build is the one just appended.
        EXPECT_EQ(i.built, mctpBuildRecordDetail(d, nullptr, &list, int(list.size() - 1), &page)) << i.hex;
        if (i.built)
            EXPECT_TRUE(page.contains(QString::fromLatin1(i.contains))) << i.hex;
        else
            EXPECT_EQ(QStringLiteral("untouched"), page) << i.hex;
    }
    // The row equal to the size is the first one past the end and is refused.
    EXPECT_FALSE(mctpBuildRecordDetail(d, nullptr, &list, int(list.size()), &out));
}

// The scheme and action are compared with case, row is required and must be a number of zero or
// more, and blanks around the number are accepted. An unknown parameter is ignored, but n has to
// be numeric when it is given: n=3 passes and n=x rejects the whole link. For rejected links the
// row -1 is a filler that is not compared.
TEST(MCTPDetail, LinkGrammar) {
    struct Case {
        const char* link;
        bool accepted;
        qint64 row;
    } cases[] = {
        {"mctp:toggle?row=12", true, 12},
        {"mctp:toggle?row= 12 &n=3", true, 12},
        {"mctp:toggle?x&row=4&other=y", true, 4},
        {"mctp:toggle?row=x", false, -1},
        {"mctp:toggle?row=1&n=x", false, -1},
        {"mctp:open?row=1", false, -1},
        {"mctp:toggle", false, -1},
        {"MCTP:toggle?row=1", false, -1},
        {"mctp:toggle?row=-1", false, -1},
        {"mctp:toggle?n=1", false, -1},
        {"https://example.com/?row=1", false, -1},
    };
    for (const Case& c : cases) {
        // The list of this page stays empty, so a link to row 12 is accepted without such a record
        // existing. A new Page per case also makes the expected size exactly 1 or 0.
        Page p;
        EXPECT_EQ(c.accepted, p.instance.handleDetailLink(0, QString::fromLatin1(c.link))) << c.link;
        // A rejected link must leave nothing behind in expandedRows.
        EXPECT_EQ(c.accepted ? 1 : 0, p.decoder()->expandedRows.size()) << c.link;
        if (c.accepted) {
            EXPECT_TRUE(p.decoder()->expandedRows.contains(quint64(c.row))) << c.link;
        }
    }
}

} // namespace

// The packet's binding and transport fields take their names from the table
// the plug-in's rows read too: in the diagram as the module named them, each
// with its width.
TEST(MCTPDetail, TransportFieldsAsBefore) {
    Capture cap;
    capture(cap, kMCTPOverSMBusCode,
            segment(smbusPacket(0x2C, 0x10, 0x1D, 0x08, 0xC8, {0x00, 0x81, 0x02, 0x03, 0x04, 0x05}, 0x0A)),
            nullptr);
    ASSERT_EQ(1u, cap.packets.size());
    QString out;
    ASSERT_TRUE(mctpBuildRecordDetail(static_cast<cPAMCTP_FWData*>(cap.instance.decoder),
                                      &static_cast<cMCTPParam*>(cap.instance.param)->blob(), &cap.packets, 0,
                                      &out));
    // The order is the order on the wire, and the widths are the bits each field takes from its
    // byte: SOM, EOM, PktSeq, TO and Msg Tag, for instance, make 1+1+2+1+3=8.
    const struct {
        const char* name;
        int bits;
    } fields[] = {{"Command Code", 8}, {"Byte Count", 8}, {"Source Slave Addr", 7},
                  {"Resv", 4},         {"Hdr Ver", 4},    {"Destination EID", 8},
                  {"Source EID", 8},   {"SOM", 1},        {"EOM", 1},
                  {"PktSeq", 2},       {"TO", 1},         {"Msg Tag", 3},
                  {"IC", 1},           {"Msg Type", 7},   {"PEC", 8}};
    // Each search starts where the last match ended, so a field that moved ahead of its
    // predecessor is not found. Other cells may lie in between, such as the bit next to the 7-bit
    // source address or the body before the PEC.
    int from = 0;
    for (const auto& f : fields) {
        // The class [^>]* keeps the match inside one cell's opening tag, so the width and the name
        // must belong to the same cell. The closing quote after the number stops 1 from matching a
        // longer width.
        const QRegularExpression cell(QStringLiteral("colspan='%1'[^>]*><b>%2</b>")
                                          .arg(f.bits)
                                          .arg(QRegularExpression::escape(f.name)));
        const QRegularExpressionMatch m = cell.match(out, from);
        ASSERT_TRUE(m.hasMatch()) << f.name;
        from = m.capturedEnd();
    }
}
