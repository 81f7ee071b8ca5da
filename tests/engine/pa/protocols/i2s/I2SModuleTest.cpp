// The I2S module: the decoder on hand-made words, the marker period, the
// statistics, the filter, the settings, set-up and descriptor bytes against
// fixtures, the row; the simulated bus through the read queue in every
// width and mode.
#include "../PAModuleTestKit.h"
#include "../SimBusKit.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2s/I2SNames.h"
#include "engine/pa/protocols/i2s/I2SOpsRow.h"
#include "engine/pa/protocols/i2s/cI2SFilter.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"
#include "engine/pa/protocols/i2s/cI2SStat.h"
#include "engine/pa/protocols/i2s/cPAI2S_FWData.h"
#include "tests/common/TestSupport.h"

#include <QMutexLocker>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Words = std::vector<quint32>;

// The low eight bits of a protocol word carry the data byte. With kLeft clear the byte belongs to
// the right channel.
constexpr quint32 kLeft = 1u << 8, kMark = 1u << 9, kByte = 1u << 10;

// Protocol words at absolute ticks (100 ns at the default 10 MHz), a time
// word before each.
struct Timeline {
    Words w;
    quint64 last = 0;
    // The time word holds the distance from the previous call, so at(10) and at(11) write 10 and
    // 1. Ticks must not go backwards, as the unsigned difference would wrap, and the distance is
    // ORed in unmasked, so it has to stay below the tag bits.
    Timeline& at(quint64 tick, quint32 bits) {
        w.push_back(0xC0000000u | quint32(tick - last));
        w.push_back(0x80000000u | bits);
        last = tick;
        return *this;
    }
    // A sample of its bytes from tick on, one a tick apart, the marker on
    // the last.
    Timeline& sample(quint64 tick, std::initializer_list<int> bytes, quint32 channel = kLeft) {
        // sample(10, {0x12, 0x34}) puts 0x12 at tick 10 and 0x34 with the marker at tick 11. The
        // next sample must start after the last byte's tick.
        int j = 0;
        for (int b : bytes) {
            const bool last = ++j == int(bytes.size());
            at(tick + quint64(j - 1), kByte | channel | quint32(b) | (last ? kMark : 0));
        }
        return *this;
    }
};

// The time is in picoseconds: tick 10 at 100 ns reads t=1000000. The sample text comes from the
// packed cell, so its digit count reflects the sample width.
std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    const QByteArray line = "t=" + QByteArray::number(r.timestamp) +
                            " ch=" + i2sRecordTypeName(c.toInt(kI2SCellChannel)).toLatin1() +
                            " data=" + i2ssample::text(c.value(kI2SCellSample).toByteArray()).toLatin1();
    return line.toStdString();
}

// The row is registered before it is selected by code. A failed assertion here returns from this
// helper only; the calling test goes on.
void createI2S(PAProtocolInstance& instance) {
    registerI2SOps();
    ASSERT_NE(0, instance.selectProtocol(kI2SProtocolCode));
}
cI2SParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cI2SParam*>(instance.param);
}

void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list) {
    pamodulekit::decodeInto(instance, words, list, 5);
}
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord, 5);
}

