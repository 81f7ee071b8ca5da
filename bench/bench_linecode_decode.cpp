// The line-code plug-in's decode through its Analysis export, over 10^7 level
// changes of Manchester (IEEE 802.3) traffic in byte mode (bursts of 64 random
// bytes, 10 samples a half bit, idle gaps between bursts), against a plain
// walk of the same changes with the plug-ins' sample cursor. Items are level
// changes; the ratio is printed. Goal: at least 50 M changes/s.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 10;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 2048);
        c.levels.reserve(kChanges + 2048);
        std::mt19937 rng(8023);
        int64_t t = 0;
        c.set(0, 1);
        t = 400;
        while (int64_t(c.pos.size()) < kChanges) {
            for (int byte = 0; byte < 64; ++byte) {
                const unsigned v = rng() & 0xFF;
                for (int i = 7; i >= 0; --i) {
                    const uint8_t first = ((v >> i) & 1) ? 0 : 1; // a 1 is low, then high
                    c.set(t, first);
                    c.set(t + kHalf, uint8_t(1 - first));
                    t += 2 * kHalf;
                }
            }
            c.set(t, 1);
            t += 400;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 400;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Line-code", "VqDecode64.so", kRate);

// Manchester IEEE 802.3 bytes with Auto-Detect, as after the dialog's OK; no report.
void BM_LineCodeDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingWords[1] = 3 | 0x40;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_LineCodeDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the data line walked with the sample cursor.
void BM_LineCodeCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_LineCodeCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_LineCodeCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_LineCodeCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
