// The MHL CBUS plug-in's decode through its Analysis export, over 10^7 level
// changes of CBUS traffic sampled at 100 MHz (1 Mbit/s biphase characters:
// DDC writes and reads, MSC commands, some NACKs and arbitration lows),
// against a plain walk of the same changes with the plug-ins' sample cursor.
// Items are level changes; goal: half of the walk's rate. Analysis with
// its report is measured beside the decode alone; goal: half its rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 50; // half-bit at 1 Mbit/s

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        std::mt19937 rng(0xCB05);
        int64_t t = 0;
        int level = 0;
        c.set(0, 0);
        auto half = [&](int v) {
            if (v != level) {
                c.set(t, uint8_t(v));
                level = v;
            }
            t += kHalf;
        };
        auto character = [&](int header, int control, int value, bool ack) {
            if (!level)
                half(1);
            for (int v : {0, 0, 0, 1})
                half(v);
            int bits[12] = {(header >> 1) & 1, header & 1, control};
            int ones = bits[0] + bits[1] + control;
            for (int i = 0; i < 8; ++i) {
                bits[3 + i] = (value >> (7 - i)) & 1;
                ones += bits[3 + i];
            }
            bits[11] = ones & 1;
            for (int b : bits) {
                const int l = level ^ 1;
                half(l);
                half(b ? l ^ 1 : l);
            }
            if (ack) {
                half(level ^ 1);
            } else {
                for (int i = 0; i < 4; ++i)
                    half(level);
            }
        };
        while (int64_t(c.pos.size()) < kChanges) {
            switch (rng() % 4) {
            case 0: // DDC write
                character(0, 1, 0x30, true);
                character(0, 0, 0xA0, true);
                character(0, 1, 0x33, true);
                character(0, 0, int(rng() & 0xFF), true);
                character(0, 1, 0x33, true);
                for (int i = 0; i < 4; ++i) {
                    character(0, 0, int(rng() & 0xFF), rng() % 16 != 0);
                    character(0, 1, 0x33, true);
                }
                character(0, 1, 0x51, true);
                break;
            case 1: // DDC short read
                character(0, 1, 0x30, true);
                character(0, 0, 0xA1, true);
                character(0, 1, 0x33, true);
                for (int i = 0; i < 4; ++i) {
                    character(0, 1, 0x50, true);
                    character(0, 0, int(rng() & 0xFF), true);
                }
                character(0, 1, 0x51, true);
                break;
            case 2: // MSC commands
                character(2, 1, 0x61, true);
                character(2, 0, int(rng() % 16), true);
                character(2, 1, 0x68, true);
                character(2, 0, 0x10, true);
                character(2, 0, int(rng() & 0x7F), true);
                break;
            default: // arbitration and a vendor character
                if (!level)
                    half(1);
                for (int i = 0; i < 2; ++i)
                    half(0);
                half(1);
                character(1, 0, int(rng() & 0xFF), true);
                break;
            }
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 40 * kHalf;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("CBUS", "VqCBUS64.so", kRate);

double g_decodeAlone = 0;

int64_t g_reportBytes = 0;
int32_t countReport(const char* text, uint32_t length) {
    if (text)
        g_reportBytes += length;
    return 1;
}

void BM_CbusDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    g_decodeAlone = g_bench.decode(state, ctx);
}
BENCHMARK(BM_CbusDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CbusAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = countReport;
    std::strcpy(ctx.reportName, "CBUSBENCH");
    ctx.displayRadix = VQ_RADIX_HEX;
    g_reportBytes = 0;
    const double rate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(rate);
    // Bytes of one pass.
    state.counters["report_MB"] =
        state.iterations() ? double(g_reportBytes) / 1e6 / double(state.iterations()) : 0;
    if (g_decodeAlone > 0)
        std::fprintf(
            stderr,
            "CBUS decode with report / decode alone: %.2f (%.0f M changes/s with report, %.0f M alone)\n",
            rate / g_decodeAlone, rate / 1e6, g_decodeAlone / 1e6);
}
BENCHMARK(BM_CbusAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_CbusCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_CbusCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_CbusCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_CbusCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