// Six steady samples 100 ticks (10 us) apart from tick 100: the period is
// learned at the fifth marker and checked from the sixth.
Timeline steady() {
    // Odd samples pass 0 as the channel and so land on the right. Both bytes grow with i, which
    // makes each record distinct: i = 2 gives 1222 at tick 300.
    Timeline t;
    for (int i = 0; i < 6; ++i)
        t.sample(100 * quint64(i + 1), {0x10 + i, 0x20 + i}, i % 2 ? 0 : kLeft);
    return t;
}
// What steady() decodes to. The resync cases put it in front of their own records to show that
// samples already reported are not withdrawn.
const std::vector<std::string> kSteadyRecords = {
    "t=10000000 ch=Left data=1020",  "t=20000000 ch=Right data=1121", "t=30000000 ch=Left data=1222",
    "t=40000000 ch=Right data=1323", "t=50000000 ch=Left data=1424",  "t=60000000 ch=Right data=1525",
};
// The left list is taken by value, so appending to it leaves kSteadyRecords unchanged for the next
// case.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The resync cases build on the steady period of 100 ticks, whose last sample starts at 600. A
// sample at 650 is only 50 ticks later, under the 70 % limit, and one at 1200 is 600 later, over
// the limit of 500. Samples at 671 and 1070 are 71 and 399 ticks after their predecessors, so both
// are kept.
TEST(I2SDecoder, WordsToRecords) {
    struct Case {
        const char* name;
        int bits;
        int bitOrder;
        Words words;
        std::vector<std::string> records;
    } cases[] = {
        {"16 bits on the left",
         16,
         0,
         Timeline().sample(10, {0x12, 0x34}).w,
         {"t=1000000 ch=Left data=1234"}},
        {"12 bits: the low 4 bits of the second byte",
         12,
         0,
         Timeline().sample(10, {0xAB, 0xCD}, 0).w,
         {"t=1000000 ch=Right data=abd"}},
        {"16 bits padded to four digits",
         16,
         0,
         Timeline().sample(10, {0x00, 0x0F}).w,
         {"t=1000000 ch=Left data=000f"}},
        {"24 bits padded to six digits",
         24,
         0,
         Timeline().sample(10, {0x00, 0x01, 0x02}).w,
         {"t=1000000 ch=Left data=000102"}},
        {"5 bits: one digit asked, a longer number not cut",
         5,
         0,
         Timeline().sample(10, {0xFF}).w,
         {"t=1000000 ch=Left data=1f"}},
        {"20 bits over three bytes",
         20,
         0,
         Timeline().sample(10, {0xAB, 0xCD, 0xEF}).w,
         {"t=1000000 ch=Left data=abcdf"}},
        {"32 bits held unsigned",
         32,
         0,
         Timeline().sample(10, {0xFF, 0xFF, 0xFF, 0xFE}).w,
         {"t=1000000 ch=Left data=fffffffe"}},
        {"LSB first: the record shows the sample as assembled",
         8,
         1,
         Timeline().sample(10, {0x01}).w,
         {"t=1000000 ch=Left data=01"}},
        {"a word without marker or valid byte does nothing",
         16,
         0,
         Timeline().at(5, 0x12).sample(10, {0x12, 0x34}).w,
         {"t=1000000 ch=Left data=1234"}},
        {"the channel is the last byte's",
         16,
         0,
         Timeline().at(10, kByte | 0x12).at(11, kByte | kLeft | 0x34).w,
         {"t=1000000 ch=Left data=1234"}},
        {"a sample cut at the end is not reported",
         16,
         0,
         Timeline().sample(10, {0x12, 0x34}).at(20, kByte | 0x56).w,
         {"t=1000000 ch=Left data=1234"}},
        {"an early marker drops the sample in progress", 16, 0,
         steady().at(650, kByte | 0x5A).at(651, kMark).sample(700, {0x16, 0x26}).w,
         kSteadyRecords + std::vector<std::string>{"t=70000000 ch=Left data=1626"}},
        {"a late marker drops the sample in progress", 16, 0,
         steady().at(1200, kByte | 0x5A).at(1201, kMark).sample(1300, {0x16, 0x26}).w,
         kSteadyRecords + std::vector<std::string>{"t=130000000 ch=Left data=1626"}},
        {"an early marker on its sample's last byte drops that byte too", 16, 0,
         steady().sample(650, {0x5A, 0x5B}).sample(700, {0x16, 0x26}).sample(800, {0x17, 0x27}).w,
         kSteadyRecords +
             std::vector<std::string>{"t=70000000 ch=Left data=1626", "t=80000000 ch=Left data=1727"}},
        {"markers within 70 % to five times the period keep it", 16, 0,
         steady().sample(671, {0x16, 0x26}).sample(1070, {0x17, 0x27}).w,
         kSteadyRecords +
             std::vector<std::string>{"t=67100000 ch=Left data=1626", "t=107000000 ch=Left data=1727"}},
    };
    for (const Case& c : cases) {
        // A new instance for each case keeps a period learned in one from judging the markers of
        // the next.
        PAProtocolInstance instance;
        createI2S(instance);
        // The setting is an index from 0, so 16 bits are stored as 15.
        paramOf(instance)->blob().dataBitsIndex = c.bits - 1;
        paramOf(instance)->blob().bitOrder = c.bitOrder;
        EXPECT_EQ(c.records, decodeText(instance, c.words)) << c.name;
    }
}

