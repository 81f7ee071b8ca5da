// The mini-LED decoders over waveforms drawn in the tests: Command mode's
// edge counting with its same-sample rules, Data mode's sampling (bits per
// period, DDR, data edge, delay and its limit, word sizes, latch skipping,
// the 32-edge lists), abort and the settings errors.
#include "MiniLedWave.h"
#include "plugins/mini_led/VkMiniLED.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace miniled;
using namespace miniledtest;

namespace {

class MiniLedDecode : public ::testing::Test {
protected:
    // The counted items as "start:code" joined by spaces.
    std::string decode(const Wave& wave, uint32_t range, uint32_t colour, uint32_t delay) {
        prepareContext(&m_ctx, &m_abort, wave, writeDefaults);
        m_ctx.settingWords[kWordRange] = int32_t(range);
        m_ctx.settingWords[kWordColour] = int32_t(colour);
        m_ctx.settingWords[kWordDelay] = int32_t(delay);
        return run();
    }
    std::string run() {
        const int32_t n = m_dec.analysis(&m_ctx);
        std::string out;
        for (int32_t i = 0; i < n; ++i) {
            char item[48];
            snprintf(item, sizeof item, "%s%lld:%X", i ? " " : "", (long long)m_ctx.resultPositions[i],
                     m_ctx.resultCodes[i]);
            out += item;
        }
        return out;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkMiniLED m_dec;
};

// Data bits each held around its sample time: bit k from times[k] - lead on.
void drawBits(Wave& w, const std::vector<int64_t>& times, const std::vector<int>& bits, int64_t lead) {
    for (size_t k = 0; k < bits.size(); ++k)
        w.set(kDat, times[k] - lead, bits[k]);
}

std::vector<int> bitsOf(uint32_t value, int width) {
    std::vector<int> out;
    for (int i = width - 1; i >= 0; --i)
        out.push_back(int((value >> i) & 1));
    return out;
}

std::vector<int64_t> every(int64_t first, int64_t step, size_t n) {
    std::vector<int64_t> out;
    for (size_t k = 0; k < n; ++k)
        out.push_back(first + step * int64_t(k));
    return out;
}

constexpr uint32_t kCommandRange = kDefaultRange | kCommandMode;

} // namespace

TEST_F(MiniLedDecode, CountsClockEdgesWhileLatchIsHigh) {
    struct Case {
        const char* name;
        uint32_t colour;
        std::function<void(Wave&)> draw;
        const char* items;
    } const cases[] = {
        {"three pulses", kDefaultColour, [](Wave& w) { w.pulse(kLe, 10, 100).clock(20, 3, 5); },
         "0:40000000 20:B0000003 100:40000000"},
        {"MBI counts both edges", kDefaultColour | kMbi, [](Wave& w) { w.pulse(kLe, 10, 100).clock(20, 3, 5); },
         "0:40000000 20:B0000006 100:40000000"},
        {"a rising edge at the falling LE is not counted", kDefaultColour,
         [](Wave& w) { w.pulse(kLe, 10, 100).clock(20, 3, 5).pulse(kClk, 100, 105); },
         "0:40000000 20:B0000003 100:40000000"},
        {"MBI: only the falling edge at the falling LE counts", kDefaultColour | kMbi,
         [](Wave& w) { w.pulse(kLe, 10, 100).clock(20, 3, 5).pulse(kClk, 95, 100); },
         "0:40000000 20:B0000008 100:40000000"},
        {"a clock edge at the rising LE is dropped", kDefaultColour,
         [](Wave& w) { w.pulse(kLe, 20, 100).clock(20, 3, 5); }, "0:40000000 30:B0000002 100:40000000"},
        {"edges before LE are cleared; two commands", kDefaultColour,
         [](Wave& w) { w.clock(2, 2, 2).pulse(kLe, 10, 50).clock(20, 1, 5).pulse(kLe, 60, 120).clock(70, 4, 5); },
         "0:40000000 20:B0000001 50:40000000 70:B0000004 120:40000000"},
        {"LE without a clock edge", kDefaultColour, [](Wave& w) { w.pulse(kLe, 10, 30); },
         "0:40000000 10:B0000000 30:40000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wave w(200);
        c.draw(w);
        EXPECT_EQ(decode(w, kCommandRange, c.colour, kDefaultDelay), c.items);
    }
    // The entry that ends the last item is the capture end.
    EXPECT_EQ(m_ctx.resultPositions[3], 200);
}

TEST_F(MiniLedDecode, SamplesDataWords) {
    struct Case {
        const char* name;
        uint32_t range, delay;
        std::function<void(Wave&)> draw;
        const char* items;
    } const cases[] = {
        // Defaults: a bit at each rising edge, a word stored when the next bit is sampled.
        {"1 bit per period", kDefaultRange, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 17, 10);
             std::vector<int> b = bitsOf(0xA5, 8), c = bitsOf(0x3C, 8);
             b.insert(b.end(), c.begin(), c.end());
             b.push_back(1);
             drawBits(w, every(20, 20, 17), b, 5);
         },
         "0:40000000 0:40000000 20:D00000A5 180:D000003C 340:40000000"},
        {"the last whole word is stored at the end", kDefaultRange, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 8, 10);
             drawBits(w, every(20, 20, 8), bitsOf(0x81, 8), 5);
         },
         "0:40000000 0:40000000 20:D0000081 160:40000000"},
        {"2 bits per period", kDefaultRange | 1u << 8, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 5, 10);
             drawBits(w, every(20, 10, 8), bitsOf(0xC9, 8), 5);
         },
         "0:40000000 0:40000000 20:D00000C9 100:40000000"},
        {"DDR doubles: 4 a period", kDefaultRange | 1u << 8 | kDdr, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 3, 16);
             drawBits(w, every(20, 8, 8), bitsOf(0x5B, 8), 4);
         },
         "0:40000000 0:40000000 20:D000005B 84:40000000"},
        {"Falling, 1 bit: at the falling edges", kDefaultRange | kFallingEdge, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 9, 10);
             drawBits(w, every(30, 20, 8), bitsOf(0x96, 8), 5);
         },
         "0:40000000 0:40000000 30:D0000096 170:40000000"},
        // "Falling", 4 a period: at 1/4 and 3/4 of each half, the first point
        // skipped (the items begin there all the same).
        {"Falling, 4 bits", kDefaultRange | 2u << 8 | kFallingEdge, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 4, 16);
             drawBits(w, every(20 + 12, 8, 8), bitsOf(0xE7, 8), 4);
         },
         "0:40000000 0:40000000 24:D00000E7 88:40000000"},
        {"12-bit words", kDefaultRange | 4u << 20, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 12, 10);
             drawBits(w, every(20, 20, 12), bitsOf(0x9A5, 12), 5);
         },
         "0:40000000 0:40000000 20:D00009A5 240:40000000"},
        {"16-bit words", kDefaultRange | 8u << 20, kDefaultDelay,
         [](Wave& w) {
             w.clock(20, 16, 10);
             drawBits(w, every(20, 20, 16), bitsOf(0xF00D, 16), 5);
         },
         "0:40000000 0:40000000 20:D000F00D 320:40000000"},
        // 50 ns at 100 MHz is 5 samples; a half period of 8 with 2 a period
        // allows 4: the samples lie 4 after each edge.
        {"delay limited to the half period", kDefaultRange | 1u << 8, kSkipDataBit | 50u << 4,
         [](Wave& w) {
             w.clock(20, 5, 8);
             drawBits(w, every(24, 8, 8), bitsOf(0x6D, 8), 4);
         },
         "0:40000000 0:C0000004 23:40000000 24:D000006D 88:40000000"},
        {"a negative delay", kDefaultRange, kSkipDataBit | kNegativeDelay | 30u << 4,
         [](Wave& w) {
             w.clock(20, 8, 10);
             drawBits(w, every(17, 20, 8), bitsOf(0x3A, 8), 2);
         },
         "0:40000000 0:C0010003 16:40000000 17:D000003A 157:40000000"},
        // Skip count 2: after the LE pulse two rising edges pass unsampled.
        {"Skip Data bit", kDefaultRange, kSkipDataBit | 2u << 20,
         [](Wave& w) {
             w.clock(20, 8, 10).pulse(kLe, 182, 186).clock(200, 10, 10);
             drawBits(w, every(20, 20, 8), bitsOf(0xA1, 8), 5);
             drawBits(w, every(240, 20, 8), bitsOf(0x4F, 8), 5);
         },
         "0:40000000 0:40000000 20:D00000A1 240:D000004F 380:40000000"},
        {"a word cut by the latch turns idle", kDefaultRange, kSkipDataBit,
         [](Wave& w) {
             w.clock(20, 12, 10).pulse(kLe, 262, 266).clock(280, 9, 10);
             drawBits(w, every(20, 20, 12), bitsOf(0xA5F, 12), 5);
             drawBits(w, every(280, 20, 8), bitsOf(0x42, 8), 5);
         },
         "0:40000000 0:40000000 20:D00000A5 180:40000000 280:D0000042 440:40000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wave w(500);
        c.draw(w);
        EXPECT_EQ(decode(w, c.range, kDefaultColour, c.delay), c.items);
    }
}

