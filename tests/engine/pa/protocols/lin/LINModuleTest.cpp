// The LIN module: the decoder on hand-made words, the set-up and descriptor
// bytes, the settings blob from outside, the statistics, the filter and the
// row; the simulated bus through the read queue for both frame layouts.
#include "../SimBusKit.h"
#include "LINWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/lin/LINOpsRow.h"
#include "engine/pa/protocols/lin/cLINFilter.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/pa/protocols/lin/cLINStat.h"
#include "engine/pa/protocols/lin/cPALIN_FWData.h"
#include "tests/common/TestSupport.h"

#include <QMutexLocker>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace lintest;

namespace {

// Every word 10 ticks after the one before.
Words seq(std::initializer_list<quint32> words) {
    // At 10 MHz ten ticks are 1 us, or 1000000 ps, so the nth word of a sequence falls at t = n *
    // 1000000. A break in fourth place therefore gives t=4000000.
    Words w;
    for (quint32 x : words) {
        w.push_back(T(10));
        w.push_back(x);
    }
    return w;
}
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// These constants are built during static initialization from W, and the tests put them into their
// word lists unchanged.
const quint32 Brk = W(kBreak), Sync = W(kByte, 0x55);
// The error argument goes into the word beside the byte. In the cases below 1 on the sync word
// gives a SYNC error, 2 and 4 on the PID give parity and stop-bit errors, and 3 on an end word
// gives a checksum error.
quint32 B(int byte, int error = 0) {
    return W(kByte, byte, error);
}
// Its byte FF is not part of the frame: the LIN 2.x records below show neither a data byte nor a
// checksum from it.
const quint32 End2 = W(kEnd | kByte, 0xFF); // the LIN 2.x end word

// A record takes its time from the break and its id from the low six bits of the PID, so 7C gives
// 3C and C1 gives 01. In LIN 2.x the last byte before the end word is the checksum; in LIN 1.3 the
// end word carries it. That is why 11 22 8F read as LIN 2.0 yields data 11 and checksum 22, the 8F
// being dropped with the end word. A header alone shows its PID as c, and a checksum error
// replaces the frame's record.
TEST(LINDecoder, WordsToRecords) {
    // The records are in the text form of decodeText, with a= giving the data as characters and a
    // dot for an unprintable byte: 11 22 reads as a dot and a quote.
    struct Case {
        const char* name;
        int version;
        quint64 sampleRate;
        Words words;
        std::vector<std::string> records;
    } cases[] = {
        {"LIN 2.x frame",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x7C), B(0x11), B(0x22), B(0x8F), End2}),
         {"t=1000000 id=3C (7C) d=11 22 c=8F a=.\""}},
        {"LIN 1.3 frame",
         kLINVersion13,
         10000000,
         seq({Brk, Sync, B(0x7C), B(0x11), B(0x22), W(kEnd | kByte, 0x8F)}),
         {"t=1000000 id=3C (7C) d=11 22 c=8F a=.\""}},
        {"LIN 1.3 words read as LIN 2.0",
         kLINVersion20,
         10000000,
         seq({Brk, Sync, B(0x7C), B(0x11), B(0x22), W(kEnd | kByte, 0x8F)}),
         {"t=1000000 id=3C (7C) d=11 c=22 a=."}},
        {"one data byte",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x7C), B('A'), B(0x3D), End2}),
         {"t=1000000 id=3C (7C) d=41 c=3D a=A"}},
        {"header only, written at the next break",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x61), Brk, Sync, B(0x7C), B('A'), B('B'), B(0x7A), End2}),
         {"t=1000000 id=21 (61) c=61 a=", "t=4000000 id=3C (7C) d=41 42 c=7A a=AB"}},
        {"sync error, then the frame",
         kLINVersion22,
         10000000,
         seq({Brk, B(0x55, 1), B(0x7C), B(0x11), B(0x5A), End2}),
         {"t=1000000 i=SYNC error", "t=1000000 id=3C (7C) d=11 c=5A a=."}},
        {"checksum error in a word of its own",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x7C), B(0x11), B(0x22), B(0x8F), W(kEnd, 0, 3)}),
         {"t=1000000 i=CheckSum error"}},
        {"checksum error on the checksum byte, then the next frame",
         kLINVersion13,
         10000000,
         seq({Brk, Sync, B(0x7C), B(0x11), W(kEnd | kByte, 0x8F, 3), Brk, Sync, B(0x7C), B(0x11),
              W(kEnd | kByte, 0x5A)}),
         {"t=1000000 i=CheckSum error", "t=6000000 id=3C (7C) d=11 c=5A a=."}},
        {"parity error on the PID",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x7C, 2), B(0x11), B(0x5A), End2}),
         {"t=1000000 id=3C (7C) d=11 c=5A a=. i=[7c:Parity error]"}},
        {"stop-bit error on the PID",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0xC1, 4), B(0x5A), End2}),
         {"t=1000000 id=01 (C1) c=5A a= i=[c1:Stop bit error]"}},
        {"a frame error left by the sync word",
         kLINVersion22,
         10000000,
         seq({Brk, B(0x55, 2), B(0x7C), B(0x11), B(0x5A), End2}),
         {"t=1000000 id=3C (7C) d=11 c=5A a=. i=[7c:No Error]"}},
        {"end word with nothing pending",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, W(kEnd), W(kEnd | kByte, 1)}),
         {}},
        {"idle time-out",
         kLINVersion22,
         100000,
         seq({Brk, Sync, B(0x7C), B(0x11), B(0x22)}) + Words{T(2000000), W(0)},
         {"t=100000000 id=3C (7C) d=11 c=22 a=."}},
        {"final call writes the pending frame",
         kLINVersion22,
         10000000,
         seq({Brk, Sync, B(0x7C), B('A'), B('B')}),
         {"t=1000000 id=3C (7C) d=41 c=42 a=A"}},
    };
    for (const Case& c : cases) {
        // A new instance for each case keeps a frame left pending by one from reaching the next.
        PAProtocolInstance instance;
        createLIN(instance);
        paramOf(instance)->blob().version = c.version;
        // The rate turns ticks into time. The idle case runs at 100 kHz, where ten ticks are 100
        // us, hence t=100000000, and its gap of 2000000 ticks is 20 s, long enough to close the
        // frame without an end word.
        paramOf(instance)->setSampleRate(c.sampleRate);
        EXPECT_EQ(c.records, decodeText(instance, c.words)) << c.name;
    }
}

