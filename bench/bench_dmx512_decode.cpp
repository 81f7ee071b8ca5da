// The DMX512 plug-in's Analysis over 10^7 level changes at 250 kbit/s and
// 10 MHz (packets of a BREAK, a MAB and 512 random slots), in level changes
// per second, alone and with its report, beside a plain walk of the same
// changes with the plug-ins' sample cursor. Goal: half of the walk's
// rate; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate = 10000000;
constexpr int64_t kBit = 40;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(512);
        int64_t t = 0;
        int level = -1;
        auto hold = [&](int v, int64_t samples) {
            if (v != level)
                c.set(t, uint8_t(v));
            level = v;
            t += samples;
        };
        hold(1, 10 * kBit);
        while (c.pos.size() < kChanges) {
            hold(0, 22 * kBit); // BREAK
            hold(1, 2 * kBit);  // MAB
            for (int s = 0; s < 513; ++s) {
                const uint32_t v = s == 0 ? 0 : uint32_t(rng()) & 0xFF;
                hold(0, kBit);
                for (int i = 0; i < 8; ++i)
                    hold((v >> i) & 1, kBit);
                hold(1, 2 * kBit);
            }
            hold(1, 4 * kBit);
        }
        hold(0, kBit);
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("DMX512", "VqDMX51264.so", kRate);

void BM_Dmx512Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_Dmx512Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_Dmx512DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decodeWithReport(state, ctx, "bench_dmx512");
}
BENCHMARK(BM_Dmx512DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_Dmx512CursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_Dmx512CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_Dmx512CallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_Dmx512CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
