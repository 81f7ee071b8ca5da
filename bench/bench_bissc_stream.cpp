// The BiSS-C stream decoder from device words to report records: a
// generated 100 M-word stream (a time word before every cycle's word, one
// word per BiSS-C cycle of 20 us at 50 MHz with the master's and the
// slave's control bits) of a controller polling encoder registers: reads and
// writes of 1 to 4 bytes to a few addresses, frames whose status ends them,
// broadcast and addressed commands, a few device error codes and idle
// cycles between frames, fed through the BiSS-C row in the read queue's
// 8 KiB chunks into a record list, beside the word-stream base's plain scan
// of the same words with the BiSS-C fields in the same run. Goal: a third
// of the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/bissc/BissCOpsRow.h"
#include "engine/pa/protocols/bissc/cBissCParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kCycleTicks = 1000;
constexpr quint32 kStrobe = 1u << 4;

// The words of one frame, its control bits as they are sent.
struct FrameWords {
    std::vector<quint32>& w;
    std::mt19937& rng;

    void pair(int cdm, int cds) {
        const quint32 error = rng() % 4096 == 0 ? (1 + rng() % 4) << 5 : 0;
        w.push_back(0xC0000000u | kCycleTicks);
        w.push_back(0x80000000u | kStrobe | quint32(cdm) << 1 | quint32(cds) | error);
    }
    // n bits of m on the master's line beside n bits of s on the slave's,
    // most significant first.
    void bits(quint32 m, quint32 s, int n) {
        for (int i = n - 1; i >= 0; --i)
            pair(int(m >> i) & 1, int(s >> i) & 1);
    }
    // Start, CTS 1, ID, address, CRC, R/W: with the slave's IDL and status.
    void registerFrame(int address, int status, int bytes) {
        const quint32 idl = rng() & 0xFF;
        bits(0x3 << 17 | quint32(rng() % 8) << 14 | quint32(address) << 7 | 0x5 << 3 | (status == 2 ? 4 : 2),
             idl << 10 | quint32(status), 19);
        for (int j = 0; j < bytes && (status == 1 || status == 2); ++j) {
            const quint32 more = j + 1 < bytes ? 1 : 0;
            const quint32 b = rng() & 0xFF;
            pair(1, 0); // start
            if (status == 2)
                bits(0x3FFE | more, 0x2000 | b << 5, 14);
            else if (j == 0)
                bits(b << 6 | more, 0x3FC0, 14);
            else
                bits(b << 5 | more, 0x1FE0, 14);
        }
    }
    // Start, CTS 0, IDS, command, CRC; a broadcast or an addressed tail.
    void commandFrame(bool broadcast) {
        const quint32 ids = rng() & 0xFF;
        bits(1u << 15 | ids << 6 | (rng() % 4) << 4 | 0xA, quint32(rng() & 0xFF) << 7, 16);
        if (broadcast)
            bits(3, 0, 2);
        else
            bits(0x201, ids << 1, 10);
    }
};

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 1024);
    std::mt19937 rng(115);
    FrameWords f{w, rng};
    const int addresses[] = {0x00, 0x12, 0x40, 0x41, 0x42, 0x7E, 0x7F, 0x05};
    while (w.size() < kWords) {
        const quint32 pick = rng() % 16;
        if (pick < 7)
            f.registerFrame(addresses[rng() % 8], 2, 1 + int(rng() % 4));
        else if (pick < 11)
            f.registerFrame(addresses[rng() % 8], 1, 1 + int(rng() % 4));
        else if (pick < 12)
            f.registerFrame(addresses[rng() % 8], int(rng() & 1) * 3, 0);
        else
            f.commandFrame(pick < 14);
        for (int idle = 2 + int(rng() % 4); idle > 0; --idle)
            f.pair(0, 0);
    }
    w.resize(kWords);
    return w;
}

// The base's word scan with the BiSS-C fields, each word's fields summed.
class BissCScanDecoder final : public cPAFWData {
public:
    BissCScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&pair, 1, 2, 0, 0},          {&strobe, 4, 1, 0, 0}, {&error, 7, 3, 0, 0},
            {&m_waveValue, 27, 16, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(pair + strobe + error); }
    void emitRecord() override {}
    int pair = 0, strobe = 0, error = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_BissCStreamScan(benchmark::State& state) {
    g_scanSeconds =
        streambench::runScan<BissCScanDecoder>(state, "BiSS-C words", stream(), kChunkWords, 50000000);
}
BENCHMARK(BM_BissCStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BissCStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    bisscCreateInstance(&instance, kBissCProtocolCode);
    streambench::runDecode(state, "BiSS-C words", stream(), kChunkWords, instance, bisscProcessData,
                           g_scanSeconds, 1.0 / 3);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_BissCStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
