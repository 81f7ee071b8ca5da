// Painting a whole capture fully zoomed out into offscreen images: the frame
// painter with four channel rows and a 4-channel bus row, pixel index rebuilt
// on every paint, for captures of 10^6 and 10^8 transitions. The paint works
// per pixel column through the activity store, so its time must not grow
// with the capture; a plain scan of every timestamp of the same capture is
// the baseline (what a walk over the samples per paint would cost). Prints
// the 10^8 / 10^6 paint-time ratio at the end.
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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
std::map<int, double> g_paintMs;

// n samples, channel 0 toggling on every one (n transitions), channel 1
// every 7th, channel 2 every 1000th, channel 3 steady; 2..3 ns apart.
void fillStore(cSampleStore& s, qint64 n) {
    benchkit::fillStore(
        s, n, [](quint64 i) { return i * 2500 + (i * 2654435761u) % 500; },
        [](quint64 i) { return quint8((i & 1) | ((i / 7) & 1) << 1 | ((i / 1000) & 1) << 2); });
}

Scene& scene(int log10n) {
    Scene& sc = g_scenes[log10n];
    if (sc.window)
        return sc;
    sc.window = std::make_unique<LaSubWindow>(nullptr);
    sc.view = sc.window->waveform;
    sc.window->resize(1920, 600);
    sc.window->show();
    QCoreApplication::processEvents();
    WaveformArea& v = *sc.view;
    benchkit::addChannelRows(v, 4);
    CHINFO bus;
    zeroChInfo(bus);
    initBusLabel(bus, 0, 4, 30);
    v.addPendingRow(bus, QRect(0, 0, 100, 30));
    freeChInfo(bus);
    v.rebuildLabelWidgets(false);
    fillStore(*v.sampleStore(), benchkit::powerOfTen(log10n));
    v.activityStore()->rebuild(*v.sampleStore());
    v.on_setFwDataWidth(~0ull, ~0ull);
    return sc;
}

void paintOnce(WaveformArea& v) {
    // Fully zoomed out: the whole capture over the waveform's width.
    v.mapping().i64ViewLeft = 0;
    v.mapping().i64ViewSpan = *v.sampleStore()->timestamps->constAt(v.sampleStore()->sampleCount() - 1) + 1;
    v.mapping().fViewChanged = true;
    QImage bg(v.size(), QImage::Format_ARGB32), ov(v.size(), QImage::Format_ARGB32);
    ov.fill(Qt::transparent);
    QPainter pb(&bg), po(&ov);
    v.drawWaveformLayers(&pb, &po);
}

void BM_PaintZoomedOut(benchmark::State& state) {
    const int lg = int(state.range(0));
    Scene& sc = scene(lg);
    const qint64 n = qint64(sc.view->sampleCount());
    paintOnce(*sc.view); // warm
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        paintOnce(*sc.view);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    g_paintMs[lg] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n); // transitions shown per second
    state.counters["transitions"] = double(n);
    state.counters["columns"] = double(sc.view->waveRect().width());
}
BENCHMARK(BM_PaintZoomedOut)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: one plain pass over every timestamp of the same capture.
void BM_ScanTimestamps(benchmark::State& state) {
    Scene& sc = scene(int(state.range(0)));
    const cSampleStore& s = *sc.view->sampleStore();
    const quint64 n = s.sampleCount();
    for (auto _ : state) {
        unsigned long long sum = 0;
        for (quint64 i = 0; i < n;) {
            quint64 run = 0;
            const unsigned long long* p = s.timestamps->constRun(i, &run);
            run = qMin(run, n - i);
            for (quint64 k = 0; k < run; ++k)
                sum += p[k];
            i += run;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(n));
    state.SetBytesProcessed(state.iterations() * qint64(n) * 8);
}
BENCHMARK(BM_ScanTimestamps)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_paintMs.count(6) && g_paintMs.count(8))
        std::printf("paint zoomed out: 10^6 transitions %.3f ms, 10^8 transitions %.3f ms, ratio %.2f\n",
                    g_paintMs[6], g_paintMs[8], g_paintMs[8] / g_paintMs[6]);
    g_scenes.clear();
    return 0;
}
