// The customised report's label walker over 10^8 samples of 2-byte records,
// a bus of four channels changing every 10 samples and the channels of the
// other byte toggling on every sample, beside a plain masked comparison scan
// of the same store.
#include "BenchKit.h"

#include "engine/la/decode/LaCustRptThread.h"
#include "engine/capturefiles/LaExportFormat.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kSamples = 100000000;
// Bits 0 to 3 of a record's first byte. The generator, the scan and the label's channel list all
// have to name the same four channels, or the two benchmarks no longer look for the same changes.
constexpr quint8 kMask = 0xf;

std::unique_ptr<cSampleStore> g_store;
double g_walkMs = 0, g_scanMs = 0;
quint64 g_changes = 0;

// Builds the store on the first call and returns the same one afterwards. Both benchmarks call it
// before they start timing, so the build is not measured.
const cSampleStore& store() {
    if (!g_store) {
        g_store = std::make_unique<cSampleStore>();
        g_store->channelBits = 16;
        g_store->recordWidth = 2;
        benchkit::appendTimestamps(*g_store, kSamples, [](quint64 i) { return i * 5; });
        constexpr int kChunk = 1 << 20;
        std::vector<quint8> vals(size_t(kChunk) * 2);
        for (qint64 base = 0; base < kSamples; base += kChunk) {
            // The last chunk is shorter: 95 full chunks of 1,048,576 records leave 385,280.
            const int m = int(qMin<qint64>(kChunk, kSamples - base));
            for (int k = 0; k < m; ++k) {
                const quint64 i = quint64(base + k);
                // The low four bits count up every 10 samples and the high four flip on every
                // sample. Sample 23 gives 0xA2 and sample 24 gives 0x52: the bytes differ, but the
                // bus value is 2 in both.
                vals[size_t(k) * 2] = quint8(((i / 10) & kMask) | (i & 1 ? 0xA0 : 0x50));
                vals[size_t(k) * 2 + 1] = quint8(i & 1 ? 0xFF : 0x00);
            }
            g_store->values->appendMany(vals.data(), m * 2);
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

void BM_LabelWalker(benchmark::State& state) {
    const cSampleStore& s = store();
    CHINFO label;
    // Clears the label before its fields are set; freeChInfo releases it only after the last walk,
    // as each walker is given its address.
    zeroChInfo(label);
    label.iLabelType = LABEL_BUS;
    const qint32 channels[] = {0, 1, 2, 3};
    setChannels(label, channels, 4);
    double total = 0;
    for (auto _ : state) {
        quint64 changes = 0;
        qint64 t = 0;
        total += timed([&] {
            cLabelChangeWalker w;
            w.init(&s, &label, 1, {0}, 1, &formatLabelValue);
            while (w.next()) {
                // Summing the times gives each currentTime call a result that is used, so the call
                // can't be optimised away.
                t += w.currentTime();
                ++changes;
            }
        });
        benchmark::DoNotOptimize(t);
        g_changes = changes;
    }
    g_walkMs = total / double(state.iterations());
    state.counters["changes"] = double(g_changes);
    state.SetItemsProcessed(state.iterations() * kSamples);
    freeChInfo(label);
}
BENCHMARK(BM_LabelWalker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The least a walk must do: read every record, compare its masked bits with
// the previous ones and count the changes.
void BM_MaskedScan(benchmark::State& state) {
    const cSampleStore& s = store();
    double total = 0;
    for (auto _ : state) {
        quint64 changes = 0;
        total += timed([&] {
            // The first record's masked value is also 0, so it is not counted as a change; the
            // scan finds 9,999,999, one at every tenth sample from 10 on.
            quint8 previous = 0;
            for (quint64 i = 0; i < quint64(kSamples);) {
                quint64 run = 0;
                // Offsets and run lengths are in bytes, two to a record, hence i * 2 going in and
                // run / 2 coming out.
                const unsigned char* p = s.values->constRun(i * 2, &run);
                const quint64 records = qMin<quint64>(run / 2, quint64(kSamples) - i);
                for (quint64 k = 0; k < records; ++k) {
                    const quint8 v = p[k * 2] & kMask;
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
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_MaskedScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before any benchmark runs, because the store is first created inside one.
    benchkit::useDocumentFolderIn(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A ratio of times, so lower is better: 120 ms against 80 ms prints 1.50, within the goal of
    // 2.
    if (g_walkMs > 0 && g_scanMs > 0)
        std::printf("label walker: %llu changes, walk %.1f ms, masked scan %.1f ms, ratio %.2f (goal 2)\n",
                    static_cast<unsigned long long>(g_changes), g_walkMs, g_scanMs, g_walkMs / g_scanMs);
    // Releases the store while the application object and the temporary folder still exist; as a
    // global it would otherwise outlive both.
    g_store.reset();
    return 0;
}
