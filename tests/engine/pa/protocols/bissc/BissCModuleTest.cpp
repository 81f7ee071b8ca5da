// The BiSS-C module: the decoder on hand-made control bits, the statistics,
// the filter, the settings, set-up and descriptor bytes against fixtures,
// the row; the simulated control channel through the read queue.
#include "../PAModuleTestKit.h"
#include "../SimBusKit.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/bissc/BissCNames.h"
#include "engine/pa/protocols/bissc/BissCOpsRow.h"
#include "engine/pa/protocols/bissc/cBissCFilter.h"
#include "engine/pa/protocols/bissc/cBissCParam.h"
#include "engine/pa/protocols/bissc/cBissCStat.h"
#include "engine/pa/protocols/bissc/cPABissC_FWData.h"
#include "tests/common/TestSupport.h"

#include <QMutexLocker>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Words = std::vector<quint32>;

// One word per cycle, 1000 ticks (20 us at 50 MHz) after the one before,
// from the master's and the slave's bits as two strings of '0'/'1' (blanks
// group them); an 'x' in both is a word without the control-bit strobe.
// errors: {word index, device error code}.
Words cycles(const std::string& cdm, const std::string& cds, std::vector<std::pair<int, int>> errors = {}) {
    // Blanks are dropped from both strings before they are paired, so the two may group their bits
    // differently as long as they hold the same number of them.
    std::string m, s;
    for (char c : cdm)
        if (c != ' ')
            m += c;
    for (char c : cds)
        if (c != ' ')
            s += c;
    // A mismatch fails the test without stopping it; the loop below ends with the shorter string,
    // so neither is read past its end.
    EXPECT_EQ(m.size(), s.size()) << cdm;
    Words w;
    for (size_t i = 0; i < m.size() && i < s.size(); ++i) {
        // Bit 4 is the strobe, bit 1 the master's bit and bit 0 the slave's, so '1' over '0' gives
        // 0x12. The master's character alone decides about 'x', which leaves all three bits clear.
        quint32 bits = m[i] == 'x' ? 0u : (1u << 4) | quint32(m[i] == '1') << 1 | quint32(s[i] == '1');
        // The index counts cycles from 0, blanks left out. The code goes in from bit 5 up, so code
        // 3 turns 0x12 into 0x72. It is added to a word without the strobe too, which lets a case
        // put an error outside a frame.
        for (const auto& e : errors)
            if (size_t(e.first) == i)
                bits |= quint32(e.second) << 5;
        // The time word goes ahead of its data word and holds the distance from the cycle before.
        // The first cycle lands at 1000 ticks, 20 us, which the records show as t=20000000, so
        // their timestamps count picoseconds.
        w.push_back(0xC0000000u | 1000);
        w.push_back(0x80000000u | bits);
    }
    return w;
}
// Joined captures run on in time, because the time words hold distances and not positions. After a
// frame of 19 cycles the next start is the 20th cycle, at 20 x 20000000 = 400000000.
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The record as the fixtures list it: time, CTS, ID/IDS, Address/Command,
// status, data bytes, error, Information and kind ("-": no value).
std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    // At least two digits, and a longer value is not cut. A null cell gives "-", so a missing
    // value never compares equal to 00.
    const auto hex = [&](int cell) {
        return c.isNull(cell) ? QByteArray("-")
                              : QByteArray::number(c.toInt(cell), 16).rightJustified(2, '0').toUpper();
    };
    QByteArray line = "t=" + QByteArray::number(r.timestamp) + " cts=" + hex(kBissCCellCts) +
                      " id=" + hex(kBissCCellId) + " ac=" + hex(kBissCCellAddress) + " st=";
    // The number stands beside the name because statuses 0 and 3 are both called Non-implement.
    // Command records have no status and give "-".
    if (c.isNull(kBissCCellStatus))
        line += "-";
    else
        line += QByteArray::number(c.toInt(kBissCCellStatus)) + ":" +
                bisscRecordTypeName(c.toInt(kBissCCellStatus)).toLatin1();
    // The raw-data pair: 2, the bytes, their marks.
    const QByteArray raw = c.value(kBissCCellData).toByteArray();
    // One leading byte and two halves of equal length make a size of 1 + 2n: three bytes hold one
    // data byte, (3 - 1) / 2 = 1.
    const int n = raw.isEmpty() ? 0 : (raw.size() - 1) / 2;
    line += " data=" + raw.mid(1, n).toHex(' ').toUpper();
    line += " err=\"" + c.value(kBissCCellError).toString().toLatin1() + "\" info=";
    // A null cell prints as a bare dash and an empty text as two quotes, so the two stay apart in
    // a comparison.
    line += c.isNull(kBissCCellInfo) ? QByteArray("-")
                                     : "\"" + c.value(kBissCCellInfo).toString().toLatin1() + "\"";
    line += " kind=" + QByteArray::number(r.kind);
    return line.toStdString();
}

