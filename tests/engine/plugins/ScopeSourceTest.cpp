// The cursor's oscilloscope source through a hand-made StackDsoTable: the
// resampling ratio above, below and at 1, each sample format, the threshold,
// the buffer offset, and the refusals.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace scopesrc {

using FakeScope = fakehost::Scope;

// The values are packed back to back in the machine's own byte order, so four int16_t give eight
// bytes. memcpy copies the bytes of each value, so T has to be trivially copyable.
template <class T> std::vector<uint8_t> bytesOf(std::initializer_list<T> values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    size_t i = 0;
    for (T v : values) {
        memcpy(out.data() + i, &v, sizeof v);
        i += sizeof v;
    }
    return out;
}

// The sample-encoding kind in word 0's upper half of message type 7.
void sendKind(int32_t kind) {
    // Kind 2 gives word 0 = 0x0000000200000000. The message store outlives this call, so each test
    // sends its kind before it loads.
    const uint64_t words[4] = {uint64_t(uint32_t(kind)) << 32, 0, 0, 0};
    vqplugin::setMsgInfo(VQ_MSG_FOUR_VALUES, words);
}

// Keeps together what the cursor reaches by address: ctx holds the address of table as a number,
// and cursor is given the address of ctx. A run must stay where it was built, since a copy's ctx
// would still point at the first run's table.
struct ScopeRun {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    StackDsoTable table;
    paSampleCursor cursor;
    ScopeRun(FakeScope& scope, int64_t from, int64_t to, bool attach = true) {
        fakehost::capture().changes = {{0, 0}};
        fakehost::capture().tail = 100000;
        fakehost::initContext(&ctx, &abortWord); // 100 MHz
        // The table is taken from the scope at this point, so the tests finish changing the scope
        // before they build a run.
        table = scope.table();
        ctx.scopeTable = attach ? uint64_t(reinterpret_cast<uintptr_t>(&table)) : 0;
        cursor.setRange(&ctx, from, to);
    }
    // Call this after a successful load: a refused one leaves bufferData() null.
    std::vector<uint8_t> bits() const {
        return std::vector<uint8_t>(cursor.bufferData(), cursor.bufferData() + cursor.bufferValid());
    }
};

TEST(ScopeSource, ResamplingRatio) {
    // Channel a steps through 0..11 in volts (doubles); b is 5.5 V.
    std::vector<double> ramp;
    for (int i = 0; i < 12; ++i)
        ramp.push_back(i);
    struct Case {
        const char* name;
        double interval; // capture at 100 MHz
        std::vector<uint8_t> want;
    } cases[] = {
        {"r = 1: one byte per sample", 10e-9, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"r = 4: one byte per four samples", 2.5e-9, {0, 0, 1}},
        {"r = 2.5: the fraction skips a sample every second byte", 4e-9, {0, 0, 0, 1, 1}},
        {"r = 0.25: each sample four times", 40e-9, std::vector<uint8_t>()},
        {"r = 0.1: each sample ten times", 100e-9, std::vector<uint8_t>()},
    };
    for (int c = 3; c < 5; ++c)
        for (int i = 0; i < 12; ++i)
            cases[c].want.insert(cases[c].want.end(), c == 3 ? 4 : 10, i > 5 ? 1 : 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScope scope;
        scope.interval = c.interval;
        scope.format = 9;
        scope.raw[0].resize(ramp.size() * 8);
        memcpy(scope.raw[0].data(), ramp.data(), scope.raw[0].size());
        // A level halfway between two steps keeps every difference at least 0.5 V away from the
        // threshold of 0.
        scope.raw[1] = bytesOf<double>({5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5});
        sendKind(0);
        // The range is longer than the 120 bytes of the longest case, so the end of the record
        // sets the size of the result.
        ScopeRun run(scope, 0, 1000);
        ASSERT_TRUE(run.cursor.loadOscilloscopeChannels(0, 1, 0.0));
        EXPECT_EQ(c.want, run.bits());
        EXPECT_EQ(0, run.cursor.bufferOffset());
    }
}

