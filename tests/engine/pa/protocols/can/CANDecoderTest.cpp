// The CAN stream decoder on hand-made device words, one table of frames and
// the records they give, and the statistics tree the decoder keeps.
#include "CANWordsSupport.h"

#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cantest;

namespace {

Words cat(std::initializer_list<Words> parts) {
    Words w;
    for (const Words& p : parts)
        w.insert(w.end(), p.begin(), p.end());
    return w;
}

std::vector<int> counting(int n, int from = 0) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back((from + i) & 0xFF);
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The frame of the worked example: identifier 0x123, AB CD, CRC 0x1234.
const std::vector<int> kExample = {0x04, 0x8C, 0x00, 0x02, 0xAB, 0xCD, 0x24, 0x69, 0x00};
const char kExampleRecord[] = "f=0 id=123 dlc=2 d=AB CD crc=1234 ack=0 e= i=";

// Every byte word follows a time word of 10 ticks: at 100 MHz byte n (from
// 0 over the whole stream) is at 100000 * (n + 1) ps.
std::string at(int byteIndex, const std::string& rest) {
    return "t=" + std::to_string(100000ull * quint64(byteIndex + 1)) + " " + rest;
}

struct Case {
    const char* name;
    Words words;
    std::vector<std::string> records;
    bool isoCrc = true;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back({"standard data frame", frame(kExample), {at(0, std::string("k=15 ") + kExampleRecord)}});
    c.push_back({"extended data frame",
                 frame(join({{0x18, 0xDB, 0xBC, 0x44, 0x00, 0x08}, counting(8, 0xF0), {0x54, 0xBF, 0x7F}})),
                 {at(0, "k=15 f=1 id=18DAF110 dlc=8 d=F0 F1 F2 F3 F4 F5 F6 F7 crc=2A5F ack=0 e= i=")}});
    c.push_back({"standard remote frame: no DLC and no data",
                 frame({0x1F, 0x7E, 0x00, 0x08, 0x1E, 0x1F, 0xFF}),
                 {at(0, "k=15 f=2 id=7DF crc=F0F ack=1 e= i=")}});
    c.push_back({"extended remote frame",
                 frame({0x0C, 0xF3, 0x01, 0x00, 0x04, 0x04, 0x22, 0x23, 0x7F}),
                 {at(0, "k=15 f=3 id=CF00400 crc=1111 ack=0 e= i=")}});
    c.push_back({"ISO CAN FD, DLC 9: 12 bytes, stuff count, 17-bit CRC",
                 frame(join({{0x11, 0x58, 0x01, 0x09}, counting(12), {0x0F, 0xD5, 0xE6, 0x03, 0x7F}})),
                 {at(0, "k=15 f=0 id=456 dlc=12 d=00 01 02 03 04 05 06 07 08 09 0A 0B crc=1ABCD ack=0 e= "
                        "i=SC:5")}});
    c.push_back({"ISO CAN FD, 16 bytes: 17-bit CRC",
                 frame(join({{0x11, 0x58, 0x01, 0x0A}, counting(16), {0x06, 0xFF, 0xFF, 0x03, 0x7F}})),
                 {at(0, "k=15 f=0 id=456 dlc=16 d=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F crc=1FFFF "
                        "ack=0 e= i=SC:2")}});
    c.push_back(
        {"extended ISO CAN FD, 20 bytes: 21-bit CRC",
         frame(join({{0x01, 0x23, 0xD1, 0x59, 0x19, 0x0B}, counting(20), {0x09, 0xD5, 0xE6, 0x3D, 0x7F}})),
         {at(0, "k=15 f=1 id=1234567 dlc=20 d=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 "
                "crc=1ABCDE ack=0 e= i=SC:7")}});
    c.push_back(
        {"non-ISO CAN FD: no stuff-count byte, empty information",
         frame(join({{0x11, 0x58, 0x01, 0x09}, counting(12), {0xD5, 0xE6, 0x03, 0x7F}})),
         {at(0, "k=15 f=0 id=456 dlc=12 d=00 01 02 03 04 05 06 07 08 09 0A 0B crc=1ABCD ack=0 e= i=")},
         false});
    c.push_back({"CAN FD without data still has its stuff count and FD CRC",
                 frame({0x02, 0xA8, 0x01, 0x00, 0x0A, 0x78, 0x78, 0x01, 0x7F}),
                 {at(0, "k=15 f=0 id=AA dlc=0 d= crc=F0F0 ack=0 e= i=SC:6")}});
    {
        // A start mark while a frame is open: the open one is reported first,
        // with what it decoded (identifier, no control field).
        Words open = frame({0x04, 0x8C, 0x00});
        open.back() &= ~kEnd;
        c.push_back({"start mark while a frame is open",
                     cat({open, frame(kExample)}),
                     {at(0, "k=0 f=0 id=123"), at(3, std::string("k=15 ") + kExampleRecord)}});
    }
    c.push_back({"one word with start, end and a byte", {T(10), B(0x04, kStart | kEnd)}, {at(0, "k=0")}});
    c.push_back({"error code mid-frame; a second code changes nothing",
                 [] {
                     Words w = frame(kExample, 5, 4);
                     w[2 * 6 + 1] |= 1u << 11; // Stuffing on the first CRC byte
                     return w;
                 }(),
                 {at(0, "k=0 f=0 id=123 dlc=2 d=AB CD crc=1234 ack=0 e=CRC i=")}});
    c.push_back({"error code ends the frame in the control field",
                 frame({0x08, 0x00, 0x00}, 1, 2),
                 {at(0, "k=0 f=0 id=200 e=Stuffing")}});
    c.push_back({"cut in the data", frame({0x04, 0x8C, 0x00, 0x02, 0xAB}), {at(0, "k=0 f=0 id=123 dlc=2")}});
    c.push_back({"cut in the CRC",
                 frame({0x04, 0x8C, 0x00, 0x02, 0xAB, 0xCD, 0x24}),
                 {at(0, "k=15 f=0 id=123 dlc=2 d=AB CD crc=24 ack=0 e= i=")}});
    c.push_back(
        {"extended frame cut before its identifier is whole", frame({0x18, 0xDB, 0xBC}), {at(0, "k=0")}});
    c.push_back({"overload frame", frame({0x00, 0xFF}, 8, 0), {at(0, "k=0 f=4")}});
    c.push_back({"error frame of one byte", {T(10), B(0x00, kStart | kEnd, 9)}, {at(0, "k=0 f=5")}});
    c.push_back({"event codes 10..15 mean nothing",
                 frame(kExample, 12, 3),
                 {at(0, std::string("k=15 ") + kExampleRecord)}});
    c.push_back({"bytes outside a frame are ignored",
                 cat({{T(10), B(0x55), T(10), B(0x66, kEnd)}, frame(kExample)}),
                 {at(2, std::string("k=15 ") + kExampleRecord)}});
    c.push_back(
        {"words without byte-valid store nothing",
         cat({{T(10), kProto | kStart}, frame({0x04, 0x8C, 0x00, 0x02, 0xAB, 0xCD, 0x24, 0x69, 0x00})}),
         {}});
    c.back().records = {at(1, std::string("k=15 ") + kExampleRecord)};
    {
        // A frame of exactly 1024 bytes is reported; one byte more drops it.
        std::vector<int> full = join({kExample, std::vector<int>(1024 - kExample.size(), 0x11)});
        std::vector<int> over = join({full, {0x22}});
        c.push_back(
            {"1024 bytes with the end mark", frame(full), {at(0, std::string("k=15 ") + kExampleRecord)}});
        c.push_back({"1025 bytes: dropped, the next frame decodes",
                     cat({frame(over), frame(kExample)}),
                     {at(1025, std::string("k=15 ") + kExampleRecord)}});
    }
    {
        // Data lost: the row goes to the Information column at the time of
        // the frame it cut into.
        Words w = frame(kExample);
        w.insert(w.begin() + 8, Lost());
        c.push_back({"data lost inside a frame",
                     w,
                     {at(0, "k=1 i=*** Data Lost"), at(0, std::string("k=15 ") + kExampleRecord)}});
    }
    return c;
}

TEST(CANDecoder, FramesToRecords) {
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        PAProtocolInstance instance;
        createCAN(instance);
        paramOf(instance)->setIsoCrc(k.isoCrc);
        EXPECT_EQ(k.records, decodeText(instance, k.words));
        // The same words one at a time across chunks give the same records.
        PARecordList list;
        decodeInto(instance, k.words, list, 1);
        std::vector<std::string> single;
        for (quint64 i = 0; i < list.size(); ++i)
            single.push_back(describeRecord(*list.at(i)));
        EXPECT_EQ(k.records, single);
    }
}