// ASSERT needs a void function and leaves this helper alone, so the calling test carries on after
// a failed selection. Registration comes first, so that the row is there to be selected by its
// code.
void createBissC(PAProtocolInstance& instance) {
    registerBissCOps();
    ASSERT_NE(0, instance.selectProtocol(kBissCProtocolCode));
}

// This and decodeText pass the same 7, so tests that compare text and tests that look at the
// statistics or the filter feed the decoder alike.
void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list) {
    pamodulekit::decodeInto(instance, words, list, 7);
}
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord, 7);
}

// Register frames: start, CTS 1, slave ID, address, CRC 0101, bits 16/17
// and a last master bit, with the slave's IDL and status (17, 18).
const char* const kRead12M = "1 1 000 0010010 0101 1 0 0";
// The eight bits after the first are the IDL, here 00. The closing 1 0 falls on cycles 17 and 18,
// counted from 0, and reads as status 2, Read.
const char* const kRead12S = "0 00000000 0 0000000 1 0";
// A read byte: awaited start, the slave's leading bit, 8 data bits, CRC,
// the stop position (the master's bit: another byte follows).
std::string readByteM(bool more) {
    // The master's data bits stay 1 while the byte comes from the slave's string, so a decoder
    // that took the wrong line would report FF. A byte takes 15 cycles.
    return std::string("1 1 11111111 1111 ") + (more ? "1" : "0");
}
// bits must hold eight digits; with another number the two lines differ in length and cycles()
// fails the test.
std::string readByteS(const char* bits) {
    return std::string("0 1 ") + bits + " 0000 0";
}

