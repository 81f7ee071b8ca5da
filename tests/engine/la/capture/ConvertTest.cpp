// The conversion of raw device records into the sample store, over crafted
// ring buffers: one row per case, records written by the helpers below.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/la/capture/LaConvertWfmThread.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 32-bit records: type in bits 29..31, value in 0..15, count in 16..27.
quint32 val(quint32 value, quint32 delta) {
    // Nothing is masked, so value must stay within 0xFFFF and delta within 0xFFF. A delta of
    // 0x2000 would set bit 29 and turn type 4 into type 5.
    return (4u << 29) | (delta << 16) | value;
}
quint32 tim(quint32 delta) {
    // A pure time record has no value field: the count fills all 29 bits below the type, so one
    // record can carry far more time than the 12 bits of a value record.
    return (6u << 29) | delta;
}
quint32 full(quint32 delta) {
    // Same layout as a time record. The count still moves time on, and the type alone marks that
    // the memory was full.
    return (7u << 29) | delta;
}
// 16-bit records (mode 201): type in bits 13..15, value 0..3, count 4..11.
quint32 val16(quint32 value, quint32 delta) {
    // The record sits in the low half of the word: val16(6, 3) is 0x8000 | 0x30 | 6 = 0x8036. A
    // delta above 255 would run into the type bits.
    return (4u << 13) | (delta << 4) | value;
}
quint32 tim16(quint32 delta) {
    // The count has 13 bits, so 8191 is the largest delta that leaves the type alone.
    return (6u << 13) | delta;
}

// One stored change. The time is in picoseconds, counted from the first stored sample.
struct Sample {
    quint64 t;
    quint16 v;
    bool operator==(const Sample& o) const { return t == o.t && v == o.v; }
};
// gtest prints a failed comparison through this operator, so a mismatch shows as (time,value)
// pairs.
std::ostream& operator<<(std::ostream& os, const Sample& s) {
    return os << "(" << s.t << "," << s.v << ")";
}

// This is 2^64 - 101, an odd number. Records start at even byte offsets, so no record can ever
// match it.
constexpr quint64 kNoTrigger = ~quint64(0) - 100;

// One conversion with its inputs and everything it must produce. The samples list must not be
// empty, because the runner reads its last entry for the expected last timestamp.
struct Case {
    const char* name;
    quint32 mode;
    std::vector<quint32> records;
    // All three count from the buffer's first byte, not from start. With 4-byte records, a start
    // of 16 is the fifth record, and in a wrapped ring a trigger of 0 lies in the second part
    // read.
    quint64 start, end, trigger; // byte offsets
    qint64 rate;
    bool stopOnFull;
    std::vector<Sample> samples;
    // Compared even when trigValid is false, so a case without a trigger must expect 0 here.
    quint64 trigPos;
    bool trigValid;
    // The time reached at each memory-full record, with that record's own count already added.
    std::vector<quint64> errors;
};

