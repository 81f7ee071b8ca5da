// The basic LA trigger programs byte for byte, the two tick builders at their
// limits and the checks on dialog state read back from a trigger block.
#include "engine/triggers/LaTrigSetting.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A hand-made program: the empty record, then the listed fields.
struct Field {
    // Byte offset from the start of the 256-byte record.
    int offset;
    int width; // 2, 4 or 8 bytes
    quint64 value;
};

// Starts from the empty record: the 64-bit value at byte 4 has 4 in its top three bits, and the
// sixteen 32-bit durations at bytes 52 to 115 are all ones. Fields are written in list order, so a
// later one replaces an earlier one at the same offset.
QByteArray expected(const std::vector<Field>& fields) {
    QByteArray b(256, '\0');
    uchar* p = reinterpret_cast<uchar*>(b.data());
    qToLittleEndian<quint64>(quint64(4) << 61, p + 4);
    std::memset(p + 52, 0xFF, 64);
    for (const Field& f : fields) {
        if (f.width == 2)
            qToLittleEndian<quint16>(quint16(f.value), p + f.offset);
        else if (f.width == 4)
            qToLittleEndian<quint32>(quint32(f.value), p + f.offset);
        else
            qToLittleEndian<quint64>(f.value, p + f.offset);
    }
    return b;
}

// Takes the raw memory of the record, so a byte that a builder leaves unwritten shows up in the
// comparison too.
QByteArray settingBytes(const LA_TRIG_SETTING& s) {
    return QByteArray(reinterpret_cast<const char*>(&s), int(sizeof s));
}

// Stage s has a 16-bit word at byte 20 + 2s with bit s set: stage 0 holds 1 at byte 20, stage 15
// holds 0x8000 at byte 50.
std::vector<Field> allStagesEnabled() {
    std::vector<Field> f;
    for (int s = 0; s < 16; ++s)
        f.push_back({20 + 2 * s, 2, 1u << s});
    return f;
}

// Appends b after a, which lets b override fields of a when expected() writes them in order.
std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Timeout: stage 0 and duration stages 1..m carry the pattern.
std::vector<Field> timeoutFields(int m, quint16 value, quint16 mask, std::vector<quint32> counts) {
    // The word at 122 has the bit of the last duration stage: with m = 2 it is 4.
    std::vector<Field> f{{118, 2, 1}, {120, 2, 1}, {124, 2, 1}, {122, 2, 1u << m}};
    for (int s = 0; s <= m; ++s) {
        f.push_back({20 + 2 * s, 2, 1u << s});
        f.push_back({128 + 2 * s, 2, value});
        f.push_back({160 + 2 * s, 2, mask});
    }
    // Stage 0 gets no duration and keeps its all-ones value. counts[0] belongs to stage 1, so
    // counts needs at least m entries.
    for (int s = 1; s <= m; ++s)
        f.push_back({52 + 4 * s, 4, counts[size_t(s - 1)]});
    return f;
}

constexpr quint64 k1GHz = 1000000000;
// 2^31 ticks is the most one duration stage holds; longer timeouts are split over several stages.
constexpr quint64 kChunk = 0x80000000ull;

} // namespace

