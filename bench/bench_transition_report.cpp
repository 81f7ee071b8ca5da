// Transition report build over 10^8 samples of 4-byte records, a label of
// four channels changing every 100 samples and the other channels toggling
// on every sample, beside a plain masked comparison scan of the same store.
#include "BenchKit.h"

#include "windows/la/LaTransitionReport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Measures LaTransitionReport::build against a bare loop that finds the same label changes. The
// first benchmark to run fills a global sample store, outside its timed part, and the other reuses
// it. Each benchmark leaves its mean time in a global, from which main prints the ratio before it
// frees the store.
constexpr qint64 kSamples = 100000000;
constexpr quint32 kMask = 0xf;

std::unique_ptr<cSampleStore> g_store;
double g_buildMs = 0, g_scanMs = 0;
int g_rows = 0;

const cSampleStore& store() {
    if (!g_store) {
        g_store = std::make_unique<cSampleStore>();
        g_store->channelBits = 32;
        g_store->recordWidth = 4;
        benchkit::appendTimestamps(*g_store, kSamples, [](quint64 i) { return i * 5; });
        constexpr int kChunk = 1 << 20;
        std::vector<quint32> vals(kChunk);
        // The last chunk is short: 95 full chunks cover 99,614,720 samples, and the remaining
        // 385,280 go in with m below kChunk.
        for (qint64 base = 0; base < kSamples; base += kChunk) {
            const int m = int(qMin<qint64>(kChunk, kSamples - base));
            for (int k = 0; k < m; ++k) {
                const quint64 i = quint64(base + k);
                // Sample 250 gives 0x00f00002 and sample 251 gives 0xffff0002: the label nibble
                // stays 2 while upper bits flip, so a comparison without the mask would see a
                // change at every sample.
                vals[size_t(k)] = quint32((i / 100) & kMask) | (i & 1 ? 0xffff0000u : 0x00f00000u);
            }
            g_store->values->appendMany(reinterpret_cast<const unsigned char*>(vals.data()), m * 4);
        }
        g_store->finishAndMap();
    }
    return *g_store;
}

template <typename F> double timed(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TransitionBuild(benchmark::State& state) {
    const cSampleStore& s = store();
    CHINFO label;
    zeroChInfo(label);
    label.iLabelType = LABEL_BUS;
    const qint32 channels[] = {0, 1, 2, 3};
    setChannels(label, channels, 4);
    const int rows[] = {0, -1};
    LaTransitionReport report(nullptr);
    double total = 0;
    for (auto _ : state) {
        total += timed([&] { report.build(&s, &label, rows, 0, false); });
        benchmark::DoNotOptimize(report.rowCount());
    }
    g_buildMs = total / double(state.iterations());
    g_rows = report.rowCount();
    state.counters["rows"] = double(g_rows);
    // The report is emptied before the label it was built from is freed.
    report.clear();
    freeChInfo(label);
}
BENCHMARK(BM_TransitionBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The least a build must do: read every record, compare its masked bits
// with the previous ones and count the changes.
void BM_MaskedScan(benchmark::State& state) {
    const cSampleStore& s = store();
    double total = 0;
    for (auto _ : state) {
        quint64 changes = 0;
        total += timed([&] {
            // Starting at 0 matches the first sample's masked value, so only real changes count:
            // one at every multiple of 100 from sample 100 on, 999,999 in all.
            quint32 previous = 0;
            for (quint64 i = 0; i < quint64(kSamples);) {
                quint64 run = 0;
                const unsigned char* p = s.values->constRun(i * 4, &run);
                // The run length is in bytes and is capped to the samples left. A run must hold at
                // least one whole record, or i would not advance.
                const quint64 records = qMin<quint64>(run / 4, quint64(kSamples) - i);
                for (quint64 k = 0; k < records; ++k) {
                    quint32 v;
                    std::memcpy(&v, p + k * 4, 4);
                    v &= kMask;
                    if (v != previous) {
                        ++changes;
                        previous = v;
                    }
                }
                i += records;
            }
        });
        benchmark::DoNotOptimize(changes);
    }
    g_scanMs = total / double(state.iterations());
}
BENCHMARK(BM_MaskedScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    benchkit::useDocumentFolderIn(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A benchmark filter can leave out either one; its time then stays 0 and no ratio is printed.
    if (g_buildMs > 0 && g_scanMs > 0)
        std::printf("transition report: %d rows, build %.1f ms, masked scan %.1f ms, ratio %.2f (goal 1.5)\n",
                    g_rows, g_buildMs, g_scanMs, g_buildMs / g_scanMs);
    // As a global the store would outlive app and dir, which are destroyed when main returns, so
    // it is released here first.
    g_store.reset();
    return 0;
}
