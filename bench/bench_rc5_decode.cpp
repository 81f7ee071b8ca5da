// The RC-5 plug-in's Analysis over 10^7 level changes of envelope traffic
// (frames of random addresses and seven-bit commands at 10 MHz), beside the
// sample-cursor walk of the same changes in the same iterations, and with
// its report. Goal: half of the walk's rate; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr size_t kRc5Changes = 10000000;

using Rc5Capture = benchhost::ChangeCapture;

Rc5Capture& rc5EnvelopeCapture() {
    static Rc5Capture c;
    if (!c.pos.empty())
        return c;
    std::mt19937 rng(342);
    const int64_t half = 8889;
    int64_t t = 100;
    int level = 0;
    auto hold = [&](int l, int64_t n) {
        if (l != level) {
            c.set(t, uint8_t(l));
            level = l;
        }
        t += n;
    };
    c.set(0, 0);
    int toggle = 0;
    while (c.pos.size() < kRc5Changes) {
        const uint32_t address = rng() & 0x1F, command = rng() & 0x7F;
        const uint32_t word = 1u << 13 | uint32_t(!(command & 0x40)) << 12 | uint32_t(toggle) << 11 |
                              address << 6 | (command & 0x3F);
        for (int k = 13; k >= 0; --k) {
            const int b = (word >> k) & 1;
            hold(1 - b, half);
            hold(b, half);
        }
        hold(0, 40 * half);
        toggle ^= 1;
    }
    hold(0, 1000);
    c.tail = t;
    return c;
}

benchhost::AnalysisBench<rc5EnvelopeCapture> g_rc5EnvelopeBench("RC-5 envelope", "VqRC564.so", 10000000);

void BM_Rc5EnvelopeDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_rc5EnvelopeBench.initPlugin(state, ctx))
        return;
    g_rc5EnvelopeBench.init(walkCtx);
    Rc5Capture& c = rc5EnvelopeCapture();
    ctx.PositionTable[0] = uint64_t(c.tail + 1);
    benchhost::runDecodeBesideWalk(state, g_rc5EnvelopeBench.plugin().analysis, ctx, walkCtx, c, {0},
                                   "RC-5 envelope");
}
BENCHMARK(BM_Rc5EnvelopeDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// The decode with its report, for the table's column beside the decode alone.
void BM_Rc5EnvelopeDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_rc5EnvelopeBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(rc5EnvelopeCapture().tail + 1);
    g_rc5EnvelopeBench.decodeWithReport(state, ctx, "bench_rc5");
}
BENCHMARK(BM_Rc5EnvelopeDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