// Of the twenty bytes 00 to 13 after the PID the record keeps fifteen: 00 to 0D as data and 0E in
// the checksum's place. The bytes 0F to 13 and the end word must not start a record of their own.
TEST(LINDecoder, OverlongFrameIsCutAndTheRestWaitsForTheBreak) {
    PAProtocolInstance instance;
    createLIN(instance);
    Words w = seq({Brk, Sync, B(0x7C)});
    for (int i = 0; i < 20; ++i)
        w = w + seq({B(i)});
    // Break, sync, PID, twenty bytes and the end word make 24 words, so the second break is the
    // 25th and its frame starts at t=25000000.
    w = w + seq({End2, Brk, Sync, B(0x7C), B(0x11), B(0x5A), End2});
    EXPECT_EQ(decodeText(instance, w),
              (std::vector<std::string>{
                  "t=1000000 id=3C (7C) d=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D c=0E a=.............. "
                  "i=[Frame too long]",
                  "t=25000000 id=3C (7C) d=11 c=5A a=."}));
}

// The bytes a set-up or descriptor must hold: zero except those listed.
QByteArray bytes(int size, std::initializer_list<std::pair<int, int>> set) {
    QByteArray a(size, '\0');
    for (const auto& p : set)
        a[p.first] = char(p.second);
    return a;
}

