// The MDIO plug-in's Analysis over 10^7 level changes of MDIO frames (MDC at
// 2.5 MHz, sampled at 100 MHz; random clause 22 and clause 45 frames, MDC
// stopped a few bit times between them), in level changes per second beside
// a plain cursor walk of the same changes and the bare callback scan; and the
// Analysis with its report beside the decode alone. Goals: the decode at
// least half the walk's rate, the decode with its report at least half the
// decode's; both ratios are printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kMdioRate = 100000000;
constexpr int64_t kMdioHalf = 20;
constexpr size_t kMdioChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(281);
        int64_t t = 0;
        int mdio = 1;
        c.set(t, uint8_t(mdio << 1));
        t += 100;
        auto bit = [&](int b) {
            mdio = b;
            c.set(t, uint8_t(mdio << 1)); // MDC falls, MDIO set
            c.set(t + kMdioHalf, uint8_t(1 | mdio << 1));
            t += 2 * kMdioHalf;
        };
        auto field = [&](uint32_t v, int width) {
            for (int b = width - 1; b >= 0; --b)
                bit(int((v >> b) & 1));
        };
        while (c.pos.size() < kMdioChanges) {
            const uint32_t r = uint32_t(rng());
            const bool c45 = (r & 1) != 0;
            for (int i = 0; i < 32; ++i)
                bit(1);
            field(c45 ? 0 : 1, 2);
            field(c45 ? (r >> 1) & 3 : 1 + ((r >> 1) & 1), 2);
            field((r >> 3) & 31, 5);
            field((r >> 8) & 31, 5);
            field(2, 2);
            field(r >> 16, 16);
            c.set(t, uint8_t(2)); // MDC stopped low, MDIO released
            mdio = 1;
            t += 4 * 2 * kMdioHalf;
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("MDIO", "VqMDIO64.so", kMdioRate);
double g_decodeRate = 0;

void BM_MdioDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_decodeRate = g_bench.decode(state, ctx);
}
BENCHMARK(BM_MdioDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

int64_t g_reportBytes = 0;
int32_t countMdioReport(const char* text, uint32_t length) {
    if (text)
        g_reportBytes += length;
    return 1;
}

// The same Analysis writing its report (one row a frame) through the host's
// report callback; the ratio is read against the decode alone.
void BM_MdioDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    ctx.reportTextCallback = countMdioReport;
    strcpy(ctx.reportName, "MDIOBENCH");
    g_reportBytes = 0;
    const double rate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(rate);
    state.counters["report_MB"] = double(g_reportBytes) / 1e6 / double(state.iterations());
    if (g_decodeRate > 0)
        fprintf(stderr, "MDIO decode with report / decode alone: %.2f (%.0f M changes/s with the report)\n",
                rate / g_decodeRate, rate / 1e6);
}
BENCHMARK(BM_MdioDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_MdioCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_MdioCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_MdioCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_MdioCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
