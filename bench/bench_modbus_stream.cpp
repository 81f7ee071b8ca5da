// The Modbus stream decoder from device words to report records: a
// generated 100 M-word stream (a time word before every character word;
// RTU requests and responses of 8 to 64 bytes with their CRC on Tx and Rx,
// idle gaps between frames, some parity errors and bad CRCs), fed through
// the Modbus row in the read queue's 8 KiB chunks into a record list with
// blocks of 16 bytes, beside the word-stream base's plain scan of the same
// words with the Modbus fields in the same run. Goal: at least half the
// scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kCharTicks = 1000; // 10000 baud 8N1 at 1 MHz
constexpr quint32 kIdleTicks = 6000; // past 3.5 character times

size_t g_characters = 0;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 256);
    std::mt19937 rng(117);
    quint8 frame[72];
    while (w.size() < kWords) {
        const int line = int(rng() & 1);
        const int n = 6 + int(rng() % 57);
        frame[0] = quint8(1 + rng() % 32);
        frame[1] = quint8(rng() % 2 ? 3 : 16);
        for (int i = 2; i < n; ++i)
            frame[i] = quint8(rng());
        quint16 crc = modbusCrc16(frame, n);
        if (rng() % 256 == 0)
            crc ^= 1;
        frame[n] = quint8(crc);
        frame[n + 1] = quint8(crc >> 8);
        for (int i = 0; i < n + 2; ++i) {
            const quint32 parity = rng() % 1024 == 0 ? 1u << 20 : 0u;
            w.push_back(0xC0000000u | (i == 0 ? kIdleTicks : kCharTicks));
            w.push_back(0x80000000u | (1u << 16) | frame[i] | parity | quint32(line) << 21);
        }
    }
    w.resize(kWords);
    // Characters of the cut stream: its protocol words.
    g_characters = 0;
    for (quint32 x : w)
        g_characters += (x & 0xC0000000u) == 0x80000000u;
    return w;
}

// The base's scan with the Modbus word fields, each word's fields summed.
class ScanDecoder final : public cPAFWData {
public:
    ScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&value, 15, 16, 0, 0},      {&complete, 16, 1, 0, 0}, {&extracted, 17, 1, 0, 0},
            {&brk, 18, 1, 0, 0},         {&parity, 20, 1, 0, 0},   {&line, 21, 1, 0, 0},
            {&m_waveValue, 27, 6, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(value + complete + extracted + brk + parity + line); }
    void emitRecord() override {}
    int value = 0, complete = 0, extracted = 0, brk = 0, parity = 0, line = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_ModbusStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "Modbus words", stream(), kChunkWords, 1000000);
    std::printf("Modbus words, base scan: %.1f M characters/s\n", double(g_characters) / g_scanSeconds / 1e6);
}
BENCHMARK(BM_ModbusStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ModbusStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    modbusCreateInstance(&instance, kMODBUSProtocolCode);
    MODBUSSettingsBlob& s = static_cast<cMODBUSParam*>(instance.param)->blob();
    s.header.sampleRate = 1000000;
    s.baudRate = 10000;
    s.blockLength = 2;
    streambench::runDecode(state, "Modbus words", stream(), kChunkWords, instance, modbusProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_ModbusStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
