// The PMBus plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of 400 kHz PMBus traffic (read-word and
// write-word transactions with PEC) sampled at 50 MHz, against a plain walk of
// the same changes with the plug-ins' sample cursor. Items are level changes;
// the ratio is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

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
        c.pos.reserve(kChanges + 256);
        c.levels.reserve(kChanges + 256);
        std::mt19937 rng(11);
        c.set(0, 1, 1);
        benchhost::TwoWireWriter bus{c, kHalf};
        int64_t& t = bus.t;
        const auto byte = [&](uint32_t v, int ack) { bus.byte(v, ack); };
        const auto start = [&] { bus.start(); };
        const auto stop = [&] { bus.stop(); };
        static const uint8_t commands[] = {0x8B, 0x8C, 0x88, 0x8D, 0x79, 0x21, 0x01};
        while (int64_t(c.pos.size()) < kChanges) {
            t += 4 * kHalf;
            const uint8_t command = commands[rng() % sizeof commands];
            const uint8_t lo = uint8_t(rng()), hi = uint8_t(rng());
            start();
            byte(0xB4, 0);
            byte(command, 0);
            if (rng() & 1) { // read word
                start();
                byte(0xB5, 0);
                byte(lo, 0);
                byte(hi, 0);
                byte(uint8_t(rng()), 1);
            } else { // write word
                byte(lo, 0);
                byte(hi, 0);
                byte(uint8_t(rng()), 0);
            }
            stop();
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + kHalf;
        return c;
    }();
    return c;
}

// SampleStateCallback as the host answers it: fast for nearby positions.
benchhost::AnalysisBench<capture> g_bench("PMBus", "VqPMBus64.so", kRate);

// The decode with PEC and the glitch filter on (width 2), as after the dialog's OK;
// alone or with its report.
void pmbusDecode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 1 | 0x02;
    ctx.settingWords[2] = int32_t(0x100BAC65u);
    if (report)
        g_bench.decodeWithReport(state, ctx, report);
    else
        g_bench.decode(state, ctx);
}

void BM_PmbusDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    pmbusDecode(state, ctx, nullptr);
}
BENCHMARK(BM_PmbusDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PmbusDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    pmbusDecode(state, ctx, "bench_pmbus");
}
BENCHMARK(BM_PmbusDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_PmbusCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_PmbusCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_PmbusCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_PmbusCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
