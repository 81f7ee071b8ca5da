// The RT_SWI plug-in's Analysis over 10^7 level changes of frames in both
// timing sets (break, recovery, two to twenty random bytes, 1.5 ms of idle
// line between frames) at 10 MHz, in level changes per second, alone and with
// its report, beside its floors: the sample-cursor walk of the line and the
// bare callback scan. Goal: half of the walk's rate, read from
// BM_RtSwiDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRtSwiRate = 10000000;
constexpr int64_t kRtSwiPerUs = kRtSwiRate / 1000000;
constexpr size_t kRtSwiChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(322);
        int64_t t = 0;
        // Times in tenths of a microsecond: the fast recovery is 17.5 us.
        auto level = [&](int v, int64_t tenths) {
            c.set(t, uint8_t(v));
            t += tenths * kRtSwiPerUs / 10;
        };
        struct Set {
            int64_t brk, rec, one, zero, high;
        };
        const Set sets[2] = {{1100, 550, 500, 700, 1000}, {350, 175, 70, 210, 100}};
        level(1, 15000);
        while (c.pos.size() < kRtSwiChanges) {
            const Set& s = sets[rng() & 1];
            level(0, s.brk);
            level(1, s.rec);
            for (uint32_t n = 2 + rng() % 19; n > 0; --n) {
                const uint32_t b = rng() & 0xFF;
                for (int k = 7; k >= 0; --k) {
                    level(0, (b >> k) & 1 ? s.one : s.zero);
                    level(1, s.high);
                }
            }
            level(1, 15000);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("RT_SWI", "VqRT_SWI64.so", kRtSwiRate);

void BM_RtSwiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_RtSwiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_RtSwiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_rt_swi");
}
BENCHMARK(BM_RtSwiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_RtSwiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_RtSwiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_RtSwiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_RtSwiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_RtSwiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "RT_SWI");
}
BENCHMARK(BM_RtSwiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
