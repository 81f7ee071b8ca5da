// The SPI stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every protocol word; chip-select
// frames of 1 to 24 words of random SDI and SDO values, each opened by a
// frame start and closed by a frame end, so that packets of eight words are
// split and flushed at frame ends), fed through the SPI row in the read
// queue's 8 KiB chunks into a record list, beside the word-stream base's
// plain scan of the same words with the SPI fields in the same run. Goal: a
// quarter of the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/spi/SPIOpsRow.h"
#include "engine/pa/protocols/spi/cSPIParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kEnd = 1u << 16, kStart = 1u << 17, kValid = 1u << 18;
constexpr double kGoal = 0.25;

// The base's word scan with the SPI fields (the two words, end, start,
// valid and the levels), each word's fields summed.
class SPIScanDecoder final : public cPAFWData {
public:
    SPIScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&word, 15, 16, 0, 0}, {&end, 16, 1, 0, 0},         {&start, 17, 1, 0, 0},
            {&valid, 18, 1, 0, 0}, {&m_waveValue, 27, 9, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(word + end + start + valid); }
    void emitRecord() override {}
    int word = 0, end = 0, start = 0, valid = 0;
    quint64 sum = 0;
};

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(101);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    while (w.size() < kWords) {
        put(50 + (rng() & 63), kStart);
        const int n = 1 + int(rng() % 24);
        for (int i = 0; i < n; ++i)
            put(8, kValid | (rng() & 0xFFFF));
        put(2, kEnd);
    }
    w.resize(kWords);
    return w;
}

double g_scanSeconds = 0;

void BM_SPIStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<SPIScanDecoder>(state, "SPI words", stream(), kChunkWords, 10000000);
}
BENCHMARK(BM_SPIStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SPIStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    spiCreateInstance(&instance, kSPIProtocolCode);
    SPISettingsBlob& s = static_cast<cSPIParam*>(instance.param)->blob();
    s.header.sampleRate = 10000000;
    s.bitOrder = 1; // the reversal on every shown byte
    streambench::runDecode(state, "SPI words", stream(), kChunkWords, instance, spiProcessData, g_scanSeconds,
                           kGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_SPIStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
