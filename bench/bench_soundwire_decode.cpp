// The SoundWire frame decoder over 10^7 level changes of a two-column bus
// (48 rows, 8 samples a slot at 100 MHz, random bits but the static sync
// byte), beside a plain sample-cursor walk of the same changes; the ratio of
// the two rates is printed; its Analysis alone and with its report. Then the
// same decode with payload extraction on two active ports of a four-column bus
// beside the decode without it.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <unistd.h>
#include <string>

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 100000000;
// One clock half period, and so one slot, in samples: 8 at 100 MHz is 80 ns, a full clock period
// 16 samples.
constexpr int64_t kHalf = 8;

using Capture = benchhost::ChangeCapture;

// Built on the first call and kept for the process, so later calls cost nothing and each benchmark
// of the two-column bus reads the same bits. The reference is mutable because callers reset `last`
// before a pass.
Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(306);
        int clock = 0, data = 0;
        int64_t t = 100;
        c.set(0, 0);
        while (int64_t(c.pos.size()) < kChanges) {
            // The size is tested before each slot as well as before each frame, so the last frame
            // may be cut short.
            for (int s = 0; s < 96 && int64_t(c.pos.size()) < kChanges; ++s) {
                const int row = s / 2;
                int bit = int(rng() & 1);
                // Even slots are column 0, and rows 24 to 31 send 0xB1 from the top bit down: row
                // 24 shifts by 7 and gives 1, row 25 shifts by 6 and gives 0, row 31 shifts by 0
                // and gives 1.
                if (s % 2 == 0 && row >= 24 && row <= 31)
                    bit = (0xB1 >> (31 - row)) & 1;
                clock ^= 1;
                // Level bit 0 is the clock and bit 1 the data, the channel numbers that the walk's
                // {0, 1} and roleChannels refer to.
                c.set(t, uint8_t(clock | data << 1));
                // A 1 is sent as a toggle of the data line and a 0 as no change. The toggle comes
                // 2 samples after the clock edge, leaving the line steady for 6 samples before the
                // next one.
                if (bit) {
                    data ^= 1;
                    c.set(t + 2, uint8_t(clock | data << 1));
                }
                t += kHalf;
            }
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

// The callback has no argument for a capture, so it takes the static one; the four-column bus
// needs its own function for the same reason.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

void BM_SoundWireDecodeBesideWalk(benchmark::State& state) {
    Capture& c = capture();
    // Both contexts point at this one word, which stays 0, so it must outlive every pass below.
    int32_t abortWord = 0;
    DecodeDataSetting ctx, walkCtx;
    benchhost::initDecodeContext(ctx, c, sampleState, kRate, &abortWord);
    benchhost::initDecodeContext(walkCtx, c, sampleState, kRate, &abortWord);
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 1;
    for (int i = 0; i < 7; ++i)
        ctx.settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
    VkSoundWire decoder;
    const double changes = double(c.pos.size());
    double decodeRate = 0, walkRate = 0;
    // Runs one pass and keeps the highest rate seen, so a pass slowed by other load does not lower
    // the result. 10^7 changes in 0.05 s give 200 M changes/s; a zero duration is ignored rather
    // than divided by.
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    // Walk and decode alternate within each iteration, so slow drifts of the machine's speed touch
    // both sides of the ratio. The resets of `last` and `progress` stay outside the timed passes.
    for (auto _ : state) {
        c.last = 0;
        timed(&walkRate, [&] { benchmark::DoNotOptimize(benchhost::walkChanges(walkCtx, c.tail, {0, 1})); });
        c.last = 0;
        ctx.progress = 0;
        // The two finish() calls belong to the timed work, so the rate covers completing the
        // result arrays and not just filling them.
        timed(&decodeRate, [&] {
            decoder.decodeRange(&ctx);
            decoder.codes.finish();
            decoder.positions.finish();
        });
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = double(decoder.codes.count());
    state.counters["detail"] = double(decoder.detailCodes.count());
    if (walkRate > 0)
        fprintf(
            stderr,
            "SoundWire decode / cursor walk, interleaved (fastest runs): %.2f (%.0f vs %.0f M changes/s)\n",
            decodeRate / walkRate, decodeRate / 1e6, walkRate / 1e6);
}
// The fixed iteration count spares the library its trial runs for choosing one, so the summary on
// stderr is not repeated for each trial.
BENCHMARK(BM_SoundWireDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Filled from two separate benchmarks through soundWireAnalysis: setDecode by the one without a
// report, setReport by the one with it.
benchhost::DecodeWalkRatio g_ratio("SoundWire", "changes");

// The decoder's Analysis alone, or with its report when `report` names one, for the table.
void soundWireAnalysis(benchmark::State& state, const char* report) {
    // Context and decoder are static, so they are shared by both benchmarks and by the library's
    // repeated calls with growing iteration counts. The context is set up again on each call; the
    // decoder is not rebuilt.
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
    ctx.roleCount = 2;
    ctx.roleChannels[1] = 1;
    for (int i = 0; i < 7; ++i)
        ctx.settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
    static VkSoundWire decoder;
    // It needs no capture list because `decoder` is static.
    const auto analysis = [](DecodeDataSetting* c) { return decoder.analysis(c); };
    if (!report) {
        g_ratio.setDecode(benchhost::runAnalysis(state, analysis, ctx, capture()));
        return;
    }
    // The copy is cut to the field's size and always terminated. The path without a report never
    // writes the name.
    snprintf(ctx.reportName, sizeof ctx.reportName, "%s", report);
    g_ratio.setReport(benchhost::runAnalysis(state, analysis, ctx, capture()));
}

void BM_SoundWireDecode(benchmark::State& state) {
    soundWireAnalysis(state, nullptr);
}
BENCHMARK(BM_SoundWireDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoundWireDecodeWithReport(benchmark::State& state) {
    soundWireAnalysis(state, "bench_soundwire");
}
BENCHMARK(BM_SoundWireDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// 48 rows x 4 columns. The first frames write two bank 1 ports of device 1
// (port 1: column 1, two 16-bit channels; port 2: columns 2-3, two 24-bit
// channels; a 192-slot interval each) and switch to bank 1 by a broadcast
// frame-control write; Ping frames with random payload follow.
Capture& portCapture() {
    static Capture c = [] {
        struct Write {
            uint32_t device, address, data;
        };
        // Counts are written less one: 191 for 192 slots, 15 and 23 for 16 and 24 bits. 0x11 and
        // 0x23 hold the first and last column in a nibble each. The bank switch has to stay last,
        // after both ports are set up.
        const Write writes[] = {{1, 0x130, 3},    {1, 0x132, 191}, {1, 0x133, 0},   {1, 0x136, 0x11},
                                {1, 0x103, 15},   {1, 0x230, 3},   {1, 0x232, 191}, {1, 0x233, 0},
                                {1, 0x236, 0x23}, {1, 0x203, 23},  {15, 0x070, 1}};
        const int nWrites = int(sizeof writes / sizeof *writes);
        Capture c;
        std::mt19937 rng(309);
        // The clock starts high: slot 0 of every frame is a falling edge.
        int clock = 1, data = 0;
        int64_t t = 100;
        c.set(0, 1);
        for (int frame = 0; int64_t(c.pos.size()) < kChanges; ++frame) {
            // Column 0, rows 0-47: a Write (opcode 3, ACK) or a Ping, sync byte 0xB1.
            uint64_t word = uint64_t(0xB1) << (47 - 31);
            // Frames 0 and 1 are Pings; the eleven writes then take frames 2 to 12, one each, and
            // later frames are Pings again.
            const int w = frame - 2;
            if (w >= 0 && w < nWrites) {
                // Row r is bit 47 - r, so each field is shifted by 47 less its last row: opcode 3
                // shifted by 44 sets rows 2 and 3. The device ends at row 7, the address at row
                // 23, the data at row 40, and the final 1 is the ACK in row 47.
                word |= uint64_t(3) << (47 - 3) | uint64_t(writes[w].device) << (47 - 7) |
                        uint64_t(writes[w].address) << (47 - 23) | uint64_t(writes[w].data) << (47 - 40) | 1;
            }
            for (int s = 0; s < 192 && int64_t(c.pos.size()) < kChanges; ++s) {
                // Slots run along a row first: slot 5 is row 1, column 1.
                const int row = s / 4, column = s % 4;
                const int bit = column == 0 ? int((word >> (47 - row)) & 1) : int(rng() & 1);
                clock ^= 1;
                c.set(t, uint8_t(clock | data << 1));
                if (bit) {
                    data ^= 1;
                    c.set(t + 2, uint8_t(clock | data << 1));
                }
                t += kHalf;
            }
        }
        c.tail = t + 100;
        return c;
    }();
    return c;
}

int64_t portSampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(portCapture(), position, state);
}

void BM_SoundWirePayloadBesidePlainDecode(benchmark::State& state) {
    Capture& c = portCapture();
    // Port files go to a folder of the benchmark's own.
    char folder[] = "/tmp/sxa_bench_soundwireXXXXXX";
    // mkdtemp fills in the X characters in place, which is why `folder` is a writable array.
    // Nothing has been created yet on failure, so returning needs no cleanup.
    if (!mkdtemp(folder)) {
        state.SkipWithError("no folder for the port files");
        return;
    }
    // The closing slash matters: "Temp" is appended directly to this path further down.
    const std::string working = std::string(folder) + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, working.c_str());
    int32_t abortWord = 0;
    DecodeDataSetting plainCtx, payloadCtx;
    // The two contexts are set up alike and differ only in the payload option added after the
    // loop, so the ratio shows the cost of extraction.
    for (DecodeDataSetting* ctx : {&plainCtx, &payloadCtx}) {
        benchhost::initDecodeContext(*ctx, c, portSampleState, kRate, &abortWord);
        ctx->roleCount = 2;
        ctx->roleChannels[1] = 1;
        for (int i = 0; i < 7; ++i)
            ctx->settingWords[i] = int32_t(soundwire::kDefaultWords[i]);
        // Both banks 48 rows x 4 columns.
        ctx->settingWords[soundwire::kFrameShapes] =
            int32_t(uint32_t(48) << 18 | uint32_t(4) << 27 | uint32_t(48) << 4 | uint32_t(4) << 13);
    }
    payloadCtx.settingWords[soundwire::kOptions] |= int32_t(soundwire::kPayload);
    // The decoders go before their folder: their arrays' spill files lie in it.
    std::unique_ptr<VkSoundWire> plainDecoder(new VkSoundWire), payloadDecoder(new VkSoundWire);
    // These references dangle once the pointers are reset, so whatever is reported from the
    // decoders must be read before that.
    VkSoundWire &plain = *plainDecoder, &payload = *payloadDecoder;
    const double changes = double(c.pos.size());
    double plainRate = 0, payloadRate = 0;
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    size_t samples = 0;
    for (auto _ : state) {
        c.last = 0;
        plainCtx.progress = 0;
        timed(&plainRate, [&] {
            plain.decodeRange(&plainCtx);
            plain.codes.finish();
            plain.positions.finish();
        });
        c.last = 0;
        payloadCtx.progress = 0;
        timed(&payloadRate, [&] {
            payload.decodeRange(&payloadCtx);
            payload.codes.finish();
            payload.positions.finish();
        });
        // Cleared in each iteration, so the reported count is that of the last decode and not a
        // sum over all of them.
        samples = 0;
        for (const SoundWirePort& p : payload.activePorts)
            samples += p.sampleValues.size();
        // Without both ports active the payload rate would not measure the intended work. There is
        // no return here, so the files and folder are still removed.
        if (payload.activePorts.size() != 2)
            state.SkipWithError("the two ports did not become active");
        // Done after the sample counts are read and outside the timing, so every iteration starts
        // without the previous one's port files.
        payload.deletePortFiles();
    }
    const double detail = double(payload.detailCodes.count());
    plainDecoder.reset();
    payloadDecoder.reset();
    // rmdir removes only empty directories, so the inner one goes first, after the decoders have
    // gone.
    rmdir((working + "Temp").c_str());
    rmdir(folder);
    // The message store still names the folder just removed as the working directory.
    vqplugin::resetMsgStore();
    state.counters["payload_Mchanges_s"] = payloadRate / 1e6;
    state.counters["plain_Mchanges_s"] = plainRate / 1e6;
    state.counters["ratio"] = plainRate > 0 ? payloadRate / plainRate : 0;
    state.counters["samples"] = double(samples);
    state.counters["detail"] = detail;
    if (plainRate > 0)
        fprintf(stderr,
                "SoundWire decode with payload on two ports / without, interleaved (fastest runs): %.2f "
                "(%.0f vs %.0f M changes/s, %zu samples)\n",
                payloadRate / plainRate, payloadRate / 1e6, plainRate / 1e6, samples);
}
BENCHMARK(BM_SoundWirePayloadBesidePlainDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
