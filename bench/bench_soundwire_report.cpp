// The SoundWire decode with its report over 10^6 frames (48 rows x 2
// columns, Write frames, payload extraction on a two-channel port) beside the
// same decode alone; the ratio of the two rates is printed. The capture is one
// frame repeated, answered by the sample callback without being stored.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef SW_BENCH_FRAMES
#define SW_BENCH_FRAMES 1000000
#endif

namespace {

constexpr int64_t kFrames = SW_BENCH_FRAMES;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 8;
constexpr int64_t kSlots = 96;
constexpr int64_t kPeriod = kSlots * kHalf;
constexpr int64_t kStart = 100;

// One frame's changes, offsets from the frame start.
struct FrameTemplate {
    std::vector<int64_t> offsets;
    std::vector<uint8_t> levels;
    int64_t changes = 0; // over the whole capture
};

FrameTemplate& frameTemplate() {
    static FrameTemplate f = [] {
        FrameTemplate f;
        std::mt19937 rng(310);
        // Column 0: an acknowledged Write of 0x5A to register 0x0322 of
        // device 1 (no frame-shape write), sync byte 0xB1.
        const uint64_t word = uint64_t(3) << (47 - 3) | uint64_t(1) << (47 - 7) |
                              uint64_t(0x0322) << (47 - 23) | uint64_t(0xB1) << (47 - 31) |
                              uint64_t(0x5A) << (47 - 40) | 1;
        int bits[kSlots];
        int ones = 0;
        for (int s = 0; s < kSlots; ++s) {
            bits[s] = s % 2 == 0 ? int((word >> (47 - s / 2)) & 1) : int(rng() & 1);
            ones += bits[s];
        }
        // An even count of transitions: the data line ends the frame where it began.
        if (ones & 1)
            bits[kSlots - 1] ^= 1;
        int clock = 1, data = 0;
        for (int s = 0; s < kSlots; ++s) {
            clock ^= 1; // the clock starts high: slot 0 falls
            f.offsets.push_back(s * kHalf);
            f.levels.push_back(uint8_t(clock | data << 1));
            if (bits[s]) {
                data ^= 1;
                f.offsets.push_back(s * kHalf + 2);
                f.levels.push_back(uint8_t(clock | data << 1));
            }
        }
        f.changes = int64_t(f.offsets.size()) * kFrames;
        return f;
    }();
    return f;
}

constexpr int64_t kTail = kStart + kFrames * kPeriod + 100;
size_t g_last = 0;

// The capture: clock high before the first frame, then the frame repeated.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    const FrameTemplate& f = frameTemplate();
    memset(state, 0, 16);
    if (position < 0 || position > kTail)
        return -1;
    if (position < kStart) {
        state[0] = 1;
        return kStart;
    }
    const int64_t rel = position - kStart, frame = rel / kPeriod;
    if (frame >= kFrames) {
        state[0] = f.levels.back();
        return -1;
    }
    const int64_t off = rel - frame * kPeriod;
    size_t k = g_last < f.offsets.size() && f.offsets[g_last] <= off ? g_last : 0;
    while (k + 1 < f.offsets.size() && f.offsets[k + 1] <= off)
        ++k;
    g_last = k;
    state[0] = f.levels[k];
    if (k + 1 < f.offsets.size())
        return kStart + frame * kPeriod + f.offsets[k + 1];
    return frame + 1 < kFrames ? kStart + (frame + 1) * kPeriod : -1;
}

uint64_t g_reportBytes = 0;
int32_t countReport(const char*, uint32_t length) {
    g_reportBytes += length;
    return 1;
}

void initContext(DecodeDataSetting& ctx, int32_t* abortWord) {
    memset(&ctx, 0, sizeof ctx);
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.channelCount = 16;
    ctx.sampleCount = frameTemplate().changes;
    ctx.sampleStateCallback = sampleState;
    ctx.stopCheckCallback = benchhost::neverStop;
    ctx.abortFlag = abortWord;
    ctx.sampleRate = kRate;
    ctx.PositionTable[0] = uint64_t(kTail);
    ctx.captureEnd = kTail;
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 1;
    for (int i = 0; i < 7; ++i)
        ctx.settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
    // The manual port: bank 0, device 0, port 0, column 1, 96 slots, two
    // 16-bit channels; no WAV or text files.
    ctx.settingWords[soundwire::kOptions] |= int32_t(soundwire::kPayload);
    ctx.settingWords[soundwire::kPdmRateAndPort] &= ~0xF0000;
    ctx.settingWords[soundwire::kAudioSelection] = 0;
    ctx.settingWords[soundwire::kPortTiming] = int32_t(96u << 12 | 1u << 8 | 1u << 4);
    ctx.settingWords[soundwire::kPortLayout] = int32_t(16u << 24 | 3u << 16);
}

void BM_SoundWireReportBesideDecode(benchmark::State& state) {
    int32_t abortWord = 0;
    DecodeDataSetting plainCtx, reportCtx;
    initContext(plainCtx, &abortWord);
    initContext(reportCtx, &abortWord);
    reportCtx.reportTextCallback = countReport;
    strcpy(reportCtx.reportName, "SWBENCH");
    // Port files and spill files go to a folder of the benchmark's own; the
    // decoders go before it.
    char folder[] = "/tmp/sxa_bench_soundwireXXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no working folder");
        return;
    }
    const std::string working = std::string(folder) + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, working.c_str());
    std::unique_ptr<VkSoundWire> plainDecoder(new VkSoundWire), reportedDecoder(new VkSoundWire);
    VkSoundWire &plain = *plainDecoder, &reported = *reportedDecoder;
    const double frames = double(kFrames);
    double plainRate = 0, reportRate = 0;
    const auto timed = [frames](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && frames / s > *best)
            *best = frames / s;
    };
    for (auto _ : state) {
        g_last = 0;
        plainCtx.progress = 0;
        timed(&plainRate, [&] {
            plain.decodeRange(&plainCtx);
            plain.codes.finish();
            plain.positions.finish();
        });
        plain.deletePortFiles();
        g_last = 0;
        g_reportBytes = 0;
        reportCtx.progress = 0;
        timed(&reportRate, [&] { benchmark::DoNotOptimize(reported.analysis(&reportCtx)); });
    }
    state.counters["items"] = double(plain.codes.count());
    state.counters["detail"] = double(reported.detailCodes.count());
    plainDecoder.reset();
    reportedDecoder.reset();
    rmdir((working + "Temp").c_str());
    rmdir(folder);
    vqplugin::resetMsgStore();
    state.counters["report_kframes_s"] = reportRate / 1e3;
    state.counters["decode_kframes_s"] = plainRate / 1e3;
    benchhost::tableRow("SoundWire report", "frames", plainRate, 0, 0, reportRate);
    state.counters["ratio"] = plainRate > 0 ? reportRate / plainRate : 0;
    state.counters["report_MB"] = double(g_reportBytes) / 1e6;
    state.counters["changes"] = double(frameTemplate().changes);
    if (plainRate > 0)
        fprintf(
            stderr,
            "SoundWire decode with report / decode alone, interleaved (fastest runs): %.2f (%.0f vs %.0f k "
            "frames/s, %.0f MB of report)\n",
            reportRate / plainRate, reportRate / 1e3, plainRate / 1e3, double(g_reportBytes) / 1e6);
}
BENCHMARK(BM_SoundWireReportBesideDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
