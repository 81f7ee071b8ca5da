// The 1-Wire plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of 1-Wire traffic sampled at 10 MHz (reset
// and presence, then Read ROM with the eight ROM bytes or Skip ROM with a few
// data bytes, the low times jittered by a sample), against a plain walk of the
// same changes with the plug-ins' sample cursor. Items are level changes;
// goal: half of the walk's rate. Argument 1 decodes with the DS2401 chip set.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kUs = kRate / 1000000; // samples a microsecond

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        std::mt19937 rng(0x1EE1);
        int64_t t = 0;
        c.set(0, 1);
        t = 100 * kUs;
        auto low = [&](int64_t lowSamples, int64_t period) {
            const int64_t j = int64_t(rng() % 3) - 1;
            c.set(t, 0);
            c.set(t + lowSamples + j, 1);
            t += period;
        };
        auto bytes = [&](const std::vector<uint8_t>& data) {
            for (uint8_t v : data)
                for (int i = 0; i < 8; ++i)
                    low((v >> i) & 1 ? 6 * kUs : 64 * kUs, 70 * kUs);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            low(500 * kUs, 530 * kUs);
            low(100 * kUs, 500 * kUs);
            std::vector<uint8_t> b;
            if (rng() % 2) {
                b = {0x33};
                for (int i = 0; i < 8; ++i)
                    b.push_back(uint8_t(rng()));
            } else {
                b = {0xCC};
                for (uint32_t i = 0, n = 1 + rng() % 8; i < n; ++i)
                    b.push_back(uint8_t(rng()));
            }
            bytes(b);
            t += 200 * kUs;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 1000 * kUs;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("1-Wire", "Vq1_wire64.so", kRate);

void BM_OneWireDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingWords[14] = int32_t(state.range(0)); // the chip set
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_OneWireDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_OneWireDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.settingWords[14] = int32_t(state.range(0)); // the chip set
    g_bench.decodeWithReport(state, ctx, "bench_1_wire");
}
BENCHMARK(BM_OneWireDecodeWithReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_OneWireCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_OneWireCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_OneWireCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_OneWireCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
