// DPCD interpretation rows: 10^6 native one-byte reads of the receiver
// capability registers (00000h-0006Fh, each answered with ACK) decoded by the
// DP AUX row with "Show detail in Main Report" on, beside appending as many
// bare records, one at a time under a lock as the decoder hands them out, to
// a record list in the same run. Rates are rows per second; the ratio is the
// decode's over the appends'. Goal: within 3x of the appends' rate.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"

#include <QMutex>
#include <QMutexLocker>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReads = 1000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kBitTicks = 200; // 1 Mbit/s at 200 MHz
constexpr double kGoal = 1.0 / 3.0;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(size_t(kReads) * 24);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto transaction = [&](quint32 gapTicks, std::initializer_list<int> bytes) {
        put(gapTicks + 18 * kBitTicks, 1u << 9);
        for (int b : bytes)
            put(8 * kBitTicks, (1u << 10) | quint32(b & 0xFF));
        put(2 * kBitTicks, 1u << 8);
    };
    for (int i = 0; i < kReads; ++i) {
        const int address = i % 0x70;
        transaction(500 * kBitTicks, {0x90, 0x00, address, 0x00});
        transaction(20 * kBitTicks, {0x00, (i * 37) & 0xFF});
    }
    return w;
}

quint64 g_rows = 0;
double g_appendRate = 0;

// A DP AUX instance with the detail rows on.
void createInstance(PAProtocolInstance& instance) {
    dpAuxCreateInstance(&instance, kDPAUXProtocolCode);
    static_cast<cDP_AUXParam*>(instance.param)->blob().showDetailInMain = 1;
}

// One capture of the stream into list; returns the seconds of the decode alone.
double decodeOnce(PAProtocolInstance& instance, vQListRAM<PAReportRecord>& list) {
    list.clear();
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    streambench::feedChunks(stream(), kChunkWords, [&](const quint32* words, int bytes, int phase) {
        dpAuxProcessData(&instance, words, bytes, phase);
    });
    return streambench::secondsSince(t0);
}

void BM_DpcdRowsDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    createInstance(instance);
    vQListRAM<PAReportRecord> list;
    stream();
    double total = 0;
    for (auto _ : state) {
        total += decodeOnce(instance, list);
        g_rows = list.size();
    }
    const double rate = double(g_rows) * double(state.iterations()) / total;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_rows));
    state.counters["Mrows/s"] = rate / 1e6;
    std::printf("DPCD rows: %d native reads, %llu rows, %.2f M rows/s", kReads, (unsigned long long)g_rows,
                rate / 1e6);
    if (g_appendRate > 0) {
        const double ratio = rate / g_appendRate;
        state.counters["x_append"] = ratio;
        std::printf(", %.2f of the bare appends' rate, %.2f x their time (appends %.2f M rows/s); goal %.2f",
                    ratio, 1 / ratio, g_appendRate / 1e6, kGoal);
    }
    std::printf("\n");
}

// As many bare records as the decode made, appended one by one under a lock.
void BM_DpcdRowsBareAppend(benchmark::State& state) {
    if (g_rows == 0) {
        // The row count of the decode, measured once without timing.
        PAProtocolInstance instance;
        createInstance(instance);
        vQListRAM<PAReportRecord> list;
        decodeOnce(instance, list);
        g_rows = list.size();
    }
    vQListRAM<PAReportRecord> list;
    QMutex lock;
    PAReportRecord r;
    double total = 0;
    for (auto _ : state) {
        list.clear();
        const auto t0 = std::chrono::steady_clock::now();
        for (quint64 i = 0; i < g_rows; ++i) {
            r.timestamp = i;
            QMutexLocker locker(&lock);
            list.append(&r);
        }
        total += streambench::secondsSince(t0);
        benchmark::DoNotOptimize(list.size());
    }
    g_appendRate = double(g_rows) * double(state.iterations()) / total;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_rows));
    state.counters["Mrows/s"] = g_appendRate / 1e6;
    std::printf("bare records: %llu appends, %.2f M rows/s\n", (unsigned long long)g_rows,
                g_appendRate / 1e6);
}

// The appends first, so the decode prints its ratio; the second repetition
// of each runs on the memory the cleared list gave back.
BENCHMARK(BM_DpcdRowsBareAppend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DpcdRowsDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
