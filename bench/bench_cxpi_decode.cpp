// The CXPI decoder over a capture of 100 M samples at 10 MHz (pulse-width
// coded frames at 20 kbps, random identifiers and data, CRC-8 choice 0), alone
// and with its report, against a plain walk of the same changes with the
// plug-ins' sample cursor. Items are samples of the capture; the ratio of the
// two rates is printed.
#include "DecodeBenchHost.h"
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int64_t kSamples = 100000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kBit = 500; // 20 kbps

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(2024);
        c.set(0, 1);
        int64_t t = 1000;
        auto byte = [&](uint32_t v) {
            for (int i = 0; i < 10; ++i) {
                const int bit = i == 0 ? 0 : i == 9 ? 1 : (v >> (i - 1)) & 1;
                c.set(t + i * kBit, 0);
                c.set(t + i * kBit + (bit ? kBit / 4 : 3 * kBit / 4), 1);
            }
            t += 11 * kBit;
        };
        while (t < kSamples - 40 * 20 * kBit) {
            const uint32_t id = rng() & 0x7F;
            uint32_t ones = 0;
            for (int i = 0; i < 7; ++i)
                ones += (id >> i) & 1;
            const uint32_t n = rng() % 9;
            byte(id | ((ones & 1) ? 0 : 0x80));
            byte(n | ((rng() & 3) << 6));
            for (uint32_t i = 0; i < n; ++i)
                byte(rng() & 0xFF);
            byte(rng() & 0xFF); // CRC: mostly wrong, which costs the same
            t += 25 * kBit;
        }
        c.tail = kSamples - 1;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::Gen2DecodeVsWalk<cxpi::CxpiDecoder, vqplugin::DecodeParams>
    g_bench("CXPI", capture, sampleState, kRate, kSamples, cxpi::loadDefaults);

void BM_CxpiDecode(benchmark::State& state) {
    g_bench.decode(state);
}
BENCHMARK(BM_CxpiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_CxpiDecodeWithReport(benchmark::State& state) {
    g_bench.decodeWithReport(state, "bench_cxpi");
}
BENCHMARK(BM_CxpiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CxpiCursorWalk(benchmark::State& state) {
    g_bench.walk(state);
}
BENCHMARK(BM_CxpiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// One decode's items folded into a checksum, so that a change of the decoder
// shows whether its items stayed.
void BM_CxpiItemChecksum(benchmark::State& state) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
    vqplugin::DecodeParams params;
    vqplugin::fromContext(&ctx, &params);
    cxpi::loadDefaults(&params);
    vqplugin::setCurrentContext(&ctx);
    cxpi::CxpiDecoder dec;
    uint64_t sum = 0;
    for (auto _ : state) {
        capture().last = 0;
        dec.codes.reset();
        dec.positions.reset();
        dec.decode(&params);
        dec.codes.finish();
        dec.positions.finish();
        sum = 1469598103934665603ull;
        for (int64_t i = 0; i < dec.codes.count(); ++i)
            sum =
                (sum ^ (uint64_t(dec.codes.at(i)) << 32 ^ uint64_t(dec.positions.at(i)))) * 1099511628211ull;
    }
    state.counters["items"] = double(dec.codes.count());
    state.counters["checksum_low24"] = double(sum & 0xFFFFFF);
    fprintf(stderr, "CXPI item checksum: %016llx over %lld items\n", (unsigned long long)sum,
            (long long)dec.codes.count());
}
BENCHMARK(BM_CxpiItemChecksum)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
