// The PSI5 decoder over a capture of 100 M samples at 10 MHz (Manchester
// frames at 125 kbps: 2 start bits, 10 data bits, even parity, a sensor frame
// every 228 us), alone and with its report, against a plain walk of the same
// changes with the plug-ins' sample cursor. Items are samples; the ratio is
// printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/psi5/Psi5Decoder.h"
#include "plugins/psi5/Psi5Settings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kSamples = 100000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kBit = 80; // 125 kbps
constexpr int64_t kPeriod = 2280;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(5);
        c.set(0, 0);
        for (int64_t t = 1000; t < kSamples - 2 * kPeriod; t += kPeriod) {
            const uint32_t data = rng() & 0x3FF;
            uint32_t parity = 0;
            for (uint32_t x = data; x; x >>= 1)
                parity ^= x & 1;
            int64_t at = t;
            auto bit = [&](uint32_t v) {
                c.set(at, uint8_t(v));
                c.set(at + kBit / 2, uint8_t(1 - v));
                at += kBit;
            };
            bit(0);
            bit(0);
            for (int i = 0; i < 10; ++i)
                bit((data >> i) & 1);
            bit(parity);
            c.set(at, 0);
        }
        c.tail = kSamples - 1;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::Gen2DecodeVsWalk<psi5::Psi5Decoder, vqplugin::DecodeParams>
    g_bench("PSI5", capture, sampleState, kRate, kSamples, psi5::loadDefaults);

void BM_Psi5Decode(benchmark::State& state) {
    g_bench.decode(state);
}
BENCHMARK(BM_Psi5Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_Psi5DecodeWithReport(benchmark::State& state) {
    g_bench.decodeWithReport(state, "bench_psi5");
}
BENCHMARK(BM_Psi5DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Psi5CursorWalk(benchmark::State& state) {
    g_bench.walk(state);
}
BENCHMARK(BM_Psi5CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
