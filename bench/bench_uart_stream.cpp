// The UART stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every character word; terminal lines
// of 4 to 60 characters ended by CR LF on Tx and Rx, some parity errors,
// idle/break events and pauses), fed through the UART row in the read
// queue's 8 KiB chunks into a record list with a length-64, CR LF and
// idle/break line wrap, beside the word-stream base's plain scan of the same
// words with the UART fields in the same run. Goal: at least half the
// scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTParam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kFrameTicks = 1040; // 8N1 at 9600 baud, 1 MHz

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 256);
    std::mt19937 rng(31);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto character = [&](int ch, int v) {
        const quint32 error = rng() % 512 == 0 ? 1u : 0u;
        put(kFrameTicks, (1u << 16) | quint32(v) | error << 19 | quint32(ch) << 21);
    };
    while (w.size() < kWords) {
        const int ch = int(rng() & 1);
        const int n = 4 + int(rng() % 57);
        if (rng() % 8 == 0)
            w.push_back(0xC0000000u | (5000 + (rng() & 4095))); // a pause
        for (int i = 0; i < n; ++i)
            character(ch, 32 + int(rng() % 95));
        character(ch, 0x0D);
        character(ch, 0x0A);
        if (rng() % 16 == 0)
            put(kFrameTicks, (1u << 18) | quint32(ch) << 21);
    }
    w.resize(kWords);
    return w;
}

// The base's scan with the UART word fields, each word's fields summed.
class ScanDecoder final : public cPAFWData {
public:
    ScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 15, 16, 0, 0},       {&valid, 16, 1, 0, 0}, {&flag, 17, 1, 0, 0},
            {&idle, 18, 1, 0, 0},        {&error, 20, 2, 0, 0}, {&channel, 21, 1, 0, 0},
            {&m_waveValue, 27, 6, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(data + valid + flag + idle + error + channel); }
    void emitRecord() override {}
    int data = 0, valid = 0, flag = 0, idle = 0, error = 0, channel = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_UARTStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "UART words", stream(), kChunkWords, 1000000);
}
BENCHMARK(BM_UARTStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_UARTStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    uartCreateInstance(&instance, kUARTProtocolCode);
    UARTSettingsBlob& s = static_cast<cUARTParam*>(instance.param)->blob();
    s.header.sampleRate = 1000000;
    s.lineLength = 64;
    s.wrapOnIdleBreak = 1;
    s.wrapOnPattern = 1;
    s.patternPair = 1;
    s.pattern1 = 0x0D;
    s.pattern2 = 0x0A;
    s.lineWrapStamp = kUARTLineWrapStamp;
    streambench::runDecode(state, "UART words", stream(), kChunkWords, instance, uartProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_UARTStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
