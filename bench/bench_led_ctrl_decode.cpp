// The LED controller plug-in's decode through its Analysis export, alone and
// with its report, over 10^7 level changes of WS2812 traffic (frames of
// 64 LEDs, 800 kbit/s, 80-us resets) sampled at 100 MHz under the WS2812
// preset, against a plain walk of the same changes with the plug-ins' sample
// cursor. Items are level changes; the ratio is printed. Goal: at least 50 M
// changes/s.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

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
// chipWord of the WS2812 preset: T1 min 550 ns (500 on the grid), reset 50 us.
constexpr uint32_t kWs2812 = 0x40063320u;

// The capture as the host keeps it: the position of each change and the level
// of the Data line (bit 0) from there on.
using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 256);
        c.levels.reserve(kChanges + 256);
        std::mt19937 rng(2812);
        int64_t t = 0;
        c.pos.push_back(0);
        c.levels.push_back(0);
        t = 8000;
        while (int64_t(c.pos.size()) < kChanges) {
            for (int led = 0; led < 64 * 24; ++led) {
                const bool one = rng() & 1;
                c.pos.push_back(t);
                c.levels.push_back(1);
                t += one ? 70 : 35;
                c.pos.push_back(t);
                c.levels.push_back(0);
                t += one ? 55 : 90;
            }
            t += 8000;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 8000;
        return c;
    }();
    return c;
}

// SampleStateCallback as the host answers it: fast for nearby positions.
benchhost::AnalysisBench<capture> g_bench("LED controller", "VqLED_Ctrl64.so", kRate);

// The decode in value display under the WS2812 preset, as after the dialog's OK;
// alone or with its report.
void ledCtrlDecode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 3;
    ctx.settingWords[1] = int32_t(0x035A9003u);
    ctx.settingWords[2] = int32_t(kWs2812);
    if (report)
        g_bench.decodeWithReport(state, ctx, report);
    else
        g_bench.decode(state, ctx);
}

void BM_LedCtrlDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    ledCtrlDecode(state, ctx, nullptr);
}
BENCHMARK(BM_LedCtrlDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LedCtrlDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    ledCtrlDecode(state, ctx, "bench_led_ctrl");
}
BENCHMARK(BM_LedCtrlDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the Data line walked with the sample cursor.
void BM_LedCtrlCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_LedCtrlCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_LedCtrlCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_LedCtrlCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
