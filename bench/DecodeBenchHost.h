// The host side the plug-in decode benchmarks share: a capture kept as the
// positions of its level changes, the sample-state callback a host answers
// with, the decode context, a plug-in loaded from beside the benchmark, and
// the floors a decode is measured against: the bare callback scan (the one
// the ratios are read against) and the sample-cursor walk (the framework's).
#pragma once

#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace benchhost {

template <class Level> struct LevelCapture {
    std::vector<int64_t> pos;
    std::vector<Level> levels; // line levels, one bit per channel
    int64_t tail = 0;
    size_t last = 0; // where the last callback ended

    // A repeated level is no change; two changes at one position keep the later level.
    void set(int64_t t, Level v) {
        if (!levels.empty() && levels.back() == v)
            return;
        if (!pos.empty() && pos.back() == t) {
            levels.back() = v;
            return;
        }
        pos.push_back(t);
        levels.push_back(v);
    }
};
// Eight lines; a bus of more takes a wider level (LevelCapture<uint16_t>).
struct ChangeCapture : LevelCapture<uint8_t> {};

// A two-wire bus (SCL bit 0, SDA bit 1) written into a capture: START,
// repeated START, bytes with their acknowledge and STOP at half a clock
// period of `half` samples, SDA set 10 samples after the clock falls.
struct TwoWireWriter {
    ChangeCapture& c;
    int64_t half;
    int64_t t = 0;
    int scl = 1, sda = 1;

    void set() { c.set(t, uint8_t(scl | sda << 1)); }
    void clock(int bit) {
        t += 10;
        sda = bit;
        set();
        t += half - 10;
        scl = 1;
        set();
        t += half;
        scl = 0;
        set();
    }
    void byte(uint32_t v, int ack) {
        for (int i = 7; i >= 0; --i)
            clock(int(v >> i) & 1);
        clock(ack);
    }
    void start() {
        if (!scl) { // repeated START: release SDA, raise SCL
            t += 10;
            sda = 1;
            set();
            t += half - 10;
            scl = 1;
            set();
        }
        t += half;
        sda = 0;
        set();
        t += half;
        scl = 0;
        set();
    }
    void stop() {
        t += 10;
        sda = 0;
        set();
        t += half;
        scl = 1;
        set();
        t += half;
        sda = 1;
        set();
    }
};

// SampleStateCallback as a host answers it: fast for nearby positions. Any
// capture with ChangeCapture's members serves (levels of any width up to 64).
template <class Capture> inline int64_t answerSampleState(Capture& c, int64_t position, uint8_t state[16]) {
    const size_t n = c.pos.size();
    if (position < 0 || position > c.tail) {
        memset(state, 0, 16);
        return -1;
    }
    size_t i = c.last;
    if (i + 1 < n && c.pos[i + 1] == position) {
        ++i; // a walk asks for the record the last call named
    } else if (c.pos[i] > position) {
        while (i > 0 && c.pos[i] > position)
            --i;
    } else {
        while (i + 1 < n && c.pos[i + 1] <= position)
            ++i;
    }
    c.last = i;
    // The whole 128-bit record in one store, as a host copies its sample record.
    const uint64_t record[2] = {uint64_t(c.levels[i]), 0};
    memcpy(state, record, 16);
    return i + 1 < n ? c.pos[i + 1] : -1;
}

// The last report section of `reportName`: no host reads and unlinks it here.
inline void dropReportSection(const char* reportName) {
    shm_unlink((std::string(VQ_REPORT_SECTION_PREFIX) + reportName).c_str());
}

// One row of the table bench/run.sh prints over every plug-in: the rates
// (M units/s, 0 where not measured) appended to the file SXA_BENCH_TABLE names.
inline void tableRow(const char* name, const char* unit, double decode, double walk, double scan,
                     double report) {
    const char* path = getenv("SXA_BENCH_TABLE");
    if (!path || !*path || !name || (decode <= 0 && report <= 0))
        return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%s\t%s\t%.1f\t%.1f\t%.1f\t%.1f\n", name, unit, decode / 1e6, walk / 1e6, scan / 1e6,
                report / 1e6);
        fclose(f);
    }
}

inline int32_t neverStop(void*, DecodeDataSetting*, int32_t) {
    return 0;
}

