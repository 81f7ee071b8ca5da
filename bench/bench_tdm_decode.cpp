// The TDM decoder over 10^7 level changes of eight 32-bit slots a frame
// (slot width mode, random data, 4 samples a clock half period at 100 MHz),
// beside a plain sample-cursor walk of the same changes, timed in the same
// iterations; the ratio of the two rates is printed (goal: half the walk's).
//
// Beside the decode alone, in the same iterations: Analysis with its report
// (through the host's report callback) and a WAV file saved into a folder of
// the benchmark's own. Goal: at least half the decode's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/tdm/VkTDM.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Builds one synthetic TDM capture in memory and times VkTDM on it in two benchmarks. The capture
// is made on first use and then shared; the decoder reaches it through a plain callback that
// answers the line state at a position. The first benchmark alternates a cursor walk with the bare
// decode, the second the bare decode with a full analysis. The shared capture is rewound before
// each pass, and each rate kept is that of the fastest iteration.
constexpr int64_t kTdmChanges = 10000000;
constexpr int64_t kTdmRate = 100000000;
constexpr int64_t kTdmHalf = 4;

using TdmCapture = benchhost::ChangeCapture;

// SCK bit 0, WS bit 1 (high over slot 0), DATA bit 2; WS and DATA change
// with the falling clock, the rising clock latches.
TdmCapture& tdmCapture() {
    static TdmCapture c = [] {
        TdmCapture c;
        std::mt19937 rng(313);
        int64_t t = 100;
        c.set(0, 0);
        // Each bit adds a falling and a rising clock edge and the size is tested once per bit, so
        // the capture can end one change past the target; the rates therefore use pos.size(), not
        // the constant.
        for (int bit = 0; int64_t(c.pos.size()) < kTdmChanges; ++bit) {
            const int slotBit = bit % 256;
            // << binds tighter than |, so the random bit lands in bit 2. For slotBit 5 and a
            // random 1 the lines are 2 | 4 = 6, then 7 four samples later when the clock rises.
            const uint8_t lines = uint8_t((slotBit < 32 ? 2 : 0) | (rng() & 1) << 2);
            c.set(t, lines);
            c.set(t + kTdmHalf, uint8_t(lines | 1));
            t += 2 * kTdmHalf;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

// The callback has no context argument, so it has to reach the capture through the function
// static.
int64_t tdmSampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(tdmCapture(), position, state);
}

void BM_TdmDecodeBesideWalk(benchmark::State& state) {
    TdmCapture& c = tdmCapture();
    int32_t abortWord = 0;
    DecodeDataSetting ctx, walkCtx;
    benchhost::initDecodeContext(ctx, c, tdmSampleState, kTdmRate, &abortWord);
    benchhost::initDecodeContext(walkCtx, c, tdmSampleState, kTdmRate, &abortWord);
    ctx.roleCount = 3;
    ctx.roleChannels[1] = 1;
    ctx.roleChannels[2] = 2;
    ctx.settingsFlags = tdm::kSettingsValid;
    ctx.settingWords[tdm::kFrameWord] = int32_t(32 | 7 << 12); // slot width mode, eight 32-bit slots
    ctx.settingWords[tdm::kAudioWord] = int32_t(32u << 24);
    // These match the generated lines: data is stable at the rising clock, and WS is high at the
    // start of the frame.
    ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh);
    VkTDM decoder;
    const double changes = double(c.pos.size());
    double decodeRate = 0, walkRate = 0;
    // Keeps the highest rate seen: 10^7 changes in 0.05 s give 2e8, and a later run of 0.08 s
    // leaves that in place. A zero duration is skipped to avoid dividing by it.
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        // Both passes read the same capture object, so its last is put back before each one;
        // otherwise the second would start from what the first left behind.
        c.last = 0;
        timed(&walkRate, [&] {
            benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1, 2}));
        });
        c.last = 0;
        ctx.progress = 0;
        timed(&decodeRate, [&] {
            decoder.resetArrays();
            decoder.decode(&ctx);
            decoder.codes.finish();
            decoder.positions.finish();
        });
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = double(decoder.codes.count());
    state.counters["rate_Hz"] = double(decoder.detectedRate());
    if (walkRate > 0)
        fprintf(stderr,
                "TDM decode / cursor walk, interleaved (fastest runs): %.2f (%.0f vs %.0f M changes/s)\n",
                decodeRate / walkRate, decodeRate / 1e6, walkRate / 1e6);
}
BENCHMARK(BM_TdmDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Global because the report callback gets only text and length. It is set to 0 before each
// analysis, so report_MB covers the last iteration alone.
int64_t g_tdmReportBytes = 0;
int32_t tdmBenchReportText(const char*, uint32_t length) {
    g_tdmReportBytes += length;
    return 1;
}

void BM_TdmAnalysisWithReportAndWavBesideDecode(benchmark::State& state) {
    TdmCapture& c = tdmCapture();
    QTemporaryDir folder;
    const std::string wd = QDir(folder.path()).absolutePath().toStdString() + "/";
    // Points the plug-in's output at the temporary folder, where the loop below looks for the WAV
    // files to delete.
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    int32_t abortWord = 0;
    DecodeDataSetting plain, full;
    for (DecodeDataSetting* ctx : {&plain, &full}) {
        benchhost::initDecodeContext(*ctx, c, tdmSampleState, kTdmRate, &abortWord);
        ctx->roleCount = 3;
        ctx->roleChannels[1] = 1;
        ctx->roleChannels[2] = 2;
        ctx->settingsFlags = tdm::kSettingsValid;
        ctx->settingWords[tdm::kFrameWord] = int32_t(32 | 7 << 12);
        ctx->settingWords[tdm::kAudioWord] = int32_t(32u << 24);
        ctx->settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh);
    }
    full.settingsFlags = uint16_t(tdm::kSettingsValid | tdm::kSaveWav);
    full.reportTextCallback = tdmBenchReportText;
    strcpy(full.reportName, "TDMBENCH");
    VkTDM alone, analysed;
    const double changes = double(c.pos.size());
    double decodeRate = 0, analysisRate = 0;
    int32_t items = 0;
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        c.last = 0;
        plain.progress = 0;
        timed(&decodeRate, [&] {
            alone.resetArrays();
            alone.decode(&plain);
            alone.codes.finish();
            alone.positions.finish();
        });
        c.last = 0;
        full.progress = 0;
        g_tdmReportBytes = 0;
        timed(&analysisRate, [&] { items = analysed.analysis(&full); });
        state.PauseTiming();
        // Removes this iteration's WAV outside the measured time, so files do not pile up over the
        // five iterations.
        for (const QString& f : QDir(folder.path()).entryList({"TDM_*.WAV"}, QDir::Files))
            QFile::remove(QDir(folder.path()).filePath(f));
        state.ResumeTiming();
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["analysis_Mchanges_s"] = analysisRate / 1e6;
    benchhost::tableRow("TDM with report and WAV", "changes", decodeRate, 0, 0, analysisRate);
    state.counters["ratio"] = decodeRate > 0 ? analysisRate / decodeRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_tdmReportBytes) / 1e6;
    // The counter has three outcomes: absent when there is neither a path nor a problem, 1 when no
    // problem was recorded, 0 otherwise.
    if (!analysed.wavPath().empty() || !analysed.audioProblem().empty())
        state.counters["wav_saved"] = analysed.audioProblem().empty() ? 1 : 0;
    if (decodeRate > 0)
        fprintf(stderr,
                "TDM Analysis with report and WAV / decode alone, interleaved (fastest runs): %.2f "
                "(%.0f vs %.0f M changes/s)\n",
                analysisRate / decodeRate, analysisRate / 1e6, decodeRate / 1e6);
    // Done while the folder still exists: it is deleted when this function returns, and the
    // working directory set above names it.
    vqplugin::resetMsgStore();
}
BENCHMARK(BM_TdmAnalysisWithReportAndWavBesideDecode)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
