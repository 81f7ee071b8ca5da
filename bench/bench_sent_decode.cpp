// The SENT decoder over 10^7 level changes of fast-channel frames (3 us tick
// at 10 MHz, six data nibbles, recommended CRC, no pause), against a plain
// walk of the same changes with the plug-ins' sample cursor, alone and with
// its report. Items are level changes; the ratio is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kTick = 30; // 3 us

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(7);
        c.pos.reserve(kChanges + 32);
        c.levels.reserve(kChanges + 32);
        c.set(0, 1);
        int64_t t = 1000;
        auto period = [&](int ticks) {
            c.set(t, 0);
            c.set(t + 5 * kTick, 1);
            t += ticks * kTick;
        };
        while (int64_t(c.pos.size()) < kChanges) {
            uint8_t data[6];
            for (uint8_t& d : data)
                d = uint8_t(rng() & 0xF);
            period(56);
            period(12 + int(rng() & 0xF));
            for (uint8_t d : data)
                period(12 + d);
            period(12 + int(sent::crc4(data, 6, true)));
        }
        c.set(t, 0);
        c.tail = t + 100 * kTick;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::DecodeWalkRatio g_ratio("SENT", "level changes");
DecodeDataSetting g_ctx{};
int32_t g_abort = 0;

void BM_SentDecode(benchmark::State& state) {
    benchhost::initDecodeContext(g_ctx, capture(), sampleState, kRate, &g_abort);
    const int64_t changes = int64_t(capture().pos.size());
    g_ratio.setDecode(benchhost::runGen2Decode<sent::SentDecoder, vqplugin::DecodeParams>(
        state, g_ctx, capture(), changes, sent::loadDefaults));
}
BENCHMARK(BM_SentDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_SentDecodeWithReport(benchmark::State& state) {
    benchhost::initDecodeContext(g_ctx, capture(), sampleState, kRate, &g_abort);
    snprintf(g_ctx.reportName, sizeof g_ctx.reportName, "bench_sent");
    const int64_t changes = int64_t(capture().pos.size());
    g_ratio.setReport(benchhost::runGen2Decode<sent::SentDecoder, vqplugin::DecodeParams>(
        state, g_ctx, capture(), changes, sent::loadDefaults, true));
    g_ctx.reportName[0] = 0;
}
BENCHMARK(BM_SentDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SentCursorWalk(benchmark::State& state) {
    benchhost::initDecodeContext(g_ctx, capture(), sampleState, kRate, &g_abort);
    g_ratio.setWalk(benchhost::runCursorWalk(state, g_ctx, capture(), {0}));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
}
BENCHMARK(BM_SentCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