TEST(LaTrigSetting, EveryBasicRecordByteForByte) {
    struct Row {
        const char* name;
        std::function<bool(LA_TRIG_SETTING*)> build;
        std::vector<Field> fields;
    };
    const std::vector<Row> rows = {
        {"empty",
         [](LA_TRIG_SETTING* s) {
             initEmptyTriggerSetting(s);
             return true;
         },
         {}},
        {"free run",
         [](LA_TRIG_SETTING* s) {
             fillDefaultTriggerBlock(s);
             return true;
         },
         allStagesEnabled() + std::vector<Field>{{118, 2, 1}, {122, 2, 0xFFFF}}},
        {"manual",
         [](LA_TRIG_SETTING* s) {
             initManualTriggerProgram(s);
             return true;
         },
         allStagesEnabled() + std::vector<Field>{{118, 2, 1}, {122, 2, 0}}},
        {"single level: ch3 high, ch5 rising",
         [](LA_TRIG_SETTING* s) {
             // The empty record comes first because it writes every byte and would wipe pattern
             // words set before it. The finishing call then adds the stage words to the pattern.
             initEmptyTriggerSetting(s);
             s->words[kLaSetLevelValue] = 0x0008;
             s->words[kLaSetLevelMask] = 0x0008;
             s->words[kLaSetRising] = 0x0020;
             finishSingleLevelSetting(s);
             return true;
         },
         {{20, 2, 1}, {118, 2, 1}, {122, 2, 1}, {128, 2, 8}, {160, 2, 8}, {192, 2, 0x20}}},
        // 300 MHz: 3 ns a tick, exactly one full chunk.
        {"timeout 2^31 ticks",
         [](LA_TRIG_SETTING* s) {
             // 3 x 2^31 ns at 3 ns a tick is exactly 2^31 ticks. That fills stage 1 and must not
             // open a second stage with a count of zero.
             quint64 v = 0x5, m = 0xF;
             return buildTimeoutSetting(s, &v, &m, 3 * kChunk, 300000000, false);
         },
         timeoutFields(1, 5, 0xF, {quint32(kChunk)})},
        {"timeout 2^31 + 1 ticks",
         [](LA_TRIG_SETTING* s) {
             // One tick more than a chunk needs a second stage: stage 1 holds 2^31, stage 2 holds
             // 1, and the word at 122 becomes 4.
             quint64 v = 1, m = 1;
             return buildTimeoutSetting(s, &v, &m, kChunk + 1, k1GHz, false);
         },
         timeoutFields(2, 1, 1, {quint32(kChunk), 1})},
        {"timeout 15 x 2^31 ticks",
         [](LA_TRIG_SETTING* s) {
             // Stages 1 to 15 all carry a full chunk, the longest timeout the sixteen stages can
             // express.
             quint64 v = 0, m = 0x3;
             return buildTimeoutSetting(s, &v, &m, 15 * kChunk, k1GHz, false);
         },
         timeoutFields(15, 0, 3, std::vector<quint32>(15, quint32(kChunk)))},
        // 250 MHz: 4 ns a tick, so 3 ns is no tick at all.
        {"timeout below one tick",
         [](LA_TRIG_SETTING* s) {
             // With no ticks there is no duration stage, yet the word at 122 is 2 and not the 1
             // that timeoutFields(0) lists. The appended field replaces it.
             quint64 v = 2, m = 2;
             return buildTimeoutSetting(s, &v, &m, 3, 250000000, false);
         },
         timeoutFields(0, 2, 2, {}) + std::vector<Field>{{122, 2, 2}}},
        // Bits above 15 of value and mask do not reach the record.
        {"width at 2^36 - 1 ticks, code 3",
         [](LA_TRIG_SETTING* s) {
             quint64 v = 0x10005, m = 0x3000F;
             // T1 shares its 64-bit value with the condition code, which sits in the top three
             // bits. The largest T1, all 36 bits set, must leave that code intact.
             return buildWidthSetting(s, &v, &m, kLaWidthMaxTicks, 10, k1GHz, 3, false);
         },
         {{4, 8, (quint64(3) << 61) | kLaWidthMaxTicks},
          {12, 8, 10},
          {20, 2, 1},
          {118, 2, 1},
          {128, 2, 5},
          {160, 2, 0xF}}},
        // 200 MHz: 5 ns a tick; the code keeps its low 3 bits.
        {"width at 200 MHz, code 9",
         [](LA_TRIG_SETTING* s) {
             // 104 ns / 5 ns is 20 ticks with the remainder cut, and 50 ns gives 10. Code 9 is
             // binary 1001, whose low three bits are 1.
             quint64 v = 1, m = 1;
             return buildWidthSetting(s, &v, &m, 104, 50, 200000000, 9, false);
         },
         {{4, 8, (quint64(1) << 61) | 20}, {12, 8, 10}, {20, 2, 1}, {118, 2, 1}, {128, 2, 1}, {160, 2, 1}}},
    };
    for (const Row& r : rows) {
        LA_TRIG_SETTING s;
        // A non-zero fill makes any byte a builder skips differ from the expected record.
        std::memset(&s, 0xA5, sizeof s); // every builder writes the whole record
        ASSERT_TRUE(r.build(&s)) << r.name;
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(settingBytes(s).toHex(), expected(r.fields).toHex()) << r.name;
    }
}

TEST(LaTrigSetting, BuildersRefuseTicksOutOfRangeAndAZeroPeriodWithoutTouchingAnything) {
    struct Row {
        const char* name;
        std::function<bool(LA_TRIG_SETTING*, quint64*, quint64*)> build;
    };
    const std::vector<Row> rows = {
        {"timeout one tick past 15 chunks",
         [](LA_TRIG_SETTING* s, quint64* v, quint64* m) {
             // One tick beyond fifteen full chunks would need a sixteenth duration stage, and
             // stage 0 isn't available for that.
             return buildTimeoutSetting(s, v, m, 15 * kChunk + 1, k1GHz, true);
         }},
        {"width T1 2^36",
         [](LA_TRIG_SETTING* s, quint64* v, quint64* m) {
             // 2^36 is the first count above kLaWidthMaxTicks. T1 and T2 are tested apart, each
             // with the other at 0, so both checks are exercised.
             return buildWidthSetting(s, v, m, 1ull << 36, 0, k1GHz, 0, true);
         }},
        {"width T2 2^36",
         [](LA_TRIG_SETTING* s, quint64* v, quint64* m) {
             return buildWidthSetting(s, v, m, 0, 1ull << 36, k1GHz, 0, true);
         }},
        // Above 1 GHz a tick is less than a whole nanosecond.
        {"timeout at 2 GHz", [](LA_TRIG_SETTING* s, quint64* v,
                                quint64* m) { return buildTimeoutSetting(s, v, m, 10, 2 * k1GHz, true); }},
        {"width at 2 GHz", [](LA_TRIG_SETTING* s, quint64* v,
                              quint64* m) { return buildWidthSetting(s, v, m, 10, 10, 2 * k1GHz, 0, true); }},
        {"width at 0 Hz", [](LA_TRIG_SETTING* s, quint64* v,
                             quint64* m) { return buildWidthSetting(s, v, m, 10, 10, 0, 0, true); }},
    };
    for (const Row& r : rows) {
        LA_TRIG_SETTING s;
        std::memset(&s, 0x5A, sizeof s);
        // The record, value and mask all get known contents first. These rows pass true, which on
        // success hands the pattern back through v and m, so a refusal has to come before any of
        // those writes.
        const QByteArray before = settingBytes(s);
        quint64 v = 0x1234, m = 0x5678;
        EXPECT_FALSE(r.build(&s, &v, &m)) << r.name;
        EXPECT_EQ(settingBytes(s), before) << r.name;
        EXPECT_EQ(v, 0x1234u) << r.name;
        EXPECT_EQ(m, 0x5678u) << r.name;
    }
    // The period is a whole number of nanoseconds: 1 at exactly 1 GHz, and 0 as soon as the rate
    // is 1 Hz higher. The builders refuse a period of 0.
    EXPECT_EQ(laTickPeriodNs(k1GHz), 1u);
    EXPECT_EQ(laTickPeriodNs(k1GHz + 1), 0u);
}

