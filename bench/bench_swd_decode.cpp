// The SWD plug-in's decode through its Analysis export, over 10^7 level
// changes of SWD traffic at the quick set-up's 10 MHz (SWCLK at 1 MHz: DP
// and MEM-AP reads and writes with random data, a WAIT now and then, a line
// reset and the JTAG-to-SWD sequence every few hundred transactions), against
// a plain walk of the same changes with the plug-ins' sample cursor. Goal:
// half of the walk's rate. Analysis with the report (MEM-AP, bit displays and
// byte lanes on) is timed beside the decode alone; goal: half the decode's
// rate ("ratio_to_decode").
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 10000000;
constexpr int64_t kHalf = 5;

// One clock cycle as a debugger drives it: the host's bit two samples into
// the low phase, the target's two samples into the high phase.
struct SwdWriter {
    benchhost::ChangeCapture& c;
    int64_t t = 100;
    uint8_t clk = 0, dio = 0;
    void put() { c.set(t, uint8_t(clk | dio << 1)); }
    void cycle(int host = -1, int target = -1) {
        const int64_t s = t;
        clk = 0;
        put();
        t = s + 2;
        if (host >= 0)
            dio = uint8_t(host);
        put();
        t = s + kHalf;
        clk = 1;
        put();
        t = s + kHalf + 2;
        if (target >= 0)
            dio = uint8_t(target);
        put();
        t = s + 2 * kHalf;
    }
    void bits(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            cycle(int((v >> i) & 1));
    }
    void transaction(int ap, int rnw, int offset, int ack, uint32_t data) {
        const int a2 = (offset >> 2) & 1, a3 = (offset >> 3) & 1;
        const int req[8] = {1, ap, rnw, a2, a3, ap ^ rnw ^ a2 ^ a3, 0, 1};
        for (int b : req)
            cycle(b);
        cycle(-1, (ack >> 2) & 1);
        cycle(-1, (ack >> 1) & 1);
        cycle(-1, ack & 1);
        if (ack != 4) {
            cycle();
            return;
        }
        const int parity = __builtin_popcount(data) & 1;
        if (rnw) {
            for (int i = 0; i < 32; ++i)
                cycle(-1, int((data >> i) & 1));
            cycle(-1, parity);
            cycle();
        } else {
            cycle();
            cycle();
            for (int i = 0; i < 32; ++i)
                cycle(int((data >> i) & 1));
            cycle(parity);
        }
    }
};

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        c.pos.reserve(kChanges + 4096);
        c.levels.reserve(kChanges + 4096);
        std::mt19937 rng(0x5D290);
        SwdWriter w{c};
        c.set(0, 0);
        int n = 0;
        while (int64_t(c.pos.size()) < kChanges) {
            if (n++ % 300 == 0) {
                w.bits(~0ull, 50);
                w.bits(0xE79E, 16);
                w.bits(~0ull, 50);
                w.bits(0, 2);
                w.transaction(0, 0, 8, 4, 0); // SELECT bank 0
            }
            const int ap = int(rng() & 1), rnw = int(rng() & 1);
            const int offset = ap ? (rng() & 1 ? 0xC : 0x4) : int(rng() & 3) * 4;
            w.transaction(ap, rnw, offset, rng() % 16 == 0 ? 2 : 4, uint32_t(rng()));
            w.bits(0, 2);
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("SWD", "VqSWD64.so", kRate);

double g_decodeRate = 0; // changes per second of the decode alone

int64_t g_reportBytes = 0;
int32_t countSwdReport(const char*, uint32_t length) {
    g_reportBytes += length;
    return 1;
}

void BM_SwdDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_decodeRate = g_bench.decode(state, ctx);
}
BENCHMARK(BM_SwdDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the report written to a counting text sink.
void BM_SwdAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.reportTextCallback = countSwdReport;
    strcpy(ctx.reportName, "SWDBENCH");
    // MEM-AP, DP and AP bit displays, byte lanes, every register shown.
    ctx.settingWords[0] = int32_t((0x02820000u & ~(3u << 16)) | 1u << 15 | 1u << 19 | 1u << 24);
    const double rate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(rate);
    state.counters["report_bytes"] = double(g_reportBytes) / double(state.iterations());
    g_reportBytes = 0;
    if (g_decodeRate > 0)
        state.counters["ratio_to_decode"] = rate / g_decodeRate;
}
BENCHMARK(BM_SwdAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of SWCLK and SWDIO walked with the sample cursor.
void BM_SwdCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1});
}
BENCHMARK(BM_SwdCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_SwdCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_SwdCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
