// The SWP plug-in's Analysis over 10^7 level changes of SWP traffic at 50 MHz
// (1 us bits): S1 frames and S2 answers of one to twenty random bytes with
// their CRC-16 and stuffing, S2 pulses inside the high phase of S1 bits; in
// level changes per second, alone and with its report, beside its floors: the
// sample-cursor walk of S1 and S2 and the bare callback scan. Goal: half of
// the walk's rate, read from BM_SwpDecodeBesideWalk, which runs the decode and
// the walk in the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int64_t kSwpRate = 50000000;
constexpr size_t kSwpChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// S1 on bit 0, S2 on bit 1; a bit of 50 samples, a 1 high for 37 of them.
struct SwpBenchLine {
    Capture& c;
    int64_t t = 1000;
    void bit(int s1, int s2) {
        c.set(t, 1);
        const int64_t high = s1 ? 37 : 13;
        if (s2) {
            c.set(t + 3, 3);
            c.set(t + high - 3, 1);
        }
        c.set(t + high, 0);
        t += 50;
    }
    void send(int b, bool fromS2) {
        if (fromS2)
            bit(1, b);
        else
            bit(b, 0);
    }
    void frame(const std::vector<uint8_t>& payload, bool fromS2) {
        uint16_t crc = 0;
        for (uint8_t byte : payload)
            for (int i = 7; i >= 0; --i) {
                const int fb = ((byte >> i) & 1) ^ (crc >> 15);
                crc = uint16_t(crc << 1);
                if (fb)
                    crc ^= 0x1021;
            }
        std::vector<uint8_t> body = payload;
        body.push_back(uint8_t(crc >> 8));
        body.push_back(uint8_t(crc));
        if (fromS2)
            for (int i = 0; i < 3; ++i)
                bit(1, 1);
        for (int i = 7; i >= 0; --i)
            send((0x7E >> i) & 1, fromS2);
        int ones = 0;
        for (uint8_t byte : body)
            for (int i = 7; i >= 0; --i) {
                const int b = (byte >> i) & 1;
                send(b, fromS2);
                ones = b ? ones + 1 : 0;
                if (ones == 5) {
                    send(0, fromS2);
                    ones = 0;
                }
            }
        for (int i = 7; i >= 0; --i)
            send((0x7F >> i) & 1, fromS2);
        for (int i = 0; i < 4; ++i)
            bit(0, 0);
    }
};

Capture& swpCapture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kSwpChanges + 4096);
        c.levels.reserve(kSwpChanges + 4096);
        std::mt19937 rng(318);
        SwpBenchLine line{c};
        c.set(0, 0);
        for (int i = 0; i < 4; ++i)
            line.bit(0, 0);
        for (int n = 0; c.pos.size() < kSwpChanges; ++n) {
            std::vector<uint8_t> payload(1 + rng() % 20);
            for (uint8_t& b : payload)
                b = uint8_t(rng());
            line.frame(payload, n % 2 == 1);
        }
        c.set(line.t, 1);
        line.t += 5000;
        c.tail = line.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<swpCapture> g_swpBench("SWP", "VqSWP64.so", kSwpRate);

// S1 on channel 0, S2 on channel 1, the whole buffer.
void swpSettings(DecodeDataSetting& ctx) {
    ctx.roleCount = 2;
    ctx.roleChannels[0] = 0;
    ctx.roleChannels[1] = 1;
    ctx.PositionTable[0] = uint64_t(swpCapture().tail + 1);
}

void BM_SwpDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swpBench.initPlugin(state, ctx))
        return;
    swpSettings(ctx);
    g_swpBench.decode(state, ctx);
}
BENCHMARK(BM_SwpDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_SwpDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_swpBench.initPlugin(state, ctx))
        return;
    swpSettings(ctx);
    g_swpBench.decodeWithReport(state, ctx, "bench_swp");
}
BENCHMARK(BM_SwpDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the two lines walked with the sample cursor.
void BM_SwpCursorWalk(benchmark::State& state) {
    g_swpBench.walk(state, {0, 1});
}
BENCHMARK(BM_SwpCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_SwpCallbackScan(benchmark::State& state) {
    g_swpBench.scan(state);
}
BENCHMARK(BM_SwpCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_SwpDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_swpBench.initPlugin(state, ctx))
        return;
    g_swpBench.init(walkCtx);
    swpSettings(ctx);
    benchhost::runDecodeBesideWalk(state, g_swpBench.plugin().analysis, ctx, walkCtx, swpCapture(), {0, 1},
                                   "SWP");
}
BENCHMARK(BM_SwpDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
