// Conversion of a 256 MiB raw LA capture (the simulated instrument's default
// scene at 100 MHz: every record a value change, 640 MiB of samples out) into
// the sample store, against a memcpy of the same buffer in the same run. The
// conversion reports x_memcpy: its best time over memcpy's best.
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaConvertWfmThread.h"
#include "platform/devrt/SimScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kRawBytes = size_t(256) << 20;
constexpr qint64 kRate = 100000000;
using Clock = std::chrono::steady_clock;

const std::vector<uchar>& rawBuffer() {
    static const std::vector<uchar> raw = [] {
        std::vector<uchar> b(kRawBytes);
        const vqsim::RecordFormat f = vqsim::recordFormatFor(0x110041A);
        vqsim::RecordWriter w(vqsim::defaultScene(), f, kRate, 0xFFFF, ~uint64_t(0) >> 1);
        size_t done = 0;
        const size_t total = kRawBytes / 4;
        while (done < total)
            done += w.fill(b.data() + done * 4, total - done);
        return b;
    }();
    return raw;
}

double g_memcpySeconds = 0;

void BM_Convert_Memcpy(benchmark::State& state) {
    const std::vector<uchar>& src = rawBuffer();
    std::vector<uchar> dst(kRawBytes, 0);
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(dst.data(), src.data(), kRawBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    g_memcpySeconds = best;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRawBytes / 4));
}
BENCHMARK(BM_Convert_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_Convert_Records(benchmark::State& state) {
    const std::vector<uchar>& raw = rawBuffer();
    const LaRecordFormat f = laRecordFormatFor(0x110041A);
    cSampleStore store;
    double best = 1e30, first = 0;
    quint64 samples = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        convertRawCapture(f, raw.data(), raw.size(), 0, 0, raw.size() / 2, &store, kRate, false);
        const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
        if (first == 0)
            first = secs;
        best = std::min(best, secs);
        samples = store.sampleCount();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRawBytes / 4));
    state.counters["samples"] = double(samples);
    // x_memcpy: a store that held a capture before (its chunks are reused);
    // first_x_memcpy: the first conversion, into fresh memory.
    state.counters["x_memcpy"] = g_memcpySeconds > 0 ? best / g_memcpySeconds : 0;
    state.counters["first_x_memcpy"] = g_memcpySeconds > 0 ? first / g_memcpySeconds : 0;
}
BENCHMARK(BM_Convert_Records)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same size of records where nothing changes (value records of one
// value): the walk alone, without the stores it writes.
void BM_Convert_QuietRecords(benchmark::State& state) {
    std::vector<quint32> raw(kRawBytes / 4, (4u << 29) | (1u << 16) | 0x1234);
    const LaRecordFormat f = laRecordFormatFor(0x110041A);
    cSampleStore store;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        convertRawCapture(f, reinterpret_cast<const uchar*>(raw.data()), kRawBytes, 0, 0, 0, &store, kRate,
                          false);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawBytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRawBytes / 4));
    state.counters["x_memcpy"] = g_memcpySeconds > 0 ? best / g_memcpySeconds : 0;
}
BENCHMARK(BM_Convert_QuietRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
