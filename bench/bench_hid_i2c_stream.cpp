// The HID over I2C transaction decoder from device words to report records,
// beside the I2C decoder on the same words: a generated 20 M-word stream (a
// time word before every protocol word) of HID descriptor reads,
// report-descriptor reads of 60 to 300 bytes and input reports of 4 to 64
// bytes, each fed through its row in 8 KiB chunks into a record list. The
// HID decoder makes one record per field, the I2C decoder one per transfer.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/hid_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_i2c/cHIDOverI2CParam.h"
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

// Feeds the stream through the row of code; returns the records made.
quint64 decodeOnce(int code, double* seconds) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    instance.selectProtocol(code);
    if (code == kHIDOverI2CProtocolCode)
        static_cast<cHIDOverI2CParam*>(instance.param)->blob().header.sampleRate = 1000000;
    else
        static_cast<cI2CParam*>(instance.param)->blob().header.sampleRate = 1000000;
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    int phase = 3;
    for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
        const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
        instance.processData(src.data() + pos, int(n * 4), phase);
        phase = 2;
    }
    instance.processData(nullptr, 0, 0);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const quint64 records = list.size();
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    return records;
}

double g_i2cRate = 0;

void run(benchmark::State& state, int code, const char* label) {
    registerI2COps();
    registerHIDOverI2COps();
    double total = 0;
    quint64 records = 0;
    for (auto _ : state) {
        double s = 0;
        records = decodeOnce(code, &s);
        total += s;
    }
    const double seconds = total / double(state.iterations());
    const double rate = double(stream().size()) / seconds / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stream().size()));
    state.counters["Mwords/s"] = rate;
    if (code == kI2CProtocolCode)
        g_i2cRate = rate;
    std::printf("%s: %.1f M words/s into %llu records", label, rate,
                static_cast<unsigned long long>(records));
    if (code == kHIDOverI2CProtocolCode && g_i2cRate > 0)
        std::printf(" (%.2f of the I2C decoder's rate)", rate / g_i2cRate);
    std::printf("\n");
}

void BM_HIDStreamI2CDecoder(benchmark::State& state) {
    run(state, kI2CProtocolCode, "HID over I2C words, I2C decoder");
}
BENCHMARK(BM_HIDStreamI2CDecoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_HIDStreamHIDDecoder(benchmark::State& state) {
    run(state, kHIDOverI2CProtocolCode, "HID over I2C words, HID over I2C decoder");
}
BENCHMARK(BM_HIDStreamHIDDecoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
