// The SoundWire plug-in's Analysis with its report over 10^7 level changes
// (frames of 48 rows and 2 columns with register writes, from the tests'
// python3 encoder, repeated), beside the same Analysis without a report, in
// level changes per second, interleaved. Goal: with the report at least half
// the decode's rate; the ratio is printed.
//
// Then DrawItQ over 10^6 displayed samples of a two-channel port (a 1920-pixel
// row with its ruler), in samples per second, and its rate over the decode's.
#include "DecodeBenchHost.h"

#include <benchmark/benchmark.h>

#include "engine/plugins/VqG_Recorder.h"
#include "plugins/soundwire/SoundWireSettings.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kRate = 100000000; // the encoder writes one tick a sample at 100 MHz
constexpr size_t kChanges = 10000000;
constexpr int64_t kSamples = 1000000;

using Capture = benchhost::ChangeCapture;

// One pass of the encoder's frames, repeated until the capture holds kChanges.
Capture& capture() {
    static Capture c = [] {
        Capture c;
        QTemporaryDir dir;
        const std::string vcd = dir.filePath(QStringLiteral("bus.vcd")).toStdString();
        const std::string list = dir.filePath(QStringLiteral("items.txt")).toStdString();
        std::string scene = "{\"frames\":[";
        for (int i = 0; i < 1500; ++i)
            scene += std::string(i ? "," : "") +
                     (i % 5 ? "{}"
                            : "{\"op\":\"write\",\"dev\":1,\"addr\":64,\"data\":" + std::to_string(i & 255) +
                                  ",\"ack\":1}");
        scene += "]}";
        const std::string cmd = std::string("python3 '") + SOUNDWIRE_ENCODER_SCRIPT + "' '" + scene + "' '" +
                                vcd + "' '" + list + "'";
        if (system(cmd.c_str()) != 0)
            return c;
        std::vector<std::pair<int64_t, uint8_t>> pass;
        std::ifstream in(vcd);
        std::string line;
        bool body = false;
        int64_t now = 0;
        uint8_t levels = 0;
        while (std::getline(in, line)) {
            if (line.rfind("$enddefinitions", 0) == 0)
                body = true;
            else if (body && !line.empty() && line[0] == '#')
                now = std::stoll(line.substr(1));
            else if (body && line.size() == 2) {
                const int bit = line[1] == '!' ? 0 : 1;
                levels = uint8_t((levels & ~(1u << bit)) | (line[0] == '1') << bit);
                pass.push_back({now, levels});
            }
        }
        if (pass.empty())
            return c;
        const int64_t period = pass.back().first + 60;
        for (int64_t base = 0; c.pos.size() < kChanges; base += period)
            for (const auto& p : pass)
                c.set(base + p.first, p.second);
        c.tail = c.pos.back() + 100;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("SoundWire", "VqSoundWire64.so", kRate);
double g_decodeRate = 0;

// The decode alone and the decode with its report, one after the other in
// each iteration; each rate is its fastest run's.
void BM_SoundWireReportBesideDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    if (capture().pos.size() < kChanges) {
        state.SkipWithError("the encoder (python3) wrote no bus");
        return;
    }
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 1;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    const double changes = double(capture().pos.size());
    double decodeRate = 0, reportRate = 0;
    int32_t items = 0;
    char name[64];
    snprintf(name, sizeof name, "SxaBenchSoundWire%d", int(getpid()));
    const auto timed = [&](double* best, bool report) {
        memset(ctx.reportName, 0, sizeof ctx.reportName);
        if (report)
            strcpy(ctx.reportName, name);
        capture().last = 0;
        ctx.progress = 0;
        const auto t0 = std::chrono::steady_clock::now();
        items = g_bench.plugin().analysis(&ctx);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        timed(&decodeRate, false);
        timed(&reportRate, true);
        benchmark::DoNotOptimize(items);
    }
    g_decodeRate = decodeRate;
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["report_Mchanges_s"] = reportRate / 1e6;
    g_bench.ratio().setReport(reportRate);
    state.counters["ratio"] = decodeRate > 0 ? reportRate / decodeRate : 0;
    state.counters["items"] = items;
    if (decodeRate > 0)
        fprintf(stderr, "SoundWire Analysis with report / decode alone: %.2f (goal 0.5 or more)\n",
                reportRate / decodeRate);
}
BENCHMARK(BM_SoundWireReportBesideDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 10^6 samples of a two-channel 16-bit port as the host's copies, and the
// display's parameter file in a working folder of the benchmark's own.
struct Drawing {
    QTemporaryDir dir;
    DecodeDataSetting ctx;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    PFN_DrawItQ drawItQ = nullptr;
    VqG_Recorder rec;
    bool ready = false;

    Drawing() {
        benchhost::DecodePlugin& p = g_bench.plugin();
        auto setMsg = reinterpret_cast<void (*)(uint32_t, const void*)>(dlsym(p.handle, "SetMsgInfo"));
        drawItQ = reinterpret_cast<PFN_DrawItQ>(dlsym(p.handle, "DrawItQ"));
        if (!setMsg || !drawItQ || !VqG_RecorderInit(&rec))
            return;
        const std::string work = dir.path().toStdString() + "/";
        setMsg(VQ_MSG_WORKING_DIRECTORY, work.c_str());
        QDir().mkpath(dir.filePath(QStringLiteral("Temp")));
        std::ofstream(work + "Temp/SoundwireDrawWaveParam.tmp", std::ios::binary)
            << "[AUDIOINFO.CHCOUNT]\r\n2\r\n[SOUNDWIREINFO.ENABLECH]\r\n0,1,\r\n[SOUNDWIREINFO.FULLSCALE]"
               "\r\n1.0\r\n";
        g_bench.init(ctx);
        ctx.settingWords[soundwire::kDrawInfo] = int32_t(0x10030000u);
        for (int64_t i = 0; i < kSamples; ++i) {
            codes.push_back(uint32_t(int32_t(30000 * std::sin(double(i / 2) * 0.001 * (i % 2 ? 3 : 1)))));
            positions.push_back(i / 2 * 100);
        }
        ctx.hostResultCodes = codes.data();
        ctx.hostResultPositions = positions.data();
        ready = true;
    }
};

void BM_SoundWireDrawItQ(benchmark::State& state) {
    static Drawing d;
    if (!d.ready) {
        state.SkipWithError("VqSoundWire64.so not found beside the benchmark");
        return;
    }
    const PluginRect rect{0, 0, 1920, 200};
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.drawItQ(&d.ctx, &d.rec, &rect, 0, d.positions.back(), int32_t(kSamples));
        VqG_RecorderClear(&d.rec);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rate = s > 0 ? double(state.iterations()) * double(kSamples) / s : 0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    state.counters["Msamples_s"] = rate / 1e6;
    if (g_decodeRate > 0)
        fprintf(stderr, "SoundWire DrawItQ samples/s over decode changes/s: %.2f (goal 0.5 or more)\n",
                rate / g_decodeRate);
}
BENCHMARK(BM_SoundWireDrawItQ)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
