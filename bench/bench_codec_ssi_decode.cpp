// The codec SSI plug-in's Analysis over 10^7 level changes of random reads and
// writes (a 1 MHz clock on channel 0, the data line on channel 1, a few idle
// clocks between transactions) at 10 MHz, in level changes per second, alone
// and with its report, beside its floors: the sample-cursor walk of both lines
// and the bare callback scan. Goal: half of the walk's rate, read from
// BM_CodecSsiDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kSsiRate = 10000000;
constexpr int64_t kSsiHalf = 5; // samples: a 1 MHz clock
constexpr size_t kSsiChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(77);
        int64_t t = 0;
        int data = 0;
        // One clock: the data line set while low, read at the rising edge.
        auto clock = [&](int bit) {
            data = bit;
            c.set(t, uint8_t(data << 1));
            c.set(t + kSsiHalf, uint8_t(1 | data << 1));
            t += 2 * kSsiHalf;
        };
        while (c.pos.size() < kSsiChanges) {
            for (uint32_t n = rng() % 3; n > 0; --n)
                clock(0);
            const bool read = rng() & 1;
            const uint32_t address = rng() & 0x1FF, value = rng() & 0xFF;
            clock(1);
            clock(read ? 1 : 0);
            for (int k = 8; k >= 0; --k)
                clock(int(address >> k) & 1);
            if (read) {
                clock(0);
                for (uint32_t n = rng() % 3; n > 0; --n)
                    clock(0);
                clock(1);
            }
            for (int k = 7; k >= 0; --k)
                clock(int(value >> k) & 1);
            clock(0);
        }
        c.set(t, 0);
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("CODEC_SSI", "VqCODEC_SSI64.so", kSsiRate);

void BM_CodecSsiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_CodecSsiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_CodecSsiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_codec_ssi");
}
BENCHMARK(BM_CodecSsiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_CodecSsiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_CodecSsiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_CodecSsiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_CodecSsiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_CodecSsiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1},
                                   "CODEC_SSI");
}
BENCHMARK(BM_CodecSsiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
