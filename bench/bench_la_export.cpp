// VCD, transition-text and binary export of a large capture (100 M samples of 16
// channels by default; VQ_BENCH_EXPORT_SAMPLES sets another count), in MB of
// output per second, against a plain buffered fwrite of the same bytes in the
// same run. The exports report x_fwrite: their time over fwrite's.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/capturefiles/LaExport.h"
#include "BenchKit.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr quint64 kRate = 100000000;

quint64 sampleCount() {
    return benchkit::countFromEnv("VQ_BENCH_EXPORT_SAMPLES", 100000000ull);
}

// A 16-bit counter, one record per sample: every record changes channel 0
// and on average one more.
const cSampleStore& store() {
    static cSampleStore* s = [] {
        auto* st = new cSampleStore;
        st->recordWidth = 2;
        st->channelBits = 16;
        const quint64 n = sampleCount();
        constexpr int kPiece = 1 << 16;
        std::vector<unsigned long long> ts(kPiece);
        std::vector<unsigned char> v(2 * kPiece);
        for (quint64 i = 0; i < n; i += kPiece) {
            const int m = int(std::min<quint64>(kPiece, n - i));
            for (int k = 0; k < m; ++k) {
                const quint64 j = i + quint64(k);
                ts[size_t(k)] = j * (1000000000000ull / kRate);
                v[size_t(2 * k)] = (unsigned char)j;
                v[size_t(2 * k + 1)] = (unsigned char)(j >> 8);
            }
            st->timestamps->appendMany(ts.data(), m);
            st->values->appendMany(v.data(), 2 * m);
        }
        st->lastTimestamp = (n - 1) * (1000000000000ull / kRate);
        return st;
    }();
    return *s;
}

LaExportJob job16() {
    LaExportJob job;
    job.store = &store();
    job.sampleRate = kRate;
    job.flags = 3;
    for (int c = 0; c < 16; ++c) {
        LaExportLabel l;
        l.name = QStringLiteral("CH-%1").arg(c, 2, 10, QLatin1Char('0'));
        l.channels = {c};
        job.labels.push_back(l);
    }
    return job;
}

QString benchFile(const char* name) {
    return QDir::current().absoluteFilePath(QStringLiteral("bench_la_export_%1.tmp").arg(name));
}

// Output discarded: the formatting alone.
class NullDevice : public QIODevice {
public:
    NullDevice() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override {
        bytes += n;
        return n;
    }
};

using DeviceExport = LaExportResult (*)(const LaExportJob&, QIODevice*);

// Into a plain file (no temporary, no sync), then the same bytes with
// fwrite: MB_per_s of both and x_fwrite, the export's time over fwrite's.
void exportToFile(benchmark::State& state, DeviceExport fn, const char* name) {
    const LaExportJob job = job16();
    const QString path = benchFile(name);
    double best = 1e30;
    qint64 size = 0;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const auto t0 = Clock::now();
        if (fn(job, &f).failed())
            state.SkipWithError("export failed");
        f.close();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        size = QFileInfo(path).size();
    }
    const double fw = benchkit::fwriteSeconds(path, benchFile("fwrite"), int(state.iterations()));
    QFile::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(job.store->sampleCount()));
    state.counters["MB_per_s"] = double(size) / best / 1e6;
    state.counters["fwrite_MB_per_s"] = fw > 0 ? double(size) / fw / 1e6 : 0;
    state.counters["x_fwrite"] = fw > 0 ? best / fw : 0;
}

// The formatting alone, output discarded.
void exportToNull(benchmark::State& state, DeviceExport fn) {
    const LaExportJob job = job16();
    double best = 1e30;
    qint64 size = 0;
    for (auto _ : state) {
        NullDevice d;
        const auto t0 = Clock::now();
        fn(job, &d);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        size = d.bytes;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["MB_per_s"] = double(size) / best / 1e6;
}

void BM_Vcd_Null(benchmark::State& s) {
    exportToNull(s, &exportVcd);
}
void BM_Vcd_File(benchmark::State& s) {
    exportToFile(s, &exportVcd, "vcd");
}
// The whole save as the program does it: temporary file, sync and rename.
void BM_Vcd_AtomicFile(benchmark::State& s) {
    const LaExportJob job = job16();
    const QString path = benchFile("vcd_atomic");
    double best = 1e30;
    for (auto _ : s) {
        const auto t0 = Clock::now();
        if (exportVcd(job, path).failed())
            s.SkipWithError("export failed");
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const qint64 size = QFileInfo(path).size();
    QFile::remove(path);
    s.SetBytesProcessed(int64_t(s.iterations()) * size);
    s.counters["MB_per_s"] = double(size) / best / 1e6;
}
void BM_Transition_Null(benchmark::State& s) {
    exportToNull(s, &exportTransitionText);
}
void BM_Transition_File(benchmark::State& s) {
    exportToFile(s, &exportTransitionText, "txt");
}

// The binary export: one 2-byte value per sample period.
void BM_Binary_Null(benchmark::State& s) {
    exportToNull(s, &exportBinary);
}
void BM_Binary_File(benchmark::State& s) {
    exportToFile(s, &exportBinary, "bin");
}

} // namespace

BENCHMARK(BM_Vcd_Null)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Vcd_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Vcd_AtomicFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Transition_Null)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Transition_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Binary_Null)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Binary_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
