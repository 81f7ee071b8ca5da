// The waveform view's pixel index over a capture of 10^9 samples, searched
// through the activity store's 10000-sample blocks, beside the plain binary
// search without blocks and a plain scan of every timestamp (what a walk over
// the samples per repaint would cost). The 10^9-sample store computes its
// timestamps instead of holding 8 GB; its activity store (10^5 blocks) is
// real. A real 2^26-sample store in RAM lists runs the same build, and gives
// the scan baseline, reported in samples per second and as x_scan: the time a
// scan of 10^9 samples would take over the indexed build's time.
#include "bench/BenchKit.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/waveform/PixelIndex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr qint64 kHuge = 1000000000;
constexpr qint64 kReal = qint64(1) << 26;
constexpr int kWidth = 1920;

// Irregular but strictly increasing: gaps between 2001 and 3999 ps.
inline quint64 genTime(quint64 i) {
    return i * 3000 + (i * 2654435761u) % 1000;
}

// A list of n computed elements, read one at a time (as a mapped file would be
// behind the base pointer when runs are short).
template <typename T> class GeneratedList final : public vQListBase<T> {
public:
    GeneratedList(quint64 n, T (*fn)(quint64)) : m_n(n), m_fn(fn) {}
    void clear() override {}
    void reserve(quint64) override {}
    quint64 size() const override { return m_n; }
    quint64 count() const override { return m_n; }
    void append(const T*) override {}
    T* at(quint64 i) const override {
        if (i >= m_n)
            return nullptr;
        m_slot = m_fn(i);
        return &m_slot;
    }
    void idle() override {}
    bool isEmpty() const override { return m_n == 0; }
    int indexOf(const T*, int) const override { return -1; }
    int lastIndexOf(const T*, int) const override { return -1; }
    const T* constAt(quint64 i) const override { return at(i); }
    const T* constRun(quint64 i, quint64* n) const override {
        *n = i < m_n ? 1 : 0;
        return at(i);
    }

private:
    quint64 m_n;
    T (*m_fn)(quint64);
    mutable T m_slot{};
};

unsigned long long timeOf(quint64 i) {
    return genTime(i);
}
unsigned char byteOf(quint64 i) {
    return uchar(i >> 1);
}

struct HugeCapture {
    cSampleStore store;
    cSampleOverview activity;
    HugeCapture() {
        delete store.timestamps;
        delete store.values;
        store.timestamps = new GeneratedList<unsigned long long>(quint64(kHuge), timeOf);
        store.values = new GeneratedList<unsigned char>(quint64(kHuge) * 2, byteOf);
        for (qint64 b = 0; b * 10000 < kHuge; ++b) {
            const unsigned long long t = genTime(quint64(b) * 10000);
            const unsigned char o[2] = {0xff, 0xff}, a[2] = {0, 0};
            activity.timestamps->append(&t);
            activity.orValues->appendMany(o, 2);
            activity.andValues->appendMany(a, 2);
        }
    }
};

struct RealCapture {
    cSampleStore store;
    cSampleOverview activity;
    RealCapture() {
        benchkit::appendTimestamps(store, kReal, genTime);
        auto* vs = static_cast<vQListRAM<unsigned char>*>(store.values);
        std::vector<unsigned char> v(size_t(kReal) * 2, 0x5a);
        for (qint64 i = 0; i < kReal * 2; i += 1 << 20)
            vs->appendMany(v.data() + i, int(qMin<qint64>(1 << 20, kReal * 2 - i)));
        activity.rebuild(store);
    }
};

HugeCapture& huge() {
    static HugeCapture c;
    return c;
}
RealCapture& real() {
    static RealCapture c;
    return c;
}

double g_scanSamplesPerSecond = 0;

void runBuild(benchmark::State& state, const cSampleStore& store, const cSampleOverview* activity,
              quint64 left, quint64 span) {
    const SampleLocator loc(store, activity);
    const qint64 n = loc.count();
    const quint64 end = loc.timeAt(n - 1);
    qint64 first = loc.findSampleIndex(0, n - 1, left);
    const qint64 last = loc.findSampleIndex(0, n - 1, left + span);
    if (loc.timeAt(first) != left && first > 0)
        --first;
    std::vector<qint64> index;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        buildPixelIndex(loc, left, span, end, first, last, kWidth, index);
        benchmark::DoNotOptimize(index.data());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
    state.counters["best_ms"] = best * 1e3;
    state.counters["samples"] = double(n);
    if (g_scanSamplesPerSecond > 0)
        state.counters["x_scan"] = double(n) / g_scanSamplesPerSecond / best;
}

// Baseline: one pass over every timestamp, placing each column where the
// walk passes its time.
void BM_PixelIndex_PlainScan(benchmark::State& state) {
    const RealCapture& c = real();
    const qint64 n = qint64(c.store.sampleCount());
    const quint64 left = genTime(0), span = genTime(quint64(n - 1)) - left;
    std::vector<qint64> index(kWidth + 1);
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        int j = 0;
        quint64 next = left;
        for (quint64 i = 0; i < quint64(n);) {
            quint64 run = 0;
            const unsigned long long* p = c.store.timestamps->constRun(i, &run);
            for (quint64 k = 0; k < run; ++k)
                while (j < kWidth && p[k] > next) {
                    index[size_t(j)] = qint64(i + k) - 1;
                    next = left + quint64(double(span) * ++j / kWidth);
                }
            i += run;
        }
        index[kWidth] = n;
        benchmark::DoNotOptimize(index.data());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    g_scanSamplesPerSecond = double(n) / best;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetBytesProcessed(int64_t(state.iterations()) * n * 8);
    state.counters["best_ms"] = best * 1e3;
    state.counters["scan_1e9_ms"] = 1e9 / g_scanSamplesPerSecond * 1e3;
}
BENCHMARK(BM_PixelIndex_PlainScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PixelIndex_Real_Activity(benchmark::State& state) {
    const RealCapture& c = real();
    runBuild(state, c.store, &c.activity, genTime(0), genTime(quint64(kReal - 1)));
}
BENCHMARK(BM_PixelIndex_Real_Activity)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PixelIndex_Real_PlainSearch(benchmark::State& state) {
    const RealCapture& c = real();
    runBuild(state, c.store, nullptr, genTime(0), genTime(quint64(kReal - 1)));
}
BENCHMARK(BM_PixelIndex_Real_PlainSearch)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Whole capture in view, and a zoom of 1/1000 of it in the middle.
void BM_PixelIndex_1e9_Activity(benchmark::State& state) {
    HugeCapture& c = huge();
    const quint64 total = genTime(quint64(kHuge - 1));
    const quint64 span = total / quint64(state.range(0));
    runBuild(state, c.store, &c.activity, total / 2 - span / 2, span);
}
BENCHMARK(BM_PixelIndex_1e9_Activity)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PixelIndex_1e9_PlainSearch(benchmark::State& state) {
    HugeCapture& c = huge();
    const quint64 total = genTime(quint64(kHuge - 1));
    const quint64 span = total / quint64(state.range(0));
    runBuild(state, c.store, nullptr, total / 2 - span / 2, span);
}
BENCHMARK(BM_PixelIndex_1e9_PlainSearch)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
