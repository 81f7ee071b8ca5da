// The IST plug-in's decode through its Analysis export, over 10^7 level
// changes of Manchester frames (write and read frames of random address and
// data, 20-sample half-bits, 200-sample gaps), against a plain walk of the
// same changes with the plug-ins' sample cursor, alone and with its report.
// Items are level changes; the ratio is printed, and the process's peak
// resident size after the decode. Goal: half of the walk's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kHalf = 20;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        std::mt19937 rng(224);
        int64_t t = 0;
        c.set(0, 0);
        t = 400;
        while (int64_t(c.pos.size()) < kChanges) {
            const bool read = rng() & 1;
            const uint32_t fields = uint32_t(rng());
            const int bits = read ? 23 : 21;
            for (int i = 0; i < bits; ++i) {
                const int b = i < 2 ? 1 : i == 2 ? int(read) : int((fields >> i) & 1);
                c.set(t, uint8_t(b));
                t += kHalf;
                c.set(t, uint8_t(1 - b));
                t += kHalf;
            }
            c.set(t, 0);
            t += 200;
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 400;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("IST", "VqIST64.so", 100000000);

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && line[n] == ':')
            kb = atof(line + n + 1);
    fclose(f);
    return kb / 1024.0;
}

// Starts a new peak at the present resident size.
void resetPeak() {
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

void BM_IstDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    capture();
    resetPeak();
    const double before = statusMegabytes("VmRSS");
    g_bench.decode(state, ctx);
    // What the decode adds at its peak over the capture the host holds.
    state.counters["decode_peak_MB"] = statusMegabytes("VmHWM") - before;
    state.counters["resident_before_MB"] = before;
    state.counters["resident_after_MB"] = statusMegabytes("VmRSS");
}
BENCHMARK(BM_IstDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_IstDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.decodeWithReport(state, ctx, "bench_ist");
}
BENCHMARK(BM_IstDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_IstCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_IstCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_IstCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_IstCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
