// The unit bit time a decoder guesses from a line's edges.
#include "FakeHost.h"
#include "tests/common/TestSupport.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <vector>

namespace {

// A capture on channel 0 whose successive edges lie `distances` apart, the
// first one that far from position 0.
void lineWithDistances(const std::vector<int64_t>& distances) {
    // The capture is shared by the whole fake host, so the changes of the previous case are
    // cleared first. Distances {100, 50} give level 0 at 0, 1 at 100 and 0 at 150, with the tail
    // at 160.
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    uint64_t level = 0;
    int64_t at = 0;
    c.changes.push_back({0, level});
    for (int64_t d : distances) {
        at += d;
        level ^= 1;
        c.changes.push_back({at, level});
    }
    // Keeps the last edge inside the range that is read, which ends at the tail.
    c.tail = at + 10;
}

// Reads whatever capture was set up last, so the line has to be built before this call.
double estimate(int64_t sampleRate, int64_t rate) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = sampleRate;
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, fakehost::capture().tail);
    cursor.clearChannels();
    cursor.addChannel(0);
    return estimateBitPeriod(&cursor, 0, rate);
}

// Each run is a distance and how often it occurs: {{100, 30}, {5, 1}} appends thirty times 100 and
// then one 5.
std::vector<int64_t> repeat(std::vector<int64_t> v, std::initializer_list<std::pair<int64_t, int>> runs) {
    for (const auto& r : runs)
        v.insert(v.end(), size_t(r.second), r.first);
    return v;
}

TEST(BitPeriod, EstimateFromEdgeDistances) {
    std::vector<int64_t> jitter;
    // Each value from 98 to 102 occurs eight times, so the mean is exactly 100.
    for (int i = 0; i < 40; ++i)
        jitter.push_back(98 + i % 5); // 98 .. 102
    // The sample rate divided by the rate, in whole samples, is the t of the remarks below:
    // 1000000 / 100000 = 10. Shorter distances are left out, while one equal to t counts, as the
    // 20 at 200 MHz and 10 Mbit/s does. An expected 0 means that there is no estimate. In the
    // glitch case thirty distances of 100 and two of 95 make 3190 / 32 = 99.6875.
    struct Case {
        const char* name;
        int64_t sampleRate, rate;
        std::vector<int64_t> distances;
        double expected;
    } cases[] = {
        {"clean square wave", 1000000, 100000, repeat({}, {{100, 50}}), 100},
        {"serial: multiples of the bit", 1000000, 100000,
         repeat({}, {{300, 10}, {100, 30}, {200, 20}, {500, 5}}), 100},
        {"jitter joins one cluster", 1000000, 100000, jitter, 100},
        // t = 10: a 5-sample glitch is no distance, the 95 after it joins the 100s
        {"glitches are not counted", 1000000, 100000,
         repeat({}, {{100, 30}, {5, 1}, {95, 1}, {5, 1}, {95, 1}}), (3000.0 + 190.0) / 32.0},
        {"smallest qualifying mean wins", 1000000, 100000, repeat({}, {{100, 500}, {200, 300}}), 100},
        {"a cluster under 1 % is ignored", 1000000, 100000, repeat({}, {{100, 500}, {200, 300}, {50, 1}}),
         100},
        {"a cluster over 1 % counts", 1000000, 100000, repeat({}, {{100, 500}, {200, 300}, {50, 4}}), 50},
        {"nothing qualifies: the first cluster", 1000000, 1000000, repeat({}, {{2, 10}}), 2},
        {"a later cluster replaces an unqualified first", 1000000, 1000000, repeat({}, {{2, 5}, {100, 50}}),
         100},
        {"one distance is too few", 1000000, 100000, {100}, 0},
        {"two distances are enough", 1000000, 100000, {100, 100}, 100},
        {"only glitches", 1000000, 100000, repeat({}, {{3, 20}}), 0},
        // 0x3000 edges at 1 MHz: the 20000 faster ones after them are never seen
        {"edge cap", 1000000, 100000, repeat({}, {{100, 0x3000}, {20, 20000}}), 100},
        {"edge cap grows with the rate", 200000000, 10000000, repeat({}, {{100, 0x3000}, {20, 20000}}), 20},
        {"rate 0", 1000000, 0, repeat({}, {{100, 50}}), 0},
        {"sample rate 0", 0, 100000, repeat({}, {{100, 50}}), 0},
        // t = 0: every distance counts, clusters only join equal distances
        {"rate above the sample rate", 1000000, 2000000, repeat({}, {{100, 50}}), 100},
        {"t = 0 keeps near distances apart", 1000000, 2000000, repeat({}, {{8, 30}, {9, 30}, {16, 10}}), 8},
    };
    for (const Case& c : cases) {
        lineWithDistances(c.distances);
        EXPECT_DOUBLE_EQ(estimate(c.sampleRate, c.rate), c.expected) << c.name;
    }
}

TEST(BitPeriod, CursorIsLeftAtItsRangeStart) {
    lineWithDistances(repeat({}, {{100, 10}}));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 1000000;
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, fakehost::capture().tail);
    cursor.clearChannels();
    cursor.addChannel(0);
    ASSERT_EQ(estimateBitPeriod(&cursor, 0, 100000), 100);
    // A value that no edge has, so the position checked below must come from nextChange.
    int64_t position = -1;
    uint8_t state[16];
    // The estimate has read through the edges with this same cursor. A decoder that goes on with
    // it must still get the first edge, not the end of the range.
    ASSERT_TRUE(cursor.nextChange(&position, state));
    EXPECT_EQ(position, 100); // the first edge again
    EXPECT_EQ(estimateBitPeriod(nullptr, 0, 100000), 0);
}

// A hand-made 8N1 line of 100 samples a bit: 10000 bit/s at 1 MHz.
TEST(BitPeriod, FindsTheBitRateOfAHandMadeSerialLine) {
    const QByteArray vcd = sxatest::readFixture("plugins/serial_100.vcd");
    ASSERT_FALSE(vcd.isEmpty());
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t time = 0;
    // A "#" line sets the time for the value lines after it, and only changes of the signal "!"
    // are taken. Header lines match neither test and drop out.
    for (const QByteArray& line : vcd.split('\n')) {
        if (line.startsWith('#'))
            time = line.mid(1).toLongLong();
        else if (line == "0!" || line == "1!")
            c.changes.push_back({time, uint64_t(line[0] - '0')});
    }
    // The last time stamp in the file ends the capture.
    c.tail = time;
    ASSERT_GT(c.changes.size(), 50u);
    const int64_t sampleRate = 1000000; // timescale 1 us
    const double bitRate = 10000;       // as the line was made, see the fixture's README
    // A rate of 500000 puts the shortest counted distance at 2 samples, far below the 100 of a
    // bit. The estimate of 100 samples then gives 1000000 / 100 = 10000 bit/s.
    EXPECT_DOUBLE_EQ(sampleRate / estimate(sampleRate, 500000), bitRate);
}

} // namespace
