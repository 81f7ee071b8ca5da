// The cursor's extensions for single-wire and differential-line decoders:
// pulse-width tolerances and resync, the nominal period, the bit tracker, the
// differential scan with its rate snapping, the rounded period estimate, the
// position stack and the host values.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace cursorext {

// Channel `channel` toggles at the given distances from position 0 (level 0
// there); `other` toggles with it where its flag is set (channel 1).
void toggles(const std::vector<int64_t>& distances, int64_t tail) {
    fakehost::Capture& c = fakehost::capture();
    c.changes = {{0, 0}};
    uint64_t level = 0;
    int64_t at = 0;
    for (int64_t d : distances) {
        at += d;
        level ^= 1;
        c.changes.push_back({at, level});
    }
    c.tail = tail > at ? tail : at + 1;
}

// Two lines as {position, level a, level b} steps from position 0.
void pairLine(const std::vector<std::array<int64_t, 3>>& steps, int64_t tail) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    for (const auto& s : steps)
        c.changes.push_back({s[0], uint64_t(s[1]) | uint64_t(s[2]) << 1});
    c.tail = tail;
}

struct Host {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    paSampleCursor cursor;
    explicit Host(int64_t sampleRate = 100000000, int watched = 0) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = sampleRate;
        cursor.setRange(&ctx, 0, fakehost::capture().tail);
        cursor.clearChannels();
        cursor.addChannel(watched);
    }
};

