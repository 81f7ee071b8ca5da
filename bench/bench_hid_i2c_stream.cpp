// The HID over I2C transaction decoder from device words to report records,
// beside the I2C decoder on the same words: a generated 20 M-word stream (a
// time word before every protocol word) of HID descriptor reads,
// report-descriptor reads of 60 to 300 bytes and input reports of 4 to 64
// bytes, each fed through its row in 8 KiB chunks into a record list, beside
// the word-stream base's plain scan of the same words with the I2C fields.
// The HID decoder makes one record per field, the I2C decoder one per
// transfer. Goal: the HID decoder at least half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/hid_over_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 20000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 90; // 100 kHz at 1 MHz: nine bit times a byte

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 4096);
    std::mt19937 rng(121);
    auto put = [](quint32 bits, quint32 ticks) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto byte = [&put](int b) { put((1u << 12) | quint32(b & 0xFF) << 1, kByteTicks); };
    const int descriptor[30] = {0x1E, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x02, 0x00, 0x03, 0x00,
                                0x40, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00,
                                0xF3, 0x04, 0x34, 0x12, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00};
    const int items[] = {0x05, 0x0D, 0x09, 0x22, 0xA1, 0x02, 0x09, 0x42, 0x15, 0x00, 0x25, 0x01, 0x75,
                         0x01, 0x95, 0x01, 0x81, 0x02, 0x26, 0xFF, 0x0F, 0x65, 0x11, 0x55, 0x0E, 0xC0};
    while (w.size() < kWords) {
        const int kind = int(rng() % 8);
        put(1u << 11, 200);
        if (kind == 0 || kind == 1) {
            // Register write, repeated START, read of the descriptor.
            byte(0x2A);
            byte(kind == 0 ? 0x01 : 0x02);
            byte(0x00);
            put(1u << 10, 10);
            byte(0x2B);
            if (kind == 0) {
                for (int b : descriptor)
                    byte(b);
            } else {
                const int n = 60 + int(rng() % 240);
                for (int i = 0; i < n; ++i)
                    byte(items[size_t(i) % (sizeof items / sizeof items[0])]);
            }
        } else {
            // An input report: the length field counts itself.
            const int n = 4 + int(rng() % 61);
            byte(0x2B);
            byte((n + 2) & 0xFF);
            byte((n + 2) >> 8);
            for (int i = 0; i < n; ++i)
                byte(int(rng()));
        }
        put(1u << 9, 10);
    }
    w.resize(kWords);
    return w;
}

double g_scanSeconds = 0;

void BM_HIDStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<streambench::I2cFamilyScanDecoder>(state, "HID over I2C words",
                                                                            stream(), kChunkWords, 1000000);
}
BENCHMARK(BM_HIDStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The stream through the row of code, into a record list.
void run(benchmark::State& state, int code, const char* label) {
    registerI2COps();
    registerHIDOverI2COps();
    PAProtocolInstance instance;
    instance.selectProtocol(code);
    if (code == kHIDOverI2CProtocolCode)
        static_cast<cHIDOverI2CParam*>(instance.param)->blob().header.sampleRate = 1000000;
    else
        static_cast<cI2CParam*>(instance.param)->blob().header.sampleRate = 1000000;
    streambench::runDecode(state, label, stream(), kChunkWords, instance, instance.row()->ProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}

void BM_HIDStreamI2CDecoder(benchmark::State& state) {
    run(state, kI2CProtocolCode, "HID over I2C words, I2C decoder");
}
BENCHMARK(BM_HIDStreamI2CDecoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_HIDStreamHIDDecoder(benchmark::State& state) {
    run(state, kHIDOverI2CProtocolCode, "HID over I2C words, HID over I2C decoder");
}
BENCHMARK(BM_HIDStreamHIDDecoder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
