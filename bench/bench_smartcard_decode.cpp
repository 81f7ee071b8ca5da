// The smart-card plug-in's Analysis over 10^7 level changes of a card's
// lines (CLK at 3.5712 MHz on channel 0 for the whole capture, I/O on
// channel 1 carrying random characters at 372 clocks per ETU with guard time
// and short gaps, a reset on RST at the start), sampled at 20 MHz, in level
// changes per second beside its floors: the sample-cursor walk of the three
// lines and the bare callback scan. Goal: half of the walk's rate, read from
// BM_SmartCardDecodeBesideWalk, which runs the decode and the walk in the
// same iterations; the ratio is printed. The decode runs at the fixed baud
// 9600 and, in BM_SmartCardAutoBaudBesideWalk, with the baud found on I/O.
//
// BM_SmartCardReportBesideDecodeAndWalk runs, in each iteration, the walk,
// the decode alone and the Analysis with its report (a row per character with
// the interpreter's explanation, taken by the host's text callback). Goal: a
// quarter of the walk's rate (half the decode's); all three are printed.
#include "DecodeBenchHost.h"
#include "plugins/smartcard/VkSmartCard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kRate = 20000000;
constexpr double kClock = 3571200;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        // The I/O line's changes first, in ETU; then the clock merged in.
        std::mt19937 rng(336);
        const double etu = 372.0 / kClock * double(kRate); // samples
        std::vector<std::pair<int64_t, int>> io;
        const int64_t clocksNeeded = int64_t(kChanges / 2) + 8;
        const double lastSample = double(clocksNeeded) / kClock * double(kRate);
        double t = 8 * etu;
        while (t < lastSample - 20 * etu) {
            const int v = int(rng() & 0xFF);
            int ones = 0;
            int bits[10];
            bits[0] = 0;
            for (int k = 0; k < 8; ++k) {
                bits[1 + k] = (v >> k) & 1;
                ones += bits[1 + k];
            }
            bits[9] = ones & 1;
            for (int k = 0; k < 10; ++k)
                io.push_back({int64_t(std::llround(t + k * etu)), bits[k]});
            io.push_back({int64_t(std::llround(t + 10 * etu)), 1});
            t += (12 + double(rng() % 4)) * etu;
        }
        Capture c;
        uint8_t lines = 0x02; // I/O idle high, RST low, CLK low
        c.set(0, lines);
        size_t next = 0;
        const double half = double(kRate) / kClock / 2;
        for (int64_t k = 1; c.pos.size() < kChanges; ++k) {
            const int64_t at = int64_t(std::llround(double(k) * half));
            for (; next < io.size() && io[next].first <= at; ++next) {
                lines = uint8_t(io[next].second ? lines | 2 : lines & ~2);
                c.set(io[next].first, lines);
            }
            if (k == 200)
                lines |= 4; // RST released
            lines = uint8_t((k & 1) ? lines | 1 : lines & ~1);
            c.set(at, lines);
        }
        c.tail = c.pos.back() + 1;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Smart card", "VqSmartCard64.so", kRate);

bool initCard(benchmark::State& state, DecodeDataSetting& ctx, bool autoBaud) {
    if (!g_bench.initPlugin(state, ctx))
        return false;
    ctx.PositionTable[0] = uint64_t(capture().tail);
    if (!autoBaud)
        ctx.settingWords[smartcard::kOptionWord] |= 9600;
    return true;
}

void BM_SmartCardDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (initCard(state, ctx, false))
        g_bench.decode(state, ctx);
}
BENCHMARK(BM_SmartCardDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the three lines walked with the sample cursor.
void BM_SmartCardCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2});
}
BENCHMARK(BM_SmartCardCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_SmartCardCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SmartCardCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_SmartCardDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!initCard(state, ctx, false))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2},
                                   "Smart card, baud 9600");
}
BENCHMARK(BM_SmartCardDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_SmartCardAutoBaudBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!initCard(state, ctx, true))
        return;
    g_bench.init(walkCtx);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1, 2},
                                   "Smart card, baud AUTO");
}
BENCHMARK(BM_SmartCardAutoBaudBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int64_t g_cardReportBytes = 0;
int32_t countCardReport(const char* text, uint32_t length) {
    if (text)
        g_cardReportBytes += length;
    return 1;
}

void BM_SmartCardReportBesideDecodeAndWalk(benchmark::State& state) {
    static DecodeDataSetting plain, reported, walkCtx;
    if (!initCard(state, plain, false) || !initCard(state, reported, false))
        return;
    g_bench.init(walkCtx);
    plain.reportName[0] = 0;
    reported.reportTextCallback = countCardReport;
    strcpy(reported.reportName, "SMARTCARDBENCH");
    PFN_Analysis analysis = g_bench.plugin().analysis;
    Capture& c = capture();
    const double changes = double(c.pos.size());
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    double walkRate = 0, decodeRate = 0, reportRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        timed(&walkRate, [&] {
            benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1, 2}));
        });
        c.last = 0;
        plain.progress = 0;
        timed(&decodeRate, [&] { benchmark::DoNotOptimize(analysis(&plain)); });
        c.last = 0;
        reported.progress = 0;
        g_cardReportBytes = 0;
        timed(&reportRate, [&] { items = analysis(&reported); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    g_bench.ratio().setReport(reportRate);
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_cardReportBytes) / 1e6;
    if (walkRate > 0 && decodeRate > 0)
        fprintf(stderr,
                "Smart card Analysis with report: %.0f M changes/s, decode alone %.0f M, cursor walk %.0f M; "
                "report / walk %.2f, report / decode %.2f\n",
                reportRate / 1e6, decodeRate / 1e6, walkRate / 1e6, reportRate / walkRate,
                reportRate / decodeRate);
}
BENCHMARK(BM_SmartCardReportBesideDecodeAndWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
