// The CAN plug-in's Analysis export over 10^7 level changes of a busy bus,
// classic CAN (500 kbit/s) and CAN FD (500 kbit/s, 2 Mbit/s data phase with
// bit-rate switch), in level changes per second, beside a plain walk of the
// same changes with the sample cursor. Goal: at least 50 M changes/s. The
// classic bus also decodes with the nominal rate found on the line
// (automatic rate), whose rate should be at least half that with the rate
// set, and with its report: the binary report (display flag 0x200, a file in
// the working directory) beside the text report (through the host's report
// callback), goal: the binary report at least the text report's rate. The
// frames are laid out by the tests' frame builder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "tests/plugins/can/CanBus.h"
#include "tests/engine/plugins/FakeHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds random CAN traffic once as a flat list of level changes and replays it to the plug-in
// through the host callback sampleState, timing whole decodes. The callback gets no context
// argument, so each benchmark must point g_current at its capture before it decodes. Captures,
// contexts and the loaded plug-in are function statics, because the benchmark library may call a
// function several times. Rates are kept in statics too, and a ratio is printed once all the rates
// it compares are there.
constexpr int64_t kRate = 10000000; // 20 samples a bit at 500 kbit/s
constexpr int64_t kT = 20, kTd = 5;
constexpr size_t kChanges = 10000000;

// Level changes of one line: levels[i] holds from sample pos[i] up to pos[i + 1], the last one up
// to tail. sampleState relies on rising positions. last is the index its previous call ended on, a
// place to start searching and not part of the signal.
struct Capture {
    std::vector<int64_t> pos;
    std::vector<uint8_t> levels;
    int64_t tail = 0;
    size_t last = 0;
};

Capture* g_current = nullptr;

Capture build(bool fd, int64_t T = kT) {
    // Fixed seeds give the same traffic in every run, so rates can be compared between runs.
    std::mt19937 rng(fd ? 82 : 28);
    // Frames in pieces: a builder per piece keeps its lists small.
    Capture c;
    int64_t offset = 0;
    // Whole pieces of 200 frames are added, so the list ends at or somewhat above kChanges.
    while (c.pos.size() < kChanges) {
        cantest::CanBus bus(T, fd ? kTd : T);
        bus.idle(20);
        for (int i = 0; i < 200; ++i) {
            cantest::Frame f;
            f.ext = rng() % 4 == 0;
            f.id = f.ext ? rng() & 0x1FFFFFFF : rng() & 0x7FF;
            f.fd = fd;
            f.brs = fd;
            // Length codes run from 0 to 8 for classic CAN and from 0 to 15 for CAN FD, where 15
            // means 64 bytes. The loop below therefore draws 64 data bytes whatever the code is.
            f.dlc = int(rng() % (fd ? 16 : 9));
            for (int k = 0; k < 64; ++k)
                f.data.push_back(uint8_t(rng()));
            bus.frame(f).idle(3);
        }
        bus.install();
        for (const fakehost::Change& ch : fakehost::capture().changes) {
            const uint8_t level = uint8_t(ch.levels & 1);
            // A piece can open on the level the previous one ended with. Such an entry is no
            // change on the line and would inflate the count the rates are based on.
            if (!c.levels.empty() && c.levels.back() == level)
                continue;
            // Positions within a piece count from its own start. If the first piece has a tail of
            // 50000, a change at 300 in the second is stored as 50300.
            c.pos.push_back(offset + ch.position);
            c.levels.push_back(level);
        }
        offset += fakehost::capture().tail;
    }
    c.tail = offset;
    return c;
}

// The first call builds both captures, whichever is asked for, so it must come before a timed
// loop. The reference is not const because sampleState moves last.
Capture& capture(bool fd) {
    static Capture classic = build(false);
    static Capture flexible = build(true);
    return fd ? flexible : classic;
}

