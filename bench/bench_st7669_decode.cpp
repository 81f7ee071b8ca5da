// The ST7669 plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of 8-bit serial traffic with read-back (/CS,
// SCL, MPU SI, LCD SI and A0 on channels 0 to 4): frames of a command and its
// parameters, one command in four a read whose answer follows its dummy
// clocks, against a plain walk of the same changes with the plug-ins' sample
// cursor. Items are level changes; the ratio is printed. Goal: half the walk's
// rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kStChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// Lines: /CS bit 0, SCL bit 1, MPU SI bit 2, LCD SI bit 3, A0 bit 4.
struct StWriter {
    Capture& c;
    int64_t t = 100;
    uint8_t levels = 1; // /CS high
    void put(uint8_t v) {
        levels = v;
        c.set(t, v);
    }
    // SCL falls with the data set, rises 4 samples later.
    void clock(int mpu, int lcd) {
        put(uint8_t((levels & 0x11) | mpu << 2 | lcd << 3));
        t += 4;
        put(uint8_t(levels | 2));
        t += 4;
    }
    void byte(uint32_t v, int a0, bool onLcd, std::mt19937& rng) {
        put(uint8_t((levels & ~0x10) | a0 << 4));
        for (int b = 7; b >= 0; --b) {
            const int bit = int(v >> b) & 1;
            if (onLcd)
                clock(int(rng() & 1), bit);
            else
                clock(bit, 0);
        }
    }
};

Capture& stCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kStChanges + 64);
        c.levels.reserve(kStChanges + 64);
        std::mt19937 rng(7669);
        c.set(0, 1);
        StWriter w{c};
        static const uint32_t reads[] = {0x04, 0x09, 0x0A, 0xDA};
        static const int answers[] = {3, 4, 1, 1};
        while (int64_t(c.pos.size()) < kStChanges) {
            w.put(uint8_t(w.levels & ~1)); // /CS low
            w.t += 4;
            const uint32_t r = rng();
            if ((r & 3) == 0) {
                const int k = int(r >> 2) & 3;
                w.byte(reads[k], 0, false, rng);
                for (int i = 0; i < 8; ++i)
                    w.clock(0, 0);
                for (int i = 0; i < answers[k]; ++i)
                    w.byte(rng() & 0xFF, 0, true, rng);
            } else {
                w.byte(0x2A + (r >> 2) % 4, 0, false, rng);
                for (int i = 0, n = 1 + int(r >> 8) % 4; i < n; ++i)
                    w.byte(rng() & 0xFF, 1, false, rng);
            }
            w.put(uint8_t(w.levels | 1)); // /CS high
            w.t += 20;
        }
        c.pos.resize(kStChanges);
        c.levels.resize(kStChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<stCapture> g_stBench("ST7669", "VqST766964.so", 10000000);

// The 8-bit type with LCD SI, as after the dialog's OK; alone or with its report.
void st7669Decode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_stBench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 0x1000;
    ctx.roleCount = 5;
    for (int r = 0; r < 5; ++r)
        ctx.roleChannels[r] = r;
    ctx.settingWords[0] = 1 << 8;
    if (report)
        g_stBench.decodeWithReport(state, ctx, report);
    else
        g_stBench.decode(state, ctx);
}

void BM_St7669Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    st7669Decode(state, ctx, nullptr);
}
BENCHMARK(BM_St7669Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_St7669DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    st7669Decode(state, ctx, "bench_st7669");
}
BENCHMARK(BM_St7669DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the five lines walked with the sample cursor.
void BM_St7669CursorWalk(benchmark::State& state) {
    g_stBench.walk(state, {0, 1, 2, 3, 4});
}
BENCHMARK(BM_St7669CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, no cursor.
void BM_St7669CallbackScan(benchmark::State& state) {
    g_stBench.scan(state);
}
BENCHMARK(BM_St7669CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