// Bit times are whole samples, rounded down and stored low byte first. At 15000 bit/s 10000000 /
// 15000 gives 666, or 029A, in bytes 111 and 112, and half of it, 333 or 014D, in bytes 114 and
// 115. Byte 0 of the set-up is the channel mask, so channel 5 gives 20.
TEST(LINParam, SetUpAndDescriptorBytes) {
    // Each case edits a default blob, and both arrays list only the bytes that are not zero, so a
    // stray write anywhere else in the 516 or 390 bytes fails the comparison.
    struct Case {
        const char* name;
        std::function<void(LINSettingsBlob&)> set;
        QByteArray setUp;
        QByteArray descriptor;
    } cases[] = {
        {"defaults", [](LINSettingsBlob&) {},
         // 1041 samples a bit at 10 MHz and 9600 bit/s, 520 a half bit.
         bytes(516, {{0, 1}, {110, 0x3E}, {111, 0x11}, {112, 0x04}, {114, 0x08}, {115, 0x02}, {129, 0x20}}),
         bytes(390, {{0, 1}, {5, 0x10}, {6, 0x32}, {7, 0x54}, {9, 6}, {129, 1}, {130, 0x80}, {388, 1}})},
        {"LIN 1.3, enhanced, idle low, channel 5",
         [](LINSettingsBlob& s) {
             // The three codes share byte 110 of the set-up, which goes from 3E to DE, while LIN
             // 2.0 alone leaves it at 3E. In the descriptor the version is in the low bits of byte
             // 130: 80, 81 and 82 for LIN 2.2, 2.0 and 1.3.
             s.version = kLINVersion13;
             s.checksum = 1;
             s.polarity = 1;
             s.channel = 5;
         },
         bytes(516,
               {{0, 0x20}, {110, 0xDE}, {111, 0x11}, {112, 0x04}, {114, 0x08}, {115, 0x02}, {129, 0x20}}),
         bytes(390, {{0, 1},
                     {5, 0x10},
                     {6, 0x32},
                     {7, 0x54},
                     {9, 6},
                     {129, 1},
                     {130, 0x82},
                     {131, 0x20},
                     {132, 5},
                     {388, 1}})},
        {"LIN 2.0 at 19200 bit/s",
         [](LINSettingsBlob& s) {
             s.version = kLINVersion20;
             s.baudRate = 19200;
             // The rate is held twice, in the blob and in its header, so a case sets both to keep
             // them in step.
             s.header.dataRate = 19200;
         },
         // 520 samples a bit, 260 a half bit.
         bytes(516, {{0, 1}, {110, 0x3E}, {111, 0x08}, {112, 0x02}, {114, 0x04}, {115, 0x01}, {129, 0x20}}),
         bytes(390, {{0, 1}, {5, 0x10}, {6, 0x32}, {7, 0x54}, {9, 8}, {129, 1}, {130, 0x81}, {388, 1}})},
        {"a rate not in the list",
         [](LINSettingsBlob& s) {
             // Descriptor byte 9 is 6 for 9600 and 8 for 19200; a rate that is not a preset leaves
             // it 0, while the set-up still gets the exact bit time.
             s.baudRate = 15000;
             s.header.dataRate = 15000;
             s.channel = 40; // from a damaged file: no mask bit
         },
         bytes(516, {{110, 0x3E}, {111, 0x9A}, {112, 0x02}, {114, 0x4D}, {115, 0x01}, {129, 0x20}}),
         bytes(390, {{0, 1}, {5, 0x10}, {6, 0x32}, {7, 0x54}, {129, 1}, {130, 0x80}, {132, 40}, {388, 1}})},
    };
    for (const Case& c : cases) {
        cLINParam p;
        c.set(p.blob());
        // The array belongs to the caller and is released with delete[] once its bytes have been
        // compared.
        quint8* setUp = p.buildDeviceConfig();
        EXPECT_EQ(c.setUp, QByteArray(reinterpret_cast<const char*>(setUp), kLINDeviceConfigSize)) << c.name;
        delete[] setUp;
        // Filled with 55 so that a byte the call fails to write shows up as a difference, even
        // where zero is expected.
        QByteArray d(390, '\x55');
        // The buffer has no early terminator, so the name check also proves that the call writes
        // the closing zero after LIN.
        char name[8] = "xxxxxxx";
        char* names[3] = {name, nullptr, nullptr};
        ASSERT_EQ(1, p.getLADecodeSettings(nullptr, d.data(), 390, reinterpret_cast<int**>(names), nullptr));
        EXPECT_EQ(c.descriptor, d) << c.name;
        EXPECT_STREQ("LIN", name);
        // One byte short of the 390 the descriptor takes must be refused with 0.
        EXPECT_EQ(0, p.getLADecodeSettings(nullptr, d.data(), 389, nullptr, nullptr));
    }
}