TEST(CANDecoder, FrameOpenAtTheEndStaysUnreportedAndIsNotCarriedOver) {
    PAProtocolInstance instance;
    createCAN(instance);
    Words open = frame({0x04, 0x8C, 0x00, 0x02});
    open.back() &= ~kEnd;
    EXPECT_TRUE(decodeText(instance, open).empty());
    // The next capture starts clean: its frame is the only record.
    const std::vector<int> other = {0x04, 0x8C, 0x00, 0x00, 0x24, 0x69, 0x00};
    EXPECT_EQ((std::vector<std::string>{at(0, "k=15 f=0 id=123 dlc=0 d= crc=1234 ack=0 e= i=")}),
              decodeText(instance, frame(other)));
}

TEST(CANDecoder, DataLostCountIsReturned) {
    PAProtocolInstance instance;
    createCAN(instance);
    PARecordList list;
    EXPECT_EQ(2, decodeInto(instance, cat({{Lost()}, frame(kExample), {Lost()}}), list));
}

// ---- statistics -------------------------------------------------------------

struct Item {
    std::string caption;
    int subCount;
    int key;
    int count;
    int bytes;
    std::vector<int> records;
};

std::vector<Item> items(const QList<PTC_STAT>* list) {
    std::vector<Item> out;
    for (const PTC_STAT& s : *list)
        out.push_back({s.caption, s.subCount, s.key, s.count, s.bytes,
                       std::vector<int>(s.records.begin(), s.records.end())});
    return out;
}