template <class Capture>
inline void initDecodeContext(DecodeDataSetting& ctx, const Capture& c, SampleStateCallback answer,
                              int64_t sampleRate, int32_t* abortWord) {
    memset(&ctx, 0, sizeof ctx);
    ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
    ctx.sampleStateCallback = answer;
    ctx.stopCheckCallback = neverStop;
    ctx.channelCount = 16;
    ctx.sampleCount = int64_t(c.pos.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    ctx.sampleRate = sampleRate;
    ctx.abortFlag = abortWord;
}

// The plug-in as the program finds it: in plugin/x64 beside or above the binary.
struct DecodePlugin {
    void* handle = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;

    explicit DecodePlugin(const char* fileName) {
        char exe[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string("./x");
        dir = dir.substr(0, dir.rfind('/'));
        for (const std::string& p : {dir + "/../plugin/x64/" + fileName, dir + "/plugin/x64/" + fileName}) {
            handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle)
                break;
        }
        if (!handle)
            return;
        analysis = reinterpret_cast<PFN_Analysis>(dlsym(handle, "Analysis"));
        defaults = reinterpret_cast<PFN_DefaultSettings>(dlsym(handle, "DefaultSettings"));
    }
};

// Every change of the given channels walked with the sample cursor; returns the changes seen.
inline int64_t walkChanges(DecodeDataSetting& ctx, int64_t tail, std::initializer_list<int> channels) {
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, tail);
    cursor.clearChannels();
    for (int ch : channels)
        cursor.addChannel(ch);
    uint8_t st[16];
    cursor.seek(0, st);
    int64_t positions[256];
    uint8_t states[256][16];
    int64_t changes = 0;
    for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;)
        changes += got;
    return changes;
}

// The floor every decode ratio is read against, the bare callback scan:
// every change of c read once through the context's sample-state callback as
// a plug-in reaches it (through the pointer, so the host's answer is a call,
// not inlined into the loop), the whole 16-byte state read at each change.
// Returns the changes scanned per second.
template <class Capture>
inline double runCallbackScan(benchmark::State& state, DecodeDataSetting& ctx, Capture& c) {
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        SampleStateCallback fetchState = ctx.sampleStateCallback;
        benchmark::DoNotOptimize(fetchState);
        alignas(16) uint8_t st[16];
        uint64_t seen = 0;
        int64_t changes = 0;
        for (int64_t p = 0; p >= 0; ++changes) {
            p = fetchState(p, st);
            uint64_t lo, hi;
            memcpy(&lo, st, 8);
            memcpy(&hi, st + 8, 8);
            seen ^= lo ^ hi;
        }
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(changes);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    return s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
}

// The cursor-walk baseline's body: every change of `channels` in c walked
// once an iteration; returns the changes walked per second.
template <class Capture>
inline double runCursorWalk(benchmark::State& state, DecodeDataSetting& ctx, Capture& c,
                            std::initializer_list<int> channels) {
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        benchmark::DoNotOptimize(walkChanges(ctx, c.tail, channels));
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    return s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
}

// The rates runDecodeBesideWalk measured, changes per second.
struct DecodeWalkRates {
    double decode = 0, walk = 0;
};

// The plug-in's Analysis and the cursor walk of `channels` in the same
// iterations, one after the other, so that both meet the same load of a
// shared machine; each rate is its fastest run's. Counters decode_Mchanges_s,
// walk_Mchanges_s, ratio (decode over walk) and items; the ratio is printed
// under `name`.
template <class Capture>
inline DecodeWalkRates runDecodeBesideWalk(benchmark::State& state, PFN_Analysis analysis,
                                           DecodeDataSetting& ctx, DecodeDataSetting& walkCtx, Capture& c,
                                           std::initializer_list<int> channels, const char* name) {
    const double changes = double(c.pos.size());
    const auto timed = [changes](double* best, auto pass) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 0 && changes / s > *best)
            *best = changes / s;
    };
    double decodeRate = 0, walkRate = 0;
    int32_t items = 0;
    for (auto _ : state) {
        c.last = 0;
        timed(&walkRate, [&] { benchmark::DoNotOptimize(walkChanges(walkCtx, c.tail, channels)); });
        c.last = 0;
        ctx.progress = 0;
        timed(&decodeRate, [&] { items = analysis(&ctx); });
        benchmark::DoNotOptimize(items);
    }
    state.counters["decode_Mchanges_s"] = decodeRate / 1e6;
    state.counters["walk_Mchanges_s"] = walkRate / 1e6;
    state.counters["ratio"] = walkRate > 0 ? decodeRate / walkRate : 0;
    state.counters["items"] = items;
    if (walkRate > 0)
        fprintf(stderr, "%s decode / cursor walk, interleaved (fastest runs): %.2f\n", name,
                decodeRate / walkRate);
    tableRow(name, "changes", decodeRate, walkRate, 0, 0);
    return DecodeWalkRates{decodeRate, walkRate};
}

