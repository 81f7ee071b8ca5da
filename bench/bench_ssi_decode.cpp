// The SSI plug-in's decode through its Analysis export, over 10^7 level
// changes of SCK, FS and DATA (Normal Transmit frames of four random words,
// 10-sample clock periods, 40-sample gaps), against a plain walk of the same
// changes of the three channels with the plug-ins' sample cursor. Items are
// level changes; the ratio is printed. Goal: a quarter of the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        std::mt19937 rng(225);
        int64_t t = 40;
        int data = 0;
        c.set(0, 0);
        while (int64_t(c.pos.size()) < kChanges) {
            c.set(t, uint8_t(2 | data << 2)); // FS rises
            t += 3;
            for (int w = 0; w < 4; ++w) {
                const uint32_t v = rng() & 0xFF;
                for (int i = 7; i >= 0; --i) {
                    data = int((v >> i) & 1);
                    c.set(t, uint8_t(1 | 2 | data << 2));
                    t += 5;
                    c.set(t, uint8_t(2 | data << 2));
                    t += 5;
                }
            }
            c.set(t, uint8_t(data << 2)); // FS falls
            t += 40;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 40;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    benchhost::initDecodeContext(ctx, capture(), sampleState, 100000000, abortWord);
}

benchhost::DecodeWalkRatio g_ratio("SSI", "changes");

void BM_SsiDecode(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqSSI64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqSSI64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx);
    g_ratio.setDecode(benchhost::runAnalysis(state, p.analysis, ctx, capture()));
}
BENCHMARK(BM_SsiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_SsiCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    g_ratio.setWalk(benchhost::runCursorWalk(state, ctx, capture(), {0, 1, 2}));
}
BENCHMARK(BM_SsiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
