// Message reassembly over hand-made packets: one record per ended message
// with its type, body, PEC verdict, sequence check and raw bytes; keys,
// repeated SOM, lone EOM, long messages, the SPDM context and the bound on
// open messages.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <gtest/gtest.h>

using namespace mctptest;

namespace {

[[maybe_unused]] const bool kMCTPReassemblyRegistered = (registerMCTPOps(), true);

void reassemblyEndpoint1D(Capture& c) {
    mctpMapSet(static_cast<cMCTPParam*>(c.instance.param)->blob().mctpAddrMap, 0x1D);
}

// One SMBus packet of the message of (deid, flags' tag owner and tag).
Words pkt(int flags, const Bytes& body, bool badPec = false, int deid = 0x1D) {
    return segment(smbusPacket(0x1D, 0x10, deid, 0x08, flags, body, -1, badPec));
}
// "k<kind> @<us> #<number> | <type> | <body> | <PEC text> | <raw hex> | <PEC
// error> <sequence error>"
std::string describeMessage(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    auto text = [&c](int i) { return c.value(i).toString().toStdString(); };
    return "k" + std::to_string(r.kind) + " @" + std::to_string(r.timestamp / 1000000) + " #" +
           std::to_string(c.value(8).toULongLong()) + " | " + text(0) + " | " + text(1) + " | " + text(2) +
           " | " + c.value(3).toByteArray().toHex().toStdString() + " | " + std::to_string(c.toInt(6)) + " " +
           std::to_string(c.toInt(7));
}

std::vector<std::string> messages(const Words& words) {
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, words, reassemblyEndpoint1D);
    std::vector<std::string> out;
    for (quint64 i = 0; i < cap.messages.size(); ++i)
        out.push_back(describeMessage(*cap.messages.at(i)));
    return out;
}

// The PEC of a good packet to 1Dh (deid 1Dh) in hex, as the texts show it.
std::string pec(int flags, const Bytes& body, int deid = 0x1D) {
    return hexByte(smbusPacket(0x1D, 0x10, deid, 0x08, flags, body).back()).toStdString();
}
std::string badPec(int flags, const Bytes& body) {
    return hexByte(smbusPacket(0x1D, 0x10, 0x1D, 0x08, flags, body, -1, true).back()).toStdString();
}

TEST(MCTPReassembly, MessagesFromPackets) {
    struct Case {
        const char* name;
        Words words;
        std::vector<std::string> records;
    } cases[] = {
        {"one-packet message",
         pkt(SOM | EOM | TO, {0x00, 0x81, 0x02}),
         {"k15 @1 #0 | MCTP Control (00) | 81 02  | " + pec(SOM | EOM | TO, {0x00, 0x81, 0x02}) +
          "h | 030300000000008102 | 0 0"}},
        {"three packets, a gap in the sequence",
         pkt(SOM | TO, {0x01, 0x80}) + pkt(0x10 | TO, {0x11}) + pkt(EOM | 0x30 | TO, {0x22}),
         {"k7 @1 #0 | PLDM (01)  [SEQ!] | 80 11 22  | " + pec(EOM | 0x30 | TO, {0x22}) +
          "h | 0304000000000180112"
          "2 | 0 1"}},
        {"a second SOM drops the first message",
         pkt(SOM | TO, {0x01, 0xAA}) + pkt(SOM | TO, {0x05, 0x10, 0x84}) + pkt(EOM | 0x10 | TO, {0x00}),
         {"k9 @14 #0 | SPDM (05) | 10 84 00  | " + pec(EOM | 0x10 | TO, {0x00}) +
          "h | 03040000000005108400 | 0 0"}},
        {"a lone EOM: no type byte",
         pkt(EOM | 0x20 | TO, {0x33}),
         {"k6 @1 #0 | Unknown (no SOM) | 33  | " + pec(EOM | 0x20 | TO, {0x33}) +
          "h | 03010000000033 | 0 0"}},
        {"keys differing in the tag owner or the destination are apart",
         pkt(SOM | TO, {0x00, 0x01}) + pkt(SOM, {0x01, 0x02}) + pkt(SOM | TO, {0x04, 0x03}, false, 0x1E) +
             pkt(EOM | 0x10, {0x12}) + pkt(EOM | 0x10 | TO, {0x11}),
         {"k3 @14 #0 | PLDM (01) | 02 12  | " + pec(EOM | 0x10, {0x12}) + "h | 030300000000010212 | 0 0",
          "k15 @1 #1 | MCTP Control (00) | 01 11  | " + pec(EOM | 0x10 | TO, {0x11}) +
              "h | 030300000000000111 | 0 0"}},
        {"bad PEC in the first packet only",
         pkt(SOM | TO, {0x00, 0x81}, true) + pkt(EOM | 0x10 | TO, {0x02}),
         {"k7 @1 #0 | MCTP Control (00) | 81 02  | " + pec(EOM | 0x10 | TO, {0x02}) +
          "h BAD (earlier pkt) | 030300000000008102 | 1 0"}},
        {"bad PEC in the last packet",
         pkt(SOM | TO, {0x00, 0x81}) + pkt(EOM | 0x10 | TO, {0x33}, true),
         {"k7 @1 #0 | MCTP Control (00) | 81 33  | " + badPec(EOM | 0x10 | TO, {0x33}) + "h (exp " +
          pec(EOM | 0x10 | TO, {0x33}) + "h) BAD | 030300000000008133 | 1 0"}},
        {"a message never ended gives no record", pkt(SOM | TO, {0x00, 0x81}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.records, messages(c.words)) << c.name;
}

// The received and computed PEC of the last packet in the two unseen cells.
TEST(MCTPReassembly, PecCells) {
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, pkt(SOM | EOM | TO, {0x00, 0x81}, true), reassemblyEndpoint1D);
    ASSERT_EQ(1u, cap.messages.size());
    const Bytes sent = smbusPacket(0x1D, 0x10, 0x1D, 0x08, SOM | EOM | TO, {0x00, 0x81}, -1, true);
    EXPECT_EQ(sent.back(), cap.messages.at(0)->cells.toInt(4));
    EXPECT_EQ(sent.back() ^ 0xFF, cap.messages.at(0)->cells.toInt(5));
}

// 300 message bytes over 12 packets: the raw length byte is 300 mod 256,
// every byte follows the prefix.
TEST(MCTPReassembly, LongMessage) {
    Bytes all;
    for (int i = 0; i < 300; ++i)
        all.push_back(quint8(i == 0 ? 0x7F : i));
    Words w;
    for (int p = 0; p < 12; ++p) {
        const Bytes part(all.begin() + p * 25, all.begin() + (p + 1) * 25);
        w = w + pkt((p == 0 ? SOM : 0) | (p == 11 ? EOM : 0) | (p & 3) << 4 | TO, part);
    }
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, w, reassemblyEndpoint1D);
    ASSERT_EQ(1u, cap.messages.size());
    const QByteArray raw = cap.messages.at(0)->cells.value(3).toByteArray();
    ASSERT_EQ(306, raw.size());
    EXPECT_EQ(QByteArray::fromHex("032c00000000"), raw.left(6));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(all.data()), 300), raw.mid(6));
    EXPECT_EQ("Vendor IANA (7F)", cap.messages.at(0)->cells.value(0).toString().toStdString());
    EXPECT_EQ("01 02 03 04 05 06 07 08 ...", cap.messages.at(0)->cells.value(1).toString().toStdString());
    EXPECT_EQ(2, cap.messages.at(0)->kind);
}

