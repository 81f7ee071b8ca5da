// The LTPI frame decoder from device words to report records: 100 M words
// of a generated link at 100 MHz DDR (both lanes sending 16-byte frames two
// bytes apart, mostly Default I/O with some Default Data and a CRC error now
// and then, a 100 ps time word before every protocol word), fed in the read
// queue's 8 KiB chunks into a record list, beside the word-stream base's
// plain pass over the same words with the LTPI fields (no frames, no
// records). Goal: at least half the plain pass's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 500; // 50 ns a byte

quint64 g_frames = 0;

void makeFrame(quint8* f, std::mt19937& rng, quint8 counter) {
    const bool data = rng() % 8 == 0;
    f[0] = 0xFC;
    f[1] = data ? 0x01 : 0x00;
    f[2] = counter;
    for (int i = 3; i < 15; ++i)
        f[i] = quint8(rng());
    f[15] = ltpiCrcNormal(f + 1, 14);
    if (rng() % 64 == 0)
        f[15] ^= 0x5A;
}

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(0x60E);
    quint8 rx[16], tx[16];
    quint8 counter = 0;
    while (w.size() < kWords) {
        makeFrame(rx, rng, counter);
        makeFrame(tx, rng, counter);
        ++counter;
        g_frames += 2;
        // Lane 1 in words 0-15, lane 0 in words 2-17, both idle in 18-19.
        for (int i = 0; i < 20; ++i) {
            w.push_back(0xC0000000u | kByteTicks);
            quint32 word = 0x80000000u;
            if (i < 16)
                word |= quint32(rx[i]) << 16 | (i == 0 ? 1u << 24 : 0);
            if (i >= 2 && i < 18)
                word |= 0x8000u | tx[i - 2] | (i == 2 ? 0x100u : 0);
            w.push_back(word);
        }
    }
    w.resize(kWords);
    return w;
}

// The word-stream base with the LTPI fields and nothing behind them.
class PlainPass final : public cPAFWData {
public:
    PlainPass() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&v1, 31, 1, 0, 0}, {&s1, 30, 1, 0, 0}, {&d1, 29, 1, 0, 0},    {&k1, 24, 1, 0, 0},
            {&b1, 23, 8, 0, 0}, {&v0, 15, 1, 0, 0}, {&s0, 14, 1, 0, 0},    {&d0, 13, 1, 0, 0},
            {&k0, 8, 1, 0, 0},  {&b0, 7, 8, 0, 0},  {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(v1 + s1 + d1 + k1 + b1 + v0 + s0 + d0 + k0 + b0); }
    void emitRecord() override {}
    int v1 = 0, s1 = 0, d1 = 0, k1 = 0, b1 = 0, v0 = 0, s0 = 0, d0 = 0, k0 = 0, b0 = 0;
    quint64 sum = 0;
};

double g_plainSeconds = 0;

void BM_LTPIStreamPlainPass(benchmark::State& state) {
    g_plainSeconds =
        streambench::runScan<PlainPass>(state, "LTPI words", stream(), kChunkWords, kLTPISampleRate);
}
BENCHMARK(BM_LTPIStreamPlainPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LTPIStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    ltpiCreateInstance(&instance, kLTPIProtocolCode);
    vQListRAM<PAReportRecord> list;
    streambench::runDecodeTimed(
        state, "LTPI words", src.size(),
        [&](double* seconds) {
            list.clear();
            instance.decoder->clearPending();
            instance.decoder->attachOutputs(&list, nullptr, nullptr, nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
                ltpiProcessData(&instance, w, bytes, phase);
            });
            *seconds = streambench::secondsSince(t0);
            return quint64(list.size());
        },
        g_plainSeconds, streambench::kScanGoal);
    std::printf("LTPI stream: %llu frames generated\n", (unsigned long long)g_frames);
}
BENCHMARK(BM_LTPIStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
