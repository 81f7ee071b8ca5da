// The BT.656 plug-in's Analysis over 10^7 level changes of 8-bit video (the
// clock on channel 0, Data0-Data7 on channels 1-8; lines of 1716 words: EAV,
// 268 blanking words, SAV, 1440 active words of random values), in level
// changes per second beside a plain walk of the same changes with the
// plug-ins' sample cursor and the bare callback scan; then with its report
// beside the decode alone. Goals: the decode at half the walk's rate, the
// decode with its report at half the decode's; both ratios are printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kBt656Rate = 100000000; // 27 MHz words at 100 MS/s rounded to 4 samples a word
constexpr size_t kBt656Changes = 10000000;

using Bt656Capture = benchhost::LevelCapture<uint16_t>;

Bt656Capture& capture() {
    static Bt656Capture c = [] {
        Bt656Capture c;
        c.pos.reserve(kBt656Changes + 4096);
        c.levels.reserve(kBt656Changes + 4096);
        std::mt19937 rng(656);
        int64_t t = 0;
        // The word goes out as the clock falls; the clock rises mid-word.
        auto word = [&](uint32_t w) {
            c.set(t, uint16_t(w << 1));
            c.set(t + 2, uint16_t(w << 1 | 1));
            t += 4;
        };
        c.set(0, 0);
        t = 4;
        for (int line = 0; c.pos.size() < kBt656Changes; ++line) {
            // Field 1; its first 20 lines in vertical blanking.
            const bool vertical = (line % 263) < 20;
            for (uint32_t w : {0xFFu, 0u, 0u, vertical ? 0xB6u : 0x9Du})
                word(w);
            for (int i = 0; i < 134; ++i) {
                word(0x80);
                word(0x10);
            }
            for (uint32_t w : {0xFFu, 0u, 0u, vertical ? 0xABu : 0x80u})
                word(w);
            for (int i = 0; i < 1440; ++i)
                word(1 + uint32_t(rng()) % 0xFE);
        }
        c.set(t, 0);
        c.tail = t + 4;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("BT.656", "VqITU65664.so", kBt656Rate);

int32_t bt656DiscardReport(const char*, uint32_t length) {
    static uint64_t bytes = 0;
    bytes += length;
    benchmark::DoNotOptimize(bytes);
    return 1;
}

double g_decodeRate = 0, g_reportRate = 0;
void printReportRatio() {
    if (g_decodeRate > 0 && g_reportRate > 0)
        fprintf(stderr, "BT.656 decode with report / decode alone: %.2f (%.0f M changes/s with the report)\n",
                g_reportRate / g_decodeRate, g_reportRate / 1e6);
}

void BM_Bt656Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_decodeRate = g_bench.decode(state, ctx);
    printReportRatio();
}
BENCHMARK(BM_Bt656Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decode and its report, every row's text handed to the host.
void BM_Bt656DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = bt656DiscardReport;
    strcpy(ctx.reportName, "Bt656BenchReport");
    g_reportRate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(g_reportRate);
    printReportRatio();
}
BENCHMARK(BM_Bt656DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the clock and the data lines walked with the sample cursor.
void BM_Bt656CursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2, 3, 4, 5, 6, 7, 8});
}
BENCHMARK(BM_Bt656CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_Bt656CallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_Bt656CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
