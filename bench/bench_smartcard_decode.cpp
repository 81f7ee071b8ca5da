// The smart-card plug-in's Analysis over 10^7 level changes of a card's
// lines (CLK at 3.5712 MHz on channel 0 for the whole capture, I/O on
// channel 1 carrying random characters at 372 clocks per ETU with guard time
// and short gaps, a reset on RST at the start), sampled at 20 MHz, in level
// changes per second beside its floors: the sample-cursor walk of the three
// lines and the bare callback scan. Goal: half of the walk's rate, read from
// BM_SmartCardDecodeBesideWalk, which runs the decode and the walk in the
// same iterations; the ratio is printed. The decode runs at the fixed baud
// 9600 and, in BM_SmartCardAutoBaudBesideWalk, with the baud found on I/O.
#include "DecodeBenchHost.h"
#include "plugins/smartcard/VkSmartCard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate = 20000000;
constexpr double kClock = 3571200;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        // The I/O line's changes first, in ETU; then the clock merged in.
        std::mt19937 rng(336);
        const double etu = 372.0 / kClock * double(kRate); // samples
        std::vector<std::pair<int64_t, int>> io;
        const int64_t clocksNeeded = int64_t(kChanges / 2) + 8;
        const double lastSample = double(clocksNeeded) / kClock * double(kRate);
        double t = 8 * etu;
        while (t < lastSample - 20 * etu) {
            const int v = int(rng() & 0xFF);
            int ones = 0;
            int bits[10];
            bits[0] = 0;
            for (int k = 0; k < 8; ++k) {
                bits[1 + k] = (v >> k) & 1;
                ones += bits[1 + k];
            }
            bits[9] = ones & 1;
            for (int k = 0; k < 10; ++k)
                io.push_back({int64_t(std::llround(t + k * etu)), bits[k]});
            io.push_back({int64_t(std::llround(t + 10 * etu)), 1});
            t += (12 + double(rng() % 4)) * etu;
        }
        Capture c;
        uint8_t lines = 0x02; // I/O idle high, RST low, CLK low
        c.set(0, lines);
        size_t next = 0;
        const double half = double(kRate) / kClock / 2;
        for (int64_t k = 1; c.pos.size() < kChanges; ++k) {
            const int64_t at = int64_t(std::llround(double(k) * half));
            for (; next < io.size() && io[next].first <= at; ++next) {
                lines = uint8_t(io[next].second ? lines | 2 : lines & ~2);
                c.set(io[next].first, lines);
            }
            if (k == 200)
                lines |= 4; // RST released
            lines = uint8_t((k & 1) ? lines | 1 : lines & ~1);
            c.set(at, lines);
        }
        c.tail = c.pos.back() + 1;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Smart card", "VqSmartCard64.so", kRate);

bool initCard(benchmark::State& state, DecodeDataSetting& ctx, bool autoBaud) {
    if (!g_bench.initPlugin(state, ctx))
        return false;
    ctx.PositionTable[0] = uint64_t(capture().tail);
    if (!autoBaud)
        ctx.settingWords[smartcard::kOptionWord] |= 9600;
    return true;
}

void BM_SmartCardDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (initCard(state, ctx, false))
        g_bench.decode(state, ctx);
}
BENCHMARK(BM_SmartCardDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_SmartCardCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_SmartCardCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_SmartCardCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SmartCardCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_SmartCardDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!initCard(state, ctx, false))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2},
                                   "Smart card, baud 9600");
}
BENCHMARK(BM_SmartCardDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_SmartCardAutoBaudBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!initCard(state, ctx, true))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2},
                                   "Smart card, baud AUTO");
}
BENCHMARK(BM_SmartCardAutoBaudBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