TEST(CursorPwm, TolerancesFramingBreakAndResync) {
    // Nominal 100, duty 50, bits begin with a rise; each entry is {high, low}.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> line;
        int invert;
        std::vector<std::pair<int, int64_t>> want; // symbol, bit start
    } cases[] = {
        {"periods of exactly 0.6 and 1.4 nominal are bits",
         {{20, 80}, {20, 40}, {100, 40}, {20, 80}},
         0,
         {{2, 100}, {2, 200}, {3, 260}, {2 | 8, 400}}},
        {"just outside: framing flagged, the value still given",
         {{20, 80}, {20, 39}, {70, 71}, {20, 80}},
         0,
         {{2, 100}, {2 | 8, 200}, {3 | 8, 259}, {2 | 8, 400}}},
        {"inversion swaps the values, flagged ones too",
         {{20, 80}, {70, 30}, {20, 39}, {20, 80}},
         1,
         {{3, 100}, {2, 200}, {3 | 8, 300}, {3 | 8, 359}}},
        {"a break skips periods out of tolerance and gives 4 at the next bit",
         {{20, 80}, {150, 30}, {20, 300}, {20, 10}, {20, 80}, {70, 30}, {20, 80}},
         0,
         {{2, 100}, {4, 200}, {2, 730}, {3, 830}, {2 | 8, 930}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakehost::Capture& cap = fakehost::capture();
        cap.changes = {{0, 0}};
        int64_t t = 100;
        for (const auto& [high, low] : c.line) {
            cap.changes.push_back({t, 1});
            t += high;
            cap.changes.push_back({t, 0});
            t += low;
        }
        cap.tail = t + 1000;
        Host h;
        h.cursor.pwmBitTime = 100;
        h.cursor.pwmInvert = c.invert;
        std::vector<std::pair<int, int64_t>> got;
        int64_t start = 0;
        for (int s = h.cursor.readFirstPwmBit(0, &start); s && got.size() < 20;
             s = h.cursor.readNextPwmBit(&start))
            got.push_back({s, start});
        EXPECT_EQ(c.want, got);
    }
}

TEST(CursorPwm, SetupMeasuresTheNominalPeriod) {
    struct Case {
        const char* name;
        std::vector<int64_t> distances; // toggles of channel 0 from position 0
        uint8_t startLevel;
        int duty;
        uint32_t want;
        int wantDuty;
    } cases[] = {
        // From the range start: 100, then same-direction periods 100, 102, 98, 100, 140.
        {"the mode refined by its neighbours", {100, 50, 50, 51, 51, 49, 49, 50, 50, 70, 70}, 1, 30, 100, 30},
        {"a wide period is outside 1.3 x the mode", {100, 30, 70, 30, 70, 90, 90}, 1, 0, 100, 50},
        {"high start level skips the first change", {40, 60, 40, 60, 40}, 0, 100, 100, 50},
        {"rounded half up", {10, 5, 5, 5, 6, 5, 6}, 1, 50, 11, 50},
        {"no change", {}, 1, 50, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggles(c.distances, 2000);
        Host h;
        EXPECT_EQ(c.want, h.cursor.setupPwm(0, c.duty, c.startLevel, 0));
        EXPECT_EQ(int64_t(c.want), h.cursor.pwmBitTime);
        EXPECT_EQ(c.wantDuty, h.cursor.pwmDuty);
        EXPECT_EQ(1, h.cursor.pwmInvert); // polarity 0 inverts
    }
}

TEST(CursorBitTracker, DebouncedSteps) {
    // Channel 0 idles low; pulses high of 2 samples (short) and 10 samples.
    toggles({100, 2, 48, 10, 40, 10}, 400);
    Host h;
    h.cursor.bitChannel = 0;
    h.cursor.minPulseWidth = 5;
    EXPECT_TRUE(h.cursor.setIdleLevel(0));
    uint8_t st[16];
    ASSERT_TRUE(h.cursor.seek(0, st));
    struct Step {
        int64_t position;
        int level;
        int want;
    } steps[] = {
        {10, 0, 2},                            // the idle level first: back to idle
        {20, 0, 0},                            // held
        {100, 1, 0},                           // a 2-sample pulse is ignored
        {150, 1, 3},                           // an active bit of 10 samples
        {152, 1, 1},                           // held
        {160, 0, 2},                           // back to idle
        {200, 1, 3}, {210, 0, 2}, {215, 1, 3}, // active to the end of the data
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        uint8_t state[16] = {};
        state[0] = uint8_t(s.level);
        h.cursor.seek(s.position, st); // the tracker walks from the cursor
        EXPECT_EQ(s.want, h.cursor.stepBit(state, s.position));
    }
    EXPECT_EQ(215, h.cursor.lastBitChange());
    // A first active bit after the idle level was read: state 4 becomes 1.
    Host fresh;
    fresh.cursor.minPulseWidth = 5;
    fresh.cursor.setIdleLevel(0);
    uint8_t zero[16] = {}, high[16] = {1};
    EXPECT_EQ(0, fresh.cursor.currentBit(zero));
    fresh.cursor.seek(150, st);
    EXPECT_EQ(1, fresh.cursor.stepBit(high, 150));
    uint8_t one[16] = {1};
    EXPECT_EQ(1, h.cursor.currentBit(one));
}

TEST(CursorDifferential, RateSnappingAndEvents) {
    struct Case {
        const char* name;
        int64_t sampleRate;
        int64_t width; // both lines toggle every `width` samples, b opposite to a
        int64_t want;
    } cases[] = {
        {"12.5 MHz reads 12 MHz", 100000000, 16, 12000000},
        {"1.55 MHz reads 1.5 MHz", 155000000, 200, 1500000},
        {"500 MHz reads 480 MHz", 1000000000, 4, 480000000},
        {"10 MHz stays", 100000000, 20, 10000000},
        {"widths summing below 4: no rate", 100000000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int64_t, 3>> steps;
        for (int i = 0; i < 40; ++i)
            steps.push_back({int64_t(i) * c.width, i & 1, !(i & 1)});
        pairLine(steps, 40 * c.width + 10);
        Host h(c.sampleRate, 0);
        const bool maskingBefore = h.cursor.setChannelMask(nullptr);
        EXPECT_EQ(c.want, h.cursor.scanDifferentialLine(0, 1));
        EXPECT_EQ(maskingBefore, h.cursor.setChannelMask(nullptr)); // restored
        if (c.want == 0)
            EXPECT_EQ(0, h.cursor.eventCount());
    }

    // Events: both lines' typical width 40, so 5 MHz and 20 samples a bit.
    pairLine({{0, 1, 0},
              {40, 0, 1},
              {55, 1, 0},
              {95, 0, 1},
              {135, 1, 1},
              {175, 0, 0},
              {400, 1, 0},
              {600, 1, 1},
              {640, 0, 1}},
             700);
    Host h(100000000, 0);
    EXPECT_EQ(5000000, h.cursor.scanDifferentialLine(0, 1));
    const std::vector<std::pair<int64_t, int>> want = {
        {0, 1},    // the range start: b x 2 + a
        {40, 2},   // a valid state
        {56, 1},   // valid, 0.55 to 1 bit after the last event: a sample later
        {95, 2},   // (135 and 175: equal levels within 8 bits, not recorded)
        {400, 1},  //
        {600, 3},  // equal levels more than 8 bits after the last event
        {640, 2},  //
        {700, 0}}; // the range end
    std::vector<std::pair<int64_t, int>> got;
    for (int i = 0; i < h.cursor.eventCount(); ++i)
        got.push_back({h.cursor.eventPosition(i), h.cursor.eventState(i)});
    EXPECT_EQ(want, got);
    // Changes of a where a and b differ and a moved: 40, 55, 95, 400, 640;
    // distances 15, 40, 305, 240 all once: the first wins.
    EXPECT_EQ(15u, h.cursor.typicalPulseWidth(0, 1));
}

TEST(CursorPeriod, RoundedEstimate) {
    struct Case {
        const char* name;
        std::vector<int64_t> distances;
        uint32_t want;
    } cases[] = {
        {"the mean of the cluster's neighbours, rounded half up", {10, 10, 11, 11, 10, 11, 30, 31}, 11},
        {"distances of 2 samples or less do not count", {2, 2, 2, 2, 9, 9, 9, 9}, 9},
        {"fewer than two distances", {10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggles(c.distances, 0);
        Host h;
        EXPECT_EQ(c.want, estimateBitPeriodRounded(&h.cursor, 0, h.ctx.sampleRate));
    }
}

TEST(CursorStack, PushMovePop) {
    toggles({10, 10, 10, 10}, 100);
    Host h;
    uint8_t st[16];
    int64_t p = 0;
    EXPECT_FALSE(h.cursor.popPosition());
    ASSERT_TRUE(h.cursor.seek(0, st));
    ASSERT_TRUE(h.cursor.nextChange(&p, st));
    EXPECT_EQ(10, p);
    EXPECT_TRUE(h.cursor.pushPosition());
    ASSERT_TRUE(h.cursor.nextChange(&p, st));
    ASSERT_TRUE(h.cursor.nextChange(&p, st));
    EXPECT_EQ(30, p);
    EXPECT_TRUE(h.cursor.popPosition());
    ASSERT_TRUE(h.cursor.nextChange(&p, st));
    EXPECT_EQ(20, p); // as if the two reads had not been made
    EXPECT_EQ(0, st[0] & 1);
    EXPECT_FALSE(h.cursor.popPosition());
    h.cursor.rewind();
    EXPECT_EQ(0, h.cursor.currentPosition());
}

TEST(CursorHostValues, FromTheMessageStore) {
    vqplugin::resetMsgStore();
    EXPECT_EQ(0, hostChannelValue(3));
    EXPECT_EQ(0, hostIntegerValue());
    const int32_t seven = 7, nine = 9;
    vqplugin::setMsgInfo(VQ_MSG_CHANNEL_VALUE | (3u << 16), &seven);
    vqplugin::setMsgInfo(VQ_MSG_VALUE, &nine);
    EXPECT_EQ(7, hostChannelValue(3));
    EXPECT_EQ(0, hostChannelValue(4));
    EXPECT_EQ(-1, hostChannelValue(25)); // the store holds 25 channels
    EXPECT_EQ(9, hostIntegerValue());
    vqplugin::resetMsgStore();
}

} // namespace cursorext
