// The MCTP plug-in's I3C bus walk with its report pass over 10^7 level changes
// of I3C traffic (sampled at 100 MHz, 2.5 MHz SCL): private writes with
// T-bits, direct GETSTATUS reads with a defining byte, broadcast ENEC with
// its data byte, and HDR-DDR transfers (ENTHDR0, command, data words, CRC-5,
// HDR Exit). Rates are level changes per second: the walk alone and the walk
// followed by the report pass, timed in turns within one run so that the
// machine's load falls on both alike. Goal: walk + report at least half the
// walk's rate; "report_to_walk_rate" is the ratio (walk + report rate over
// walk rate).
#include "DecodeBenchHost.h"
#include "I3cBenchTraffic.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/cVqI3CAnalysis.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 20; // 2.5 MHz SCL

// An SDR byte with its T-bit (odd parity) as the ninth bit.
void sdrByte(benchhost::TwoWireWriter& w, uint32_t v) {
    w.byte(v, (__builtin_popcount(v & 0xFF) & 1) ? 0 : 1);
}

benchhost::ChangeCapture& capture() {
    static benchhost::ChangeCapture c = [] {
        benchhost::ChangeCapture c;
        benchhost::TwoWireWriter w{c, kHalf};
        std::mt19937 rng(242);
        w.set();
        // HDR-DDR: one bit per SCL edge, 4 samples apart.
        auto ddr = [&](uint32_t v, int n) {
            for (int i = n - 1; i >= 0; --i) {
                w.t += 4;
                w.sda = int(v >> i & 1);
                w.scl ^= 1;
                w.set();
            }
        };
        while (int64_t(c.pos.size()) < kChanges) {
            w.start();
            switch (rng() % 4) {
            case 0: { // private write
                sdrByte(w, 0x24);
                const int n = 1 + int(rng() % 16);
                for (int i = 0; i < n; ++i)
                    sdrByte(w, rng() & 0xFF);
                break;
            }
            case 1: // direct GETSTATUS, TGTSTAT or PRECR
                sdrByte(w, 0xFC);
                sdrByte(w, 0x90);
                sdrByte(w, (rng() & 1) ? 0x91 : 0x00);
                w.start();
                sdrByte(w, 0x25);
                sdrByte(w, rng() & 0xFF);
                sdrByte(w, rng() & 0xFF);
                break;
            case 2: // broadcast ENEC
                sdrByte(w, 0xFC);
                sdrByte(w, 0x00);
                sdrByte(w, 0x0B);
                break;
            default: { // HDR-DDR write
                sdrByte(w, 0xFC);
                sdrByte(w, 0x20);
                benchi3c::ddrWriteWords(rng, ddr);
                w.t += 4;
                w.scl = 0;
                w.set();
                w.t += 4;
                w.sda = 1;
                w.set();
                for (int i = 0; i < 7; ++i) { // HDR Exit
                    w.t += 4;
                    w.sda ^= 1;
                    w.set();
                }
                break;
            }
            }
            w.stop();
            w.t += 4 * kHalf;
        }
        c.tail = w.t + kHalf;
        return c;
    }();
    return c;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

int64_t g_reportBytes = 0;
int64_t g_reportLines = 0;
int32_t countReport(const char* text, uint32_t length) {
    if (text) {
        g_reportBytes += length;
        ++g_reportLines;
    }
    return 1;
}

struct Setup {
    QTemporaryDir dir;
    std::string wd;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    vqplugin::DecodeParams params;
    Setup() {
        wd = QDir(dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
        benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
        ctx.roleCount = 2;
        ctx.roleChannels[1] = 1;
        ctx.settingsFlags = 0; // I3C SDR start
        ctx.displayRadix = VQ_RADIX_HEX;
        ctx.reportTextCallback = countReport;
        strcpy(ctx.reportName, "I3CBENCH");
        vqplugin::fromContext(&ctx, &params);
    }
};

bool walk(Setup& s, cVqI3CAnalysis& a) {
    capture().last = 0;
    vqplugin::setCurrentContext(&s.ctx);
    return a.decode(&s.params);
}

// The report runner's steps around the pass.
void report(cVqI3CAnalysis& a) {
    g_reportBytes = g_reportLines = 0;
    if (vqplugin::reportOpen(a.positions().count(), true))
        a.writeReport();
    vqplugin::reportClose();
}

void BM_I3cWalkAndReport(benchmark::State& state) {
    static Setup s;
    static cVqI3CAnalysis a;
    // One decode and report first: the first pays for touching fresh memory.
    static const bool warm = [&] {
        const bool ok = walk(s, a);
        report(a);
        return ok;
    }();
    if (!warm) {
        state.SkipWithError("the walk failed");
        return;
    }
    double walkSeconds = 0, reportSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!walk(s, a)) {
            state.SkipWithError("the walk failed");
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!walk(s, a)) {
            state.SkipWithError("the walk failed");
            return;
        }
        report(a);
        const auto t2 = std::chrono::steady_clock::now();
        walkSeconds += std::chrono::duration<double>(t1 - t0).count();
        reportSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(capture().pos.size()) * double(state.iterations());
    const double walkRate = n / walkSeconds, reportRate = n / reportSeconds;
    // The capture is well formed: any error item means the walk misread it.
    int64_t errors = 0;
    for (int64_t i = 0; i < a.codes().count(); ++i)
        errors += i3c::roleOf(a.codes().at(i)) == i3c::kRoleError && i3c::payloadOf(a.codes().at(i));
    state.counters["error_items"] = double(errors);
    state.counters["codes"] = double(a.codes().count());
    state.counters["report_lines"] = double(g_reportLines);
    state.counters["report_MB"] = double(g_reportBytes) / 1e6;
    state.counters["walk_changes_per_s"] = walkRate;
    state.counters["walk_report_changes_per_s"] = reportRate;
    state.counters["report_to_walk_rate"] = reportRate / walkRate;
    fprintf(stderr, "walk %.1f M changes/s, walk + report %.1f M changes/s: ratio %.2f (goal 0.50)\n",
            walkRate / 1e6, reportRate / 1e6, reportRate / walkRate);
}
BENCHMARK(BM_I3cWalkAndReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
