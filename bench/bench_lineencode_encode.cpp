// The line-code encoder's Analysis in Biphase Mark (not limited) over 10^7
// level changes of NRZ data (random bits, 10 samples a bit at 100 MHz, the
// bit time found by Auto-Detect), in level changes per second, beside the
// sample-cursor walk of the same line. Goal: half of the walk's rate, read
// from BM_EncodeBesideWalk, which runs the encoder and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kEncodeRate = 100000000;
constexpr size_t kEncodeChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(347);
        int level = 0;
        int64_t t = 0;
        c.set(0, 0);
        while (c.pos.size() < kEncodeChanges) {
            const int bit = int(rng() & 1);
            if (bit != level) {
                level = bit;
                c.set(t, uint8_t(level));
            }
            t += 10;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Line encoding (Biphase Mark)", "VqEncode64.so", kEncodeRate);

void biphaseMark(DecodeDataSetting& ctx) {
    ctx.settingWords[1] = 11; // Biphase Mark, Auto-Detect on
}

void BM_EncodeBiphaseMark(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    biphaseMark(ctx);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_EncodeBiphaseMark)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_EncodeCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_EncodeCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoder and the cursor walk in the same iterations; the goal's ratio: encoder over walk.
void BM_EncodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    biphaseMark(ctx);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0},
                                   "Line encoding (Biphase Mark)");
}
BENCHMARK(BM_EncodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
