// The zoom window's overview of a whole capture (four channel rows, 1600
// columns) for captures of 10^6 and 10^7 samples, and the transition report's
// change scan over the same captures. The overview works per column through
// the activity store, so its time must not grow with the capture; the scan
// must run near the speed of a plain pass over the value bytes, which is the
// baseline (compare their bytes per second). Prints the 10^7 / 10^6
// overview-time ratio at the end.
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "windows/la/LaSubWindow.h"
#include "windows/la/LaTransitionReport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Scene {
    std::unique_ptr<LaSubWindow> window;
    WaveformArea* view = nullptr;
};

std::map<int, Scene> g_scenes;
std::map<int, double> g_overviewMs;

// Channel 0 toggles on every sample, channel 1 every 7th, channel 2 every
// 1000th, channel 3 holds for 100000 samples at a time.
void fillStore(cSampleStore& s, qint64 n) {
    benchkit::fillStore(
        s, n, [](quint64 i) { return i * 2500; },
        [](quint64 i) {
            return quint8((i & 1) | ((i / 7) & 1) << 1 | ((i / 1000) & 1) << 2 | ((i / 100000) & 1) << 3);
        });
}

Scene& scene(int log10n) {
    Scene& sc = g_scenes[log10n];
    if (sc.window)
        return sc;
    sc.window = std::make_unique<LaSubWindow>(nullptr);
    sc.view = sc.window->waveform;
    WaveformArea& v = *sc.view;
    benchkit::addChannelRows(v, 4);
    v.rebuildLabelWidgets(false);
    fillStore(*v.sampleStore(), benchkit::powerOfTen(log10n));
    v.activityStore()->rebuild(*v.sampleStore());
    v.on_setFwDataWidth(~0ull, ~0ull);
    return sc;
}

void BM_ZoomOverview(benchmark::State& state) {
    const int lg = int(state.range(0));
    WaveformArea& v = *scene(lg).view;
    const int H = v.zoomWindow().zoomWindowHeight(4);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QPixmap pm = v.zoomWindow().renderZoomWindow(4, 1600, H);
        benchmark::DoNotOptimize(pm.cacheKey());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    g_overviewMs[lg] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * v.sampleCount());
}
BENCHMARK(BM_ZoomOverview)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// Channels 0..2 reported (range(1) 0): a change on every sample, the worst
// case, bound by writing the rows. Channels 2 and 3 (range(1) 1): a change
// every 1000 samples, bound by reading the values.
void BM_TransitionScan(benchmark::State& state) {
    const int lg = int(state.range(0));
    WaveformArea& v = *scene(lg).view;
    const int dense[] = {0, 1, 2, -1}, sparse[] = {2, 3, -1};
    LaTransitionReport report(nullptr);
    report.setActivity(v.activityStore());
    for (auto _ : state) {
        report.build(v.sampleStore(), v.labelTable().records(), state.range(1) ? sparse : dense, 0, false);
        benchmark::DoNotOptimize(report.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * v.sampleCount() * 2);
    state.counters["rows"] = double(report.rowCount());
}
BENCHMARK(BM_TransitionScan)
    ->Args({6, 0})
    ->Args({7, 0})
    ->Args({6, 1})
    ->Args({7, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Baseline: one plain pass over the value bytes of the same capture.
void BM_ScanValues(benchmark::State& state) {
    const cSampleStore& s = *scene(int(state.range(0))).view->sampleStore();
    const quint64 n = s.sampleCount() * 2;
    for (auto _ : state) {
        unsigned sum = 0;
        for (quint64 i = 0; i < n;) {
            quint64 run = 0;
            const unsigned char* p = s.values->constRun(i, &run);
            run = qMin(run, n - i);
            for (quint64 k = 0; k < run; ++k)
                sum += p[k];
            i += run;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(n));
}
BENCHMARK(BM_ScanValues)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_overviewMs.count(6) && g_overviewMs.count(7))
        std::printf("zoom overview: 10^6 samples %.3f ms, 10^7 samples %.3f ms, ratio %.2f\n",
                    g_overviewMs[6], g_overviewMs[7], g_overviewMs[7] / g_overviewMs[6]);
    g_scenes.clear();
    return 0;
}