TEST(ScopeSource, SampleFormatsAndThreshold) {
    // A bit is 1 when converted a minus converted b is strictly greater than the threshold. With
    // kind 1 the byte is signed: 0xFB is -5, giving (-5 - 2) x 1 = -7 against b's 0 and so a 0,
    // where 251 would have given a 1. With two bytes and kind 0, raw 20 against 10 gives 12 - 2 =
    // 10, above 5; without the factor 1000 no pair of that case would reach the threshold.
    struct Case {
        const char* name;
        int32_t format, kind;
        std::vector<uint8_t> a, b;
        double offset, scale, zero, threshold;
        std::vector<uint8_t> want;
    } cases[] = {
        {"one byte, kind 2: (u - 128) x k + o",
         1,
         2,
         {128, 130, 127, 200},
         {128, 128, 128, 128},
         1,
         0.5,
         0,
         0.5,
         {0, 1, 0, 1}},
        {"one byte, kind 2, past sixteen samples: each pair in its place",
         1,
         2,
         {130, 128, 200, 129, 131, 126, 140, 100, 150, 129, 128, 0, 255, 3, 90, 91, 17, 250, 128},
         {128, 128, 100, 128, 128, 130, 138, 100, 200, 127, 120, 0, 1, 0, 92, 88, 17, 255, 130},
         1,
         0.5,
         0,
         0.5,
         {1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0}},
        {"one byte, kind 1: (s - o) x k",
         1,
         1,
         {0x00, 0x05, 0xFB, 0x10},
         {2, 2, 2, 2},
         2,
         1,
         0,
         0,
         {0, 1, 0, 1}},
        {"one byte, another kind: not converted", 1, 4, {0, 200, 0, 200}, {0, 0, 0, 0}, 0, 1, 0, 0, {}},
        {"two bytes, kind 3: s x k + o",
         2,
         3,
         bytesOf<int16_t>({-100, 100, 0, 300}),
         bytesOf<int16_t>({0, 0, 0, 0}),
         0.25,
         0.01,
         0,
         0.5,
         {0, 1, 0, 1}},
        {"two bytes, kind 0: ((s - o) x k + z) x 1000",
         2,
         0,
         bytesOf<int16_t>({10, 20, 0, 30}),
         bytesOf<int16_t>({10, 10, 10, 10}),
         10,
         0.001,
         0.002,
         5,
         {0, 1, 0, 1}},
        {"doubles; threshold 0 needs a strictly greater",
         9,
         0,
         bytesOf<double>({0.0, 1.0, -1.0, 1e-9}),
         bytesOf<double>({0.0, 0.0, 0.0, 0.0}),
         0,
         1,
         0,
         0,
         {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScope scope;
        scope.format = c.format;
        scope.raw[0] = c.a;
        scope.raw[1] = c.b;
        // Both channels get the same conversion, so offset and zero cancel in the difference.
        // Unequal offsets are tried in the next test.
        for (int ch = 0; ch < 2; ++ch) {
            scope.offset[ch] = c.offset;
            scope.scale[ch] = c.scale;
            scope.zero[ch] = c.zero;
        }
        sendKind(c.kind);
        ScopeRun run(scope, 0, 40);
        // The load succeeds even for the kind that is not converted; that case ends in an empty
        // buffer, not in a refusal.
        ASSERT_TRUE(run.cursor.loadOscilloscopeChannels(0, 1, c.threshold));
        EXPECT_EQ(c.want, run.bits());
    }
}

TEST(ScopeSource, OneByteBitsAreTheFormulasForEveryPair) {
    // Every pair of raw values once (a the high byte, b the low), and a tail
    // short of sixteen. Equal scales whose cut falls on a rounding boundary
    // (0.01 steps against 0.5 or 0.07) leave a band of pairs the difference
    // alone cannot tell, above or below 0, or (nearly equal scales against 0)
    // around it; unequal, negative or zero scales leave no narrow cut.
    struct Case {
        int32_t kind;
        double offsetA, scaleA, offsetB, scaleB, threshold;
    } cases[] = {
        {2, 0, 0.01, 0, 0.01, 0.5},   {2, 0, 0.01, 0, 0.01, 0.07}, {2, 0.3, 0.1, 0.3, 0.1, 0.3},
        {2, 0, 0.01, 0, 0.01, -0.5},  {2, 0, 0.01, 0, 0.01, 3.0},  {2, 0, 0.01, 0, 0.01, -3.0},
        {2, 0.1, 0.01, 0, 0.02, 0.5}, {2, 0, -0.01, 0, -0.01, 0.5}, {2, 0, 0, 0, 0, 0},
        {1, 0, 0.01, 0, 0.01, 0.5},   {1, 3, 0.1, 3, 0.1, 0.3},    {1, 0, 0.01, 2, 0.01, 0.07},
        {1, 0, 0.3, 0, 0.1, 1.0},     {2, 0, 0.01, 0, 0.0101, 0},  {1, 0.5, 0.01, 0, 0.0101, 0},
    };
    // 65543 is 16 x 4096 + 7, so the last seven samples do not fill a group of sixteen.
    const size_t n = 65536 + 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " a " << c.offsetA << "/" << c.scaleA << " b "
                                        << c.offsetB << "/" << c.scaleB << " threshold " << c.threshold);
        FakeScope scope;
        scope.format = 1;
        scope.raw[0].resize(n);
        scope.raw[1].resize(n);
        for (size_t i = 0; i < n; ++i) {
            // 40503 is odd, so multiplying by it modulo 65536 is a permutation: i from 0 to 65535
            // yields every 16-bit value once, in mixed order. i = 1 gives 0x9E37, hence a = 0x9E
            // and b = 0x37. The last seven samples repeat the first seven pairs.
            scope.raw[0][i] = uint8_t((i * 40503u) >> 8);
            scope.raw[1][i] = uint8_t(i * 40503u);
        }
        scope.offset[0] = c.offsetA;
        scope.scale[0] = c.scaleA;
        scope.offset[1] = c.offsetB;
        scope.scale[1] = c.scaleB;
        // The reference result. With scale 0.01 and threshold 0.5, pairs 50 raw steps apart land
        // on the threshold but for rounding, so the order of operations here decides their bit.
        // Rewriting the formula, even into an algebraically equal one, can change what is
        // expected.
        auto volts = [&](int ch, uint8_t raw) {
            return c.kind == 2 ? (double(raw) - 128.0) * scope.scale[ch] + scope.offset[ch]
                               : (double(int8_t(raw)) - scope.offset[ch]) * scope.scale[ch];
        };
        std::vector<uint8_t> want(n);
        for (size_t i = 0; i < n; ++i)
            want[i] = c.threshold < volts(0, scope.raw[0][i]) - volts(1, scope.raw[1][i]) ? 1 : 0;
        sendKind(c.kind);
        // The end of the range is inclusive, so n - 1 asks for n samples.
        ScopeRun run(scope, 0, int64_t(n) - 1);
        ASSERT_TRUE(run.cursor.loadOscilloscopeChannels(0, 1, c.threshold));
        const std::vector<uint8_t> got = run.bits();
        ASSERT_EQ(n, got.size());
        // Mismatches are counted and reported once with the first pair, instead of one failure per
        // sample. first starts at n, and the % n below keeps the index inside the record for that
        // value too.
        size_t wrong = 0, first = n;
        for (size_t i = 0; i < n; ++i)
            if (got[i] != want[i] && wrong++ == 0)
                first = i;
        EXPECT_EQ(0u, wrong) << "first at " << first << ": a " << int(scope.raw[0][first % n]) << " b "
                             << int(scope.raw[1][first % n]);
    }
    vqplugin::resetMsgStore();
}

