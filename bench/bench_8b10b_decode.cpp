// The 8b/10b plug-in's Analysis over 10^7 level changes of aligned 8b/10b
// traffic (a K28.5 before every 16 random data bytes, running disparity
// kept) at 10 samples a bit, decoded with the defaults (measured bit time,
// every sync symbol), in level changes per second, alone and with its
// report, beside its floors: the sample-cursor walk of the line and the bare
// callback scan. Goal: half of the walk's rate, read from
// BM_8b10bDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "plugins/8b10b/Code8b10b.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kRate8b10b = 100000000;
constexpr int64_t kSamplesPerBit8b10b = 10;
constexpr size_t kChanges8b10b = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(8010);
        int64_t t = 0;
        bool positive = false; // running disparity
        const auto send = [&](int row) {
            const enc8b10b::CodeRow& r = enc8b10b::codeRow(row);
            const uint32_t form = positive ? r.positive : r.negative;
            for (int b = 9; b >= 0; --b) {
                c.set(t, uint8_t((form >> b) & 1));
                t += kSamplesPerBit8b10b;
            }
            const int ones = __builtin_popcount(form);
            if (ones != 5)
                positive = ones > 5;
        };
        while (c.pos.size() < kChanges8b10b) {
            send(5); // K28.5
            for (int i = 0; i < 16; ++i)
                send(enc8b10b::kKRows + int(rng() & 0xFF));
        }
        c.set(t, uint8_t(c.levels.back() ^ 1));
        c.tail = t + 10 * kSamplesPerBit8b10b;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("8b10b", "Vq8b10b64.so", kRate8b10b);

void BM_8b10bDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_8b10bDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_8b10bDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_8b10b");
}
BENCHMARK(BM_8b10bDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_8b10bCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_8b10bCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_8b10bCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_8b10bCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_8b10bDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "8b10b");
}
BENCHMARK(BM_8b10bDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
