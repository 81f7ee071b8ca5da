// The quadrature-encoder plug-in's Analysis in index mode over 10^7 level
// changes (400 pulses a turn, an index pulse every turn, the speed sweeping
// up and down), in level changes per second, beside a plain walk of the same
// changes with the plug-ins' sample cursor. Goal: a quarter of the walk's
// rate; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>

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

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, abortWord);
}

benchhost::DecodeWalkRatio g_ratio("QEI index mode", "changes");

void BM_QeiDecode(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqQEI64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqQEI64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_ratio.setDecode(benchhost::runAnalysis(state, p.analysis, ctx, capture()));
}
BENCHMARK(BM_QeiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three channels walked with the sample cursor.
void BM_QeiCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    g_ratio.setWalk(benchhost::runCursorWalk(state, ctx, capture(), {0, 1, 2}));
}
BENCHMARK(BM_QeiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
