#pragma once
// The host side shared by the PA stream benchmarks: the word-stream base's
// plain scan of a word vector in the read queue's chunks (the yardstick), and
// a protocol row's decode of the same words into a record list, each timed
// and reported the same way.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace streambench {

inline double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One plain scan of src with d's word fields; d is a cPAFWData whose
// processWord() folds the fields into its `sum`. Returns the seconds taken.
template <class Scan>
double scanOnce(Scan& d, const std::vector<quint32>& src, int chunkWords, int sampleRate = 200000000) {
    const auto t0 = std::chrono::steady_clock::now();
    d.beginCapture(chunkWords * 4, false, sampleRate);
    for (size_t pos = 0; pos < src.size(); pos += size_t(chunkWords)) {
        const size_t n = std::min<size_t>(size_t(chunkWords), src.size() - pos);
        d.resetWordState();
        if (!d.setInput(src.data() + pos, int(n * 4)))
            continue;
        for (int r; (r = d.nextWord()) != cPAFWData::kNoWord;)
            if (r == cPAFWData::kProtocolWord)
                d.processWord();
    }
    benchmark::DoNotOptimize(d.sum);
    benchmark::DoNotOptimize(d.runningTime());
    return secondsSince(t0);
}

// The scan benchmark's body: returns the seconds of one scan, after printing
// "<what>, base scan: … M words/s".
template <class Scan>
double runScan(benchmark::State& state, const char* what, const std::vector<quint32>& src, int chunkWords,
               int sampleRate = 200000000) {
    Scan d;
    double total = 0;
    for (auto _ : state)
        total += scanOnce(d, src, chunkWords, sampleRate);
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size() * 4));
    state.counters["Mwords/s"] = double(src.size()) / perRun / 1e6;
    std::printf("%s, base scan: %.1f M words/s\n", what, double(src.size()) / perRun / 1e6);
    return perRun;
}

// Every stream decoder's goal: records included, at least half the rate of
// its plain word scan.
constexpr double kScanGoal = 0.5;

using ProcessData = int (*)(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);

// src through process in the read queue's chunks (each passes the words it
// holds), the first with phase 3, then the final call with phase 0.
template <class Process> void feedChunks(const std::vector<quint32>& src, int chunkWords, Process process) {
    int phase = 3;
    for (size_t pos = 0; pos < src.size(); pos += size_t(chunkWords)) {
        const size_t n = std::min<size_t>(size_t(chunkWords), src.size() - pos);
        process(src.data() + pos, int(n * 4), phase);
        phase = 2;
    }
    process(nullptr, 0, 0);
}

// ", 0.40 of the base scan's rate, 2.50 x its time (…); goal 0.50": the
// decoder's rate over the scan's, both ways (scanSeconds 0: not run).
inline void printScanRatio(benchmark::State& state, size_t words, double scanSeconds, double perRun,
                           double goal) {
    if (scanSeconds <= 0 || perRun <= 0)
        return;
    const double ratio = scanSeconds / perRun;
    state.counters["x_scan"] = ratio;
    std::printf(", %.2f of the base scan's rate, %.2f x its time (scan %.1f M words/s); goal %.2f", ratio,
                1 / ratio, double(words) / scanSeconds / 1e6, goal);
}

// A decode per iteration: once(&seconds) sets up, decodes src.size() words
// timing only the decode, and returns the records made. Prints
// "<what>, decoded: …" with the rates and the ratio to the scan.
template <class Once>
void runDecodeTimed(benchmark::State& state, const char* what, size_t words, Once once, double scanSeconds,
                    double goal) {
    double total = 0;
    quint64 records = 0;
    for (auto _ : state) {
        double seconds = 0;
        records = once(&seconds);
        total += seconds;
    }
    const double perRun = total / double(state.iterations());
    const double rate = double(words) / perRun / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(words));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words * 4));
    state.counters["Mwords/s"] = rate;
    state.counters["Mrecords/s"] = double(records) / perRun / 1e6;
    std::printf("%s, decoded: %llu words, %llu records, %.1f M words/s, %.2f M records/s", what,
                (unsigned long long)words, (unsigned long long)records, rate, double(records) / perRun / 1e6);
    printScanRatio(state, words, scanSeconds, perRun, goal);
    std::printf("\n");
}

// One capture of src through process into list (cleared, the instance
// reset first); *seconds is the decode's time, the result the records made.
inline quint64 decodeListOnce(const std::vector<quint32>& src, int chunkWords, PAProtocolInstance& instance,
                              ProcessData process, vQListRAM<PAReportRecord>& list, double* seconds) {
    list.clear();
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    feedChunks(src, chunkWords,
               [&](const quint32* w, int bytes, int phase) { process(&instance, w, bytes, phase); });
    *seconds = secondsSince(t0);
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return quint64(list.size());
}

