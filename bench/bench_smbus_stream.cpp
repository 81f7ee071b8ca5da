// The SMBus word-stream decoder from device words to report records: a
// generated 100 M-word stream (a time word before every protocol word;
// Smart Battery read words, block reads and plain writes of 2 to 32 bytes,
// with and without PEC bytes), fed through the SMBus row in 8 KiB chunks
// into a record list, beside the word-stream base's plain scan of the same
// words with the SMBus fields in the same run. Goal: at least half the
// scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusOpsRow.h"
#include "engine/pa/protocols/smbus/cPASMBus_FWData.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 90; // 100 kHz at 1 MHz: nine bit times a byte

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 512);
    std::mt19937 rng(118);
    auto put = [](quint32 bits, quint32 ticks) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto byte = [&put](int b, bool nack = false) {
        put(kSMBusWordByteValid | quint32(b & 0xFF) << kSMBusWordByteShift | (nack ? kSMBusWordNack : 0),
            kByteTicks);
    };
    quint8 packet[40];
    while (w.size() < kWords) {
        const int kind = int(rng() % 3);
        const int address = kind == 0 ? 0x0B : 0x20 + int(rng() % 64);
        int n = 0;
        packet[n++] = quint8(address << 1);
        packet[n++] = quint8(rng() % 64);
        put(kSMBusWordStart, 200);
        byte(packet[0]);
        byte(packet[1]);
        if (kind == 2) {
            // A plain write.
            const int len = 2 + int(rng() % 31);
            for (int i = 0; i < len; ++i) {
                packet[n] = quint8(rng());
                byte(packet[n++]);
            }
        } else {
            put(kSMBusWordRepeatedStart, 10);
            packet[n] = quint8(address << 1 | 1);
            byte(packet[n++]);
            const int len = kind == 0 ? 2 : 1 + int(rng() % 32);
            if (kind == 1) {
                packet[n] = quint8(len);
                byte(packet[n++]);
            }
            for (int i = 0; i < len; ++i) {
                packet[n] = quint8(0x20 + rng() % 90);
                byte(packet[n++]);
            }
        }
        byte(smbusCrc8(0, packet, n), kind != 2);
        put(kSMBusWordStop, 10);
    }
    w.resize(kWords);
    return w;
}

using ScanDecoder = streambench::I2cFamilyScanDecoder;

double g_scanSeconds = 0;

void BM_SMBusStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "SMBus words", stream(), kChunkWords, 1000000);
}
BENCHMARK(BM_SMBusStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SMBusStreamDecode(benchmark::State& state) {
    registerSMBusOps();
    PAProtocolInstance instance;
    instance.selectProtocol(kSMBusProtocolCode);
    SMBusSettingsBlob& s = static_cast<cSMBusParam*>(instance.param)->blob();
    s.header.sampleRate = 1000000;
    s.pecCheck = 1;
    streambench::runDecode(state, "SMBus words", stream(), kChunkWords, instance, instance.row()->ProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_SMBusStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
