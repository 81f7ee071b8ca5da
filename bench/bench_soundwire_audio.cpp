// The SoundWire audio output: the PDM filter over 10^8 bits, and the WAV
// image built beside memcpy of the same bytes. Fresh: each image is a new
// block, as a save makes it, beside memcpy into a new block of that size (both
// pay the first touch); pooled: the image rebuilt in its block beside memcpy
// into a touched buffer (the packing alone). Goal: the image within 4x
// memcpy; the ratio (image rate over memcpy rate, below 1 slower) is printed.
#include "engine/plugins/WavImage.h"
#include "plugins/soundwire/SoundWireAudio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int64_t kPdmBits = 100000000;

const std::vector<uint32_t>& pdmWords() {
    static const std::vector<uint32_t> words = [] {
        std::vector<uint32_t> w(size_t(kPdmBits / 32));
        std::mt19937 random(7);
        for (uint32_t& v : w)
            v = random();
        return w;
    }();
    return words;
}

void BM_ConvertPdm(benchmark::State& state) {
    const std::vector<uint32_t>& words = pdmWords();
    const std::vector<int64_t> positions(words.size(), 0);
    SoundWireAudio audio(nullptr);
    for (auto _ : state) {
        // 3072 kHz at 48 kHz: a ratio of 64, two channels.
        benchmark::DoNotOptimize(audio.convertPdm(words, positions, 32, 3072, 48000, {0, 1}));
    }
    state.SetItemsProcessed(state.iterations() * kPdmBits);
    state.counters["bits/s"] =
        benchmark::Counter(double(state.iterations() * kPdmBits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertPdm)->Unit(benchmark::kMillisecond)->UseRealTime();

double secondsOf(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Image and memcpy in the same iterations, so the machine's load falls on both.
void BM_WavImageBesideMemcpy(benchmark::State& state) {
    const int width = int(state.range(0));
    const bool pooled = state.range(1) != 0;
    const size_t count = size_t(16) << 20; // samples: 8 Mi stereo frames
    std::vector<uint32_t> samples(count);
    std::mt19937 random(3);
    for (uint32_t& v : samples)
        v = random();
    const size_t bytes = 68 + count * size_t(vqplugin::wavContainerBytes(width));
    std::vector<uint8_t> source(bytes, 1), target(bytes, 2); // touched once before timing
    vqplugin::WavImage kept;
    kept.build(samples.data(), count, width, 2, 48000, 0, vqplugin::WavFit::SignExtend);
    double imageSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (pooled) {
            kept.build(samples.data(), count, width, 2, 48000, 0, vqplugin::WavFit::SignExtend);
            benchmark::DoNotOptimize(kept.bytes());
        } else {
            vqplugin::WavImage image;
            image.build(samples.data(), count, width, 2, 48000, 0, vqplugin::WavFit::SignExtend);
            benchmark::DoNotOptimize(image.bytes());
        }
        benchmark::ClobberMemory();
        imageSeconds += secondsOf(t0);
        t0 = std::chrono::steady_clock::now();
        if (pooled) {
            std::memcpy(target.data(), source.data(), bytes);
            benchmark::DoNotOptimize(target.data());
        } else {
            std::unique_ptr<uint8_t[]> block(new uint8_t[bytes]);
            std::memcpy(block.get(), source.data(), bytes);
            benchmark::DoNotOptimize(block.get());
        }
        benchmark::ClobberMemory();
        copySeconds += secondsOf(t0);
    }
    const double n = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes) * 2);
    state.counters["image_MB/s"] = n * double(bytes) / imageSeconds / 1e6;
    state.counters["memcpy_MB/s"] = n * double(bytes) / copySeconds / 1e6;
    state.counters["ratio"] = copySeconds / imageSeconds;
    std::printf("WAV image %d-bit %s: %.0f MB/s, memcpy %.0f MB/s, ratio %.2f (goal >= 0.25)\n", width,
                pooled ? "pooled" : "fresh", n * double(bytes) / imageSeconds / 1e6,
                n * double(bytes) / copySeconds / 1e6, copySeconds / imageSeconds);
}
BENCHMARK(BM_WavImageBesideMemcpy)
    ->ArgsProduct({{16, 12, 24, 32}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
