// The A/D converter plug-in's Analysis with its report over 10^7 level
// changes of a clocked 12-bit bus (CLK on channel 0, CS(OE) on 1 held
// active with now and then a deselect, D0 to D11 on 2 to 13, a value latched
// at every falling clock edge) at 100 MHz, in level changes per second,
// beside its floors: the sample-cursor walk of the 14 lines and the bare
// callback scan. Goal: half of the walk's rate, read from
// BM_AdcDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed. BM_AdcDecodeWithReport adds the report
// of one row a value. Then DrawItQ of the value curve over a
// full view (a 1920-pixel row) and over a thousandth of the capture.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <random>
#include <vector>

namespace {

constexpr int64_t kAdcChanges = 10000000;
constexpr uint16_t kAdcClk = 1, kAdcCs = 2;

using AdcCapture = benchhost::LevelCapture<uint16_t>;

AdcCapture& capture() {
    static AdcCapture c = [] {
        AdcCapture c;
        c.pos.reserve(kAdcChanges + 8);
        c.levels.reserve(kAdcChanges + 8);
        std::mt19937 rng(354);
        uint16_t levels = kAdcClk;
        c.set(0, levels);
        int64_t t = 50;
        auto put = [&](uint16_t v) {
            levels = v;
            c.set(t, v);
            t += 4 + int64_t(rng() & 3);
        };
        uint32_t sample = 2048;
        while (int64_t(c.pos.size()) < kAdcChanges) {
            const uint32_t r = rng();
            if ((r & 0xFF) == 0) { // a deselect between conversions
                put(levels | kAdcCs);
                put(levels & ~kAdcCs);
            }
            sample = (sample + (r >> 20) - 2048) & 0xFFF; // a wandering signal
            put(uint16_t((levels & 3) | sample << 2));
            put(levels & ~kAdcClk);
            put(levels | kAdcClk);
        }
        c.pos.resize(kAdcChanges);
        c.levels.resize(kAdcChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("ADC 12-bit", "VqADC64.so", 100000000);

// The defaults with a 12-bit bus; with `report` a report name, as a decoded
// row has, which makes Analysis write one report row a value.
void adcSetUp(DecodeDataSetting& ctx, bool report) {
    ctx.settingWords[0] = 12;
    for (int i = 0; i < 14; ++i)
        ctx.roleChannels[i] = i;
    ctx.roleCount = 14;
    ctx.reportName[0] = 0;
    if (report)
        snprintf(ctx.reportName, sizeof ctx.reportName, "bench_adc");
}

const std::initializer_list<int> kAdcLines = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

void BM_AdcDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    adcSetUp(ctx, false);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_AdcDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with its report: a row a value, through the report writer's file.
void BM_AdcDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    adcSetUp(ctx, true);
    g_bench.ratio().setReport(benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture()));
}
BENCHMARK(BM_AdcDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the 14 lines walked with the sample cursor.
void BM_AdcCursorWalk(benchmark::State& state) {
    g_bench.walk(state, kAdcLines);
}
BENCHMARK(BM_AdcCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_AdcCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_AdcCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_AdcDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    adcSetUp(ctx, false);
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), kAdcLines,
                                   "ADC");
}
BENCHMARK(BM_AdcDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The decoded values as the host keeps its copies, and the plug-in's DrawItQ.
struct AdcDrawing {
    DecodeDataSetting ctx;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    PFN_DrawItQ drawItQ = nullptr;
    VqG_Recorder rec;
    bool ready = false;

    AdcDrawing() {
        benchhost::DecodePlugin& p = g_bench.plugin();
        if (!p.analysis || !p.defaults || !VqG_RecorderInit(&rec))
            return;
        drawItQ = reinterpret_cast<PFN_DrawItQ>(dlsym(p.handle, "DrawItQ"));
        g_bench.init(ctx);
        p.defaults(&ctx);
        adcSetUp(ctx, false);
        ctx.settingWords[1] |= 8; // Curve:Time(X)-Data(Y)
        capture().last = 0;
        const int32_t n = p.analysis(&ctx);
        if (n <= 0 || !drawItQ)
            return;
        codes.assign(ctx.resultCodes, ctx.resultCodes + n);
        positions.assign(ctx.resultPositions, ctx.resultPositions + n);
        ctx.hostResultCodes = codes.data();
        ctx.hostResultPositions = positions.data();
        ready = true;
    }
};

AdcDrawing& drawing() {
    static AdcDrawing d;
    return d;
}

void adcDraw(benchmark::State& state, int64_t first, int64_t last) {
    AdcDrawing& d = drawing();
    if (!d.ready) {
        state.SkipWithError("VqADC64.so not found beside the benchmark");
        return;
    }
    const PluginRect rect{0, 0, 1920, 120};
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &d.rec, &rect, first, last, int32_t(d.codes.size()));
        VqG_RecorderClear(&d.rec);
    }
    state.counters["values"] = double(d.codes.size());
}

// The whole capture in one row: every value once through the point list.
void BM_AdcDrawFullView(benchmark::State& state) {
    adcDraw(state, 0, capture().tail);
}
BENCHMARK(BM_AdcDrawFullView)->Unit(benchmark::kMillisecond)->UseRealTime();

// A thousandth of the capture in the middle.
void BM_AdcDrawNarrowView(benchmark::State& state) {
    const int64_t mid = capture().tail / 2, span = capture().tail / 1000;
    adcDraw(state, mid, mid + span);
}
BENCHMARK(BM_AdcDrawNarrowView)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