// In the write case the lines change roles: the slave's data bits are all 1, and 11 22 33 come
// from the master. There the first byte follows its start bit directly, while the later two have a
// further 0 in between.
TEST(BissCDecoder, WordsToRecords) {
    struct Case {
        const char* name;
        Words words;
        // The time t is that of the start bit: a leading 'x' cycle moves it to 40000000, and a
        // frame behind one of 26 cycles starts at 27 x 20000000 = 540000000. An empty list means
        // that the words must give no record.
        std::vector<std::string> records;
    } cases[] = {
        {"register read of one byte",
         cycles(std::string(kRead12M) + readByteM(false), std::string(kRead12S) + readByteS("01011010")),
         {"t=20000000 cts=01 id=00 ac=12 st=2:Read data=5A err=\"\" info=\"IDL = 00;\" kind=15"}},
        {"register write of three bytes, two start bits before the second",
         cycles("1 1 011 0010010 0101 0 1 0"
                "1 00010001 00000 1"
                "1 1 0 00100010 0000 1"
                "1 0 00110011 0000 0",
                "0 10100101 0 0000000 0 1"
                "0 11111111 00000 0"
                "0 0 0 11111111 0000 0"
                "0 0 11111111 0000 0"),
         {"t=20000000 cts=01 id=03 ac=12 st=1:Write data=11 22 33 err=\"\" info=\"IDL = A5;\" kind=15"}},
        {"status 00 and 11 end at the status",
         cycles("1 1 001 0000101 0101 0 0 0", "0 00111100 0 0000000 0 0") +
             cycles("1 1 001 0000101 0101 0 0 0", "0 00111100 0 0000000 1 1"),
         {"t=20000000 cts=01 id=01 ac=05 st=0:Non-implement data= err=\"\" info=\"IDL = 3C;\" kind=15",
          "t=400000000 cts=01 id=01 ac=05 st=3:Non-implement data= err=\"\" info=\"IDL = 3C;\" kind=15"}},
        {"broadcast command",
         cycles("1 0 10000001 10 1010 1 1", "0 00010000 0 000000 0 0"),
         {"t=20000000 cts=00 id=81 ac=02 st=- data= err=\"\" info=\"IDL = 10; Broadcast Command; \" "
          "kind=15"}},
        {"addressed command",
         cycles("1 0 01000010 01 1010 1000000001", "0 00100000 0 000000 0 01000010 0"),
         {"t=20000000 cts=00 id=42 ac=01 st=- data= err=\"\" info=\"IDL = 20; Addressed Command; IDA = 42;\" "
          "kind=15"}},
        {"nine-bit IDL replaces the eight-bit one",
         cycles("1 0 01111110 11 1010 1 1", "0 101010101 000000 0 0"),
         {"t=20000000 cts=00 id=7E ac=03 st=- data= err=\"\" info=\"IDL = 155; Broadcast Command; \" "
          "kind=15"}},
        {"the first error is kept",
         cycles("1 1 001 0000101 0101 0 0 0", "0 00111100 0 0000000 0 0", {{4, 3}, {10, 4}}),
         {"t=20000000 cts=01 id=01 ac=05 st=0:Non-implement data= err=\"CRC-6\" info=\"IDL = 3C;\" kind=0"}},
        {"an error outside a frame goes at the next start; codes 5-7 name nothing",
         cycles("x 1 0 10000001 10 1010 1 1", "x 0 00010000 0 000000 0 0", {{0, 2}, {3, 6}}),
         {"t=40000000 cts=00 id=81 ac=02 st=- data= err=\"\" info=\"IDL = 10; Broadcast Command; \" "
          "kind=15"}},
        {"the final call reports the open frame with its bytes so far",
         cycles(std::string(kRead12M) + readByteM(true) + "1 1 1111",
                std::string(kRead12S) + readByteS("11000011") + "0 1 0101"),
         {"t=20000000 cts=01 id=00 ac=12 st=2:Read data=C3 err=\"\" info=\"IDL = 00;\" kind=15"}},
        {"a tail matching neither end ends after its 25th bit; the next frame decodes",
         cycles("1 0 00110011 00 1010 0100000000", "0 00000010 0 000000 0000000000") +
             cycles(std::string(kRead12M) + readByteM(false), std::string(kRead12S) + readByteS("00000001")),
         {"t=20000000 cts=00 id=33 ac=00 st=- data= err=\"\" info=\"IDL = 02;\" kind=15",
          "t=540000000 cts=01 id=00 ac=12 st=2:Read data=01 err=\"\" info=\"IDL = 00;\" kind=15"}},
        {"CDM 0 outside a frame starts nothing", cycles("0 0 0", "1 1 0"), {}},
    };
    // A new instance for each case keeps an open frame or the running time of one case out of the
    // next.
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        createBissC(instance);
        EXPECT_EQ(c.records, decodeText(instance, c.words)) << c.name;
    }
}