TEST_F(MiniLedDecode, KeepsThirtyTwoDataEdgesAWindow) {
    // Data rises before the first rising edge, then toggles `toggles` times
    // before the falling edge that samples it: the list holds 32 edges, so
    // from the 32nd toggle on the first bit is read from too few.
    auto firstBit = [this](int toggles) {
        Wave w(2000);
        w.clock(100, 9, 100).set(kDat, 90, 1);
        for (int t = 0; t < toggles; ++t)
            w.set(kDat, 101 + 2 * t, t % 2 ? 1 : 0);
        decode(w, kDefaultRange, kDefaultColour, kDefaultDelay);
        EXPECT_EQ(m_ctx.resultCodes[2] >> 28, 0xDu);
        return (m_ctx.resultCodes[2] >> 7) & 1;
    };
    EXPECT_EQ(firstBit(30), 1u);
    EXPECT_EQ(firstBit(31), 1u);
    EXPECT_EQ(firstBit(32), 0u) << "the 32nd toggle is not recorded";
    // The same in the second word, which the decoder reads once a word is
    // in: the window opened at the falling edge before, whose edge at 1690
    // counts as well.
    auto secondWordFirstBit = [this](int toggles) {
        Wave w(4000);
        w.clock(100, 18, 100).set(kDat, 1690, 1);
        for (int t = 0; t < toggles; ++t)
            w.set(kDat, 1701 + 2 * t, t % 2 ? 1 : 0);
        prepareContext(&m_ctx, &m_abort, w, writeDefaults);
        const int32_t n = m_dec.analysis(&m_ctx);
        std::vector<uint32_t> words;
        for (int32_t i = 0; i < n; ++i)
            if ((m_ctx.resultCodes[i] >> 28) == 0xD)
                words.push_back(m_ctx.resultCodes[i]);
        EXPECT_GE(words.size(), 2u);
        return words.size() >= 2 ? (words[1] >> 7) & 1 : 2u;
    };
    EXPECT_EQ(secondWordFirstBit(30), 1u);
    EXPECT_EQ(secondWordFirstBit(31), 1u);
    EXPECT_EQ(secondWordFirstBit(32), 0u) << "the 32nd toggle is not recorded";
    // A burst of 32 to 49 toggles before each word's first sample, over
    // enough words that the bursts fall across the change batches: each
    // first bit is read from the 32 edges kept since the window opened.
    constexpr int kWords = 60;
    Wave w(200 + 1600 * (kWords + 1));
    w.clock(100, 8 * (kWords + 1), 100);
    std::vector<uint32_t> expected;
    int level = 0;
    for (int q = 1; q < kWords; ++q) {
        const int64_t sample = 200 + 1600 * q, rise = sample - 100;
        const int toggles = 32 + (q * 7) % 18;
        const int opening = level; // the low set is an edge only where the last burst left the line high
        w.set(kDat, sample - 170, 0).set(kDat, rise - 10, 1);
        for (int t = 0; t < toggles; ++t)
            w.set(kDat, rise + 1 + 2 * t, t % 2 ? 1 : 0);
        level = (toggles - 1) % 2;
        const int keptAfterRise = 32 - opening - 1;
        expected.push_back(uint32_t(level ^ (keptAfterRise & 1)));
    }
    prepareContext(&m_ctx, &m_abort, w, writeDefaults);
    const int32_t n = m_dec.analysis(&m_ctx);
    std::vector<uint32_t> firstBits;
    for (int32_t i = 0; i < n; ++i)
        if ((m_ctx.resultCodes[i] >> 28) == 0xD)
            firstBits.push_back((m_ctx.resultCodes[i] >> 7) & 1);
    ASSERT_GE(firstBits.size(), size_t(kWords));
    EXPECT_EQ(std::vector<uint32_t>(firstBits.begin() + 1, firstBits.begin() + kWords), expected);
}

