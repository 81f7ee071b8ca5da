// The pulse under the mouse: channel 0 is high for almost all of a capture of
// 10^8 stored samples while channels 1..15 count on every sample, and the
// value tool tip asks for the pulse in its middle. Through the overview blocks
// (what the view runs), without them, and a plain scan of the same records
// out to both ends of the pulse as the baseline. x_plain is the speed over the
// plain scan's. Goal: at least 20x the plain scan through the overview blocks.
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/waveform/CursorSearch.h"
#include "engine/waveform/RangeMeasure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

constexpr qint64 kSamples = 100000000;
constexpr qint64 kRise = 10, kFall = kSamples - 10;
constexpr quint64 kStep = 5000; // ps a sample

struct Capture {
    cSampleStore store;
    cSampleOverview overview;
    Capture() {
        benchkit::appendTimestamps(store, kSamples, [](quint64 i) { return i * kStep; });
        auto* vs = static_cast<vQListRAM<unsigned char>*>(store.values);
        for (qint64 i = 0; i < kSamples * 2;) {
            quint64 room = 0;
            unsigned char* p = vs->appendSpace(&room);
            const quint64 k = qMin<quint64>(room, quint64(kSamples * 2 - i)) & ~quint64(1);
            for (quint64 j = 0; j < k; j += 2) {
                const qint64 n = (i + qint64(j)) / 2;
                const quint16 v = quint16((quint64(n) << 1) | (n >= kRise && n < kFall ? 1 : 0));
                p[j] = uchar(v & 0xff);
                p[j + 1] = uchar(v >> 8);
            }
            vs->commitAppend(k);
            i += qint64(k);
        }
        overview.rebuild(store);
    }
};

Capture& capture() {
    static Capture c;
    return c;
}

double g_plainPerSecond = 0;

void report(benchmark::State& state, double best) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    const double perSecond = double(kSamples) / best;
    state.counters["Gsamples_per_s"] = perSecond / 1e9;
    if (g_plainPerSecond > 0)
        state.counters["x_plain"] = perSecond / g_plainPerSecond;
}

quint16 recordAt(const cSampleStore& s, qint64 i) {
    quint16 v = 0;
    s.valueAt(quint64(i), reinterpret_cast<unsigned char*>(&v));
    return v;
}

// The baseline: from the middle, every record read backwards to the run's
// first sample and forwards to the next run's.
void BM_PlainScan(benchmark::State& state) {
    const cSampleStore& s = capture().store;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const qint64 mid = kSamples / 2;
        const quint16 level = recordAt(s, mid) & 1;
        qint64 first = mid, next = -1;
        quint64 pos = quint64(mid) * 2;
        while (pos > 0) {
            quint64 run = 0;
            // 64 KiB-aligned pieces never straddle a chunk of the list.
            const quint64 from = (pos - 1) & ~quint64(0xffff);
            const unsigned char* p = s.values->constRun(from, &run);
            run = qMin(run, pos - from);
            bool stop = false;
            for (quint64 k = run; k >= 2; k -= 2) {
                if ((p[k - 2] & 1) != level) {
                    stop = true;
                    break;
                }
                first = qint64((from + k - 2) / 2);
            }
            if (stop)
                break;
            pos = from;
        }
        for (pos = quint64(mid) * 2; pos < quint64(kSamples) * 2 && next < 0;) {
            quint64 run = 0;
            const unsigned char* p = s.values->constRun(pos, &run);
            for (quint64 k = 0; k + 1 < run; k += 2)
                if ((p[k] & 1) != level) {
                    next = qint64((pos + k) / 2);
                    break;
                }
            pos += run;
        }
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(next);
        if (first != kRise || next != kFall)
            state.SkipWithError("the plain scan missed the pulse");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    g_plainPerSecond = double(kSamples) / best;
    report(state, best);
}

void runPulse(benchmark::State& state, bool blocks) {
    Capture& c = capture();
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const PulseAtTime p =
            pulseAtTime(c.store, blocks ? &c.overview : nullptr, quint64(kSamples / 2) * kStep, 0);
        benchmark::DoNotOptimize(p);
        if (!p.found || p.start != quint64(kRise) * kStep || p.end != quint64(kFall) * kStep || p.level != 1)
            state.SkipWithError("the pulse was not found");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    report(state, best);
}

void BM_PulseAtTimeOverview(benchmark::State& state) {
    runPulse(state, true);
}
void BM_PulseAtTimeSamples(benchmark::State& state) {
    runPulse(state, false);
}

} // namespace

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PulseAtTimeOverview)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PulseAtTimeSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
