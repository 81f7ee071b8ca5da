// The M-Bus decoder's sampling and telegram framing over 10^7 level changes
// of 2400 bit/s traffic at 1 MHz (long frames of random user data with
// their checksum, a short request between them), in level changes per
// second, beside a plain walk of the same changes with the plug-ins' sample
// cursor. Goal: half of the walk's rate; the ratio is printed.
// Then Analysis with the advanced report over the same changes beside the
// decode alone; goal: half its rate.
#include "DecodeBenchHost.h"
#include "plugins/mbus/VkMBus.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kRate = 1000000;
constexpr double kBit = double(kRate) / 2400.0;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(13757);
        double t = 0;
        auto level = [&](int v, double bits) {
            c.set(int64_t(t + 0.5), uint8_t(v));
            t += bits * kBit;
        };
        auto character = [&](uint8_t b) {
            level(0, 1);
            for (int i = 0; i < 8; ++i)
                level((b >> i) & 1, 1);
            level(1, 1 + double(rng() % 3)); // stop and a short gap
        };
        c.set(0, 1);
        level(1, 20);
        while (c.pos.size() < kChanges) {
            for (uint8_t b : {0x10, 0x5B, 0xFE, 0x59, 0x16})
                character(b);
            level(1, 30);
            std::vector<uint8_t> data(4 + rng() % 40);
            for (uint8_t& b : data)
                b = uint8_t(rng());
            const uint8_t l = uint8_t(3 + data.size());
            std::vector<uint8_t> f = {0x68, l, l, 0x68, 0x08, 0xFE, 0x72};
            f.insert(f.end(), data.begin(), data.end());
            uint8_t sum = 0;
            for (size_t i = 4; i < f.size(); ++i)
                sum = uint8_t(sum + f[i]);
            f.push_back(sum);
            f.push_back(0x16);
            for (uint8_t b : f)
                character(b);
            level(1, 30);
        }
        c.tail = int64_t(t);
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("M-Bus", nullptr, kRate);

void initContext(DecodeDataSetting& ctx) {
    g_bench.init(ctx);
    ctx.roleCount = 1;
    ctx.settingWords[mbus::kWordMode] = int32_t(uint32_t(mbus::kPolarityIdleHigh) << 18);
    ctx.settingWords[mbus::kWordRate] = 2400;
}

VkMBus* g_decoder = new VkMBus;
// The decoder goes at exit: its spill files with it.
struct DecoderEnd {
    ~DecoderEnd() { delete g_decoder; }
} g_decoderEnd;
int32_t analysis(DecodeDataSetting* context) {
    return g_decoder->analysis(context);
}

// Analysis with the advanced report beside the decode alone.
double g_decodeRate = 0, g_reportRate = 0;
void printReportRatio() {
    if (g_decodeRate > 0 && g_reportRate > 0)
        fprintf(stderr,
                "M-Bus Analysis with advanced report / decode alone: %.2f (%.0f M changes/s, %.0f M)\n",
                g_reportRate / g_decodeRate, g_reportRate / 1e6, g_decodeRate / 1e6);
}

void BM_MBusDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    initContext(ctx);
    g_decodeRate = g_bench.decode(state, ctx, analysis);
    printReportRatio();
}
BENCHMARK(BM_MBusDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the advanced report, written into its named section.
void BM_MBusAdvancedReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    initContext(ctx);
    ctx.settingWords[mbus::kWordMode] |= int32_t(mbus::kModeAdvanced);
    snprintf(ctx.reportName, sizeof ctx.reportName, "MBUSBENCH%d", int(getpid()));
    g_reportRate = benchhost::runAnalysis(state, analysis, ctx, capture());
    g_decoder->section.close(); // read by no host, which would unlink it
    g_bench.ratio().setReport(g_reportRate);
    printReportRatio();
}
BENCHMARK(BM_MBusAdvancedReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_MBusCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    initContext(ctx);
    g_bench.walk(state, ctx, {0});
}
BENCHMARK(BM_MBusCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
