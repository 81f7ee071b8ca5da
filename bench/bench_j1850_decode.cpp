// The SAE J1850 plug-in's Analysis over 10^7 level changes of VPW traffic at
// 10 MHz (frames of 4 to 11 random data bytes and their CRC, every other one
// with an NB and a two-byte IFR), in level changes per second, beside a
// plain walk of the same changes with the plug-ins' sample cursor. Goal: half
// of the walk's rate; the ratio is printed. The same Analysis with
// its report beside the decode alone; goal: half its rate.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kRate = 10000000;
constexpr int64_t kUs = 10; // samples a microsecond
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

uint8_t crc8(const std::vector<uint8_t>& bytes) {
    uint32_t r = 0xFF;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) {
            const uint32_t top = (r >> 7) & 1u;
            r = (r << 1) & 0xFFu;
            if (top != ((b >> i) & 1u))
                r ^= 0x1Du;
        }
    return uint8_t(~r);
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(1850);
        int64_t t = 0;
        int level = 0;
        auto pulse = [&](int v, int64_t us) {
            c.set(t, uint8_t(v));
            level = v;
            t += us * kUs;
        };
        auto bits = [&](std::vector<uint8_t> bytes) {
            bytes.push_back(crc8(bytes));
            for (uint8_t b : bytes)
                for (int i = 7; i >= 0; --i) {
                    const int v = level ^ 1, bit = (b >> i) & 1;
                    pulse(v, (v == 1) == (bit == 1) ? 64 : 128);
                }
        };
        c.set(0, 0);
        pulse(0, 500);
        for (int frame = 0; c.pos.size() < kChanges; ++frame) {
            pulse(1, 200); // SOF
            std::vector<uint8_t> data(4 + rng() % 8);
            for (uint8_t& b : data)
                b = uint8_t(rng());
            bits(data);
            if (frame % 2) {
                pulse(0, 200); // EOD
                pulse(1, 64);  // NB 1: an IFR with CRC
                bits({uint8_t(rng()), uint8_t(rng())});
            }
            pulse(0, 320); // EOF and IFS
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("J1850 VPW", "VqJ185064.so", kRate);

// The decode with its report beside the decode alone, printed once both ran.
struct ReportRatio {
    double decode = 0, report = 0;
    void print() const {
        if (decode > 0 && report > 0)
            fprintf(stderr,
                    "J1850 decode with report / decode alone: %.2f (%.0f M changes/s with, %.0f M alone)\n",
                    report / decode, report / 1e6, decode / 1e6);
    }
} g_report;

void BM_J1850Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_report.decode = g_bench.decode(state, ctx);
    g_report.print();
}
BENCHMARK(BM_J1850Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a report name: a row of every frame written as well.
void BM_J1850DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_j1850_%d", int(getpid()));
    g_report.report = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(g_report.report);
    g_report.print();
}
BENCHMARK(BM_J1850DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_J1850CursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_J1850CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_J1850CallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_J1850CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
