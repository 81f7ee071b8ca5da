// The UART frame decoder over 10^7 level changes of 8N1 traffic (random bytes
// at 1 Mbaud with gaps of 0 to 3 bits) sampled at 100 MHz, alone and with its
// report, against a plain walk of the same changes with the plug-ins' sample
// cursor. Items are level changes; the ratio is printed. Goal: at least 50 M
// changes/s.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/uart/VkUart.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
// 100 samples per bit for the decoder (0.9984 x rate / baud).
constexpr double kBaud = 998400;

// The capture as the host keeps it: the position of each change and the level
// of the Data line (bit 0) from there on.
using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 256);
        c.levels.reserve(kChanges + 256);
        std::mt19937 rng(9600);
        int64_t t = 0;
        c.pos.push_back(0);
        c.levels.push_back(1);
        t = 2000;
        uint8_t level = 1;
        auto hold = [&](uint8_t l, int64_t n) {
            if (l != level) {
                c.pos.push_back(t);
                c.levels.push_back(l);
                level = l;
            }
            t += n;
        };
        while (int64_t(c.pos.size()) < kChanges) {
            const uint32_t byte = rng() & 0xFF;
            hold(0, 100);
            for (int i = 0; i < 8; ++i)
                hold(uint8_t((byte >> i) & 1), 100);
            hold(1, 100 + int64_t(rng() % 4) * 100);
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 2000;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("UART", nullptr, kRate);

// 8N1 without start/stop items, one direction, as the plug-in decodes by
// default; with `report`, the report of each decode written under that name.
void uartDecode(benchmark::State& state, const char* report) {
    static DecodeDataSetting ctx;
    g_bench.init(ctx);
    if (report)
        snprintf(ctx.reportName, sizeof ctx.reportName, "%s", report);
    VkUart dec;
    const UartFrameParams params{kBaud, 1, 8, 0, 1, 0, 0};
    int64_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        capture().last = 0;
        ctx.progress = 0;
        dec.codes[0].reset();
        dec.positions[0].reset();
        dec.codes[0].openTempFile();
        dec.positions[0].openTempFile();
        dec.cursor = new paSampleCursor;
        dec.decodeFrames(&ctx, &params);
        delete dec.cursor;
        dec.cursor = nullptr;
        dec.codes[0].finish();
        dec.positions[0].finish();
        if (report)
            dec.buildReport(&ctx, &params);
        items = dec.codes[0].count();
        benchmark::DoNotOptimize(items);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rate = s > 0 ? double(runs) * double(capture().pos.size()) / s : 0;
    if (report)
        g_bench.ratio().setReport(rate);
    else
        g_bench.ratio().setDecode(rate);
    state.counters["items"] = double(items);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}

void BM_UartDecode(benchmark::State& state) {
    uartDecode(state, nullptr);
}
BENCHMARK(BM_UartDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UartDecodeWithReport(benchmark::State& state) {
    uartDecode(state, "bench_uart");
}
BENCHMARK(BM_UartDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the UART line walked with the sample cursor.
void BM_UartCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_UartCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_UartCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_UartCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
