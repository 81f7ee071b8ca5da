// The SMI plug-in's Analysis over 10^7 level changes of SMI traffic (random
// writes and reads of one to eight data bytes, a bit every 10 samples at
// 100 MHz, every clock transition a bit), in level changes per second, beside
// its floors: the sample-cursor walk of the two lines and the bare callback
// scan. Goal: half of the walk's rate, read from BM_SmiDecodeBesideWalk, which
// runs the decode and the walk in the same iterations (a shared machine's
// load moves separate runs apart). BM_SmiAnalysisWithReportBesideDecode runs
// the Analysis with its report beside the decode alone; goal: half the
// decode's rate. Both ratios are printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 5; // data set-up to the clock transition, and on to the next bit
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// Clock bit 0, data bit 1.
struct SmiWriter {
    Capture& c;
    int64_t t = 0;
    int clk = 0, data = 0;
    void set() { c.set(t, uint8_t(clk | data << 1)); }
    void bit(int v) {
        data = v;
        set();
        t += kHalf;
        clk ^= 1;
        set();
        t += kHalf;
    }
    void byte(uint32_t v) {
        for (int i = 7; i >= 0; --i)
            bit(int((v >> i) & 1));
    }
    // Data high and low again while the clock holds.
    void pulse() {
        if (data) {
            t += kHalf;
            data = 0;
            set();
        }
        t += kHalf;
        data = 1;
        set();
        t += kHalf;
        data = 0;
        set();
        t += kHalf;
    }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(283);
        SmiWriter w{c};
        w.set();
        w.t = 100;
        while (c.pos.size() < kChanges) {
            const bool read = rng() & 1;
            w.pulse();
            w.bit(0);
            w.bit(read ? 0 : 1);
            w.byte(rng() & 0xFF);
            if (read)
                w.bit(1); // turnaround
            for (uint32_t n = 1 + rng() % 8; n > 0; --n)
                w.byte(rng() & 0xFF);
            w.pulse();
            w.t += 20;
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("SMI", "VqSMI64.so", kRate);

void BM_SmiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_SmiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of both lines walked with the sample cursor.
void BM_SmiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_SmiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the decode ratios are read against: every change read once
// through the bare host callback, as the plug-in reads it, no cursor.
void BM_SmiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SmiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times one run of `pass`; the fastest rate of the runs in *best.
template <typename Pass> void timedSmiRun(double* best, int64_t changes, Pass pass) {
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s > 0 && double(changes) / s > *best)
        *best = double(changes) / s;
}

// The decode and the cursor walk in the same iterations, one after the
// other, so that both meet the same load of a shared machine; each rate is
// its fastest run's. The goal's ratio: decode over walk.
void BM_SmiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    Capture& c = capture();
    const int64_t changes = int64_t(c.pos.size());
    ctx.PositionTable[0] = uint64_t(c.tail + 1);
    PFN_Analysis analysis = g_bench.plugin().analysis;
    double decodeRate = 0, walkRate = 0;
    for (auto _ : state) {
        c.last = 0;
        timedSmiRun(&walkRate, changes, [&] {
            benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1}));
        });
        c.last = 0;
        ctx.progress = 0;
        timedSmiRun(&decodeRate, changes, [&] { benchmark::DoNotOptimize(analysis(&ctx)); });
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    if (walkRate > 0)
        fprintf(stderr, "SMI decode / cursor walk, interleaved (fastest runs): %.2f\n",
                decodeRate / walkRate);
}
BENCHMARK(BM_SmiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

int64_t g_smiReportBytes = 0;
int32_t countSmiReport(const char* text, uint32_t length) {
    if (text)
        g_smiReportBytes += length;
    return 1;
}

// Each iteration runs the decode alone and then the Analysis with its report
// (rows handed to the host's text callback) over the same capture, so that
// both meet the same load of a shared machine; each rate is its fastest run's.
void BM_SmiAnalysisWithReportBesideDecode(benchmark::State& state) {
    static DecodeDataSetting plain, reported;
    if (!g_bench.initPlugin(state, plain) || !g_bench.initPlugin(state, reported))
        return;
    Capture& c = capture();
    const int64_t changes = int64_t(c.pos.size());
    plain.PositionTable[0] = reported.PositionTable[0] = uint64_t(c.tail + 1);
    reported.reportTextCallback = countSmiReport;
    strcpy(reported.reportName, "SMIBENCH");
    PFN_Analysis analysis = g_bench.plugin().analysis;
    double decodeRate = 0, reportRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        plain.progress = 0;
        timedSmiRun(&decodeRate, changes, [&] { benchmark::DoNotOptimize(analysis(&plain)); });
        c.last = 0;
        reported.progress = 0;
        g_smiReportBytes = 0;
        timedSmiRun(&reportRate, changes, [&] { items = analysis(&reported); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    g_bench.ratio().setReport(reportRate);
    state.counters["ratio"] = decodeRate > 0 ? reportRate / decodeRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_smiReportBytes) / 1e6;
    if (decodeRate > 0)
        fprintf(stderr, "SMI Analysis with report / decode alone (fastest runs): %.2f\n",
                reportRate / decodeRate);
}
BENCHMARK(BM_SmiAnalysisWithReportBesideDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