// A decode's rate beside its floors over the same capture, in the same unit:
// the bare callback scan (runCallbackScan, the floor the interface allows)
// and the framework's cursor walk (runCursorWalk). Each ratio is the decode's
// rate over the floor's (below 1 is slower), printed once both have run.
class DecodeWalkRatio {
public:
    DecodeWalkRatio(const char* name, const char* unit) : m_name(name), m_unit(unit) {}
    ~DecodeWalkRatio() { tableRow(m_name, m_unit, m_decode, m_walk, m_scan, m_report); }
    DecodeWalkRatio(const DecodeWalkRatio&) = delete;
    DecodeWalkRatio& operator=(const DecodeWalkRatio&) = delete;
    // The decode with its report written, for the table.
    void setReport(double rate) { m_report = rate; }
    void setDecode(double rate) {
        m_decode = rate;
        print();
    }
    void setWalk(double rate) {
        m_walk = rate;
        print();
    }
    void setScan(double rate) {
        m_scan = rate;
        print();
    }

private:
    void print() const {
        if (m_decode > 0 && m_walk > 0)
            fprintf(
                stderr,
                "%s decode / cursor walk: %.2f (%.0f M %s/s decoded, %.0f M walked; walk / decode %.2f)\n",
                m_name, m_decode / m_walk, m_decode / 1e6, m_unit, m_walk / 1e6, m_walk / m_decode);
        if (m_scan > 0 && m_decode > 0 && m_walk > 0)
            fprintf(stderr, "%s over the bare callback scan (%.0f M %s/s): decode %.2f, cursor walk %.2f\n",
                    m_name, m_scan / 1e6, m_unit, m_decode / m_scan, m_walk / m_scan);
    }
    const char* m_name;
    const char* m_unit;
    double m_decode = 0, m_walk = 0, m_scan = 0, m_report = 0;
};

// A hash of the first `items` items the last Analysis published (codes and
// positions), so that two builds of a decoder can be shown to agree; 0 when
// none were published.
inline uint32_t itemChecksum(const DecodeDataSetting& ctx, int64_t items) {
    if (!ctx.resultCodes || !ctx.resultPositions)
        return 0;
    uint64_t h = 1469598103934665603ull;
    for (int64_t i = 0; i < items; ++i) {
        h = (h ^ ctx.resultCodes[i]) * 1099511628211ull;
        h = (h ^ uint64_t(ctx.resultPositions[i])) * 1099511628211ull;
    }
    return uint32_t(h ^ (h >> 32));
}

// The Analysis export over the whole capture once an iteration, on ctx as
// the caller set it up; returns the changes decoded per second and puts the
// items of the last run in the state's "items" counter.
template <class Capture>
inline double runAnalysis(benchmark::State& state, PFN_Analysis analysis, DecodeDataSetting& ctx,
                          Capture& c) {
    int32_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        ctx.progress = 0;
        items = analysis(&ctx);
        benchmark::DoNotOptimize(items);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["items"] = items;
    state.counters["checksum"] = itemChecksum(ctx, items);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.pos.size()));
    return s > 0 ? double(runs) * double(c.pos.size()) / s : 0;
}

// The frame of a plug-in Analysis benchmark over the LevelCapture that
// `capture` returns: the host's answer to the sample-state callback, the decode
// context set up afresh (sample rate `rate`), the plug-in loaded once from
// beside the benchmark, and the decode's rate beside the cursor walk's,
// their ratio printed under `name`.
template <auto capture> class AnalysisBench {
public:
    AnalysisBench(const char* name, const char* pluginFile, int64_t rate, const char* unit = "changes")
        : m_ratio(name, unit), m_file(pluginFile), m_rate(rate) {}

    static int64_t answer(int64_t position, uint8_t state[16]) {
        return answerSampleState(capture(), position, state);
    }
    void init(DecodeDataSetting& ctx) { initDecodeContext(ctx, capture(), answer, m_rate, &m_abort); }
    DecodePlugin& plugin() {
        if (!m_plugin)
            m_plugin = std::make_unique<DecodePlugin>(m_file);
        return *m_plugin;
    }
    // ctx set up and, with `withDefaults`, given the plug-in's defaults;
    // false, the benchmark skipped, when the plug-in or its exports are missing.
    bool initPlugin(benchmark::State& state, DecodeDataSetting& ctx, bool withDefaults = true) {
        DecodePlugin& p = plugin();
        if (!p.analysis || (withDefaults && !p.defaults)) {
            state.SkipWithError((std::string(m_file) + " not found beside the benchmark").c_str());
            return false;
        }
        init(ctx);
        if (withDefaults)
            p.defaults(&ctx);
        return true;
    }
    // The plug-in's Analysis (or `analysis`) on ctx; its rate, which the ratio takes too.
    double decode(benchmark::State& state, DecodeDataSetting& ctx, PFN_Analysis analysis = nullptr) {
        const double rate = runAnalysis(state, analysis ? analysis : plugin().analysis, ctx, capture());
        m_ratio.setDecode(rate);
        return rate;
    }
    // The plug-in's Analysis on ctx with its report written (a report named,
    // as a decoded row names one); its rate goes to the table's report column.
    double decodeWithReport(benchmark::State& state, DecodeDataSetting& ctx, const char* reportName,
                            PFN_Analysis analysis = nullptr) {
        snprintf(ctx.reportName, sizeof ctx.reportName, "%s", reportName);
        const double rate = runAnalysis(state, analysis ? analysis : plugin().analysis, ctx, capture());
        m_ratio.setReport(rate);
        dropReportSection(reportName);
        return rate;
    }
    // The baseline: every change of `channels` walked with the sample cursor.
    void walk(benchmark::State& state, DecodeDataSetting& ctx, std::initializer_list<int> channels) {
        m_ratio.setWalk(runCursorWalk(state, ctx, capture(), channels));
    }
    void walk(benchmark::State& state, std::initializer_list<int> channels) {
        init(m_walkContext);
        walk(state, m_walkContext, channels);
    }
    // The floor: every change read once through the bare callback.
    void scan(benchmark::State& state) {
        init(m_walkContext);
        m_ratio.setScan(runCallbackScan(state, m_walkContext, capture()));
    }
    DecodeWalkRatio& ratio() { return m_ratio; }

private:
    DecodeWalkRatio m_ratio;
    const char* m_file;
    int64_t m_rate;
    int32_t m_abort = 0;
    std::unique_ptr<DecodePlugin> m_plugin;
    DecodeDataSetting m_walkContext{};
};

