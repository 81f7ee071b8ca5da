// The LCD1602 plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of 4-bit display traffic (RS, RW, E, DB0 to
// DB3 on channels 0 to 6): instructions and data writes of two nibbles each,
// now and then a busy read, sampled at 100 MHz, against a plain walk of the
// same changes with the plug-ins' sample cursor. Items are level changes; the
// ratio is printed. Goal: half the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kLcdChanges = 10000000;
constexpr uint32_t kLcdRs = 1, kLcdRw = 2, kLcdE = 4;

using LcdCapture = benchhost::LevelCapture<uint32_t>;

LcdCapture& lcdCapture() {
    static LcdCapture c = [] {
        LcdCapture c;
        c.pos.reserve(kLcdChanges + 8);
        c.levels.reserve(kLcdChanges + 8);
        std::mt19937 rng(1602);
        uint32_t levels = 0;
        c.set(0, levels);
        int64_t t = 50;
        auto put = [&](uint32_t v) {
            levels = v;
            c.set(t, v);
            t += 5 + int64_t(rng() & 7);
        };
        while (int64_t(c.pos.size()) < kLcdChanges) {
            const uint32_t r = rng();
            const uint32_t control = (r & 0x30) == 0 ? kLcdRw : (r & 1) ? kLcdRs : 0;
            for (const uint32_t nibble : {(r >> 8) & 0xF, (r >> 12) & 0xF}) {
                put(control | nibble << 3);
                put(levels | kLcdE);
                put(levels & ~kLcdE);
            }
        }
        c.pos.resize(kLcdChanges);
        c.levels.resize(kLcdChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<lcdCapture> g_lcdBench("LCD1602 4-bit", "VqLCD160264.so", 100000000);

// The 4-bit decode, as after the dialog's OK with "4 Lines".
void BM_Lcd1602Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_lcdBench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 1 | 4;
    ctx.roleCount = 7;
    g_lcdBench.decode(state, ctx);
}
BENCHMARK(BM_Lcd1602Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_Lcd1602DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_lcdBench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 1 | 4;
    ctx.roleCount = 7;
    g_lcdBench.decodeWithReport(state, ctx, "bench_lcd1602");
}
BENCHMARK(BM_Lcd1602DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the 7 lines walked with the sample cursor.
void BM_Lcd1602CursorWalk(benchmark::State& state) {
    g_lcdBench.walk(state, {0, 1, 2, 3, 4, 5, 6});
}
BENCHMARK(BM_Lcd1602CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
