// The QSPI plug-in's Analysis over 10^7 level changes of four-line traffic
// (0xEB reads: the command one bit a clock, three address bytes and one to
// sixteen data bytes of random values on D0..D3, a clock edge every
// 4 samples), in level changes per second, alone and with its report, beside
// its floors: the sample-cursor walk of the six lines and the bare callback
// scan. Goal: half of the walk's rate, read from BM_QspiDecodeBesideWalk,
// which runs the decode and the walk in the same iterations (a shared
// machine's load moves separate runs apart); the ratio is printed.
//
// Beside the plain command-address-data decode, in the same iterations and
// over the same changes: the user-defined format (the 0xEB command matched by
// its 8 bits, three address bytes, a dummy byte time and data to CS on four
// lines), and image restoration (0x32 pixel writes, one 368 x 448 RGB888
// picture per transaction, each written as a bitmap into a folder of the
// benchmark's own). Goal: each at least half the plain decode's rate.
#include "DecodeBenchHost.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiSettings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <random>
#include <string>

namespace {

constexpr int64_t kRate = 2000000000;
constexpr int64_t kHalf = 2;
constexpr size_t kChanges = 10000000;

using Capture = benchhost::ChangeCapture;

// CS bit 0 (low active), CLK bit 1, D0..D3 bits 2-5: the plug-in's default roles.
struct QspiWriter {
    Capture& c;
    int64_t t = 0;
    uint8_t lines = 1;
    void set() { c.set(t, lines); }
    void sample(uint32_t data, int n) {
        const uint8_t mask = uint8_t(((1u << n) - 1) << 2);
        lines = uint8_t((lines & ~mask) | (data << 2 & mask));
        set();
        t += kHalf;
        lines |= 2;
        set();
        t += kHalf;
        lines &= uint8_t(~2);
        set();
    }
    void oneLine(uint32_t v) {
        for (int k = 7; k >= 0; --k)
            sample((v >> k) & 1u, 1);
    }
    // D0 the highest bit of each nibble.
    void fourLines(uint32_t v) {
        for (int shift : {4, 0}) {
            const uint32_t nib = (v >> shift) & 0xF;
            sample((nib >> 3 & 1) | (nib >> 1 & 2) | (nib << 1 & 4) | (nib << 3 & 8), 4);
        }
    }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(287);
        QspiWriter w{c};
        w.set();
        w.t = 100;
        while (c.pos.size() < kChanges) {
            w.lines &= uint8_t(~1);
            w.set();
            w.t += kHalf;
            w.oneLine(0xEB);
            for (int a = 0; a < 3; ++a)
                w.fourLines(rng() & 0xFF);
            for (uint32_t n = 1 + rng() % 16; n > 0; --n)
                w.fourLines(rng() & 0xFF);
            w.t += kHalf;
            w.lines |= 1;
            w.set();
            w.t += 10;
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<capture> g_bench("QSPI", "VqQSPI64.so", kRate);

// Pixel writes: 0x32, three address bytes on D0, then a whole picture of
// random bytes on four lines, CS inactive between pictures.
Capture& pixelCapture() {
    static Capture c = [] {
        Capture c;
        std::mt19937 rng(301);
        QspiWriter w{c};
        w.set();
        w.t = 100;
        while (c.pos.size() < kChanges) {
            w.lines &= uint8_t(~1);
            w.set();
            w.t += kHalf;
            w.oneLine(0x32);
            for (int a = 0; a < 3; ++a)
                w.oneLine(0);
            for (int n = 368 * 448 * 3; n > 0 && c.pos.size() < kChanges; --n)
                w.fourLines(rng() & 0xFF);
            w.t += kHalf;
            w.lines |= 1;
            w.set();
            w.t += 10;
        }
        w.t += 100;
        c.tail = w.t;
        return c;
    }();
    return c;
}

benchhost::AnalysisBench<pixelCapture> g_pixelBench("QSPI pixel writes", "VqQSPI64.so", kRate);

// Two Analysis runs on contexts over the same capture, one after the other
// in each iteration; each rate is its fastest run's, the ratio other / plain.
void runBesidePlain(benchmark::State& state, PFN_Analysis analysis, DecodeDataSetting& plain,
                    DecodeDataSetting& other, Capture& c, const char* name) {
    const double changes = double(c.pos.size());
    double plainRate = 0, otherRate = 0;
    int32_t plainItems = 0, otherItems = 0;
    const auto timed = [&](double* best, DecodeDataSetting& ctx, int32_t* items) {
        c.last = 0;
        ctx.progress = 0;
        const auto t0 = std::chrono::steady_clock::now();
        *items = analysis(&ctx);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    for (auto _ : state) {
        timed(&plainRate, plain, &plainItems);
        timed(&otherRate, other, &otherItems);
        benchmark::DoNotOptimize(otherItems);
    }
    state.counters["plain_Mchanges_s"] = plainRate / 1e6;
    state.counters["other_Mchanges_s"] = otherRate / 1e6;
    state.counters["ratio"] = plainRate > 0 ? otherRate / plainRate : 0;
    state.counters["plain_items"] = plainItems;
    state.counters["items"] = otherItems;
    if (plainRate > 0)
        fprintf(stderr,
                "%s / plain command-address-data decode, interleaved (fastest runs): %.2f (%.0f M changes/s, "
                "plain %.0f M)\n",
                name, otherRate / plainRate, otherRate / 1e6, plainRate / 1e6);
}

// The 0xEB reads as a user-defined format: stage words written by the
// format's own conversion.
bool userFormatWords(DecodeDataSetting& ctx) {
    qspi::QSPIUserProfile p;
    qspi::setProfileDefaults(&p, 0);
    snprintf(p.commands[0].commandValue, sizeof p.commands[0].commandValue, "EB");
    snprintf(p.commands[0].addressBits, sizeof p.commands[0].addressBits, "24");
    for (int k = 1; k < qspi::kProfileStages; ++k)
        p.stageIoLines[k] = 4;
    uint32_t words[qspi::kWordCount];
    for (int i = 0; i < qspi::kWordCount; ++i)
        words[i] = uint32_t(ctx.settingWords[i]);
    if (!qspi::convertProfile(p, words))
        return false;
    words[qspi::kOptionWord] |= qspi::kUserDefineFormat;
    for (int i = 0; i < qspi::kWordCount; ++i)
        ctx.settingWords[i] = int32_t(words[i]);
    return true;
}

void BM_QspiUserFormatBesidePlain(benchmark::State& state) {
    static DecodeDataSetting plain, user;
    if (!g_bench.initPlugin(state, plain) || !g_bench.initPlugin(state, user))
        return;
    plain.PositionTable[0] = user.PositionTable[0] = uint64_t(capture().tail + 1);
    plain.settingWords[qspi::kOptionWord] = int32_t(0x1220 | 2 << 4);
    user.settingWords[qspi::kOptionWord] = int32_t(0x1220 | 2 << 4);
    if (!userFormatWords(user)) {
        state.SkipWithError("the user-defined format does not convert");
        return;
    }
    runBesidePlain(state, g_bench.plugin().analysis, plain, user, capture(), "QSPI user-defined format");
}
BENCHMARK(BM_QspiUserFormatBesidePlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// The pictures go into a folder of the benchmark's own, through the
// plug-in's working folder.
const char* pictureFolder() {
    static std::string folder = [] {
        char dir[] = "/tmp/sxa_qspi_bench_XXXXXX";
        return std::string(mkdtemp(dir) ? dir : "");
    }();
    return folder.c_str();
}

void BM_QspiImageRestorationBesidePlain(benchmark::State& state) {
    static DecodeDataSetting plain, images;
    if (!g_pixelBench.initPlugin(state, plain) || !g_pixelBench.initPlugin(state, images))
        return;
    const auto setMsgInfo =
        reinterpret_cast<PFN_SetMsgInfo>(dlsym(g_pixelBench.plugin().handle, "SetMsgInfo"));
    if (!setMsgInfo || !pictureFolder()[0]) {
        state.SkipWithError("no folder for the pictures");
        return;
    }
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, pictureFolder());
    plain.PositionTable[0] = images.PositionTable[0] = uint64_t(pixelCapture().tail + 1);
    plain.settingWords[qspi::kOptionWord] = int32_t(0x1220 | 2 << 4);
    images.settingWords[qspi::kOptionWord] = int32_t(0x1220 | 2 << 4 | qspi::kImageRestoration);
    runBesidePlain(state, g_pixelBench.plugin().analysis, plain, images, pixelCapture(),
                   "QSPI image restoration");
    // The pictures are no result of the benchmark's.
    if (DIR* d = opendir(pictureFolder())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                unlink((std::string(pictureFolder()) + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(pictureFolder());
}
BENCHMARK(BM_QspiImageRestorationBesidePlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_QspiDecode(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decode(state, ctx);
}
BENCHMARK(BM_QspiDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_QspiDecodeWithReport(benchmark::State& state) {
    static DecodeDataSetting ctx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    g_bench.decodeWithReport(state, ctx, "bench_qspi");
}
BENCHMARK(BM_QspiDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every change of the six lines walked with the sample cursor.
void BM_QspiCursorWalk(benchmark::State& state) {
    g_bench.walk(state, {0, 1, 2, 3, 4, 5});
}
BENCHMARK(BM_QspiCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every change read once through the bare host callback, as the plug-in reads it.
void BM_QspiCallbackScan(benchmark::State& state) {
    g_bench.scan(state);
}
BENCHMARK(BM_QspiCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode and the cursor walk in the same iterations; the goal's ratio: decode over walk.
void BM_QspiDecodeBesideWalk(benchmark::State& state) {
    static DecodeDataSetting ctx, walkCtx;
    if (!g_bench.initPlugin(state, ctx))
        return;
    g_bench.init(walkCtx);
    ctx.PositionTable[0] = uint64_t(capture().tail + 1);
    benchhost::runDecodeBesideWalk(state, g_bench.plugin().analysis, ctx, walkCtx, capture(),
                                   {0, 1, 2, 3, 4, 5}, "QSPI");
}
BENCHMARK(BM_QspiDecodeBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace

BENCHMARK_MAIN();
