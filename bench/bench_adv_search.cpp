// The advanced search over a decode report of 10^7 rows with a condition
// that matches nothing, so every cell is read and tested: sequential and
// parallel, beside the time the report model alone takes to give the same
// cells; the goal is sequential within 2x of the model alone.
#include "bench/BenchKit.h"
#include "engine/la/decode/AdvSearch.h"
#include "engine/la/decode/LaDecodeReport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

constexpr qint64 kRows = 10000000;

struct Report {
    std::string text;
    LaDecodeReport model;
    Report() {
        text = "Time,Address,Data,Status\n";
        text.reserve(size_t(kRows) * 26);
        char line[64];
        for (qint64 i = 0; i < kRows; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "%lld,%02X,%04X,%s\n", (long long)(i * 10),
                              unsigned(i & 0x7F), unsigned((i * 7) & 0xFFFF), (i & 3) ? "ACK" : "NAK");
            text.append(line, size_t(n));
        }
        model.setData(text.c_str(), false, 5000, 0, false);
    }
};

Report& report() {
    static Report r;
    return r;
}

void BM_ModelCells(benchmark::State& state) {
    Report& r = report();
    const int nr = r.model.rowCount(), nc = r.model.columnCount();
    for (auto _ : state) {
        qint64 chars = 0;
        for (int row = 0; row < nr; ++row)
            for (int c = 0; c < nc; ++c)
                chars += r.model.data(r.model.index(row, c), Qt::DisplayRole).toString().size();
        benchmark::DoNotOptimize(chars);
    }
}

void search(benchmark::State& state, bool parallel) {
    Report& r = report();
    SEARCH_OPTION o;
    o.kind = kSearchInclude;
    o.flags = kSearchCaseInsensitive | kSearchSingleColumn;
    o.setText(QStringLiteral("zz"));
    for (auto _ : state) {
        std::atomic<bool> abort{false};
        std::vector<SEARCH_MATCH> matches;
        AdvSearchThread t(&abort, &r.model, 0, 0, true, nullptr);
        t.setParallel(parallel);
        t.setSearchParam(o, false, &matches);
        t.start();
        t.wait();
        if (!matches.empty())
            state.SkipWithError("matched");
    }
}

void BM_SearchSequential(benchmark::State& state) {
    search(state, false);
}
void BM_SearchParallel(benchmark::State& state) {
    search(state, true);
}

BENCHMARK(BM_ModelCells)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchSequential)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchParallel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    benchkit::useDocumentFolderIn(dir.path());
    report();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
