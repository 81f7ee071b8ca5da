// Record generation of the simulated instrument: device records per second
// for the built-in scene, against copying the same bytes.
#include "platform/devrt/SimScene.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kRecords = 4 << 20; // 16 MiB of 32-bit records

void generate(benchmark::State& state, uint64_t rate) {
    std::vector<uint8_t> out(kRecords * 4);
    const vqsim::RecordFormat fmt = vqsim::recordFormatFor(0x110041A);
    for (auto _ : state) {
        vqsim::RecordWriter w(vqsim::defaultScene(), fmt, rate, 0xFFFF, 64 * kRecords);
        size_t n = 0;
        while (n < kRecords)
            n += w.fill(out.data() + n * 4, std::min<size_t>(kRecords - n, 1 << 16));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRecords));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRecords * 4));
}

// Most records are counter steps (one per microsecond) ...
void BM_DevrtRecords200MHz(benchmark::State& state) {
    generate(state, 200000000);
}
BENCHMARK(BM_DevrtRecords200MHz)->Unit(benchmark::kMillisecond);

// ... and at 1 MS/s nearly every sample is a record.
void BM_DevrtRecords1MHz(benchmark::State& state) {
    generate(state, 1000000);
}
BENCHMARK(BM_DevrtRecords1MHz)->Unit(benchmark::kMillisecond);

void BM_DevrtMemcpyBaseline(benchmark::State& state) {
    std::vector<uint8_t> src(kRecords * 4, 1), dst(kRecords * 4);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRecords));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRecords * 4));
}
BENCHMARK(BM_DevrtMemcpyBaseline)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
