// The SDQ plug-in's Analysis over 10^7 level changes of BQ2024 transactions
// (reset, presence, two to twelve random bytes in 65 us slots, 1 ms of idle
// line between them) at 100 MHz, in level changes per second, alone and with
// its report, beside its floors: the sample-cursor walk of the line and the
// bare callback scan. Goal: half of the walk's rate, read from
// BM_SdqDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kSdqRate = 100000000;
constexpr int64_t kSdqUs = kSdqRate / 1000000;
constexpr size_t kSdqChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(321);
        int64_t t = 0;
        auto level = [&](int v, int64_t us) {
            c.set(t, uint8_t(v));
            t += us * kSdqUs;
        };
        level(1, 1000);
        while (c.pos.size() < kSdqChanges) {
            level(0, 500); // reset
            level(1, 30);
            level(0, 100); // presence
            level(1, 20);
            for (uint32_t n = 2 + rng() % 11; n > 0; --n) {
                const uint32_t b = rng() & 0xFF;
                for (int k = 0; k < 8; ++k) {
                    const bool one = (b >> k) & 1;
                    level(0, one ? 6 : 60);
                    level(1, one ? 59 : 5);
                }
            }
            level(1, 1000);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("SDQ", "VqSDQ64.so", kSdqRate);

void BM_SdqDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_SdqDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_SdqDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_sdq");
}
BENCHMARK(BM_SdqDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_SdqCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_SdqCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_SdqCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SdqCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_SdqDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "SDQ");
}
BENCHMARK(BM_SdqDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
