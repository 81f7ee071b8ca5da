// The program's I2C decode end to end over its own sample store: an LA
// capture of the default memory depth (its raw buffer, a quarter of the
// 250 MiB memory) of the simulated instrument's built-in scene at the default
// 200 MHz, converted into the store as a capture is, then decoded by the
// decode host (LaDecodeHandler, its LaDecodeThread worker and the I2C
// plug-in) up to the finished results, index bytes and report rows, and the
// item list of the whole capture. Beside it, in the same run, a plain scan of
// the same store: every timestamp and value read once, the changes of the
// I2C channels counted, the least any decode of the store costs. Prints the
// decode's rate over the scan's (below 1 is slower; goal: at least 1/3) and
// the time a user waits after a default capture (conversion, the zoom's
// overview and the first decode).
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaConvertWfmThread.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaDecodeThread.h"
#include "engine/plugins/paSampleCursor.h"
#include "platform/devrt/SimScene.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr qint64 kRate = 200000000; // the capture's default rate
constexpr quint64 kRawBytes = quint64(LaCapture::kDefaultMemory) / 4;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Capture {
    cSampleStore store;
    cSampleOverview overview;
    LaConvertResult converted;
    double convertSeconds = 0;
    double overviewSeconds = 0; // the zoom's overview, rebuilt before the capture is shown
};

Capture& capture() {
    static Capture* c = [] {
        auto* cap = new Capture;
        std::vector<uchar> raw(kRawBytes);
        const vqsim::RecordFormat f = vqsim::recordFormatFor(LaCapture::kLaModeCode);
        vqsim::RecordWriter w(vqsim::defaultScene(), f, kRate, 0xFFFF, ~uint64_t(0) >> 1);
        size_t done = 0;
        const size_t total = kRawBytes / 4;
        while (done < total)
            done += w.fill(raw.data() + done * 4, total - done);
        const auto t0 = Clock::now();
        cap->converted = convertRawCapture(laRecordFormatFor(LaCapture::kLaModeCode), raw.data(), raw.size(),
                                           0, 0, raw.size() / 2, &cap->store, kRate, false);
        cap->convertSeconds = secondsSince(t0);
        const auto t1 = Clock::now();
        cap->store.finishAndMap();
        cap->overview.rebuild(cap->store);
        cap->overviewSeconds = secondsSince(t1);
        return cap;
    }();
    return *c;
}

double g_scanSeconds = 0;
double g_decodeSeconds = 0, g_decodeFirstSeconds = 0, g_itemsSeconds = 0;
quint64 g_busChanges = 0;
quint32 g_results = 0;
quint64 g_resultHash = 0;

// FNV-1a over bytes, chained: the decode's results, index bytes, report and
// items, so that a faster host can be checked to give the same bytes.
quint64 hashBytes(quint64 h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}
int g_rows = 0;
qint64 g_items = 0;

// Changes of channels 0 and 1 (SCL, SDA) over the store, and the sum of their
// times, read run by run through both lists.
quint64 scanStore(const cSampleStore& s, quint64* timeSum) {
    const quint64 n = s.sampleCount();
    const quint64 width = s.recordWidth;
    quint64 changes = 0, sum = 0;
    unsigned prev = 0x100; // no level yet
    quint64 i = 0;
    while (i < n) {
        quint64 tRun = 0, vRun = 0;
        const unsigned long long* t = s.timestamps->constRun(i, &tRun);
        const unsigned char* v = s.values->constRun(i * width, &vRun);
        if (!t || !v)
            break;
        const quint64 m = std::min({tRun, vRun / width, n - i});
        if (m == 0)
            break;
        for (quint64 k = 0; k < m; ++k) {
            const unsigned bus = v[k * width] & 3u;
            const quint64 changed = bus != prev;
            changes += changed;
            sum += t[k] & (0 - changed);
            prev = bus;
        }
        i += m;
    }
    *timeSum = sum;
    return changes;
}

