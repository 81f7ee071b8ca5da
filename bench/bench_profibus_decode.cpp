// The PROFIBUS plug-in's Analysis over 10^7 level changes of DP traffic at
// 1.5 Mbit/s captured at 200 MHz (SD1 requests answered by SD2 responses of
// 1 to 32 random data units, SC acknowledgements and SD4 tokens), with the
// bit rate typed and with Auto Detect, in level changes per second, beside a
// plain walk of the same changes with the plug-ins' sample cursor. Goal: half
// of the walk's rate; both ratios are printed. Beside the decode
// alone, Analysis with its report (written through the host's text
// callback, which only counts the bytes): goal half the decode's rate.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int64_t kRate = 200000000;
constexpr double kBitRate = 1500000;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        const double bit = double(kRate) / kBitRate;
        double t = 0;
        auto hold = [&](int level, double bits) {
            c.set(int64_t(std::llround(t * bit)), uint8_t(level));
            t += bits;
        };
        auto byte = [&](uint8_t b) {
            hold(0, 1);
            int ones = 0;
            for (int i = 0; i < 8; ++i) {
                const int v = (b >> i) & 1;
                ones += v;
                hold(v, 1);
            }
            hold(ones & 1, 1);
            hold(1, 1);
        };
        auto send = [&](const std::vector<uint8_t>& v) {
            for (uint8_t b : v)
                byte(b);
            hold(1, 33); // the idle time between telegrams
        };
        auto sum = [](const std::vector<uint8_t>& v, size_t from) {
            unsigned s = 0;
            for (size_t i = from; i < v.size(); ++i)
                s += v[i];
            return uint8_t(s);
        };
        std::mt19937 rng(1500);
        c.set(0, 1);
        hold(1, 100);
        for (int n = 0; c.pos.size() < kChanges; ++n) {
            std::vector<uint8_t> req = {0x10, uint8_t(rng() & 0x7F), 0x02, 0x5D};
            req.push_back(sum(req, 1));
            req.push_back(0x16);
            send(req);
            if (n % 4 == 3) {
                send({0xE5});
                send({0xDC, 0x02, 0x03});
                continue;
            }
            std::vector<uint8_t> res = {0x68, 0, 0, 0x68, 0x02, uint8_t(rng() & 0x7F), 0x08};
            const int units = 1 + int(rng() % 32);
            for (int i = 0; i < units; ++i)
                res.push_back(uint8_t(rng()));
            res[1] = res[2] = uint8_t(3 + units);
            res.push_back(sum(res, 4));
            res.push_back(0x16);
            send(res);
        }
        c.tail = int64_t(std::llround(t * bit));
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, abortWord);
}

benchhost::DecodeWalkRatio g_typed("PROFIBUS typed rate", "changes");
benchhost::DecodeWalkRatio g_detect("PROFIBUS Auto Detect", "changes");

double g_decodeAlone = 0, g_withReport = 0;
int64_t g_reportBytes = 0;

int32_t countReport(const char* text, uint32_t length) {
    g_reportBytes += text ? int64_t(length) : 0;
    return 1;
}

void printReportRatio() {
    if (g_decodeAlone > 0 && g_withReport > 0)
        fprintf(
            stderr,
            "PROFIBUS with report / decode alone: %.2f (%.0f M changes/s with the report, %.0f M without; "
            "decode / with report %.2f)\n",
            g_withReport / g_decodeAlone, g_withReport / 1e6, g_decodeAlone / 1e6,
            g_decodeAlone / g_withReport);
}

double decode(benchmark::State& state, bool detect, benchhost::DecodeWalkRatio* ratio, bool report = false) {
    static benchhost::DecodePlugin p("VqProfiBus64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqProfiBus64.so not found beside the benchmark");
        return 0;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    p.defaults(&ctx);
    ctx.settingWords[2] = int32_t(kBitRate);
    // Polarity index 0 (the default) is the line that rests high, as this one does.
    if (!detect)
        ctx.settingsFlags = uint16_t(ctx.settingsFlags & ~1u);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    ctx.captureEnd = capture().tail + 1;
    ctx.reportTextCallback = report ? countReport : nullptr;
    g_reportBytes = 0;
    const double rate = benchhost::runAnalysis(state, p.analysis, ctx, capture());
    if (report)
        state.counters["report bytes"] = double(g_reportBytes) / double(state.iterations());
    if (ratio)
        ratio->setDecode(rate);
    return rate;
}

void BM_ProfiBusDecodeTypedRate(benchmark::State& state) {
    g_decodeAlone = decode(state, false, &g_typed);
    printReportRatio();
}
BENCHMARK(BM_ProfiBusDecodeTypedRate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProfiBusDecodeAutoDetect(benchmark::State& state) {
    decode(state, true, &g_detect);
}
BENCHMARK(BM_ProfiBusDecodeAutoDetect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The typed-rate decode with its report.
void BM_ProfiBusDecodeWithReport(benchmark::State& state) {
    g_withReport = decode(state, false, nullptr, true);
    g_typed.setReport(g_withReport);
    printReportRatio();
}
BENCHMARK(BM_ProfiBusDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the channel walked with the sample cursor.
void BM_ProfiBusCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord);
    const double walk = benchhost::runCursorWalk(state, ctx, capture(), {0});
    g_typed.setWalk(walk);
    g_detect.setWalk(walk);
}
BENCHMARK(BM_ProfiBusCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