TEST_F(MiniLedDecode, AbortsAndRefusesBadSettings) {
    Wave w(400);
    w.clock(20, 17, 10);
    prepareContext(&m_ctx, &m_abort, w, writeDefaults);
    m_abort = 1;
    EXPECT_EQ(run(), "0:40000000") << "stopped at the first change, no closing items";
    m_ctx.settingWords[kWordRange] = int32_t(kCommandRange);
    EXPECT_EQ(run(), "") << "the command decoder stops too";
    m_abort = 0;
    EXPECT_EQ(run(), "0:40000000");
    EXPECT_GT(m_ctx.progress, 0);

    const std::string error = "0:" + std::string("A0000000");
    m_ctx.sampleRate = 0;
    EXPECT_EQ(run(), error);
    m_ctx.sampleRate = 100000000;
    m_ctx.roleChannels[kRoleData] = 16; // past the capture's 16 channels
    EXPECT_EQ(run(), error);
    m_ctx.roleChannels[kRoleData] = -1;
    EXPECT_EQ(run(), error);
}

TEST(MiniLedDelay, CountsSamplesWithoutOverflow) {
    struct Case {
        uint32_t word;
        int64_t rate, samples;
    } const cases[] = {
        {5u << 4, 100000000, 1},                          // 5 ns at 10 ns a sample: rounded up
        {50u << 4, 100000000, 5},
        {kNegativeDelay | 50u << 4, 100000000, -5},
        {999u << 4 | 3, 1000000000000LL, int64_t(1) << 40}, // 999 s at 1 THz: held
        {999u << 4 | 2, 200000000, 199800000},             // 999 ms
        {7u << 4 | 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delaySamples(c.word, c.rate), c.samples) << std::hex << c.word;
}
