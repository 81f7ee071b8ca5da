// The humidity/temperature sensor plug-in's Analysis over 10^7 level changes
// of AM2120 readings (start, echo, 40 random bits, end, 1 ms of idle line
// between them) at 1 MHz, in level changes per second, alone and with its
// report, beside its floors: the sample-cursor walk of the line and the bare
// callback scan. Goal: half of the walk's rate, read from
// BM_HtDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kHtRate = 1000000;
constexpr size_t kHtChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(359);
        int64_t t = 0;
        auto level = [&](int v, int64_t us) {
            c.set(t, uint8_t(v));
            t += us * kHtRate / 1000000;
        };
        level(1, 1000);
        while (c.pos.size() < kHtChanges) {
            level(0, 2000); // start
            level(1, 30);
            level(0, 80); // echo
            level(1, 80);
            const uint64_t word = (uint64_t(rng()) << 8 | (rng() & 0xFF)) & 0xFFFFFFFFFFull;
            for (int k = 39; k >= 0; --k) {
                level(0, 50);
                level(1, (word >> k) & 1 ? 70 : 26);
            }
            level(0, 50); // end
            level(1, 1000);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("HTSensor", "VqHTSensor64.so", kHtRate);

void BM_HtDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_HtDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_HtDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_htsensor");
}
BENCHMARK(BM_HtDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_HtCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_HtCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_HtCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_HtCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_HtDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0},
                                   "HTSensor");
}
BENCHMARK(BM_HtDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
