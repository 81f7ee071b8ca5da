// The 10BASE-T1S frame decoder from device words to report records: a
// generated 100 M-word segment (a time word before every word; frames of 46
// to 1,500 payload bytes and their FCS between two nodes and a broadcast,
// ESD/HB and ESDOK before each end, a beacon run now and then, an error
// code in one frame of 512), fed through the row in the read queue's 8 KiB
// chunks into a record list, beside the word-stream base's plain scan of the
// same words with the module's six fields. Goal: a third of the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/t1s/XBaseT1SOpsRow.h"
#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 160; // 800 ns at 200 MHz

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 4096);
    std::mt19937 rng(0x514);
    const auto put = [&](quint32 bits) {
        w.push_back(0xC0000000u | kByteTicks);
        w.push_back(0x80000000u | bits);
    };
    const quint8 nodes[3][6] = {{0x02, 0x00, 0x5E, 0x00, 0x00, 0x01},
                                {0x02, 0x00, 0x5E, 0x00, 0x00, 0x02},
                                {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    while (w.size() < kWords) {
        if (rng() % 8 == 0)
            for (int k = 0; k < 3; ++k)
                put(7u << 14);
        const int from = int(rng() % 2), to = int(rng() % 3);
        const int payload = 46 + int(rng() % 1455) + 4;
        const int errorAt = rng() % 512 == 0 ? 20 : -1;
        int i = 0;
        const auto byte = [&](int b) {
            quint32 bits = 0x400u | quint32(b & 0xFF);
            if (i == 0)
                bits |= 0x200u;
            if (i == errorAt)
                bits |= quint32(1 + rng() % 4) << 11;
            put(bits);
            ++i;
        };
        for (int k = 0; k < 6; ++k)
            byte(nodes[to][k]);
        for (int k = 0; k < 6; ++k)
            byte(nodes[from][k]);
        byte(0x88);
        byte(0xB5);
        for (int k = 0; k < payload; ++k)
            byte(int(rng()));
        put(4u << 14);
        put(5u << 14);
        put(0x100u);
    }
    w.resize(kWords);
    return w;
}

// The base's word scan with the module's six fields, each word's summed.
class PlainScan final : public cPAFWData {
public:
    PlainScan() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&symbol, 17, 4, 0, 0}, {&error, 13, 3, 0, 0}, {&valid, 10, 1, 0, 0}, {&sof, 9, 1, 0, 0},
            {&eof, 8, 1, 0, 0},     {&data, 7, 8, 0, 0},   {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(symbol + error + valid + sof + eof + data); }
    void emitRecord() override {}
    int symbol = 0, error = 0, valid = 0, sof = 0, eof = 0, data = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_T1SStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<PlainScan>(state, "10BASE-T1S words", stream(), kChunkWords);
}
BENCHMARK(BM_T1SStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_T1SStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    t1sCreateInstance(&instance, kXBaseT1SProtocolCode);
    streambench::runDecode(state, "10BASE-T1S words", stream(), kChunkWords, instance, t1sProcessData,
                           g_scanSeconds, 1.0 / 3);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_T1SStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
