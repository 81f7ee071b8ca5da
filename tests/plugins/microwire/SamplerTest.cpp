// The clocked line sampler over buses of the fake host: which edges it takes,
// when its frames open, how it assembles words, and its clock period.
#include "MicrowireBus.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/microwire/ClockedLineSampler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace mwtest;

// One line over the fake host's capture: CLK, CS and the data channels given,
// first bit most significant.
struct OneLine {
    OneLine(bool rising, bool falling, bool startRising, bool csHigh, const std::vector<int32_t>& data, int width)
        : sampler(&ctx) {
        fakehost::initContext(&ctx, &abortWord);
        sampler.setLineCount(1);
        sampler.setClock(0, kClk, rising, falling, startRising);
        sampler.setChipSelect(0, kCs, csHigh, true);
        sampler.setDataChannels(0, data.data(), int(data.size()));
        sampler.setMsbFirst(0, true);
        sampler.setWordWidth(0, width);
    }
    bool start() { return sampler.start(&cursor, 0, fakehost::capture().tail); }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    ClockedLineSampler sampler;
    paSampleCursor cursor;
};

struct SamplerCase {
    const char* name;
    bool rising, falling, startRising, csHigh;
    std::vector<int32_t> data;
    // Builds the bus; returns the expected word and bit positions.
    std::function<void(MicrowireBus&, uint64_t&, std::vector<int64_t>&)> build;
    bool csAtStart = false;
};

TEST(MicrowireSampler, EdgesFramesAndWords) {
    const SamplerCase cases[] = {
        {"rising edges, a falling one before the first ignored", true, true, true, true, {kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.line(kClk, 1).wait(10).cs(true).wait(10).line(kDi, 1).line(kClk, 0).wait(10); // fall: not yet
             at.push_back(b.wait(0).now() + 10);
             b.cycles("1"); // its rise, then its fall
             at.push_back(b.falls.back());
             b.cycles("0");
             at.push_back(b.rises.back());
             at.push_back(b.falls.back());
             word = 0b1100; // 1 at rise, 1 at fall, 0, 0
         }},
        {"falling edges", false, true, false, true, {kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.wait(10).cs(true).wait(10).cycles("1011");
             at = b.falls;
             word = 0b1011;
         }},
        {"chip select active low", true, false, true, false, {kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.cycles("11"); // before the frame opens
             b.cs(true).wait(10).cycles("010");
             at.assign(b.rises.begin() + 2, b.rises.end());
             word = 0b010;
         }},
        {"released and asserted again between reads", true, false, true, true, {kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.wait(10).cs(true).wait(10).cycles("101").wait(10).cs(false).wait(10);
             b.cycles("11"); // frame closed: not sampled
             b.cs(true).wait(10).cycles("01");
             at = {b.rises[0], b.rises[1], b.rises[2], b.rises[5], b.rises[6]};
             word = 0b10101;
         }},
        {"two data channels, in list order", true, false, true, true, {kDo, kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.wait(10).cs(true).wait(10).cycles("110", "011");
             at = b.rises;
             word = 0b011110; // DO then DI at each edge
         }},
        {"a capture starting inside a frame", true, false, true, true, {kDi},
         [](MicrowireBus& b, uint64_t& word, std::vector<int64_t>& at) {
             b.cycles("111").cs(false).wait(10).cs(true).wait(10).cycles("01");
             at.assign(b.rises.begin() + 3, b.rises.end());
             word = 0b01;
         },
         true},
    };
    for (const SamplerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MicrowireBus bus(10, c.csHigh, c.csAtStart);
        uint64_t word = 0;
        std::vector<int64_t> at;
        c.build(bus, word, at);
        bus.install();
        OneLine one(c.rising, c.falling, c.startRising, c.csHigh, c.data, 16);
        ClockedLineSampler& s = one.sampler;
        ASSERT_TRUE(one.start());
        while (s.step()) {
        }
        std::vector<int64_t> positions;
        EXPECT_EQ(s.readLine(0, &positions, false, true), word);
        EXPECT_EQ(positions, at);
        EXPECT_FALSE(s.isWordComplete(0));
    }
}

// A word is complete at its width and masked to it; reads of complete words
// only leave an incomplete one alone; the release is kept until taken.
TEST(MicrowireSampler, WordsReleasePeriodAndBadLines) {
    MicrowireBus bus(10);
    bus.wait(10).cs(true).wait(10).cycles("101").cycles("1").wait(10).cs(false);
    bus.install();
    OneLine one(true, false, true, true, {kDi}, 3);
    ClockedLineSampler& s = one.sampler;
    ASSERT_TRUE(one.start());
    std::vector<int64_t> periods; // the period after each change
    bool completeSeen = false;
    while (s.step()) {
        periods.push_back(s.clockPeriod(0));
        if (s.position() == bus.rises[1]) {
            std::vector<int64_t> p{-1};
            EXPECT_EQ(s.readLine(0, &p, true, false), 0u) << "no complete word yet";
            EXPECT_EQ(p, std::vector<int64_t>{-1});
        }
        if (s.position() == bus.rises[2]) {
            completeSeen = s.isWordComplete(0);
            EXPECT_EQ(s.readLine(0, nullptr, true, false), 0b101u);
        }
    }
    EXPECT_TRUE(completeSeen);
    // A further bit before the read shifts in and the word stays masked to 3 bits.
    std::vector<int64_t> p;
    EXPECT_EQ(s.readLine(0, &p, true, true), 0b011u);
    EXPECT_EQ(p.size(), 4u);
    EXPECT_FALSE(s.isFrameOpen(0));
    EXPECT_TRUE(s.hasRelease(0));
    EXPECT_EQ(s.takeRelease(0, true), bus.lastCsEdge);
    EXPECT_FALSE(s.hasRelease(0));

    // Changes: CS, data, rise0, fall0, data, rise1 (the first full cycle: 30 samples), ...
    ASSERT_GE(periods.size(), 6u);
    EXPECT_EQ(periods[3], 0) << "one rise and one fall are no full cycle";
    EXPECT_EQ(periods.back(), 30);

    // Sampling and starting on the falling edge: the cycle closes at a falling edge.
    OneLine falling(false, true, false, true, {kDi}, 3);
    ASSERT_TRUE(falling.start());
    std::vector<int64_t> fallingPeriods;
    while (falling.sampler.step())
        fallingPeriods.push_back(falling.sampler.clockPeriod(0));
    ASSERT_EQ(fallingPeriods.size(), periods.size());
    EXPECT_EQ(fallingPeriods[5], 0) << "fall, rise: no full cycle yet";
    EXPECT_EQ(fallingPeriods[6], 30);

    // Lines out of range answer 0 or false and change nothing.
    EXPECT_EQ(s.readLine(1, &p, false, true), 0u);
    EXPECT_FALSE(s.isWordComplete(-1));
    EXPECT_FALSE(s.isFrameOpen(2));
    EXPECT_EQ(s.clockPeriod(5), 0);
    EXPECT_FALSE(s.setWordWidth(1, 8));
}

} // namespace
