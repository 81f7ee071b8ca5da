// The PS/2 plug-in's Analysis in Keyboard mode over 10^7 level changes of
// keyboard traffic (set-2 make and break sequences of random keys, one or
// two bytes each and E0 F0 xx releases, with an occasional host command and
// its acknowledge; a clock edge every 40 samples at 1 MHz), in level changes
// per second, beside its floors: the sample-cursor walk of the two lines and
// the bare callback scan. Goal: half of the walk's rate, read from
// BM_Ps2DecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed.
//
// With the report: the Analysis with its report in each mode (Keyboard and
// Other over the keyboard traffic, Mouse over standard three-byte packets of
// random movements) beside the walk and the decode alone, in the same
// iterations. Goal: a quarter of the walk's rate (half the decode's).
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

// Mouse bursts of three bytes 10 ms apart, a Set Sample Rate exchange now and then.
Capture& ps2MouseCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(339);
        Ps2Writer w{c};
        w.set();
        w.t = 100;
        int n = 0;
        while (c.pos.size() < kPs2Changes) {
            w.device(0x08 | (rng() & 0x37));
            w.t += 300;
            w.device(rng() & 0xFF);
            w.t += 300;
            w.device(rng() & 0xFF);
            w.t += 10000;
            if (++n % 50 == 0) {
                w.host(0xF3);
                w.t += 500;
                w.device(0xFA);
                w.t += 500;
                w.host(100);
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

benchhost::AnalysisBench<ps2MouseCapture> g_ps2MouseBench("PS/2 mouse", "VqPS264.so", kPs2Rate);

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

int64_t g_ps2ReportBytes = 0;
int32_t countPs2Report(const char* text, uint32_t length) {
    if (text)
        g_ps2ReportBytes += length;
    return 1;
}

// The walk, the decode alone and the Analysis with its report over one
// capture, one after the other in each iteration; each rate is its fastest
// run's.
template <auto capture>
void runPs2ReportBesideWalk(benchmark::State& state, benchhost::AnalysisBench<capture>& bench,
                            uint32_t options, const char* name) {
    static DecodeDataSetting plain, reported, walkCtx;
    if (!bench.initPlugin(state, plain) || !bench.initPlugin(state, reported))
        return;
    bench.init(walkCtx);
    for (DecodeDataSetting* ctx : {&plain, &reported}) {
        ctx->PositionTable[0] = uint64_t(capture().tail + 1);
        ctx->settingsFlags = 0xA001;
        ctx->settingWords[0] = int32_t(options);
    }
    plain.reportName[0] = 0;
    reported.reportTextCallback = countPs2Report;
    strcpy(reported.reportName, "PS2BENCH");
    PFN_Analysis analysis = bench.plugin().analysis;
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
        timed(&walkRate, [&] { benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1})); });
        c.last = 0;
        plain.progress = 0;
        timed(&decodeRate, [&] { benchmark::DoNotOptimize(analysis(&plain)); });
        c.last = 0;
        reported.progress = 0;
        g_ps2ReportBytes = 0;
        timed(&reportRate, [&] { items = analysis(&reported); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_ps2ReportBytes) / 1e6;
    benchhost::tableRow(name, "changes", decodeRate, walkRate, 0, reportRate);
    if (walkRate > 0 && decodeRate > 0)
        fprintf(stderr,
                "%s Analysis with report / cursor walk: %.2f, / decode alone: %.2f (%.0f M changes/s; walk "
                "%.0f M, "
                "decode %.0f M)\n",
                name, reportRate / walkRate, reportRate / decodeRate, reportRate / 1e6, walkRate / 1e6,
                decodeRate / 1e6);
}

void BM_Ps2KeyboardReportBesideWalk(benchmark::State& state) {
    runPs2ReportBesideWalk(state, g_ps2Bench, kPs2KeyboardSet2, "PS/2 keyboard");
}
BENCHMARK(BM_Ps2KeyboardReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Ps2MouseReportBesideWalk(benchmark::State& state) {
    runPs2ReportBesideWalk(state, g_ps2MouseBench, 0x20046u, "PS/2 mouse");
}
BENCHMARK(BM_Ps2MouseReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Ps2OtherReportBesideWalk(benchmark::State& state) {
    runPs2ReportBesideWalk(state, g_ps2Bench, 0x40046u, "PS/2 Other");
}
BENCHMARK(BM_Ps2OtherReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
