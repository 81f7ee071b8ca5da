// The USB PD plug-in's Analysis over 10^7 level changes of PD traffic on CC1
// and CC2 (messages of zero to seven random data objects at 300 kbit/s, 50
// MHz, each line in turn, each answered by a GoodCRC on the other), in level
// changes per second, beside its floors: the sample-cursor walk of the two
// lines and the bare callback scan. Goal: half of the walk's rate, read from
// BM_UsbPdDecodeBesideWalk, which runs the decode and the walk in the same
// iterations; the ratio is printed. BM_UsbPdDetailReportBesideWalk runs
// Analysis with the "Detail Report" report beside the walk and the decode
// alone; goal: a quarter of the walk's rate, half of the decode's.
// BM_UsbPdVdmDetailReportBesideWalk does the same over 10^7 changes of
// Vendor_Defined messages (Discover Identity, DisplayPort, other commands)
// and extended messages with data blocks, the texts that cost most.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <random>
#include <vector>

namespace {

constexpr int64_t kPdRate = 50000000;
constexpr double kPdBit = 166.667;
constexpr size_t kPdChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// A BMC line builder of the protocol's own: preamble, K-codes, 4b5b data,
// CRC-32 and EOP, each bit opened by a transition and a 1 split in two.
struct PdLineWriter {
    Capture& c;
    double t = 100;
    uint8_t lines = 0;

    void toggle(int line) {
        lines ^= uint8_t(1u << line);
        c.set(int64_t(t + 0.5), lines);
    }
    void bit(int line, int b) {
        toggle(line);
        if (b) {
            t += kPdBit / 2;
            toggle(line);
            t += kPdBit / 2;
        } else {
            t += kPdBit;
        }
    }
    void symbol(int line, uint32_t s) {
        for (int i = 0; i < 5; ++i)
            bit(line, (s >> i) & 1);
    }
    static uint32_t crc32(const std::vector<uint8_t>& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (uint8_t b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        }
        return ~c;
    }
    void packet(int line, std::vector<uint8_t> bytes) {
        static const uint8_t k4b5b[16] = {0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F,
                                          0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D};
        for (int i = 0; i < 64; ++i)
            bit(line, i & 1);
        for (uint32_t k : {0x18u, 0x18u, 0x18u, 0x11u})
            symbol(line, k);
        const uint32_t crc = crc32(bytes);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(crc >> (8 * i)));
        for (uint8_t b : bytes) {
            symbol(line, k4b5b[b & 0xF]);
            symbol(line, k4b5b[b >> 4]);
        }
        symbol(line, 0x0D);
        toggle(line);
        if (lines & (1u << line)) {
            t += 60;
            toggle(line);
        }
        t += 2000;
    }
};

Capture& pdCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(328);
        PdLineWriter w{c};
        c.set(0, 0);
        int line = 0;
        while (c.pos.size() < kPdChanges) {
            const uint32_t objects = rng() % 8;
            const uint32_t header = objects << 12 | 0x0040 | (rng() & 0x0E00) | 1;
            std::vector<uint8_t> bytes = {uint8_t(header), uint8_t(header >> 8)};
            for (uint32_t i = 0; i < 4 * objects; ++i)
                bytes.push_back(uint8_t(rng()));
            w.packet(line, bytes);
            w.packet(line ^ 1, {0x41, uint8_t(header >> 8 & 0x0E)});
            line ^= 1;
        }
        c.tail = int64_t(w.t) + 100;
        return c;
    }();
    return c;
}

