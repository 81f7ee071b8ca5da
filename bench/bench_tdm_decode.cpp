// The TDM decoder over 10^7 level changes of eight 32-bit slots a frame
// (slot width mode, random data, 4 samples a clock half period at 100 MHz),
// beside a plain sample-cursor walk of the same changes, timed in the same
// iterations; the ratio of the two rates is printed (goal: half the walk's).
#include "DecodeBenchHost.h"
#include "plugins/tdm/VkTDM.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kTdmChanges = 10000000;
constexpr int64_t kTdmRate = 100000000;
constexpr int64_t kTdmHalf = 4;

using TdmCapture = benchhost::ChangeCapture;

// SCK bit 0, WS bit 1 (high over slot 0), DATA bit 2; WS and DATA change
// with the falling clock, the rising clock latches.
TdmCapture& tdmCapture() {
    static TdmCapture c = [] {
        TdmCapture c;
        std::mt19937 rng(313);
        int64_t t = 100;
        c.set(0, 0);
        for (int bit = 0; int64_t(c.pos.size()) < kTdmChanges; ++bit) {
            const int slotBit = bit % 256;
            const uint8_t lines = uint8_t((slotBit < 32 ? 2 : 0) | (rng() & 1) << 2);
            c.set(t, lines);
            c.set(t + kTdmHalf, uint8_t(lines | 1));
            t += 2 * kTdmHalf;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

int64_t tdmSampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(tdmCapture(), position, state);
}

void BM_TdmDecodeBesideWalk(benchmark::State& state) {
    TdmCapture& c = tdmCapture();
    int32_t abortWord = 0;
    DecodeDataSetting ctx, walkCtx;
    benchhost::initDecodeContext(ctx, c, tdmSampleState, kTdmRate, &abortWord);
    benchhost::initDecodeContext(walkCtx, c, tdmSampleState, kTdmRate, &abortWord);
    ctx.roleCount = 3;
    ctx.roleChannels[1] = 1;
    ctx.roleChannels[2] = 2;
    ctx.settingsFlags = tdm::kSettingsValid;
    ctx.settingWords[tdm::kFrameWord] = int32_t(32 | 7 << 12); // slot width mode, eight 32-bit slots
    ctx.settingWords[tdm::kAudioWord] = int32_t(32u << 24);
    ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh);
    VkTDM decoder;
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
        timed(&walkRate, [&] {
            benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1, 2}));
        });
        c.last = 0;
        ctx.progress = 0;
        timed(&decodeRate, [&] {
            decoder.resetArrays();
            decoder.decode(&ctx);
            decoder.codes.finish();
            decoder.positions.finish();
        });
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = double(decoder.codes.count());
    state.counters["rate_Hz"] = double(decoder.detectedRate());
    if (walkRate > 0)
        fprintf(stderr,
                "TDM decode / cursor walk, interleaved (fastest runs): %.2f (%.0f vs %.0f M changes/s)\n",
                decodeRate / walkRate, decodeRate / 1e6, walkRate / 1e6);
}
BENCHMARK(BM_TdmDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