// At 100 MS/s one count is 10^12 / 10^8 = 10000 ps. In the first case the deltas 5 and 2 give
// 50000 and 70000, and tim(10) moves the end to 170000, where the closing sample repeats the last
// value 3. A closing sample appears only if time has passed the last stored one. In the delta-0
// case val(3, 0) becomes the value to compare with, so val(3, 2) adds time but no sample, and
// val(4, 1) lands at 30000 + 20000 + 10000 = 60000.
const Case kCases[] = {
    {"start and end 0 convert the whole buffer, then the closing sample",
     0x110041A,
     {val(1, 0), val(2, 5), val(3, 2), tim(10)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {50000, 2}, {70000, 3}, {170000, 3}},
     0,
     false,
     {}},
    {"the first stored sample sits at time 0 whatever went before",
     0x110041A,
     {tim(100), val(5, 7), val(6, 1)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 5}, {10000, 6}},
     0,
     false,
     {}},
    {"wrapped ring: start to the buffer end, then 0 to end",
     0x110041A,
     {val(3, 1), val(4, 1), val(9, 1), val(9, 1), val(1, 0), val(2, 1)},
     16,
     8,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {10000, 2}, {20000, 3}, {30000, 4}},
     0,
     false,
     {}},
    {"wrapped ring with the trigger in its second part",
     0x110041A,
     {val(3, 1), val(4, 1), val(9, 1), val(9, 1), val(1, 0), val(2, 1)},
     16,
     8,
     0,
     100000000,
     false,
     {{0, 1}, {10000, 2}, {20000, 3}, {30000, 4}},
     20000,
     true,
     {}},
    {"start equal to end (not 0): only the closing sample",
     0x110041A,
     {val(3, 1), val(4, 1), val(9, 1)},
     8,
     8,
     kNoTrigger,
     100000000,
     false,
     {{0, 0}},
     0,
     false,
     {}},
    {"a delta-0 change is not stored but is what later records compare with",
     0x110041A,
     {val(1, 0), val(2, 3), val(3, 0), val(3, 2), val(4, 1)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {30000, 2}, {60000, 4}},
     0,
     false,
     {}},
    {"memory full with the setting off: time goes on, every record counted",
     0x110041A,
     {val(1, 0), full(10), val(2, 1), full(5)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {110000, 2}, {160000, 2}},
     0,
     false,
     {100000, 160000}},
    {"memory full with the setting on: stops there, no closing sample",
     0x110041A,
     {val(1, 0), val(2, 1), full(10), val(3, 1)},
     0,
     0,
     kNoTrigger,
     100000000,
     true,
     {{0, 1}, {10000, 2}},
     0,
     false,
     {110000}},
    {"trigger on a record: the time after that record",
     0x110041A,
     {val(1, 0), val(2, 4), val(3, 4)},
     0,
     0,
     4,
     100000000,
     false,
     {{0, 1}, {40000, 2}, {80000, 3}},
     40000,
     true,
     {}},
    {"trigger between record boundaries is never met",
     0x110041A,
     {val(1, 0), val(2, 4), val(3, 4)},
     0,
     0,
     6,
     100000000,
     false,
     {{0, 1}, {40000, 2}, {80000, 3}},
     0,
     false,
     {}},
    {"a trigger offset that would wrap past 2^64 is never met",
     0x110041A,
     {val(1, 0), val(2, 4), val(3, 4)},
     0,
     0,
     ~quint64(0) - 3,
     100000000,
     false,
     {{0, 1}, {40000, 2}, {80000, 3}},
     0,
     false,
     {}},
    {"records of types 0 to 3 are skipped",
     0x110041A,
     {val(1, 0), 0x00021234u, 0x3FFF0001u, val(2, 1)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {10000, 2}},
     0,
     false,
     {}},
    {"the period is truncated picoseconds (300 MS/s: 3333 ps)",
     0x110041A,
     {val(1, 0), val(2, 3)},
     0,
     0,
     kNoTrigger,
     300000000,
     false,
     {{0, 1}, {9999, 2}},
     0,
     false,
     {}},
    {"without a sample rate every time is 0: only the first change is kept",
     0x110041A,
     {val(1, 0), val(2, 1), val(3, 1), val(4, 1), tim(9)},
     0,
     0,
     kNoTrigger,
     0,
     false,
     {{0, 1}},
     0,
     false,
     {}},
    {"an end past the buffer reads no further than the buffer",
     0x110041A,
     {val(1, 0), val(2, 1)},
     0,
     4000,
     kNoTrigger,
     100000000,
     false,
     {{0, 1}, {10000, 2}},
     0,
     false,
     {}},
    {"16-bit records of mode 201: 4 value bits, 8 count bits, 13 time bits",
     201,
     {val16(5, 0), val16(6, 3), tim16(100), val16(7, 2), val16(0xF, 255)},
     0,
     0,
     2,
     100000000,
     false,
     {{0, 5}, {30000, 6}, {1050000, 7}, {3600000, 15}},
     30000,
     true,
     {}},
    {"protocol mode codes read 32-bit records",
     118,
     {val(0xABCD, 0), val(0x1234, 0xFFF)},
     0,
     0,
     kNoTrigger,
     100000000,
     false,
     {{0, 0xABCD}, {40950000, 0x1234}},
     0,
     false,
     {}},
};

