// The FlexRay plug-in's decode through its Analysis export, over 10^7 level
// changes of 10 Mbit/s traffic (frames of 0 to 16 payload words, random IDs
// and bytes, short idle gaps) sampled at 100 MHz from RxD, against a plain
// walk of the same changes with the plug-ins' sample cursor. Items are level
// changes; the ratio is printed. Goal: half of the walk's rate. The
// same Analysis with its report (into the report file, as the host asks for
// it) beside the decode alone; goal: half its rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/plugins/flexray/FlexRayLine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kSpb = 10;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        // One block of frames built from the coding rules, repeated.
        flexraytest::Line line;
        std::mt19937 rng(219);
        line.idle(80);
        for (int k = 0; k < 64; ++k) {
            flexraytest::Frame f;
            f.id = rng() % 2048;
            f.cycle = rng() % 64;
            const int words = int(rng() % 17);
            for (int i = 0; i < 2 * words; ++i)
                f.payload.push_back(uint8_t(rng()));
            f.dts = k % 4 == 0;
            line.frame(f);
            line.idle(60 + rng() % 40);
        }
        Capture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        int64_t base = 0;
        while (int64_t(c.pos.size()) < kChanges) {
            for (size_t i = 0; i < line.data.size(); ++i)
                c.set(base + int64_t(i) * kSpb, line.data[i]);
            base += int64_t(line.data.size()) * kSpb;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 100 * kSpb;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("FlexRay", "VqFlexRay64.so", kRate);

// The decode with its report beside the decode alone, printed once both ran.
struct ReportRatio {
    double decode = 0, report = 0;
    void print() const {
        if (decode > 0 && report > 0)
            fprintf(stderr,
                    "FlexRay decode with report / decode alone: %.2f (%.0f M changes/s with, %.0f M alone)\n",
                    report / decode, report / 1e6, decode / 1e6);
    }
} g_report;

// The defaults with the configured 10 Mbit/s, as after the dialog's OK.
void BM_FlexRayDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 0x05; // RxD, rate as configured
    ctx.settingWords[0] = 1000 << 16;
    const double rate = g_bench.decode(state, ctx);
    g_report.decode = rate;
    g_report.print();
}
BENCHMARK(BM_FlexRayDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a report name: the rows of every frame written as well.
void BM_FlexRayDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 0x05;
    ctx.settingWords[0] = 1000 << 16;
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_flexray_%d", int(getpid()));
    g_report.report = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(g_report.report);
    g_report.print();
}
BENCHMARK(BM_FlexRayDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the RxD line walked with the sample cursor.
void BM_FlexRayCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_FlexRayCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_FlexRayCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_FlexRayCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
