// The UNI/O plug-in's decode through its Analysis export, over 10^7 level
// changes of UNI/O frames (READ of a 12-byte run, 100 kbit/s, 800-us standby
// pulses) sampled at 10 MHz, beside a plain walk of the same changes with the
// plug-ins' sample cursor and the bare callback scan. Goal: at least half of
// the walk's rate. Also the look-back buffers' peak size on a long line that
// never shows a start header (the header search does not drain them). Then
// the Analysis with its report beside the decode alone in the same run, both
// in level changes per second. Goal: the report at least half the decode's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/unio/CCVkUnio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <random>

namespace {

constexpr int64_t kUnioChanges = 10000000;
constexpr int64_t kUnioRate = 10000000;
constexpr int64_t kUnioHalf = 50; // 100 kbit/s

using UnioCapture = benchhost::ChangeCapture;

// A line writer on the bit grid: Manchester bits, MAK/SAK, standby pulses.
struct UnioWriter {
    UnioCapture& c;
    int64_t t = 0;
    void half(int level, int n = 1) {
        c.set(t, uint8_t(level));
        t += n * kUnioHalf;
    }
    void bit(int v) {
        half(v ? 0 : 1);
        half(v ? 1 : 0);
    }
    void byte(int v, int mak) {
        for (int k = 7; k >= 0; --k)
            bit(v >> k & 1);
        bit(mak);
        bit(1); // SAK
    }
};

UnioCapture& unioFrames() {
    static UnioCapture c = [] {
        UnioCapture c;
        c.pos.reserve(kUnioChanges + 512);
        c.levels.reserve(kUnioChanges + 512);
        std::mt19937 rng(292);
        UnioWriter w{c};
        w.half(0, 4);
        while (int64_t(c.pos.size()) < kUnioChanges) {
            c.set(w.t, 1);
            w.t += 8000; // 800 us standby
            c.set(w.t, 0);
            w.t += 100; // header low pulse
            for (int k = 7; k >= 0; --k)
                w.bit(0x55 >> k & 1);
            w.bit(1);
            w.half(1, 2); // NoSAK
            w.byte(0xA0, 1);
            w.byte(0x03, 1);
            w.byte(int(rng() & 0xFF), 1);
            w.byte(int(rng() & 0xFF), 1);
            for (int i = 0; i < 12; ++i)
                w.byte(int(rng() & 0xFF), i < 11);
        }
        c.pos.resize(kUnioChanges);
        c.levels.resize(kUnioChanges);
        c.tail = c.pos.back() + 10000;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<unioFrames> g_unioBench("UNI/O", "VqUnio64.so", kUnioRate);

void BM_UnioDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_unioBench.initPlugin(state, ctx))
        return;
    g_unioBench.decode(state, ctx);
}
BENCHMARK(BM_UnioDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of SCIO walked with the sample cursor.
void BM_UnioCursorWalk(benchmark::State& state) {
    g_unioBench.walk(state, {0});
}
BENCHMARK(BM_UnioCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change through the bare callback.
void BM_UnioCallbackScan(benchmark::State& state) {
    g_unioBench.scan(state);
}
BENCHMARK(BM_UnioCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

int64_t g_unioReportBytes = 0;
int32_t countUnioReport(const char* text, uint32_t length) {
    if (text)
        g_unioReportBytes += length;
    return 1;
}

// Each iteration runs the decode alone (no report named) and then the
// Analysis with its report over the same capture, so that both meet the same
// load of a shared machine; each pass's rate is that of its fastest run.
void BM_UnioAnalysisWithReportBesideDecode(benchmark::State& state) {
    static DecodeDataSetting plain, reported;
    if (!g_unioBench.initPlugin(state, plain) || !g_unioBench.initPlugin(state, reported))
        return;
    plain.reportName[0] = 0;
    reported.reportTextCallback = countUnioReport;
    strcpy(reported.reportName, "UNIOBENCH");
    PFN_Analysis analysis = g_unioBench.plugin().analysis;
    UnioCapture& c = unioFrames();
    const double changes = double(c.pos.size());
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    double reportRate = 0, decodeRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        plain.progress = 0;
        timed(&decodeRate, [&] { benchmark::DoNotOptimize(analysis(&plain)); });
        c.last = 0;
        reported.progress = 0;
        g_unioReportBytes = 0;
        timed(&reportRate, [&] { items = analysis(&reported); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    g_unioBench.ratio().setReport(reportRate);
    state.counters["ratio"] = decodeRate > 0 ? reportRate / decodeRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_unioReportBytes) / 1e6;
    if (decodeRate > 0)
        fprintf(stderr, "UNI/O Analysis with report / decode alone (fastest runs): %.2f\n", reportRate / decodeRate);
}
BENCHMARK(BM_UnioAnalysisWithReportBesideDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// 10^6 pulses of 300 us and no start header: every one an Unknown item that
// stays in the look-back buffers until the search ends.
UnioCapture& unioNoHeader() {
    static UnioCapture c = [] {
        UnioCapture c;
        int64_t t = 0;
        for (int i = 0; i < 1000000; ++i, t += 3000)
            c.set(t, uint8_t(i & 1));
        c.tail = t + 3000;
        return c;
    }();
    return c;
}

int64_t unioNoHeaderAnswer(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(unioNoHeader(), position, state);
}

void BM_UnioLookBackPeakWithoutHeader(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, unioNoHeader(), unioNoHeaderAnswer, kUnioRate, &abortWord);
    CCVkUnio decoder;
    decoder.paBuildReport::analysis(&ctx); // the defaults are all zero but the colours
    int64_t items = 0;
    for (auto _ : state)
        items = decoder.paBuildReport::analysis(&ctx);
    state.counters["items"] = double(items);
    state.counters["lookBackPeak"] = double(decoder.lookBackPeak());
    std::printf("UNI/O look-back peak on %zu changes without a header: %zu entries\n", unioNoHeader().pos.size(),
                decoder.lookBackPeak());
}
BENCHMARK(BM_UnioLookBackPeakWithoutHeader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
