// The I2S plug-in's Analysis over 10^7 level changes of 24-bit stereo in
// 32-bit slots (I2S framing, random words, a clock edge every 4 samples), in
// level changes per second, alone and with its report, beside its floors: the
// sample-cursor walk of the three lines and the bare callback scan. Goal: half
// of the walk's rate, read from BM_I2sDecodeBesideWalk, which runs the decode
// and the walk in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "plugins/i2s/VkI2S.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kI2sBenchRate = 200000000;
constexpr size_t kI2sBenchChanges = 10000000;

// SCK bit 0, WS bit 1, SD bit 2: the plug-in's default roles.
benchhost::ChangeCapture& i2sCapture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        std::mt19937 rng(433);
        int64_t t = 100;
        c.set(0, 0);
        for (uint64_t bit = 0; c.pos.size() < kI2sBenchChanges; ++bit) {
            const uint64_t slot = bit / 32, p = bit % 32;
            static uint32_t word = 0;
            if (p == 0)
                word = rng() & 0xFFFFFFu;
            const uint8_t ws = uint8_t(((bit + 1) / 32) % 2);
            const uint8_t sd = p < 24 ? uint8_t(word >> (23 - p) & 1) : 0;
            (void)slot;
            c.set(t, uint8_t(ws << 1 | sd << 2));
            c.set(t + 2, uint8_t(ws << 1 | sd << 2 | 1));
            t += 4;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<i2sCapture> g_i2sBench("I2S", "VqI2S64.so", kI2sBenchRate);

bool i2sContext(benchmark::State& state, DecodeDataSetting& ctx) {
    if (!g_i2sBench.initPlugin(state, ctx))
        return false;
    ctx.PositionTable[0] = uint64_t(i2sCapture().tail + 1);
    ctx.settingWords[i2s::kModeWord] = int32_t((i2s::kDefaultMode & ~0xFFu) | 24);
    return true;
}

void BM_I2sDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (i2sContext(state, ctx))
        g_i2sBench.decode(state, ctx);
}
BENCHMARK(BM_I2sDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_I2sDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (i2sContext(state, ctx))
        g_i2sBench.decodeWithReport(state, ctx, "bench_i2s");
}
BENCHMARK(BM_I2sDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_I2sCursorWalk(benchmark::State& state) {
    g_i2sBench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_I2sCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_I2sCallbackScan(benchmark::State& state) {
    g_i2sBench.scan(state);
}
BENCHMARK(BM_I2sCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_I2sDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!i2sContext(state, ctx))
        return;
    g_i2sBench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_i2sBench.plugin().analysis, ctx, walkCtx, i2sCapture(), {0, 1, 2},
                                   "I2S");
}
BENCHMARK(BM_I2sDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
