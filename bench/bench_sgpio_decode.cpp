// The SGPIO plug-in's decode through its Analysis export, over 10^7 level
// changes in each decoding mode (argument 0: 3-bit driver frames of eight
// drives; 1: user-defined packets of four 16-bit words on both data lines),
// four lines at a 100 kHz clock sampled at 10 MHz, beside a plain walk of the
// same changes with the plug-ins' sample cursor and the bare callback scan.
// Items are level changes; goal: half of the walk's rate. Analysis with its
// report is timed beside the decode alone; goal: half the decode's rate
// ("ratio_to_decode").
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kSgpioChanges = 10000000;
constexpr int64_t kSgpioRate = 10000000;
constexpr int64_t kSgpioHalf = 50; // samples a clock half

// Lines: bit 0 SClock, 1 SLoad, 2 SDataOut, 3 SDataIn. Each clock cycle sets
// its levels while the clock is low, rises and falls.
struct SgpioBenchLine {
    benchhost::ChangeCapture& c;
    int64_t t = 0;
    void cycle(int load, int out, int in) {
        const uint8_t levels = uint8_t(load << 1 | out << 2 | in << 3);
        t += kSgpioHalf / 2;
        c.set(t, levels);
        t += kSgpioHalf / 2;
        c.set(t, uint8_t(levels | 1));
        t += kSgpioHalf;
        c.set(t, levels);
    }
};

benchhost::ChangeCapture makeSgpioCapture(bool user) {
    benchhost::ChangeCapture c;
    c.pos.reserve(kSgpioChanges + 4096);
    c.levels.reserve(kSgpioChanges + 4096);
    std::mt19937 rng(user ? 0x5C910 : 0x5C911);
    SgpioBenchLine line{c};
    c.set(0, 0);
    if (!user)
        for (int k = 0; k < 6; ++k)
            line.cycle(k == 5, 0, 0); // the first frame's marker
    while (int64_t(c.pos.size()) < kSgpioChanges) {
        const uint32_t bits = rng();
        if (user) {
            line.cycle(0, 0, 0); // packet start at SLoad low
            for (int b = 0; b < 64; ++b) {
                line.cycle(1, int(rng() >> (b % 31)) & 1, int(bits >> (b % 32)) & 1);
            }
        } else {
            // Eight drives, the SLoad bits at bits 0-3, then the marker.
            for (int b = 0; b < 24; ++b)
                line.cycle(b <= 3 ? int(bits >> (24 + b)) & 1 : 0, int(bits >> b) & 1, int(bits >> (b + 7)) & 1);
            line.cycle(1, 0, 0);
        }
    }
    c.pos.resize(kSgpioChanges);
    c.levels.resize(kSgpioChanges);
    c.tail = c.pos.back() + 4 * kSgpioHalf;
    return c;
}

benchhost::ChangeCapture& driverCapture() {
    static benchhost::ChangeCapture c = makeSgpioCapture(false);
    return c;
}
benchhost::ChangeCapture& userCapture() {
    static benchhost::ChangeCapture c = makeSgpioCapture(true);
    return c;
}

benchhost::AnalysisBench<driverCapture> g_sgpioDriver("SGPIO 3-bit driver", "VqSGPIO64.so", kSgpioRate);
benchhost::AnalysisBench<userCapture> g_sgpioUser("SGPIO user-defined data", "VqSGPIO64.so", kSgpioRate);

double g_sgpioDecodeRate[2] = {}; // changes per second of the decode alone

int64_t g_sgpioReportBytes = 0;
int32_t countSgpioReport(const char*, uint32_t length) {
    g_sgpioReportBytes += length;
    return 1;
}

// The plug-in's defaults, with the user-defined mode's words of 16 bits for argument 1.
template <class Bench> bool sgpioSetUp(Bench& b, benchmark::State& state, DecodeDataSetting& ctx) {
    if (!b.initPlugin(state, ctx))
        return false;
    if (state.range(0))
        ctx.settingWords[2] |= 1 << 9;
    return true;
}

void BM_SgpioDecode(benchmark::State& state) {
    static DecodeDataSetting ctx[2];
    const int m = int(state.range(0));
    if (m == 0 ? !sgpioSetUp(g_sgpioDriver, state, ctx[0]) : !sgpioSetUp(g_sgpioUser, state, ctx[1]))
        return;
    g_sgpioDecodeRate[m] = m == 0 ? g_sgpioDriver.decode(state, ctx[0]) : g_sgpioUser.decode(state, ctx[1]);
}
BENCHMARK(BM_SgpioDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with the report written to a counting text sink.
void BM_SgpioAnalysisWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx[2];
    const int m = int(state.range(0));
    if (m == 0 ? !sgpioSetUp(g_sgpioDriver, state, ctx[0]) : !sgpioSetUp(g_sgpioUser, state, ctx[1]))
        return;
    ctx[m].reportTextCallback = countSgpioReport;
    strcpy(ctx[m].reportName, "SGPIOBENCH");
    const double rate =
        m == 0 ? benchhost::runAnalysis(state, g_sgpioDriver.plugin().analysis, ctx[0], driverCapture())
               : benchhost::runAnalysis(state, g_sgpioUser.plugin().analysis, ctx[1], userCapture());
    state.counters["report_bytes"] = double(g_sgpioReportBytes) / double(state.iterations());
    (m == 0 ? g_sgpioDriver.ratio() : g_sgpioUser.ratio()).setReport(rate);
    g_sgpioReportBytes = 0;
    if (g_sgpioDecodeRate[m] > 0) {
        state.counters["ratio_to_decode"] = rate / g_sgpioDecodeRate[m];
        fprintf(stderr, "SGPIO %s Analysis with report / decode alone: %.2f\n", m ? "user-defined" : "3-bit driver",
                rate / g_sgpioDecodeRate[m]);
    }
}
BENCHMARK(BM_SgpioAnalysisWithReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the four lines walked with the sample cursor.
void BM_SgpioCursorWalk(benchmark::State& state) {
    if (state.range(0))
        g_sgpioUser.walk(state, {0, 1, 2, 3});
    else
        g_sgpioDriver.walk(state, {0, 1, 2, 3});
}
BENCHMARK(BM_SgpioCursorWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_SgpioCallbackScan(benchmark::State& state) {
    if (state.range(0))
        g_sgpioUser.scan(state);
    else
        g_sgpioDriver.scan(state);
}
BENCHMARK(BM_SgpioCallbackScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
