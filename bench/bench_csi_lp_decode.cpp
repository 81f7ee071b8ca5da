// The MIPI CSI plug-in's Analysis over 10^7 level changes of 2-lane HS
// bursts (a RAW8 long packet of 122 bytes each), beside a plain cursor walk
// over the same changes, the bare callback scan and the MIPI DSI plug-in on
// the same waveform; rates are in level changes per second, and the CSI
// decode against the walk (the goal: half of it) is printed with all three.
#include "DecodeBenchHost.h"
#include "DphyBenchCapture.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kChanges = 10000000;
constexpr int64_t kRate = 200000000;
constexpr int kLanes = 2;
using Capture = benchhost::ChangeCapture;

Capture& csiCapture() {
    static Capture c = [] {
        Capture c;
        dphybench::Writer w{c};
        std::mt19937 rng(285);
        w.lp(3, 100);
        std::vector<uint8_t> packet(128); // 64 bytes a lane
        const int count = int(packet.size()) - 6;
        while (c.pos.size() < kChanges) {
            packet[0] = 0x2A; // RAW8
            packet[1] = uint8_t(count);
            packet[2] = uint8_t(count >> 8);
            packet[3] =
                dsi::headerEcc(uint32_t(packet[0]) | uint32_t(packet[1]) << 8 | uint32_t(packet[2]) << 16);
            for (int k = 0; k < count; ++k)
                packet[size_t(4 + k)] = uint8_t(rng());
            const uint16_t crc = dsi::packetChecksum(&packet[4], count);
            packet[size_t(4 + count)] = uint8_t(crc);
            packet[size_t(5 + count)] = uint8_t(crc >> 8);
            w.hsBurst(kLanes, packet);
        }
        c.tail = w.t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<csiCapture> g_csi("MIPI CSI HS 2 lanes", "VqMipiCSILP64.so", kRate);
benchhost::AnalysisBench<csiCapture> g_dsi("MIPI DSI on the CSI HS 2 lanes", "VqMipiDsiLP64.so", kRate);
double g_csiRate = 0, g_dsiRate = 0, g_walkRate = 0;

void setUp(benchhost::AnalysisBench<csiCapture>& bench, DecodeDataSetting& ctx) {
    bench.init(ctx);
    for (int r = 0; r < 7; ++r)
        ctx.roleChannels[r] = r;
    ctx.settingWords[0] = 0x1 | (kLanes - 1) << 4; // packets, two lanes
    ctx.settingsFlags = 0x197;                     // saved by the dialog, HS group on
}

double analysis(benchmark::State& state, benchhost::AnalysisBench<csiCapture>& bench) {
    DecodeDataSetting ctx;
    if (!bench.initPlugin(state, ctx, false))
        return 0;
    setUp(bench, ctx);
    return bench.decode(state, ctx);
}

void summary() {
    if (g_csiRate > 0 && g_dsiRate > 0 && g_walkRate > 0)
        fprintf(stderr,
                "MIPI CSI HS 2 lanes: CSI %.1f M changes/s, DSI %.1f M, cursor walk %.1f M; CSI / walk %.2f "
                "(goal 0.50), CSI / DSI %.2f\n",
                g_csiRate / 1e6, g_dsiRate / 1e6, g_walkRate / 1e6, g_csiRate / g_walkRate,
                g_csiRate / g_dsiRate);
}

void BM_CsiHsAnalysis(benchmark::State& s) {
    g_csiRate = analysis(s, g_csi);
    summary();
}
void BM_CsiHsDsiAnalysis(benchmark::State& s) {
    g_dsiRate = analysis(s, g_dsi);
    summary();
}
void BM_CsiHsCursorWalk(benchmark::State& s) {
    DecodeDataSetting ctx;
    setUp(g_csi, ctx);
    g_walkRate = benchhost::runCursorWalk(s, ctx, csiCapture(), {0, 1, 2, 3, 4});
    g_csi.ratio().setWalk(g_walkRate);
    summary();
}
void BM_CsiHsCallbackScan(benchmark::State& s) {
    g_csi.scan(s);
}

BENCHMARK(BM_CsiHsAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsiHsDsiAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsiHsCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsiHsCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
