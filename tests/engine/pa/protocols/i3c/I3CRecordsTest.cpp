// I3C report rows from hand-made words: cells, kind bytes, extra HDR rows,
// the length, CRC-5, parity and ENTDAA checks, the RAW(h) bytes, the error
// counts of the statistics, the open transfer at the end of a capture, and
// the rows of the simulated instrument's I3C bus.
#include "I3CWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/I3CRecordDetail.h"
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "engine/pa/protocols/i3c/cI3CStat.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace i3ctest;

namespace {

// Registration happens during static initialisation, ahead of the first RowFixture, whose
// constructor selects the protocol by its code.
[[maybe_unused]] const bool kI3CRecordsRegistered = (registerI3COps(), true);

// ENTDAA target 30h: PID 04 6A 00 00 00 01, BCR 06, DCR 44, parity 1,
// eight bits and a T-bit at a time.
Words entdaaBytes(int lastBit = 1) {
    // The 64 bits of PID, BCR and DCR run on without a T-bit, so cutting them into groups of nine
    // shifts each byte. 04 6A starts as 04 + 0, then D4 + 0. The last group is the final DCR bit,
    // the seven address bits and the parity: 0, 0110000, 1. Address 30h has two ones, so odd
    // parity needs a 1.
    return {B(0x04), B(0xD4), B(0x00), B(0x00), B(0x00), B(0x20, 1), B(0x91), B(0x30, lastBit)};
}

Words cat(std::initializer_list<Words> parts) {
    Words out;
    for (const Words& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One instance with its record list and a temporary work folder. Each test feeds a fixture one
// capture only, so row numbers start at 0.
struct RowFixture {
    PAProtocolInstance instance;
    PARecordList list;
    QTemporaryDir folder;

    explicit RowFixture(bool customAddress = false) {
        // The column layout is shared by the process, so it is set before the protocol is selected
        // and does not depend on the tests run earlier.
        setI3CColumnsInUse(i3cCurrentColumns());
        // EXPECT is used because the fatal ASSERT form contains a return statement that does not
        // compile in a constructor.
        EXPECT_EQ(1, instance.selectProtocol(kI3CProtocolCode));
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        // Listing 50h as a custom static address changes how its transfers are decoded: the byte
        // A0h (50h shifted left, write) gives k15 T2 rows with NACK marks instead of the k4 T7
        // rows of a private write.
        if (customAddress)
            EXPECT_TRUE(i3cWriteCustomStaticAddrFile(folder.path(), {0x50}));
    }
    cPAI3C_FWData& decoder() { return *static_cast<cPAI3C_FWData*>(instance.decoder); }
    cI3CStat& stat() { return *static_cast<cI3CStat*>(instance.stat); }

    // Runs the words through the decoder and turns each resulting record into one line, so a whole
    // capture can be compared as a list of strings.
    std::vector<std::string> rows(const Words& words) {
        feed(decoder(), folder.path(), words);
        std::vector<std::string> out;
        for (quint64 i = 0; i < list.size(); ++i)
            out.push_back(describeRow(*list.at(i)));
        return out;
    }
    // Copies the bytes out of the record, so the result does not depend on the view. They are in
    // cell 10, whereas the RAW(h) heading is column 11. A cell without bytes gives an empty array.
    QByteArray raw(int row) {
        const uchar* p = nullptr;
        int n = 0;
        if (!list.at(quint64(row))->cells.bytesView(10, &p, &n))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(p), n);
    }
};

TEST(I3CRecords, RowsOfHandMadeWords) {
    struct Case {
        const char* name;
        bool customAddress;
        Words words;
        // Words are 10000 time units apart, the first at 10000, so an Sr in fourth place starts
        // its row at t=40000. A row with an E[...] text has k0 instead of its usual kind, as TE2,
        // TE3 and the DDR errors show. A length mismatch is only a remark in I[...] and leaves the
        // kind alone.
        std::vector<std::string> rows;
    } cases[] = {
        {"broadcast CCC",
         false,
         {S, B(0xFC), T(0x06), P},
         {"t=10000 k3 T5 C20006 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 I[Reset Dynamic Addr] End60"}},
        {"broadcast CCC with a length mismatch",
         false,
         {S, B(0xFC), T(0x06), T(0x01), T(0x02), P},
         {"t=10000 k3 T5 C20006 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 D[01 02 ] "
          "I[Reset Dynamic Addr | Len mismatch: got 2, expected 0] End60"}},
        {"direct GET after Sr keeps the first row's kind",
         false,
         {S, B(0xFC), T(0x8D), Sr, B(0x61), B(0x04, 1), B(0x6A, 1), B(0x00, 1), B(0x00, 1), B(0x00, 1),
          B(0x01), P},
         {"t=10000 k2 T6 C2008D S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 I[Get PID]",
          "t=40000 k2 S49 A[30h] RW52 ACK56 D[04 6A 00 00 00 01 ] End60"}},
        {"ENTDAA round",
         false,
         cat({{S, B(0xFC), T(0x07), Sr, B(0xFD)}, entdaaBytes(), {P}}),
         {"t=10000 k3 T8 C20007 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 I[Enter DAA]",
          "t=40000 k3 S49 A[Broadcast Addr.(7Eh)] RW52 ACK56 D[04 6A 00 00 00 01 06 44 ...] "
          "I[ENTDAA Round 1] End60"}},
        {"ENTDAA address with a bad parity bit is TE3",
         false,
         cat({{S, B(0xFC), T(0x07), Sr, B(0xFD)}, entdaaBytes(0), {P}}),
         {"t=10000 k3 T8 C20007 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 I[Enter DAA]",
          "t=40000 k0 S49 A[Broadcast Addr.(7Eh)] RW52 ACK56 D[04 6A 00 00 00 01 06 44 ...] E[TE3 ] "
          "I[ENTDAA Round 1] End60"}},
        {"a long private write shows nine bytes",
         false,
         {S, B(0xA0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8), T(9), T(10), T(11), T(12), P},
         {"t=10000 k4 T7 S48 A[50h] RW51 ACK56 D[01 02 03 04 05 06 07 08 09 ...] End60"}},
        {"I2C NACK marks, never on the last byte",
         true,
         {S, B(0xA0), B(0x01), B(0x02), B(0x03, 1), B(0x04, 1), P},
         {"t=10000 k15 T2 S48 A[50h] RW51 ACK56 D[01 02 03* 04 ] I[NACK: D3] End60"}},
        {"a repeated error code is written once",
         false,
         {S, B(0xA0), B(0x03), B(0x05), P},
         {"t=10000 k0 T7 S48 A[50h] RW51 ACK56 D[03 05 ] E[TE2 ] End60"}},
        {"HDR-DDR: CRC and parity errors, exit row",
         false,
         {S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x00), B(0x12, 1), B(0x34), B(0x00), B(0xAB, 1),
          B(0xCD), B(0x00), B(0xC4), B(0x02, 1), P},
         {"t=10000 k0 T10 C20020 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 D[20 60 12 34 AB CD C4 80 ] "
          "E[DDR-CRC (got 09h, exp 1Ah); DDR Parity (word #3)] I[Enter HDR-DDR]",
          "t=150000 k7 T17 I[Exit HDR, return to SDR] End60"}},
        {"HDR-DDR with a good CRC",
         false,
         {S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x00), B(0x12, 1), B(0x34), B(0x00), B(0xAB, 1),
          B(0xCD), B(0x00, 1), B(0xCD), B(0x00, 1), P},
         {"t=10000 k9 T10 C20020 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 D[20 60 12 34 AB CD CD 00 ] "
          "I[Enter HDR-DDR]",
          "t=150000 k7 T17 I[Exit HDR, return to SDR] End60"}},
        {"HDR restart: a row before the part, which takes its time",
         false,
         {S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x00), Sr, B(0xA0), B(0x61, 1), B(0x00), P},
         {"t=10000 k9 T10 C20020 S48 A[Broadcast Addr.(7Eh)] RW51 ACK56 D[20 60 ] I[Enter HDR-DDR]",
          "t=70000 k15 T16 I[HDR Restart (Sr)]", "t=70000 k9 A[50h] RW51 ACK56 D[61 00 ]",
          "t=110000 k7 T17 I[Exit HDR, return to SDR] End60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because targets, open transfers and rows of one capture
        // must not reach the next.
        RowFixture f(c.customAddress);
        EXPECT_EQ(c.rows, f.rows(c.words));
    }
}

TEST(I3CRecords, DdrCrcIsTheBitSerialDivision) {
    // The reference takes the word from its top bit down and feeds back 05h, the low terms of x^5
    // + x^2 + 1; the 1Fh mask keeps five bits. From 1Fh with a 0 bit, the feedback is 1 and the
    // result is 1Eh ^ 05h = 1Bh.
    auto serial = [](int crc, quint16 word) {
        for (int k = 15; k >= 0; --k) {
            const int f = ((crc >> 4) & 1) ^ ((word >> k) & 1);
            crc = ((crc << 1) & 0x1F) ^ (f ? 0x05 : 0);
        }
        return crc;
    };
    // All 65536 words are tried for 1Fh, the value a DDR checksum starts from. The other 31 start
    // values step by 257, which gives 256 words each and still varies both bytes, while keeping
    // the run short.
    for (int crc = 0; crc < 32; ++crc)
        for (int word = 0; word < 0x10000; word += crc == 0x1F ? 1 : 257)
            ASSERT_EQ(i3cCrc5(crc, quint16(word)), serial(crc, quint16(word))) << crc << " " << word;
}

TEST(I3CRecords, RawBytes) {
    RowFixture f;
    f.rows(
        {S, B(0xFC), T(0x06), P, S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x01), B(0xCD), B(0x00, 1), P});
    // Row 0 is the broadcast, row 1 the HDR part and row 2 its exit, which is not compared. In
    // both blocks the second byte equals the number of captured bytes that follow the head: 02 for
    // FC 06, 06 for FC 20 20 60 CD 00.
    ASSERT_EQ(3u, f.list.size());
    EXPECT_EQ(QByteArray::fromHex("03 02 00 00 02 01 0000 05 20 06"
                                  "FC06 3235 0001"),
              f.raw(0));
    // Entries FC 20 | 20 60 (command) | CD 00 (CRC, second part shifted):
    // preamble 0,1,0,1; parity 1,0 (a bad one, not checked outside the
    // row); ACK/T-bits of the SDR bytes.
    EXPECT_EQ(QByteArray::fromHex("03 06 04 02 02 01 0000 0A 21 20"
                                  "FC20 2060 CD00"
                                  "3235 3E3E 4040"
                                  "02 04 00 04"),
              f.raw(1));
}

