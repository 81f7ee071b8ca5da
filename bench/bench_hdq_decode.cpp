// The HDQ plug-in's Analysis over 10^7 level changes of HDQ traffic at 10 MHz
// (writes and reads of random registers and bytes, a break before about half
// of them, host bits on the command and device bits on the data), in level
// changes per second, alone and with its report, beside its floors: the
// sample-cursor walk of the line and the bare callback scan. Goal: half of the
// walk's rate, read from BM_HdqDecodeBesideWalk, which runs the decode and the
// walk in the same iterations (a shared machine's load moves separate runs
// apart); the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate = 10000000;
constexpr int64_t kUs = kRate / 1000000;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// The line on channel 0, high when idle; times in microseconds.
struct HdqWriter {
    Capture& c;
    int64_t t = 0;
    void level(int high, int64_t us) {
        c.set(t, uint8_t(high));
        t += us * kUs;
    }
    void bit(int64_t lowUs, int64_t cycleUs = 200) {
        level(0, lowUs);
        level(1, cycleUs - lowUs);
    }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(307);
        HdqWriter w{c};
        w.level(1, 100);
        while (c.pos.size() < kChanges) {
            if (rng() & 1) {
                w.level(0, 200);
                w.level(1, 60);
            }
            const uint32_t address = rng() & 0x7F, data = rng() & 0xFF;
            for (int k = 0; k < 7; ++k)
                w.bit((address >> k & 1) ? 30 : 120);
            w.bit((rng() & 1) ? 30 : 120, 250);
            for (int k = 0; k < 8; ++k)
                w.bit((data >> k & 1) ? 40 : 100);
            w.level(1, 100 + rng() % 300);
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("HDQ", "VqHDQ64.so", kRate);

void BM_HdqDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_HdqDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_HdqDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decodeWithReport(state, ctx, "bench_hdq");
}
BENCHMARK(BM_HdqDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_HdqCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_HdqCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_HdqCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_HdqCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_HdqDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "HDQ");
}
BENCHMARK(BM_HdqDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
