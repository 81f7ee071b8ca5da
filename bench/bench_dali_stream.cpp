// The DALI stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every byte word, the end mark on a
// frame's last byte) of a lighting controller at 1200 bit/s: 16-bit forward
// frames (arc power and commands to short addresses, groups and broadcast),
// queries with their 8-bit answers, special commands and 24-bit DALI-2
// frames to input devices, a few with error codes, fed through the DALI row
// in the read queue's 8 KiB chunks into a record list, beside the
// word-stream base's plain scan of the same words with the DALI fields in
// the same run. Goal: at least half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/dali/DALIOpsRow.h"
#include "engine/pa/protocols/dali/cDALIParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kBitTicks = 41667; // 1200 bit/s at 50 MHz
constexpr quint32 kEnd = 1u << 8, kPresent = 1u << 10;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(122);
    auto frame = [&](std::initializer_list<int> bytes, quint32 gapBits) {
        quint32 ticks = gapBits * kBitTicks;
        size_t i = 0;
        for (int b : bytes) {
            const quint32 error = rng() % 2048 == 0 ? (1 + rng() % 3) << 11 : 0;
            w.push_back(0xC0000000u | (ticks + 9 * kBitTicks));
            w.push_back(0x80000000u | kPresent | quint32(b & 0xFF) | error |
                        (++i == bytes.size() ? kEnd : 0));
            ticks = 0;
        }
    };
    while (w.size() < kWords) {
        const int address = int(rng() % 64);
        const quint32 pick = rng() % 16;
        if (pick < 5) { // arc power to a short address or a group
            frame({pick < 4 ? address << 1 : 0x80 | int(rng() % 16) << 1, int(rng() % 255)}, 22);
        } else if (pick < 9) { // a command
            const int a = pick < 7 ? address << 1 | 1 : pick == 7 ? 0x81 | int(rng() % 16) << 1 : 0xFF;
            frame({a, int(rng() % 32)}, 22);
        } else if (pick < 12) { // a query and its answer
            frame({address << 1 | 1, 0x90 + int(rng() % 64)}, 22);
            frame({int(rng() & 0xFF)}, 11);
        } else if (pick < 13) { // a special command: DTR0, DTR1, ...
            frame({0xA1 + 2 * int(rng() % 32), int(rng() & 0xFF)}, 22);
        } else if (pick < 15) { // DALI-2 input device, instance command
            frame({address << 1 | 1, int(rng() % 32), int(rng() % 146)}, 22);
        } else { // DALI-2 device command or DTR pair
            if (rng() & 1)
                frame({address << 1 | 1, 0xFE, int(rng() % 73)}, 22);
            else
                frame({0xC7, int(rng() & 0xFF), int(rng() & 0xFF)}, 22);
        }
    }
    w.resize(kWords);
    return w;
}

// The base's scan with the DALI word fields, each word's fields summed.
class ScanDecoder final : public cPAFWData {
public:
    ScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&end1, 8, 1},          {&end2, 9, 1},   {&byte, 7, 8},         {&present, 10, 1},
            {&m_waveValue, 27, 15}, {&error, 12, 2}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(end1 + end2 + byte + present + error); }
    void emitRecord() override {}
    int end1 = 0, end2 = 0, byte = 0, present = 0, error = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_DALIStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "DALI words", stream(), kChunkWords, 50000000);
}
BENCHMARK(BM_DALIStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DALIStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    daliCreateInstance(&instance, kDALIProtocolCode);
    DALISettingsBlob& s = static_cast<cDALIParam*>(instance.param)->blob();
    s.header.sampleRate = 50000000;
    s.header.dataRate = 1200;
    s.dataRateCopy = 1200;
    streambench::runDecode(state, "DALI words", stream(), kChunkWords, instance, daliProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_DALIStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