// Vendor-defined and extended traffic: VDM headers with their VDOs, and
// extended messages whose blocks have field rows.
Capture& pdVdmCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(330);
        PdLineWriter w{c};
        c.set(0, 0);
        int line = 0;
        static const uint32_t kVdmHeaders[] = {0xFF00A041, 0xFF018110, 0xFF018151,
                                               0xFF018143, 0x12348044, 0x12347ABC};
        static const uint32_t kIdHeaders[] = {0xC8C01234, 0x18001234, 0x20001234,
                                              0x28001234, 0x30001234, 0x816005AC};
        static const uint8_t kTypes[] = {1, 2, 4, 7, 8, 12, 13, 15, 30};
        static const uint8_t kSizes[] = {25, 7, 1, 20, 20, 4, 20, 24, 12};
        while (c.pos.size() < kPdChanges) {
            std::vector<uint8_t> bytes;
            auto word = [&bytes](uint32_t v, int n) {
                for (int i = 0; i < n; ++i)
                    bytes.push_back(uint8_t(v >> (8 * i)));
            };
            uint32_t header;
            if (rng() % 2) {
                const uint32_t vdm = kVdmHeaders[rng() % 6];
                const uint32_t objects = 1 + rng() % 7;
                header = objects << 12 | 0x0080 | (rng() & 0x0E00) | 0x0F;
                word(header, 2);
                word(vdm, 4);
                if (vdm == 0xFF00A041)
                    word(kIdHeaders[rng() % 6], 4);
                while (bytes.size() < 2 + 4 * objects)
                    word(uint32_t(rng()), 4);
            } else {
                const int k = int(rng() % 9);
                const uint32_t size = kSizes[k], objects = (size + 2 + 3) / 4;
                header = 0x8000 | objects << 12 | 0x0080 | (rng() & 0x0E00) | kTypes[k];
                word(header, 2);
                word(0x8000 | size, 2);
                while (bytes.size() < 2 + 4 * objects)
                    bytes.push_back(uint8_t(rng()));
            }
            w.packet(line, bytes);
            w.packet(line ^ 1, {0x41, uint8_t(0x80 | (header >> 8 & 0x0E))});
            line ^= 1;
        }
        c.tail = int64_t(w.t) + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<pdCapture> g_pdBench("USB PD", "VqUSB_PD64.so", kPdRate);
benchhost::AnalysisBench<pdVdmCapture> g_pdVdmBench("USB PD VDM", "VqUSB_PD64.so", kPdRate);

void BM_UsbPdDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_pdBench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(pdCapture().tail + 1);
    g_pdBench.decode(state, ctx);
}
BENCHMARK(BM_UsbPdDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the two lines walked with the sample cursor.
void BM_UsbPdCursorWalk(benchmark::State& state) {
    g_pdBench.walk(state, {0, 1});
}
BENCHMARK(BM_UsbPdCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_UsbPdCallbackScan(benchmark::State& state) {
    g_pdBench.scan(state);
}
BENCHMARK(BM_UsbPdCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_UsbPdDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_pdBench.initPlugin(state, ctx))
        return;
    g_pdBench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(pdCapture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_pdBench.plugin().analysis, ctx, walkCtx, pdCapture(), {0, 1},
                                   "USB PD");
}
BENCHMARK(BM_UsbPdDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The walk, the decode alone and Analysis with the detail report in the same
// iterations, fastest runs of each.
template <typename Bench>
void pdDetailReportBesideWalk(benchmark::State& state, Bench& bench, Capture& c, const char* label) {
    static DecodeDataSetting decodeCtx, reportCtx, walkCtx;
    if (!bench.initPlugin(state, decodeCtx) || !bench.initPlugin(state, reportCtx))
        return;
    bench.init(walkCtx);
    decodeCtx.PositionTable[0] = reportCtx.PositionTable[0] = uint64_t(c.tail + 1);
    reportCtx.settingWords[0] |= int32_t(1u << 30); // "Detail Report"
    snprintf(reportCtx.reportName, sizeof reportCtx.reportName, "bench_usbpd_%d", int(getpid()));
    const PFN_Analysis analysis = bench.plugin().analysis;
    const double changes = double(c.pos.size());
    double walkRate = 0, decodeRate = 0, reportRate = 0;
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        timed(&walkRate, [&] { benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1})); });
        c.last = 0;
        decodeCtx.progress = 0;
        timed(&decodeRate, [&] { items = analysis(&decodeCtx); });
        c.last = 0;
        reportCtx.progress = 0;
        timed(&reportRate, [&] { items = analysis(&reportCtx); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    benchhost::tableRow(label, "changes", decodeRate, walkRate, 0, reportRate);
    state.counters["items"] = items;
    bench.ratio().setReport(reportRate); // the detail report
    if (walkRate > 0 && decodeRate > 0)
        fprintf(stderr,
                "%s Analysis with the detail report: %.1f M changes/s; / cursor walk (%.1f M) %.2f, goal "
                "0.25; "
                "/ decode alone (%.1f M) %.2f, goal 0.50\n",
                label, reportRate / 1e6, walkRate / 1e6, reportRate / walkRate, decodeRate / 1e6,
                reportRate / decodeRate);
}

void BM_UsbPdDetailReportBesideWalk(benchmark::State& state) {
    pdDetailReportBesideWalk(state, g_pdBench, pdCapture(), "USB PD");
}
BENCHMARK(BM_UsbPdDetailReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_UsbPdVdmDetailReportBesideWalk(benchmark::State& state) {
    pdDetailReportBesideWalk(state, g_pdVdmBench, pdVdmCapture(), "USB PD VDM and extended");
}
BENCHMARK(BM_UsbPdVdmDetailReportBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
