// The PECI plug-in's decode through its Analysis export, over 10^7 level
// changes of 2 Mbit/s PECI traffic sampled at 100 MHz (GetTemp, RdPkgConfig,
// WrPkgConfig and Ping messages with their replies, the bit times jittered
// by a sample), against a plain walk of the same changes with the plug-ins'
// sample cursor. Items are level changes; goal: half of the walk's rate.
// Analysis with the Normal and the Advance report is timed beside the decode
// alone; goal: at least half the decode's rate ("ratio_to_decode").
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kBit = 50; // 2 Mbit/s

uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint8_t c = 0;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = uint8_t(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
    }
    return c;
}

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        std::mt19937 rng(0x1EC1);
        int64_t t = 0;
        c.set(0, 0);
        auto bit = [&](int b) {
            const int64_t high = b ? 3 * kBit / 4 : kBit / 4;
            const int64_t j = int64_t(rng() % 3) - 1;
            c.set(t, 1);
            t += high + j;
            c.set(t, 0);
            t += kBit - high - j;
        };
        auto bytes = [&](const std::vector<uint8_t>& data) {
            for (uint8_t v : data)
                for (int i = 7; i >= 0; --i)
                    bit((v >> i) & 1);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            t += 20 * kBit;
            const uint8_t addr = uint8_t(0x30 + rng() % 8);
            std::vector<uint8_t> w, r;
            switch (rng() % 4) {
            case 0:
                w = {0x01};
                r = {uint8_t(rng()), uint8_t(rng())};
                break;
            case 1:
                w = {0xA1, 0x00, uint8_t(rng() % 40), 0x00, 0x00};
                r = {0x40, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
                break;
            case 2:
                w = {0xA5, 0x00, uint8_t(rng() % 40), 0x00, 0x00, uint8_t(rng()), uint8_t(rng())};
                w.push_back(crc8(w));
                r = {0x40};
                break;
            default:
                break; // Ping
            }
            const std::vector<uint8_t> header = {addr, uint8_t(w.size()), uint8_t(r.size())};
            bit(0);
            bit(0);
            bytes({addr});
            bit(0);
            std::vector<uint8_t> covered = header;
            covered.insert(covered.end(), w.begin(), w.end());
            bytes({header[1], header[2]});
            bytes(w);
            bytes({crc8(covered)});
            if (!w.empty()) {
                bytes(r);
                bytes({crc8(r)});
            }
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 40 * kBit;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("PECI", "VqPECI64.so", kRate);

double g_decodeRate = 0; // changes per second of the decode alone

int64_t g_reportBytes = 0;
int32_t countReport(const char*, uint32_t length) {
    g_reportBytes += length;
    return 1;
}

void BM_PeciDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    g_decodeRate = g_bench.decode(state, ctx);
}
BENCHMARK(BM_PeciDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the report written to a counting text sink; argument 1: Advance.
void BM_PeciAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    ctx.reportTextCallback = countReport;
    strcpy(ctx.reportName, "PECIBENCH");
    ctx.settingWords[0] = state.range(0) ? 0x100 : 0;
    const double rate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(rate);
    state.counters["report_bytes"] = double(g_reportBytes) / double(state.iterations());
    g_reportBytes = 0;
    if (g_decodeRate > 0)
        state.counters["ratio_to_decode"] = rate / g_decodeRate;
}
BENCHMARK(BM_PeciAnalysisWithReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_PeciCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_PeciCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_PeciCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_PeciCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