// Checks the built-in defaults, then what setParam makes of blobs in older and current coding, and
// last that a null pointer restores the defaults.
TEST(LINParam, DefaultsAndBlobsFromOutside) {
    cLINParam p;
    const LINSettingsBlob& s = p.blob();
    EXPECT_EQ(152, s.header.size);
    EXPECT_EQ(1600, s.header.laThreshold);
    EXPECT_EQ(1, s.header.layoutSelector);
    EXPECT_EQ(10000000u, s.header.sampleRate);
    EXPECT_EQ(9600, s.header.dataRate);
    EXPECT_EQ(0x3FFF, s.header.channelMask);
    EXPECT_EQ(5, s.portMode);
    EXPECT_EQ(9600, s.baudRate);

    // The marker goes into header.layoutSelector and decides how the version is read. With 0,
    // version 0 is LIN 1.3 and 1 is LIN 2.x; with 1 the codes are the current ones, where 1 is LIN
    // 2.0 and 2 is LIN 1.3.
    struct Case {
        const char* name;
        quint8 marker;
        qint32 version, checksum, polarity, baud;
        bool taken;
        qint32 wantVersion, wantChecksum, wantPolarity;
    } cases[] = {
        {"older coding, 0 is LIN 1.3", 0, 0, 0, 0, 9600, true, kLINVersion13, 0, 0},
        {"older coding, 1 is LIN 2.x", 0, 1, 1, 1, 9600, true, kLINVersion22, 1, 1},
        {"current coding", 1, 1, 0, 1, 19200, true, kLINVersion20, 0, 1},
        {"unknown codes read as the first entry", 1, 7, 3, -1, 9600, true, 0, 0, 0},
        {"odd marker is the current coding", 9, 2, 0, 0, 9600, true, kLINVersion13, 0, 0},
        {"no baud rate", 1, 1, 1, 1, 0, false, kLINVersion22, 0, 0},
        {"negative baud rate", 1, 1, 1, 1, -5, false, kLINVersion22, 0, 0},
    };
    for (const Case& c : cases) {
        cLINParam target;
        cLINParam source;
        // Starting from the defaults keeps the size and the other header fields valid, so a
        // refusal can only come from the fields set below.
        LINSettingsBlob b = source.blob();
        b.header.layoutSelector = c.marker;
        b.version = c.version;
        b.checksum = c.checksum;
        b.polarity = c.polarity;
        b.baudRate = c.baud;
        // An unknown code does not refuse the blob but becomes 0, as 7, 3 and -1 do here. A baud
        // rate of zero or less refuses it, and the target then keeps all its earlier values.
        EXPECT_EQ(c.taken, target.setParam(&b)) << c.name;
        EXPECT_EQ(c.wantVersion, target.blob().version) << c.name;
        EXPECT_EQ(c.wantChecksum, target.blob().checksum) << c.name;
        EXPECT_EQ(c.wantPolarity, target.blob().polarity) << c.name;
        // The target holds the current coding afterwards, whatever marker came in, so a version
        // already converted is not converted a second time.
        EXPECT_EQ(1, target.blob().header.layoutSelector) << c.name;
        EXPECT_EQ(c.taken ? c.baud : 9600, target.blob().baudRate) << c.name;
        // The error text is set exactly when the blob was refused.
        EXPECT_EQ(c.taken, target.settingsError() == nullptr) << c.name;
    }
    cLINParam q;
    q.blob().version = 2;
    q.blob().channel = 7;
    EXPECT_TRUE(q.setParam(nullptr));
    cLINParam fresh;
    // Compares the whole structure byte by byte, so a field that the reset forgets is found
    // without being named here.
    EXPECT_EQ(0, std::memcmp(&fresh.blob(), &q.blob(), sizeof(LINSettingsBlob)));
}