TEST(MCTPReassembly, SpdmContext) {
    auto spdm = [](const Bytes& message) { return pkt(SOM | EOM | TO, message); };
    // The message-type byte, then the SPDM message: version, code, ...; an
    // offset of the message is its index + 1 here.
    Bytes negotiate(32, 0);
    negotiate[0] = 0x05;
    negotiate[1] = 0x11;
    negotiate[2] = 0xE3;
    negotiate[8 + 1] = 0x10;  // asymmetric bit 4: 64
    negotiate[12 + 1] = 0x06; // hash bits 1 and 2: 64
    negotiate[28 + 1] = 3;
    negotiate[29 + 1] = 4;
    Bytes algorithms(36, 0);
    algorithms[0] = 0x05;
    algorithms[1] = 0x11;
    algorithms[2] = 0x63;
    algorithms[12 + 1] = 0x81; // bits 7 and 0: the lowest decides, 256
    algorithms[13 + 1] = 0x01; // bit 8: 132 over it
    algorithms[16 + 1] = 0x01; // 32
    struct Case {
        const char* name;
        Words words;
        int s, h, a, e, flag;
    } cases[] = {
        {"NEGOTIATE_ALGORITHMS", spdm(negotiate), 64, 64, 3, 4, 1},
        {"ALGORITHMS", spdm(algorithms), 132, 32, 0, 0, 1},
        {"CHALLENGE with Param2 0, then not 0",
         spdm({0x05, 0x11, 0x83, 0x00, 0x00}) + spdm({0x05, 0x11, 0x83, 0x00, 0x01}), 256, 2, 1, 1, 1},
        {"CHALLENGE with Param2 0", spdm({0x05, 0x11, 0x83, 0x00, 0x00}), 256, 2, 1, 1, 0},
        {"no SOM: no tracking", pkt(EOM | TO, {0x11, 0x83, 0x00, 0x00}), 256, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Capture cap;
        capture(cap, kMCTPOverSMBusCode, c.words, reassemblyEndpoint1D);
        auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
        EXPECT_EQ(c.s, d->spdmSignatureSize) << c.name;
        EXPECT_EQ(c.h, d->spdmHashSize) << c.name;
        EXPECT_EQ(c.a, d->spdmExtAsymCount) << c.name;
        EXPECT_EQ(c.e, d->spdmExtHashCount) << c.name;
        EXPECT_EQ(c.flag, d->spdmMeasurementSummary) << c.name;
    }
}

// More open messages than the bound: the oldest goes without a record, so
// its EOM later opens and ends a message without SOM.
TEST(MCTPReassembly, OpenMessagesAreBounded) {
    Words w;
    for (int k = 0; k <= kMCTPMaxOpenMessages; ++k)
        w = w + segment(smbusPacket(0x1D, 0x10, 0x1D, k & 0xFF, SOM | TO | (k >> 8), {0x01, 0x80}));
    w = w + segment(smbusPacket(0x1D, 0x10, 0x1D, 0, EOM | 0x10 | TO, {0x01}));
    w = w + segment(smbusPacket(0x1D, 0x10, 0x1D, 1, EOM | 0x10 | TO, {0x02}));
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, w, reassemblyEndpoint1D);
    auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
    EXPECT_EQ(kMCTPMaxOpenMessages - 1, d->openMessages.size());
    ASSERT_EQ(2u, cap.messages.size());
    EXPECT_EQ("Unknown (no SOM)", cap.messages.at(0)->cells.value(0).toString().toStdString());
    EXPECT_EQ("PLDM (01)", cap.messages.at(1)->cells.value(0).toString().toStdString());
}

} // namespace