// Packs the case's records the way the device lays them out, at the width that the mode's own
// format row gives, so one table serves both record sizes.
std::vector<uchar> rawOf(const Case& c) {
    const int rb = laRecordFormatFor(c.mode).recordBits / 8;
    std::vector<uchar> raw(c.records.size() * size_t(rb));
    // Low byte first. With 2-byte records only the low half of each word is written, so 0x8036
    // becomes 36 80.
    for (size_t i = 0; i < c.records.size(); ++i)
        for (int k = 0; k < rb; ++k)
            raw[i * size_t(rb) + size_t(k)] = uchar(c.records[i] >> (8 * k));
    return raw;
}

// Reads the store back through its own accessors. The same index addresses the value and its
// timestamp, so a shift between the two lists shows up as wrong pairs.
std::vector<Sample> samplesOf(const cSampleStore& s) {
    std::vector<Sample> out;
    for (quint64 i = 0; i < s.sampleCount(); ++i) {
        quint16 v = 0;
        s.valueAt(i, &v);
        out.push_back({*s.timestamps->constAt(i), v});
    }
    return out;
}

TEST(LaConvert, CraftedRings) {
    for (const Case& c : kCases) {
        // Puts the case name into each failure message, since all rows share these same checks.
        SCOPED_TRACE(c.name);
        const std::vector<uchar> raw = rawOf(c);
        cSampleStore store;
        store.channelBits = 32; // whatever it held before, the conversion sets 16 / 2
        store.recordWidth = 4;
        const LaConvertResult r = convertRawCapture(laRecordFormatFor(c.mode), raw.data(), raw.size(),
                                                    c.start, c.end, c.trigger, &store, c.rate, c.stopOnFull);
        EXPECT_EQ(store.channelBits, 16);
        EXPECT_EQ(store.recordWidth, 2);
        EXPECT_EQ(samplesOf(store), c.samples);
        EXPECT_EQ(r.triggerValid, c.trigValid);
        EXPECT_EQ(r.triggerPosition, c.trigPos);
        // Copied into a std::vector so that the two sides have the same type and gtest can compare
        // and print them.
        EXPECT_EQ(std::vector<quint64>(r.errors.begin(), r.errors.end()), c.errors);
        // The store's last timestamp must agree with the last sample it holds, whether that is a
        // change or the closing sample.
        EXPECT_EQ(store.lastTimestamp, c.samples.back().t);
    }
}

// Converts twice into one store, the second time with fewer records, so that anything left over
// from the first run would show as extra samples.
TEST(LaConvert, AConversionReplacesWhatTheStoreHeld) {
    const quint32 first[] = {val(1, 0), val(2, 1), val(3, 1)};
    const quint32 second[] = {val(7, 0)};
    cSampleStore store;
    const LaRecordFormat f = laRecordFormatFor(0x110041A);
    convertRawCapture(f, reinterpret_cast<const uchar*>(first), sizeof first, 0, 0, kNoTrigger, &store,
                      100000000, false);
    // Three changes at 0, 10000 and 20000 ps. No closing sample follows, because time ends exactly
    // on the last change.
    ASSERT_EQ(store.sampleCount(), 3u);
    convertRawCapture(f, reinterpret_cast<const uchar*>(second), sizeof second, 0, 0, kNoTrigger, &store,
                      100000000, false);
    EXPECT_EQ(samplesOf(store), (std::vector<Sample>{{0, 7}}));
}

TEST(LaConvert, BatchesAcrossListChunksKeepEveryChange) {
    // More changes than one append batch and one list chunk hold.
    const quint32 n = (1u << 20) + 12345;
    std::vector<quint32> rec(n);
    // The values alternate, so every record is a change, and each one after the first adds 3
    // counts. Sample i therefore has a time that can be computed directly, without a second
    // conversion to compare with.
    for (quint32 i = 0; i < n; ++i)
        rec[i] = val(i & 1 ? 0xAAAA : 0x5555, i == 0 ? 0 : 3);
    cSampleStore store;
    // The trigger is the byte offset of record n / 2. The ull factors keep the byte counts in 64
    // bits.
    const LaConvertResult r =
        convertRawCapture(laRecordFormatFor(0x110041A), reinterpret_cast<const uchar*>(rec.data()), n * 4ull,
                          0, 0, (n / 2) * 4ull, &store, 200000000, false);
    ASSERT_EQ(store.sampleCount(), quint64(n));
    // The first and last samples, both sides of index 8192, and index 2^20, which are the places
    // where a lost or doubled sample at a boundary would shift the times.
    for (quint64 i : {quint64(0), quint64(8191), quint64(8192), quint64(1 << 20), quint64(n - 1)}) {
        // At 200 MS/s a count is 5000 ps, so samples lie 15000 ps apart.
        EXPECT_EQ(*store.timestamps->constAt(i), i * 3 * 5000);
        quint16 v = 0;
        store.valueAt(i, &v);
        EXPECT_EQ(v, i & 1 ? 0xAAAA : 0x5555);
    }
    EXPECT_TRUE(r.triggerValid);
    // n / 2 is 530460, which gives 7956900000 ps. That exceeds 32 bits, so the product has to be
    // formed in quint64.
    EXPECT_EQ(r.triggerPosition, quint64(n / 2) * 15000);
}

