// The math channel's evaluation of ((P + Q) x R) - S over four 8-channel buses
// along 10^7 level changes (each a new value of one bus, so each adds a
// result), in level changes per second, alone and with its report, beside the
// sample-cursor walk of the same 32 channels. Goal: half of the walk's rate,
// read from BM_MathDecodeBesideWalk, which runs the evaluation and the walk in
// the same iterations; the ratio is printed.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/math/CVkMath.h"
#include "plugins/math/MathConfigFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

constexpr int64_t kMathRate = 100000000;
constexpr size_t kMathChanges = 10000000;

using MathCapture = benchhost::LevelCapture<uint32_t>;

MathCapture& capture() {
    static MathCapture c = [] {
        MathCapture c;
        std::mt19937 rng(352);
        uint32_t levels = 0;
        int64_t t = 0;
        c.set(t, levels);
        while (c.pos.size() < kMathChanges) {
            const int bus = int(rng() % 4);
            const uint32_t value = rng() & 0xFF;
            levels = (levels & ~(0xFFu << (8 * bus))) | value << (8 * bus);
            t += 3 + rng() % 8;
            c.set(t, levels);
        }
        c.tail = t + 10;
        return c;
    }();
    return c;
}

int64_t answer(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

CVkMath g_math;

// The host's label table of the four buses and a "VqMath.txt" holding the
// formula, in a folder of the benchmark's own.
struct MathSetUp {
    ChannelLabelTable table;
    std::string folder;
    MathSetUp() {
        memset(&table, 0, sizeof table);
        for (int bus = 0; bus < 4; ++bus)
            for (int i = 0; i < 8; ++i) {
                ChannelLabelRow& r = table.rows[bus * 8 + i];
                r.channel = bus * 8 + i;
                r.kind = i == 0 ? VQ_LABEL_BUS_FIRST : i == 7 ? VQ_LABEL_BUS_LAST : VQ_LABEL_BUS_MIDDLE;
                if (i == 0)
                    r.name[0] = "PQRS"[bus];
            }
        const uint64_t address = uint64_t(uintptr_t(&table));
        vqplugin::setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &address);
        char dir[] = "/tmp/bench_math_XXXXXX";
        folder = mkdtemp(dir) ? std::string(dir) + "/" : std::string("./");
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
        vqmath::writeConfigurationList(vqmath::configurationFilePath(),
                                       {{"Bench\r\n", {"((P + Q) x R) - S\r\n"}, {}}});
    }
    ~MathSetUp() {
        g_math.clearDataArray(); // its spill files are in the folder's Temp
        unlink(vqmath::configurationFilePath().c_str());
        rmdir((folder + "Temp").c_str());
        rmdir(folder.c_str());
    }
};

int32_t g_mathAbort = 0;

int32_t mathAnalysis(DecodeDataSetting* ctx) {
    return g_math.analysis(ctx);
}

void mathContext(DecodeDataSetting& ctx) {
    static MathSetUp setUp; // one folder and formula for every run
    benchhost::initDecodeContext(ctx, capture(), answer, kMathRate, &g_mathAbort);
    ctx.settingsFlags = vqmath::kFlagConfigurationList;
    ctx.settingWords[vqmath::kWordColours] = 100;
    ctx.settingWords[vqmath::kWordMode] = vqmath::kLogicShift;
}

benchhost::DecodeWalkRatio g_ratio("Math", "changes");

// The evaluation alone, or with its report when `report` names one, for the table.
void mathDecode(benchmark::State& state, const char* report) {
    static DecodeDataSetting ctx;
    mathContext(ctx);
    if (!report) {
        g_ratio.setDecode(benchhost::runAnalysis(state, mathAnalysis, ctx, capture()));
        return;
    }
    snprintf(ctx.reportName, sizeof ctx.reportName, "%s", report);
    g_ratio.setReport(benchhost::runAnalysis(state, mathAnalysis, ctx, capture()));
}

void BM_MathDecode(benchmark::State& state) {
    mathDecode(state, nullptr);
}
BENCHMARK(BM_MathDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MathDecodeWithReport(benchmark::State& state) {
    mathDecode(state, "bench_math");
}
BENCHMARK(BM_MathDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MathDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    mathContext(ctx);
    benchhost::initDecodeContext(walkCtx, capture(), answer, kMathRate, &g_mathAbort);
    benchhost::runDecodeBesideWalk(state, mathAnalysis, ctx, walkCtx, capture(),
                                   {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
                                   "Math");
}
BENCHMARK(BM_MathDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