TEST(BissCDecoder, OversizedFrameIsDropped) {
    // A read whose bytes pass the frame's item room (nine header items,
    // then 1016 bytes) is not reported; the frame behind it is.
    std::string m = kRead12M, s = kRead12S;
    // The loop fills the room to the last item, 9 + 1016 = 1025, and the byte appended after it is
    // the first one too many. All the looped bytes announce another, so the frame stays open
    // throughout.
    for (int i = 0; i < cPABissC_FWData::kMaxItems - 9; ++i) {
        m += readByteM(true);
        s += readByteS("10101010");
    }
    // The master's line low after the last data bit: no new frame starts.
    m += "1 1 11111111 0000 0";
    s += readByteS("10101010");
    PAProtocolInstance instance;
    createBissC(instance);
    const std::vector<std::string> got =
        decodeText(instance, cycles(m, s) + cycles("1 0 10000001 10 1010 1 1", "0 00010000 0 000000 0 0"));
    // The count has to hold before got[0] is read. It also shows that the long read left no
    // shortened record.
    ASSERT_EQ(1u, got.size());
    EXPECT_NE(std::string::npos, got[0].find("id=81 ac=02"));
}

const PTC_STAT& at(const QList<PTC_STAT>& list, int i) {
    return list.at(i);
}
// Copied into a std::vector so that gtest can compare the rows with a braced list and print both.
std::vector<int> rowsOf(const PTC_STAT& item) {
    return std::vector<int>(item.records.begin(), item.records.end());
}

TEST(BissCStat, GroupsPerAddressAndLengths) {
    PAProtocolInstance instance;
    createBissC(instance);
    auto* stat = static_cast<cBissCStat*>(instance.stat);
    {
        // The inner block gives the lock back before decoding starts. With no frame decoded the
        // tree holds the bus item alone, whose count and bytes are -1 and not 0.
        QMutexLocker lock(stat->mutex());
        const QList<PTC_STAT>* tree = stat->currentTree();
        ASSERT_EQ(1, tree->size());
        EXPECT_STREQ("BiSS-C Bus", tree->at(0).caption);
        EXPECT_EQ(-1, tree->at(0).count);
        EXPECT_EQ(-1, tree->at(0).bytes);
    }
    // 0: a read of 20 bytes from 12; 1: a write of three bytes to 12;
    // 2: a status-00 frame to 05.
    std::string m = kRead12M, s = kRead12S;
    // The stop bit is 1 after the first 19 bytes and 0 after the twentieth. That ends the read, so
    // the write behind it begins a frame of its own.
    for (int i = 0; i < 20; ++i) {
        m += readByteM(i < 19);
        s += readByteS("00010001");
    }
    const Words words =
        cycles(m, s) +
        cycles("1 1 011 0010010 0101 0 1 0 1 00010001 00000 1 1 0 00100010 0000 1 1 0 00110011 0000 0",
               "0 10100101 0 0000000 0 1 0 11111111 00000 0 0 0 11111111 0000 0 0 0 11111111 0000 0") +
        cycles("1 1 001 0000101 0101 0 0 0", "0 00111100 0 0000000 0 0");
    PARecordList list;
    decodeInto(instance, words, list);
    ASSERT_EQ(3u, list.size());
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& t = *stat->currentTree();
    // The bus item is followed by three items per address, the address itself, Read and Write: 1 +
    // 2 x 3 = 7. The bus item's subCount counts the addresses.
    ASSERT_EQ(7, t.size());
    EXPECT_EQ(2, at(t, 0).subCount);
    // Address 12 sums both kinds, 20 + 3 = 23 bytes. The status-00 frame counts for address 05
    // with no bytes, and in neither its Read nor its Write item.
    struct Item {
        int index;
        const char* caption;
        int id, key, count, bytes;
        std::vector<int> rows;
    } items[] = {
        // The first frame's row is 0.
        {1, "Address: 12", 2, 0x12, 2, 23, {0, 1}},
        {2, "Read", 3, 0, 1, 20, {0}},
        {3, "Write", 4, 0, 1, 3, {1}},
        {4, "Address: 05", 2, 0x05, 1, 0, {2}},
        {5, "Read", 3, 0, 0, 0, {}},
        {6, "Write", 4, 0, 0, 0, {}},
    };
    for (const Item& e : items) {
        const PTC_STAT& item = at(t, e.index);
        EXPECT_STREQ(e.caption, item.caption) << e.index;
        EXPECT_EQ(e.id, item.id) << e.index;
        EXPECT_EQ(e.key, item.key) << e.index;
        EXPECT_EQ(e.count, item.count) << e.index;
        EXPECT_EQ(e.bytes, item.bytes) << e.index;
        EXPECT_EQ(e.rows, rowsOf(item)) << e.index;
    }
    ASSERT_TRUE(at(t, 1).children);
    const QList<PTC_STAT>& c = *at(t, 1).children;
    // A length is counted in the narrowest range that holds it and not in the wider ones as well:
    // 3 goes to "<= 16" and 20 to "<= 64". Data and Length carry the totals.
    struct Child {
        const char* caption;
        int id, count, bytes;
        std::vector<int> rows;
    } children[] = {
        {"Data", 5, 2, 23, {0, 1}}, {"Length", 5, 2, 23, {0, 1}}, {"<= 16", 6, 1, 3, {1}},
        {"<= 64", 7, 1, 20, {0}},   {"<= 256", 8, 0, 0, {}},      {"<= 1024", 9, 0, 0, {}},
        {"> 1024", 10, 0, 0, {}},
    };
    ASSERT_EQ(7, c.size());
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(children[i].caption, c.at(i).caption);
        EXPECT_EQ(children[i].id, c.at(i).id) << i;
        EXPECT_EQ(children[i].count, c.at(i).count) << i;
        EXPECT_EQ(children[i].bytes, c.at(i).bytes) << i;
        EXPECT_EQ(children[i].rows, rowsOf(c.at(i))) << i;
    }
    // The reset runs without the lock, which is taken again before the tree is read. The tree is
    // fetched anew, and the references t and c from before the reset are not used any more.
    lock.unlock();
    instance.resetInstance();
    lock.relock();
    EXPECT_EQ(1, stat->currentTree()->size());
    EXPECT_EQ(0, stat->statRecordNumber);
}

