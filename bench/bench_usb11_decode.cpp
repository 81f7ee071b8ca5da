// The USB 1.1 plug-in's Analysis over 10^7 level changes of full-speed
// traffic at 100 MHz (8.33 samples a bit: SOF, IN tokens, DATA1 packets of 1
// to 64 random bytes with their stuffing, ACK), in level changes per second,
// beside the sample-cursor walk of D+ and D- and the bare callback scan.
// Goal: half of the walk's rate, read from BM_Usb11DecodeBesideWalk, which
// runs the decode and the walk in the same iterations; the ratio is printed.
// BM_Usb11DecodeReport runs Analysis with a report name (one row per packet
// into the named section); goal: a quarter of the walk's rate and half the
// decode's; both ratios are printed.
// BM_Usb11DsoAnalysis hands the same traffic to DsoAnalysis as an
// oscilloscope record (one 16-bit word a sample) and rates it in level
// changes per second beside a plain scan of the record for changes
// (BM_Usb11RecordScan) and Analysis on the same packets (BM_Usb11Decode);
// goal: half of each; the ratios are printed.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include "engine/plugins/DsoSource.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kUsbBenchRate = 100000000;
constexpr size_t kUsbBenchChanges = 10000000;
constexpr double kUsbBenchSpb = double(kUsbBenchRate) / 12e6;

using Capture = benchhost::ChangeCapture;

// D+ bit 0, D- bit 1 (the plug-in's default roles); J = D+ high.
struct UsbBenchWriter {
    Capture& c;
    double t = 0;
    bool k = false;
    void put(uint8_t lines, double bits) {
        c.set(int64_t(t + 0.5), lines);
        t += bits * kUsbBenchSpb;
    }
    void cell() { put(k ? 2 : 1, 1); }
    void idle(double bits) {
        k = false;
        put(1, bits);
    }
    void packet(const std::vector<uint8_t>& bytes) {
        k = false;
        int ones = 0;
        const auto bit = [&](int b) {
            if (!b)
                k = !k;
            cell();
            ones = b ? ones + 1 : 0;
            if (ones == 6) {
                k = !k;
                cell();
                ones = 0;
            }
        };
        for (int i = 0; i < 8; ++i)
            bit(i == 7);
        for (uint8_t v : bytes)
            for (int i = 0; i < 8; ++i)
                bit((v >> i) & 1);
        put(0, 2);
        idle(1);
    }
};

uint32_t benchCrc5(uint32_t v) {
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i)
        crc = ((crc ^ (v >> i)) & 1u) ? (crc >> 1) ^ 0x14u : crc >> 1;
    return crc ^ 0x1Fu;
}
uint32_t benchCrc16(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFF;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    }
    return crc ^ 0xFFFFu;
}
std::vector<uint8_t> benchToken(uint8_t pid, uint32_t eleven) {
    const uint32_t v = eleven | benchCrc5(eleven) << 11;
    return {uint8_t(pid | (~pid & 0xF) << 4), uint8_t(v), uint8_t(v >> 8)};
}

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(331);
        UsbBenchWriter w{c};
        w.idle(50);
        uint32_t frame = 0;
        while (c.pos.size() < kUsbBenchChanges) {
            w.packet(benchToken(0x5, frame++ & 0x7FF));
            w.idle(20);
            for (int n = 0; n < 8 && c.pos.size() < kUsbBenchChanges; ++n) {
                w.packet(benchToken(0x9, 0x15 | 1u << 7));
                w.idle(6);
                std::vector<uint8_t> data = {uint8_t(0xB | 0x4 << 4)};
                for (uint32_t m = 1 + rng() % 64; m > 0; --m)
                    data.push_back(uint8_t(rng()));
                const uint32_t crc = benchCrc16(data, 1);
                data.push_back(uint8_t(crc));
                data.push_back(uint8_t(crc >> 8));
                w.packet(data);
                w.idle(6);
                w.packet({uint8_t(0x2 | 0xD << 4)});
                w.idle(20);
            }
        }
        w.idle(50);
        c.tail = int64_t(w.t);
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("USB1.1", "VqUSB64.so", kUsbBenchRate);

