// The DisplayPort AUX plug-in's decode through its Analysis export, over 10^7
// level changes of 1 Mbit/s AUX traffic (native read requests and their
// replies) sampled at 50 MHz, against a plain walk of the same changes with the
// plug-ins' sample cursor. Items are level changes; the ratio is printed.
// Beside the decode alone, the decode followed by DataConv of every item (long
// texts, hexadecimal), in the same level changes per second; goal: at least
// half the decode's rate. Over traffic the report describes (DPCD reads and
// writes, a sideband request and reply, an EDID block), Analysis with its
// report ("Show DPCD", "Show EDID") beside the decode alone; goal: half.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 50000000;
constexpr int64_t kHalf = 25; // 1 Mbit/s at 50 MHz: 50 samples a bit

// The capture as the host keeps it: the position of each change and the levels
// from there on (bit 0 SCL, bit 1 SDA).
struct Capture : benchhost::ChangeCapture {
    void set(int64_t t, int level) { ChangeCapture::set(t, uint8_t(level)); }
};

// AUX traffic on one line: transactions of bits written by `fill` until the
// capture holds kChanges level changes.
template <class Fill> Capture buildCapture(Fill fill) {
    Capture c;
    c.pos.reserve(kChanges + 4096);
    c.levels.reserve(kChanges + 4096);
    std::mt19937 rng(5);
    int64_t t = 0;
    c.set(0, 0);
    auto hold = [&](int l, int64_t samples) {
        c.set(t, l);
        t += samples;
    };
    // Manchester II: a "1" high then low; 16 zeros of preamble; Sync End and
    // Stop two bit times high, two low.
    auto bits = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            const int b = int(v >> i) & 1;
            hold(b, kHalf);
            hold(!b, kHalf);
        }
    };
    auto transaction = [&](auto body) {
        hold(0, 40 * kHalf);
        for (int i = 0; i < 16; ++i) {
            hold(0, kHalf);
            hold(1, kHalf);
        }
        hold(1, 4 * kHalf);
        hold(0, 4 * kHalf);
        body();
        hold(1, 4 * kHalf);
        hold(0, 4 * kHalf);
    };
    while (int64_t(c.pos.size()) < kChanges)
        fill(rng, bits, transaction);
    c.pos.resize(kChanges);
    c.levels.resize(kChanges);
    c.tail = c.pos.back() + kHalf;
    return c;
}

// Native read requests at random addresses and their replies.
Capture& capture() {
    static Capture c = buildCapture([](std::mt19937& rng, auto& bits, auto& transaction) {
        const int len = 1 + int(rng() % 16);
        const uint32_t address = rng() & 0xFFFFF;
        transaction([&] { // native read request
            bits(0x9, 4);
            bits(address, 20);
            bits(uint32_t(len - 1), 8);
        });
        transaction([&] { // its reply
            bits(0x0, 8);
            for (int i = 0; i < len; ++i)
                bits(rng() & 0xFF, 8);
        });
    });
    return c;
}

// What the report describes, in one cycle: a DPCD read of the receiver
// capabilities, a DPCD write, a sideband LINK_ADDRESS request and its reply
// read in two chunks, the ESI write after it; every kEdidEvery cycles an
// EDID block read over I2C-over-AUX in 16-byte chunks.
constexpr int kEdidEvery = 16;
Capture& reportCapture() {
    static Capture c = buildCapture([](std::mt19937& rng, auto& bits, auto& transaction) {
        auto request = [&](uint32_t comm, uint32_t address, const std::vector<uint8_t>& data, int len) {
            transaction([&] {
                bits(comm, 4);
                bits(address, 20);
                bits(uint32_t(len - 1), 8);
                for (uint8_t b : data)
                    bits(b, 8);
            });
        };
        auto reply = [&](const std::vector<uint8_t>& data) {
            transaction([&] {
                bits(0x0, 8);
                for (uint8_t b : data)
                    bits(b, 8);
            });
        };
        std::vector<uint8_t> caps(16);
        for (uint8_t& b : caps)
            b = uint8_t(rng());
        request(0x9, 0x00000, {}, 16);
        reply(caps);
        request(0x8, 0x00100, {0x14, 0x84}, 2);
        reply({});
        request(0x8, 0x01000, {0x10, 0x02, 0xC0, 0x01, 0x00}, 5);
        reply({});
        std::vector<uint8_t> link = {0x10, 0x18, 0xC5, 0x01};
        for (int i = 0; i < 16; ++i)
            link.push_back(uint8_t(rng()));
        for (uint8_t b : {0x02, 0x90, 0xC0, 0x31, 0xE0, 0x21, 0x77})
            link.push_back(b);
        request(0x9, 0x01400, {}, 16);
        reply(std::vector<uint8_t>(link.begin(), link.begin() + 16));
        request(0x9, 0x01410, {}, 11);
        reply(std::vector<uint8_t>(link.begin() + 16, link.end()));
        request(0x8, 0x02003, {0x10}, 1);
        reply({});
        // The sink's EDID is read again now and then (after a hot plug), not every cycle.
        static int cycle = 0;
        if (cycle++ % kEdidEvery != 0)
            return;
        std::vector<uint8_t> edid = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        while (edid.size() < 128)
            edid.push_back(uint8_t(rng()));
        request(0x4, 0x00050, {0x00}, 1); // the offset, MOT
        reply({});
        for (size_t k = 0; k < edid.size(); k += 16) {
            request(0x5, 0x00050, {}, 16);
            reply(std::vector<uint8_t>(edid.begin() + long(k), edid.begin() + long(k + 16)));
        }
    });
    return c;
}