// With addrOn set the list alone decides about register records, even when it is empty: with 0x40
// listed, the write stays although hideWrite is 1. The two commands, rows 4 and 5, pass every
// address list here.
TEST(BissCFilter, AddressListStatusAndCommandKind) {
    PAProtocolInstance instance;
    createBissC(instance);
    // 0: read from 12; 1: write to 13; 2: status 11 from 12; 3: status 00
    // from 13; 4: broadcast; 5: addressed.
    const Words words =
        cycles(std::string(kRead12M) + readByteM(false), std::string(kRead12S) + readByteS("01011010")) +
        cycles("1 1 000 0010011 0101 0 1 0 1 00010001 00000 0",
               "0 00000000 0 0000000 0 1 0 11111111 00000 0") +
        cycles("1 1 000 0010010 0101 0 0 0", "0 00000000 0 0000000 1 1") +
        cycles("1 1 000 0010011 0101 0 0 0", "0 00000000 0 0000000 0 0") +
        cycles("1 0 10000001 10 1010 1 1", "0 00010000 0 000000 0 0") +
        cycles("1 0 01000010 01 1010 1000000001", "0 00100000 0 000000 0 01000010 0");
    PARecordList list;
    decodeInto(instance, words, list);
    ASSERT_EQ(6u, list.size());

    struct Case {
        const char* name;
        std::function<void(BissCFilterBlob&)> set;
        // Character i stands for record i and is 1 when it is shown, so "010111" hides rows 0 and
        // 2, the two records from address 12.
        const char* kept;
    } cases[] = {
        {"not enabled", [](BissCFilterBlob& f) { f.header.enable = 0, f.hideRead = 2; }, "111111"},
        {"address 12 hidden", [](BissCFilterBlob& f) { f.addrOn = 1, f.addrCount = 1, f.addrList[0] = 0x12; },
         "010111"},
        {"only address 12 shown",
         [](BissCFilterBlob& f) { f.addrOn = 1, f.addrCount = 1, f.addrNot = 1, f.addrList[0] = 0x12; },
         "101011"},
        {"an empty list shows every register record",
         [](BissCFilterBlob& f) { f.addrOn = 1, f.addrCount = 0, f.hideRead = 2; }, "111111"},
        {"a list count from a file is bounded",
         [](BissCFilterBlob& f) { f.addrOn = 1, f.addrCount = 1000, f.addrList[7] = 0x13; }, "101011"},
        {"the address list decides register records alone",
         [](BissCFilterBlob& f) { f.addrOn = 1, f.addrCount = 1, f.addrList[0] = 0x40, f.hideWrite = 1; },
         "111111"},
        {"read hidden", [](BissCFilterBlob& f) { f.hideRead = 2; }, "011111"},
        {"write hidden", [](BissCFilterBlob& f) { f.hideWrite = 1; }, "101111"},
        {"status 3 hidden", [](BissCFilterBlob& f) { f.hideNonImplement = 3; }, "110111"},
        {"a field holds the code it hides, not a flag", [](BissCFilterBlob& f) { f.hideRead = 1; }, "111111"},
        {"broadcast hidden", [](BissCFilterBlob& f) { f.hideBroadcastCmd = 1; }, "111101"},
        {"addressed hidden", [](BissCFilterBlob& f) { f.hideAddressedCmd = 1; }, "111110"},
    };
    // The cases share one instance and its six decoded records. That works because every case
    // hands over a whole zeroed blob, so no condition is left from the case before.
    for (const Case& c : cases) {
        BissCFilterBlob f{};
        // The size has to be the blob's own: the 108 tried further down is refused.
        f.header.size = 104;
        f.header.enable = 1;
        c.set(f);
        ASSERT_TRUE(instance.setFilterBlob(&f, 0)) << c.name;
        // The filter is prepared after the new blob is in and before the first record is matched.
        ASSERT_TRUE(instance.prepareFilter(0));
        std::string kept;
        for (int i = 0; i < 6; ++i)
            kept += instance.matchRecord(i, 0) ? '1' : '0';
        EXPECT_EQ(c.kept, kept) << c.name;
    }
    QByteArray wrong(108, '\0');
    // The size is a little-endian number at the start of the blob, so setting its lowest byte is
    // enough for 108.
    wrong[0] = 108;
    EXPECT_FALSE(instance.setFilterBlob(wrong.constData(), 0));
    EXPECT_TRUE(instance.setFilterBlob(nullptr, 0));
    // The 7F filling would show any byte that getFilterBlob left unwritten. The last case still
    // hid addressed commands, so the size followed by zeros proves that null has reset the filter.
    QByteArray blob(104, '\x7F');
    EXPECT_EQ(104, instance.getFilterBlob(blob.data(), 104, 0));
    QByteArray empty(104, '\0');
    empty[0] = 104;
    EXPECT_EQ(empty, blob);
}

