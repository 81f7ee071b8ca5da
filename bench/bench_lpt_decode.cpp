// The printer port (EPP) plug-in's Analysis over 10^7 level changes of EPP
// traffic (address and data cycles both ways with random bytes, Data0..7 on
// channels 0-7, /nWrite 8, /nWait 9, /nDStrb 10, /nAStrb 11, a few samples
// between edges at 100 MHz), in level changes per second, alone and with its
// report, beside a plain walk of the same changes with the plug-ins' sample
// cursor and the bare callback scan. Goal: half of the walk's rate; the ratio
// is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kLptChanges = 10000000;

using LptCapture = benchhost::LevelCapture<uint16_t>;

LptCapture& lptCapture() {
    static LptCapture c = [] {
        LptCapture c;
        c.pos.reserve(kLptChanges + 16);
        c.levels.reserve(kLptChanges + 16);
        std::mt19937 rng(351);
        uint16_t levels = 0xF00;
        c.set(0, levels);
        int64_t t = 50;
        auto put = [&](uint16_t v) {
            levels = v;
            c.set(t, v);
            t += 3 + int64_t(rng() & 3);
        };
        while (int64_t(c.pos.size()) < kLptChanges) {
            const uint32_t r = rng();
            const uint16_t strobe = r & 1 ? 0x400 : 0x800;
            const uint16_t write = r & 2 ? 0x100 : 0;
            put(uint16_t((levels & ~0x1FF) | (r >> 8 & 0xFF) | (write ^ 0x100)));
            put(uint16_t(levels & ~strobe));
            put(uint16_t(levels | strobe));
            put(uint16_t(levels & ~0x200));
            put(uint16_t(levels | 0x200));
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<lptCapture> g_lptBench("LPT EPP", "VqLPT64.so", 100000000);

void BM_LptDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_lptBench.initPlugin(state, ctx))
        return;
    g_lptBench.decode(state, ctx);
}
BENCHMARK(BM_LptDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_LptDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_lptBench.initPlugin(state, ctx))
        return;
    g_lptBench.decodeWithReport(state, ctx, "bench_lpt");
}
BENCHMARK(BM_LptDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the 12 lines walked with the sample cursor.
void BM_LptCursorWalk(benchmark::State& state) {
    g_lptBench.walk(state, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}
BENCHMARK(BM_LptCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every change read once through the bare host callback.
void BM_LptCallbackScan(benchmark::State& state) {
    g_lptBench.scan(state);
}
BENCHMARK(BM_LptCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
