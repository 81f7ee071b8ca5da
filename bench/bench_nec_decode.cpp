// The NEC infrared plug-in's Analysis over 10^7 level changes of frames on
// their 38 kHz carrier (13 samples on, 13 off, at 1 MHz: a leader, address,
// command and their complements, a stop burst, now and then a repeat) on
// channel 0, in level changes per second, beside its floors: the
// sample-cursor walk of the line and the bare callback scan. Goal: half of
// the walk's rate, read from BM_NecDecodeBesideWalk, which runs the decode
// and the walk in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kNecRate = 1000000; // one sample a microsecond
constexpr size_t kNecChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(344);
        int64_t t = 0;
        // A mark as carrier cycles, then the space to the next mark.
        auto mark = [&](int64_t us, int64_t space) {
            for (int64_t k = 0; k < us; k += 26) {
                c.set(t + k, 1);
                c.set(t + std::min<int64_t>(k + 13, us), 0);
            }
            t += us + space;
        };
        auto byte = [&](uint32_t b) {
            for (int k = 0; k < 8; ++k)
                mark(560, ((b >> k) & 1) ? 1690 : 560);
        };
        c.set(0, 0);
        t = 20000;
        while (c.pos.size() < kNecChanges) {
            if (rng() % 4 == 0) {
                mark(9000, 2250);
            } else {
                const uint32_t address = rng() & 0xFF, command = rng() & 0xFF;
                mark(9000, 4500);
                byte(address);
                byte(address ^ 0xFF);
                byte(command);
                byte(command ^ 0xFF);
            }
            mark(560, 20000 + int64_t(rng() % 40000)); // the stop burst
        }
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("NEC", "VqNEC_IR64.so", kNecRate);

// A report name makes Analysis write its report, as a decoded row does.
void necNameReport(DecodeDataSetting& ctx) {
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_nec");
}

void BM_NecDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    necNameReport(ctx);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_NecDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_NecCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_NecCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_NecCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_NecCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_NecDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    necNameReport(ctx);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "NEC");
}
BENCHMARK(BM_NecDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
