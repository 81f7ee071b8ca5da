// The Qi plug-in's Analysis, alone and with its report, over 10^7 level
// changes of random Qi packets on channel 0 (11 to 25 preamble bits, a header
// of every length class, its message bytes and checksum, each byte 11 bi-phase
// bits at 2 kbit/s, a few milliseconds of quiet line between packets) at
// 1 MHz, in level changes per second, beside its floors: the sample-cursor
// walk of the line and the bare callback scan. Goal: half of the walk's
// rate, read from BM_QiDecodeBesideWalk, which runs the decode and the walk in
// the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kQiRate = 1000000; // one sample a microsecond
constexpr int64_t kQiHalfBit = kQiRate / 4000;
constexpr size_t kQiChanges = 10000000;

using Capture = benchhost::ChangeCapture;

int qiBenchLength(int h) {
    if (h <= 0x1F)
        return 1;
    if (h <= 0x7F)
        return 2 + (h - 32) / 16;
    if (h <= 0xDF)
        return 8 + (h - 128) / 8;
    return 20 + (h - 224) / 4;
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(335);
        int64_t t = 0;
        int level = 1;
        auto toggle = [&] {
            level ^= 1;
            c.set(t, level);
        };
        auto bit = [&](int v) {
            toggle();
            t += kQiHalfBit;
            if (v)
                toggle();
            t += kQiHalfBit;
        };
        auto byte = [&](uint32_t b) {
            bit(0);
            for (int k = 0; k < 8; ++k)
                bit(int(b >> k) & 1);
            bit(__builtin_popcount(b) & 1 ? 0 : 1);
            bit(1);
        };
        static const int kHeaders[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x51,
                                       0x71, 0x81, 0x18, 0x28, 0xA4, 0xE2};
        c.set(0, 1);
        t = 2000;
        while (c.pos.size() < kQiChanges) {
            const int preamble = 11 + int(rng() % 15);
            for (int i = 0; i < preamble; ++i)
                bit(1);
            const uint32_t header = uint32_t(kHeaders[rng() % (sizeof kHeaders / sizeof kHeaders[0])]);
            uint32_t checksum = header;
            byte(header);
            for (int i = 0; i < qiBenchLength(int(header)); ++i) {
                const uint32_t b = rng() & 0xFF;
                checksum ^= b;
                byte(b);
            }
            byte(checksum);
            toggle();
            t += 3000 + int64_t(rng() % 10000);
        }
        c.set(t, level);
        c.tail = t + 10;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Qi", "VqQi64.so", kQiRate);

// A report name makes Analysis write its report, as a decoded row does.
void qiNameReport(DecodeDataSetting& ctx) {
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_qi");
}

void BM_QiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_QiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_QiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_qi");
}
BENCHMARK(BM_QiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_QiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_QiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_QiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_QiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_QiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    qiNameReport(ctx);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "Qi");
}
BENCHMARK(BM_QiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
