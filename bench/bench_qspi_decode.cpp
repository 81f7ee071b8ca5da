// The QSPI plug-in's Analysis over 10^7 level changes of four-line traffic
// (0xEB reads: the command one bit a clock, three address bytes and one to
// sixteen data bytes of random values on D0..D3, a clock edge every 4
// samples), in level changes per second, beside its floors: the
// sample-cursor walk of the six lines and the bare callback scan. Goal: half
// of the walk's rate, read from BM_QspiDecodeBesideWalk, which runs the
// decode and the walk in the same iterations (a shared machine's load moves
// separate runs apart); the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kRate = 2000000000;
constexpr int64_t kHalf = 2;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// CS bit 0 (low active), CLK bit 1, D0..D3 bits 2-5: the plug-in's default roles.
struct QspiWriter {
    Capture& c;
    int64_t t = 0;
    uint8_t lines = 1;
    void set() { c.set(t, lines); }
    void sample(uint32_t data, int n) {
        const uint8_t mask = uint8_t(((1u << n) - 1) << 2);
        lines = uint8_t((lines & ~mask) | (data << 2 & mask));
        set();
        t += kHalf;
        lines |= 2;
        set();
        t += kHalf;
        lines &= uint8_t(~2);
        set();
    }
    void oneLine(uint32_t v) {
        for (int k = 7; k >= 0; --k)
            sample((v >> k) & 1u, 1);
    }
    // D0 the highest bit of each nibble.
    void fourLines(uint32_t v) {
        for (int shift : {4, 0}) {
            const uint32_t nib = (v >> shift) & 0xF;
            sample((nib >> 3 & 1) | (nib >> 1 & 2) | (nib << 1 & 4) | (nib << 3 & 8), 4);
        }
    }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(287);
        QspiWriter w{c};
        w.set();
        w.t = 100;
        while (c.pos.size() < kChanges) {
            w.lines &= uint8_t(~1);
            w.set();
            w.t += kHalf;
            w.oneLine(0xEB);
            for (int a = 0; a < 3; ++a)
                w.fourLines(rng() & 0xFF);
            for (uint32_t n = 1 + rng() % 16; n > 0; --n)
                w.fourLines(rng() & 0xFF);
            w.t += kHalf;
            w.lines |= 1;
            w.set();
            w.t += 10;
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("QSPI", "VqQSPI64.so", kRate);

void BM_QspiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_QspiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the six lines walked with the sample cursor.
void BM_QspiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2, 3, 4, 5});
}
BENCHMARK(BM_QspiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_QspiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_QspiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_QspiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2, 3, 4, 5},
                                   "QSPI");
}
BENCHMARK(BM_QspiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
