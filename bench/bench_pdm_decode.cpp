// The PDM plug-in's Analysis over 10^7 level changes of a stereo microphone
// pair at ratio 64 (left bits on rising, right bits on falling clock edges,
// random data, a clock edge every 8 samples), in level changes per second,
// alone and with its report, beside its floors: the sample-cursor walk of the
// two lines and the bare callback scan. Goal: half of the walk's rate, read
// from BM_PdmDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "plugins/pdm/VkPDM.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kPdmBenchRate = 100000000;
constexpr size_t kPdmBenchChanges = 10000000;

// CLK bit 0, DATA bit 1: the plug-in's default roles.
benchhost::ChangeCapture& pdmCapture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        std::mt19937 rng(431);
        uint8_t lines = 0;
        int64_t t = 100;
        c.set(0, lines);
        while (c.pos.size() < kPdmBenchChanges) {
            lines = uint8_t((lines & 1) | (rng() & 1u) << 1);
            c.set(t, lines);
            lines ^= 1;
            c.set(t + 4, lines);
            t += 8;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<pdmCapture> g_pdmBench("PDM", "VqPDM64.so", kPdmBenchRate);

bool pdmStereoContext(benchmark::State& state, DecodeDataSetting& ctx) {
    if (!g_pdmBench.initPlugin(state, ctx))
        return false;
    ctx.PositionTable[0] = uint64_t(pdmCapture().tail + 1);
    ctx.settingsFlags = pdm::kSettingsValid;
    ctx.settingWords[pdm::kModeWord] = int32_t(0x31u | 1u << 20);
    ctx.settingWords[pdm::kRateWord] = int32_t(3072u | 48u << 16 | 4u << 24); // x64
    return true;
}

void BM_PdmDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (pdmStereoContext(state, ctx))
        g_pdmBench.decode(state, ctx);
}
BENCHMARK(BM_PdmDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_PdmDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (pdmStereoContext(state, ctx))
        g_pdmBench.decodeWithReport(state, ctx, "bench_pdm");
}
BENCHMARK(BM_PdmDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the two lines walked with the sample cursor.
void BM_PdmCursorWalk(benchmark::State& state) {
    g_pdmBench.walk(state, {0, 1});
}
BENCHMARK(BM_PdmCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_PdmCallbackScan(benchmark::State& state) {
    g_pdmBench.scan(state);
}
BENCHMARK(BM_PdmCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_PdmDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!pdmStereoContext(state, ctx))
        return;
    g_pdmBench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_pdmBench.plugin().analysis, ctx, walkCtx, pdmCapture(), {0, 1},
                                   "PDM");
}
BENCHMARK(BM_PdmDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
