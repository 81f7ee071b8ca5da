// What the audio plug-ins' waveform drawing costs: the min/max point list fed
// 10^8 points into 2000 pixel columns (points per second, beside a plain
// min/max fold over the same values as its floor), and one time ruler at full
// zoom-out (a capture of 10^9 samples over 1920 pixels) per call.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/TimeRuler.h"
#include "engine/plugins/VqG_Draw.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int64_t kPoints = 100000000;
constexpr int32_t kColumns = 2000;
constexpr int64_t kPerColumn = kPoints / kColumns;

inline int32_t traceY(int64_t i) {
    return int32_t((i * 2654435761u) >> 24) & 1023;
}

void BM_PointListAddPoint(benchmark::State& state) {
    VqG_PointList list;
    for (auto _ : state) {
        list.init(kColumns);
        for (int64_t i = 0; i < kPoints; ++i)
            list.addPoint(int32_t(i / kPerColumn), traceY(i));
        benchmark::DoNotOptimize(list.points());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PointListAddPoint)->Unit(benchmark::kMillisecond);

// The floor: the same values folded into per-column minimum and maximum.
void BM_PlainMinMaxFold(benchmark::State& state) {
    std::vector<int32_t> lo(kColumns), hi(kColumns), last(kColumns);
    for (auto _ : state) {
        for (int64_t i = 0; i < kPoints; ++i) {
            const int32_t c = int32_t(i / kPerColumn), y = traceY(i);
            lo[size_t(c)] = y < lo[size_t(c)] ? y : lo[size_t(c)];
            hi[size_t(c)] = y > hi[size_t(c)] ? y : hi[size_t(c)];
            last[size_t(c)] = y;
        }
        benchmark::DoNotOptimize(lo.data());
        benchmark::DoNotOptimize(hi.data());
        benchmark::DoNotOptimize(last.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainMinMaxFold)->Unit(benchmark::kMillisecond);

void BM_TimeRulerZoomedOut(benchmark::State& state) {
    DecodeDataSetting context;
    std::memset(&context, 0, sizeof context);
    context.sampleRate = 100000000;
    const PluginRect rect = {0, 0, 1920, 60};
    const int64_t to = 1000000000;
    VqG_Recorder rec;
    VqG_RecorderInit(&rec);
    VqG_ModuleScale().set(0, to, rect.left, rect.right - rect.left);
    for (auto _ : state) {
        drawTimeRuler(&context, &rec, rect, 0, to);
        VqG_RecorderClear(&rec);
    }
    VqG_RecorderRelease(&rec);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimeRulerZoomedOut)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
