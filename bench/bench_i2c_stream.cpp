// The I2C stream decoder from device words to report records: a generated
// bus of 100 M words (16 devices, a time word before every protocol word;
// transfers of 1 to 48 data bytes, some reads after a repeated START, some
// NACKs), fed
// through the I2C row in the read queue's 8 KiB chunks into a record list,
// beside a memcpy of the same words and the same decoder with its records
// dropped. Goals: at least 50 M words/s, and at least half the rate of the
// decoder without records.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;

quint64 g_records = 0; // transfers in the stream

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 400);
    std::mt19937 rng(29);
    auto put = [&](quint32 bits) {
        w.push_back(0xC0000000u | (450 + (rng() & 63)));
        w.push_back(0x80000000u | bits);
    };
    auto byte = [&](int b, bool nack) { put((1u << 12) | quint32(b & 0xFF) << 1 | (nack ? 1u : 0u)); };
    while (w.size() < kWords) {
        // A bus of 16 devices.
        const int address = 0x10 + 3 * int(rng() % 16);
        const int n = 1 + int(rng() % 48);
        put(1u << 11);
        byte(address << 1, false);
        for (int i = 0; i < n; ++i)
            byte(int(rng()), false);
        ++g_records;
        if (rng() % 4 == 0) {
            put(1u << 10);
            byte(address << 1 | 1, false);
            for (int i = 0; i < n; ++i)
                byte(int(rng()), i == n - 1);
            ++g_records;
        }
        put(1u << 9);
    }
    w.resize(kWords);
    return w;
}

double g_memcpySeconds = 0;

void BM_I2CStreamMemcpy(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    std::vector<quint32> dst(src.size());
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_memcpySeconds = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size() * 4));
}
BENCHMARK(BM_I2CStreamMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Arg 0: records built and appended; 1: the decoder core alone, its record
// fields dropped.
void BM_I2CStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    i2cCreateInstance(&instance, 100);
    protocolResetInstance(&instance);
    quint64 dropped = 0;
    if (state.range(0) == 1)
        static_cast<cPAI2C_FWData*>(instance.decoder)
            ->setRecordSink([](void* c, const I2CRecordFields&) { ++*static_cast<quint64*>(c); }, &dropped);
    vQListRAM<PAReportRecord> list;
    double total = 0;
    quint64 records = 0;
    for (auto _ : state) {
        list.clear();
        protocolResetInstance(&instance);
        protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        int phase = 3;
        for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
            const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
            i2cProcessData(&instance, src.data() + pos, int(n * 4), phase);
            phase = 2;
        }
        i2cProcessData(&instance, nullptr, 0, 0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        records = list.size() + dropped;
        dropped = 0;
    }
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size() * 4));
    state.counters["Mwords/s"] = double(src.size()) / perRun / 1e6;
    state.counters["Mrecords/s"] = double(records) / perRun / 1e6;
    std::printf("I2C stream%s: %llu words, %llu records (%llu transfers), %.1f M words/s, %.2f M records/s",
                state.range(0) ? " (core, no records)" : "", (unsigned long long)src.size(),
                (unsigned long long)records, (unsigned long long)g_records, double(src.size()) / perRun / 1e6,
                double(records) / perRun / 1e6);
    if (g_memcpySeconds > 0)
        std::printf(", %.1f x the time of memcpy (%.0f M words/s)", perRun / g_memcpySeconds,
                    double(src.size()) / g_memcpySeconds / 1e6);
    std::printf("; goal 50 M words/s\n");
}
// Three repetitions: the first fills fresh memory, the later ones the
// memory that the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_I2CStreamDecode)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
