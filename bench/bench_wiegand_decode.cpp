// The Wiegand plug-in's Analysis with its report over 10^7 level changes of
// random 26- to 37-bit frames on Data 0 (channel 0) and Data 1 (channel 1):
// 100 us pulses 1 ms apart and 5 to 20 ms of idle lines between frames at
// 1 MHz, in level changes per second, beside its floors: the sample-cursor
// walk of both lines and the bare callback scan. Goal: half of the walk's
// rate, read from BM_WiegandDecodeBesideWalk, which runs the decode and the
// walk in the same iterations, with the report (/1) and without it (/0); the
// ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kWiegandRate = 1000000; // one sample a microsecond
constexpr size_t kWiegandChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(345);
        int64_t t = 0;
        c.set(0, 3);
        t = 2000;
        const int sizes[4] = {26, 34, 35, 37};
        while (c.pos.size() < kWiegandChanges) {
            const int n = sizes[rng() % 4];
            for (int i = 0; i < n; ++i) {
                // A 1 pulls Data 1 low, a 0 Data 0.
                c.set(t, (rng() & 1) ? 1 : 2);
                c.set(t + 100, 3);
                t += 1000;
            }
            t += 5000 + int64_t(rng() % 15000);
        }
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Wiegand", "VqWiegand64.so", kWiegandRate);

// A report name makes Analysis write its report, as a decoded row does.
void wiegandNameReport(DecodeDataSetting& ctx) {
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_wiegand");
}

void BM_WiegandDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    wiegandNameReport(ctx);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_WiegandDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_WiegandCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_WiegandCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_WiegandCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_WiegandCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_WiegandDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    // Argument 1: with the report, as a decoded row writes it; 0: the decode alone.
    if (state.range(0))
        wiegandNameReport(ctx);
    else
        ctx.reportName[0] = 0;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1},
                                   "Wiegand");
}
BENCHMARK(BM_WiegandDecodeBesideWalk)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);

} // namespace

BENCHMARK_MAIN();