// Follows samplePeriod() from chunk to chunk: 0 while learning, then the learned value in
// picoseconds, then 0 again after a marker that comes too early. The decoder has to carry its
// learning state across processData calls for this to hold.
TEST(I2SDecoder, PeriodLearnedAtItsMarkerAndAgainAfterAResync) {
    PAProtocolInstance instance;
    createI2S(instance);
    auto* d = static_cast<cPAI2S_FWData*>(instance.decoder);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    Timeline t;
    // Only the words are cleared; the timeline keeps its last tick, so the first time word of the
    // next chunk still counts from the end of the previous one. Phase 3 starts the capture and
    // phase 2 continues it.
    const auto feed = [&](int phase) {
        instance.processData(t.w.data(), int(t.w.size() * 4), phase);
        t.w.clear();
    };
    for (int i = 0; i < 4; ++i)
        t.sample(100 * quint64(i + 1), {1, 2});
    feed(3);
    EXPECT_EQ(0u, d->samplePeriod()) << "four markers teach nothing";
    t.sample(500, {1, 2});
    feed(2);
    // Samples start 100 ticks apart, and 100 times 100 ns is 10000000 ps.
    EXPECT_EQ(10000000u, d->samplePeriod()) << "learned at the fifth";
    // Too early: the period goes; the fourth marker after it teaches it anew.
    t.at(550, kByte | 0x5A).at(551, kMark);
    feed(2);
    EXPECT_EQ(0u, d->samplePeriod());
    // These start at 600, 800 and 1000, a new spacing of 200 ticks, so a leftover of the old
    // period would show.
    for (int i = 0; i < 3; ++i)
        t.sample(600 + 200 * quint64(i), {1, 2});
    feed(2);
    EXPECT_EQ(0u, d->samplePeriod());
    t.sample(1200, {1, 2});
    feed(2);
    // 200 ticks are 20000000 ps. The shorter gap of 50 ticks between the early byte and the sample
    // at 600 leaves no trace in the result.
    EXPECT_EQ(20000000u, d->samplePeriod());
    instance.processData(nullptr, 0, 0);
    // Five samples before the resync and four after it; the lone byte 0x5A gives no record.
    EXPECT_EQ(9u, list.size());
}

// A one-byte sample's marker comes with its only byte: the period is still
// the time between sample starts, and an early sample still resyncs.
TEST(I2SDecoder, OneByteSamplesLearnTheirPeriodAndResync) {
    PAProtocolInstance instance;
    createI2S(instance);
    paramOf(instance)->blob().dataBitsIndex = 7;
    auto* d = static_cast<cPAI2S_FWData*>(instance.decoder);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    Timeline t;
    for (int i = 0; i < 5; ++i)
        t.sample(100 * quint64(i + 1), {0x10 + i});
    instance.processData(t.w.data(), int(t.w.size() * 4), 3);
    t.w.clear();
    EXPECT_EQ(10000000u, d->samplePeriod());
    // 50 ticks after the sample at 500, which is below 70 % of the learned 100.
    t.sample(550, {0x5A});
    instance.processData(t.w.data(), int(t.w.size() * 4), 2);
    EXPECT_EQ(0u, d->samplePeriod()) << "too early: learned anew";
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(6u, list.size()); // the early sample is whole and kept
}

// Index 0 is the right channel and 1 the left. The reference leads into the live tree, so the
// caller holds the stat's mutex while using it.
const PTC_STAT& child(const QList<PTC_STAT>& tree, int channel, int i) {
    return tree.at(channel).children->at(i);
}
// Copies the record rows into a plain vector so they can be compared with a literal list.
std::vector<int> rowsOf(const PTC_STAT& item) {
    return std::vector<int>(item.records.begin(), item.records.end());
}