QByteArray fixtureBytes(const char* name) {
    return sxatest::hexBytes(sxatest::readFixture(name).constData());
}

TEST(BissCParam, BlobSetupAndDescriptorsAgainstFixtures) {
    cBissCParam p;
    // No instance selects the protocol here, so the test puts the code in itself before comparing
    // with the fixture.
    p.blob().header.protocolCode = kBissCProtocolCode;
    const QByteArray defaults = fixtureBytes("pa/bissc/settings_default.hex");
    ASSERT_EQ(136, defaults.size());
    EXPECT_EQ(defaults, QByteArray(reinterpret_cast<const char*>(&p.blob()), 136));

    // The array belongs to the caller, who frees it with delete[].
    quint8* setup = p.buildDeviceConfig();
    EXPECT_EQ(fixtureBytes("pa/bissc/setup_default.hex"), QByteArray(reinterpret_cast<char*>(setup), 610));
    delete[] setup;

    p.blob().serialDataLength = 26;
    p.blob().maChannel = 3;
    p.blob().sloChannel = 7;
    char buffers[6][32];
    std::memset(buffers, 'x', sizeof buffers);
    char* names[3] = {buffers[0], buffers[1], buffers[2]};
    char* labels[3] = {buffers[3], buffers[4], buffers[5]};
    // The filling tells written bytes from untouched ones. The first call offers 1169 bytes, one
    // short of the 1170 needed, and returns 0; the second has room and returns 3, and the byte
    // behind the 1170 must still be 55.
    QByteArray out(8192, '\x55');
    // Without room nothing is written, the names are.
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, out.data(), 1169, reinterpret_cast<int**>(names), labels));
    EXPECT_EQ('\x55', out.at(0));
    EXPECT_STREQ("Decode-CDS", labels[2]);
    EXPECT_EQ(3, p.getLADecodeSettings(nullptr, out.data(), 8192, reinterpret_cast<int**>(names), labels));
    EXPECT_EQ(fixtureBytes("pa/bissc/descriptors_len26.hex"), out.left(1170));
    EXPECT_EQ('\x55', out.at(1170));
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ("BiSS-C", names[i]);
    EXPECT_STREQ("Decode-SCD", labels[0]);
    EXPECT_STREQ("Decode-CDM", labels[1]);

    // Channels from a stored file outside 0-15 give empty masks.
    p.blob().maChannel = 40;
    p.blob().sloChannel = -1;
    setup = p.buildDeviceConfig();
    // These four bytes hold the channel masks; their OR is 0 only when every one of them is 0.
    EXPECT_EQ(0, setup[0] | setup[1] | setup[2] | setup[3]);
    delete[] setup;
}

