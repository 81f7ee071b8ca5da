// The CEC plug-in's Analysis, alone and with its report, over 10^7 level
// changes of random frames on channel 0 (a start bit, header and data blocks
// each with EOM and ACK, a few milliseconds of idle line between frames) at
// 1 MHz, in level changes per second, beside its floors: the sample-cursor
// walk of the line and the bare callback scan. Goal: half of the walk's
// rate, read from BM_CecDecodeBesideWalk, which runs the decode and the walk
// in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kCecRate = 1000000; // one sample a microsecond
constexpr size_t kCecChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(343);
        int64_t t = 0;
        auto pulse = [&](int64_t low, int64_t total) {
            c.set(t, 0);
            c.set(t + low, 1);
            t += total;
        };
        auto bit = [&](int v) { pulse(v ? 600 : 1500, 2400); };
        c.set(0, 1);
        t = 2000;
        while (c.pos.size() < kCecChanges) {
            const int initiator = int(rng() % 15);
            const int follower = int(rng() % 15);
            const int bytes = 1 + int(rng() % 8);
            pulse(3700, 4500);
            for (int i = 0; i < bytes; ++i) {
                const uint32_t b = i == 0 ? uint32_t(initiator << 4 | follower) : (rng() & 0xFF);
                for (int k = 7; k >= 0; --k)
                    bit(int(b >> k) & 1);
                bit(i == bytes - 1);
                bit(0); // acknowledged by the follower
            }
            t += 5000 + int64_t(rng() % 15000);
        }
        c.set(t, 1);
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("CEC", "VqCEC64.so", kCecRate);

// A report name makes Analysis write its report, as a decoded row does.
void cecNameReport(DecodeDataSetting& ctx) {
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_cec");
}

void BM_CecDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_CecDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_CecDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_cec");
}
BENCHMARK(BM_CecDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_CecCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_CecCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_CecCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_CecCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_CecDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    cecNameReport(ctx);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "CEC");
}
BENCHMARK(BM_CecDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
