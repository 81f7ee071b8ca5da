// The PMBus word-stream decoder from device words to report records: a
// generated 100 M-word stream (a time word before every protocol word;
// command writes with one or two data bytes, command reads after a repeated
// START such as READ_VOUT and STATUS_WORD, and block writes of up to 32
// bytes, all with PEC bytes), fed through the PMBus row in the read queue's
// chunks into a record list, beside the word-stream base's plain scan of the
// same words with the PMBus fields in the same run. Goal: half the scan's
// rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"

#include <random>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 90; // 100 kHz at 1 MHz: nine bit times a byte

quint8 crc8(quint8 c, quint8 b) {
    c ^= b;
    for (int k = 0; k < 8; ++k)
        c = quint8((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
    return c;
}

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 512);
    std::mt19937 rng(119);
    auto put = [](quint32 bits, quint32 ticks) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    quint8 crc = 0;
    auto byte = [&](int b, bool nack = false) {
        crc = crc8(crc, quint8(b));
        put(kSMBusWordByteValid | quint32(b & 0xFF) << kSMBusWordByteShift | (nack ? kSMBusWordNack : 0),
            kByteTicks);
    };
    static const int kReads[] = {0x8B, 0x88, 0x8C, 0x8D, 0x79, 0x78, 0x20, 0x96};
    while (w.size() < kWords) {
        const int address = 0x40 + int(rng() % 8);
        const int kind = int(rng() % 4);
        crc = 0;
        put(kSMBusWordStart, 200);
        byte(address << 1);
        if (kind < 2) {
            // A command read: command, repeated START, one or two bytes.
            const int command = kReads[rng() % 8];
            byte(command);
            put(kSMBusWordRepeatedStart, 10);
            byte(address << 1 | 1);
            const int n = command == 0x78 || command == 0x20 ? 1 : 2;
            for (int i = 0; i < n; ++i)
                byte(int(rng()));
            byte(crc, true);
        } else if (kind == 2) {
            // A command write with one or two data bytes.
            byte(int(rng() % 0x60));
            const int n = 1 + int(rng() % 2);
            for (int i = 0; i < n; ++i)
                byte(int(rng()));
            byte(crc);
        } else {
            // A block write of up to 32 bytes.
            const int n = 1 + int(rng() % 32);
            byte(0xB0 + int(rng() % 16));
            byte(n);
            for (int i = 0; i < n; ++i)
                byte(0x20 + int(rng() % 90));
            byte(crc);
        }
        put(kSMBusWordStop, 10);
    }
    w.resize(kWords);
    return w;
}

using ScanDecoder = streambench::I2cFamilyScanDecoder;

double g_scanSeconds = 0;

void BM_PMBusStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "PMBus words", stream(), kChunkWords, 1000000);
}
BENCHMARK(BM_PMBusStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PMBusStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    pmbusCreateInstance(&instance, kPMBusProtocolCode);
    PMBusSettingsBlob& s = static_cast<cPMBusParam*>(instance.param)->blob();
    s.header.sampleRate = 1000000;
    s.pecCheck = 1;
    streambench::runDecode(state, "PMBus words", stream(), kChunkWords, instance, pmbusProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_PMBusStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