// Items are keyed by the full PID, not the six-bit identifier. PID 7C comes twice, with 11 22 8F
// FF and then 44 8F FF after it, which makes 2 frames and 4 + 3 = 7 data bytes.
TEST(LINStatistics, PidItemsAndTheirDataCounts) {
    PAProtocolInstance instance;
    createLIN(instance);
    auto* stat = static_cast<cLINStat*>(instance.stat);
    // Before any frame the tree holds a single placeholder with id -1; the first PID item takes
    // its place, so two PIDs give a size of 2 and not 3.
    ASSERT_EQ(1, stat->currentTree()->size());
    EXPECT_STREQ("ID", stat->currentTree()->at(0).caption);
    EXPECT_EQ(-1, stat->currentTree()->at(0).id);

    const Words w = seq({Brk, Sync, B(0x7C), B(0x11), B(0x22), B(0x8F), End2, Brk, Sync, B(0xC1), B(0x33),
                         B(0x5A), End2, Brk, Sync, B(0x7C), B(0x44), B(0x8F), End2});
    PARecordList list;
    decodeInto(instance, w, list);
    ASSERT_EQ(3u, list.size());
    const QList<PTC_STAT>* tree = stat->currentTree();
    ASSERT_EQ(2, tree->size());
    EXPECT_EQ(2, stat->pidItemCount());
    const struct {
        const char* caption;
        int key, frames, dataBytes;
        std::vector<int> records, dataRecords;
    } want[] = {{"PID: 007C", 0x7C, 2, 7, {0, 2}, {0, 0, 0, 0, 2, 2, 2}},
                {"PID: 00C1", 0xC1, 1, 3, {1}, {1, 1, 1}}};
    for (int i = 0; i < 2; ++i) {
        const PTC_STAT& item = tree->at(i);
        EXPECT_STREQ(want[i].caption, item.caption);
        EXPECT_EQ(1, item.id);
        EXPECT_EQ(want[i].key, item.key);
        EXPECT_EQ(want[i].frames, item.count);
        std::vector<int> records;
        for (int k = 0; k < item.records.size(); ++k)
            records.push_back(item.records.at(k));
        EXPECT_EQ(want[i].records, records) << item.caption;
        ASSERT_TRUE(item.children);
        ASSERT_EQ(1, item.children->size());
        const PTC_STAT& data = item.children->at(0);
        EXPECT_STREQ("Data Cnt", data.caption);
        EXPECT_EQ(2, data.id);
        // Every byte after the PID, the checksum and the LIN 2.x end byte included.
        EXPECT_EQ(want[i].dataBytes, data.count) << item.caption;
        // A data item lists its record once for each byte, so record 0 appears four times and
        // record 2 three times.
        std::vector<int> dataRecords;
        for (int k = 0; k < data.records.size(); ++k)
            dataRecords.push_back(data.records.at(k));
        EXPECT_EQ(want[i].dataRecords, dataRecords) << item.caption;
    }
    // A reset must drop the counted items and bring the placeholder back.
    instance.resetInstance();
    ASSERT_EQ(1, stat->currentTree()->size());
    EXPECT_STREQ("ID", stat->currentTree()->at(0).caption);
}

