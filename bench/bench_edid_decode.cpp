// The EDID/DDC plug-in's decode through its Analysis export, over 10^7 level
// changes of 100 kHz DDC traffic (E-DDC segment writes, EDID block reads from
// an offset, HDCP register reads, SCDC register reads, current-address reads)
// sampled at 10 MHz, the quick set-up's rate, on its defaults; beside the
// bare callback scan and a plain walk of the same changes with the plug-ins'
// sample cursor, and the decode with its report beside the decode alone
// (goal: half its rate). Items are level changes; the ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kDdcChanges = 10000000;
constexpr int64_t kDdcRate = 10000000;
constexpr int64_t kDdcHalf = 50; // 100 kHz at 10 MHz

benchhost::ChangeCapture& ddcCapture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kDdcChanges + 256);
        c.levels.reserve(kDdcChanges + 256);
        std::mt19937 rng(278);
        c.set(0, 3);
        benchhost::TwoWireWriter bus{c, kDdcHalf};
        while (int64_t(c.pos.size()) < kDdcChanges) {
            bus.t += 4 * kDdcHalf;
            const uint32_t kind = rng() % 5;
            bus.start();
            if (kind == 0) { // a segment pointer, then a block from an offset
                bus.byte(0x60, 0);
                bus.byte(rng() % 2, 0);
                bus.start();
            }
            if (kind <= 1) {
                bus.byte(0xA0, 0);
                bus.byte(uint8_t(rng() % 2 * 0x80), 0);
                bus.start();
                bus.byte(0xA1, 0);
                for (int i = 0; i < 128; ++i)
                    bus.byte(uint8_t(rng()), i == 127);
            } else if (kind == 2) { // an HDCP register
                bus.byte(0x74, 0);
                bus.byte(uint8_t(rng() % 2 ? 0x00 : 0x40), 0);
                bus.start();
                bus.byte(0x75, 0);
                for (int i = 0; i < 5; ++i)
                    bus.byte(uint8_t(rng()), i == 4);
            } else if (kind == 4) { // SCDC status registers
                bus.byte(0xA8, 0);
                bus.byte(uint8_t(rng() % 2 ? 0x40 : 0x50), 0);
                bus.start();
                bus.byte(0xA9, 0);
                for (int i = 0; i < 4; ++i)
                    bus.byte(uint8_t(rng()), i == 3);
            } else { // a current-address read
                bus.byte(0xA1, 0);
                for (int i = 0; i < 16; ++i)
                    bus.byte(uint8_t(rng()), i == 15);
            }
            bus.stop();
        }
        c.pos.resize(kDdcChanges);
        c.levels.resize(kDdcChanges);
        c.tail = c.pos.back() + kDdcHalf;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<ddcCapture> g_ddcBench("DDC(EDID) Analysis", "VqEDID64.so", kDdcRate, "level changes");

double g_ddcDecodeAlone = 0;
int64_t g_ddcReportBytes = 0;
int32_t ddcCountReport(const char* text, uint32_t length) {
    if (text)
        g_ddcReportBytes += length;
    return 1;
}

void BM_DdcDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (g_ddcBench.initPlugin(state, ctx))
        g_ddcDecodeAlone = g_ddcBench.decode(state, ctx);
}
BENCHMARK(BM_DdcDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DdcAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_ddcBench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = ddcCountReport;
    std::strcpy(ctx.reportName, "DDCBENCH");
    g_ddcReportBytes = 0;
    const double rate = benchhost::runAnalysis(state, g_ddcBench.plugin().analysis, ctx, ddcCapture());
    g_ddcBench.ratio().setReport(rate);
    state.counters["report_MB"] =
        state.iterations() ? double(g_ddcReportBytes) / 1e6 / double(state.iterations()) : 0;
    if (g_ddcDecodeAlone > 0)
        std::fprintf(stderr,
                     "DDC decode with report / decode alone: %.2f (%.1f M changes/s with report, %.1f M alone)\n",
                     rate / g_ddcDecodeAlone, rate / 1e6, g_ddcDecodeAlone / 1e6);
}
BENCHMARK(BM_DdcAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_DdcCursorWalk(benchmark::State& state) {
    g_ddcBench.walk(state, {0, 1});
}
BENCHMARK(BM_DdcCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every change read once through the bare host callback.
void BM_DdcCallbackScan(benchmark::State& state) {
    g_ddcBench.scan(state);
}
BENCHMARK(BM_DdcCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