TEST(LaTrigSetting, TakingThePatternFromTheSettingHandsItBack) {
    LA_TRIG_SETTING s;
    initEmptyTriggerSetting(&s);
    s.words[kLaSetLevelValue] = 0x00A0;
    s.words[kLaSetLevelMask] = 0x00F0;
    s.words[kLaSetRising] = 0x0001; // dropped: the rebuilt record has no edge
    // All ones here show that the handed-back pattern replaces the full 64-bit variables, not just
    // their low 16 bits.
    quint64 v = 0xFFFFFFFF, m = 0xFFFFFFFF;
    ASSERT_TRUE(buildWidthSetting(&s, &v, &m, 40, 80, k1GHz, 2, true));
    EXPECT_EQ(v, 0xA0u);
    EXPECT_EQ(m, 0xF0u);
    EXPECT_EQ(s.words[kLaSetLevelValue], 0xA0);
    EXPECT_EQ(s.words[kLaSetRising], 0);
    EXPECT_EQ(laSettingWidthCode(s), 2);
    EXPECT_EQ(laSettingWidthTicks(s, 1), 40u);
    EXPECT_EQ(laSettingWidthTicks(s, 2), 80u);

    // The second build reads its pattern from the record the width build has just written, so the
    // pattern has to survive one rebuild to reach the next.
    v = m = 0;
    ASSERT_TRUE(buildTimeoutSetting(&s, &v, &m, 7, k1GHz, true));
    EXPECT_EQ(v, 0xA0u);
    // A timeout repeats the pattern in each stage it uses, so stage 1 holds the same value as
    // stage 0.
    EXPECT_EQ(s.words[kLaSetLevelValue + 1], 0xA0);
    EXPECT_EQ(laSettingDuration(s, 1), 7u);
    EXPECT_EQ(laSettingDuration(s, 0), 0xFFFFFFFFu);
}

TEST(LaTrigSetting, DialogStateFromABlockIsCheckedBeforeUse) {
    // The page byte comes from settings and capture files.
    struct Row {
        quint8 byte;
        int expected;
    };
    // With two pages, 0 and 1 pass and 2 is the first refused. Any other byte gives -1, including
    // those with the top bit set.
    for (const Row& r : std::vector<Row>{{0, 0}, {1, 1}, {2, -1}, {0x7F, -1}, {0xFF, -1}, {0x80, -1}}) {
        const quint8 area[1] = {r.byte};
        EXPECT_EQ(laStatePageIndex(area, 2), r.expected) << int(r.byte);
    }
    EXPECT_EQ(laStatePageIndex(nullptr, 2), -1);
    // Units 1 and 4 are kept, while 0, 5 and -3 fall back to 1.
    for (auto [stored, used] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {4, 4}, {5, 1}, {-3, 1}})
        EXPECT_EQ(laStateUnit(stored), used) << stored;

    // The timeout state is one 56-byte block, the width state 68 bytes.
    EXPECT_EQ(offsetof(LA_TIMEOUT_STATE, unit), 16u);
    // These structs are laid over stored bytes, so a moved field would misread states saved
    // earlier.
    EXPECT_EQ(offsetof(LA_TIMEOUT_STATE, label), 20u);
    EXPECT_EQ(offsetof(LA_TIMEOUT_STATE, flags), 52u);
    EXPECT_EQ(offsetof(LA_WIDTH_STATE, t1Unit), 24u);
    EXPECT_EQ(offsetof(LA_WIDTH_STATE, condition), 32u);
    EXPECT_EQ(offsetof(LA_WIDTH_STATE, label), 36u);
}
