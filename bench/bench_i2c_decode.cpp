// The I2C plug-in's decode through its Analysis export, over 10^7 level
// changes of 400 kHz I2C traffic sampled at 50 MHz, against two baselines on
// the same capture: copying its bytes, walking it through the host callback
// without decoding, and walking both lines with the plug-ins' sample cursor.
// Items are level changes; the decode's rate over the cursor walk's is
// printed once both have run (goals: 100 M changes/s, half the walk).
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 50000000;
constexpr int64_t kHalf = 62; // 400 kHz at 50 MHz: 125 samples a clock

// The capture as the host keeps it: the position of each change and the levels
// from there on (bit 0 SCL, bit 1 SDA).
struct Capture : benchhost::ChangeCapture {
    void set(int64_t t, int scl, int sda) { ChangeCapture::set(t, uint8_t(scl | sda << 1)); }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        std::mt19937 rng(7);
        int64_t t = 0;
        int scl = 1, sda = 1;
        c.set(0, 1, 1);
        auto clock = [&](int bit) {
            t += 10;
            sda = bit;
            c.set(t, scl, sda);
            t += kHalf - 10;
            scl = 1;
            c.set(t, scl, sda);
            t += kHalf;
            scl = 0;
            c.set(t, scl, sda);
        };
        auto byte = [&](uint32_t v, int ack) {
            for (int i = 7; i >= 0; --i)
                clock(int(v >> i) & 1);
            clock(ack);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            t += 4 * kHalf;
            sda = 0; // START
            c.set(t, scl, sda);
            t += kHalf;
            scl = 0;
            c.set(t, scl, sda);
            const bool read = rng() & 1;
            byte(0xA0 | (rng() & 0x0E) | (read ? 1 : 0), 0);
            const int n = 1 + int(rng() % 16);
            for (int k = 0; k < n; ++k)
                byte(rng() & 0xFF, k + 1 == n && read ? 1 : 0);
            t += 10; // STOP
            sda = 0;
            c.set(t, scl, sda);
            t += kHalf;
            scl = 1;
            c.set(t, scl, sda);
            t += kHalf;
            sda = 1;
            c.set(t, scl, sda);
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + kHalf;
        return c;
    }();
    return c;
}

// SampleStateCallback as the host answers it: fast for nearby positions.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::DecodeWalkRatio g_ratio("I2C", "changes");

benchhost::DecodePlugin& plugin() {
    static benchhost::DecodePlugin p("VqI2C64.so");
    return p;
}

void BM_I2cDecode(benchmark::State& state) {
    Capture& c = capture();
    benchhost::DecodePlugin& p = plugin();
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqI2C64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    p.defaults(&ctx); // glitch filter on, as by default
    g_ratio.setDecode(benchhost::runAnalysis(state, p.analysis, ctx, c));
}
BENCHMARK(BM_I2cDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: copying the capture's bytes (positions and levels).
void BM_I2cBaselineMemcpy(benchmark::State& state) {
    Capture& c = capture();
    std::vector<int64_t> pos(c.pos.size());
    std::vector<uint8_t> levels(c.levels.size());
    for (auto _ : state) {
        memcpy(pos.data(), c.pos.data(), pos.size() * sizeof(int64_t));
        memcpy(levels.data(), c.levels.data(), levels.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pos.size() * 9));
}
BENCHMARK(BM_I2cBaselineMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change read once through the host callback, counting SCL rises.
void BM_I2cBaselineCallbackScan(benchmark::State& state) {
    Capture& c = capture();
    for (auto _ : state) {
        c.last = 0;
        uint8_t st[16];
        int64_t p = 0, rises = 0;
        int scl = 1;
        while (p >= 0) {
            const int64_t next = sampleState(p, st);
            rises += (st[0] & 1) && !scl;
            scl = st[0] & 1;
            p = next;
        }
        benchmark::DoNotOptimize(rises);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
BENCHMARK(BM_I2cBaselineCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of SCL and SDA walked with the sample cursor.
void BM_I2cBaselineCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
    g_ratio.setWalk(benchhost::runCursorWalk(state, ctx, capture(), {0, 1}));
}
BENCHMARK(BM_I2cBaselineCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