// The rates the report's ratios are read against.
struct UsbReportRates {
    double decode = 0, walk = 0, report = 0, scan = 0, dso = 0;
    void printDso() const {
        if (dso > 0 && scan > 0 && decode > 0)
            fprintf(stderr,
                    "USB1.1 DsoAnalysis: %.1f M changes/s; / record scan %.2f (goal 0.5), / Analysis %.2f "
                    "(goal 0.5)\n",
                    dso / 1e6, dso / scan, dso / decode);
    }
    void print() const {
        if (report > 0 && decode > 0 && walk > 0)
            fprintf(stderr,
                    "USB1.1 Analysis with report: %.1f M changes/s; / walk %.2f (goal 0.25), / decode %.2f "
                    "(goal 0.5)\n",
                    report / 1e6, report / walk, report / decode);
    }
} g_usbRates;

void BM_Usb11Decode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_usbRates.decode = g_bench.decode(state, ctx);
}
BENCHMARK(BM_Usb11Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of D+ and D- walked with the sample cursor.
void BM_Usb11CursorWalk(benchmark::State& state) {
    static DecodeDataSetting walkCtx;
    g_bench.init(walkCtx);
    g_usbRates.walk = benchhost::runCursorWalk(state, walkCtx, capture(), {0, 1});
}
BENCHMARK(BM_Usb11CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_Usb11CallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_Usb11CallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_Usb11DecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0, 1},
                                   "USB1.1");
}
BENCHMARK(BM_Usb11DecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// Analysis with the report, at the plug-in's defaults (8 bytes a row, no filter).
void BM_Usb11DecodeReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_usb11_%d", int(getpid()));
    g_usbRates.report = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    g_bench.ratio().setReport(g_usbRates.report);
    g_usbRates.print();
}
BENCHMARK(BM_Usb11DecodeReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The capture as an oscilloscope record: D+ in bit 0, D- in bit 1 of each sample's word.
const std::vector<uint16_t>& record() {
    static const std::vector<uint16_t> r = [] {
        const Capture& c = capture();
        std::vector<uint16_t> w(size_t(c.tail));
        for (size_t k = 0; k < c.pos.size(); ++k) {
            const int64_t end = k + 1 < c.pos.size() ? std::min(c.pos[k + 1], c.tail) : c.tail;
            for (int64_t p = c.pos[k]; p < end; ++p)
                w[size_t(p)] = c.levels[k];
        }
        return w;
    }();
    return r;
}

// Baseline: the record read once for the samples whose word differs from the one before.
void BM_Usb11RecordScan(benchmark::State& state) {
    const std::vector<uint16_t>& w = record();
    int64_t changes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int64_t n = 0;
        for (size_t i = 1; i < w.size(); ++i)
            n += w[i] != w[i - 1];
        changes = n;
        benchmark::DoNotOptimize(changes);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["changes"] = double(changes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    g_usbRates.scan = s > 0 ? double(state.iterations()) * double(capture().pos.size()) / s : 0;
}
BENCHMARK(BM_Usb11RecordScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// DsoAnalysis on the record at the request's defaults but D- on channel 1; its report included.
void BM_Usb11DsoAnalysis(benchmark::State& state) {
    void* handle = g_bench.plugin().handle;
    auto dsoAnalysis =
        handle ? reinterpret_cast<int32_t (*)(void*, const uint16_t*)>(dlsym(handle, "DsoAnalysis"))
               : nullptr;
    if (!dsoAnalysis) {
        state.SkipWithError("VqUSB64.so not found beside the benchmark");
        return;
    }
    const std::vector<uint16_t>& w = record();
    static uint8_t request[vqplugin::dso::kRequestSize];
    vqplugin::dso::writeU64(request, vqplugin::dso::kSampleRate, uint64_t(kUsbBenchRate));
    vqplugin::dso::writeI32(request, vqplugin::dso::kSampleCount, int32_t(w.size()));
    vqplugin::dso::writeI32(request, 256, 1);
    int32_t packed = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        dsoAnalysis(request, w.data());
        packed = vqplugin::dso::readI32(request, vqplugin::dso::kPackedCount);
        benchmark::DoNotOptimize(packed);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["packed"] = packed;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(capture().pos.size()));
    g_usbRates.dso = s > 0 ? double(state.iterations()) * double(capture().pos.size()) / s : 0;
    g_usbRates.printDso();
}
BENCHMARK(BM_Usb11DsoAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
