// The measurement report's Period Time over a capture of 10^8 stored samples
// whose channel 0 toggles every 100 samples while channels 1..15 change at
// every sample, beside a plain masked scan of the same records (every record
// read, channel 0 compared with the one before, the time of each change
// read). Reported in stored samples per second; x_plain is the speed over the
// plain scan's. Goal: at least half the plain scan's speed (within 2x).
#include "bench/BenchKit.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/LaMeasThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The value bytes number twice this, since each stored record is two bytes wide.
constexpr qint64 kSamples = 100000000;
constexpr quint64 kStep = 5000; // ps between samples

// Holds the store both benchmarks read: one timestamp a sample, and beside it a two-byte record,
// low byte first.
struct Capture {
    cSampleStore store;
    Capture() {
        benchkit::appendTimestamps(store, kSamples, [](quint64 i) { return i * kStep; });
        auto* vs = static_cast<vQListRAM<unsigned char>*>(store.values);
        // Here i counts bytes, not samples, and has to stay even because the sample number is
        // derived from it by halving.
        for (qint64 i = 0; i < kSamples * 2;) {
            quint64 room = 0;
            unsigned char* p = vs->appendSpace(&room);
            // Takes what the current space offers, capped at the bytes left and rounded down to
            // even so that no record is split between two spaces.
            const quint64 k = qMin<quint64>(room, quint64(kSamples * 2 - i)) & ~quint64(1);
            for (quint64 j = 0; j < k; j += 2) {
                const quint64 n = (quint64(i) + j) / 2;
                // Bit 0 flips every 100 samples and the sample number fills the bits above, so
                // neighbouring records always differ. Sample 99 gives 198, sample 100 gives 201.
                const quint16 v = quint16((n << 1) | ((n / 100) & 1));
                p[j] = uchar(v & 0xff);
                p[j + 1] = uchar(v >> 8);
            }
            vs->commitAppend(k);
            i += qint64(k);
        }
    }
};

// Built on the first call, which both benchmarks make before their timed loops, then shared.
Capture& capture() {
    static Capture c;
    return c;
}

double g_plainPerSecond = 0;

// The best iteration sets the speed and the ratio, while the items count covers all iterations.
// Without a plain scan earlier in the run the ratio is left out.
void report(benchmark::State& state, double best) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    const double perSecond = double(kSamples) / best;
    state.counters["Msamples_per_s"] = perSecond / 1e6;
    if (g_plainPerSecond > 0) {
        state.counters["x_plain"] = perSecond / g_plainPerSecond;
        std::printf("Period Time: %.3f of the plain scan's speed (goal: 0.5 or more)\n",
                    perSecond / g_plainPerSecond);
    }
}

void BM_PlainMaskedScan(benchmark::State& state) {
    const cSampleStore& s = capture().store;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        quint64 sum = 0, last = 0;
        qint64 changes = 0;
        quint16 prev = 0;
        // Counts records across the runs, so it stays the sample number that selects the
        // timestamp.
        quint64 index = 0;
        for (quint64 pos = 0; pos < quint64(kSamples) * 2;) {
            quint64 run = 0;
            const unsigned char* p = s.values->constRun(pos, &run);
            for (quint64 k = 0; k + 1 < run; k += 2, ++index) {
                quint16 v;
                std::memcpy(&v, p + k, 2);
                v &= 1;
                // Sample 0 has channel 0 low, matching the initial prev, so the first change is
                // found at sample 100, at 500000 ps.
                if (v != prev) {
                    const quint64 t = *s.timestamps->constAt(index);
                    sum += t - last;
                    last = t;
                    ++changes;
                }
                prev = v;
            }
            pos += run;
        }
        // Keeps the compiler from dropping the scan, whose results are otherwise unused.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(changes);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // Set before the report, so the plain scan's own ratio is 1.
    g_plainPerSecond = double(kSamples) / best;
    report(state, best);
}

void BM_PeriodTime(benchmark::State& state) {
    const cSampleStore& s = capture().store;
    double best = 1e30;
    for (auto _ : state) {
        LA_RUNTIME_MEAS_VAR j;
        j.iType = 1;
        j.iChA = j.iChB = 0;
        j.i64From = 0;
        // The time of the last sample, 99999999 * 5000 ps, which needs 64 bits.
        j.i64To = quint64(kSamples - 1) * kStep;
        const auto t0 = std::chrono::steady_clock::now();
        LaMeasThread::measure(s, j);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // One period is 200 samples of 5000 ps, hence 1e6 ps. The check runs after the clock is
        // read, and a mismatch only prints.
        if (!j.fValid || j.strAvg != formatTime(1e6, 3, false))
            std::printf("unexpected result: %s\n", qPrintable(j.strAvg));
    }
    report(state, best);
}

} // namespace

// Registered first because the ratio of the second needs its result.
BENCHMARK(BM_PlainMaskedScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeriodTime)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
