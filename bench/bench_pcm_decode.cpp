// The PCM decoder over 10^7 level changes of two 16-bit slots a frame
// ("PCM Mode A", random data, 4 samples a clock half period at 100 MHz),
// beside a plain sample-cursor walk of the same changes, timed in the same
// iterations; the ratio of the two rates is printed (goal: half the walk's).
//
// Beside the decode alone, in the same iterations: Analysis with both its
// report (through the host's report callback) and a WAV file saved into a
// folder of the benchmark's own. Goal: at least half the decode's rate.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/pcm/VkPCM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Each bit gives two changes, one per clock edge, so 10^7 changes make about 5 million bits, or
// some 156,000 frames of 32 bits. A bit lasts 2 * 4 = 8 samples, a 12.5 MHz clock at 100 MHz, and
// a frame 256 samples, 390,625 frames a second.
constexpr int64_t kPcmChanges = 10000000;
constexpr int64_t kPcmRate = 100000000;
constexpr int64_t kPcmHalf = 4;

using PcmCapture = benchhost::ChangeCapture;

// SCK bit 0, CS bit 1 (active on the last clock of each frame, announcing
// the next), DATA bit 2; CS and DATA change with the falling clock, the
// rising clock latches.
PcmCapture& pcmCapture() {
    // Built on first use and then shared by both benchmarks; the fixed seed gives every run the
    // same data.
    static PcmCapture c = [] {
        PcmCapture c;
        std::mt19937 rng(316);
        int64_t t = 100;
        c.set(0, 0);
        for (int bit = 0; int64_t(c.pos.size()) < kPcmChanges; ++bit) {
            // For bit 31 with a data bit of 1, lines is 2 | 4 = 6: CS and DATA are set at t with
            // the clock low, and 7 follows four samples later with the clock high. DATA is
            // therefore steady for a half period before the edge that latches it.
            const uint8_t lines = uint8_t((bit % 32 == 31 ? 2 : 0) | (rng() & 1) << 2);
            c.set(t, lines);
            c.set(t + kPcmHalf, uint8_t(lines | 1));
            t += 2 * kPcmHalf;
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

// A plain function with no context argument, so it reaches the capture through the static
// accessor.
int64_t pcmSampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(pcmCapture(), position, state);
}

void BM_PcmDecodeBesideWalk(benchmark::State& state) {
    PcmCapture& c = pcmCapture();
    int32_t abortWord = 0;
    DecodeDataSetting ctx, walkCtx;
    benchhost::initDecodeContext(ctx, c, pcmSampleState, kPcmRate, &abortWord);
    benchhost::initDecodeContext(walkCtx, c, pcmSampleState, kPcmRate, &abortWord);
    // Roles 1 and 2 map to capture bits 1 and 2, CS and DATA; role 0 keeps what initDecodeContext
    // gave it.
    ctx.roleCount = 3;
    ctx.roleChannels[1] = 1;
    ctx.roleChannels[2] = 2;
    ctx.settingsFlags = pcm::kSettingsValid;
    ctx.settingWords[pcm::kFormatWord] = int32_t(16 | 1 << 12); // Mode A, two 16-bit slots
    ctx.settingWords[pcm::kOptionWord] = int32_t(pcm::kLatchRising);
    VkPCM decoder;
    const double changes = double(c.pos.size());
    double decodeRate = 0, walkRate = 0;
    // Keeps the highest rate seen: a pass of 0.05 s gives 200 M changes/s, and a later one of 0.08
    // s leaves that in place. A zero duration is skipped, as it would divide by zero.
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        // Both contexts read the same capture object, so its last field goes back to 0 before each
        // pass and neither pass inherits the other's position.
        c.last = 0;
        timed(&walkRate, [&] {
            benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1, 2}));
        });
        c.last = 0;
        ctx.progress = 0;
        timed(&decodeRate, [&] {
            decoder.runAnalysis(&ctx);
            // Finishing both lists inside the timed pass charges that work to the decode.
            decoder.codes.finish();
            decoder.positions.finish();
        });
    }
    // These rates come from the fastest passes, possibly of different iterations. The library's
    // own time covers walk and decode together, so read the decode's speed from the counters.
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = double(decoder.codes.count());
    state.counters["rate_Hz"] = double(decoder.frameRate());
    if (walkRate > 0)
        fprintf(stderr,
                "PCM decode / cursor walk, interleaved (fastest runs): %.2f (%.0f vs %.0f M changes/s)\n",
                decodeRate / walkRate, decodeRate / 1e6, walkRate / 1e6);
}
BENCHMARK(BM_PcmDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int64_t g_pcmReportBytes = 0;
// Counts the bytes and drops the text, so no report file is written by this callback.
int32_t pcmBenchReportText(const char*, uint32_t length) {
    g_pcmReportBytes += length;
    return 1;
}

void BM_PcmAnalysisWithReportAndWavBesideDecode(benchmark::State& state) {
    PcmCapture& c = pcmCapture();
    QTemporaryDir folder;
    const std::string wd = QDir(folder.path()).absolutePath().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    int32_t abortWord = 0;
    DecodeDataSetting plain, full;
    // Both contexts get identical settings here; only the report and WAV settings after the loop
    // set them apart.
    for (DecodeDataSetting* ctx : {&plain, &full}) {
        benchhost::initDecodeContext(*ctx, c, pcmSampleState, kPcmRate, &abortWord);
        ctx->roleCount = 3;
        ctx->roleChannels[1] = 1;
        ctx->roleChannels[2] = 2;
        ctx->settingsFlags = pcm::kSettingsValid;
        ctx->settingWords[pcm::kFormatWord] = int32_t(16 | 1 << 12);
        ctx->settingWords[pcm::kColourWord] = int32_t(pcm::kDefaultColour);
        ctx->settingWords[pcm::kOptionWord] = int32_t(pcm::kLatchRising);
    }
    // Replaces the flags set in the loop, so it has to come after it.
    full.settingsFlags = uint16_t(pcm::kSettingsValid | pcm::kSaveWav);
    full.reportTextCallback = pcmBenchReportText;
    strcpy(full.reportName, "PCMBENCH");
    VkPCM alone, analysed;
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
            alone.runAnalysis(&plain);
            alone.codes.finish();
            alone.positions.finish();
        });
        c.last = 0;
        full.progress = 0;
        // Cleared each iteration, so report_MB is the size of one report, not the sum of five.
        g_pcmReportBytes = 0;
        timed(&analysisRate, [&] { items = analysed.analysis(&full); });
        // Each iteration's WAV files are deleted outside the measured time, so they don't pile up
        // in the folder.
        state.PauseTiming();
        for (const QString& f : QDir(folder.path()).entryList({"PCM_*.WAV"}, QDir::Files))
            QFile::remove(QDir(folder.path()).filePath(f));
        state.ResumeTiming();
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["analysis_Mchanges_s"] = analysisRate / 1e6;
    benchhost::tableRow("PCM with report and WAV", "changes", decodeRate, 0, 0, analysisRate);
    state.counters["ratio"] = decodeRate > 0 ? analysisRate / decodeRate : 0;
    state.counters["items"] = items;
    state.counters["report_MB"] = double(g_pcmReportBytes) / 1e6;
    // The files are already deleted by now, so this looks at the path the decoder holds, not at
    // the disk.
    state.counters["wav_saved"] = analysed.wavPath().empty() ? 0 : 1;
    if (decodeRate > 0)
        fprintf(stderr,
                "PCM Analysis with report and WAV / decode alone, interleaved (fastest runs): %.2f "
                "(%.0f vs %.0f M changes/s)\n",
                analysisRate / decodeRate, analysisRate / 1e6, decodeRate / 1e6);
    // The working directory set above names a folder that QTemporaryDir removes on return, so the
    // setting is dropped first.
    vqplugin::resetMsgStore();
}
BENCHMARK(BM_PcmAnalysisWithReportAndWavBesideDecode)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