// The conversion's rule, one record at a time, as plainly as it reads.
std::vector<Sample> plainConversion(const std::vector<quint32>& rec, quint64 period, quint64 trigger,
                                    quint64* trigPos) {
    std::vector<Sample> out;
    quint64 time = 0;
    // Wider than a value and negative, so it equals no 16-bit value and the first change record is
    // stored even if its value is 0.
    qint64 previous = -1;
    // The value for the closing sample. It stays 0 if no change record comes at all.
    quint32 last = 0;
    for (size_t i = 0; i < rec.size(); ++i) {
        const quint32 r = rec[i];
        const quint32 type = r >> 29;
        // Time and memory-full records act alike here: both only move time. This model has no
        // stop-on-full, so it matches conversions run with that setting off.
        if (type == 6 || type == 7) {
            time += quint64(r & 0x1FFFFFFF) * period;
        } else if (type == 4 || type == 5) {
            const quint32 value = r & 0xFFFF;
            last = value;
            time += quint64((r >> 16) & 0xFFF) * period;
            // previous is updated before the time test below. A change at an unchanged time is
            // thus dropped from the output but still decides whether the next record counts as a
            // change.
            if (qint64(value) != previous) {
                previous = value;
                // The first stored sample defines time 0, so whatever was counted before it is
                // thrown away.
                if (out.empty())
                    time = 0;
                if (out.empty() || out.back().t < time)
                    out.push_back({time, quint16(value)});
            }
        }
        // Checked after the record has been applied, so the trigger gets the time at the end of
        // its own record. An offset that is not a multiple of 4 never matches, and trigPos then
        // keeps the caller's value.
        if (i * 4 == trigger)
            *trigPos = time;
    }
    // The closing sample carries the last value to the end of the capture. It is left out if a
    // sample already sits at that time, which keeps timestamps strictly increasing.
    if (out.empty() || out.back().t < time)
        out.push_back({time, quint16(last)});
    return out;
}

TEST(LaConvert, LongMixedRunsMatchTheRecordByRecordRule) {
    // Busy stretches of changes broken by repeats, delta-0 changes, time,
    // memory-full and ignored records, at every position in a group of four.
    quint32 seed = 12345;
    // A small linear congruential generator with a fixed starting seed. The low 8 bits are dropped
    // because they repeat after short periods, which leaves numbers of 24 bits.
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<quint32> rec;
        quint32 value = 1;
        for (int i = 0; i < 5000; ++i) {
            const quint32 k = rnd() % 100;
            // The share of real changes falls from 70 percent in round 0 to 13 percent in round
            // 19, and repeats fill the gap up to 80. Early rounds thus give long runs of changes
            // and late ones mostly broken runs.
            if (int(k) < 70 - round * 3)
                rec.push_back(val(value = (value + 1 + rnd() % 3) & 0xFFFF, 1 + rnd() % 50));
            else if (k < 80)
                rec.push_back(val(value, rnd() % 3)); // no change
            else if (k < 88)
                rec.push_back(val(value = (value + 7) & 0xFFFF, 0)); // change without time
            else if (k < 94)
                rec.push_back(tim(rnd() % 5000));
            else if (k < 97)
                rec.push_back(full(rnd() % 10));
            else
                rec.push_back(rnd() & 0x7FFFFFFF); // types 0..3
        }
        // A multiple of 4 inside the buffer, so the trigger always falls on a record and must be
        // found.
        const quint64 trigger = (rnd() % rec.size()) * 4;
        quint64 expectedTrig = 0;
        const std::vector<Sample> expected = plainConversion(rec, 5000, trigger, &expectedTrig);
        cSampleStore store;
        const LaConvertResult r =
            convertRawCapture(laRecordFormatFor(0x110041A), reinterpret_cast<const uchar*>(rec.data()),
                              rec.size() * 4, 0, 0, trigger, &store, 200000000, false);
        EXPECT_EQ(samplesOf(store), expected);
        EXPECT_TRUE(r.triggerValid);
        EXPECT_EQ(r.triggerPosition, expectedTrig);
    }
}

