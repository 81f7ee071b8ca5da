// The SSI plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of SCK, FS and DATA (Normal Transmit frames
// of four random words, 10-sample clock periods, 40-sample gaps), against a
// plain walk of the same changes of the three channels with the plug-ins'
// sample cursor. Items are level changes; the ratio is printed. Goal: half
// of the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        std::mt19937 rng(225);
        int64_t t = 40;
        int data = 0;
        c.set(0, 0);
        while (int64_t(c.pos.size()) < kChanges) {
            c.set(t, uint8_t(2 | data << 2)); // FS rises
            t += 3;
            for (int w = 0; w < 4; ++w) {
                const uint32_t v = rng() & 0xFF;
                for (int i = 7; i >= 0; --i) {
                    data = int((v >> i) & 1);
                    c.set(t, uint8_t(1 | 2 | data << 2));
                    t += 5;
                    c.set(t, uint8_t(2 | data << 2));
                    t += 5;
                }
            }
            c.set(t, uint8_t(data << 2)); // FS falls
            t += 40;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 40;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("SSI", "VqSSI64.so", 100000000);

void BM_SsiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_SsiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_SsiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_ssi");
}
BENCHMARK(BM_SsiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_SsiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_SsiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_SsiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SsiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
