// Appending to and reading the chunked lists, in RAM and in mapped temporary
// files, against a plain memcpy of the same bytes measured in the same run.
// Each list benchmark reports x_memcpy: its time over memcpy's for the bytes.
#include "bench/BenchKit.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/vQListMapFile.h"
#include "engine/foundation/vQListRAM.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kBytes = size_t(64) << 20;
using Clock = std::chrono::steady_clock;

// Bytes per second of memcpy into a warm buffer, best of a few.
double memcpyRate() {
    static const double rate = [] {
        std::vector<char> src(kBytes, 1), dst(kBytes, 0);
        double best = 1e30;
        for (int k = 0; k < 8; ++k) {
            const auto t0 = Clock::now();
            std::memcpy(dst.data(), src.data(), kBytes);
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        return double(kBytes) / best;
    }();
    return rate;
}

// Runs the timed loop and reports items, bytes and the ratio to memcpy.
template <typename T, typename Body> void measure(benchmark::State& state, size_t n, Body body) {
    const double base = memcpyRate();
    const auto t0 = Clock::now();
    for (auto _ : state)
        body();
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const double bytes = double(state.iterations()) * double(n) * sizeof(T);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["x_memcpy"] = secs > 0 ? base / (bytes / secs) : 0;
}

// Map-file lists need a working directory for their temporary files.
struct WorkDir {
    WorkDir() { benchkit::useDocumentFolderIn(tmp.path()); }
    QTemporaryDir tmp;
};
void needWorkDir() {
    static WorkDir dir;
}

template <typename T> std::vector<T> source(size_t n) {
    std::vector<T> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = T(i * 2654435761u);
    return v;
}

template <typename List, typename T> void fill(List& list, const std::vector<T>& src) {
    list.appendMany(src.data(), int(src.size()));
    list.finish(1);
}

// A filled list for readers that know only the base interface.
template <typename List, typename T> std::unique_ptr<vQListBase<T>> filledBase(size_t n) {
    std::unique_ptr<vQListBase<T>> owner(new List);
    fill(*owner, source<T>(n));
    return owner;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<char> src(kBytes, 1), dst(kBytes, 0);
    measure<char>(state, kBytes, [&] {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// A plain element loop into fresh memory: what one-by-one appends cost at best
// when every chunk is new (write-allocate and page faults, which memcpy into a
// warm buffer does not pay).
void BM_PlainLoopFresh(benchmark::State& state) {
    const size_t n = kBytes / 8;
    const auto src = std::vector<unsigned long long>(n, 5);
    measure<unsigned long long>(state, n, [&] {
        std::unique_ptr<unsigned long long[]> dst(new unsigned long long[n]);
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
        benchmark::DoNotOptimize(dst.get());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_PlainLoopFresh)->Unit(benchmark::kMillisecond);

// Append one element at a time through the concrete type (inlined).
template <typename List, typename T> void BM_Append(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    const auto src = source<T>(n);
    List list;
    measure<T>(state, n, [&] {
        list.clear();
        for (size_t i = 0; i < n; ++i)
            list.append(&src[i]);
        benchmark::ClobberMemory();
    });
}
// The same through the base interface, as a caller that does not know the kind.
template <typename List, typename T> void BM_AppendBase(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    const auto src = source<T>(n);
    std::unique_ptr<vQListBase<T>> list(new List);
    vQListBase<T>* volatile hide = list.get();
    vQListBase<T>* l = hide;
    measure<T>(state, n, [&] {
        l->clear();
        for (size_t i = 0; i < n; ++i)
            l->append(&src[i]);
        benchmark::ClobberMemory();
    });
}
// appendMany in runs of 8192, as the loaders do.
template <typename List, typename T> void BM_AppendMany(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    const auto src = source<T>(n);
    List list;
    measure<T>(state, n, [&] {
        list.clear();
        for (size_t i = 0; i < n; i += 8192)
            list.appendMany(&src[i], int(std::min<size_t>(8192, n - i)));
        benchmark::ClobberMemory();
    });
}
// Sequential read with constAt through the concrete type.
template <typename List, typename T> void BM_ReadAt(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    List list;
    fill(list, source<T>(n));
    measure<T>(state, n, [&] {
        T sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += *list.constAt(i);
        benchmark::DoNotOptimize(sum);
    });
}
// Sequential read with constAt through the base interface.
template <typename List, typename T> void BM_ReadAtBase(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    const auto owner = filledBase<List, T>(n);
    vQListBase<T>* volatile hide = owner.get();
    vQListBase<T>* l = hide;
    measure<T>(state, n, [&] {
        T sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += *l->constAt(i);
        benchmark::DoNotOptimize(sum);
    });
}
// Sequential read by runs through the base interface.
template <typename List, typename T> void BM_ReadRun(benchmark::State& state) {
    needWorkDir();
    const size_t n = kBytes / sizeof(T);
    const auto owner = filledBase<List, T>(n);
    vQListBase<T>* volatile hide = owner.get();
    vQListBase<T>* l = hide;
    measure<T>(state, n, [&] {
        T sum = 0;
        quint64 run = 0;
        for (quint64 i = 0; i < n; i += run) {
            const T* p = l->constRun(i, &run);
            for (quint64 k = 0; k < run; ++k)
                sum += p[k];
        }
        benchmark::DoNotOptimize(sum);
    });
}

using Ram64 = vQListRAM<unsigned long long>;
using Ram8 = vQListRAM<unsigned char>;
using Map64 = vQListMapFile<unsigned long long>;
using Map8 = vQListMapFile<unsigned char>;
using U64 = unsigned long long;
using U8 = unsigned char;

BENCHMARK_TEMPLATE(BM_Append, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendBase, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendMany, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendMany, Ram8, U8)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAt, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAtBase, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadRun, Ram64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadRun, Ram8, U8)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_Append, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendBase, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendMany, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendMany, Map8, U8)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAt, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAtBase, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadRun, Map64, U64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadRun, Map8, U8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
