// The HID over I2C bus pass over 10^7 level changes of 400 kHz traffic
// (sampled at 100 MHz), in level changes per second, beside a plain cursor
// walk of the same changes. Goal: half of the walk's rate. Run with the
// default settings (glitch filter on) and with the filter off.
#include "DecodeBenchHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 125; // 400 kHz SCL

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(250);
        c.set(0, 3);
        benchhost::TwoWireWriter w{c, kHalf};
        w.t = 1000;
        while (int64_t(c.pos.size()) < kChanges) {
            // Register write, then a read after a repeated start.
            w.start();
            w.byte(0x54, 0);
            w.byte(0x05, 0);
            w.byte(0x00, 0);
            w.start();
            w.byte(0x55, 0);
            const int n = 2 + int(rng() % 30);
            for (int i = 0; i < n; ++i)
                w.byte(rng() & 0xFF, i + 1 == n);
            w.stop();
            w.t += 20 * kHalf;
        }
        c.tail = w.t + 100;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::DecodeWalkRatio g_ratio("HID over I2C bus pass", "changes");
benchhost::DecodeWalkRatio g_ratioRaw("HID over I2C bus pass, no glitch filter", "changes");
hidi2c::HidOverI2cDecoder g_decoder;

double decodeRate(benchmark::State& state, uint32_t mode) {
    Capture& c = capture();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    vqplugin::DecodeParams params;
    vqplugin::fromContext(&ctx, &params);
    params.roles[0] = 0;
    params.roles[1] = 1;
    params.settingWords[hidi2c::kWordMode] = int32_t(mode);
    // One decode before the clock: the first grows the item lists into fresh
    // memory, which cost whichever case ran first a fifth of its rate.
    c.last = 0;
    vqplugin::setCurrentContext(&ctx);
    benchmark::DoNotOptimize(g_decoder.runAnalysis(&params));
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        vqplugin::setCurrentContext(&ctx);
        benchmark::DoNotOptimize(g_decoder.runAnalysis(&params));
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["items"] = double(g_decoder.interCodes.count());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    return s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
}

void BM_HidBusPass(benchmark::State& state) {
    g_ratio.setDecode(decodeRate(state, hidi2c::kDefaultModeWord));
}
BENCHMARK(BM_HidBusPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HidBusPassNoFilter(benchmark::State& state) {
    g_ratioRaw.setDecode(decodeRate(state, 0x1));
}
BENCHMARK(BM_HidBusPassNoFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HidCursorWalk(benchmark::State& state) {
    Capture& c = capture();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    const double rate = benchhost::runCursorWalk(state, ctx, c, {0, 1});
    g_ratio.setWalk(rate);
    g_ratioRaw.setWalk(rate);
}
BENCHMARK(BM_HidCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
