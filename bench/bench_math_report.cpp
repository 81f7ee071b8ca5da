// The math channel's Analysis, its report included, over 10^7 level
// changes of two four-line buses P and Q (random values, one bus changing
// at a time, a change every 4 samples) evaluating "P + Q", beside the
// sample-cursor walk of the same eight lines in the same iterations; then
// Analysis alone the same way. Goals: with its report a quarter of the
// walk's rate, alone half of it.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/math/CVkMath.h"
#include "plugins/math/MathConfigFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kChanges = 10000000;

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        std::mt19937 rng(353);
        uint8_t levels = 0;
        int64_t t = 0;
        c.set(0, 0);
        while (c.pos.size() < kChanges) {
            t += 4;
            const int shift = rng() & 1 ? 4 : 0;
            const uint8_t v = uint8_t((rng() % 15 + 1) << shift);
            levels = uint8_t(levels ^ v);
            c.set(t, levels);
        }
        c.tail = t + 4;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("Math", "", 1000000000);
CVkMath* g_math = nullptr;
ChannelLabelTable g_labels;
std::string g_folder;

int32_t mathAnalysis(DecodeDataSetting* ctx) {
    return g_math->analysis(ctx);
}

// The labels P (0-3) and Q (4-7) and a "VqMath.txt" holding "P + Q".
void setUpMath(DecodeDataSetting& ctx, bool report) {
    if (!g_math) {
        g_math = new CVkMath;
        memset(&g_labels, 0, sizeof g_labels);
        for (int i = 0; i < 8; ++i) {
            ChannelLabelRow& r = g_labels.rows[i];
            r.channel = i;
            if (i % 4 == 0)
                strcpy(r.name, i ? "Q" : "P");
            r.kind = i % 4 == 0 ? VQ_LABEL_BUS_FIRST : i % 4 == 3 ? VQ_LABEL_BUS_LAST : VQ_LABEL_BUS_MIDDLE;
        }
        const uint64_t address = uint64_t(uintptr_t(&g_labels));
        vqplugin::setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &address);
        char folder[] = "/tmp/bench_mathXXXXXX";
        g_folder = std::string(mkdtemp(folder)) + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, g_folder.c_str());
        vqmath::writeConfigurationList(vqmath::configurationFilePath(), {{"Bench\r\n", {"P + Q\r\n"}, {}}});
    }
    g_bench.init(ctx);
    ctx.settingsFlags = vqmath::kFlagConfigurationList | 0x08;
    ctx.settingWords[vqmath::kWordColours] = 100;
    ctx.settingWords[vqmath::kWordMode] = vqmath::kLogicShift;
    if (report)
        snprintf(ctx.reportName, sizeof ctx.reportName, "MathBench%d", int(getpid()));
}

// The Math row of the table takes the decode alone, its walk and the decode with the report.
void runMath(benchmark::State& state, bool report, const char* name) {
    static DecodeDataSetting ctx, walkCtx;
    setUpMath(ctx, report);
    g_bench.init(walkCtx);
    const benchhost::DecodeWalkRates rates = benchhost::runDecodeBesideWalk(
        state, mathAnalysis, ctx, walkCtx, capture(), {0, 1, 2, 3, 4, 5, 6, 7}, name);
    if (report) {
        g_bench.ratio().setReport(rates.decode);
        g_math->section.close(); // read by no host, which would unlink it
    } else {
        g_bench.ratio().setWalk(rates.walk);
        g_bench.ratio().setDecode(rates.decode);
    }
}

// The decoder goes at exit with its spill files, and the folder with it.
struct MathCleanUp {
    ~MathCleanUp() {
        if (!g_math)
            return;
        delete g_math;
        unlink(vqmath::configurationFilePath().c_str());
        rmdir((g_folder + "Temp").c_str());
        rmdir(g_folder.c_str());
    }
} g_cleanUp;

void BM_MathAnalysisWithReportBesideWalk(benchmark::State& state) {
    runMath(state, true, "Math with its report");
}
BENCHMARK(BM_MathAnalysisWithReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MathAnalysisBesideWalk(benchmark::State& state) {
    runMath(state, false, "Math alone");
    g_bench.ratio().setWalk(state.counters["walk_Mchanges_s"] * 1e6);
    g_bench.ratio().setDecode(state.counters["decode_Mchanges_s"] * 1e6);
}
BENCHMARK(BM_MathAnalysisBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