void BM_PlainStoreScan(benchmark::State& state) {
    const cSampleStore& s = capture().store;
    double best = 1e30;
    quint64 changes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        quint64 sum = 0;
        changes = scanStore(s, &sum);
        benchmark::DoNotOptimize(sum);
        best = std::min(best, secondsSince(t0));
    }
    g_scanSeconds = best;
    g_busChanges = changes;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.sampleCount()));
    state.counters["samples"] = double(s.sampleCount());
    state.counters["bus_changes"] = double(changes);
}
BENCHMARK(BM_PlainStoreScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bare callback scan over the same store: every change read once
// through the decode host's own sample callback, as a plug-in walking the
// capture reaches it (through the pointer), the least any decode through the
// interface costs.
double g_callbackSeconds = 0;

// A worker over the capture's store, as the decode host binds one.
void bindToStore(LaDecodeThread& w, cSampleStore& s) {
    w.store = &s;
    w.psPerSample = quint64(1000000000000LL / kRate);
    w.lastTime = *s.timestamps->constAt(s.sampleCount() - 1);
}

void BM_HostCallbackScan(benchmark::State& state) {
    cSampleStore& s = capture().store;
    LaDecodeThread w(nullptr);
    bindToStore(w, s);
    LaDecodeThread::setCurrent(&w);
    SampleStateCallback fetchState = &LaDecodeThread::sampleStateCallback;
    benchmark::DoNotOptimize(fetchState);
    double best = 1e30;
    quint64 changes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        alignas(16) uint8_t st[16];
        uint64_t seen = 0;
        changes = 0;
        for (int64_t p = 0; p >= 0; ++changes) {
            p = fetchState(p, st);
            uint64_t lo, hi;
            std::memcpy(&lo, st, 8);
            std::memcpy(&hi, st + 8, 8);
            seen ^= lo ^ hi;
        }
        benchmark::DoNotOptimize(seen);
        best = std::min(best, secondsSince(t0));
    }
    LaDecodeThread::setCurrent(nullptr);
    g_callbackSeconds = best;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(changes));
    state.counters["changes"] = double(changes);
}
BENCHMARK(BM_HostCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The framework's walk of the I2C lines over the same host: every change of
// channels 0 and 1 through the sample cursor, the host skipping the others'
// changes through its change callback where `skipping`, as a decoder reads them.
double g_walkSeconds = 0, g_plainWalkSeconds = 0;

void hostCursorWalk(benchmark::State& state, bool skipping) {
    cSampleStore& s = capture().store;
    LaDecodeThread w(nullptr);
    bindToStore(w, s);
    DecodeDataSetting ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.sampleStateCallback = &LaDecodeThread::sampleStateCallback;
    ctx.sampleChangeCallback = skipping ? &LaDecodeThread::sampleChangeCallback : nullptr;
    ctx.sampleRate = kRate;
    const qint64 tail = qint64(w.lastTime / w.psPerSample) + 1;
    ctx.PositionTable[0] = quint64(tail);
    ctx.captureEnd = tail;
    LaDecodeThread::setCurrent(&w);
    double best = 1e30;
    qint64 changes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.hintIndex = 0;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, tail);
        cursor.clearChannels();
        cursor.addChannel(0);
        cursor.addChannel(1);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        changes = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
            changes += got;
        benchmark::DoNotOptimize(changes);
        best = std::min(best, secondsSince(t0));
    }
    LaDecodeThread::setCurrent(nullptr);
    (skipping ? g_walkSeconds : g_plainWalkSeconds) = best;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.sampleCount()));
    state.counters["changes"] = double(changes);
}

