// The report writer's lanes: 10^6 rows of a four-lane report (four decode
// lanes taking turns, each in its own time order, merged on the way out)
// beside the same 10^6 rows through one lane, into a report section as a
// decoder writes them. Prints both rates in rows per second and their ratio
// (goal: the four lanes at least half the one lane's rate).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRows = 1000000;
double g_rate[5] = {};

const char* const kData[] = {"0x5A", "0xFF", "0x01", "0x3C"};
const char* const kKind[] = {"Read", "Write", "ACK", "Data"};

// Writes the rows through `lanes` lanes; the seconds it took, 0 on failure.
double writeReport(int lanes, int64_t* bytes) {
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    snprintf(ctx.reportName, sizeof ctx.reportName, "BenchLanes_%d_%d", int(getpid()), lanes);
    const auto t0 = std::chrono::steady_clock::now();
    paReportWriter w;
    if (!w.open(&ctx, kRows, false))
        return 0;
    w.setColumnName(0, "Lane");
    w.setColumnName(1, "Kind");
    w.setColumnName(2, "Data");
    w.setColourPair(0, 0x000000, 0xFFFFFF);
    w.setColourPair(1, 0x0000FF, 0xFFFFFF);
    w.writeHeader();
    if (!w.initLanes(false, lanes, nullptr))
        return 0;
    int32_t counters[4] = {};
    static const char* const laneText[] = {"0", "1", "2", "3"};
    int written = 0;
    for (int i = 0; i < kRows; ++i) {
        const int lane = i % lanes;
        const int64_t time = int64_t(i) * 2500 + (i & 7); // each lane later than its last row
        if (!w.admitRow(lane, &counters[lane], time))
            continue;
        w.setRowTime(time);
        w.setLaneCell(0, laneText[lane]);
        w.setLaneCell(1, kKind[i & 3]);
        w.setLaneCell(2, kData[(i >> 2) & 3]);
        if (i % 16 == 0)
            w.setLaneColumnColour(1, 1);
        written += w.commitRow();
    }
    written += w.flushLanes();
    paReportSection s = w.finish();
    const auto t1 = std::chrono::steady_clock::now();
    struct stat st;
    *bytes = s.isOpen() && fstat(s.fd(), &st) == 0 ? int64_t(st.st_size) : 0;
    s.close();
    if (written != kRows)
        fprintf(stderr, "%d lanes wrote %d rows of %d\n", lanes, written, kRows);
    return written == kRows ? std::chrono::duration<double>(t1 - t0).count() : 0;
}

void BM_ReportLanes(benchmark::State& state) {
    const int lanes = int(state.range(0));
    int64_t bytes = 0;
    writeReport(lanes, &bytes); // the first pays for fresh memory
    double seconds = 0;
    for (auto _ : state) {
        const double s = writeReport(lanes, &bytes);
        if (s <= 0) {
            state.SkipWithError("the report was not written whole");
            return;
        }
        seconds += s;
    }
    const double rate = double(kRows) * double(state.iterations()) / seconds;
    g_rate[lanes] = rate;
    state.counters["rows_per_s"] = rate;
    state.counters["section_MB"] = double(bytes) / 1e6; // the section as mapped
    if (g_rate[1] > 0 && g_rate[4] > 0)
        fprintf(stderr, "one lane %.2f M rows/s, four lanes %.2f M rows/s: ratio %.2f (goal 0.50)\n",
                g_rate[1] / 1e6, g_rate[4] / 1e6, g_rate[4] / g_rate[1]);
}
BENCHMARK(BM_ReportLanes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