// A row's decode of src into a record list, a capture per iteration (the
// first fills fresh memory, later ones what the cleared list gave back), with
// its rate against the scan's (scanSeconds 0: not run) and the goal ratio.
inline void runDecode(benchmark::State& state, const char* what, const std::vector<quint32>& src,
                      int chunkWords, PAProtocolInstance& instance, ProcessData process, double scanSeconds,
                      double goal) {
    vQListRAM<PAReportRecord> list;
    runDecodeTimed(
        state, what, src.size(),
        [&](double* seconds) { return decodeListOnce(src, chunkWords, instance, process, list, seconds); },
        scanSeconds, goal);
}

// Decodes src from its start into list until it holds at least `records`
// records (or the words run out).
inline void decodePrefix(const std::vector<quint32>& src, int chunkWords, PAProtocolInstance& instance,
                         ProcessData process, vQListRAM<PAReportRecord>& list, quint64 records) {
    list.clear();
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    int phase = 3;
    for (size_t pos = 0; pos < src.size() && list.size() < records; pos += size_t(chunkWords)) {
        const size_t n = std::min<size_t>(size_t(chunkWords), src.size() - pos);
        process(&instance, src.data() + pos, int(n * 4), phase);
        phase = 2;
    }
    process(&instance, nullptr, 0, 0);
}

// each(record, row) over the first `records` records of list, read in runs
// as the hide worker reads them; returns the sum of what each gave.
template <class Each> qint64 walkRuns(const vQListRAM<PAReportRecord>& list, quint64 records, Each each) {
    qint64 sum = 0;
    const quint64 end = std::min<quint64>(records, list.size());
    for (quint64 r = 0; r < end;) {
        quint64 n = 0;
        const PAReportRecord* run = list.constRun(r, &n);
        for (const quint64 runEnd = std::min(end, r + n); r < runEnd; ++r, ++run)
            sum += each(*run, r);
    }
    return sum;
}

// Appends n bare records (time only) to list per iteration, the yardstick
// of a decoder's rows; prints "bare appends: … M records/s" and returns the
// seconds of one pass.
inline double runBareAppends(benchmark::State& state, vQListRAM<PAReportRecord>& list, quint64 n) {
    double total = 0;
    for (auto _ : state) {
        list.clear();
        PAReportRecord r;
        r.kind = 15;
        const auto t0 = std::chrono::steady_clock::now();
        for (quint64 i = 0; i < n; ++i) {
            r.timestamp = i;
            list.append(&r);
        }
        total += secondsSince(t0);
        benchmark::DoNotOptimize(list.size());
    }
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    state.counters["Mrows/s"] = double(n) / perRun / 1e6;
    std::printf("bare appends: %llu records, %.2f M records/s", (unsigned long long)n,
                double(n) / perRun / 1e6);
    return perRun;
}

// A pass over `records` records per iteration (pass returns what it counted,
// kept from the optimiser); prints "<what>: … M records/s" and, beside a
// base pass's seconds, the ratio of the times and the goal. Returns the
// seconds of one pass.
inline double runRecordPass(benchmark::State& state, const char* what, quint64 records,
                            const std::function<qint64()>& pass, double baseSeconds = 0, double goal = 0) {
    double total = 0;
    qint64 counted = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        counted = pass();
        benchmark::DoNotOptimize(counted);
        total += secondsSince(t0);
    }
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(records));
    state.counters["Mrecords/s"] = double(records) / perRun / 1e6;
    state.counters["counted"] = double(counted);
    std::printf("%s: %.1f M records/s", what, double(records) / perRun / 1e6);
    if (baseSeconds > 0) {
        state.counters["x_read"] = perRun / baseSeconds;
        std::printf(", %.2f times the plain read's time; goal within %.0f", perRun / baseSeconds, goal);
    }
    std::printf("\n");
    return perRun;
}

// The base's word scan with the I2C-family word fields (SMBus, PMBus, the
// I2C side of MCTP), each word's fields summed: the decoders' baseline.
class I2cFamilyScanDecoder final : public cPAFWData {
public:
    I2cFamilyScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&nack, 0, 1, 0, 0},   {&stop, 9, 1, 0, 0},          {&restart, 10, 1, 0, 0},
            {&start, 11, 1, 0, 0}, {&valid, 12, 1, 0, 0},        {&event, 16, 4, 0, 0},
            {&value, 8, 8, 0, 0},  {&m_waveValue, 27, 11, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(nack + stop + restart + start + valid + event + value); }
    void emitRecord() override {}
    int nack = 0, stop = 0, restart = 0, start = 0, valid = 0, event = 0, value = 0;
    quint64 sum = 0;
};

// The base's word scan with the fields of a byte-per-word framing (data
// byte, end, start, valid, a 3-bit error code: USB 1.1, PROFIBUS), each
// word's fields summed.
class ByteFrameScanDecoder final : public cPAFWData {
public:
    ByteFrameScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 7, 8, 0, 0},   {&eop, 8, 1, 0, 0},           {&sop, 9, 1, 0, 0},    {&valid, 10, 1, 0, 0},
            {&error, 13, 3, 0, 0}, {&m_waveValue, 27, 14, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(data + eop + sop + valid + error); }
    void emitRecord() override {}
    int data = 0, eop = 0, sop = 0, valid = 0, error = 0;
    quint64 sum = 0;
};

} // namespace streambench
