// The I2C stream decoder from device words to report records: a generated
// bus of 100 M words (16 devices, a time word before every protocol word;
// transfers of 1 to 48 data bytes, some reads after a repeated START, some
// NACKs), fed through the I2C row in the read queue's 8 KiB chunks into a
// record list, and the same decoder with its records dropped, beside the
// word-stream base's plain scan of the same words with the I2C fields.
// Goals: at least 50 M words/s, and at least half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

double g_scanSeconds = 0;

void BM_I2CStreamScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<streambench::I2cFamilyScanDecoder>(state, "I2C words", stream(), kChunkWords);
}
BENCHMARK(BM_I2CStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Arg 0: records built and appended; 1: the decoder core alone, its record
// fields dropped.
void BM_I2CStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    i2cCreateInstance(&instance, 100);
    if (state.range(0) == 0) {
        streambench::runDecode(state, "I2C words", stream(), kChunkWords, instance, i2cProcessData,
                               g_scanSeconds, streambench::kScanGoal);
    } else {
        quint64 dropped = 0;
        static_cast<cPAI2C_FWData*>(instance.decoder)
            ->setRecordSink([](void* c, const I2CRecordFields&) { ++*static_cast<quint64*>(c); }, &dropped);
        streambench::runDecodeTimed(
            state, "I2C words (core, no records)", stream().size(),
            [&](double* seconds) {
                dropped = 0;
                protocolResetInstance(&instance);
                const auto t0 = std::chrono::steady_clock::now();
                streambench::feedChunks(stream(), kChunkWords, [&](const quint32* w, int bytes, int phase) {
                    i2cProcessData(&instance, w, bytes, phase);
                });
                *seconds = streambench::secondsSince(t0);
                return dropped;
            },
            g_scanSeconds, streambench::kScanGoal);
    }
    std::printf("I2C stream: %llu transfers generated; goal also 50 M words/s\n",
                (unsigned long long)g_records);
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
