// The MCTP plug-in's Analysis export with its report over 10^6 SMBus packets
// at 400 kHz (sampled at 100 MHz): MCTP control requests and responses, PLDM
// sensor readings, CXL component commands (whose fields always get detail
// lines) and vendor-defined messages, with the advanced decode of control and
// PLDM messages on, so that the report holds packet rows, body rows and
// detail lines. Items are level changes; goal: at least 20 M changes/s. The
// baseline is a plain cursor walk of the same changes; the ratio is printed.
//
// 10^6 packets are some 2.5 * 10^8 changes, too many to keep: the host keeps
// a stretch of 1000 packets and answers the capture as that stretch repeated.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t kPackets = 1000000;
constexpr int64_t kStretchPackets = 1000;
constexpr int64_t kRepeats = kPackets / kStretchPackets;
constexpr int64_t kRate = 100000000;
constexpr int64_t kQuarter = 62; // 400 kHz SCL: 250 samples a bit

uint8_t pec(const std::vector<uint8_t>& b) {
    uint8_t crc = 0;
    for (uint8_t x : b) {
        crc ^= x;
        for (int i = 0; i < 8; ++i)
            crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// One packet's bytes after the START: address, binding and transport
// headers, the message, PEC.
std::vector<uint8_t> packet(std::mt19937& rng) {
    const uint8_t tag = uint8_t(0xC8 | (rng() & 7));
    auto start = [&](uint8_t address, uint8_t type) {
        return std::vector<uint8_t>{uint8_t(address << 1), 0x0F, 0, 0x21, 0x01, 0x09, 0x08, tag, type};
    };
    std::vector<uint8_t> b;
    switch (rng() % 4) {
    case 0: // control: Get Endpoint ID request, or a response with its data
        b = start(0x2D, 0x00);
        if (rng() & 1)
            b.insert(b.end(), {0x80, 0x02});
        else
            b.insert(b.end(), {0x00, 0x02, 0x00, 0x09, 0x01, 0x00});
        break;
    case 1: { // PLDM Get State Sensor Readings response with 1 to 3 entries
        b = start(0x30, 0x01);
        const uint8_t n = uint8_t(1 + rng() % 3);
        b.insert(b.end(), {0x01, 0x02, 0x21, 0x00, n});
        for (int i = 0; i < 4 * n; ++i)
            b.push_back(uint8_t(rng()));
        break;
    }
    case 2: // CXL component command request (Identify)
        b = start(0x40, 0x08);
        b.insert(b.end(), {0x00, uint8_t(rng()), 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        break;
    default: // vendor-defined (PCI) with a few data bytes
        b = start(0x7C, 0x7E);
        b.insert(b.end(), {0x80, 0x86});
        for (int i = 0, n = int(rng() % 20); i < n; ++i)
            b.push_back(uint8_t(rng()));
        break;
    }
    b[2] = uint8_t(b.size() - 3);
    b.push_back(pec(b));
    return b;
}

// The stretch as the host keeps it (bit 0 SCL, bit 1 SDA); its first record
// is the idle level at 0, its period ends in idle too.
struct Stretch : benchhost::ChangeCapture {
    int64_t period = 0;
};

Stretch& stretch() {
    static Stretch s = [] {
        Stretch c;
        std::mt19937 rng(84);
        int64_t t = 0;
        c.set(0, 3);
        auto step = [&](int scl, int sda) {
            c.set(t, uint8_t(scl | sda << 1));
            t += kQuarter;
        };
        t = 8 * kQuarter;
        for (int64_t p = 0; p < kStretchPackets; ++p) {
            step(1, 0); // START
            step(0, 0);
            for (uint8_t x : packet(rng)) {
                for (int i = 8; i >= 0; --i) { // eight bits and the ACK
                    const int bit = i ? (x >> (i - 1)) & 1 : 0;
                    step(0, bit);
                    step(1, bit);
                    step(1, bit);
                    step(0, bit);
                }
            }
            step(0, 0);
            step(1, 0);
            step(1, 1); // STOP
            t += 40 * kQuarter;
        }
        c.period = t;
        c.tail = t;
        return c;
    }();
    return s;
}

int64_t changes() {
    return int64_t(stretch().pos.size() - 1) * kRepeats;
}

// The capture: the stretch repeated; the idle record at each repeat's start
// is no change, so a repeat's last change leads to the next one's second record.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    Stretch& s = stretch();
    if (position < 0 || position > s.period * kRepeats) {
        memset(state, 0, 16);
        return -1;
    }
    const int64_t rep = position / s.period;
    const int64_t base = rep * s.period;
    const int64_t next = benchhost::answerSampleState(s, position - base, state);
    if (next >= 0)
        return base + next;
    return rep + 1 < kRepeats ? base + s.period + s.pos[1] : -1;
}

int64_t g_reportBytes = 0;
int32_t countReport(const char* text, uint32_t length) {
    if (text)
        g_reportBytes += length;
    return 1;
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    benchhost::initDecodeContext(ctx, stretch(), sampleState, kRate, abortWord);
    ctx.sampleCount = changes();
    ctx.captureEnd = stretch().period * kRepeats;
    ctx.PositionTable[0] = uint64_t(ctx.captureEnd);
}

double g_decodeRate = 0, g_walkRate = 0;

void report() {
    if (g_decodeRate > 0 && g_walkRate > 0)
        fprintf(stderr, "MCTP decode with report / cursor walk: %.2f\n", g_decodeRate / g_walkRate);
}

// The decode alone (no report named), so that the report pass's share shows.
void BM_MctpAnalysis(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqMCTPoverI2C64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqMCTPoverI2C64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx);
    ctx.settingsFlags = 1;
    int32_t items = 0;
    for (auto _ : state) {
        stretch().last = 0;
        ctx.progress = 0;
        items = p.analysis(&ctx);
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = items;
    state.SetItemsProcessed(int64_t(state.iterations()) * changes());
}
BENCHMARK(BM_MctpAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_MctpAnalysisWithReport(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqMCTPoverI2C64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqMCTPoverI2C64.so not found beside the benchmark");
        return;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx);
    ctx.settingsFlags = 1;
    ctx.settingWords[2] |= int32_t(0x3u << 16); // advanced decode of control and PLDM messages
    ctx.reportTextCallback = countReport;
    strcpy(ctx.reportName, "MCTPBENCH");
    ctx.displayRadix = VQ_RADIX_HEX;
    int32_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        stretch().last = 0;
        g_reportBytes = 0;
        ctx.progress = 0;
        items = p.analysis(&ctx);
        benchmark::DoNotOptimize(items);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_decodeRate = s > 0 ? double(runs) * double(changes()) / s : 0;
    report();
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_reportBytes) / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * changes());
}
BENCHMARK(BM_MctpAnalysisWithReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: every change of both lines walked with the sample cursor.
void BM_MctpCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        stretch().last = 0;
        benchmark::DoNotOptimize(benchhost::walkChanges(ctx, ctx.captureEnd, {0, 1}));
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_walkRate = s > 0 ? double(runs) * double(changes()) / s : 0;
    report();
    state.SetItemsProcessed(int64_t(state.iterations()) * changes());
}
BENCHMARK(BM_MctpCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
