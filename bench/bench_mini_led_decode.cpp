// The mini-LED plug-in's Data-mode decode through its Analysis export, over
// 10^7 level changes of DCLK (bit 0), LE (bit 1) and Data (bit 2) at 100 MHz:
// a 20-sample clock period, one random bit each, an LE pulse after every 16
// words; alone and with its report. Against a plain walk of the same changes
// with the plug-ins' sample cursor. Items are level changes; the ratio is
// printed. Goal: half the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kMiniChanges = 10000000;
constexpr int64_t kMiniHalf = 10;

using Capture = benchhost::ChangeCapture;

Capture& miniCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kMiniChanges + 128);
        c.levels.reserve(kMiniChanges + 128);
        std::mt19937 rng(297);
        int64_t t = 0;
        uint8_t data = 0;
        c.set(0, 0);
        t = 4 * kMiniHalf;
        while (int64_t(c.pos.size()) < kMiniChanges) {
            for (int bit = 0; bit < 16 * 8; ++bit) {
                data = uint8_t(rng() & 1);
                c.set(t - kMiniHalf / 2, uint8_t(data << 2)); // Data settles in the low phase
                c.set(t, uint8_t(data << 2 | 1));
                c.set(t + kMiniHalf, uint8_t(data << 2));
                t += 2 * kMiniHalf;
            }
            c.set(t, uint8_t(data << 2 | 2)); // the latch
            c.set(t + kMiniHalf, uint8_t(data << 2));
            t += 2 * kMiniHalf;
        }
        c.pos.resize(kMiniChanges);
        c.levels.resize(kMiniChanges);
        c.tail = c.pos.back() + 4 * kMiniHalf;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<miniCapture> g_miniBench("Mini/Micro LED", "VqMiniLED64.so", 100000000);

// The decode of the defaults: Data mode, 1 bit a period, 8-bit words,
// "Skip Data bit" on with a skip count of 0.
void BM_MiniLedDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_miniBench.initPlugin(state, ctx))
        return;
    ctx.sampleRate = 100000000;
    g_miniBench.decode(state, ctx);
}
BENCHMARK(BM_MiniLedDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_MiniLedDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_miniBench.initPlugin(state, ctx))
        return;
    ctx.sampleRate = 100000000;
    g_miniBench.decodeWithReport(state, ctx, "bench_mini_led");
}
BENCHMARK(BM_MiniLedDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_MiniLedCursorWalk(benchmark::State& state) {
    g_miniBench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_MiniLedCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, no cursor.
void BM_MiniLedCallbackScan(benchmark::State& state) {
    g_miniBench.scan(state);
}
BENCHMARK(BM_MiniLedCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