// Writes the level at position to channel 0 and returns the position of the next change, or -1 if
// there is none or position lies outside 0 to tail. With changes at 0, 100 and 120, a call for 100
// returns 120, and so does one for 110. The list must hold at least one change.
int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = *g_current;
    const size_t n = c.pos.size();
    memset(state, 0, 16);
    if (position < 0 || position > c.tail)
        return -1;
    size_t i = c.last;
    // The usual step of a decoder that asks for the position it was just given: one comparison, no
    // search.
    if (i + 1 < n && c.pos[i + 1] == position) {
        ++i;
    } else if (c.pos[i] > position) {
        // A jump backwards walks down to the last change at or before position, or stops at entry
        // 0.
        while (i > 0 && c.pos[i] > position)
            --i;
    } else {
        while (i + 1 < n && c.pos[i + 1] <= position)
            ++i;
    }
    c.last = i;
    state[0] = c.levels[i];
    return i + 1 < n ? c.pos[i + 1] : -1;
}

int32_t stopCheck(void*, DecodeDataSetting*, int32_t) {
    return 0;
}

// Clears the whole context first, so callers must set flags, report name and report callback after
// this call. Clearing also keeps settings of an earlier run out of the static contexts.
// sampleCount receives the number of changes, while the end of the capture is given in samples.
void initContext(DecodeDataSetting& ctx, int32_t* abortWord, Capture& c) {
    memset(&ctx, 0, sizeof ctx);
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.sampleStateCallback = sampleState;
    ctx.stopCheckCallback = stopCheck;
    ctx.channelCount = 16;
    ctx.sampleCount = int64_t(c.pos.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    ctx.sampleRate = kRate;
    ctx.abortFlag = abortWord;
}

// Loads the plug-in by a path relative to the executable, so the current directory does not
// matter. If loading fails the pointers stay null, and the benchmarks check them before use. The
// handle is kept open until the process ends.
struct Plugin {
    void* handle = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_SetMsgInfo setMsgInfo = nullptr;
    Plugin() {
        char exe[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        // readlink adds no terminating zero, so the length it returns is used. If it fails, "./x"
        // is cut to "." on the next line.
        std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string("./x");
        dir = dir.substr(0, dir.rfind('/'));
        for (const std::string& p : {dir + "/../plugin/x64/VqCan64.so", dir + "/plugin/x64/VqCan64.so"}) {
            handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle)
                break;
        }
        if (handle) {
            analysis = reinterpret_cast<PFN_Analysis>(dlsym(handle, "Analysis"));
            setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(dlsym(handle, "SetMsgInfo"));
        }
    }
};

// state.range(0): 1 for CAN FD traffic; state.range(1): 1 for the automatic rate.
void BM_CanAnalysis(benchmark::State& state) {
    static Plugin p;
    if (!p.analysis) {
        state.SkipWithError("VqCan64.so not found beside the benchmark");
        return;
    }
    const bool fd = state.range(0) != 0;
    Capture& c = capture(fd);
    g_current = &c;
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord, c);
    // CAN_H line, 500 kbit/s, data phase 2 Mbit/s, current layout.
    ctx.settingsFlags = uint16_t(1u << 1 | 1u << 5 | (fd ? 1u << 7 | 3u << 10 : 0u) |
                                 (state.range(1) ? 1u << 3 | 1u << 4 : 0u));
    // The rate in kbit/s sits in the upper 16 bits; the lower half stays 0.
    ctx.settingWords[0] = int32_t(500u << 16);
    int32_t items = 0;
    // The ratio needs rates from separate runs, so the time is also taken here. The capture has
    // been built by now and is not counted.
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Otherwise the first lookup of the next pass would walk back over up to 10^7 entries
        // within the timed loop.
        c.last = 0;
        ctx.progress = 0;
        items = p.analysis(&ctx);
        benchmark::DoNotOptimize(items);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!fd && seconds > 0) {
        // Classic bus: the automatic rate's changes per second over the set rate's.
        static double rates[2] = {0, 0};
        // A later call with more iterations overwrites the slot, so the ratio uses the latest rate
        // of each kind.
        rates[state.range(1) ? 1 : 0] = double(state.iterations()) * double(c.pos.size()) / seconds;
        if (rates[0] > 0 && rates[1] > 0)
            fprintf(stderr, "automatic rate / set rate: %.2f (%.1f M changes/s with it, %.1f M without)\n",
                    rates[1] / rates[0], rates[1] / 1e6, rates[0] / 1e6);
    }
    // The found bit time is compared in samples: 10 MHz / 500 kbit/s = 20. initContext cleared the
    // field, so a value from an earlier call cannot pass.
    if (state.range(1) && ctx.reserved252 != kT)
        state.SkipWithError("the automatic rate did not find 500 kbit/s");
    state.counters["items"] = items;
    state.counters["changes"] = double(c.pos.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
BENCHMARK(BM_CanAnalysis)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Text bytes of one pass; global because the report callback has no context argument, and set to 0
// before each pass.
int64_t g_reportBytes = 0;

int32_t countReport(const char* text, uint32_t length) {
    if (text)
        g_reportBytes += length;
    return 1;
}

// state.range(0): 1 for the binary report, 0 for the text report.
void BM_CanReport(benchmark::State& state) {
    static Plugin p;
    if (!p.analysis || !p.setMsgInfo) {
        state.SkipWithError("VqCan64.so not found beside the benchmark");
        return;
    }
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char folder[] = "/tmp/bench_can_reportXXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = std::string(folder) + "/";
    p.setMsgInfo(VQ_MSG_WORKING_DIRECTORY, dir.c_str());
    const bool binary = state.range(0) != 0;
    Capture& c = capture(false);
    g_current = &c;
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    // Also clears the binary report flag that an earlier call may have left in this static
    // context.
    initContext(ctx, &abortWord, c);
    ctx.settingsFlags = uint16_t(1u << 1 | 1u << 5);
    ctx.settingWords[0] = int32_t(500u << 16);
    ctx.reportTextCallback = countReport;
    strcpy(ctx.reportName, "CANBENCH");
    if (binary)
        ctx.displayFlags |= 0x200;
    int32_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.last = 0;
        ctx.progress = 0;
        g_reportBytes = 0;
        items = p.analysis(&ctx);
        benchmark::DoNotOptimize(items);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Size and clean-up come after the time is taken, so they do not count. The files must be
    // unlinked first, as rmdir removes only an empty folder.
    int64_t fileBytes = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d)) {
            const std::string path = dir + e->d_name;
            struct stat st;
            if (e->d_name[0] != '.' && stat(path.c_str(), &st) == 0) {
                fileBytes = st.st_size;
                unlink(path.c_str());
            }
        }
        closedir(d);
    }
    rmdir(folder);
    static double rates[2] = {0, 0};
    rates[binary ? 1 : 0] = seconds > 0 ? double(state.iterations()) * double(c.pos.size()) / seconds : 0;
    if (rates[0] > 0 && rates[1] > 0)
        fprintf(stderr, "binary report / text report: %.2f (%.1f M changes/s binary, %.1f M text)\n",
                rates[1] / rates[0], rates[1] / 1e6, rates[0] / 1e6);
    state.counters["items"] = items;
    // The text report's size comes from the bytes counted in the callback during the last pass,
    // the binary one's from the file.
    state.counters["report_MB"] = double(binary ? fileBytes : g_reportBytes) / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