// The same words are decoded twice on one instance. Counts carried over from the first capture
// would show as 20 instead of 10 in the second.
TEST(I2SStat, ValuesPerChannelRebuiltAtEveryCaptureStart) {
    PAProtocolInstance instance;
    createI2S(instance);
    auto* stat = static_cast<cI2SStat*>(instance.stat);
    // Ten times 0x1234 on the right, then 0x0001 and 0x1234 on the left.
    Timeline t;
    // Right samples start at ticks 10 to 100 and take rows 0 to 9; the two left ones follow as
    // rows 10 and 11.
    for (int i = 0; i < 10; ++i)
        t.sample(10 * quint64(i + 1), {0x12, 0x34}, 0);
    t.sample(110, {0x00, 0x01}).sample(120, {0x12, 0x34});
    for (int capture = 0; capture < 2; ++capture) {
        PARecordList list;
        decodeInto(instance, t.w, list);
        ASSERT_EQ(12u, list.size());
        // The tree is read under the lock, which is taken only after decoding has finished and is
        // released before the next capture.
        QMutexLocker lock(stat->mutex());
        const QList<PTC_STAT>& tree = *stat->currentTree();
        ASSERT_EQ(2, tree.size()) << "capture " << capture;
        EXPECT_STREQ("Right", tree.at(0).caption);
        EXPECT_STREQ("Left", tree.at(1).caption);
        EXPECT_EQ(1, tree.at(0).id);
        EXPECT_EQ(2, tree.at(1).id);
        // A channel counts its different values, not its samples: ten equal samples on the right
        // make 1. Its rows likewise list just the first row of each value, here row 0.
        EXPECT_EQ(1, tree.at(0).count);
        EXPECT_EQ(2, tree.at(1).count);
        EXPECT_EQ((std::vector<int>{0}), rowsOf(tree.at(0)));
        EXPECT_EQ((std::vector<int>{10, 11}), rowsOf(tree.at(1)));
        // Child 0 is the "Data" heading, so a channel has one child more than it has values, and
        // the values start at index 1.
        ASSERT_EQ(2, tree.at(0).children->size());
        ASSERT_EQ(3, tree.at(1).children->size());
        EXPECT_STREQ("Data", child(tree, 0, 0).caption);
        EXPECT_EQ(3, child(tree, 0, 0).id);
        EXPECT_STREQ("Data: 1234", child(tree, 0, 1).caption);
        EXPECT_EQ(0x1234, child(tree, 0, 1).key);
        EXPECT_EQ(10, child(tree, 0, 1).count);
        // Unlike the channel item, a value item lists every row in which it occurred.
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), rowsOf(child(tree, 0, 1)));
        EXPECT_STREQ("Data: 0001", child(tree, 1, 1).caption);
        EXPECT_STREQ("Data: 1234", child(tree, 1, 2).caption);
        EXPECT_EQ((std::vector<int>{11}), rowsOf(child(tree, 1, 2)));
    }
}

// Reversing 0x01 within eight bits gives 0x80. The bit order changes the statistics only; the
// record text stays 01 in both cases.
TEST(I2SStat, NarrowSamplesAndTheBitOrder) {
    // 8 bits: two-digit captions; LSB first counts the reversed value.
    const struct {
        int bitOrder;
        const char* caption;
        int key;
    } cases[] = {{0, "Data: 01", 0x01}, {1, "Data: 80", 0x80}};
    for (const auto& c : cases) {
        PAProtocolInstance instance;
        createI2S(instance);
        paramOf(instance)->blob().dataBitsIndex = 7;
        paramOf(instance)->blob().bitOrder = c.bitOrder;
        EXPECT_EQ(std::vector<std::string>{"t=1000000 ch=Left data=01"},
                  decodeText(instance, Timeline().sample(10, {0x01}).w));
        auto* stat = static_cast<cI2SStat*>(instance.stat);
        QMutexLocker lock(stat->mutex());
        const QList<PTC_STAT>& tree = *stat->currentTree();
        // The sample is on the left, so its value sits in channel 1 behind the heading.
        EXPECT_STREQ(c.caption, child(tree, 1, 1).caption);
        EXPECT_EQ(c.key, child(tree, 1, 1).key);
    }
}

