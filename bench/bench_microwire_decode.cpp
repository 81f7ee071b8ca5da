// The Microwire plug-in's decode through its Analysis export, over 10^7 level
// changes of sequential READ traffic on a 93xx46A (7 address bits, 8-bit
// words, 32 words a read, 2 MHz clock sampled at 100 MHz) under the default
// settings, beside a plain walk of the same changes with the plug-ins'
// sample cursor and the bare callback scan. Goal: half of the walk's rate.
// Then the Analysis with its report (8-column layout, four rows a read)
// beside the decode alone. Goal: at least half the decode's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 25; // half a clock period in samples

using Capture = benchhost::ChangeCapture;

// CS bit 0, CLK bit 1, DI bit 2, DO bit 3.
Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        std::mt19937 rng(9346);
        int64_t t = 0;
        c.pos.push_back(0);
        c.levels.push_back(0);
        t = 1000;
        while (int64_t(c.pos.size()) < kChanges) {
            c.set(t, 1); // CS
            t += kHalf;
            const uint32_t address = rng() & 0x7F;
            std::vector<uint8_t> di, dout;
            for (int b : {1, 1, 0})
                di.push_back(uint8_t(b));
            for (int i = 6; i >= 0; --i)
                di.push_back(uint8_t((address >> i) & 1));
            dout.assign(di.size(), 0);
            dout.push_back(0); // the dummy zero
            for (int w = 0; w < 32; ++w) {
                const uint32_t v = rng() & 0xFF;
                for (int i = 7; i >= 0; --i)
                    dout.push_back(uint8_t((v >> i) & 1));
            }
            di.resize(dout.size(), 0);
            for (size_t k = 0; k < di.size(); ++k) {
                const uint8_t data = uint8_t(1 | di[k] << 2 | dout[k] << 3);
                c.set(t, data);
                t += kHalf;
                c.set(t, data | 2);
                t += kHalf;
            }
            c.set(t, 1);
            t += kHalf;
            c.set(t, 0);
            t += 4 * kHalf;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 1000;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Microwire", "VqMicrowire64.so", kRate);

double g_microwireDecodeRate = 0;
int64_t g_microwireReportBytes = 0;
int32_t countMicrowireReport(const char* text, uint32_t length) {
    if (text)
        g_microwireReportBytes += length;
    return 1;
}

void BM_MicrowireDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_microwireDecodeRate = g_bench.decode(state, ctx);
}
BENCHMARK(BM_MicrowireDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the report written to a counting text sink.
void BM_MicrowireAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = countMicrowireReport;
    strcpy(ctx.reportName, "MWBENCH");
    g_microwireReportBytes = 0;
    const double rate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(rate);
    state.counters["report_bytes"] = double(g_microwireReportBytes) / double(state.iterations());
    if (g_microwireDecodeRate > 0) {
        state.counters["ratio_to_decode"] = rate / g_microwireDecodeRate;
        fprintf(stderr, "Microwire Analysis with report / decode alone: %.2f\n", rate / g_microwireDecodeRate);
    }
}
BENCHMARK(BM_MicrowireAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the four lines walked with the sample cursor.
void BM_MicrowireCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2, 3});
}
BENCHMARK(BM_MicrowireCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_MicrowireCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_MicrowireCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
