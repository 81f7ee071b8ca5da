// The accelerometer plug-in's Analysis over 10^7 level changes of SPI at
// 10 MHz sampled at 100 MHz (a read of the six output registers per frame:
// command byte, six data bytes of random values on SDO), in level changes
// per second, beside its floors: the sample-cursor walk of the four lines
// and the bare callback scan. Goal: half of the walk's rate, read from
// BM_AccDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed. Then Analysis with the averaged report
// (advanced decode, Calculate Average, two transactions either side) beside
// the walk (goal: a quarter of the walk's rate, half the decode's), and
// DrawItQ of the acceleration curve over the full capture and over a
// thousandth of it, on a 1920-pixel row.
#include "DecodeBenchHost.h"
#include "engine/plugins/VqG_Recorder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kAccRate = 100000000;
constexpr int64_t kAccHalf = 5; // 10 MHz clock
constexpr size_t kAccChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// CS bit 0 (active low), CLK bit 1, SDI bit 2, SDO bit 3: the default roles.
Capture& accCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(357);
        int64_t t = 0;
        uint8_t lines = 1;
        c.set(t, lines);
        t = 100;
        const auto byte = [&](uint8_t sdi, uint8_t sdo) {
            for (int k = 7; k >= 0; --k) {
                lines = uint8_t((lines & 3) | ((sdi >> k) & 1) << 2 | ((sdo >> k) & 1) << 3);
                c.set(t, lines);
                t += 1;
                lines |= 2;
                c.set(t, lines);
                t += kAccHalf;
                lines &= uint8_t(~2);
                c.set(t, lines);
                t += kAccHalf - 1;
            }
        };
        while (c.pos.size() < kAccChanges) {
            lines &= uint8_t(~1);
            c.set(t, lines);
            t += kAccHalf;
            byte(0xE8, 0);
            for (int n = 0; n < 6; ++n)
                byte(0, uint8_t(rng()));
            t += kAccHalf;
            lines |= 1;
            c.set(t, lines);
            t += 20;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<accCapture> g_accBench("AccMeter", "VqAccMeter64.so", kAccRate);

void BM_AccDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_accBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
    g_accBench.decode(state, ctx);
}
BENCHMARK(BM_AccDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the four lines walked with the sample cursor.
void BM_AccCursorWalk(benchmark::State& state) {
    g_accBench.walk(state, {0, 1, 2, 3});
}
BENCHMARK(BM_AccCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_AccCallbackScan(benchmark::State& state) {
    g_accBench.scan(state);
}
BENCHMARK(BM_AccCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_AccDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_accBench.initPlugin(state, ctx))
        return;
    g_accBench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_accBench.plugin().analysis, ctx, walkCtx, accCapture(),
                                   {0, 1, 2, 3}, "AccMeter");
}
BENCHMARK(BM_AccDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The averaged report's settings: advanced decode, Calculate Average, N minus = N plus = 2.
void accAveragedReport(DecodeDataSetting& ctx) {
    ctx.settingsFlags = uint16_t(ctx.settingsFlags | 0x30);
    ctx.settingWords[1] |= 0x80;
    ctx.settingWords[0] = 2 << 8 | 2 << 16;
    snprintf(ctx.reportName, sizeof ctx.reportName, "AccBench%d", int(getpid()));
}

// Analysis with the averaged report and the cursor walk in the same iterations.
void BM_AccAveragedReportBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_accBench.initPlugin(state, ctx))
        return;
    g_accBench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
    accAveragedReport(ctx);
    benchhost::runDecodeBesideWalk(state, g_accBench.plugin().analysis, ctx, walkCtx, accCapture(),
                                   {0, 1, 2, 3}, "AccMeter with the averaged report");
    g_accBench.ratio().setReport(state.counters["decode_Mchanges_s"] * 1e6);
}
BENCHMARK(BM_AccAveragedReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The decoded items as the host keeps its copies, after an Analysis whose
// report leaves the curve file to the draws, and the plug-in's DrawItQ.
struct AccDrawing {
    DecodeDataSetting ctx;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    PFN_DrawItQ drawItQ = nullptr;
    VqG_Recorder rec;
    bool ready = false;

    AccDrawing() {
        benchhost::DecodePlugin& p = g_accBench.plugin();
        if (!p.analysis || !p.defaults || !VqG_RecorderInit(&rec))
            return;
        drawItQ = reinterpret_cast<PFN_DrawItQ>(dlsym(p.handle, "DrawItQ"));
        g_accBench.init(ctx);
        p.defaults(&ctx);
        ctx.PositionTable[0] = uint64_t(accCapture().tail + 1);
        ctx.settingWords[1] |= 0x78; // the curve of X, Y and Z
        ctx.displayFlags |= 1u << 15;
        snprintf(ctx.reportName, sizeof ctx.reportName, "AccDraw%d", int(getpid()));
        const int32_t n = p.analysis(&ctx);
        if (n <= 0 || !drawItQ)
            return;
        codes.assign(ctx.resultCodes, ctx.resultCodes + n);
        positions.assign(ctx.resultPositions, ctx.resultPositions + n);
        ctx.hostResultCodes = codes.data();
        ctx.hostResultPositions = positions.data();
        // The first draw writes the curve file; the timed ones read it.
        const PluginRect rect{0, 0, 1920, 120};
        drawItQ(&ctx, &rec, &rect, 0, accCapture().tail, int32_t(codes.size()));
        VqG_RecorderClear(&rec);
        ready = true;
    }
};

AccDrawing& accDrawing() {
    static AccDrawing d;
    return d;
}

void accDraw(benchmark::State& state, int64_t first, int64_t last) {
    AccDrawing& d = accDrawing();
    if (!d.ready) {
        state.SkipWithError("VqAccMeter64.so not found beside the benchmark");
        return;
    }
    const PluginRect rect{0, 0, 1920, 120};
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &d.rec, &rect, first, last, int32_t(d.codes.size()));
        VqG_RecorderClear(&d.rec);
    }
}

void BM_AccDrawItQFullView(benchmark::State& state) {
    accDraw(state, 0, accCapture().tail);
}
BENCHMARK(BM_AccDrawItQFullView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccDrawItQNarrowView(benchmark::State& state) {
    const int64_t tail = accCapture().tail;
    accDraw(state, tail / 2, tail / 2 + tail / 1000);
}
BENCHMARK(BM_AccDrawItQNarrowView)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
