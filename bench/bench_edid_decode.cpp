// The EDID/DDC plug-in's decode through its Analysis export, over 10^7 level
// changes of 100 kHz DDC traffic (E-DDC segment writes, EDID block reads from
// an offset, HDCP register reads, current-address reads) sampled at 10 MHz,
// the quick set-up's rate, on its defaults; beside the bare callback scan and
// a plain walk of the same changes with the plug-ins' sample cursor. Items
// are level changes; the ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kDdcChanges = 10000000;
constexpr int64_t kDdcRate = 10000000;
constexpr int64_t kDdcHalf = 50; // 100 kHz at 10 MHz

benchhost::ChangeCapture& ddcCapture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kDdcChanges + 256);
        c.levels.reserve(kDdcChanges + 256);
        std::mt19937 rng(278);
        c.set(0, 3);
        benchhost::TwoWireWriter bus{c, kDdcHalf};
        while (int64_t(c.pos.size()) < kDdcChanges) {
            bus.t += 4 * kDdcHalf;
            const uint32_t kind = rng() % 4;
            bus.start();
            if (kind == 0) { // a segment pointer, then a block from an offset
                bus.byte(0x60, 0);
                bus.byte(rng() % 2, 0);
                bus.start();
            }
            if (kind <= 1) {
                bus.byte(0xA0, 0);
                bus.byte(uint8_t(rng() % 2 * 0x80), 0);
                bus.start();
                bus.byte(0xA1, 0);
                for (int i = 0; i < 128; ++i)
                    bus.byte(uint8_t(rng()), i == 127);
            } else if (kind == 2) { // an HDCP register
                bus.byte(0x74, 0);
                bus.byte(uint8_t(rng() % 2 ? 0x00 : 0x40), 0);
                bus.start();
                bus.byte(0x75, 0);
                for (int i = 0; i < 5; ++i)
                    bus.byte(uint8_t(rng()), i == 4);
            } else { // a current-address read
                bus.byte(0xA1, 0);
                for (int i = 0; i < 16; ++i)
                    bus.byte(uint8_t(rng()), i == 15);
            }
            bus.stop();
        }
        c.pos.resize(kDdcChanges);
        c.levels.resize(kDdcChanges);
        c.tail = c.pos.back() + kDdcHalf;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<ddcCapture> g_ddcBench("DDC(EDID) Analysis", "VqEDID64.so", kDdcRate, "level changes");

void BM_DdcDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (g_ddcBench.initPlugin(state, ctx))
        g_ddcBench.decode(state, ctx);
}
BENCHMARK(BM_DdcDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_DdcCursorWalk(benchmark::State& state) {
    g_ddcBench.walk(state, {0, 1});
}
BENCHMARK(BM_DdcCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every change read once through the bare host callback.
void BM_DdcCallbackScan(benchmark::State& state) {
    g_ddcBench.scan(state);
}
BENCHMARK(BM_DdcCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
