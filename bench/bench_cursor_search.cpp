// An edge search on one channel that finds nothing, over a capture of 200 M
// stored samples whose other channels toggle on every sample: through the
// overview blocks (what the view runs), without them (the search's own
// sample scan), and a plain scan of the same records as the baseline. Reported
// in stored samples per second; x_plain is the speed over the plain scan's.
// Goal: at least 2 G stored samples/s through the overview blocks.
// Then the other extreme: a value search on channel 1, which changes on every
// sample, over the last 20 M samples (the search stops at every change).
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/waveform/CursorSearch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kSamples = 200000000;

struct Capture {
    cSampleStore store;
    cSampleOverview overview;
    Capture() {
        benchkit::appendTimestamps(store, kSamples, [](quint64 i) { return i * 5000; });
        auto* vs = static_cast<vQListRAM<unsigned char>*>(store.values);
        for (qint64 i = 0; i < kSamples * 2;) {
            quint64 room = 0;
            unsigned char* p = vs->appendSpace(&room);
            const quint64 k = qMin<quint64>(room, quint64(kSamples * 2 - i)) & ~quint64(1);
            for (quint64 j = 0; j < k; j += 2) {
                // Channel 0 stays low; channels 1..15 count.
                const quint16 v = quint16(((quint64(i) + j) / 2) << 1);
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

// The baseline: every record read, channel 0 compared with the one before.
void BM_PlainScan(benchmark::State& state) {
    const cSampleStore& s = capture().store;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qint64 edges = 0;
        quint16 prev = 0;
        for (quint64 pos = 0; pos < quint64(kSamples) * 2;) {
            quint64 run = 0;
            const unsigned char* p = s.values->constRun(pos, &run);
            for (quint64 k = 0; k + 1 < run; k += 2) {
                quint16 v;
                std::memcpy(&v, p + k, 2);
                v &= 1;
                edges += v != prev;
                prev = v;
            }
            pos += run;
        }
        benchmark::DoNotOptimize(edges);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    g_plainPerSecond = double(kSamples) / best;
    report(state, best);
}

void runSearch(benchmark::State& state, bool blocks, bool right) {
    Capture& c = capture();
    cCursorSearch search(c.store, blocks ? &c.overview : nullptr);
    double best = 1e30;
    const quint64 t0 = right ? 0 : quint64(kSamples) * 5000;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        const CursorSearchResult r = search.edges(t0, right, 0, 1, CM_EDGE_EITHER, 1);
        if (r.status != CursorSearchResult::RanOut)
            state.SkipWithError("the search found something");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    }
    report(state, best);
}

void BM_EdgeSearchOverviewRight(benchmark::State& state) {
    runSearch(state, true, true);
}
void BM_EdgeSearchOverviewLeft(benchmark::State& state) {
    runSearch(state, true, false);
}
void BM_EdgeSearchSamplesRight(benchmark::State& state) {
    runSearch(state, false, true);
}

// Every sample a change under the mask: the cost per change of the walk.
void BM_ValueSearchEveryChange(benchmark::State& state) {
    constexpr qint64 kTail = 20000000;
    Capture& c = capture();
    cCursorSearch search(c.store, &c.overview);
    const QByteArray mask("\x02\x00", 2), value("\x01\x00", 2); // never matches
    const quint64 t0 = quint64(kSamples - kTail) * 5000;
    double best = 1e30;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        const CursorSearchResult r = search.valueMatch(t0, true, mask, value, 1);
        if (r.status != CursorSearchResult::RanOut)
            state.SkipWithError("the search found something");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTail);
    state.counters["ns_per_change"] = best * 1e9 / double(kTail);
}

} // namespace

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EdgeSearchOverviewRight)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EdgeSearchOverviewLeft)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EdgeSearchSamplesRight)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ValueSearchEveryChange)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
