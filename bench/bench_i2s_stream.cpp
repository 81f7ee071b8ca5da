// The I2S stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every byte word) of 24-bit stereo
// audio at 48 kHz, sampled at 100 MHz: three data bytes a sample, the
// marker on the last, left and right in turn, a slowly changing signal so
// that values repeat, fed through the I2S row in the read queue's 8 KiB
// chunks into a record list, beside the word-stream base's plain scan of
// the same words with the I2S fields in the same run. Goal: a quarter of
// the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/i2s/I2SOpsRow.h"
#include "engine/pa/protocols/i2s/cI2SParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr int kBits = 24;
constexpr quint32 kSampleTicks = 1042; // 96 k samples a second at 100 MHz
constexpr quint32 kLeft = 1u << 8, kMarker = 1u << 9, kValid = 1u << 10;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 16);
    std::mt19937 rng(113);
    quint32 level[2] = {0x400000, 0xC00000};
    for (quint32 n = 0; w.size() < kWords; ++n) {
        const int channel = int(n & 1);
        // A walk of small steps: neighbouring samples often repeat a value.
        level[channel] = (level[channel] + (rng() % 64) - 32) & 0xFFFFFF;
        const quint32 v = level[channel] & ~0x3Fu;
        const quint32 bits = kValid | (channel ? kLeft : 0);
        w.push_back(0xC0000000u | (kSampleTicks - 2 * 40));
        w.push_back(0x80000000u | bits | (v >> 16));
        w.push_back(0xC0000000u | 40);
        w.push_back(0x80000000u | bits | ((v >> 8) & 0xFF));
        w.push_back(0xC0000000u | 40);
        w.push_back(0x80000000u | bits | kMarker | (v & 0xFF));
    }
    w.resize(kWords);
    return w;
}

// The base's word scan with the I2S fields, each word's fields summed.
class I2SScanDecoder final : public cPAFWData {
public:
    I2SScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 7, 8, 0, 0},   {&channel, 8, 1, 0, 0},       {&marker, 9, 1, 0, 0},
            {&valid, 10, 1, 0, 0}, {&m_waveValue, 27, 16, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(data + channel + marker + valid); }
    void emitRecord() override {}
    int data = 0, channel = 0, marker = 0, valid = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_I2SStreamScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<I2SScanDecoder>(state, "I2S words", stream(), kChunkWords, 100000000);
}
BENCHMARK(BM_I2SStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_I2SStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    i2sCreateInstance(&instance, kI2SProtocolCode);
    I2SSettingsBlob& s = static_cast<cI2SParam*>(instance.param)->blob();
    s.header.sampleRate = 100000000;
    s.dataBitsIndex = kBits - 1;
    streambench::runDecode(state, "I2S words", stream(), kChunkWords, instance, i2sProcessData, g_scanSeconds,
                           0.25);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_I2SStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
