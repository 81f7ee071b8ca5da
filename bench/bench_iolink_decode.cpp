// The IO-Link decoder over 10^7 level changes of C/Q traffic (8E1 at
// 38400 bit/s sampled at 100 MHz, master messages and device replies with
// their gaps) against a plain walk of the same changes with the plug-ins'
// sample cursor, the time of the frame-format detection, and the whole
// Analysis with the Overview report beside the character pass alone. Items
// are level changes; the ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/iolink/IOLinkTexts.h"
#include "plugins/iolink/VkIOLink.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr double kBit = 2604.1667;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(3);
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        c.set(0, 1);
        double t = 200000;
        auto ch = [&](uint8_t v) {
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
            bit(ones & 1);
            bit(1);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            for (int i = 0, n = 2 + int(rng() % 4); i < n; ++i)
                ch(uint8_t(rng()));
            t += 20 * kBit;
            for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
                ch(uint8_t(rng()));
            t += 40 * kBit;
        }
        c.tail = int64_t(t + 100 * kBit);
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::DecodeWalkRatio g_ratio("IO-Link character pass", "level changes");
DecodeDataSetting g_ctx{};
int32_t g_abort = 0;

void setUp() {
    benchhost::initDecodeContext(g_ctx, capture(), sampleState, kRate, &g_abort);
    g_ctx.settingWords[iolink::kTimingWord] = 30 | 10 << 16;
}

void BM_IOLinkCharacterPass(benchmark::State& state) {
    setUp();
    const UartFrameParams format = {38400, 1, 8, 2, 1, 0, 0};
    VkIOLink dec;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        capture().last = 0;
        dec.itemCodes().reset();
        dec.itemPositions().reset();
        g_ctx.progress = 0;
        dec.characterPass(&g_ctx, &format);
        dec.itemCodes().finish();
        dec.itemPositions().finish();
        benchmark::DoNotOptimize(dec.itemCodes().count());
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["items"] = double(dec.itemCodes().count());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    g_ratio.setDecode(s > 0 ? double(runs) * double(capture().pos.size()) / s : 0);
}
BENCHMARK(BM_IOLinkCharacterPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IOLinkCursorWalk(benchmark::State& state) {
    setUp();
    g_ratio.setWalk(benchhost::runCursorWalk(state, g_ctx, capture(), {0}));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_IOLinkCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis as the plug-in runs it: detection, character pass, the views and
// the Overview report (its text handed to a host that only counts it),
// beside the character pass alone.
int64_t g_reportBytes = 0;
int32_t countReport(const char*, uint32_t length) {
    g_reportBytes += length;
    return 1;
}
benchhost::DecodeWalkRatio g_analysisRatio("IO-Link Analysis (detection, Overview report) / character pass",
                                           "level changes");

void BM_IOLinkCharacterPassAlone(benchmark::State& state) {
    setUp();
    const UartFrameParams format = {38400, 1, 8, 2, 1, 0, 0};
    VkIOLink dec;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        capture().last = 0;
        dec.itemCodes().reset();
        dec.itemPositions().reset();
        g_ctx.progress = 0;
        dec.characterPass(&g_ctx, &format);
        dec.itemCodes().finish();
        dec.itemPositions().finish();
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    g_analysisRatio.setWalk(s > 0 ? double(runs) * double(capture().pos.size()) / s : 0);
}
BENCHMARK(BM_IOLinkCharacterPassAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IOLinkAnalysis(benchmark::State& state) {
    setUp();
    g_ctx.reportTextCallback = countReport;
    snprintf(g_ctx.reportName, sizeof g_ctx.reportName, "bench_iolink"); // no name, no report
    g_ctx.settingWords[iolink::kModeWord] = iolink::kOverview;
    // The bench runs this more than once: count only this run's text.
    g_reportBytes = 0;
    VkIOLink dec;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    int32_t items = 0;
    for (auto _ : state) {
        capture().last = 0;
        g_ctx.progress = 0;
        items = iolink::analysis(&dec, &g_ctx);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["items"] = double(items);
    state.counters["report MB"] = double(g_reportBytes) / double(runs) / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    const double rate = s > 0 ? double(runs) * double(capture().pos.size()) / s : 0;
    g_analysisRatio.setDecode(rate);
    g_ratio.setReport(rate);
}
BENCHMARK(BM_IOLinkAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();

// The detection as Analysis runs it: its time over the whole capture.
void BM_IOLinkDetection(benchmark::State& state) {
    setUp();
    VkIOLink dec;
    UartFrameParams f{};
    for (auto _ : state) {
        capture().last = 0;
        dec.detect(&g_ctx, &f);
        benchmark::ClobberMemory();
    }
    fprintf(stderr, "IO-Link detection: %.0f bit/s, %d data bits, parity %d, idle %s\n", f.baud,
            int(f.dataBits), int(f.parity), f.idleHigh != 0 ? "high" : "low");
}
BENCHMARK(BM_IOLinkDetection)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