// Rows 0 to 3 are left, right, left and the info row. Each mask has one digit per row, so "1011"
// means that just the right sample at row 1 is hidden.
TEST(I2SFilter, HidesOneChannel) {
    PAProtocolInstance instance;
    createI2S(instance);
    PARecordList list;
    decodeInto(instance, Timeline().sample(10, {1, 2}).sample(20, {3, 4}, 0).sample(30, {5, 6}).w, list);
    ASSERT_EQ(3u, list.size());
    // A "*** Data Lost" row is of neither channel: no hiding takes it.
    PAReportRecord lost;
    lost.kind = PAReportRecord::kKindInfo;
    lost.cells[3] = QStringLiteral("*** Data Lost");
    list.append(&lost);
    const struct {
        const char* name;
        int enable, hide;
        const char* kept;
    } cases[] = {
        {"none hidden", 1, 0, "1111"},
        {"right hidden", 1, 1, "1011"},
        {"left hidden", 1, 2, "0101"},
        {"off", 0, 2, "1111"},
    };
    for (const auto& c : cases) {
        // hideChannel 1 hides the right channel and 2 the left. The last case sets 2 with enable
        // at 0, which shows that the switch overrides the choice.
        I2SFilterBlob f{};
        f.header.size = 44;
        f.header.enable = c.enable;
        f.hideChannel = c.hide;
        ASSERT_TRUE(instance.setFilterBlob(&f, 0)) << c.name;
        // The filter is prepared after each new blob and before the first matchRecord call.
        ASSERT_TRUE(instance.prepareFilter(0));
        std::string kept;
        for (int i = 0; i < 4; ++i)
            kept += instance.matchRecord(i, 0) ? '1' : '0';
        EXPECT_EQ(c.kept, kept) << c.name;
    }
    // The blob's first byte holds the low part of its size; 48 instead of 44 is refused.
    QByteArray wrong(48, '\0');
    wrong[0] = 48;
    EXPECT_FALSE(instance.setFilterBlob(wrong.constData(), 0));
    // Null is accepted and clears the filter. The last case left hideChannel at 2, so the zeros
    // read back below prove the reset.
    EXPECT_TRUE(instance.setFilterBlob(nullptr, 0));
    // Filled with 0x7F so that any byte getFilterBlob leaves unwritten fails the comparison.
    QByteArray blob(44, '\x7F');
    EXPECT_EQ(44, instance.getFilterBlob(blob.data(), 44, 0));
    QByteArray empty(44, '\0');
    empty[0] = 44;
    EXPECT_EQ(empty, blob);
}

