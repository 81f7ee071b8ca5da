// The PWM plug-in's Analysis over 10^7 level changes of one PWM channel
// (random high and low phases of 20 to 2000 samples at 100 MHz), in level
// changes per second, beside a plain walk of the same changes with the
// plug-ins' sample cursor, and the same decode with its report. Goals: half
// of the walk's rate, an eighth of it with the report; the ratios are printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kPwmRate = 100000000;
constexpr size_t kPwmChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(2024);
        std::uniform_int_distribution<int> phase(20, 2000);
        int64_t t = 0;
        c.set(t, 0);
        t += 100;
        while (c.pos.size() < kPwmChanges) {
            c.set(t, 1);
            t += phase(rng);
            c.set(t, 0);
            t += phase(rng);
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("PWM", "VqPWM64.so", kPwmRate);

int32_t pwmDiscardReport(const char*, uint32_t length) {
    static uint64_t bytes = 0;
    bytes += length;
    benchmark::DoNotOptimize(bytes);
    return 1;
}

double g_pwmDecodeRate = 0, g_pwmReportRate = 0;
void printPwmReportRatio() {
    if (g_pwmDecodeRate > 0 && g_pwmReportRate > 0)
        fprintf(stderr, "PWM decode with report / decode alone: %.2f (%.0f M changes/s with the report)\n",
                g_pwmReportRate / g_pwmDecodeRate, g_pwmReportRate / 1e6);
}

void BM_PwmDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_pwmDecodeRate = g_bench.decode(state, ctx);
    printPwmReportRatio();
}
BENCHMARK(BM_PwmDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decode and its report, every row's text handed to the host.
void BM_PwmDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = pwmDiscardReport;
    strcpy(ctx.reportName, "PwmBenchReport");
    g_pwmReportRate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(g_pwmReportRate);
    printPwmReportRatio();
}
BENCHMARK(BM_PwmDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_PwmCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_PwmCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_PwmCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_PwmCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