TEST(ScopeSource, OffsetAndCaptureWalk) {
    // Index = time / 10 ns + 50: the range 100..1100 maps to 150..1150, so
    // buffer sample 0 is capture position -50.
    FakeScope scope;
    scope.format = 1;
    scope.shift = 50;
    scope.raw[0].assign(600, 128);
    scope.raw[1].assign(600, 128);
    // The shift of 50 is taken off, so the high samples 200 to 299 are capture positions 150 to
    // 249, and the changes are expected at 150 and 250.
    for (int i = 200; i < 300; ++i)
        scope.raw[0][size_t(i)] = 200;
    sendKind(2);
    ScopeRun run(scope, 100, 1100);
    ASSERT_TRUE(run.cursor.loadOscilloscopeChannels(0, 1, 1.0));
    // The buffer begins with the record's first sample, not the range's, so the offset is -50
    // although the range starts at 100. The last sample, 599, is position 549.
    EXPECT_EQ(-50, run.cursor.bufferOffset());
    EXPECT_EQ(549, run.cursor.rangeEnd()); // limited to the buffer's last sample
    uint8_t st[16];
    ASSERT_TRUE(run.cursor.seek(100, st));
    EXPECT_EQ(0, st[0]);
    int64_t p = 0;
    ASSERT_TRUE(run.cursor.nextChange(&p, st));
    EXPECT_EQ(150, p);
    EXPECT_EQ(1, st[0]);
    ASSERT_TRUE(run.cursor.nextChange(&p, st));
    EXPECT_EQ(250, p);
    EXPECT_EQ(0, st[0]);
    ASSERT_TRUE(run.cursor.readState(200, st));
    EXPECT_EQ(1, st[0]);
    ASSERT_TRUE(run.cursor.nextChange(&p, st)); // the walk goes on from the state read
    EXPECT_EQ(250, p);
}

TEST(ScopeSource, Refusals) {
    struct Case {
        const char* name;
        // Applied after the raw samples are set and before the run takes the table.
        void (*change)(FakeScope&);
        bool attach;
        int64_t to;
    } cases[] = {
        {"no oscilloscope", [](FakeScope&) {}, false, 40},
        {"channel b disabled", [](FakeScope& s) { s.enabled[1] = false; }, true, 40},
        {"an empty record", [](FakeScope& s) { s.length = 0; }, true, 40},
        {"the range on one oscilloscope sample", [](FakeScope& s) { s.interval = 1e-3; }, true, 40},
        {"a buffer too large",
         [](FakeScope& s) {
             // 30000 samples of 100000 positions each would need 3 x 10^9 bytes. The range runs to
             // 100000 so that it reaches a second sample; a shorter one would be refused for lying
             // on a single sample, like the case above.
             s.interval = 1e-3; // each sample 100000 times
             s.length = 30000;
         },
         true, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScope scope;
        scope.raw[0].assign(4, 200);
        scope.raw[1].assign(4, 128);
        c.change(scope);
        sendKind(2);
        ScopeRun run(scope, 0, c.to, c.attach);
        EXPECT_FALSE(run.cursor.loadOscilloscopeChannels(0, 1, 0.0));
        EXPECT_EQ(nullptr, run.cursor.bufferData()); // still reading the host
    }
    vqplugin::resetMsgStore();
}

} // namespace scopesrc
