// The DALI plug-in's Analysis over 10^7 level changes of DALI traffic at
// 1.2 MHz (random 16-bit commands, every third one answered by a backward
// frame, every fifth a 24-bit command), in level changes per second, beside
// a plain walk of the same changes with the plug-ins' sample cursor (goal: half
// of the walk's rate), and Analysis with its report and DataConv of
// every item beside the decode alone (goal: half its rate); the ratios are
// printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

constexpr int64_t kRate = 1200000;
constexpr int64_t kHalf = 500; // samples of half a bit
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(62386);
        int64_t t = 0;
        int level = 1;
        auto hold = [&](int v, int64_t samples) {
            c.set(t, uint8_t(v));
            level = v;
            t += samples;
        };
        auto frame = [&](uint32_t value, int bits) {
            auto bit = [&](int b) {
                hold(b ? 0 : 1, kHalf);
                hold(b ? 1 : 0, kHalf);
            };
            bit(1);
            for (int i = bits - 1; i >= 0; --i)
                bit(int((value >> i) & 1u));
            hold(1, 12000 + rng() % 6000);
        };
        hold(1, 5000);
        for (int n = 0; c.pos.size() < kChanges; ++n) {
            if (n % 5 == 4)
                frame(rng() & 0xFFFFFFu, 24);
            else
                frame(rng() & 0xFFFFu, 16);
            if (n % 3 == 0)
                frame(rng() & 0xFFu, 8);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("DALI", "VqDALI64.so", kRate);

// The decode with its report and texts beside the decode alone, printed once both ran.
struct ReportRatio {
    double decode = 0, report = 0;
    void print() const {
        if (decode > 0 && report > 0)
            fprintf(
                stderr,
                "DALI decode with report and DataConv / decode alone: %.2f (%.1f M changes/s with, %.1f M "
                "alone)\n",
                report / decode, report / 1e6, decode / 1e6);
    }
} g_report;

// The plug-in's DataConv, looked up once beside its Analysis.
PFN_DataConv dataConv() {
    static PFN_DataConv f = g_bench.plugin().handle
                                ? reinterpret_cast<PFN_DataConv>(dlsym(g_bench.plugin().handle, "DataConv"))
                                : nullptr;
    return f;
}

void BM_DaliDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_report.decode = g_bench.decode(state, ctx);
    g_report.print();
}
BENCHMARK(BM_DaliDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with a report name, then the text of every item as the view asks for it.
void BM_DaliDecodeReportTexts(benchmark::State& state) {
    static DecodeDataSetting ctx;
    const PFN_DataConv conv = dataConv();
    if (!conv) {
        state.SkipWithError("VqDALI64.so not found beside the benchmark");
        return;
    }
    if (!g_bench.initPlugin(state, ctx))
        return;
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_dali_%d", int(getpid()));
    const PFN_Analysis analysis = g_bench.plugin().analysis;
    Capture& c = capture();
    char text[128];
    int64_t runs = 0, drawn = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.last = 0;
        ctx.progress = 0;
        const int32_t items = analysis(&ctx);
        for (int32_t i = 0; i < items; ++i)
            drawn += conv(&ctx, ctx.resultCodes[i], text, sizeof text);
        ++runs;
    }
    benchmark::DoNotOptimize(drawn);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    g_report.report = s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
    g_bench.ratio().setReport(g_report.report);
    g_report.print();
}
BENCHMARK(BM_DaliDecodeReportTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_DaliCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_DaliCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_DaliCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_DaliCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