bool operator==(const Item& a, const Item& b) {
    return a.caption == b.caption && a.subCount == b.subCount && a.key == b.key && a.count == b.count &&
           a.bytes == b.bytes && a.records == b.records;
}
void PrintTo(const Item& i, std::ostream* os) {
    *os << i.caption << " sub=" << i.subCount << " key=" << i.key << " n=" << i.count << " b=" << i.bytes
        << " r=" << i.records.size();
}

std::vector<Item> errorState(int total, std::vector<int> records, int kind, std::vector<int> kindRecords) {
    std::vector<Item> v = {{"Error State", 7, 8, total, -1, records}};
    const char* names[] = {"Stuffing", "Error Flag", "SRR", "Delimiter", "CRC", "ACK", "EOF"};
    for (int j = 1; j <= 7; ++j)
        v.push_back({names[j - 1], 0, 8 + j, j == kind ? int(kindRecords.size()) : 0, -1,
                     j == kind ? kindRecords : std::vector<int>{}});
    return v;
}

TEST(CANStatistics, TreeAfterADecodedSequence) {
    PAProtocolInstance instance;
    createCAN(instance);
    const Words words = cat({
        frame(kExample),                                   // record 0: data 0x123
        frame({0x1F, 0x7E, 0x00, 0x08, 0x1E, 0x1F, 0x7F}), // 1: remote 0x7DF
        frame(join({{0x18, 0xDB, 0xBC, 0x44, 0x00, 0x03}, {1, 2, 3}, {0x54, 0xBF, 0x7F}})), // 2: ext data
        frame(kExample, 3, 2),                                   // 3: data 0x123, SRR
        frame({0x00, 0x00, 0x00, 0x00}, 8, 0),                   // 4: overload, 4 bytes
        frame({0x04, 0x90, 0x00, 0x01, 0x77, 0x24, 0x69, 0x00}), // 5: data 0x124
    });
    PARecordList list;
    decodeInto(instance, words, list);
    ASSERT_EQ(6u, list.size());
    cCANStat* stat = statOf(instance);
    QMutexLocker lock(stat->mutex());
    const QList<PTC_STAT>& flat = *stat->currentTree();
    std::vector<Item> want = {{"CAN Bus", 16, 0, -1, -1, {}}};
    for (const Item& i : errorState(1, {3}, 3, {3}))
        want.push_back(i);
    const std::vector<Item> rest = {
        {"Data Frames", 2, 6, 4, 8, {0, 2, 3, 5}}, {"Base Format", 0, 0, 3, 5, {0, 3, 5}},
        {"Extend Format", 0, 1, 1, 3, {2}},        {"Remote Frames", 2, 7, 1, 0, {1}},
        {"Base Format", 0, 2, 1, 0, {1}},          {"Extend Format", 0, 3, 0, 0, {}},
        {"Overload Frames", 0, 4, 1, 0, {4}},
    };
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(want, items(&flat));
    EXPECT_EQ(1, flat.at(0).id);

    ASSERT_TRUE(flat.at(10).children);
    EXPECT_EQ((std::vector<Item>{{"ID(123)", 0, 0x123, 2, 4, {0, 3}}, {"ID(124)", 0, 0x124, 1, 1, {5}}}),
              items(flat.at(10).children));
    ASSERT_TRUE(flat.at(11).children);
    EXPECT_EQ((std::vector<Item>{{"ID(18DAF110)", 0, 0x18DAF110, 1, 3, {2}}}), items(flat.at(11).children));
    ASSERT_TRUE(flat.at(13).children);
    EXPECT_EQ((std::vector<Item>{{"ID(7DF)", 0, 0x7DF, 1, -1, {1}}}), items(flat.at(13).children));
    EXPECT_EQ(nullptr, flat.at(14).children);
    EXPECT_EQ(nullptr, flat.at(15).children);
    EXPECT_EQ(6, stat->statRecordNumber);
    lock.unlock();

    // Fed one word at a time the tree is the same.
    PAProtocolInstance single;
    createCAN(single);
    PARecordList singleList;
    decodeInto(single, words, singleList, 1);
    QMutexLocker singleLock(statOf(single)->mutex());
    EXPECT_FALSE(statTreesDiffer(stat->currentTree(), statOf(single)->currentTree()));
}

