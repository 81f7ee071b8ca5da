// The bus-value-to-text plug-in's Analysis over 10^7 level changes of a
// 16-channel bus (a new random value every 5 to 12 samples at 100 MHz, group 1
// on channels 0 to 15 with a gap of 30 ns, so every value is written), in
// level changes per second, alone and with its report, beside a plain walk of
// the same changes with the plug-ins' sample cursor and the bare callback
// scan. Goal: half of the walk's rate; the ratio is printed. Beside it, the
// time of one load of a table file of 16 groups with 1000 value texts each.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/bus_text/BusTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kBusTextChanges = 10000000;
constexpr int64_t kBusTextRate = 100000000;

using BusTextCapture = benchhost::LevelCapture<uint16_t>;

BusTextCapture& busTextCapture() {
    static BusTextCapture c = [] {
        BusTextCapture c;
        c.pos.reserve(kBusTextChanges + 8);
        c.levels.reserve(kBusTextChanges + 8);
        std::mt19937 rng(350);
        c.set(0, 0);
        int64_t t = 50;
        while (int64_t(c.pos.size()) < kBusTextChanges) {
            c.set(t, uint16_t(rng()));
            t += 5 + int64_t(rng() % 8);
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

// Removes the folder with its table file and the plug-in's Temp beside it
// (spill files still open are unlinked all the same).
struct RemovedAtExit {
    std::string dir;
    ~RemovedAtExit() {
        if (dir.rfind("/tmp/bench_bus_text_", 0) != 0)
            return; // no folder of its own was made
        const std::string temp = dir + "Temp";
        if (DIR* d = opendir(temp.c_str())) {
            while (const dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    unlink((temp + "/" + e->d_name).c_str());
            closedir(d);
        }
        rmdir(temp.c_str());
        unlink((dir + bustext::kTableFileName).c_str());
        rmdir(dir.c_str());
    }
};

// A working directory of the benchmark's own, with a table file: group 1 on
// channels 0 to 15 (gap 30 ns), every group with 1000 value texts.
const std::string& busTextFolder() {
    static const RemovedAtExit folder{[] {
        char pattern[] = "/tmp/bench_bus_text_XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string d = made ? std::string(made) + "/" : std::string("./");
        std::string text;
        for (int g = 1; g <= 16; ++g) {
            text += "[Ch_" + std::to_string(g) + "]\n0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,\n";
            text += "[Gap Time_" + std::to_string(g) + "]\n30ns,\n";
            text += "[Para_" + std::to_string(g) + "]\n";
            for (int v = 0; v < 1000; ++v)
                text += std::to_string(v * 65) + ",Value " + std::to_string(v) + "," +
                        std::to_string(v % 16) + ",\n";
        }
        FILE* f = fopen((d + bustext::kTableFileName).c_str(), "wb");
        if (f) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
        return d;
    }()};
    return folder.dir;
}

benchhost::AnalysisBench<busTextCapture> g_busTextBench("CvtTxtTab 16-channel bus", "VqCvtTxtTab64.so",
                                                        kBusTextRate);

// The decode over the table file in its own working directory; alone or with its report.
void busTextDecode(benchmark::State& state, DecodeDataSetting& ctx, const char* report) {
    if (!g_busTextBench.initPlugin(state, ctx))
        return;
    auto setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(dlsym(g_busTextBench.plugin().handle, "SetMsgInfo"));
    if (!setMsgInfo) {
        state.SkipWithError("SetMsgInfo not found");
        return;
    }
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, busTextFolder().c_str());
    if (report)
        g_busTextBench.decodeWithReport(state, ctx, report);
    else
        g_busTextBench.decode(state, ctx);
}

void BM_BusTextDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    busTextDecode(state, ctx, nullptr);
}
BENCHMARK(BM_BusTextDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusTextDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    busTextDecode(state, ctx, "bench_bus_text");
}
BENCHMARK(BM_BusTextDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the 16 lines walked with the sample cursor.
void BM_BusTextCursorWalk(benchmark::State& state) {
    g_busTextBench.walk(state, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
}
BENCHMARK(BM_BusTextCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every change read once through the bare host callback.
void BM_BusTextCallbackScan(benchmark::State& state) {
    g_busTextBench.scan(state);
}
BENCHMARK(BM_BusTextCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// One load of the table file (16 groups, 16 000 value lines).
void BM_BusTextTableLoad(benchmark::State& state) {
    const std::string path = busTextFolder() + bustext::kTableFileName;
    for (auto _ : state)
        benchmark::DoNotOptimize(bustext::loadBusTable(path.c_str()));
}
BENCHMARK(BM_BusTextTableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