TEST(BissCParam, BlobsFromOutside) {
    cBissCParam p;
    p.blob().header.protocolCode = kBissCProtocolCode;
    // Starting from the object's own blob gives the copy the size and protocol code that setParam
    // is to accept.
    BissCSettingsBlob b = p.blob();
    b.maChannel = 5;
    b.header.laThreshold = 1800;
    ASSERT_TRUE(p.setParam(&b));
    EXPECT_EQ(5, p.blob().maChannel);
    // Null succeeds and brings the defaults back: the channel goes from 5 to 0 and the threshold
    // from 1800 to 2500, while the protocol code is kept.
    ASSERT_TRUE(p.setParam(nullptr));
    EXPECT_EQ(kBissCProtocolCode, p.blob().header.protocolCode);
    EXPECT_EQ(0, p.blob().maChannel);
    EXPECT_EQ(2500, p.blob().header.laThreshold);
    EXPECT_EQ(50000000u, p.blob().header.sampleRate);
    // A larger blob is refused, the settings stay.
    QByteArray big(200, '\0');
    const qint32 size = 200;
    // The size is the first field of the blob, so these four bytes announce 200 where the settings
    // take 136.
    std::memcpy(big.data(), &size, 4);
    EXPECT_FALSE(p.setParam(big.constData()));
    EXPECT_EQ(136, p.blob().header.size);
    EXPECT_EQ(12, p.blob().serialDataLength);
}