// The first frame counts 11, 8F and FF for record 0, and the second has 22 and 33 so far, so the
// tree must read 5 before that frame is complete.
TEST(LINStatistics, DataCountOfAFrameStillComingIsInTheTreeRead) {
    PAProtocolInstance instance;
    createLIN(instance);
    auto* stat = static_cast<cLINStat*>(instance.stat);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    // A chunk ends inside the second frame: its bytes so far are counted.
    const Words first =
        seq({Brk, Sync, B(0x7C), B(0x11), B(0x8F), End2, Brk, Sync, B(0x7C), B(0x22), B(0x33)});
    instance.processData(first.data(), int(first.size() * 4), 3);
    const auto dataCount = [stat](std::vector<int>* records) {
        // The lock is held for the whole read of the tree, including the copy of the record list,
        // and is released when the lambda returns.
        QMutexLocker lock(stat->mutex());
        const PTC_STAT& data = stat->currentTree()->at(0).children->at(0);
        records->clear();
        for (int k = 0; k < data.records.size(); ++k)
            records->push_back(data.records.at(k));
        return data.count;
    };
    std::vector<int> records;
    EXPECT_EQ(5, dataCount(&records));
    // The open frame's bytes already carry index 1, the number its record gets when it is written.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1}), records);
    const Words rest = seq({B(0x44), End2});
    instance.processData(rest.data(), int(rest.size() * 4), 2);
    // A call with no data ends the input. It must add nothing here, as the end word has already
    // closed the second frame: 44 and FF bring the count from 5 to 7.
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(7, dataCount(&records));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 1, 1}), records);
}

// The filter hides the frames that match. Each kept string has one digit for each record, 1 for
// shown, so 01101 hides records 0 and 3. The error records 2 and 4 stay in every case.
TEST(LINFilter, IdentifierPidAndDataByte) {
    PAProtocolInstance instance;
    createLIN(instance);
    const Words w =
        seq({Brk, Sync,       B(0x7C), B(0x11), B(0x22), B(0x8F), End2, // 0: 3C (7C)
             Brk, Sync,       B(0xC1), B(0x33), B(0x5A), End2,          // 1: 01 (C1)
             Brk, B(0x55, 1), B(0x3C), B(0x22), B(0x5A), End2,          // 2: SYNC error, 3: 3C (3C)
             Brk, Sync,       B(0x7C), B(0x11), B(0x22), B(0x8F), W(kEnd, 0, 3)}); // 4: CheckSum error
    PARecordList list;
    decodeInto(instance, w, list);
    ASSERT_EQ(5u, list.size());
    // Pins the record numbering the cases rely on: the last frame's break is word 7 + 6 + 6 + 1 =
    // 20, hence t=20000000.
    ASSERT_EQ("t=20000000 i=CheckSum error", describeRecord(*list.at(4)));

    // Identifier 3C hides both PID 7C and PID 3C, but PID 7C hides only record 0. Data value 133
    // is cut to 33 and hides record 1, and 8F hides nothing because it occurs only as a checksum.
    struct Case {
        const char* name;
        std::function<void(LINFilterBlob&)> set;
        const char* kept;
    } cases[] = {
        {"not enabled", [](LINFilterBlob& f) { f.header.enable = 0, f.idOn = 1, f.id = 0x3C; }, "11111"},
        {"identifier 3C", [](LINFilterBlob& f) { f.idOn = 1, f.id = 0x3C; }, "01101"},
        {"PID 7C", [](LINFilterBlob& f) { f.pidOn = 1, f.pid = 0x7C; }, "01111"},
        {"PID C1", [](LINFilterBlob& f) { f.pidOn = 1, f.pid = 0xC1; }, "10111"},
        {"data byte 22", [](LINFilterBlob& f) { f.dataOn = 1, f.data = 0x22; }, "01101"},
        {"data byte by its low 8 bits", [](LINFilterBlob& f) { f.dataOn = 1, f.data = 0x133; }, "10111"},
        {"checksum byte is no data", [](LINFilterBlob& f) { f.dataOn = 1, f.data = 0x8F; }, "11111"},
    };
    for (const Case& c : cases) {
        LINFilterBlob f{};
        // The blob's own size field has to be 56; the size of 60 tried further down is refused.
        f.header.size = 56;
        f.header.enable = 1;
        c.set(f);
        ASSERT_TRUE(instance.setFilterBlob(&f, 0)) << c.name;
        std::string kept;
        for (int i = 0; i < 5; ++i)
            kept += instance.matchRecord(i, 0) ? '1' : '0';
        EXPECT_EQ(c.kept, kept) << c.name;
    }
    QByteArray wrong(60, '\0');
    qint32 size = 60;
    std::memcpy(wrong.data(), &size, 4);
    EXPECT_FALSE(instance.setFilterBlob(wrong.constData(), 0));
    // A null blob is accepted and clears the filter, here the one left enabled by the last case.
    EXPECT_TRUE(instance.setFilterBlob(nullptr, 0));
    // The fill of 7F shows that all 56 bytes are written on reading back: the size in the first,
    // low byte first, and zeros after it.
    QByteArray blob(56, '\x7F');
    EXPECT_EQ(56, instance.getFilterBlob(blob.data(), 56, 0));
    QByteArray empty(56, '\0');
    empty[0] = 56;
    EXPECT_EQ(empty, blob);
}

