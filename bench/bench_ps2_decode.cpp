// The PS/2 plug-in's Analysis in Keyboard mode over 10^7 level changes of
// keyboard traffic (set-2 make and break sequences of random keys, one or
// two bytes each and E0 F0 xx releases, with an occasional host command and
// its acknowledge; a clock edge every 40 samples at 1 MHz), in level changes
// per second, beside its floors: the sample-cursor walk of the two lines and
// the bare callback scan. Goal: half of the walk's rate, read from
// BM_Ps2DecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kPs2Rate = 1000000;
constexpr size_t kPs2Changes = 10000000;
constexpr uint32_t kPs2KeyboardSet2 = 0x10000u | 1u << 20;

using Capture = benchhost::ChangeCapture;

// Clock bit 0, Data bit 1: the plug-in's default roles.
struct Ps2Writer {
    Capture& c;
    int64_t t = 0;
    int clock = 1, data = 1;
    void set() { c.set(t, uint8_t(clock | data << 1)); }
    static int parity(uint32_t b) { return __builtin_popcount(b) & 1 ? 0 : 1; }
    void device(uint32_t b) {
        int bits[11] = {0};
        for (int i = 0; i < 8; ++i)
            bits[1 + i] = int(b >> i) & 1;
        bits[9] = parity(b);
        bits[10] = 1;
        for (int v : bits) {
            data = v;
            set();
            t += 20;
            clock = 0;
            set();
            t += 40;
            clock = 1;
            set();
            t += 20;
        }
        data = 1;
        set();
    }
    void host(uint32_t b) {
        clock = 0;
        set();
        t += 50;
        data = 0;
        set();
        t += 50;
        clock = 1;
        set();
        for (int i = 0; i < 10; ++i) {
            t += 40;
            clock = 0;
            set();
            t += 10;
            data = i < 8 ? int(b >> i) & 1 : i == 8 ? parity(b) : 1;
            set();
            t += 30;
            clock = 1;
            set();
        }
        t += 20;
        data = 0;
        set();
        t += 20;
        clock = 0;
        set();
        t += 40;
        clock = 1;
        set();
        t += 20;
        data = 1;
        set();
    }
};

Capture& ps2Capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(338);
        Ps2Writer w{c};
        w.set();
        w.t = 100;
        int n = 0;
        while (c.pos.size() < kPs2Changes) {
            const uint32_t key = 0x10 + rng() % 0x70;
            const bool extended = rng() % 4 == 0;
            const bool release = rng() % 2 == 0;
            if (extended) {
                w.device(0xE0);
                w.t += 300;
            }
            if (release) {
                w.device(0xF0);
                w.t += 300;
            }
            w.device(key);
            w.t += 10000;
            if (++n % 20 == 0) {
                w.host(0xF4);
                w.t += 500;
                w.device(0xFA);
                w.t += 10000;
            }
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<ps2Capture> g_ps2Bench("PS/2 keyboard", "VqPS264.so", kPs2Rate);

bool ps2Context(benchmark::State& state, DecodeDataSetting& ctx) {
    if (!g_ps2Bench.initPlugin(state, ctx))
        return false;
    ctx.PositionTable[0] = uint64_t(ps2Capture().tail + 1);
    ctx.settingsFlags = 0xA001;
    ctx.settingWords[0] = int32_t(kPs2KeyboardSet2);
    return true;
}

void BM_Ps2Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (ps2Context(state, ctx))
        g_ps2Bench.decode(state, ctx);
}
BENCHMARK(BM_Ps2Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the two lines walked with the sample cursor.
void BM_Ps2CursorWalk(benchmark::State& state) {
    g_ps2Bench.walk(state, {0, 1});
}
BENCHMARK(BM_Ps2CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_Ps2CallbackScan(benchmark::State& state) {
    g_ps2Bench.scan(state);
}
BENCHMARK(BM_Ps2CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_Ps2DecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!ps2Context(state, ctx))
        return;
    g_ps2Bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_ps2Bench.plugin().analysis, ctx, walkCtx, ps2Capture(), {0, 1},
                                   "PS/2 keyboard");
}
BENCHMARK(BM_Ps2DecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
