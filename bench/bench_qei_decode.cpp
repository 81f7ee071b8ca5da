// The quadrature-encoder plug-in's Analysis in index mode over 10^7 level
// changes (400 pulses a turn, an index pulse every turn, the speed sweeping up
// and down), in level changes per second, alone and with its report, beside a
// plain walk of the same changes with the plug-ins' sample cursor. Goal: half
// of the walk's rate; the ratio is printed.
//
// Then DrawItQ over the full view of the decoded items (a 1920-pixel row), in
// level changes per second, beside a plain walk over the same items (their
// positions and codes read once), and the time of one draw of a narrow view
// (a thousandth of the capture). Goal: the full view within twice the walk's
// time; that ratio is printed too.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <vector>

namespace {

constexpr int64_t kRate = 100000000;
constexpr size_t kChanges = 10000000;
constexpr int kCountsPerTurn = 1600;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        static const uint8_t kPhase[4] = {0, 1, 3, 2}; // (A, B) 00 10 11 01
        int64_t t = 0;
        int phase = 0, index = 0;
        c.set(0, 0);
        for (int64_t k = 0; c.pos.size() < kChanges; ++k) {
            // 40 to 200 samples a count, sweeping over 2^16 counts.
            const int64_t sweep = k & 0xFFFF;
            t += 40 + (sweep < 0x8000 ? sweep : 0xFFFF - sweep) / 205;
            phase = (phase + 1) & 3;
            const int inTurn = int(k % kCountsPerTurn);
            if (inTurn == 0)
                index = 4;
            else if (inTurn == 2) {
                c.set(t - 10, uint8_t(kPhase[(phase + 3) & 3])); // index falls between counts
                index = 0;
            }
            c.set(t, uint8_t(kPhase[phase] | index));
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("QEI index mode", "VqQEI64.so", kRate);

void BM_QeiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_QeiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_QeiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decodeWithReport(state, ctx, "bench_qei");
}
BENCHMARK(BM_QeiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three channels walked with the sample cursor.
void BM_QeiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_QeiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_QeiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_QeiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoded items as the host keeps its copies, and the plug-in's DrawItQ.
struct Drawing {
    DecodeDataSetting ctx;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    PFN_DrawItQ drawItQ = nullptr;
    VqG_Recorder rec;
    bool ready = false;

    Drawing() {
        benchhost::DecodePlugin& p = g_bench.plugin();
        if (!p.analysis || !p.defaults || !VqG_RecorderInit(&rec))
            return;
        drawItQ = reinterpret_cast<PFN_DrawItQ>(dlsym(p.handle, "DrawItQ"));
        g_bench.init(ctx);
        p.defaults(&ctx);
        ctx.settingsFlags |= 8; // Draw Curve
        ctx.PositionTable[0] = uint64_t(capture().tail + 1);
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

Drawing& drawing() {
    static Drawing d;
    return d;
}

double g_drawSeconds = 0, g_walkSeconds = 0;

void printDrawRatio() {
    if (g_drawSeconds > 0 && g_walkSeconds > 0)
        printf("QEI full-view DrawItQ time / item walk time: %.2f (goal 2 or less)\n",
               g_drawSeconds / g_walkSeconds);
}

void BM_QeiDrawFullView(benchmark::State& state) {
    Drawing& d = drawing();
    if (!d.ready) {
        state.SkipWithError("VqQEI64.so not found beside the benchmark");
        return;
    }
    const PluginRect rect{0, 0, 1920, 120};
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &d.rec, &rect, 0, capture().tail, int32_t(d.codes.size()));
        VqG_RecorderClear(&d.rec);
    }
    g_drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                    double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    printDrawRatio();
}
BENCHMARK(BM_QeiDrawFullView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same items' positions and codes read once.
void BM_QeiItemWalk(benchmark::State& state) {
    Drawing& d = drawing();
    if (!d.ready) {
        state.SkipWithError("VqQEI64.so not found beside the benchmark");
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        uint64_t sum = 0;
        const size_t n = d.codes.size();
        for (size_t i = 0; i < n; ++i)
            sum += uint64_t(d.positions[i]) ^ d.codes[i];
        benchmark::DoNotOptimize(sum);
    }
    g_walkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                    double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    printDrawRatio();
}
BENCHMARK(BM_QeiItemWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// One draw of a thousandth of the capture in the middle.
void BM_QeiDrawNarrowView(benchmark::State& state) {
    Drawing& d = drawing();
    if (!d.ready) {
        state.SkipWithError("VqQEI64.so not found beside the benchmark");
        return;
    }
    const PluginRect rect{0, 0, 1920, 120};
    const int64_t mid = capture().tail / 2, span = capture().tail / 1000;
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &d.rec, &rect, mid, mid + span, int32_t(d.codes.size()));
        VqG_RecorderClear(&d.rec);
    }
}
BENCHMARK(BM_QeiDrawNarrowView)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
