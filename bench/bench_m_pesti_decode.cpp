// The M-PESTI decoder's Analysis over 10^7 level changes of bus traffic
// (250000 baud at 10 MHz: initiator breaks, discovery payloads with
// endpoints and padding, virtual-wire exchanges, broadcasts) against a plain
// walk of the same changes with the plug-ins' sample cursor, and Analysis
// with the detail report beside the decode alone. Items are level changes;
// the ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/m_pesti/VkMPESTI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 10000000;
constexpr double kBit = 39.936;

using Capture = benchhost::ChangeCapture;

uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint8_t c = 0;
    for (uint8_t b : bytes)
        c = mpesti::crc8Step(c, b);
    return c;
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(5);
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        c.set(0, 1);
        double t = 1000;
        auto byte = [&](uint8_t v) {
            int ones = 0;
            auto bit = [&](int b) {
                c.set(int64_t(t), uint8_t(b));
                t += kBit;
            };
            bit(0);
            for (int i = 0; i < 8; ++i) {
                ones += (v >> i) & 1;
                bit((v >> i) & 1);
            }
            bit((ones & 1) ^ 1);
            bit(1);
            t += kBit;
        };
        auto brk = [&] {
            c.set(int64_t(t), 0);
            t += 50e-6 * kRate;
            c.set(int64_t(t), 1);
            t += 3 * kBit;
        };
        while (int64_t(c.pos.size()) < kChanges) {
            brk();
            switch (rng() % 3) {
            case 0: {
                const int eps = int(rng() % 3);
                std::vector<uint8_t> b = {0x00, 0x01, 0x00, 0x06, 0x11};
                for (int i = 0; i < 6; ++i)
                    b.push_back(uint8_t(rng()));
                b.push_back(uint8_t(eps));
                b.push_back(0);
                for (int i = 0; i < 5 * eps + 2; ++i)
                    b.push_back(uint8_t(rng()));
                while (b.size() < 48)
                    b.push_back(0);
                b.push_back(crc8(b));
                for (uint8_t x : b)
                    byte(x);
                break;
            }
            case 1:
                byte(0x01);
                byte(uint8_t(rng()));
                byte(uint8_t(rng()));
                break;
            default:
                byte(0xFF);
                byte(uint8_t(rng() % 2));
                break;
            }
            t += 20 * kBit;
        }
        c.tail = int64_t(t + 100 * kBit);
        return c;
    }();
    return c;
}

// The decoder is linked in; the plug-in file is never loaded.
benchhost::AnalysisBench<capture> g_bench("M-PESTI Analysis", "VqMPESTI64.so", kRate, "level changes");
DecodeDataSetting g_ctx{};
VkMPESTI g_decoder;

int32_t analysis(DecodeDataSetting* context) {
    return g_decoder.analysis(context);
}

void setUp() {
    g_bench.init(g_ctx);
    g_ctx.settingWords[mpesti::kRangeWord] = 1 << 16 | 1 << 20;
}

void BM_MPestiAnalysis(benchmark::State& state) {
    setUp();
    g_bench.decode(state, g_ctx, analysis);
}
BENCHMARK(BM_MPestiAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MPestiCursorWalk(benchmark::State& state) {
    setUp();
    g_bench.walk(state, g_ctx, {0});
}
BENCHMARK(BM_MPestiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the detail report (its text handed to a host that only
// counts it) beside the decode alone in the same run.
int64_t g_reportBytes = 0;
int32_t countReport(const char*, uint32_t length) {
    g_reportBytes += length;
    return 1;
}
benchhost::DecodeWalkRatio g_reportRatio("M-PESTI Analysis with the detail report / decode alone",
                                         "level changes");

void BM_MPestiDecodeAlone(benchmark::State& state) {
    setUp();
    g_reportRatio.setWalk(benchhost::runAnalysis(state, analysis, g_ctx, capture()));
}
BENCHMARK(BM_MPestiDecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MPestiAnalysisDetailReport(benchmark::State& state) {
    setUp();
    g_ctx.reportTextCallback = countReport;
    std::strcpy(g_ctx.reportName, "mpesti");
    g_ctx.settingWords[mpesti::kColourWord] = int32_t(0x01312564u); // "Detail Report" on
    g_reportBytes = 0;
    const double reportRate = benchhost::runAnalysis(state, analysis, g_ctx, capture());
    g_reportRatio.setDecode(reportRate);
    g_bench.ratio().setReport(reportRate);
    state.counters["report MB"] = double(g_reportBytes) / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_MPestiAnalysisDetailReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
