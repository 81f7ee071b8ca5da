// The MDIO stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every protocol word; Clause 22 and
// Clause 45 frames of every OP to 32 PHYs and their devices, each a start
// word, four byte words and an end word, now and then a turnaround error),
// fed through the MDIO row in the read queue's 8 KiB chunks into a record
// list, beside the word-stream base's plain scan of the same words with the
// MDIO fields in the same run. Goal: a quarter of the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/mdio/MDIOOpsRow.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kEnd = 1u << 8, kStart = 1u << 9, kByte = 1u << 10, kTa = 1u << 11;
constexpr double kGoal = 0.25;

// The base's word scan with the MDIO fields (byte, end, start, valid,
// turnaround error and the levels), each word's fields summed.
class MDIOScanDecoder final : public cPAFWData {
public:
    MDIOScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 7, 8, 0, 0}, {&end, 8, 1, 0, 0},           {&start, 9, 1, 0, 0},  {&valid, 10, 1, 0, 0},
            {&ta, 11, 1, 0, 0},  {&m_waveValue, 27, 16, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(data + end + start + valid + ta); }
    void emitRecord() override {}
    int data = 0, end = 0, start = 0, valid = 0, ta = 0;
    quint64 sum = 0;
};

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(103);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    while (w.size() < kWords) {
        const quint32 r = rng();
        const int st = (r & 1) ? 1 : 0, op = int(r >> 1) & 3, phy = int(r >> 3) & 31, reg = int(r >> 8) & 31;
        const quint32 data = rng() & 0xFFFF;
        const quint32 b[4] = {quint32(st << 6 | op << 4 | phy >> 1), quint32((phy & 1) << 7 | reg << 2 | 2),
                              data >> 8, data & 0xFF};
        put(8 * 20 * 32 + (r >> 20 & 63), kStart);
        for (int i = 0; i < 4; ++i) {
            put(8 * 20, kByte | b[i]);
            if (i == 1 && (r >> 13 & 1023) == 0)
                put(0, kTa);
        }
        put(20, kEnd);
    }
    w.resize(kWords);
    return w;
}

double g_scanSeconds = 0;

void BM_MDIOStreamScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<MDIOScanDecoder>(state, "MDIO words", stream(), kChunkWords, 50000000);
}
BENCHMARK(BM_MDIOStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MDIOStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    mdioCreateInstance(&instance, kMDIOProtocolCode);
    static_cast<cMDIOParam*>(instance.param)->blob().header.sampleRate = 50000000;
    streambench::runDecode(state, "MDIO words", stream(), kChunkWords, instance, mdioProcessData,
                           g_scanSeconds, kGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_MDIOStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