// Each fixture row has eight fields: mode, latch edge, width in bits, the clock, word-select and
// data channels, then the expected set-up bytes and descriptor bytes in hex. One param object
// serves all rows, so each row sets all six values.
TEST(I2SParam, DefaultsSetupAndDescriptorsAgainstFixtures) {
    cI2SParam p;
    p.blob().header.protocolCode = kI2SProtocolCode;
    const QByteArray defaults =
        sxatest::hexBytes(sxatest::readFixture("pa/i2s/settings_default.hex").constData());
    ASSERT_EQ(176, defaults.size());
    EXPECT_EQ(defaults, QByteArray(reinterpret_cast<const char*>(&p.blob()), 176));

    const std::vector<std::string> rows = sxatest::fixtureRows("pa/i2s/setup_and_descriptor.txt");
    ASSERT_EQ(16u, rows.size());
    for (const std::string& row : rows) {
        const QList<QByteArray> f = QByteArray::fromStdString(row).split(' ');
        ASSERT_EQ(8, f.size());
        I2SSettingsBlob& s = p.blob();
        s.i2sMode = f[0].toInt();
        s.latchEdge = f[1].toInt();
        s.dataBitsIndex = f[2].toInt() - 1;
        s.clkChannel = f[3].toInt();
        s.wsChannel = f[4].toInt();
        s.dataChannel = f[5].toInt();
        quint8* setup = p.buildDeviceConfig();
        EXPECT_EQ(QByteArray::fromHex(f[6]), QByteArray(reinterpret_cast<char*>(setup), kI2SDeviceConfigSize))
            << row.substr(0, 16);
        // The set-up block is allocated for the caller, who frees it with delete[].
        delete[] setup;
        // The 0x55 filling makes an overrun visible: the byte right after the descriptor must
        // still hold it.
        QByteArray out(400, '\x55');
        char name[8] = "xxxxxxx";
        char* names[1] = {name};
        // The name pointers travel through an int** parameter, hence the cast. The name buffer
        // starts full of x, so the text and its terminator must both be written.
        EXPECT_EQ(1,
                  p.getLADecodeSettings(nullptr, out.data(), 400, reinterpret_cast<int**>(names), nullptr));
        EXPECT_EQ(QByteArray::fromHex(f[7]), out.left(kI2SDescriptorSize)) << row.substr(0, 16);
        EXPECT_EQ('\x55', out.at(kI2SDescriptorSize));
        EXPECT_STREQ("I2S", name);
    }
}

TEST(I2SParam, BlobsFromOutsideAreBounded) {
    cI2SParam p;
    p.blob().header.protocolCode = kI2SProtocolCode;
    // Without room: no descriptor, the name all the same.
    QByteArray out(389, '\x55');
    char name[8] = "xxxxxxx";
    char* names[1] = {name};
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, out.data(), 389, reinterpret_cast<int**>(names), nullptr));
    EXPECT_EQ(QByteArray(389, '\x55'), out);
    EXPECT_STREQ("I2S", name);

    // A width index from a file outside 0..31 is bounded.
    const struct { int index, bits; } widths[] = {{40, 32}, {-3, 1}, {31, 32}, {0, 1}};
    // Index 40 reads as 32 bits and -3 as 1 bit. Byte 23 of the set-up carries the bounded width
    // less one, so 31 and 0 for these two.
    for (const auto& w : widths) {
        p.blob().dataBitsIndex = w.index;
        EXPECT_EQ(w.bits, p.bitsPerSample()) << w.index;
        quint8* setup = p.buildDeviceConfig();
        EXPECT_EQ(w.bits - 1, setup[23]) << w.index;
        delete[] setup;
    }
    PAProtocolInstance instance;
    createI2S(instance);
    // The bound holds in the decoder as well: index 99 acts as 32 bits, so all four bytes end up
    // in the sample.
    paramOf(instance)->blob().dataBitsIndex = 99;
    EXPECT_EQ(std::vector<std::string>{"t=1000000 ch=Left data=89abcdef"},
              decodeText(instance, Timeline().sample(10, {0x89, 0xAB, 0xCD, 0xEF}).w));

    // A copy of the current blob keeps a valid header, so the changed channel is taken over.
    I2SSettingsBlob b = p.blob();
    b.clkChannel = 5;
    ASSERT_TRUE(p.setParam(&b));
    EXPECT_EQ(5, p.blob().clkChannel);
    // Null restores the defaults, clock channel 0 and width index 15 for 16 bits, while the
    // protocol code stays.
    ASSERT_TRUE(p.setParam(nullptr));
    EXPECT_EQ(kI2SProtocolCode, p.blob().header.protocolCode);
    EXPECT_EQ(0, p.blob().clkChannel);
    EXPECT_EQ(15, p.blob().dataBitsIndex);
    QByteArray big(200, '\0');
    const qint32 size = 200;
    // The size is the first field of the header. A blob that states 200 bytes is refused and the
    // stored one keeps its 176.
    std::memcpy(big.data(), &size, 4);
    EXPECT_FALSE(p.setParam(big.constData()));
    EXPECT_EQ(176, p.blob().header.size);
}

