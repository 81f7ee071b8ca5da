// The USB 1.1 packet decoder from device words to report records: a
// generated 100 M-word stream (a time word before every packet-byte word;
// full-speed frames of SOF, IN/OUT tokens, DATA0/DATA1 packets of 0 to 64
// bytes, ACK and NAK, now and then a SETUP transaction and an error code),
// fed through the USB 1.1 row in the read queue's 8 KiB chunks into a record
// list, beside the word-stream base's plain scan of the same words with the
// USB fields in the same run. Goal: at least half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 133; // a full-speed byte at 200 MHz

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 256);
    std::mt19937 rng(71);
    auto packet = [&](std::initializer_list<int> head, int payload) {
        const int n = int(head.size()) + payload;
        int i = 0;
        auto put = [&](int b) {
            quint32 bits = (1u << 10) | quint32(b & 0xFF);
            if (i == 0)
                bits |= 1u << 9;
            if (i == n - 1)
                bits |= 1u << 8;
            if (rng() % 4096 == 0)
                bits |= quint32(1 + rng() % 5) << 11;
            w.push_back(0xC0000000u | (i == 0 ? 4 * kByteTicks : kByteTicks));
            w.push_back(0x80000000u | bits);
            ++i;
        };
        for (int b : head)
            put(b);
        for (int k = 0; k < payload; ++k)
            put(int(rng()));
    };
    int frame = 0;
    while (w.size() < kWords) {
        packet({0xA5, frame & 0xFF, (frame >> 8) & 7}, 0);
        frame = (frame + 1) & 0x7FF;
        for (int t = 0; t < 8; ++t) {
            const int addr = 1 + int(rng() % 8);
            if (rng() % 16 == 0) {
                packet({0x2D, addr, 0x10}, 0);
                packet({0xC3, 0x80, 0x06, 0x00, 0x02, 0x00, 0x00, 0x40, 0x00}, 2);
                packet({0xD2}, 0);
            }
            if (rng() & 1) {
                packet({0x69, addr, 0x08}, 0);
                if (rng() % 4 == 0) {
                    packet({0x5A}, 0);
                    continue;
                }
            } else {
                packet({0xE1, addr, 0x08}, 0);
            }
            packet({(rng() & 1) ? 0xC3 : 0x4B}, int(rng() % 65) + 2);
            packet({0xD2}, 0);
        }
    }
    w.resize(kWords);
    return w;
}

using ScanDecoder = streambench::ByteFrameScanDecoder;

double g_scanSeconds = 0;

void BM_USB11StreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "USB 1.1 words", stream(), kChunkWords);
}
BENCHMARK(BM_USB11StreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_USB11StreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    usb11CreateInstance(&instance, kUSB11ProtocolCode);
    streambench::runDecode(state, "USB 1.1 words", stream(), kChunkWords, instance, usb11ProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_USB11StreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
