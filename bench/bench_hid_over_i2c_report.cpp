// The HID over I2C plug-in's Analysis export with its report over 10^7 level
// changes of 400 kHz traffic (sampled at 100 MHz): HID and report descriptor
// reads, SET_REPORT and GET_REPORT command writes and input reports, so that
// the report holds descriptor, item, command and field rows. Beside it, in the
// same run, the bus pass alone (the decoder with no transaction pass and no
// report) over the same changes, both in level changes per second. Goal: the
// Analysis with its report at least half the bus pass's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 125; // 400 kHz SCL
constexpr uint32_t kDevice = 0x2C;

using Capture = benchhost::ChangeCapture;

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(251);
        c.set(0, 3);
        benchhost::TwoWireWriter w{c, kHalf};
        w.t = 1000;
        auto write = [&](std::initializer_list<uint32_t> bytes) {
            w.start();
            w.byte(kDevice << 1, 0);
            for (uint32_t b : bytes)
                w.byte(b, 0);
        };
        auto read = [&](int n, bool random) {
            w.start();
            w.byte(kDevice << 1 | 1, 0);
            for (int i = 0; i < n; ++i)
                w.byte(random ? rng() & 0xFF : uint32_t(i == 0 ? n : 0), i + 1 == n);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            switch (rng() % 5) {
            case 0: // HID descriptor
                write({0x00, 0x00});
                read(30, false);
                break;
            case 1: { // report descriptor: usage page, usage, collections
                write({0x02, 0x00});
                static const uint32_t items[] = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
                                                 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
                                                 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0xC0, 0xC0};
                w.start();
                w.byte(kDevice << 1 | 1, 0);
                for (size_t i = 0; i < sizeof items / sizeof items[0]; ++i)
                    w.byte(items[i], i + 1 == sizeof items / sizeof items[0]);
                break;
            }
            case 2: // SET_REPORT, feature report 3, a few data bytes
                write({0x05, 0x00, 0x33, 0x03, 0x06, 0x00, 0x05, 0x00, 0x03, uint32_t(rng() & 0xFF),
                       uint32_t(rng() & 0xFF)});
                break;
            case 3: // GET_REPORT, input report 1
                write({0x05, 0x00, 0x11, 0x02, 0x06, 0x00});
                read(4 + int(rng() % 12), true);
                break;
            default: // an input report
                read(4 + int(rng() % 28), true);
                break;
            }
            w.stop();
            w.t += 20 * kHalf;
        }
        c.tail = w.t + 100;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

int64_t g_reportBytes = 0;
int32_t countReport(const char* text, uint32_t length) {
    if (text)
        g_reportBytes += length;
    return 1;
}

// The decoder with its transaction pass left out: the bus pass alone.
class BusPassOnly : public hidi2c::HidOverI2cDecoder {
protected:
    void interpretTransactions() override { m_interpreted = interCodes.count(); }
};

// Times one run of `pass`; the fastest rate of the runs in *best.
template <typename Pass> void timedRun(double* best, int64_t changes, Pass pass) {
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s > 0 && double(changes) / s > *best)
        *best = double(changes) / s;
}

// Each iteration runs the bus pass alone and then the Analysis with its
// report over the same capture, so that both meet the same load of a shared
// machine; each pass's rate is that of its fastest run.
void BM_HidAnalysisWithReportBesideBusPass(benchmark::State& state) {
    static benchhost::DecodePlugin p("VqHIDoverI2C64.so");
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqHIDoverI2C64.so not found beside the benchmark");
        return;
    }
    Capture& c = capture();
    const int64_t changes = int64_t(c.pos.size());
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    p.defaults(&ctx);
    ctx.settingsFlags = 1;
    ctx.reportTextCallback = countReport;
    strcpy(ctx.reportName, "HIDBENCH");

    static DecodeDataSetting busCtx;
    static int32_t busAbort = 0;
    benchhost::initDecodeContext(busCtx, c, sampleState, kRate, &busAbort);
    vqplugin::DecodeParams params;
    vqplugin::fromContext(&busCtx, &params);
    params.roles[0] = 0;
    params.roles[1] = 1;
    params.settingWords[hidi2c::kWordMode] = int32_t(hidi2c::kDefaultModeWord);
    static BusPassOnly bus;

    double reportRate = 0, busRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        vqplugin::setCurrentContext(&busCtx);
        timedRun(&busRate, changes, [&] { benchmark::DoNotOptimize(bus.runAnalysis(&params)); });
        c.last = 0;
        g_reportBytes = 0;
        ctx.progress = 0;
        timedRun(&reportRate, changes, [&] { items = p.analysis(&ctx); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    state.counters["bus_Mchanges_s"] = busRate / 1e6;
    state.counters["ratio"] = busRate > 0 ? reportRate / busRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_reportBytes) / 1e6;
    if (busRate > 0)
        fprintf(stderr, "HID over I2C Analysis with report / bus pass alone (fastest runs): %.2f\n",
                reportRate / busRate);
}
BENCHMARK(BM_HidAnalysisWithReportBesideBusPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
