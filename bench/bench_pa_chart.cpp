// The PA chart's series store: appending a long capture's points (beside a
// plain buffered fwrite of the same bytes) and one paint of a window over all
// of them.
#include "BenchKit.h"
#include "engine/pa/chart/GraphicTrace.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// At 1000 time units a point the last time is 99,999,999,000, past 32 bits, hence the 64-bit index
// and time.
constexpr qint64 kPoints = 100000000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    // The static's initializer runs the redirect once, on the first call; the comma expression
    // only supplies a value to store.
    static bool once = (benchkit::useDocumentFolderIn(dir.path()), true);
    (void)once;
    return dir;
}

// A sawtooth repeating every 1000 points: i = 1234 gives time 1234000 and value 23.4.
GraphicPoint pointAt(qint64 i) {
    return {quint64(i) * 1000, double(i % 1000) * 0.1};
}

// Counts the calls and draws nothing, so a paint's time holds no rasterizing.
struct NullPainter : GraphicPainter {
    qint64 vertices = 0;
    void moveTo(int, int) override { ++vertices; }
    void lineTo(int, int) override { ++vertices; }
};

} // namespace

static void BM_ChartAppend(benchmark::State& state) {
    // Called for its side effect: the document folder is redirected before the trace exists.
    folder();
    const qint64 n = state.range(0);
    for (auto _ : state) {
        // Built and destroyed inside the loop, so both are part of the measured time.
        GraphicTrace t("PWM #1");
        for (qint64 i = 0; i < n; ++i)
            t.append(pointAt(i));
        benchmark::DoNotOptimize(t.total());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * n * int64_t(sizeof(GraphicPoint)));
}
BENCHMARK(BM_ChartAppend)->Arg(kPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_FwriteSameBytes(benchmark::State& state) {
    const QString path = folder().path() + "/fwrite.bin";
    const qint64 n = state.range(0);
    for (auto _ : state) {
        FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
        for (qint64 i = 0; i < n; ++i) {
            const GraphicPoint p = pointAt(i);
            std::fwrite(&p, sizeof p, 1, f);
        }
        // Closing inside the loop times the flush of the last buffered bytes too.
        std::fclose(f);
    }
    QFile::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * n * int64_t(sizeof(GraphicPoint)));
}
BENCHMARK(BM_FwriteSameBytes)->Arg(kPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_ChartPaintAll(benchmark::State& state) {
    folder();
    const qint64 n = state.range(0);
    GraphicTrace t("PWM #1");
    for (qint64 i = 0; i < n; ++i)
        t.append(pointAt(i));
    // Covers every point: values run from 0 to 99.9.
    t.setViewRange(0, t.lastTime(), 0, 100);
    qint64 vertices = 0;
    for (auto _ : state) {
        // A new painter each pass keeps the count to one paint.
        NullPainter p;
        t.draw(p, 0, 0, 1600, 400);
        vertices = p.vertices;
    }
    state.counters["vertices"] = double(vertices);
    state.SetBytesProcessed(int64_t(state.iterations()) * n * int64_t(sizeof(GraphicPoint)));
}
BENCHMARK(BM_ChartPaintAll)->Arg(kPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
