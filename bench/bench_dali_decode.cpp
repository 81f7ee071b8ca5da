// The DALI plug-in's Analysis over 10^7 level changes of DALI traffic at
// 1.2 MHz (random 16-bit commands, every third one answered by a backward
// frame, every fifth a 24-bit command), in level changes per second, beside
// a plain walk of the same changes with the plug-ins' sample cursor. Goal: a
// quarter of the walk's rate; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate = 1200000;
constexpr int64_t kHalf = 500; // samples of half a bit
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(62386);
        int64_t t = 0;
        int level = 1;
        auto hold = [&](int v, int64_t samples) {
            c.set(t, uint8_t(v));
            level = v;
            t += samples;
        };
        auto frame = [&](uint32_t value, int bits) {
            auto bit = [&](int b) {
                hold(b ? 0 : 1, kHalf);
                hold(b ? 1 : 0, kHalf);
            };
            bit(1);
            for (int i = bits - 1; i >= 0; --i)
                bit(int((value >> i) & 1u));
            hold(1, 12000 + rng() % 6000);
        };
        hold(1, 5000);
        for (int n = 0; c.pos.size() < kChanges; ++n) {
            if (n % 5 == 4)
                frame(rng() & 0xFFFFFFu, 24);
            else
                frame(rng() & 0xFFFFu, 16);
            if (n % 3 == 0)
                frame(rng() & 0xFFu, 8);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, abortWord);
}

benchhost::DecodeWalkRatio g_ratio("DALI", "changes");

void BM_DaliDecode(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqDALI64.so");
    if (!p.analysis) {
        state.SkipWithError("VqDALI64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    ctx.settingWords[0] = 0; // channel 0, Buffer Head to Buffer Tail
    ctx.roleChannels[0] = 0;
    g_ratio.setDecode(benchhost::runAnalysis(state, p.analysis, ctx, capture()));
}
BENCHMARK(BM_DaliDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_DaliCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    g_ratio.setWalk(benchhost::runCursorWalk(state, ctx, capture(), {0}));
}
BENCHMARK(BM_DaliCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