TEST(LINRow, CreateInstanceAndSlots) {
    PAProtocolInstance instance;
    createLIN(instance);
    const PAProtocolOps* row = instance.row();
    ASSERT_TRUE(row);
    EXPECT_EQ(110, row->ProtocolCode);
    EXPECT_EQ(0, row->DeviceMask);
    // These slots of the row are optional, and LIN leaves all of them null.
    EXPECT_FALSE(row->AttachGraph || row->DescribeRawData || row->GetRecordDetail || row->GetCapabilities ||
                 row->GetWindowMenuText || row->HandleDetailLink || row->CreateRuntimeWidget);
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(6, instance.mainColumns->count());
    // Report column 6 is shown first, followed by columns 0 to 5 in their own order.
    const int order[7] = {6, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    // The parameter data starts with two 32-bit values, the header size and the protocol code.
    const auto* data = static_cast<const qint32*>(instance.paramData());
    ASSERT_TRUE(data);
    EXPECT_EQ(152, data[0]);
    EXPECT_EQ(110, data[1]);
    EXPECT_TRUE(instance.recordTypeName(0).isEmpty());
    void* config = nullptr;
    // The return value is the size in bytes; the array passes to the caller, who frees it as
    // quint8.
    ASSERT_EQ(516, instance.buildDeviceConfig(&config));
    delete[] static_cast<quint8*>(config);
    EXPECT_TRUE(instance.prepareFilter(0));
}

// The simulated instrument's LIN bus through the read queue: both frame
// layouts decode to the records of the fixture list.
class LINSimBus : public simbuskit::Fixture {
protected:
    // Captures at the rate held in the instance's settings, the same rate the decoder uses to turn
    // ticks into time.
    Words capture(PAProtocolInstance& instance) {
        return captureWords(instance, kLINProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                            kLINDeviceConfigSize);
    }
};

TEST_F(LINSimBus, BothFrameLayoutsGiveTheFixtureRecords) {
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/lin/sim_bus_records.txt");
    // Checks the fixture's length first, so that a short or empty list cannot agree with a decoder
    // that returns too little.
    ASSERT_EQ(10u, expected.size());
    for (int version : {kLINVersion22, kLINVersion13}) {
        SCOPED_TRACE(version);
        PAProtocolInstance instance;
        createLIN(instance);
        // The version is set before the capture, because the same instance is used both for
        // capturing and for decoding. Both layouts must then give one and the same list, though
        // the checksum comes as a byte of its own in one and in the end word in the other.
        paramOf(instance)->blob().version = version;
        EXPECT_EQ(expected, decodeText(instance, capture(instance)));
    }
}

} // namespace
