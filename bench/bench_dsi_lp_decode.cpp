// The MIPI DSI plug-in's Analysis over 10^7 level changes of LPDT traffic
// (escape mode, long packets of 32 bytes) and of 4-lane HS bursts, each
// beside a plain cursor walk over the same changes, and the LPDT Analysis
// with its report beside the decode alone; rates are in level changes per
// second and the ratio of each pair is printed.
#include "DecodeBenchHost.h"
#include "DphyBenchCapture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr size_t kChanges = 10000000;
constexpr int64_t kRate = 200000000;
using Capture = benchhost::ChangeCapture;

using dphybench::Writer;

Capture& lpdtCapture() {
    static Capture c = [] {
        Capture c;
        Writer w{c};
        std::mt19937 rng(246);
        w.lp(3, 100);
        while (c.pos.size() < kChanges) {
            w.lp(3, 40);
            w.lp(2), w.lp(0), w.lp(1), w.lp(0);
            for (int i = 7; i >= 0; --i) { // LPDT, as sent
                w.lp(0xE1 >> i & 1 ? 2 : 1);
                w.lp(0);
            }
            w.byte(0x29), w.byte(32), w.byte(0), w.byte(0x3F);
            for (int i = 0; i < 34; ++i)
                w.byte(uint8_t(rng()));
            w.lp(2);
            w.lp(3, 40);
        }
        c.tail = w.t + 100;
        return c;
    }();
    return c;
}

Capture& hsCapture() {
    static Capture c = [] {
        Capture c;
        Writer w{c};
        std::mt19937 rng(247);
        w.lp(3, 100);
        std::vector<uint8_t> bytes(256); // 64 bytes a lane
        while (c.pos.size() < kChanges) {
            for (uint8_t& x : bytes)
                x = uint8_t(rng());
            w.hsBurst(4, bytes);
        }
        c.tail = w.t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<lpdtCapture> g_lpdt("MIPI DSI LPDT", "VqMipiDsiLP64.so", kRate);
benchhost::AnalysisBench<hsCapture> g_hs("MIPI DSI HS 4 lanes", "VqMipiDsiLP64.so", kRate);

template <auto capture>
void setUp(benchhost::AnalysisBench<capture>& bench, DecodeDataSetting& ctx, bool hs) {
    bench.init(ctx);
    for (int r = 0; r < 7; ++r)
        ctx.roleChannels[r] = r;
    ctx.settingWords[0] = hs ? 0x31 : 0x3; // packets (and 4 lanes)
    ctx.settingsFlags = hs ? 0x197 : 0x1;
}

double g_decodeAlone = 0; // the LPDT decode's rate, for the report's ratio

template <auto capture>
double analysis(benchmark::State& state, benchhost::AnalysisBench<capture>& bench, bool hs) {
    DecodeDataSetting ctx;
    if (!bench.initPlugin(state, ctx, false))
        return 0;
    setUp(bench, ctx, hs);
    return bench.decode(state, ctx);
}

template <auto capture>
void walk(benchmark::State& state, benchhost::AnalysisBench<capture>& bench, bool hs,
          std::initializer_list<int> channels) {
    DecodeDataSetting ctx;
    setUp(bench, ctx, hs);
    bench.walk(state, ctx, channels);
}

// Analysis with a report over the LPDT capture; its rate against the decode alone.
void BM_DsiLpdtAnalysisWithReport(benchmark::State& state) {
    DecodeDataSetting ctx;
    if (!g_lpdt.initPlugin(state, ctx, false))
        return;
    setUp(g_lpdt, ctx, false);
    snprintf(ctx.reportName, sizeof ctx.reportName, "DsiBenchReport%d", int(getpid()));
    const double rate = benchhost::runAnalysis(state, g_lpdt.plugin().analysis, ctx, lpdtCapture());
    g_lpdt.ratio().setReport(rate);
    if (g_decodeAlone > 0)
        fprintf(stderr,
                "MIPI DSI LPDT with report / decode alone: %.2f (%.0f M changes/s with it, %.0f M without)\n",
                rate / g_decodeAlone, rate / 1e6, g_decodeAlone / 1e6);
}

void BM_DsiLpdtAnalysis(benchmark::State& s) {
    if (const double rate = analysis(s, g_lpdt, false); rate > 0)
        g_decodeAlone = rate;
}
void BM_DsiLpdtCursorWalk(benchmark::State& s) {
    walk(s, g_lpdt, false, {0, 1});
}
void BM_DsiHsAnalysis(benchmark::State& s) {
    analysis(s, g_hs, true);
}
void BM_DsiHsCursorWalk(benchmark::State& s) {
    walk(s, g_hs, true, {0, 1, 2, 3, 4, 5, 6});
}

BENCHMARK(BM_DsiLpdtAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DsiLpdtAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DsiLpdtCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DsiHsAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DsiHsCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
