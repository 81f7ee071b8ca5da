// The LIN stream decoder from device words to report records: a generated
// 100 M-word stream (a time word before every protocol word; frames of a
// schedule table at 19200 bit/s, each a break, the sync field, the
// protected identifier, 0 to 8 data bytes, the enhanced checksum and the
// LIN 2.x end word, some headers without response and a few parity, stop
// bit and checksum errors), fed through the LIN row in the read queue's
// 8 KiB chunks into a record list, beside the word-stream base's plain scan
// of the same words with the LIN fields in the same run. Goal: at least
// half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/lin/LINOpsRow.h"
#include "engine/pa/protocols/lin/cLINParam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kBitTicks = 521; // 19200 bit/s at 10 MHz
constexpr quint32 kEnd = 1u << 8, kBreak = 1u << 9, kByte = 1u << 10;

int protectedId(int id) {
    const auto bit = [id](int b) { return (id >> b) & 1; };
    return (id & 0x3F) | (bit(0) ^ bit(1) ^ bit(2) ^ bit(4)) << 6 |
           (1 ^ bit(1) ^ bit(3) ^ bit(4) ^ bit(5)) << 7;
}

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 64);
    std::mt19937 rng(110);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    // A schedule of 16 frames: identifier and data length.
    int ids[16], lengths[16];
    for (int i = 0; i < 16; ++i) {
        ids[i] = int(rng() % 60);
        lengths[i] = int(rng() % 3 == 0 ? 8 : 1 + rng() % 8);
    }
    for (unsigned slot = 0; w.size() < kWords; ++slot) {
        const int id = ids[slot % 16];
        const int pid = protectedId(id);
        const quint32 fault = rng() % 1024;
        put(20 * kBitTicks + (rng() & 1023), kBreak);
        put(10 * kBitTicks, kByte | 0x55);
        put(10 * kBitTicks, kByte | quint32(pid) | (fault == 1 ? 2u << 11 : fault == 2 ? 4u << 11 : 0u));
        if (rng() % 32 == 0)
            continue; // no slave answered
        unsigned sum = unsigned(pid);
        for (int i = 0; i < lengths[slot % 16]; ++i) {
            const quint32 b = rng() & 0xFF;
            sum += b;
            if (sum > 0xFF)
                sum -= 0xFF;
            put(10 * kBitTicks, kByte | b);
        }
        put(10 * kBitTicks, kByte | (~sum & 0xFF));
        if (fault == 3)
            put(kBitTicks, kEnd | 3u << 11);
        else
            put(10 * kBitTicks, kEnd | kByte | 0xFF);
    }
    w.resize(kWords);
    return w;
}

double g_scanSeconds = 0;

void BM_LINStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<streambench::ByteFrameScanDecoder>(state, "LIN words", stream(),
                                                                            kChunkWords, 10000000);
}
BENCHMARK(BM_LINStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LINStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    linCreateInstance(&instance, kLINProtocolCode);
    LINSettingsBlob& s = static_cast<cLINParam*>(instance.param)->blob();
    s.header.sampleRate = 10000000;
    s.baudRate = 19200;
    s.version = kLINVersion22;
    s.checksum = 1;
    streambench::runDecode(state, "LIN words", stream(), kChunkWords, instance, linProcessData, g_scanSeconds,
                           streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_LINStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