TEST(BissCRow, CreateInstanceTypeNamesAndSlots) {
    PAProtocolInstance instance;
    createBissC(instance);
    const PAProtocolOps* row = instance.row();
    ASSERT_TRUE(row);
    EXPECT_EQ(115, row->ProtocolCode);
    EXPECT_EQ(0, row->DeviceMask);
    // These slots are empty in the BiSS-C row; filling one of them means changing this list as
    // well.
    EXPECT_FALSE(row->AttachGraph || row->DescribeRawData || row->GetRecordDetail || row->GetCapabilities ||
                 row->GetWindowMenuText || row->HandleDetailLink || row->CreateRuntimeWidget);
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(8, instance.mainColumns->count());
    // Format and value type decide how a capture file stores each cell: the
    // Error and Information columns hold text.
    const int kinds[8][2] = {{1, 2}, {6, 3}, {6, 3}, {6, 3}, {10, 9}, {3, 4}, {2, 1}, {2, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kinds[i][0], instance.mainColumns->entryFormat(i)) << i;
        EXPECT_EQ(kinds[i][1], instance.mainColumns->entryValueType(i)) << i;
    }
    // Column 6 is shown first and columns 0 to 5 follow in their own order.
    const int order[7] = {6, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    const auto* data = static_cast<const qint32*>(instance.paramData());
    ASSERT_TRUE(data);
    EXPECT_EQ(136, data[0]);
    EXPECT_EQ(115, data[1]);
    const char* const names[] = {"Non-implement", "Write", "Read", "Non-implement", ""};
    // The names go by status code, so 0 and 3 share one, and 4, the first number past the
    // statuses, gives an empty text.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QString::fromLatin1(names[i]), instance.recordTypeName(i)) << i;
    // The Information code as files of earlier builds hold it reads as its text.
    EXPECT_EQ(QStringLiteral("IDL = 5A; Broadcast Command; IDA = 07;"),
              instance.recordTypeName(int(bisscinfo::kStoredCodeMark | bisscinfo::kIdl8 | 0x5A |
                                          bisscinfo::kBroadcast | bisscinfo::kHasIda |
                                          (0x07u << bisscinfo::kIdaShift))));
    // The instance hands over the same 610 bytes as cBissCParam does, and here too the caller
    // frees them.
    void* config = nullptr;
    ASSERT_EQ(610, instance.buildDeviceConfig(&config));
    delete[] static_cast<quint8*>(config);
    // A null buffer gives 0 even with a length and phase 3, so it is not taken for data.
    EXPECT_EQ(0, instance.processData(nullptr, 3, 3));
}

// The simulated instrument's BiSS-C channel through the read queue: the
// records of the fixture list and their statistics.
class BissCSimBus : public simbuskit::Fixture {};

TEST_F(BissCSimBus, CaptureGivesTheFixtureRecords) {
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/bissc/sim_bus_records.txt");
    ASSERT_EQ(15u, expected.size());
    PAProtocolInstance instance;
    createBissC(instance);
    const Words words = captureWords(instance, kBissCProtocolCode, 50000000, kBissCDeviceConfigSize);
    EXPECT_EQ(expected, decodeText(instance, words));

    // The statistics were filled by the decodeText call above, so the instance must not be reset
    // in between.
    auto* stat = static_cast<cBissCStat*>(instance.stat);
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& t = *stat->currentTree();
    // Four addresses with three items each, behind the bus item: 1 + 4 x 3 = 13.
    ASSERT_EQ(13, t.size());
    EXPECT_EQ(4, t.at(0).subCount);
    // The groups hold 4 + 3 + 1 + 1 = 9 of the 15 records; the other six belong to no address. Two
    // of the three frames from 05 are neither a read nor a write, so frames can exceed reads plus
    // writes.
    struct Group {
        int address, frames, reads, readBytes, writes, writeBytes;
    } groups[] = {{0x12, 4, 3, 3, 1, 3}, {0x05, 3, 0, 0, 1, 1}, {0x07, 1, 1, 2, 0, 0}, {0x7F, 1, 1, 1, 0, 0}};
    for (int g = 0; g < 4; ++g) {
        const Group& e = groups[g];
        EXPECT_EQ(e.address, t.at(1 + 3 * g).key);
        EXPECT_EQ(e.frames, t.at(1 + 3 * g).count) << g;
        EXPECT_EQ(e.readBytes + e.writeBytes, t.at(1 + 3 * g).bytes) << g;
        EXPECT_EQ(e.reads, t.at(2 + 3 * g).count) << g;
        EXPECT_EQ(e.readBytes, t.at(2 + 3 * g).bytes) << g;
        EXPECT_EQ(e.writes, t.at(3 + 3 * g).count) << g;
        EXPECT_EQ(e.writeBytes, t.at(3 + 3 * g).bytes) << g;
    }
    // The read cut by the end of the capture has no length.
    EXPECT_EQ(3, t.at(1).children->at(1).count);
    // Address 12 has six bytes in all, 3 read and 3 written, but its lengths sum to 5: the cut
    // read had given one byte. Its record, row 14, still counts for the address.
    EXPECT_EQ(5, t.at(1).children->at(1).bytes);
    EXPECT_EQ((std::vector<int>{0, 1, 7, 14}), rowsOf(t.at(1)));
}

} // namespace
