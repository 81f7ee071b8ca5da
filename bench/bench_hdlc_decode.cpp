// The HDLC plug-in's Analysis over 10^7 level changes of NRZI-0 frames (flag,
// address, control, one to 32 random information bytes with bit stuffing, two
// FCS bytes, flag, then a low idle) at 9600 bit/s and 1 MHz, in level changes
// per second, alone and with its report, beside the sample-cursor walk of the
// line. Goal: half of the walk's rate, read from BM_HdlcDecodeBesideWalk.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate = 1000000;
constexpr int64_t kBit = 104;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

struct HdlcWriter {
    Capture& c;
    int64_t t = 0;
    uint8_t level = 0;
    int ones = 0;
    void bit(int b) {
        if (b == 0) {
            level ^= 1;
            c.set(t, level);
        }
        t += kBit;
    }
    void flag() {
        for (int i = 7; i >= 0; --i)
            bit((0x7E >> i) & 1);
        ones = 0;
    }
    void byte(uint32_t v) {
        for (int i = 7; i >= 0; --i) {
            const int b = (v >> i) & 1;
            bit(b);
            ones = b ? ones + 1 : 0;
            if (ones == 5) {
                bit(0);
                ones = 0;
            }
        }
    }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(349);
        HdlcWriter w{c};
        c.set(0, 0);
        w.t = 30 * kBit;
        while (c.pos.size() < kChanges) {
            w.flag();
            w.byte(0xFF);
            w.byte(0x10);
            for (uint32_t n = 1 + rng() % 32; n > 0; --n)
                w.byte(rng() & 0xFF);
            w.byte(rng() & 0xFF);
            w.byte(rng() & 0xFF);
            w.flag();
            if (w.level) {
                w.level = 0;
                c.set(w.t, 0);
            }
            w.t += 25 * kBit;
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("HDLC", "VqHDLC64.so", kRate);

void BM_HdlcDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_HdlcDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_HdlcDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decodeWithReport(state, ctx, "bench_hdlc");
}
BENCHMARK(BM_HdlcDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_HdlcCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_HdlcCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_HdlcDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "HDLC");
}
BENCHMARK(BM_HdlcDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