void BM_HostCursorWalk(benchmark::State& state) {
    hostCursorWalk(state, true);
}
BENCHMARK(BM_HostCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HostCursorWalkEveryChange(benchmark::State& state) {
    hostCursorWalk(state, false);
}
BENCHMARK(BM_HostCursorWalkEveryChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One decode as the window runs it: the worker's run, its results taken on
// the event loop; false when it failed or gave nothing.
bool decodeOnce(LaDecodeHandler& h) {
    if (!h.startDecode())
        return false;
    while (h.isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return h.isDecoded() && h.results() > 0;
}

void BM_DecodeI2cEndToEnd(benchmark::State& state) {
    Capture& cap = capture();
    cSampleStore& s = cap.store;
    LaDecodeHandler h;
    QStringList errors;
    QObject::connect(&h, &LaDecodeHandler::sig_resultReady, &h, &LaDecodeHandler::onThreadFinished,
                     Qt::QueuedConnection);
    QObject::connect(&h, &LaDecodeHandler::sig_Exception, &h, [&](const QString& e) { errors << e; });
    if (!h.loadPlugin(QStringLiteral(SXA_PLUGIN_DIR "/VqI2C64.so"))) {
        state.SkipWithError(qPrintable(h.errorString()));
        return;
    }
    h.setCaptureData(&s, nullptr, false, kRate, qint64(cap.converted.triggerPosition), 0);
    h.loadDefaultSettings();
    double best = 1e30, bestItems = 0, first = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!decodeOnce(h)) {
            state.SkipWithError(errors.isEmpty() ? "the decode gave no results" : qPrintable(errors.join('|')));
            return;
        }
        const double decodeSecs = secondsSince(t0);
        // The finished item list over the whole capture, and the report rows.
        const auto t1 = Clock::now();
        vQListRAM<LA_DECODE_DATA>* items = h.buildVisibleItems(0, s.lastTimestamp);
        const int rows = h.decodeReport() ? h.decodeReport()->rowCount() : 0;
        const double itemSecs = secondsSince(t1);
        g_items = items ? qint64(items->count()) : 0;
        g_rows = rows;
        const double secs = decodeSecs + itemSecs;
        if (first == 0)
            first = secs;
        if (secs < best) {
            best = secs;
            bestItems = itemSecs;
        }
    }
    g_decodeSeconds = best;
    g_decodeFirstSeconds = first;
    g_itemsSeconds = bestItems;
    g_results = h.results();
    {
        quint64 hash = 0xcbf29ce484222325ull;
        hash = hashBytes(hash, h.resultCodes(), size_t(g_results) * 4);
        hash = hashBytes(hash, h.resultPositions(), size_t(g_results) * 8);
        hash = hashBytes(hash, h.indexBytes(), size_t(h.indexByteCount()));
        qint64 size = 0;
        if (const char* report = h.reportText(&size))
            hash = hashBytes(hash, report, size_t(size));
        if (vQListRAM<LA_DECODE_DATA>* items = h.buildVisibleItems(0, s.lastTimestamp))
            for (qint64 i = 0; i < qint64(items->count()); ++i) {
                const LA_DECODE_DATA* d = items->constAt(quint64(i));
                hash = hashBytes(hash, &d->time, sizeof d->time);
                hash = hashBytes(hash, &d->textColour, sizeof d->textColour);
                hash = hashBytes(hash, &d->backColour, sizeof d->backColour);
                hash = hashBytes(hash, &d->idle, sizeof d->idle);
                hash = hashBytes(hash, d->text.constData(), size_t(d->text.size()) * sizeof(QChar));
            }
        g_resultHash = hash;
    }
    if (g_rows == 0)
        state.SkipWithError("the decode gave no report rows");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.sampleCount()));
    state.counters["results"] = double(g_results);
    state.counters["items"] = double(g_items);
    state.counters["rows"] = double(g_rows);
    state.counters["over_scan"] = g_scanSeconds / best;
}
BENCHMARK(BM_DecodeI2cEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A working directory of its own for the result copies and report files.
    QTemporaryDir tmp;
    benchkit::useDocumentFolderIn(tmp.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_scanSeconds > 0 && g_decodeSeconds > 0) {
        const Capture& cap = capture();
        std::printf("default capture: %llu samples, %llu I2C changes, converted in %.1f ms\n",
                    static_cast<unsigned long long>(cap.store.sampleCount()),
                    static_cast<unsigned long long>(g_busChanges), cap.convertSeconds * 1e3);
        std::printf("I2C decode end to end: %.1f ms best, %.1f ms first (item list %.1f ms), %u results, "
                    "%lld items, %d rows, results hash %016llx\n",
                    g_decodeSeconds * 1e3, g_decodeFirstSeconds * 1e3, g_itemsSeconds * 1e3, g_results,
                    static_cast<long long>(g_items), g_rows,
                    static_cast<unsigned long long>(g_resultHash));
        std::printf("plain scan of the store: %.1f ms; decode rate over scan rate %.3f (goal 0.333, within 3x), "
                    "the decode takes %.1fx the scan's time\n",
                    g_scanSeconds * 1e3, g_scanSeconds / g_decodeSeconds, g_decodeSeconds / g_scanSeconds);
        if (g_callbackSeconds > 0)
            std::printf("bare callback scan of the store through the host's sample callback: %.1f ms (%.2fx the "
                        "plain scan); the decode takes %.1fx the callback scan\n",
                        g_callbackSeconds * 1e3, g_callbackSeconds / g_scanSeconds,
                        g_decodeSeconds / g_callbackSeconds);
        if (g_walkSeconds > 0 && g_plainWalkSeconds > 0)
            std::printf(
                "cursor walk of the I2C lines: %.1f ms with the host skipping the other lines' changes, "
                "%.1f ms through the sample callback at every change; the decode takes %.1fx the walk\n",
                g_walkSeconds * 1e3, g_plainWalkSeconds * 1e3, g_decodeSeconds / g_walkSeconds);
        std::printf("a user waits %.1f ms after a default capture (conversion %.1f ms + overview %.1f ms + first "
                    "decode %.1f ms)\n",
                    (cap.convertSeconds + cap.overviewSeconds + g_decodeFirstSeconds) * 1e3,
                    cap.convertSeconds * 1e3, cap.overviewSeconds * 1e3,
                    g_decodeFirstSeconds * 1e3);
    }
    return 0;
}
