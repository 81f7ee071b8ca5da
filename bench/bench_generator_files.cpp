// The generator vector files of a capture converted into 100 M vectors (10 M
// samples held 10 vectors each at 100 MHz; VQ_BENCH_GENERATOR_VECTORS sets
// another count): the pattern generator's .KTV and the digital generators'
// .RHW with plain 16-byte vectors, in MB of output per second, beside a plain
// buffered fwrite of the same bytes in the same run, also synced to disk as
// the save does before its rename. The ratios are the writer's rate over
// fwrite's (below 1 is slower).
#include "BenchKit.h"
#include "engine/capturefiles/GeneratorConvertSetting.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr quint64 kVectorsPerSample = 10;
constexpr quint64 kPeriodPs = 10000; // 100 MHz

quint64 vectorCount() {
    return benchkit::countFromEnv("VQ_BENCH_GENERATOR_VECTORS", 100000000ull);
}

// A counter on the low byte, one sample every 10 vectors.
const cSampleStore& store() {
    static cSampleStore* s = [] {
        auto* st = new cSampleStore;
        st->recordWidth = 2;
        st->channelBits = 16;
        benchkit::fillStore(
            *st, qint64(vectorCount() / kVectorsPerSample + 1),
            [](qint64 i) { return quint64(i) * kVectorsPerSample * kPeriodPs; },
            [](qint64 i) { return quint8(i); });
        return st;
    }();
    return *s;
}

QString benchFile(const char* name) {
    return QDir::current().absoluteFilePath(QStringLiteral("bench_generator_files_%1.tmp").arg(name));
}

using Writer = bool (*)(const QString&, const cSampleStore&, const GeneratorConvertSetting&, double*, bool*,
                       GeneratorConvertInfo*);

bool writeKtv(const QString& path, const cSampleStore& s, const GeneratorConvertSetting& setting, double* progress,
              bool* cancel, GeneratorConvertInfo* info) {
    return writeKtvFile(path, s, setting, progress, cancel, info);
}
bool writeRhw(const QString& path, const cSampleStore& s, const GeneratorConvertSetting& setting, double* progress,
              bool* cancel, GeneratorConvertInfo* info) {
    return writeRhwFile(path, s, setting, progress, cancel, info, {{0, "D0", 1}});
}

// The whole save as the program does it: a file beside the final name,
// renamed over it when whole.
void runWriter(benchmark::State& state, Writer write, const char* name) {
    const cSampleStore& s = store();
    GeneratorConvertSetting setting;
    setting.workingFrequency = 1000000000000ull / kPeriodPs;
    setting.channelCount = 16;
    setting.endTime = *s.timestamps->constAt(s.sampleCount() - 1);
    const QString path = benchFile(name);
    double best = 1e30;
    for (auto _ : state) {
        double progress = 0;
        bool cancel = false;
        GeneratorConvertInfo info;
        const auto t0 = Clock::now();
        if (!write(path, s, setting, &progress, &cancel, &info))
            state.SkipWithError("write failed");
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const qint64 size = QFileInfo(path).size();
    const double fw = benchkit::fwriteSeconds(path, benchFile("fwrite"), int(state.iterations()));
    const double fs = benchkit::fwriteSeconds(path, benchFile("fwrite"), int(state.iterations()), true);
    QFile::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(vectorCount()));
    state.counters["MB_per_s"] = double(size) / best / 1e6;
    state.counters["fwrite_MB_per_s"] = fw > 0 ? double(size) / fw / 1e6 : 0;
    state.counters["ratio_vs_fwrite"] = fw > 0 ? fw / best : 0;
    // The save syncs its file before the rename: the same bytes synced too.
    state.counters["fwrite_sync_MB_per_s"] = fs > 0 ? double(size) / fs / 1e6 : 0;
    state.counters["ratio_vs_fwrite_sync"] = fs > 0 ? fs / best : 0;
}

void BM_Ktv_File(benchmark::State& state) {
    runWriter(state, writeKtv, "ktv");
}
void BM_Rhw_File(benchmark::State& state) {
    runWriter(state, writeRhw, "rhw");
}

} // namespace

BENCHMARK(BM_Ktv_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Rhw_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
