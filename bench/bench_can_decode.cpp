// The CAN plug-in's decode through its Analysis export, alone and with its
// report, over 10^8 samples of a busy 500 kbit/s bus (classic frames back to
// back, sampled at 10 MHz), against a plain walk of the same channel's edges
// with the sample cursor. Items are level changes; the ratio is printed both
// ways.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kSamples = 100000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kT = 20; // 500 kbit/s

using Capture = benchhost::ChangeCapture;

uint32_t crc15(const std::vector<int>& bits) {
    uint32_t r = 0;
    for (int b : bits) {
        const uint32_t fb = ((r >> 14) & 1u) ^ uint32_t(b);
        r = (r << 1) & 0x7FFF;
        if (fb)
            r ^= 0x4599;
    }
    return r;
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(11);
        int64_t t = 0;
        int level = -1;
        auto put = [&](int bit, int64_t bits) {
            const int h = !bit;
            if (h != level) {
                c.pos.push_back(t);
                c.levels.push_back(uint8_t(h));
                level = h;
            }
            t += bits * kT;
        };
        put(1, 20);
        while (t < kSamples) {
            std::vector<int> u;
            auto field = [&](uint32_t v, int w) {
                for (int i = w - 1; i >= 0; --i)
                    u.push_back(int((v >> i) & 1u));
            };
            const int dlc = int(rng() % 9);
            field(0, 1);
            field(rng() & 0x7FF, 11);
            field(0, 3);
            field(uint32_t(dlc), 4);
            for (int i = 0; i < dlc; ++i)
                field(rng() & 0xFF, 8);
            field(crc15(u), 15);
            int prev = -1, same = 0;
            for (int b : u) {
                if (same == 5) {
                    put(!prev, 1);
                    prev = !prev;
                    same = 1;
                }
                put(b, 1);
                same = b == prev ? same + 1 : 1;
                prev = b;
            }
            if (same == 5)
                put(!prev, 1);
            put(1, 1);         // CRC delimiter
            put(0, 1);         // ACK
            put(1, 1 + 7 + 3); // ACK delimiter, EOF, intermission
        }
        c.tail = t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("CAN", "VqCan64.so", kRate);

void BM_CanDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    // The defaults read the line as CAN_L with the bit rate estimated; the
    // capture is CAN_H at 500 kbit/s, so the bench says so itself.
    ctx.settingsFlags = 0x21 | (1 << 1);
    ctx.settingWords[0] = int32_t(uint32_t(ctx.settingWords[0]) & 0xF000FFFFu) | (500 << 16);
    g_bench.decode(state, ctx);
    // The items of the last run hashed: a faster decode must leave it as it is.
    const int64_t items = int64_t(state.counters["items"]);
    uint64_t h = 1469598103934665603ull;
    for (int64_t i = 0; i < items && ctx.resultCodes && ctx.resultPositions; ++i) {
        h = (h ^ ctx.resultCodes[i]) * 1099511628211ull;
        h = (h ^ uint64_t(ctx.resultPositions[i])) * 1099511628211ull;
    }
    fprintf(stderr, "CAN items %lld, checksum %016llx\n", (long long)items, (unsigned long long)h);
}
BENCHMARK(BM_CanDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_CanDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    // The defaults read the line as CAN_L with the bit rate estimated; the
    // capture is CAN_H at 500 kbit/s, so the bench says so itself.
    ctx.settingsFlags = 0x21 | (1 << 1);
    ctx.settingWords[0] = int32_t(uint32_t(ctx.settingWords[0]) & 0xF000FFFFu) | (500 << 16);
    g_bench.decodeWithReport(state, ctx, "bench_can");
}
BENCHMARK(BM_CanDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every edge of the channel walked with the sample cursor.
void BM_CanCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_CanCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_CanCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_CanCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
