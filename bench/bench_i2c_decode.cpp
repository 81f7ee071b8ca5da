// The I2C plug-in's decode through its Analysis export, alone and with its
// report, over 10^7 level changes of 400 kHz I2C traffic sampled at 50 MHz,
// against two baselines on the same capture, each naming its floor: the memcpy
// floor (copying its bytes), the bare callback floor (every change read
// through the context's callback pointer, as a plug-in must: the floor the
// ratios are read against), the framework floor (both lines walked with the
// plug-ins' sample cursor) and, for scale, the store scanned with no call per
// change. Items are level changes; the decode's rate over the scan's and the
// walk's is printed once they have run (goals: 150 M changes/s, half the bare
// scan; the cursor walk at least 0.8 of it, here and on 2, 4 and 16 watched
// lines). The first 10^6 changes also go to sigrok-cli's i2c decoder as a VCD
// file of the same samples, beside the plug-in over the same changes (goal:
// 100 times its speed); skipped when sigrok-cli is not on the PATH.
#include "DecodeBenchHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <algorithm>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int64_t kChanges = 10000000;
constexpr int64_t kRate = 50000000;
constexpr int64_t kHalf = 62; // 400 kHz at 50 MHz: 125 samples a clock

// The capture as the host keeps it: the position of each change and the levels
// from there on (bit 0 SCL, bit 1 SDA).
struct Capture : benchhost::ChangeCapture {
    void set(int64_t t, int scl, int sda) { ChangeCapture::set(t, uint8_t(scl | sda << 1)); }
};

Capture& capture() {
    static Capture c = [] {
        Capture c;
        c.pos.reserve(kChanges + 64);
        c.levels.reserve(kChanges + 64);
        std::mt19937 rng(7);
        int64_t t = 0;
        int scl = 1, sda = 1;
        c.set(0, 1, 1);
        auto clock = [&](int bit) {
            t += 10;
            sda = bit;
            c.set(t, scl, sda);
            t += kHalf - 10;
            scl = 1;
            c.set(t, scl, sda);
            t += kHalf;
            scl = 0;
            c.set(t, scl, sda);
        };
        auto byte = [&](uint32_t v, int ack) {
            for (int i = 7; i >= 0; --i)
                clock(int(v >> i) & 1);
            clock(ack);
        };
        while (int64_t(c.pos.size()) < kChanges) {
            t += 4 * kHalf;
            sda = 0; // START
            c.set(t, scl, sda);
            t += kHalf;
            scl = 0;
            c.set(t, scl, sda);
            const bool read = rng() & 1;
            byte(0xA0 | (rng() & 0x0E) | (read ? 1 : 0), 0);
            const int n = 1 + int(rng() % 16);
            for (int k = 0; k < n; ++k)
                byte(rng() & 0xFF, k + 1 == n && read ? 1 : 0);
            t += 10; // STOP
            sda = 0;
            c.set(t, scl, sda);
            t += kHalf;
            scl = 1;
            c.set(t, scl, sda);
            t += kHalf;
            sda = 1;
            c.set(t, scl, sda);
        }
        c.pos.resize(kChanges);
        c.levels.resize(kChanges);
        c.tail = c.pos.back() + kHalf;
        return c;
    }();
    return c;
}

// SampleStateCallback as the host answers it: fast for nearby positions.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(capture(), position, state);
}

benchhost::DecodeWalkRatio g_ratio("I2C", "changes");

benchhost::DecodePlugin& plugin() {
    static benchhost::DecodePlugin p("VqI2C64.so");
    return p;
}

// The plug-in's decode of capture c, answered by `answer`, with its report
// when `report` names one; the changes decoded per second, 0 when the
// plug-in is missing.
double decodeRate(benchmark::State& state, Capture& c, SampleStateCallback answer,
                  const char* report = nullptr) {
    benchhost::DecodePlugin& p = plugin();
    if (!p.analysis || !p.defaults) {
        state.SkipWithError("VqI2C64.so not found beside the benchmark");
        return 0;
    }
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, c, answer, kRate, &abortWord);
    p.defaults(&ctx); // glitch filter on, as by default
    if (report)
        snprintf(ctx.reportName, sizeof ctx.reportName, "%s", report);
    return benchhost::runAnalysis(state, p.analysis, ctx, c);
}

