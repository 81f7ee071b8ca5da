// The accelerometer plug-in's Analysis over 10^7 level changes of SPI at
// 10 MHz sampled at 100 MHz (a read of the six output registers per frame:
// command byte, six data bytes of random values on SDO), in level changes
// per second, beside its floors: the sample-cursor walk of the four lines
// and the bare callback scan. Goal: half of the walk's rate, read from
// BM_AccDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kAccRate = 100000000;
constexpr int64_t kAccHalf = 5; // 10 MHz clock
constexpr size_t kAccChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// CS bit 0 (active low), CLK bit 1, SDI bit 2, SDO bit 3: the default roles.
Capture& accCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(357);
        int64_t t = 0;
        uint8_t lines = 1;
        c.set(t, lines);
        t = 100;
        const auto byte = [&](uint8_t sdi, uint8_t sdo) {
            for (int k = 7; k >= 0; --k) {
                lines = uint8_t((lines & 3) | ((sdi >> k) & 1) << 2 | ((sdo >> k) & 1) << 3);
                c.set(t, lines);
                t += 1;
                lines |= 2;
                c.set(t, lines);
                t += kAccHalf;
                lines &= uint8_t(~2);
                c.set(t, lines);
                t += kAccHalf - 1;
            }
        };
        while (c.pos.size() < kAccChanges) {
            lines &= uint8_t(~1);
            c.set(t, lines);
            t += kAccHalf;
            byte(0xE8, 0);
            for (int n = 0; n < 6; ++n)
                byte(0, uint8_t(rng()));
            t += kAccHalf;
            lines |= 1;
            c.set(t, lines);
            t += 20;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<accCapture> g_accBench("AccMeter", "VqAccMeter64.so", kAccRate);

void BM_AccDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_accBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
    g_accBench.decode(state, ctx);
}
BENCHMARK(BM_AccDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the four lines walked with the sample cursor.
void BM_AccCursorWalk(benchmark::State& state) {
    g_accBench.walk(state, {0, 1, 2, 3});
}
BENCHMARK(BM_AccCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_AccCallbackScan(benchmark::State& state) {
    g_accBench.scan(state);
}
BENCHMARK(BM_AccCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_AccDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_accBench.initPlugin(state, ctx))
        return;
    g_accBench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_accBench.plugin().analysis, ctx, walkCtx, accCapture(),
                                   {0, 1, 2, 3}, "AccMeter");
}
BENCHMARK(BM_AccDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
