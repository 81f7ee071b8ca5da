// The UFCS plug-in's Analysis, with the line detection (BM_UfcsDecodeWithReport: and its report), over
// 10^7 level changes of two-direction traffic (random control, data and
// user-defined messages at 115200 bit/s, Tx on channel 0 and Rx on channel 1
// taking turns, 1 to 3 ms apart) at 50 MHz, in level changes per second,
// beside its floors: the sample-cursor walk of both lines and the bare
// callback scan. Goal: half of the walk's rate, read from
// BM_UfcsDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int64_t kUfcsRate = 50000000;
constexpr size_t kUfcsChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(334);
        const double bit = double(kUfcsRate) / 115200;
        uint8_t lines = 3; // both idle high
        double t = 0;
        c.set(0, lines);
        t = 100000;
        auto frame = [&](int line, uint32_t value) {
            const uint8_t mask = uint8_t(1u << line);
            for (int k = 0; k < 10; ++k) {
                const int level = k == 0 ? 0 : k == 9 ? 1 : int(value >> (k - 1)) & 1;
                const uint8_t next = uint8_t(level ? lines | mask : lines & ~mask);
                if (next != lines) {
                    lines = next;
                    c.set(int64_t(t + k * bit), lines);
                }
            }
            t += 10 * bit;
        };
        while (c.pos.size() < kUfcsChanges) {
            const int line = int(rng() % 2);
            const uint32_t type = rng() % 3;
            std::vector<uint32_t> bytes = {0xAA, uint32_t(rng() & 0xF0) | 0x01, 0x08 | type};
            if (type == 0) {
                bytes.push_back(rng() % 16);
            } else if (type == 1) {
                const uint32_t n = rng() % 17;
                bytes.push_back(1 + rng() % 11);
                bytes.push_back(n);
                for (uint32_t i = 0; i < n; ++i)
                    bytes.push_back(rng() & 0xFF);
            } else {
                const uint32_t n = rng() % 9;
                bytes.push_back(rng() & 0xFF);
                bytes.push_back(rng() & 0xFF);
                bytes.push_back(n);
                for (uint32_t i = 0; i < n; ++i)
                    bytes.push_back(rng() & 0xFF);
            }
            bytes.push_back(rng() & 0xFF); // CRC
            for (uint32_t b : bytes)
                frame(line, b);
            t += double(kUfcsRate) * (1 + (rng() % 2000) / 1000.0) / 1000.0;
        }
        c.tail = int64_t(t) + 1000;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("UFCS", "VqUFCS64.so", kUfcsRate);

// A report name makes Analysis write its report, as a decoded row does.
void ufcsNameReport(DecodeDataSetting& ctx) {
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_ufcs");
}

// The decode alone: no report named.
void BM_UfcsDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_UfcsDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with its report, for the table's column beside the decode alone.
void BM_UfcsDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ufcsNameReport(ctx);
    g_bench.ratio().setReport(benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture()));
}
BENCHMARK(BM_UfcsDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_UfcsCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_UfcsCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_UfcsCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_UfcsCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_UfcsDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ufcsNameReport(ctx);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1}, "UFCS");
}
BENCHMARK(BM_UfcsDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
