// Memory-speed baselines the other benchmarks are read against: copying and
// scanning a large buffer, and zlib at the level capture files use.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Each benchmark sizes and fills its buffers from its argument before the timed loop, so only the
// copy, the sum or the compression is timed. The rate is counted in input bytes, and the three
// share no state.
static void BM_Memcpy(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<char> src(n, 1), dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_Memcpy)->Arg(64 << 20);

static void BM_Scan(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    // n / 8 words of 8 bytes make up n bytes: 64 << 20 gives 8388608 words.
    std::vector<uint64_t> src(n / 8, 3);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint64_t v : src)
            sum += v;
        // Without this use of the sum the compiler could drop the loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_Scan)->Arg(64 << 20);

static void BM_ZlibCompress(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<unsigned char> src(n);
    for (size_t i = 0; i < n; ++i)
        src[i] = static_cast<unsigned char>((i / 97) & 0xff); // runs, as sample data has
    std::vector<unsigned char> dst(compressBound(uLong(n)));
    for (auto _ : state) {
        // compress2 reads out as the room in dst and overwrites it with the compressed size, so it
        // is set again for each pass.
        uLongf out = uLongf(dst.size());
        compress2(dst.data(), &out, src.data(), uLong(n), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_ZlibCompress)->Arg(16 << 20);

BENCHMARK_MAIN();
