// dpcdFindRow over random DPCD addresses (rows and the gaps between them,
// and addresses past the table) beside a plain walk of the rows from the
// first, the lookup as the description defines it, in the same run. Both
// give the same row; items are lookups. Goal: at least 20 M lookups/s.
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

const std::vector<uint32_t>& addresses() {
    static std::vector<uint32_t> a;
    if (!a.empty())
        return a;
    std::mt19937 rng(140);
    const DpcdRegisterEntry* rows = dpcdRowsInOrder();
    const int n = dpcdRowCount();
    const uint32_t last = rows[n - 1].address;
    for (int i = 0; i < 1 << 16; ++i) {
        // Mostly described registers, as a capture reads them.
        if (rng() % 4)
            a.push_back(rows[rng() % unsigned(n)].address);
        else
            a.push_back(rng() % (last + 0x100));
    }
    return a;
}

template <const DpcdRegisterEntry* (*Find)(uint32_t)> void run(benchmark::State& state) {
    const std::vector<uint32_t>& a = addresses();
    uint64_t found = 0;
    for (auto _ : state)
        for (uint32_t x : a) {
            const DpcdRegisterEntry* row = Find(x);
            found += row ? row->recordCount : 0;
            benchmark::DoNotOptimize(row);
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

void BM_DpcdFindRowLinear(benchmark::State& state) {
    run<dpcdFindRowLinear>(state);
}
BENCHMARK(BM_DpcdFindRowLinear)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_DpcdFindRow(benchmark::State& state) {
    run<dpcdFindRow>(state);
}
BENCHMARK(BM_DpcdFindRow)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("DPCD rows: %d; goal 20 M lookups/s for dpcdFindRow (items_per_second)\n", dpcdRowCount());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
