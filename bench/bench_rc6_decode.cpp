// The RC-6 plug-in's Analysis over 10^7 level changes of envelope traffic
// (mode-0 frames of random 8-bit fields at 10 MHz) and of carrier traffic
// (the same frames as 36 kHz bursts at 1 MHz), each beside the sample-cursor
// walk of the same changes in the same iterations; the envelope also with its
// report. Goal: half of the walk's rate for the envelope; the ratios are
// printed for both.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

constexpr size_t kRc6Changes = 10000000;

using Rc6Capture = benchhost::ChangeCapture;

struct Rc6Writer {
    Rc6Capture& c;
    int64_t half;
    int64_t period; // carrier period, 0 for the envelope
    int64_t t = 100;
    int level = 0;
    void raw(int l, int64_t n) {
        if (l != level) {
            c.set(t, uint8_t(l));
            level = l;
        }
        t += n;
    }
    // Marks that join are one burst: a mark is held back until a space comes.
    int64_t pendingMark = 0;
    void mark(int64_t n) { pendingMark += n; }
    void space(int64_t n) {
        if (pendingMark) {
            if (!period) {
                raw(1, pendingMark);
            } else {
                const int64_t high = period / 3;
                for (int64_t done = 0; done < pendingMark; done += period) {
                    raw(1, std::min(high, pendingMark - done));
                    if (pendingMark - done > high)
                        raw(0, std::min(period - high, pendingMark - done - high));
                }
            }
            pendingMark = 0;
        }
        raw(0, n);
    }
    void bit(int b, int64_t h) {
        if (b) {
            mark(h);
            space(h);
        } else {
            space(h);
            mark(h);
        }
    }
    void frame(uint32_t control, uint32_t info, int toggle) {
        mark(6 * half);
        space(2 * half);
        bit(1, half);
        for (int k = 0; k < 3; ++k)
            bit(0, half);
        bit(toggle, 2 * half);
        for (int k = 7; k >= 0; --k)
            bit((control >> k) & 1, half);
        for (int k = 7; k >= 0; --k)
            bit((info >> k) & 1, half);
        space(30 * half);
    }
};

Rc6Capture& rc6Traffic(int64_t half, int64_t period, unsigned seed) {
    static Rc6Capture captures[2];
    Rc6Capture& c = captures[period ? 1 : 0];
    if (!c.pos.empty())
        return c;
    std::mt19937 rng(seed);
    Rc6Writer w{c, half, period};
    c.set(0, 0);
    int toggle = 0;
    while (c.pos.size() < kRc6Changes) {
        w.frame(rng() & 0xFF, rng() & 0xFF, toggle);
        toggle ^= 1;
    }
    w.raw(0, 1000);
    c.tail = w.t;
    return c;
}

Rc6Capture& envelopeCapture() {
    return rc6Traffic(4444, 0, 114);
}
Rc6Capture& carrierCapture() {
    return rc6Traffic(444, 27, 115);
}

benchhost::AnalysisBench<envelopeCapture> g_envelopeBench("RC-6 envelope", "VqRC664.so", 10000000);
benchhost::AnalysisBench<carrierCapture> g_carrierBench("RC-6 carrier", "VqRC664.so", 1000000);

template <class Bench>
void rc6BesideWalk(benchmark::State& state, Bench& bench, Rc6Capture& c, int32_t widthWord,
                   const char* name) {
    static DecodeDataSetting ctx, walkCtx;
    if (!bench.initPlugin(state, ctx))
        return;
    bench.init(walkCtx);
    ctx.settingWords[2] = widthWord;
    ctx.PositionTable[0] = uint64_t(c.tail + 1);
    benchhost::runDecodeBesideWalk(state, bench.plugin().analysis, ctx, walkCtx, c, {0}, name);
}

void BM_Rc6EnvelopeDecodeBesideWalk(benchmark::State& state) {
    rc6BesideWalk(state, g_envelopeBench, envelopeCapture(), 0, "RC-6 envelope");
}
BENCHMARK(BM_Rc6EnvelopeDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_Rc6CarrierDecodeBesideWalk(benchmark::State& state) {
    rc6BesideWalk(state, g_carrierBench, carrierCapture(), 1 << 8, "RC-6 carrier");
}
BENCHMARK(BM_Rc6CarrierDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// The envelope decode with its report, for the table's column beside the decode alone.
void BM_Rc6EnvelopeDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_envelopeBench.initPlugin(state, ctx))
        return;
    ctx.settingWords[2] = 0;
    ctx.PositionTable[0] = uint64_t(envelopeCapture().tail + 1);
    g_envelopeBench.decodeWithReport(state, ctx, "bench_rc6");
}
BENCHMARK(BM_Rc6EnvelopeDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
