// The MCTP packet decoder from device words to packet records: a generated
// 100 M-word I3C stream (a time word before every protocol word; SMBus-binding
// packets of 1 to 24 payload bytes to the default endpoint addresses, some
// multi-packet messages, plain I2C writes to 50h), fed through the
// "MCTP over SMBus/I2C" row in 8 KiB chunks into a record list, beside the
// word-stream base's plain scan of the same words with the I3C fields in the
// same run. Reports segments per second of both; goal: the decoder at least
// half the scan's rate. The decoder runs twice: without the statistics trees
// and with both trees counting; goal: with them within 1.5x of the time
// without.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kByteTicks = 9;

size_t g_segments = 0;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 512);
    std::mt19937 rng(0x578);
    auto put = [](quint32 bits, quint32 ticks) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto byte = [&put](int b) { put(1u << 12 | quint32(b & 0xFF) << 1, kByteTicks); };
    std::vector<quint8> d;
    int seq = 0;
    while (w.size() < kWords) {
        d.clear();
        const int kind = int(rng() % 8);
        if (kind == 0) {
            d = {0xA0, quint8(rng()), quint8(rng()), quint8(rng())};
        } else {
            const int dest = 0x2C + int(rng() % 32);
            const bool som = kind != 1 || seq == 0;
            const bool eom = kind != 1 || seq == 2;
            d = {quint8(dest << 1),
                 0x0F,
                 0,
                 0x21,
                 0x01,
                 0x1D,
                 0x08,
                 quint8((som ? 0x80 : 0) | (eom ? 0x40 : 0) | (seq & 3) << 4 | 8 | 1)};
            if (som)
                d.push_back(quint8(rng() % 10));
            const int len = 1 + int(rng() % 24);
            for (int i = 0; i < len; ++i)
                d.push_back(quint8(rng()));
            d[2] = quint8(d.size() - 3);
            d.push_back(smbusPec(d.data(), int(d.size())));
            seq = kind == 1 ? (seq + 1) % 3 : 0;
        }
        put(1u << 11, 100);
        for (quint8 b : d)
            byte(b);
        put(1u << 9, 10);
        ++g_segments;
    }
    w.resize(kWords);
    return w;
}

using ScanDecoder = streambench::I2cFamilyScanDecoder;

double g_scanSeconds = 0;

void BM_MCTPStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "MCTP words", stream(), kChunkWords, 10000000);
    std::printf("MCTP stream, base scan: %.2f M segments/s\n", double(g_segments) / g_scanSeconds / 1e6);
}
BENCHMARK(BM_MCTPStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

double g_bestSeconds[2] = {0, 0}; // without, with the statistics

void decodeStream(benchmark::State& state, bool withStats) {
    QTemporaryDir folder;
    registerMCTPOps();
    PAProtocolInstance instance;
    instance.selectProtocol(kMCTPOverSMBusCode);
    static_cast<cPAMCTP_FWData*>(instance.decoder)->setWorkFolder(folder.path());
    // Without statistics objects the decoder counts nothing; they are put
    // back before the instance frees them.
    cProtocolStat* const stats[2] = {instance.stat, instance.stat2};
    if (!withStats)
        instance.stat = instance.stat2 = nullptr;
    PARecordList list, messages;
    streambench::runDecodeTimed(
        state, "MCTP words", stream().size(),
        [&](double* seconds) {
            list.clear();
            messages.clear();
            protocolResetInstance(&instance);
            instance.attachOutputs(&list, nullptr, nullptr, &messages);
            const auto t0 = std::chrono::steady_clock::now();
            streambench::feedChunks(stream(), kChunkWords, [&](const quint32* w, int bytes, int phase) {
                instance.processData(w, bytes, phase);
            });
            *seconds = streambench::secondsSince(t0);
            double& best = g_bestSeconds[withStats ? 1 : 0];
            if (best == 0 || *seconds < best)
                best = *seconds;
            std::printf("MCTP stream%s: %.2f M segments/s; ", withStats ? " with statistics" : "",
                        double(g_segments) / *seconds / 1e6);
            if (withStats && g_bestSeconds[0] > 0)
                std::printf("statistics cost %.2fx (goal <= 1.5x); ", best / g_bestSeconds[0]);
            return quint64(list.size());
        },
        g_scanSeconds, streambench::kScanGoal);
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    instance.stat = stats[0];
    instance.stat2 = stats[1];
}

void BM_MCTPStreamDecode(benchmark::State& state) {
    decodeStream(state, false);
}
void BM_MCTPStreamDecodeStats(benchmark::State& state) {
    decodeStream(state, true);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_MCTPStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
BENCHMARK(BM_MCTPStreamDecodeStats)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