TEST(LaConvert, LongCapturesAcrossManyChunksMatchTheRule) {
    // Millions of records, as a default capture has: long busy stretches
    // over many list chunks, whose rooms are mapped in ahead by a second
    // thread, broken by quiet stretches with lone changes at every position
    // of a block. The store is then refilled from a wrapped part of the ring.
    std::vector<quint32> rec;
    quint32 value = 0;
    quint32 seed = 99;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    // The value steps by 1 to 5 and each delta is at least 1, so every record here yields a
    // sample.
    for (quint32 i = 0; i < 3000000; ++i)
        rec.push_back(val(value = (value + 1 + i % 5) & 0xFFFF, 1 + i % 7));
    // The quiet stretch: about one record in a thousand changes the value, with a delta of 0 or 1,
    // so some of these lone changes are not stored.
    for (quint32 i = 0; i < 1000000; ++i)
        rec.push_back(rnd() % 1000 == 0 ? val(value = (value + 3) & 0xFFFF, rnd() % 2) : val(value, 1));
    // Busy again, with a time record once in every 100000, six in all.
    for (quint32 i = 0; i < 600000; ++i)
        rec.push_back(i % 100000 == 7 ? tim(5) : val(value = (value + 1) & 0xFFFF, 2));
    const LaRecordFormat f = laRecordFormatFor(0x110041A);
    const uchar* raw = reinterpret_cast<const uchar*>(rec.data());
    const quint64 bytes = rec.size() * 4;
    // Record 3456789 lies in the quiet stretch, which covers records 3000000 to 3999999.
    const quint64 trigger = 3456789 * 4;
    quint64 expectedTrig = 0;
    const std::vector<Sample> expected = plainConversion(rec, 10000, trigger, &expectedTrig);
    cSampleStore store;
    const LaConvertResult r = convertRawCapture(f, raw, bytes, 0, 0, trigger, &store, 100000000, false);
    EXPECT_EQ(samplesOf(store), expected);
    EXPECT_TRUE(r.triggerValid);
    EXPECT_EQ(r.triggerPosition, expectedTrig);

    // Both record numbers are odd, so neither part of the ring starts or ends on a group of four.
    const quint64 start = 2500001 * 4, end = 700003 * 4;
    // Straightens the ring for the model: 2099999 records from start to the buffer's end, then the
    // first 700003. The model knows nothing of wrapping, so equal results prove the order in which
    // the parts were read.
    std::vector<quint32> wrapped(rec.begin() + start / 4, rec.end());
    wrapped.insert(wrapped.end(), rec.begin(), rec.begin() + end / 4);
    convertRawCapture(f, raw, bytes, start, end, kNoTrigger, &store, 100000000, false);
    // No offset matches kNoTrigger, so expectedTrig is passed only because the model needs a
    // pointer.
    EXPECT_EQ(samplesOf(store), plainConversion(wrapped, 10000, kNoTrigger, &expectedTrig));
}

// Map-file lists take the batched road instead of writing into RAM chunks.
using LaConvertMapFile = EnvFixture;