// SampleStateCallback as the host answers it: fast for nearby positions.
benchhost::AnalysisBench<capture> g_bench("DP AUX", "VqDPAuxCh64.so", kRate);
benchhost::AnalysisBench<reportCapture> g_reportBench("DP AUX report", "VqDPAuxCh64.so", kRate);

// The decode in DP_Aux mode, settings format 3, starting with a Request.
void BM_DpAuxDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    ctx.settingWords[0] = 0x03000000;
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_DpAuxDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decode beside the cursor walk in the same iterations, so that a
// shared machine's load moves both alike.
void BM_DpAuxDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    g_bench.init(walkCtx);
    ctx.settingWords[0] = 0x03000000;
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(), {0}, "DP AUX");
}
BENCHMARK(BM_DpAuxDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

double g_decodeRate = 0, g_textRate = 0;

void printTextRatio() {
    if (g_decodeRate > 0 && g_textRate > 0)
        fprintf(stderr,
                "DP AUX decode + DataConv / decode: %.2f (%.1f M changes/s with texts, %.1f M decoded); goal "
                "0.50\n",
                g_textRate / g_decodeRate, g_textRate / 1e6, g_decodeRate / 1e6);
}

// The decode alone, for the texts' ratio.
void BM_DpAuxDecodeOnly(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx, false))
        return;
    ctx.settingWords[0] = 0x03000000;
    g_decodeRate = benchhost::runAnalysis(state, g_bench.plugin().analysis, ctx, capture());
    printTextRatio();
}
BENCHMARK(BM_DpAuxDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis, then DataConv of every item it published, as the waveform labels them.
void BM_DpAuxDecodeAndTexts(benchmark::State& state) {
    benchhost::DecodePlugin& p = g_bench.plugin();
    const auto dataConv = p.handle ? reinterpret_cast<PFN_DataConv>(dlsym(p.handle, "DataConv")) : nullptr;
    if (!p.analysis || !dataConv) {
        state.SkipWithError("VqDPAuxCh64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    g_bench.init(ctx);
    ctx.settingWords[0] = 0x03000000;
    ctx.settingWords[1] = 0x543210;
    ctx.displayRadix = VQ_RADIX_HEX;
    Capture& c = capture();
    uint64_t sum = 0;
    int32_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        ctx.progress = 0;
        items = p.analysis(&ctx);
        char text[128];
        for (int32_t i = 0; i < items; ++i)
            sum += uint64_t(dataConv(&ctx, ctx.resultCodes[i], text, sizeof text)) + uint8_t(text[0]);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(sum);
    state.counters["items"] = items;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    g_textRate = s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
    printTextRatio();
}
BENCHMARK(BM_DpAuxDecodeAndTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

double g_plainRate = 0, g_reportRate = 0;

void printReportRatio() {
    if (g_plainRate > 0 && g_reportRate > 0)
        fprintf(
            stderr,
            "DP AUX Analysis with Show DPCD and Show EDID report / decode alone: %.2f (%.1f M changes/s with "
            "the report, %.1f M decoded); goal 0.50\n",
            g_reportRate / g_plainRate, g_reportRate / 1e6, g_plainRate / 1e6);
}

// The decode of the described traffic alone, no report named.
void BM_DpAuxReportTrafficDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_reportBench.initPlugin(state, ctx, false))
        return;
    ctx.settingWords[0] = int32_t(0x03000000u | (1u << 8) | (1u << 9));
    g_plainRate = g_reportBench.decode(state, ctx);
    printReportRatio();
}
BENCHMARK(BM_DpAuxReportTrafficDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Analysis with a report name: the decode and its report with the DPCD,
// sideband and EDID rows.
void BM_DpAuxReportShowDpcdEdid(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_reportBench.initPlugin(state, ctx, false))
        return;
    // The argument: bit 0 "Show DPCD", bit 1 "Show EDID"; the figure is of both.
    const uint32_t show = uint32_t(state.range(0));
    ctx.settingWords[0] = int32_t(0x03000000u | (show & 1 ? 1u << 8 : 0u) | (show & 2 ? 1u << 9 : 0u));
    ctx.settingWords[1] = 0x543210;
    ctx.displayRadix = VQ_RADIX_HEX;
    snprintf(ctx.reportName, sizeof ctx.reportName, "bench_dpaux_%d", int(getpid()));
    const double rate = benchhost::runAnalysis(state, g_reportBench.plugin().analysis, ctx, reportCapture());
    if (show == 3) {
        g_reportRate = rate;
        g_reportBench.ratio().setReport(rate);
        printReportRatio();
    }
}
BENCHMARK(BM_DpAuxReportShowDpcdEdid)
    ->Arg(3)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Baseline: every change of the line walked with the sample cursor.
void BM_DpAuxCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0});
}
BENCHMARK(BM_DpAuxCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against: every change read once through the
// bare host callback, as the plug-in reads it, no cursor.
void BM_DpAuxCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_DpAuxCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
