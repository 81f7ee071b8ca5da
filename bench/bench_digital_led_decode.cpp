// The digital LED plug-in's decode through its Analysis export, alone and with
// its report, over 10^7 level changes of downstream frames with CRC (86 cells
// of 500 ns, random fields, 40-cell gaps) sampled at 100 MHz, against a plain
// walk of the same changes with the plug-ins' sample cursor. Items are level
// changes; the ratio is printed. Goal: half the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int64_t kLedChanges = 10000000;
constexpr int64_t kLedCell = 50;

using Capture = benchhost::ChangeCapture;

Capture& ledCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kLedChanges + 128);
        c.levels.reserve(kLedChanges + 128);
        std::mt19937 rng(298);
        int64_t t = 0;
        c.set(0, 1);
        t = 40 * kLedCell;
        std::vector<int> cells;
        while (int64_t(c.pos.size()) < kLedChanges) {
            cells.assign(15, 0);
            for (int v : {1, 0, 1, 0, 1})
                cells.push_back(v);
            const uint64_t bits = (uint64_t(rng()) << 32) | rng();
            for (int i = 0; i < 60; ++i) // instruction, address, data, CRC10
                cells.push_back(int((bits >> i) & 1));
            cells[59] = 0; // no run of more than 30 cells inside
            cells[79] = 0; // the collection ends at cell 80
            for (int v : cells) {
                c.set(t, uint8_t(v));
                t += kLedCell;
            }
            c.set(t, 1);
            t += 40 * kLedCell;
        }
        c.pos.resize(kLedChanges);
        c.levels.resize(kLedChanges);
        c.tail = c.pos.back() + 40 * kLedCell;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<ledCapture> g_ledBench("Digital LED", "VqDigitalLED64.so", 100000000);

// The decode of the defaults: the Data line on channel 0.
void BM_DigitalLedDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_ledBench.initPlugin(state, ctx))
        return;
    g_ledBench.decode(state, ctx);
}
BENCHMARK(BM_DigitalLedDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_DigitalLedDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_ledBench.initPlugin(state, ctx))
        return;
    g_ledBench.decodeWithReport(state, ctx, "bench_digital_led");
}
BENCHMARK(BM_DigitalLedDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the Data line walked with the sample cursor.
void BM_DigitalLedCursorWalk(benchmark::State& state) {
    g_ledBench.walk(state, {0});
}
BENCHMARK(BM_DigitalLedCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, no cursor.
void BM_DigitalLedCallbackScan(benchmark::State& state) {
    g_ledBench.scan(state);
}
BENCHMARK(BM_DigitalLedCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
