// The I2C EEPROM plug-in's decode through its Analysis export, over 10^7 level
// changes of 400 kHz 24-series EEPROM traffic (page writes, random and
// current-address reads, refused acknowledge polls) sampled at 50 MHz, on its
// defaults (control-code addressing, the glitch filter on), beside the bare
// callback scan and a plain walk of the same changes with the plug-ins' sample
// cursor; and Analysis with its report beside the decode alone. Items are
// level changes; the ratios are printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 50000000;
constexpr int64_t kHalf = 62; // 400 kHz at 50 MHz: 125 samples a clock

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 256);
        c.levels.reserve(kChanges + 256);
        std::mt19937 rng(24);
        c.set(0, 3);
        benchhost::TwoWireWriter bus{c, kHalf};
        while (int64_t(c.pos.size()) < kChanges) {
            bus.t += 4 * kHalf;
            const uint32_t control = 0xA0 | (rng() % 8) << 1;
            const uint32_t kind = rng() % 8;
            bus.start();
            if (kind == 0) { // a poll the busy device refuses
                bus.byte(control, 1);
            } else if (kind == 1) { // a current-address read
                bus.byte(control | 1, 0);
                bus.byte(uint8_t(rng()), 1);
            } else {
                bus.byte(control, 0);
                bus.byte(uint8_t(rng()), 0); // the word address
                const int count = 8 + int(rng() % 9);
                if (kind < 5) { // a random read
                    bus.start();
                    bus.byte(control | 1, 0);
                    for (int i = 0; i < count; ++i)
                        bus.byte(uint8_t(rng()), i + 1 == count);
                } else { // a page write
                    for (int i = 0; i < count; ++i)
                        bus.byte(uint8_t(rng()), 0);
                }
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

benchhost::AnalysisBench<capture> g_bench("I2C EEPROM Analysis", "VqI2CEEPROM64.so", kRate, "level changes");

// The defaults as the dialog's OK stores them: control code, width 8, the filter on.
bool setUp(benchmark::State& state, DecodeDataSetting& ctx) {
    if (!g_bench.initPlugin(state, ctx))
        return false;
    ctx.settingsFlags = 0x1502;
    return true;
}

void BM_EepromDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (setUp(state, ctx))
        g_bench.decode(state, ctx);
}
BENCHMARK(BM_EepromDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_EepromCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_EepromCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_EepromCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_EepromCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with its report (the text handed to a host that only counts it)
// beside the decode alone in the same run.
int64_t g_eepromReportBytes = 0;
int32_t countEepromReport(const char*, uint32_t length) {
    g_eepromReportBytes += length;
    return 1;
}
benchhost::DecodeWalkRatio g_reportRatio("I2C EEPROM Analysis with its report / decode alone", "level changes");

void BM_EepromDecodeAlone(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (setUp(state, ctx))
        g_reportRatio.setWalk(benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture()));
}
BENCHMARK(BM_EepromDecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EepromAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!setUp(state, ctx))
        return;
    ctx.reportTextCallback = countEepromReport;
    std::strcpy(ctx.reportName, "eeprom");
    g_eepromReportBytes = 0;
    const double withReport = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_reportRatio.setDecode(withReport);
    g_bench.ratio().setReport(withReport);
    state.counters["report MB"] = double(g_eepromReportBytes) / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_EepromAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
