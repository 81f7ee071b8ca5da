// The APML plug-in's decode through its Analysis export, over 10^7 level
// changes of 400 kHz SMBus traffic sampled at 50 MHz (SB-TSI register reads
// and writes, SB-RMI word reads and mailbox block writes, each with its PEC),
// against a plain walk of the same changes with the plug-ins' sample cursor.
// Items are level changes; the ratio is printed. Goal: a quarter of the walk.
#include "DecodeBenchHost.h"
#include "engine/protocols/smbus/SMBusPec.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 50000000;
constexpr int64_t kHalf = 62; // 400 kHz at 50 MHz: 125 samples a clock

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 512);
        c.levels.reserve(kChanges + 512);
        std::mt19937 rng(0xA9);
        c.set(0, 3);
        benchhost::TwoWireWriter bus{c, kHalf};
        uint8_t crc = 0;
        const auto byte = [&](uint8_t v, int ack) {
            crc = smbusPecStep(crc, v);
            bus.byte(v, ack);
        };
        const auto start = [&](bool first) {
            if (first)
                crc = 0;
            bus.start();
        };
        while (int64_t(c.pos.size()) < kChanges) {
            bus.t += 4 * kHalf;
            const uint8_t tsi = uint8_t(0x98 + 2 * (rng() % 4)), rmi = uint8_t(0x78 + 2 * (rng() % 4));
            switch (rng() % 4) {
            case 0: // SB-TSI register read
                start(true);
                byte(tsi, 0);
                byte(uint8_t(rng() % 0x20), 0);
                start(false);
                byte(tsi | 1, 0);
                byte(uint8_t(rng()), 0);
                byte(crc, 1);
                break;
            case 1: // SB-TSI register write
                start(true);
                byte(tsi, 0);
                byte(uint8_t(rng() % 0x20), 0);
                byte(uint8_t(rng()), 0);
                byte(crc, 0);
                break;
            case 2: // SB-RMI word read
                start(true);
                byte(rmi, 0);
                byte(uint8_t(rng() % 0x42), 0);
                start(false);
                byte(rmi | 1, 0);
                byte(uint8_t(rng()), 0);
                byte(uint8_t(rng()), 0);
                byte(crc, 1);
                break;
            default: // SB-RMI mailbox block write
                start(true);
                byte(rmi, 0);
                byte(0x73, 0);
                byte(0x03, 0);
                for (int i = 0; i < 3; ++i)
                    byte(uint8_t(rng()), 0);
                byte(crc, 0);
                break;
            }
            bus.stop();
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + kHalf;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("APML", "VqAPML64.so", kRate);

// The decode with PEC and glitch skipping on, as a user sets them.
void BM_ApmlDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingsFlags = 0x1000;
    ctx.settingWords[2] = 2 | 4;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_ApmlDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_ApmlCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_ApmlCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_ApmlCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_ApmlCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