TEST(CANStatistics, DirectCounts) {
    PAProtocolInstance instance;
    cCANStat stat(&instance);
    QMutexLocker lock(stat.mutex());
    // A remote frame creates the group: its identifier has no byte count,
    // a data frame's starts at 0, whichever came first.
    stat.statRecordNumber = 4;
    stat.countFrame(kCANRemote, 0x10);
    stat.countFrame(kCANData, 0x10);
    stat.countFrame(kCANOverload, 0);
    stat.statRecordNumber = 5;
    stat.countFrame(kCANOverload, 0);
    stat.countError(0);
    stat.countError(3);
    const QList<PTC_STAT>& flat = *stat.currentTree();
    ASSERT_EQ(16, flat.size());
    EXPECT_EQ(-1, flat.at(2).children->at(0).bytes);
    EXPECT_EQ(0, flat.at(5).children->at(0).bytes);
    EXPECT_EQ((Item{"Overload Frames", 0, 4, 2, 0, {4, 5}}), items(&flat)[7]);
    EXPECT_EQ(nullptr, flat.at(7).children);
    EXPECT_EQ((Item{"Error State", 7, 8, 1, -1, {5}}), items(&flat)[8]);
    EXPECT_EQ((Item{"SRR", 0, 11, 1, -1, {5}}), items(&flat)[11]);
    EXPECT_EQ(9, flat.at(0).subCount);
    lock.unlock();

    // Clearing the counters leaves the root alone.
    stat.finishCapture();
    ASSERT_EQ(1, stat.currentTree()->size());
    EXPECT_STREQ("CAN Bus", stat.currentTree()->at(0).caption);
    EXPECT_EQ(1, stat.currentTree()->at(0).id);
    EXPECT_EQ(0, stat.currentTree()->at(0).subCount);

    // After a rebuild mid-capture an error still counts.
    QMutexLocker again(stat.mutex());
    stat.countError(5);
    EXPECT_EQ((Item{"Error State", 7, 8, 1, -1, {5}}), items(stat.currentTree())[1]);
}

TEST(CANStatistics, ManyIdentifiersKeepTheirOwnItems) {
    // More extended identifiers than the lookup cache has places, visited
    // twice in another order, each frame followed by its data bytes; base
    // identifiers beyond the flat table's range too.
    PAProtocolInstance instance;
    cCANStat stat(&instance);
    QMutexLocker lock(stat.mutex());
    const int n = 3000;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            const int j = pass ? (i * 7) % n : i;
            stat.statRecordNumber = pass * n + i;
            stat.countFrame(kCANDataExt, 0x1000000 + j * 0x400);
            stat.countDataBytes(0x1000000 + j * 0x400, kCANDataExt, 1 + j % 8);
            stat.countFrame(kCANData, j);
            stat.countDataBytes(j, kCANData, 2);
        }
    }
    const QList<PTC_STAT>& flat = *stat.currentTree();
    ASSERT_EQ(4, flat.size());
    const QList<PTC_STAT>& base = *flat.at(2).children;
    const QList<PTC_STAT>& ext = *flat.at(3).children;
    ASSERT_EQ(n, base.size());
    ASSERT_EQ(n, ext.size());
    for (int j = 0; j < n; ++j) {
        SCOPED_TRACE(j);
        ASSERT_EQ(0x1000000 + j * 0x400, ext.at(j).key);
        EXPECT_EQ(2, ext.at(j).count);
        EXPECT_EQ(2 * (1 + j % 8), ext.at(j).bytes);
        EXPECT_EQ(j, ext.at(j).records.at(0));
        ASSERT_EQ(j, base.at(j).key);
        EXPECT_EQ(2, base.at(j).count);
        EXPECT_EQ(4, base.at(j).bytes);
    }
    EXPECT_EQ(2 * n, flat.at(3).count);
}

TEST(CANStatistics, CaptureStartMakesErrorState) {
    PAProtocolInstance instance;
    createCAN(instance);
    decodeText(instance, {});
    cCANStat* stat = statOf(instance);
    std::vector<Item> want = {{"CAN Bus", 2, 0, -1, -1, {}}};
    for (const Item& i : errorState(0, {}, 0, {}))
        want.push_back(i);
    EXPECT_EQ(want, items(stat->currentTree()));
}

} // namespace
