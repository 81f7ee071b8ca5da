// The 3-wire plug-in's Analysis over 10^7 level changes of HT93LC46 x8 EEPROM
// traffic (reads and writes of one to four bytes, CS on channel 0, SK on 1, DI
// on 2, DO on 3) at 10 MHz, in level changes per second, alone and with its
// report, beside the sample-cursor walk of the four lines. Goal: half of the
// walk's rate, read from BM_ThreeWireDecodeBesideWalk, which runs the decode
// and the walk in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kThreeWireRate = 10000000;
constexpr int64_t kThreeWireHalf = 5; // samples: a 1 MHz clock
constexpr size_t kThreeWireChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(23);
        int64_t t = 0;
        uint8_t lines = 0;
        auto put = [&](uint8_t v) {
            lines = v;
            c.set(t, lines);
        };
        // One clock: DI (or DO) set while SK is low, read at its rising edge.
        auto clock = [&](int bit, bool onDo) {
            put(uint8_t((lines & 1) | (onDo ? bit << 3 : bit << 2)));
            t += kThreeWireHalf;
            put(uint8_t(lines | 2));
            t += kThreeWireHalf;
            put(uint8_t(lines & ~2));
        };
        while (c.pos.size() < kThreeWireChanges) {
            put(1); // chip select, active high
            t += kThreeWireHalf;
            const bool read = rng() & 1;
            const uint32_t address = rng() & 0x7F;
            for (int b : {1, read ? 1 : 0, read ? 0 : 1})
                clock(b, false);
            for (int k = 6; k >= 0; --k)
                clock(int(address >> k) & 1, false);
            for (uint32_t n = 1 + rng() % (read ? 4 : 1); n > 0; --n) {
                const uint32_t value = rng() & 0xFF;
                for (int k = 7; k >= 0; --k)
                    clock(int(value >> k) & 1, read);
            }
            t += kThreeWireHalf;
            put(0);
            t += kThreeWireHalf * (2 + rng() % 6);
        }
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("3-Wire", "Vq3Wire64.so", kThreeWireRate);

// The plug-in's defaults, then the EEPROM with chip select active high.
bool threeWireInit(benchmark::State& state, DecodeDataSetting& ctx) {
    if (!g_bench.initPlugin(state, ctx))
        return false;
    ctx.settingWords[0] = 0x400;    // HT93LC46, whole buffer
    ctx.settingWords[1] = 0x602345; // x8
    ctx.settingWords[2] = 0x0A;     // active high, rising edge
    return true;
}

void BM_ThreeWireDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (threeWireInit(state, ctx))
        g_bench.decode(state, ctx);
}
BENCHMARK(BM_ThreeWireDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_ThreeWireDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (threeWireInit(state, ctx))
        g_bench.decodeWithReport(state, ctx, "bench_three_wire");
}
BENCHMARK(BM_ThreeWireDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the four lines walked with the sample cursor.
void BM_ThreeWireCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2, 3});
}
BENCHMARK(BM_ThreeWireCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_ThreeWireDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!threeWireInit(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2, 3},
                                   "3-Wire");
}
BENCHMARK(BM_ThreeWireDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