void BM_I2cDecode(benchmark::State& state) {
    g_ratio.setDecode(decodeRate(state, capture(), sampleState));
}
BENCHMARK(BM_I2cDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode with its report, for the table's column beside the decode alone.
void BM_I2cDecodeWithReport(benchmark::State& state) {
    g_ratio.setReport(decodeRate(state, capture(), sampleState, "bench_i2c"));
}
BENCHMARK(BM_I2cDecodeWithReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: copying the capture's bytes (positions and levels).
void BM_I2cBaselineMemcpy(benchmark::State& state) {
    Capture& c = capture();
    std::vector<int64_t> pos(c.pos.size());
    std::vector<uint8_t> levels(c.levels.size());
    for (auto _ : state) {
        memcpy(pos.data(), c.pos.data(), pos.size() * sizeof(int64_t));
        memcpy(levels.data(), c.levels.data(), levels.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pos.size() * 9));
}
BENCHMARK(BM_I2cBaselineMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor of no interface at all: the benchmark's own store walked with its
// answer inlined into the loop (no call per change), counting SCL rises. No
// plug-in can reach it, since the interface is a call per change; it shows
// what the call itself costs.
void BM_I2cBaselineStoreScan(benchmark::State& state) {
    Capture& c = capture();
    for (auto _ : state) {
        c.last = 0;
        uint8_t st[16];
        int64_t p = 0, rises = 0;
        int scl = 1;
        while (p >= 0) {
            const int64_t next = sampleState(p, st);
            rises += (st[0] & 1) && !scl;
            scl = st[0] & 1;
            p = next;
        }
        benchmark::DoNotOptimize(rises);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
BENCHMARK(BM_I2cBaselineStoreScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the ratios are read against, the bare callback scan: every
// change read once through the context's callback pointer, as a plug-in
// reads it.
void BM_I2cBaselineCallbackScan(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
    g_ratio.setScan(benchhost::runCallbackScan(state, ctx, capture()));
}
BENCHMARK(BM_I2cBaselineCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The framework floor: every change of SCL and SDA walked with the sample
// cursor (paSampleCursor::nextChanges in batches of 256), no decoding.
void BM_I2cBaselineCursorWalk(benchmark::State& state) {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    benchhost::initDecodeContext(ctx, capture(), sampleState, kRate, &abortWord);
    g_ratio.setWalk(benchhost::runCursorWalk(state, ctx, capture(), {0, 1}));
}
BENCHMARK(BM_I2cBaselineCursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cursor over the bare callback scan by the number of watched channels:
// 10^7 changes of 16 lines, each change moving one line picked at random, the
// cursor watching the first 2, 4 or all 16 (so 7/8, 3/4 or none of the
// changes are of unwatched lines and filtered out). Items are the capture's
// changes on both sides.
struct SixteenLines { // as benchhost::ChangeCapture, with a level word of 16 lines
    std::vector<int64_t> pos;
    std::vector<uint16_t> levels;
    int64_t tail = 0;
    size_t last = 0;
};

SixteenLines& sixteenLines() {
    static SixteenLines c = [] {
        SixteenLines c;
        c.pos.reserve(kChanges);
        c.levels.reserve(kChanges);
        std::mt19937 rng(11);
        uint16_t v = 0;
        int64_t t = 0;
        for (int64_t i = 0; i < kChanges; ++i) {
            c.pos.push_back(t);
            c.levels.push_back(v);
            t += 1 + int64_t(rng() % 40);
            v ^= uint16_t(1u << (rng() % 16));
        }
        c.tail = t;
        return c;
    }();
    return c;
}

int64_t sixteenLinesState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(sixteenLines(), position, state);
}

DecodeDataSetting& sixteenLinesContext() {
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    static const bool ready = [] {
        benchhost::initDecodeContext(ctx, sixteenLines(), sixteenLinesState, kRate, &abortWord);
        return true;
    }();
    (void)ready;
    return ctx;
}

double g_sixteenScan = 0;

void BM_CursorLinesCallbackScan(benchmark::State& state) {
    g_sixteenScan = benchhost::runCallbackScan(state, sixteenLinesContext(), sixteenLines());
}
BENCHMARK(BM_CursorLinesCallbackScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CursorLinesWalk(benchmark::State& state) {
    SixteenLines& c = sixteenLines();
    DecodeDataSetting& ctx = sixteenLinesContext();
    const int watched = int(state.range(0));
    int64_t reported = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.last = 0;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, c.tail);
        cursor.clearChannels();
        for (int ch = 0; ch < watched; ++ch)
            cursor.addChannel(ch);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        reported = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
            reported += got;
        benchmark::DoNotOptimize(reported);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rate = s > 0 ? double(state.iterations()) * double(c.pos.size()) / s : 0;
    state.counters["reported"] = double(reported);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    if (g_sixteenScan > 0)
        fprintf(stderr,
                "cursor walk of %d watched lines / bare callback scan: %.2f (%.0f M/s, scan %.0f M/s)\n",
                watched, rate / g_sixteenScan, rate / 1e6, g_sixteenScan / 1e6);
}
BENCHMARK(BM_CursorLinesWalk)->Arg(2)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sigrok-cli comparison: the capture's first changes, the plug-in's
// decode of them and the same samples written as a VCD file.
constexpr int64_t kSigrokChanges = 1000000;

Capture& prefix() {
    static Capture c = [] {
        Capture c;
        const Capture& all = capture();
        c.pos.assign(all.pos.begin(), all.pos.begin() + kSigrokChanges);
        c.levels.assign(all.levels.begin(), all.levels.begin() + kSigrokChanges);
        c.tail = c.pos.back() + kHalf;
        return c;
    }();
    return c;
}

int64_t prefixState(int64_t position, uint8_t state[16]) {
    return benchhost::answerSampleState(prefix(), position, state);
}

double g_pluginSeconds = 0, g_sigrokSeconds = 0;

void printSigrokRatio() {
    if (g_pluginSeconds > 0 && g_sigrokSeconds > 0)
        fprintf(
            stderr,
            "I2C plug-in / sigrok-cli i2c over %lld changes: %.0fx (plug-in %.2f ms, sigrok-cli best of 3 "
            "%.0f ms wall with its VCD read; sigrok-cli / plug-in %.5f)\n",
            (long long)kSigrokChanges, g_sigrokSeconds / g_pluginSeconds, g_pluginSeconds * 1e3,
            g_sigrokSeconds * 1e3, g_pluginSeconds / g_sigrokSeconds);
}

void BM_I2cDecodeSigrokSpan(benchmark::State& state) {
    const double rate = decodeRate(state, prefix(), prefixState);
    g_pluginSeconds = rate > 0 ? double(kSigrokChanges) / rate : 0;
    printSigrokRatio();
}
BENCHMARK(BM_I2cDecodeSigrokSpan)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string sigrokCli() {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/sigrok-cli";
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return std::string();
}

// The prefix as a VCD file: one sample a 20 ns tick, so sigrok-cli reads
// it at the capture's 50 MHz.
bool writeVcd(const std::string& name) {
    FILE* f = fopen(name.c_str(), "w");
    if (!f)
        return false;
    fputs("$timescale 20 ns $end\n$scope module i2c $end\n$var wire 1 ! scl $end\n$var wire 1 \" sda $end\n"
          "$upscope $end\n$enddefinitions $end\n",
          f);
    const Capture& c = prefix();
    for (size_t i = 0; i < c.pos.size(); ++i) {
        const uint8_t v = c.levels[i];
        const uint8_t last = i ? c.levels[i - 1] : uint8_t(~v);
        fprintf(f, "#%lld\n", (long long)c.pos[i]);
        if ((v ^ last) & 1)
            fprintf(f, "%d!\n", v & 1);
        if ((v ^ last) & 2)
            fprintf(f, "%d\"\n", (v >> 1) & 1);
    }
    fprintf(f, "#%lld\n", (long long)c.tail);
    return fclose(f) == 0;
}

// One sigrok-cli run over the file, its output thrown away; its wall time
// in seconds, or a negative value when it could not run or failed.
double runSigrok(const std::string& cli, const std::string& vcd) {
    std::vector<std::string> args = {cli, "-i", vcd, "-I", "vcd", "-P", "i2c:scl=scl:sda=sda"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, cli.c_str(), &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (err != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// sigrok-cli's i2c decoder over the prefix as a VCD file, best of three
// runs (wall time, the file's read included).
void BM_I2cSigrokCli(benchmark::State& state) {
    const std::string cli = sigrokCli();
    if (cli.empty()) {
        state.SkipWithError("sigrok-cli is not installed");
        return;
    }
    char name[] = "/tmp/sxa_bench_i2c_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    const std::string vcd = std::string(name) + ".vcd";
    if (rename(name, vcd.c_str()) != 0 || !writeVcd(vcd)) {
        unlink(name);
        state.SkipWithError("the VCD file could not be written");
        return;
    }
    double best = 0;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            const double s = runSigrok(cli, vcd);
            if (s < 0) {
                unlink(vcd.c_str());
                state.SkipWithError("sigrok-cli failed on the VCD file");
                return;
            }
            if (best == 0 || s < best)
                best = s;
        }
    }
    unlink(vcd.c_str());
    g_sigrokSeconds = best;
    state.counters["best_of_3_ms"] = best * 1e3;
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * kSigrokChanges);
    printSigrokRatio();
}
BENCHMARK(BM_I2cSigrokCli)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