TEST(I3CRecords, ErrorCountsWithTheirRows) {
    RowFixture f;
    // Row 0: TE2 twice; row 1: fine; row 2: an event code 12 (Position);
    // row 3: a DDR-CRC mismatch.
    f.rows({S, B(0xA0), B(0x03), B(0x05), P,          S,       B(0xA1), B(0x03),    P, S, B(0xA0, 0, 12), P,
            S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x00), B(0xC4), B(0x02, 1), P});
    const QList<PTC_STAT>* tree = f.stat().currentTree();
    ASSERT_EQ(1, tree->size());
    // The tree has one root, and the error types are its children, addressed by position below. A
    // change in their order breaks these indexes even if the counts are right.
    const QList<PTC_STAT>& items = *tree->at(0).children;
    // Gathers the row numbers kept with an item. A row is listed once per occurrence, not once per
    // row.
    auto records = [](const PTC_STAT& s) {
        std::vector<int> v;
        for (int i = 0; i < s.records.size(); ++i)
            v.push_back(s.records.at(i));
        return v;
    };
    // Two TE2, one Position and one CRC error make 4, and row 0 appears twice for its two bad
    // bytes. This differs from the row's text, where a repeated code is written once.
    EXPECT_EQ(4, items[0].count); // Error Type: every occurrence
    EXPECT_EQ((std::vector<int>{0, 0, 2, 3}), records(items[0]));
    EXPECT_EQ(2, items[6].count); // TE2
    EXPECT_EQ(1, items[1].count); // DDR CRC ERR
    EXPECT_EQ((std::vector<int>{3}), records(items[1]));
    // The Position event raises the total but none of these items, so the total is not the sum of
    // the types checked here: 2 + 1 against 4.
    for (int i : {2, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(0, items[i].count) << i;
}

TEST(I3CRecords, EntdaaTableAndOpenTransferAtTheEnd) {
    RowFixture f;
    Words w = cat({{S, B(0xFC), T(0x07), Sr, B(0xFD)}, entdaaBytes(), {P, S, B(0xA0), T(0x11)}});
    Words device;
    // Each event is sent as a pair: a word with 10 ticks, then the event itself. Time therefore
    // advances by 10 ticks per event.
    for (quint32 p : w) {
        device.push_back(0xC0000000u | 10);
        device.push_back(0x80000000u | p);
    }
    // This test calls processData itself instead of going through the fixture's rows(), so the
    // work folder has to be set by hand.
    f.decoder().setWorkFolder(f.folder.path());
    // The length is in bytes, four per word. A return value of 0 is what this capture expects.
    ASSERT_EQ(0, f.instance.processData(device.data(), int(device.size() * 4), 3));
    // Only the ENTDAA row and its round are out. The write after the STOP is still open and is
    // held back until more data or the final call arrives.
    EXPECT_EQ(2u, f.list.size());
    // The final call shows the write that never saw its STOP (a tick is
    // 100 ns at the default rate).
    f.instance.processData(nullptr, 0, 0);
    ASSERT_EQ(3u, f.list.size());
    // The second START is the 15th event: 15 x 10 ticks x 100 ns = 15 us, shown as 15000000, so
    // times are in picoseconds. The row has no End cell because no STOP came.
    EXPECT_EQ("t=15000000 k4 T7 S48 A[50h] RW51 ACK56 D[11 ]", describeRow(*f.list.at(2)));
    // The table is indexed by the dynamic address assigned in the round, 30h. Its fields hold the
    // regrouped bytes, not the shifted ones that were on the wire.
    const I3CEntdaaTarget& t = f.decoder().entdaaTargets[0x30];
    EXPECT_EQ(1, t.valid);
    EXPECT_EQ(QByteArray::fromHex("046A00000001"), QByteArray(reinterpret_cast<const char*>(t.pid), 6));
    EXPECT_EQ(0x06, t.bcr);
    EXPECT_EQ(0x44, t.dcr);
    EXPECT_EQ(1, t.round);
}

TEST(I3CRecordDetail, TextsOfRows) {
    RowFixture f;
    f.rows(cat({{S, B(0xFC), T(0x07), Sr, B(0xFD)},
                entdaaBytes(),
                {P,          S,          B(0xFC),    T(0x8D),    Sr,      B(0x61),    B(0x04, 1), B(0x6A, 1),
                 B(0x00, 1), B(0x00, 1), B(0x00, 1), B(0x01),    P,       S,          B(0xA0),    B(0x03),
                 P,          S,          B(0xFC),    T(0x20),    B(0x20), B(0x60, 1), B(0x00),    B(0x12, 1),
                 B(0x34),    B(0x00),    B(0xC4),    B(0x02, 1), P}}));
    // Rows: 0 ENTDAA, 1 its round, 2 GETPID, 3 its read, 4 private write,
    // 5 HDR-DDR, 6 its exit.
    ASSERT_EQ(7u, f.list.size());
    // Strips the markup so that the tests can compare spacing and line breaks. Checks of colour
    // need the HTML itself and call the builder directly.
    auto detail = [&](int row) {
        QString out;
        EXPECT_TRUE(i3cBuildRecordDetail(&f.decoder(), &f.list, row, 11, &out));
        return htmlToPlainText(out);
    };
    // Returns an assertion result instead of a bool, so a failed check prints the whole text that
    // was searched.
    auto contains = [](const QString& text, const char* part) {
        return text.contains(QString::fromLatin1(part)) ? ::testing::AssertionSuccess()
                                                        : ::testing::AssertionFailure() << text.toStdString();
    };
    // The round decodes PID, BCR, DCR and the address; the dump holds the
    // regrouped bytes.
    const QString round = detail(1);
    EXPECT_TRUE(contains(round, "[Raw Data]"));
    EXPECT_TRUE(contains(round, "04 6A 00 00 00 01 06 44"));
    // The GETPID read shows the target from the ENTDAA round.
    const QString get = detail(3);
    // The read's address byte 61h is 30h shifted left plus the read bit, which leads to the target
    // stored by the earlier round. The ENTDAA part must therefore come before GETPID in the
    // capture.
    EXPECT_TRUE(contains(get, "  Address  : 30h\n  R/W      : Read (1)\n  ACK      : 0\n"
                              "  Target   : assigned in ENTDAA Round 1\n    PID    : 04 6A 00 00 00 01\n"
                              "    BCR    : 06h\n    DCR    : 44h\n"));
    // TE2 in a private write, in red.
    QString html;
    i3cBuildRecordDetail(&f.decoder(), &f.list, 4, 11, &html);
    EXPECT_TRUE(contains(html, "<span style=\"color:#C80000;\">03, T0 (TE2 Error)</span>"));
    // 03h has two ones, so odd parity asks for a T-bit of 1; the word carries 0, and that is the
    // TE2.
    EXPECT_TRUE(contains(detail(4), "Errors\n  - TE2"));
    // HDR-DDR: one section each, and the CRC mismatch.
    const QString ddr = detail(5);
    EXPECT_EQ(1, ddr.count(QStringLiteral("\nCommand\n")));
    EXPECT_EQ(1, ddr.count(QStringLiteral("\nData\n")));
    // The command 20 60 counts as word 1, so the first data word is number 2.
    EXPECT_TRUE(contains(ddr, "  Word #2 : 12 34   Preamble=10   Parity=00\n"));
    // In C4 80 the five bits after the leading nibble C are 01001, which is 09h. The computed 1Eh
    // is the CRC of 2060h and 1234h started from 1Fh.
    EXPECT_TRUE(contains(ddr, "  Received : 09h (raw word C4 80)\n  Computed : 1Eh    [CRC MISMATCH]\n"));
    // The exit row: fixed lines, no dump.
    const QString exit = detail(6);
    EXPECT_TRUE(contains(exit, "  Phase    : HDR Exit pattern + STOP\n"));
    EXPECT_FALSE(exit.contains(QStringLiteral("[Raw Data]")));
}

TEST(I3CRecordDetail, RowsWithoutUsableRawData) {
    RowFixture f;
    f.rows({S, B(0xFC), T(0x06), P});
    // A copy of a good record, so that the shortened bytes are its only defect and the first row
    // stays intact.
    PAReportRecord cut = *f.list.at(0);
    QByteArray raw = f.raw(0);
    cut.cells.setBytes(10, raw.left(raw.size() - 1)); // counts beyond the bytes
    f.list.append(&cut);
    PAReportRecord none;
    f.list.append(&none);
    // Row 1 has a cut dump, row 2 has no cells at all, and row 9 lies past the three rows of the
    // list. Each still returns true with the same fallback text.
    for (int row : {1, 2, 9}) {
        QString out;
        EXPECT_TRUE(i3cBuildRecordDetail(&f.decoder(), &f.list, row, 11, &out));
        EXPECT_EQ(monospaceHtml(QStringLiteral("(no detail data available)\n")), out) << row;
    }
}

} // namespace
