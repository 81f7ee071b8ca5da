// The CAN line reader over hand-made transitions, and the automatic nominal
// rate through the plug-in's Analysis, checked against sigrok-cli's bit-rate
// guesser and CAN decoder on the same VCD.
#include "CanBus.h"
#include "CanOracle.h"
#include "CanPlugin.h"
#include "plugins/can/VkCan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace cantest;

// Line kinds 0 and 1 are high when dominant, 2 and 3 low: the same line
// levels read inverted on the first two and as they are on the others.
TEST(CanSignal, DominantReadsZeroOnEveryLineKind) {
    struct Edge {
        int64_t position;
        int32_t level;
    } const edges[] = {{10, 0}, {25, 1}, {40, 0}, {41, 1}};
    const int64_t lengths[] = {10, 15, 15, 1};
    const int64_t starts[] = {0, 10, 25, 40};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        int32_t level = 1;
        int64_t position = 0;
        cCANSignal s(kind);
        s.bind(&level, &position);
        s.start(1, 0);
        EXPECT_EQ(s.previousLevel(), 0);
        int closed = 1; // the level of the segment each edge closes
        for (size_t i = 0; i < 4; ++i) {
            level = edges[i].level;
            position = edges[i].position;
            s.setFlag(0x5A);
            const int bit = s.next();
            EXPECT_EQ(bit, kind <= 1 ? !closed : closed) << "edge " << i;
            EXPECT_EQ(s.previousLevel(), closed);
            EXPECT_EQ(s.segmentLength(), lengths[i]);
            EXPECT_EQ(s.segmentStart(), starts[i]);
            EXPECT_EQ(s.position(), edges[i].position);
            EXPECT_EQ(s.openLevel(), edges[i].level);
            EXPECT_EQ(s.flag(), 0) << "every step clears the flag";
            closed = edges[i].level;
        }
        EXPECT_EQ(s.inverted(), kind <= 1);
    }
}

class CanAutoRate : public CanPluginTest {};

// The nominal rate found on the line decodes the frames as the builder laid
// them out, also where the sample rate is below 5 MHz (a tolerance of 0
// samples: only equal distances cluster).
TEST_F(CanAutoRate, FoundRateDecodesTheFrames) {
    struct Case {
        const char* name;
        int64_t sampleRate, T;
    } const cases[] = {
        {"10 MHz, 500 kbit/s", 10000000, 20},
        {"100 MHz, 1 Mbit/s", 100000000, 100},
        {"4 MHz, 125 kbit/s", 4000000, 32},
        {"1 MHz, 125 kbit/s", 1000000, 8},
        // 33.3 kbit/s is taken as 33: 60.6 samples a bit, 60 again
        {"2 MHz, 33.333 kbit/s", 2000000, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanBus bus(c.T);
        Frame f;
        f.dlc = 8;
        f.data = bytes(8, 0x31);
        Frame g;
        g.ext = true;
        g.id = 0x1ABCDEF;
        g.dlc = 3;
        g.data = bytes(3, 0x80);
        bus.idle(20).frame(f).idle(5).frame(g).idle(20).install();
        m_ctx.sampleRate = c.sampleRate;
        m_ctx.settingWords[0] = int32_t(1000u << 16); // ignored with the automatic rate
        const auto got = decode(kModeCanH | (1u << 3) | (1u << 4));
        EXPECT_EQ(got, bus.expected);
        EXPECT_EQ(m_ctx.reserved252, int32_t(c.T));
    }
}

// No rate to be found is a settings error item at the range start, never a
// division: no sample rate, a line without edges, a single edge.
TEST_F(CanAutoRate, NoRateFoundIsASettingsError) {
    struct Case {
        const char* name;
        int64_t sampleRate;
        std::vector<int64_t> pulses; // alternating levels from dominant
        bool endIdle;
    } const cases[] = {
        {"no sample rate", 0, {20, 20, 40, 20}, true},
        {"no edge", kRate, {}, true},
        {"one edge", kRate, {400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanBus bus(kT);
        bus.idle(20);
        int v = 0;
        for (int64_t p : c.pulses) {
            bus.pulse(v, p);
            v ^= 1;
        }
        if (c.endIdle)
            bus.idle(20);
        bus.install();
        m_ctx.sampleRate = c.sampleRate;
        EXPECT_EQ(decode(kModeCanH | (1u << 3)), (std::vector<Word>{{0, uint32_t(can::kSettingsError)}}));
    }
}

// sigrok's guesser takes the shortest pulse of the scene; ours the smallest
// common cluster: on a bus of random frames both find the bit rate, and
// sigrok's CAN decoder at that rate reads the frames ours reads.
TEST_F(CanAutoRate, AgreesWithSigrokOnAVcd) {
    if (sigrokCli().isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    const int64_t sampleRate = 4000000, T = 16; // 250 kbit/s
    CanBus bus(T, 0, 80, true);
    bus.idle(20);
    addRandomClassicFrames(bus, 2170, 20);
    bus.idle(20).install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/auto.vcd";
    ASSERT_TRUE(bus.writeVcd(vcd.toLocal8Bit().constData(), sampleRate));

    m_ctx.sampleRate = sampleRate;
    const std::vector<FrameContent> ours = framesOfWords(decode(uint16_t(3u << 1 | 1u << 3 | 1u << 4)));
    const int64_t found = sampleRate / m_ctx.reserved252;
    EXPECT_EQ(found, 250000);
    EXPECT_EQ(sigrokGuessedBitRate(vcd), found);
    std::vector<FrameContent> theirs;
    ASSERT_TRUE(sigrokFrames(vcd, found, &theirs));
    ASSERT_EQ(ours.size(), 20u);
    EXPECT_EQ(theirs, ours);
}

} // namespace
