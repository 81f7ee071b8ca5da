// The IrDA plug-in's Analysis over 10^7 level changes of SIR traffic (random
// bytes at 115200 bit/s, 10 MHz) and of 4PPM traffic (frames of 64 random
// bytes with their CRC-32, chips of 4 samples at 64 MHz), each alone and with
// its report, and beside the sample-cursor walk of the same changes in the
// same iterations (a shared machine's load moves separate runs apart). Goal:
// half of the walk's rate; the ratio is printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr size_t kIrdaChanges = 10000000;
constexpr int64_t kSirRate = 10000000, kFirRate = 64000000;

using IrdaCapture = benchhost::ChangeCapture;

struct IrdaWriter {
    IrdaCapture& c;
    int64_t t = 100;
    int level = 0;
    void hold(int l, int64_t n) {
        if (l != level) {
            c.set(t, uint8_t(l));
            level = l;
        }
        t += n;
    }
};

IrdaCapture& sirCapture() {
    static IrdaCapture c = [] {
        IrdaCapture c;
        std::mt19937 rng(112);
        IrdaWriter w{c};
        c.set(0, 0);
        while (c.pos.size() < kIrdaChanges) {
            const uint32_t byte = rng() & 0xFF;
            const uint32_t bits = byte << 1 | 0x200; // start 0, data, stop 1
            for (int b = 0; b < 10; ++b) {
                if ((bits >> b) & 1) {
                    w.hold(0, 86);
                } else {
                    w.hold(0, 35);
                    w.hold(1, 16);
                    w.hold(0, 35);
                }
            }
            if ((rng() & 7) == 0)
                w.hold(0, 86 * 4);
        }
        w.hold(0, 1000);
        c.tail = w.t;
        return c;
    }();
    return c;
}

uint32_t irdaCrc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

IrdaCapture& firCapture() {
    static IrdaCapture c = [] {
        IrdaCapture c;
        std::mt19937 rng(113);
        IrdaWriter w{c};
        c.set(0, 0);
        std::vector<int> chips;
        auto word = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                chips.push_back((v >> i) & 1);
        };
        while (c.pos.size() < kIrdaChanges) {
            std::vector<uint8_t> body(64);
            for (uint8_t& b : body)
                b = uint8_t(rng());
            const uint32_t crc = irdaCrc32(body);
            for (int i = 0; i < 4; ++i)
                body.push_back(uint8_t(crc >> (8 * i)));
            chips.clear();
            // As the physical layer sends a frame: sixteen preamble symbols,
            // the start flag, data bit pair v as a pulse in chip v, the stop flag.
            for (int i = 0; i < 16; ++i)
                word(0x1501, 16);
            word(0x06063030u, 32);
            for (uint8_t b : body)
                for (int s = 0; s < 4; ++s)
                    word(1u << ((b >> (2 * s)) & 3), 4);
            word(0x60603030u, 32);
            for (int chip : chips)
                w.hold(chip, 4);
            w.hold(0, 100);
        }
        w.hold(0, 1000);
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<sirCapture> g_sirBench("IrDA SIR", "VqIrDA64.so", kSirRate);
benchhost::AnalysisBench<firCapture> g_firBench("IrDA 4PPM", "VqIrDA64.so", kFirRate);

template <class Bench>
void irdaBesideWalk(benchmark::State& state, Bench& bench, IrdaCapture& c, int32_t mode, int32_t rate,
                    const char* name) {
    static DecodeDataSetting ctx, walkCtx;
    if (!bench.initPlugin(state, ctx))
        return;
    bench.init(walkCtx);
    ctx.settingWords[2] = mode;
    ctx.settingWords[3] = rate;
    ctx.PositionTable[0] = uint64_t(c.tail + 1);
    benchhost::runDecodeBesideWalk(state, bench.plugin().analysis, ctx, walkCtx, c, {0}, name);
}

// The decode alone, or with its report when `report` names one, for the table.
template <class Bench>
void irdaDecode(benchmark::State& state, Bench& bench, IrdaCapture& c, int32_t mode, int32_t rate,
                const char* report) {
    static DecodeDataSetting ctx;
    if (!bench.initPlugin(state, ctx))
        return;
    ctx.settingWords[2] = mode;
    ctx.settingWords[3] = rate;
    ctx.PositionTable[0] = uint64_t(c.tail + 1);
    if (report)
        bench.decodeWithReport(state, ctx, report);
    else
        bench.decode(state, ctx);
}

void BM_IrdaSirDecode(benchmark::State& state) {
    irdaDecode(state, g_sirBench, sirCapture(), 1, 115200, nullptr);
}
BENCHMARK(BM_IrdaSirDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IrdaSirDecodeWithReport(benchmark::State& state) {
    irdaDecode(state, g_sirBench, sirCapture(), 1, 115200, "bench_irda");
}
BENCHMARK(BM_IrdaSirDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IrdaFirDecode(benchmark::State& state) {
    irdaDecode(state, g_firBench, firCapture(), 4, 4000000, nullptr);
}
BENCHMARK(BM_IrdaFirDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IrdaFirDecodeWithReport(benchmark::State& state) {
    irdaDecode(state, g_firBench, firCapture(), 4, 4000000, "bench_irda");
}
BENCHMARK(BM_IrdaFirDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IrdaSirDecodeBesideWalk(benchmark::State& state) {
    irdaBesideWalk(state, g_sirBench, sirCapture(), 1, 115200, "IrDA SIR");
}
BENCHMARK(BM_IrdaSirDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_IrdaFirDecodeBesideWalk(benchmark::State& state) {
    irdaBesideWalk(state, g_firBench, firCapture(), 4, 4000000, "IrDA 4PPM");
}
BENCHMARK(BM_IrdaFirDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
