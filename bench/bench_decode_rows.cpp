// Painting a decoded row fully zoomed out into offscreen images, for 10^4
// and 10^6 decoded items (the test decoder's counting mode: one item per
// sample). The painter steps from pixel column to pixel column through the
// result positions and index bytes, so its time must not follow the item
// count; the baseline walks every index byte and position once, the least a
// paint that visits all items would cost. Prints both paint times and their
// ratio at the end. Needs the test decoder plug-in of the test build.
#include "bench/BenchKit.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/common/ViewKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr quint64 kRate = 200000000; // 5000 ps per sample
constexpr int kModeMany = 9;         // the test decoder: codes 0..n-1 at samples 0..n-1

std::map<int, std::unique_ptr<WaveformArea>> g_views;
std::map<int, double> g_paintMs;

void fillStore(cSampleStore& s, qint64 n) {
    s.allocateRamLists();
    s.recordWidth = 2;
    std::vector<unsigned long long> ts(static_cast<size_t>(n));
    std::vector<unsigned char> vals(static_cast<size_t>(n) * 2);
    for (qint64 i = 0; i < n; ++i) {
        ts[size_t(i)] = quint64(i) * 5000;
        vals[size_t(i) * 2] = quint8(i & 1);
        vals[size_t(i) * 2 + 1] = 0;
    }
    for (qint64 i = 0; i < n; i += 1 << 20) {
        const int m = int(qMin<qint64>(1 << 20, n - i));
        s.timestamps->appendMany(ts.data() + i, m);
        s.values->appendMany(vals.data() + i * 2, m * 2);
    }
    s.lastTimestamp = ts.back();
    s.finishAndMap();
}

WaveformArea& view(int log10n) {
    std::unique_ptr<WaveformArea>& v = g_views[log10n];
    if (v)
        return *v;
    qint64 n = 1;
    for (int k = 0; k < log10n; ++k)
        n *= 10;
    v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
    v->resize(1920, 600);
    v->relayout(true);
    v->session().setDecodeParameters(kRate, 0);
    fillStore(*v->sampleStore(), n);
    CHINFO r;
    zeroChInfo(r);
    r.iLabelType = LABEL_PROTOCOL;
    const qint32 ch = 0;
    setChannels(r, &ch, 1);
    r.iHeight = 30;
    r.iDecoderIdx = 0;
    std::strcpy(r.szLabelName, "DEC");
    v->addPendingRow(r, QRect(0, 0, 100, 30));
    freeChInfo(r);
    v->rebuildLabelWidgets(false);
    // Configure without a run, set the mode, then decode once.
    v->session().setHoldDecode(true);
    v->session().runDecode(0);
    LaDecodeHandler* h = v->labelTable().decoder(0);
    h->setting.settingWords[0] = kModeMany;
    h->setting.settingWords[1] = qint32(n);
    v->session().setHoldDecode(false);
    v->session().runDecode(0);
    QElapsedTimer t;
    t.start();
    while (v->isDecoding() && t.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (h->results() != quint32(n) || !h->indexBytes())
        std::fprintf(stderr, "decode of %lld items gave %u results\n", static_cast<long long>(n),
                     h->results());
    return *v;
}

void paintOnce(WaveformArea& v) {
    v.mapping().i64ViewLeft = 0;
    v.mapping().i64ViewSpan =
        *v.sampleStore()->timestamps->constAt(v.sampleStore()->sampleCount() - 1) + 5000;
    v.mapping().fViewChanged = true;
    QImage bg(v.size(), QImage::Format_ARGB32), ov(v.size(), QImage::Format_ARGB32);
    ov.fill(Qt::transparent);
    QPainter pb(&bg), po(&ov);
    v.drawWaveformLayers(&pb, &po);
}

void BM_PaintDecodedRowZoomedOut(benchmark::State& state) {
    const int lg = int(state.range(0));
    WaveformArea& v = view(lg);
    const qint64 n = qint64(v.labelTable().decoder(0)->results());
    paintOnce(v);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        paintOnce(v);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    g_paintMs[lg] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n); // items shown per second
    state.counters["items"] = double(n);
}
BENCHMARK(BM_PaintDecodedRowZoomedOut)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: one pass over every index byte and position.
void BM_WalkAllItems(benchmark::State& state) {
    LaDecodeHandler* h = view(int(state.range(0))).labelTable().decoder(0);
    const quint64 n = h->results();
    const quint8* bytes = h->indexBytes();
    const int64_t* pos = h->resultPositions();
    for (auto _ : state) {
        long long sum = 0;
        for (quint64 i = 0; i < n;) {
            const int s = bytes[i] & 31;
            sum += pos[i];
            i += s ? s : 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(n));
}
BENCHMARK(BM_WalkAllItems)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A working directory of its own for the catalogue and the result copies.
    QTemporaryDir tmp;
    benchkit::useDocumentFolderIn(tmp.path());
    DecoderPluginLists lists;
    lists.displayNames = QStringList{"Test decoder"};
    lists.decoderNames = QStringList{"TEST"};
    lists.fileNames = QStringList{QStringLiteral(SXA_TEST_PLUGIN_DIR "/VqTestBrokenDecoder64.so")};
    setDecoderPluginLists(lists);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_paintMs.count(4) && g_paintMs.count(6))
        std::printf("decoded row zoomed out: 10^4 items %.3f ms, 10^6 items %.3f ms, ratio %.2f\n",
                    g_paintMs[4], g_paintMs[6], g_paintMs[6] / g_paintMs[4]);
    g_views.clear();
    return 0;
}