// Goes through the instance rather than the classes behind it, so it checks that the row's entries
// are wired to the right functions and that the optional slots stay empty.
TEST(I2SRow, CreateInstanceTypeNamesAndSlots) {
    PAProtocolInstance instance;
    createI2S(instance);
    const PAProtocolOps* row = instance.row();
    ASSERT_TRUE(row);
    EXPECT_EQ(113, row->ProtocolCode);
    EXPECT_EQ(0, row->DeviceMask);
    EXPECT_FALSE(row->AttachGraph || row->GetRecordDetail || row->GetCapabilities || row->GetWindowMenuText ||
                 row->HandleDetailLink || row->CreateRuntimeWidget);
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(4, instance.mainColumns->count());
    // The first entry equals the column count, 4, and the column indexes follow it.
    const int order[5] = {4, 0, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    const auto* data = static_cast<const qint32*>(instance.paramData());
    ASSERT_TRUE(data);
    EXPECT_EQ(176, data[0]);
    EXPECT_EQ(113, data[1]);
    EXPECT_EQ("Right", instance.recordTypeName(0));
    EXPECT_EQ("Left", instance.recordTypeName(1));
    EXPECT_TRUE(instance.recordTypeName(2).isEmpty());
    EXPECT_TRUE(instance.recordTypeName(-1).isEmpty());
    quint8 cell[i2ssample::kCellSize];
    // A 12-bit value packed into a cell reads back with three digits. A two-byte array is no such
    // cell and gives an empty text.
    i2ssample::pack(cell, 0xABD, 12);
    const QByteArray raw(reinterpret_cast<char*>(cell), int(sizeof cell));
    EXPECT_EQ("abd", instance.describeRawData(&raw));
    const QByteArray other("\x02\x01", 2);
    EXPECT_TRUE(instance.describeRawData(&other).isEmpty());
    void* config = nullptr;
    ASSERT_EQ(78, instance.buildDeviceConfig(&config));
    delete[] static_cast<quint8*>(config);
    // Starting a capture with no data is accepted and returns 0.
    EXPECT_EQ(0, instance.processData(nullptr, 3, 3));
}

// The simulated instrument's I2S bus through the read queue: each width's
// fixture list, whose values sigrok-cli's i2s decoder confirmed, and the
// same 16-bit records in every mode and on either clock edge.
class I2SSimBus : public simbuskit::Fixture {
protected:
    // Settings go in before the capture because the set-up is built from them, and the same
    // instance then decodes the words. The sample rate appears in the settings and in the capture
    // call; both must agree for the record times to be right.
    std::vector<std::string> captureText(int bits, int mode, int edge) {
        PAProtocolInstance instance;
        createI2S(instance);
        I2SSettingsBlob& s = paramOf(instance)->blob();
        s.dataBitsIndex = bits - 1;
        s.i2sMode = mode;
        s.latchEdge = edge;
        s.header.sampleRate = 20000000;
        return decodeText(instance, captureWords(instance, kI2SProtocolCode, 20000000, kI2SDeviceConfigSize));
    }
};

TEST_F(I2SSimBus, EveryWidthGivesItsFixtureRecords) {
    // These widths cover one to four bytes per sample, including ones such as 5, 12 and 20 bits
    // that do not fill their last byte.
    for (int bits : {5, 8, 12, 16, 20, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<std::string> expected =
            sxatest::fixtureRows(QStringLiteral("pa/i2s/sim_samples_%1.txt").arg(bits));
        ASSERT_EQ(20u, expected.size());
        EXPECT_EQ(expected, captureText(bits, kI2SModeI2S, 0));
    }
}

TEST_F(I2SSimBus, EveryModeAndEdgeGivesTheSameSamples) {
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/i2s/sim_samples_16.txt");
    // Eight captures, four modes on two edges, are held against the one 16-bit list. Mode and edge
    // change the wiring format, so neither samples nor times may differ.
    for (int mode = 0; mode < 4; ++mode)
        for (int edge = 0; edge < 2; ++edge)
            EXPECT_EQ(expected, captureText(16, mode, edge)) << mode << " " << edge;
}

} // namespace
