// The SWIM plug-in's Analysis over 10^7 level changes of SWIM traffic at
// 50 MHz (the quick set-up's rate): register writes and reads in low-speed bit
// format, every frame acknowledged at once, random addresses and one to eight
// random data bytes, an entry pulse train now and then; in level changes per
// second, alone and with its report, beside its floors: the sample-cursor walk
// of the SWIM and reset lines and the bare callback scan. Goal: half of the
// walk's rate, read from BM_SwimDecodeBesideWalk, which runs the decode and
// the walk in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kSwimRate = 50000000;
constexpr size_t kSwimChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// SWIM on bit 0, the reset line (high throughout) on bit 1.
struct SwimBenchLine {
    Capture& c;
    int64_t t = 1000;
    void set(int swim) { c.set(t, uint8_t(swim | 2)); }
    // A low-speed bit: 2.5 us and 0.25 us phases at 20 ns a sample.
    void bit(int b) {
        set(0);
        t += b ? 12 : 125;
        set(1);
        t += b ? 125 : 12;
    }
    void frame(int start, uint32_t value, int bits) {
        bit(start);
        uint32_t ones = 0;
        for (int k = bits - 1; k >= 0; --k) {
            const int b = int((value >> k) & 1u);
            ones += uint32_t(b);
            bit(b);
        }
        bit(int(ones & 1u));
        bit(1);   // the receiver's acknowledge
        t += 500; // 10 us before the next frame
    }
    void pulses(int count, int64_t half) {
        set(0);
        t += 800;
        for (int i = 0; i < count; ++i) {
            set(1);
            t += half;
            set(0);
            t += half;
        }
        set(1);
        t += 5000;
    }
};

Capture& swimCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kSwimChanges + 4096);
        c.levels.reserve(kSwimChanges + 4096);
        std::mt19937 rng(315);
        SwimBenchLine line{c};
        line.set(1);
        for (int n = 0; c.pos.size() < kSwimChanges; ++n) {
            if (n % 256 == 0)
                line.pulses(4, 25000); // 1 kHz entry pulses
            const int command = 1 + int(rng() % 2);
            const uint32_t count = 1 + rng() % 8;
            line.frame(0, uint32_t(command), 3);
            line.frame(0, count, 8);
            for (int a = 0; a < 3; ++a)
                line.frame(0, rng() & 0xFF, 8);
            for (uint32_t d = 0; d < count; ++d)
                line.frame(command == 1 ? 1 : 0, rng() & 0xFF, 8);
        }
        line.t += 5000;
        c.tail = line.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<swimCapture> g_swimBench("SWIM", "VqSWIM64.so", kSwimRate);

// The decode under the defaults (SWIM on channel 0, reset on 1, the whole buffer).
void BM_SwimDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swimBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(swimCapture().tail + 1);
    g_swimBench.decode(state, ctx);
}
BENCHMARK(BM_SwimDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_SwimDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swimBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(swimCapture().tail + 1);
    g_swimBench.decodeWithReport(state, ctx, "bench_swim");
}
BENCHMARK(BM_SwimDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the two lines walked with the sample cursor.
void BM_SwimCursorWalk(benchmark::State& state) {
    g_swimBench.walk(state, {0, 1});
}
BENCHMARK(BM_SwimCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_SwimCallbackScan(benchmark::State& state) {
    g_swimBench.scan(state);
}
BENCHMARK(BM_SwimCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_SwimDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_swimBench.initPlugin(state, ctx))
        return;
    g_swimBench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(swimCapture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_swimBench.plugin().analysis, ctx, walkCtx, swimCapture(), {0, 1},
                                   "SWIM");
}
BENCHMARK(BM_SwimDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
