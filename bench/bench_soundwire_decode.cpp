// The SoundWire frame decoder over 10^7 level changes of a two-column bus
// (48 rows, 8 samples a slot at 100 MHz, random bits but the static sync
// byte), beside a plain sample-cursor walk of the same changes; the ratio of
// the two rates is printed.
#include "DecodeBenchHost.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 8;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(306);
        int clock = 0, data = 0;
        int64_t t = 100;
        c.set(0, 0);
        while (int64_t(c.pos.size()) < kChanges) {
            for (int s = 0; s < 96 && int64_t(c.pos.size()) < kChanges; ++s) {
                const int row = s / 2;
                int bit = int(rng() & 1);
                if (s % 2 == 0 && row >= 24 && row <= 31)
                    bit = (0xB1 >> (31 - row)) & 1;
                clock ^= 1;
                c.set(t, uint8_t(clock | data << 1));
                if (bit) {
                    data ^= 1;
                    c.set(t + 2, uint8_t(clock | data << 1));
                }
                t += kHalf;
            }
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void BM_SoundWireDecodeBesideWalk(benchmark::State& state) {
    Capture& c = capture();
    int32_t abortWord = 0;
    DecodeDataSetting ctx, walkCtx;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    benchhost::initDecodeContext(walkCtx, c, sampleState, kRate, &abortWord);
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 1;
    for (int i = 0; i < 7; ++i)
        ctx.settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
    VkSoundWire decoder;
    const double changes = double(c.pos.size());
    double decodeRate = 0, walkRate = 0;
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        c.last = 0;
        timed(&walkRate, [&] { benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1})); });
        c.last = 0;
        ctx.progress = 0;
        timed(&decodeRate, [&] {
            decoder.decodeRange(&ctx);
            decoder.codes.finish();
            decoder.positions.finish();
        });
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = double(decoder.codes.count());
    state.counters["detail"] = double(decoder.detailCodes.count());
    if (walkRate > 0)
        fprintf(stderr, "SoundWire decode / cursor walk, interleaved (fastest runs): %.2f (%.0f vs %.0f M changes/s)\n",
                decodeRate / walkRate, decodeRate / 1e6, walkRate / 1e6);
}
BENCHMARK(BM_SoundWireDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
