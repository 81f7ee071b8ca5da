// The APML plug-in's decode through its Analysis export, over 10^7 level
// changes of 400 kHz SMBus traffic sampled at 50 MHz (SB-TSI register reads
// and writes, SB-RMI word reads and mailbox block writes, each with its PEC),
// against a plain walk of the same changes with the plug-ins' sample cursor.
// Items are level changes; the ratio is printed. Goal: half of the walk.
// Then the Analysis with its report beside the decode alone in the same run,
// both in level changes per second. Goal: the report at least half the
// decode's rate.
#include "DecodeBenchHost.h"
#include "engine/protocols/smbus/SMBusPec.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

int64_t g_apmlReportBytes = 0;
int32_t countApmlReport(const char* text, uint32_t length) {
    if (text)
        g_apmlReportBytes += length;
    return 1;
}

// Times one run of `pass`; the fastest rate of the runs in *best.
template <typename Pass> void timedApmlRun(double* best, int64_t changes, Pass pass) {
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s > 0 && double(changes) / s > *best)
        *best = double(changes) / s;
}

// Each iteration runs the decode alone (no report named) and then the
// Analysis with its report over the same capture, so that both meet the same
// load of a shared machine; each pass's rate is that of its fastest run.
void BM_ApmlAnalysisWithReportBesideDecode(benchmark::State& state) {
    static DecodeDataSetting plain, reported;
    if (!g_bench.initPlugin(state, plain) || !g_bench.initPlugin(state, reported))
        return;
    for (DecodeDataSetting* ctx : {&plain, &reported}) {
        ctx->settingsFlags = 0x1000;
        ctx->settingWords[2] = 2 | 4;
    }
    plain.reportName[0] = 0;
    reported.reportTextCallback = countApmlReport;
    strcpy(reported.reportName, "APMLBENCH");
    PFN_Analysis analysis = g_bench.plugin().analysis;
    benchhost::ChangeCapture& c = capture();
    const int64_t changes = int64_t(c.pos.size());
    double reportRate = 0, decodeRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        plain.progress = 0;
        timedApmlRun(&decodeRate, changes, [&] { benchmark::DoNotOptimize(analysis(&plain)); });
        c.last = 0;
        reported.progress = 0;
        g_apmlReportBytes = 0;
        timedApmlRun(&reportRate, changes, [&] { items = analysis(&reported); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["ratio"] = decodeRate > 0 ? reportRate / decodeRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_apmlReportBytes) / 1e6;
    g_bench.ratio().setReport(reportRate);
    if (decodeRate > 0)
        fprintf(stderr, "APML Analysis with report / decode alone (fastest runs): %.2f\n",
                reportRate / decodeRate);
}
BENCHMARK(BM_ApmlAnalysisWithReportBesideDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