BENCHMARK(BM_CanReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The oscilloscope source: a classic bus at 5 samples a bit (2.5 MHz, so
// that 10^7 changes fit a record of 16-bit samples), decoded from a request
// with packing (state.range(0) = 1; it also writes the text report the
// request names), or by Analysis over the same changes alone (0) and with
// that report (2).
constexpr int64_t kDsoT = 5, kDsoRate = 2500000;

Capture& dsoCapture() {
    static Capture c = build(false, kDsoT);
    return c;
}

// Expands the change list into one 16-bit value per sample. Changes at 0, 5 and 15 with levels 1,
// 0, 1 and a tail of 20 fill samples 0-4 with 1, 5-14 with 0 and 15-19 with 1. Samples before a
// first change keep the initial 1, the idle level.
const std::vector<uint16_t>& dsoRecord() {
    static const std::vector<uint16_t> samples = [] {
        const Capture& c = dsoCapture();
        std::vector<uint16_t> s(size_t(c.tail), 1);
        for (size_t i = 0; i < c.pos.size(); ++i) {
            const size_t to = i + 1 < c.pos.size() ? size_t(c.pos[i + 1]) : s.size();
            std::fill(s.begin() + long(c.pos[i]), s.begin() + long(to), uint16_t(c.levels[i]));
        }
        return s;
    }();
    return samples;
}

void BM_CanDso(benchmark::State& state) {
    static Plugin p;
    using DsoAnalysisFn = int32_t (*)(void*, const uint16_t*);
    // p must be initialised before this line. The handle is checked because on Linux dlsym takes a
    // null handle as a search of the global scope.
    static const auto dsoAnalysis =
        p.handle ? reinterpret_cast<DsoAnalysisFn>(dlsym(p.handle, "DsoAnalysis")) : nullptr;
    if (!p.analysis || !dsoAnalysis) {
        state.SkipWithError("VqCan64.so not found beside the benchmark");
        return;
    }
    const bool viaRequest = state.range(0) == 1;
    Capture& c = dsoCapture();
    const std::vector<uint16_t>& samples = dsoRecord();
    std::vector<uint8_t> request(1276, 0);
    // Stores the lowest byte first: 500000 is 0x7A120 and becomes 20 A1 07 00.
    auto put = [&](int offset, uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            request[size_t(offset + i)] = uint8_t(v >> (8 * i));
    };
    put(76, uint64_t(kDsoRate), 8);
    put(84, samples.size(), 4);
    put(252, 1, 4);      // CAN_H
    put(256, 500000, 4); // 500 kbit/s
    g_current = &c;
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    // The context serves the two Analysis runs; the request run passes only the request and the
    // samples.
    initContext(ctx, &abortWord, c);
    // Replaces the 10 MHz set by initContext. At that rate the 5 samples of a bit would mean 2
    // Mbit/s instead of 500 kbit/s.
    ctx.sampleRate = kDsoRate;
    ctx.settingsFlags = uint16_t(1u << 1 | 1u << 5);
    ctx.settingWords[0] = int32_t(500u << 16);
    ctx.reportName[0] = 0;
    if (state.range(0) == 2)
        strcpy(ctx.reportName, "CAN Bus");
    int64_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (viaRequest) {
            dsoAnalysis(request.data(), samples.data());
            // The count is an unsigned 32-bit field, hence the 64-bit items. memcpy reads it from
            // the byte buffer without alignment or aliasing trouble.
            uint32_t packed = 0;
            memcpy(&packed, request.data() + 112, 4);
            items = packed;
        } else {
            c.last = 0;
            ctx.progress = 0;
            items = p.analysis(&ctx);
        }
        benchmark::DoNotOptimize(items);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    static double rates[3] = {0, 0, 0};
    // The argument is also the index here, so it must stay within 0 to 2.
    rates[state.range(0)] = seconds > 0 ? double(state.iterations()) * double(c.pos.size()) / seconds : 0;
    if (rates[0] > 0 && rates[1] > 0 && rates[2] > 0)
        fprintf(stderr,
                "DsoAnalysis with packing / Analysis alone: %.2f (%.1f M changes/s, %.1f M); "
                "/ Analysis with the same report: %.2f (%.1f M)\n",
                rates[1] / rates[0], rates[1] / 1e6, rates[0] / 1e6, rates[1] / rates[2], rates[2] / 1e6);
    state.counters[viaRequest ? "packed" : "items"] = double(items);
    state.counters["samples"] = double(samples.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
// The request run goes last, when both rates it is compared with are known.
BENCHMARK(BM_CanDso)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same changes walked with the sample cursor.
void BM_CanCursorWalk(benchmark::State& state) {
    Capture& c = capture(state.range(0) != 0);
    g_current = &c;
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    initContext(ctx, &abortWord, c);
    for (auto _ : state) {
        c.last = 0;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, c.tail);
        cursor.clearChannels();
        cursor.addChannel(0);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        int64_t edges = 0;
        // Fetches up to 256 changes at a time into the same two buffers until none are left. Only
        // their number is kept, so the loop measures the cursor and the callback alone.
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
            edges += got;
        benchmark::DoNotOptimize(edges);
    }
    // Items are the changes in the capture and not the edges counted, the same basis as in the
    // decode benchmarks.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
}
BENCHMARK(BM_CanCursorWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
