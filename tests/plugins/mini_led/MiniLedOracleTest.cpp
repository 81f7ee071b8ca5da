// Data mode against a model written from the interface's timing on generated
// traffic: S = 2^(multiplier + DDR) bits a clock period, sampled from each
// rising DCLK edge at k x P / S ("Rising") or at (2k + 1) x P / 2S
// ("Falling"), shifted by the delay; words of W bits, first bit highest. The
// model knows nothing of half periods, edge lists or items: it takes the bits
// the generator drew and packs them.
#include "MiniLedWave.h"
#include "plugins/mini_led/VkMiniLED.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace miniled;
using namespace miniledtest;

namespace {

struct Traffic {
    Wave wave;
    std::vector<uint32_t> words; // the model's words
};

// `periods` clock periods of 2 x half samples from `start`, then one more
// rising edge; random data bits at the sample points shifted by `delay`.
Traffic generate(std::mt19937& rng, int x, bool falling, int width, int64_t half, int64_t delay, int periods) {
    const int s = 1 << x;
    const int64_t period = 2 * half, start = 40;
    Traffic t{Wave(start + period * (periods + 2)), {}};
    t.wave.clock(start, periods, half).set(kClk, start + period * periods, 1);
    std::vector<int> bits;
    const int64_t spacing = period / s;
    for (int p = 0; p < periods; ++p) {
        for (int k = 0; k < s; ++k) {
            const int64_t at = start + p * period + (falling ? (2 * k + 1) * period / (2 * s) : k * spacing) + delay;
            const int bit = int(rng() & 1);
            t.wave.set(kDat, at - spacing / 2, bit); // held half a spacing either side
            bits.push_back(bit);
        }
    }
    // After arming on "Falling" the first point of a half period holding
    // more than one is not sampled.
    if (falling && s >= 4)
        bits.erase(bits.begin());
    for (size_t i = 0; i + size_t(width) <= bits.size(); i += size_t(width)) {
        uint32_t w = 0;
        for (int b = 0; b < width; ++b)
            w = w << 1 | uint32_t(bits[i + size_t(b)]);
        t.words.push_back(w);
    }
    return t;
}

} // namespace

TEST(MiniLedOracle, DataWordsAgreeWithTheModel) {
    std::mt19937 rng(297);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    for (int x = 0; x <= 4; ++x)
        for (int falling = 0; falling < 2; ++falling)
            for (int width = 8; width <= 16; width += 4) {
                const int64_t half = 64;
                // A delay the half period allows, in whole nanoseconds at 100 MHz.
                const int64_t delaySamples = int64_t(rng() % uint32_t(half / (1 << x) / 2 + 1));
                Traffic t = generate(rng, x, falling != 0, width, half, delaySamples, 40);
                prepareContext(&ctx, &abortWord, t.wave, writeDefaults);
                const int clockIndex = x > 3 ? 3 : x, ddr = x > 3 ? 1 : 0;
                ctx.settingWords[kWordRange] =
                    int32_t(kDefaultRange | uint32_t(clockIndex) << 8 | (ddr ? kDdr : 0u) |
                            (falling ? kFallingEdge : 0u) | uint32_t(width - 8) << 20);
                ctx.settingWords[kWordDelay] = int32_t(uint32_t(delaySamples * 10) << 4); // ns
                VkMiniLED dec;
                const int32_t n = dec.analysis(&ctx);
                std::vector<uint32_t> words;
                for (int32_t i = 0; i < n; ++i)
                    if ((ctx.resultCodes[i] >> 28) == 0xD)
                        words.push_back(ctx.resultCodes[i] & 0xFFFF);
                EXPECT_EQ(words, t.words) << "x " << x << " falling " << falling << " width " << width
                                          << " delay " << delaySamples;
            }
    // One point a period without delay over many batches of changes. The
    // first word is left out: its first bit is drawn before the wave begins.
    for (int falling = 0; falling < 2; ++falling)
        for (int width = 8; width <= 16; width += 4) {
            Traffic t = generate(rng, 0, falling != 0, width, 64, 0, 400);
            prepareContext(&ctx, &abortWord, t.wave, writeDefaults);
            ctx.settingWords[kWordRange] =
                int32_t(kDefaultRange | (falling ? kFallingEdge : 0u) | uint32_t(width - 8) << 20);
            ctx.settingWords[kWordDelay] = 0;
            VkMiniLED dec;
            const int32_t n = dec.analysis(&ctx);
            std::vector<uint32_t> words;
            for (int32_t i = 0; i < n; ++i)
                if ((ctx.resultCodes[i] >> 28) == 0xD)
                    words.push_back(ctx.resultCodes[i] & 0xFFFF);
            ASSERT_EQ(words.size(), t.words.size());
            EXPECT_EQ(std::vector<uint32_t>(words.begin() + 1, words.end()),
                      std::vector<uint32_t>(t.words.begin() + 1, t.words.end()))
                << "long, falling " << falling << " width " << width;
        }
}
