// The line-code plug-in's decode through its Analysis export, alone and with
// its report, over 10^7 level changes of Manchester (IEEE 802.3) traffic in
// byte mode (bursts of 64 random bytes, 10 samples a half bit, idle gaps
// between bursts), against a plain walk of the same changes with the plug-ins'
// sample cursor. Items are level changes; the ratio is printed. Goal: at least
// 50 M changes/s. Then 10^7 changes each of Biphase Mark (10 samples a half
// bit) and NRZ-Space traffic (10 samples a bit, a 0 stuffed after five 1s),
// bursts of 64 random bytes between idle gaps, decoded beside the cursor walk
// of the same changes in the same iterations. Goal: half of the walk's rate.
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

// The decode with its report, for the table's column beside the decode alone.
void BM_LineCodeDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingWords[1] = 3 | 0x40;
    g_bench.decodeWithReport(state, ctx, "bench_linecode");
}
BENCHMARK(BM_LineCodeDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Bursts of 64 random bytes and idle gaps, `bits` writing one byte's levels
// from t on and returning the time after it, until kChanges changes.
template <class Bits> Capture burstCapture(uint32_t seed, Bits bits) {
    Capture c;
    c.pos.reserve(kChanges + 4096);
    c.levels.reserve(kChanges + 4096);
    std::mt19937 rng(seed);
    c.set(0, 0);
    int64_t t = 400;
    int level = 0;
    while (int64_t(c.pos.size()) < kChanges) {
        for (int byte = 0; byte < 64; ++byte)
            t = bits(c, t, level, rng() & 0xFF);
        t = bits(c, t, level, -1); // the burst's end
        t += 400;
    }
    c.pos.resize(kChanges);
    c.levels.resize(kChanges);
    c.tail = c.pos.back() + 400;
    return c;
}

Capture& biphaseCapture() {
    static Capture c = burstCapture(346, [](Capture& c, int64_t t, int& level, int v) {
        if (v < 0) { // a last boundary transition closes the burst
            level ^= 1;
            c.set(t, uint8_t(level));
            return t;
        }
        for (int i = 7; i >= 0; --i) {
            level ^= 1;
            c.set(t, uint8_t(level));
            if ((v >> i) & 1) {
                level ^= 1;
                c.set(t + kHalf, uint8_t(level));
            }
            t += 2 * kHalf;
        }
        return t;
    });
    return c;
}

Capture& nrzSpaceCapture() {
    // The line is the bit, first bit in bit 0; a 0 after five 1s; idle low.
    static int ones = 0;
    static Capture c = burstCapture(8346, [](Capture& c, int64_t t, int& level, int v) {
        constexpr int64_t kBit = 10;
        const auto put = [&](int b) {
            level = b;
            c.set(t, uint8_t(b));
            t += kBit;
        };
        if (v < 0) {
            put(0);
            ones = 0;
            return t;
        }
        for (int i = 0; i < 8; ++i) {
            const int b = (v >> i) & 1;
            put(b);
            ones = b ? ones + 1 : 0;
            if (ones == 5) {
                put(0);
                ones = 0;
            }
        }
        return t;
    });
    return c;
}

benchhost::AnalysisBench<biphaseCapture> g_biphase("Biphase Mark", "VqDecode64.so", kRate);
benchhost::AnalysisBench<nrzSpaceCapture> g_nrzSpace("NRZ-Space", "VqDecode64.so", kRate);

// Biphase Mark bytes with Auto-Detect, and the walk, in the same iterations.
void BM_BiphaseMarkDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_biphase.initPlugin(state, ctx))
        return;
    g_biphase.init(walkCtx);
    ctx.settingWords[1] = 5;
    benchhost::runDecodeBesideWalk(state, g_biphase.plugin().analysis, ctx, walkCtx, biphaseCapture(), {0},
                                   "Biphase Mark");
}
BENCHMARK(BM_BiphaseMarkDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// NRZ-Space bytes with Auto-Detect, and the walk, in the same iterations.
void BM_NrzSpaceDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_nrzSpace.initPlugin(state, ctx))
        return;
    g_nrzSpace.init(walkCtx);
    ctx.settingWords[1] = 8;
    benchhost::runDecodeBesideWalk(state, g_nrzSpace.plugin().analysis, ctx, walkCtx, nrzSpaceCapture(), {0},
                                   "NRZ-Space");
}
BENCHMARK(BM_NrzSpaceDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
