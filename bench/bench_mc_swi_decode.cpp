// The MC single-wire plug-in's decode through its Analysis export, alone and
// with its report, over 10^7 level changes of SWI traffic sampled at 10 MHz
// (the quick set-up's rate): command packets of 40 bytes in the host's timing
// set, each followed by a transmit flag and a 40-byte response in the device's
// set, a wake now and then; against a plain walk of the same changes with the
// plug-ins' sample cursor and the bare callback scan. Items are level changes;
// the ratios are printed. Goal: at least half of the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kSwiChanges = 10000000;
constexpr int64_t kSwiRate = 10000000;

using Capture = benchhost::ChangeCapture;

// Start pulse and bit time in samples: 4.3 us and 39 us (set 0), 6 us and 54 us (set 1).
struct SwiBenchSet {
    int64_t pulse, bit, turnaround;
};
constexpr SwiBenchSet kSwiBenchSets[2] = {{43, 390, 740}, {60, 540, 1030}};

struct SwiBenchLine {
    Capture& c;
    int64_t t = 1000;
    void edge(int level) {
        c.pos.push_back(t);
        c.levels.push_back(uint8_t(level));
    }
    void low(int64_t width) {
        edge(0);
        t += width;
        edge(1);
    }
    void byte(uint8_t v, int set) {
        const SwiBenchSet& s = kSwiBenchSets[set];
        for (int i = 0; i < 8; ++i) {
            const int64_t start = t;
            low(s.pulse);
            if (!((v >> i) & 1)) {
                t += s.pulse;
                low(s.pulse);
            }
            t = start + s.bit;
        }
    }
    void packet(uint8_t flag, int count, int set, std::mt19937& rng) {
        byte(flag, set);
        byte(uint8_t(count), set);
        for (int i = 1; i < count; ++i)
            byte(uint8_t(rng()), set);
        t += kSwiBenchSets[set].turnaround;
    }
};

Capture& swiCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kSwiChanges + 4096);
        c.levels.reserve(kSwiChanges + 4096);
        c.pos.push_back(0);
        c.levels.push_back(1);
        std::mt19937 rng(608);
        SwiBenchLine line{c};
        for (int n = 0; int64_t(c.pos.size()) < kSwiChanges; ++n) {
            if (n % 16 == 0) {
                line.low(700); // a wake
                line.t += 2000;
            }
            line.packet(0x77, 40, 1, rng);
            line.byte(0x88, 1);
            line.t += 1500;
            line.packet(uint8_t(40), 40, 0, rng);
        }
        c.pos.resize(kSwiChanges);
        c.levels.resize(kSwiChanges);
        c.tail = c.pos.back() + 8000;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<swiCapture> g_swiBench("MC single-wire", "VqMC_SWI64.so", kSwiRate);

// The decode under the defaults (SWI on channel 0, the whole buffer).
void BM_McSwiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swiBench.initPlugin(state, ctx))
        return;
    g_swiBench.decode(state, ctx);
}
BENCHMARK(BM_McSwiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_McSwiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swiBench.initPlugin(state, ctx))
        return;
    g_swiBench.decodeWithReport(state, ctx, "bench_mc_swi");
}
BENCHMARK(BM_McSwiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the SWI line walked with the sample cursor.
void BM_McSwiCursorWalk(benchmark::State& state) {
    g_swiBench.walk(state, {0});
}
BENCHMARK(BM_McSwiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_McSwiCallbackScan(benchmark::State& state) {
    g_swiBench.scan(state);
}
BENCHMARK(BM_McSwiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
