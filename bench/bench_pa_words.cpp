// Decoding of protocol-analyzer device words through the word-stream decoder
// base: a 256 MiB buffer of time and protocol words (no records made), fed
// in the read queue's 8 KiB chunks, beside a memcpy of the same buffer.
#include "engine/pa/framework/PADeviceWord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t kBytes = size_t(256) << 20;
constexpr size_t kWords = kBytes / 4;
constexpr int kChunkWords = 2048; // what the runtime hands out per read

// Pattern 0: a time word before every protocol word, as a bus with gaps
// gives. Pattern 1: a random mix with one time word in four.
const std::vector<quint32>& words(int pattern) {
    static std::vector<quint32> buffers[2];
    std::vector<quint32>& w = buffers[pattern];
    if (w.empty()) {
        w.resize(kWords);
        std::mt19937 rng(7);
        for (size_t i = 0; i < kWords; ++i) {
            const bool time = pattern == 0 ? (i % 2 == 0) : (rng() % 4 == 0);
            w[i] = time ? 0xC0000000u | (rng() & 0xFFFu) : 0x80000000u | (rng() & 0x1FFFFFFFu);
        }
    }
    return w;
}

class BenchDecoder final : public cPAFWData {
public:
    BenchDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 7, 8, 0, 0},   {&kind, 11, 4, 0, 0},  {&flags, 15, 4, 0, 0},
            {&addr, 25, 10, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(data + kind + flags + addr); }
    void emitRecord() override {}
    int data = 0, kind = 0, flags = 0, addr = 0;
    quint64 sum = 0;
};

double g_memcpySeconds = 0; // one memcpy of the buffer, from the baseline run

void BM_PAWordsMemcpy(benchmark::State& state) {
    const std::vector<quint32>& src = words(0);
    std::vector<quint32> dst(kWords);
    std::memcpy(dst.data(), src.data(), kBytes); // fault the pages in first
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_memcpySeconds = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kWords));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PAWordsMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PAWordsDecode(benchmark::State& state) {
    const std::vector<quint32>& src = words(int(state.range(0)));
    BenchDecoder d;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.beginCapture(kChunkWords * 4, false, 100000000);
        for (size_t pos = 0; pos < kWords; pos += kChunkWords) {
            d.resetWordState();
            if (!d.setInput(src.data() + pos, kChunkWords * 4))
                continue;
            for (int r; (r = d.nextWord()) != cPAFWData::kNoWord;)
                if (r == cPAFWData::kProtocolWord)
                    d.processWord();
        }
        benchmark::DoNotOptimize(d.sum);
        benchmark::DoNotOptimize(d.runningTime());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kWords));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
    state.counters["Mwords/s"] = double(kWords) / perRun / 1e6;
    if (g_memcpySeconds > 0) {
        state.counters["x_memcpy"] = perRun / g_memcpySeconds;
        std::printf("decode pattern %d: %.0f M words/s, %.2f x the time of memcpy (%.0f M words/s)\n",
                    int(state.range(0)), double(kWords) / perRun / 1e6, perRun / g_memcpySeconds,
                    double(kWords) / g_memcpySeconds / 1e6);
    }
}
BENCHMARK(BM_PAWordsDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
