// The 8080 bus plug-in's decode through its Analysis export, alone and with
// its report, over 10^7 level changes of a 16-bit bus (WR, RD, CS, D0 to D15
// on channels 0 to 18): write cycles with now and then a read and a deselect,
// sampled at 100 MHz, against a plain walk of the same changes with the
// plug-ins' sample cursor. Items are level changes; the ratio is printed.
// Goal: half the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int64_t kBusChanges = 10000000;
constexpr uint32_t kBusWr = 1, kBusRd = 2, kBusCs = 4;

using BusCapture = benchhost::LevelCapture<uint32_t>;

BusCapture& busCapture() {
    static BusCapture c = [] {
        BusCapture c;
        c.pos.reserve(kBusChanges + 8);
        c.levels.reserve(kBusChanges + 8);
        std::mt19937 rng(8080);
        uint32_t levels = kBusWr | kBusRd;
        c.set(0, levels);
        int64_t t = 50;
        auto put = [&](uint32_t v) {
            levels = v;
            c.set(t, v);
            t += 5 + int64_t(rng() & 7);
        };
        while (int64_t(c.pos.size()) < kBusChanges) {
            const uint32_t r = rng();
            if ((r & 0x3F) == 0) { // a deselect between transfers
                put(levels | kBusCs);
                put(levels & ~kBusCs);
            }
            const uint32_t strobe = (r & 0x1C0) == 0 ? kBusRd : kBusWr;
            put((levels & 7) | (r >> 16) << 3);
            put(levels & ~strobe);
            put(levels | strobe);
        }
        c.pos.resize(kBusChanges);
        c.levels.resize(kBusChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<busCapture> g_busBench("8080 16-bit", "VqI8064.so", 100000000);

// The decode of the 16-bit bus without D/C, as after the dialog's OK; alone or
// with its report.
void i80Decode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_busBench.initPlugin(state, ctx))
        return;
    ctx.settingWords[2] = 4; // 16 bits, "LSB First"
    ctx.roleCount = 19;
    if (report)
        g_busBench.decodeWithReport(state, ctx, report);
    else
        g_busBench.decode(state, ctx);
}

void BM_I80Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    i80Decode(state, ctx, nullptr);
}
BENCHMARK(BM_I80Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_I80DecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    i80Decode(state, ctx, "bench_i80");
}
BENCHMARK(BM_I80DecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the 19 lines walked with the sample cursor.
void BM_I80CursorWalk(benchmark::State& state) {
    g_busBench.walk(state, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
}
BENCHMARK(BM_I80CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, no cursor.
void BM_I80CallbackScan(benchmark::State& state) {
    g_busBench.scan(state);
}
BENCHMARK(BM_I80CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
