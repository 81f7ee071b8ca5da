// The clocked line sampler over buses of the fake host: which edges it takes,
// when its frames open, how it assembles words, and its clock period.
#include "MicrowireBus.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/microwire/ClockedLineSampler.h"

#include <gtest/gtest.h>

#include <cstring>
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

namespace {

// A host of 128 channels: channel c + 64 reads as channel c.
int64_t mirroredState(int64_t position, uint8_t state[16]) {
    const int64_t next = fakehost::sampleState(position, state);
    memcpy(state + 8, state, 8);
    return next;
}
int64_t mirroredChange(int64_t position, const uint8_t mask[16], uint8_t state[16], int64_t* passed) {
    return fakehost::changeByStates(mirroredState, position, mask, state, passed);
}

// How the two lines sample: each line's edges, the bit order, and which
// lines are read from channels 64 and up.
struct LineSetup {
    const char* name;
    bool rising[2], falling[2];
    bool msbFirst;
    bool highCs, highClock, highData;
};
const LineSetup kDecoderLines = {"as the decoder", {true, false}, {false, true}, true, false, false, false};

// Two lines on one clock and chip select, by default as the Microwire
// decoder sets them up: DI on the rising edge, DO on the falling one.
struct TwoLines {
    explicit TwoLines(const LineSetup& setup = kDecoderLines) : sampler(&ctx) {
        fakehost::initContext(&ctx, &abortWord);
        if (setup.highCs || setup.highClock || setup.highData) {
            ctx.sampleStateCallback = mirroredState;
            ctx.sampleChangeCallback = mirroredChange;
        }
        sampler.setLineCount(2);
        const int32_t di = kDi + (setup.highData ? 64 : 0), dout = kDo + (setup.highData ? 64 : 0);
        for (int line = 0; line < 2; ++line) {
            sampler.setClock(line, kClk + (setup.highClock ? 64 : 0), setup.rising[line], setup.falling[line],
                             setup.rising[line]);
            sampler.setChipSelect(line, kCs + (setup.highCs ? 64 : 0), true, true);
            sampler.setDataChannels(line, line == 0 ? &di : &dout, 1);
            sampler.setMsbFirst(line, setup.msbFirst);
            sampler.setWordWidth(line, 8);
        }
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    ClockedLineSampler sampler;
    paSampleCursor cursor;
};

} // namespace

// Running to a word leaves the lines exactly as stepping there does: words,
// bit positions, completion, frames and clock periods, at every stop.
TEST(MicrowireSampler, RunningToAWordEqualsStepping) {
    MicrowireBus bus(7);
    std::string di, dout;
    uint32_t x = 12345;
    for (int i = 0; i < 300; ++i) {
        x = x * 1103515245u + 12345u;
        di += (x >> 16) & 1 ? '1' : '0';
        dout += (x >> 17) & 1 ? '1' : '0';
    }
    // The low phase varies from cycle to cycle, so that each period tells
    // which edges it was measured between.
    const auto clocked = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            bus.cycle(di[i] == '1', dout[i] == '1').wait(int64_t(i % 5));
    };
    bus.wait(20).cs(true).wait(7);
    clocked(0, 120);
    bus.wait(10).cs(false).wait(13).cs(true).wait(5);
    clocked(120, 300); // the capture ends inside the frame
    bus.install(3);
    const LineSetup setups[] = {
        kDecoderLines,
        {"both on rising edges, least significant bit first",
         {true, true}, {false, false}, false, false, false, false},
        {"line 0 on both edges", {true, false}, {true, true}, true, false, false, false},
        {"clock and data in the high half", {true, false}, {false, true}, true, false, true, true},
        {"all in the high half", {true, false}, {false, true}, true, true, true, true},
    };
    for (const LineSetup& setup : setups) {
        for (int watched = 0; watched < 2; ++watched) {
            SCOPED_TRACE(std::string(setup.name) + ", watching line " + std::to_string(watched));
            TwoLines stepped(setup), run(setup);
            ASSERT_TRUE(stepped.sampler.start(&stepped.cursor, 0, fakehost::capture().tail));
            ASSERT_TRUE(run.sampler.start(&run.cursor, 0, fakehost::capture().tail));
            int stops = 0;
            while (run.sampler.runToWord(watched)) {
                ++stops;
                while (stepped.sampler.position() < run.sampler.position())
                    ASSERT_TRUE(stepped.sampler.step());
                ASSERT_EQ(stepped.sampler.position(), run.sampler.position());
                for (int line = 0; line < 2; ++line) {
                    SCOPED_TRACE("line " + std::to_string(line) + " at " +
                                 std::to_string(run.sampler.position()));
                    std::vector<int64_t> a, b;
                    EXPECT_EQ(stepped.sampler.readLine(line, &a, false, false),
                              run.sampler.readLine(line, &b, false, false));
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(stepped.sampler.isWordComplete(line), run.sampler.isWordComplete(line));
                    EXPECT_EQ(stepped.sampler.isFrameOpen(line), run.sampler.isFrameOpen(line));
                    EXPECT_EQ(stepped.sampler.clockPeriod(line), run.sampler.clockPeriod(line));
                }
                // The reader takes the watched word, as the decoder does.
                if (run.sampler.isWordComplete(watched)) {
                    for (ClockedLineSampler* s : {&stepped.sampler, &run.sampler}) {
                        s->readLine(watched, nullptr, true, true);
                        s->readLine(1 - watched, nullptr, false, true);
                    }
                }
            }
            // Both at the end alike.
            while (stepped.sampler.step()) {
            }
            for (int line = 0; line < 2; ++line) {
                std::vector<int64_t> a, b;
                EXPECT_EQ(stepped.sampler.readLine(line, &a, false, false),
                          run.sampler.readLine(line, &b, false, false));
                EXPECT_EQ(a, b);
                EXPECT_EQ(stepped.sampler.clockPeriod(line), run.sampler.clockPeriod(line));
            }
            EXPECT_GT(stops, 36); // a word every 8 bits of 300
            EXPECT_GE(run.sampler.clockPeriod(0), 21);
        }
    }
}
