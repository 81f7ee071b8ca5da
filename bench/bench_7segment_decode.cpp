// The 7-segment plug-in's decode through its Analysis export, alone and with
// its report, over 10^7 level changes of eight lines (A to G and DP) of a
// display showing digits with DP and now and then a state that is no digit,
// sampled at 10 MHz, against a plain walk of the same changes with the
// plug-ins' sample cursor. Items are level changes; the ratio is printed.
// Goal: half the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kSegChanges = 10000000;
constexpr uint8_t kSegDigits[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                    0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};

using Capture = benchhost::ChangeCapture;

Capture& segCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kSegChanges + 1);
        c.levels.reserve(kSegChanges + 1);
        std::mt19937 rng(7);
        c.set(0, 0);
        int64_t t = 100;
        while (int64_t(c.pos.size()) < kSegChanges) {
            const uint32_t r = rng();
            // One state in sixteen is a glitch of some segments, the rest digits.
            const uint8_t s = (r & 0xF) == 0 ? uint8_t(r >> 8)
                                             : uint8_t(kSegDigits[(r >> 4) & 0xF] | (r & 0x100 ? 0x80 : 0));
            c.set(t, s);
            t += 20 + int64_t((r >> 12) & 0x3F);
        }
        c.pos.resize(kSegChanges);
        c.levels.resize(kSegChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<segCapture> g_segBench("7-segment", "Vq7Segment64.so", 10000000);

// The decode with DP in use, as after the dialog's OK; alone or with its report.
void sevenSegDecode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_segBench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 3;
    ctx.roleCount = 8;
    for (int r = 0; r < 8; ++r)
        ctx.roleChannels[r] = r;
    if (report)
        g_segBench.decodeWithReport(state, ctx, report);
    else
        g_segBench.decode(state, ctx);
}

void BM_SevenSegDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    sevenSegDecode(state, ctx, nullptr);
}
BENCHMARK(BM_SevenSegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SevenSegDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    sevenSegDecode(state, ctx, "bench_7segment");
}
BENCHMARK(BM_SevenSegDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the eight lines walked with the sample cursor.
void BM_SevenSegCursorWalk(benchmark::State& state) {
    g_segBench.walk(state, {0, 1, 2, 3, 4, 5, 6, 7});
}
BENCHMARK(BM_SevenSegCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, no cursor.
void BM_SevenSegCallbackScan(benchmark::State& state) {
    g_segBench.scan(state);
}
BENCHMARK(BM_SevenSegCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