// A second-generation decoder over the whole capture once an iteration, on
// params as loadDefaults leaves them, with its report when `withReport`;
// returns the samples decoded per second (the capture spans `samples`) and
// puts the items of the last run in the state's "items" counter.
template <class Decoder, class Params>
double runGen2Decode(benchmark::State& state, DecodeDataSetting& ctx, ChangeCapture& c, int64_t samples,
                     void (*loadDefaults)(Params*), bool withReport = false) {
    Params params;
    vqplugin::fromContext(&ctx, &params);
    loadDefaults(&params);
    vqplugin::setCurrentContext(&ctx);
    Decoder dec;
    int64_t items = 0;
    const auto t0 = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        c.last = 0;
        dec.codes.reset();
        dec.positions.reset();
        dec.decode(&params);
        dec.codes.finish();
        dec.positions.finish();
        if (withReport)
            dec.buildReport(&params);
        items = dec.codes.count();
        benchmark::DoNotOptimize(items);
        ++runs;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["items"] = double(items);
    state.SetItemsProcessed(int64_t(state.iterations()) * samples);
    return s > 0 ? double(runs) * double(samples) / s : 0;
}

// A second-generation decoder beside the cursor walk over the same capture:
// the bodies of both benchmarks, and the ratio of their sample rates printed
// once both have run.
template <class Decoder, class Params> class Gen2DecodeVsWalk {
public:
    Gen2DecodeVsWalk(const char* name, ChangeCapture& (*capture)(), SampleStateCallback answer, int64_t rate,
                     int64_t samples, void (*loadDefaults)(Params*))
        : m_ratio(name, "samples"), m_capture(capture), m_answer(answer), m_rate(rate), m_samples(samples),
          m_loadDefaults(loadDefaults) {}

    void decode(benchmark::State& state) {
        initDecodeContext(m_ctx, m_capture(), m_answer, m_rate, &m_abort);
        m_ratio.setDecode(runGen2Decode<Decoder>(state, m_ctx, m_capture(), m_samples, m_loadDefaults));
    }
    // The decode with its report written under `reportName`, for the table.
    void decodeWithReport(benchmark::State& state, const char* reportName) {
        initDecodeContext(m_ctx, m_capture(), m_answer, m_rate, &m_abort);
        snprintf(m_ctx.reportName, sizeof m_ctx.reportName, "%s", reportName);
        m_ratio.setReport(runGen2Decode<Decoder>(state, m_ctx, m_capture(), m_samples, m_loadDefaults, true));
        dropReportSection(reportName);
    }
    // Baseline: every change of the line walked with the sample cursor.
    void walk(benchmark::State& state) {
        initDecodeContext(m_ctx, m_capture(), m_answer, m_rate, &m_abort);
        const double changesPerSecond = runCursorWalk(state, m_ctx, m_capture(), {0});
        state.SetItemsProcessed(int64_t(state.iterations()) * m_samples);
        m_ratio.setWalk(changesPerSecond * double(m_samples) / double(m_capture().pos.size()));
    }

private:
    DecodeWalkRatio m_ratio;
    ChangeCapture& (*m_capture)();
    SampleStateCallback m_answer;
    int64_t m_rate, m_samples;
    void (*m_loadDefaults)(Params*);
    DecodeDataSetting m_ctx{};
    int32_t m_abort = 0;
};

} // namespace benchhost