TEST_F(LaConvertMapFile, MapFileListsHoldWhatRamListsHold) {
    std::vector<quint32> rec;
    quint32 value = 0;
    // Every seventh record is pure time, and every fifth index has delta 0, so some changes are
    // dropped on both roads.
    for (quint32 i = 0; i < 30000; ++i)
        rec.push_back(i % 7 == 3 ? tim(100) : val(value = (value + 1 + i % 3) & 0xFFFF, i % 5));
    const LaRecordFormat f = laRecordFormatFor(0x110041A);
    const uchar* raw = reinterpret_cast<const uchar*>(rec.data());
    cSampleStore ram;
    convertRawCapture(f, raw, rec.size() * 4, 0, 0, 400, &ram, 100000000, false);
    cSampleStore mapped;
    // The list kind has to be chosen before the conversion fills the store.
    mapped.allocateMapFileLists();
    const LaConvertResult r = convertRawCapture(f, raw, rec.size() * 4, 0, 0, 400, &mapped, 100000000, false);
    // The mapped lists are read back only after this step has succeeded.
    ASSERT_TRUE(mapped.finishAndMap());
    // About 24 of every 35 records are stored, some 20571 in all. The bound keeps the comparison
    // below from passing on two nearly empty stores.
    EXPECT_GT(ram.sampleCount(), 20000u);
    EXPECT_EQ(samplesOf(mapped), samplesOf(ram));
    EXPECT_TRUE(r.triggerValid);
}

TEST_F(LaConvertMapFile, WorkerReportsTriggerMemoryFullAndDone) {
    for (int stopOnFull : {0, 1}) {
        SCOPED_TRACE(stopOnFull);
        ASSERT_TRUE(setEnvSetting(ENV_STOP_CONVERSION_WHEN_FULL, stopOnFull));
        // The trigger at byte 8 is the third record. With the setting off it is reached at 100000
        // + 10000 = 110000 ps, and both full records count. With it on, the conversion ends at the
        // first full record, before the trigger.
        const quint32 rec[] = {val(1, 0), full(10), val(2, 1), full(5), val(3, 2)};
        cSampleStore store;
        LaConvertWfmThread worker(laRecordFormatFor(0x110041A), reinterpret_cast<const uchar*>(rec),
                                  sizeof rec, 0, 0, 8, &store, 100000000, nullptr);
        // Filled by the worker thread and read here only after wait() has returned, so it needs no
        // lock.
        std::vector<std::string> got;
        // Direct connections run the lambdas in the emitting thread. Queued ones would need an
        // event loop on the test's thread, which is blocked in wait().
        QObject::connect(
            &worker, &LaConvertWfmThread::UpdateTrigPos, &worker,
            [&](qulonglong t, bool valid) {
                got.push_back("trig " + std::to_string(t) + " " + std::to_string(valid));
            },
            Qt::DirectConnection);
        QObject::connect(
            &worker, &LaConvertWfmThread::sigWaveError, &worker,
            [&](qlonglong first, int n) {
                got.push_back("full " + std::to_string(first) + " " + std::to_string(n));
            },
            Qt::DirectConnection);
        QObject::connect(
            &worker, &LaConvertWfmThread::Done, &worker, [&] { got.push_back("done"); },
            Qt::DirectConnection);
        worker.start();
        ASSERT_TRUE(worker.wait(10000));
        // The whole list is compared, so the order is checked too: trigger first, then the
        // memory-full report, then done.
        if (stopOnFull)
            EXPECT_EQ(got, (std::vector<std::string>{"trig 0 0", "full 100000 1", "done"}));
        else
            EXPECT_EQ(got, (std::vector<std::string>{"trig 110000 1", "full 100000 2", "done"}));
    }
}

TEST(LaConvert, RecordFormatRowsAndChannelMasks) {
    EXPECT_EQ(laRecordFormatFor(201).recordBits, 16);
    // Different mode codes can share one format row, here the one with key 100.
    EXPECT_EQ(laRecordFormatFor(0x1100514).key, 100u);
    EXPECT_EQ(laRecordFormatFor(0x11003E8).key, 100u);
    EXPECT_EQ(laRecordFormatFor(0x110041A).valueBits, 16);
    EXPECT_EQ(laChannelMaskFor(0x110041A), 0xFFFFu);
    EXPECT_EQ(laChannelMaskFor(201), 0xFu);
    EXPECT_EQ(laChannelMaskFor(100), 0xFFFFu);
    // Only an exact key masks: other protocol codes keep every channel.
    EXPECT_EQ(laChannelMaskFor(118), 0xFFFFFFFFu);
    // This code shares the format row of key 100, whose own mask is 0xFFFF, yet the mask lookup
    // does not go through that shared row.
    EXPECT_EQ(laChannelMaskFor(0x1100514), 0xFFFFFFFFu);
}

} // namespace
