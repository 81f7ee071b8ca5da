// The MCTP packet decoder from device words to packet records: a generated
// 100 M-word I3C stream (a time word before every protocol word; SMBus-binding
// packets of 1 to 24 payload bytes to the default endpoint addresses, some
// multi-packet messages, plain I2C writes to 50h), fed through the
// "MCTP over SMBus/I2C" row in 8 KiB chunks into a record list, beside the
// word-stream base's plain scan of the same words with the I3C fields in the
// same run. Reports segments per second of both; goal: the decoder at least
// a tenth of the scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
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

double g_scanSegmentsPerSecond = 0;

void BM_MCTPStreamScan(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    ScanDecoder d;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.beginCapture(kChunkWords * 4, false, 10000000);
        for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
            const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
            d.resetWordState();
            if (!d.setInput(src.data() + pos, int(n * 4)))
                continue;
            d.forEachProtocolWord([&d] { d.processWord(); });
        }
        benchmark::DoNotOptimize(d.sum);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double seconds = total / double(state.iterations());
    g_scanSegmentsPerSecond = double(g_segments) / seconds;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_segments));
    state.counters["Msegments/s"] = g_scanSegmentsPerSecond / 1e6;
    std::printf("MCTP stream, base scan: %.2f M segments/s (%.1f M words/s)\n", g_scanSegmentsPerSecond / 1e6,
                double(src.size()) / seconds / 1e6);
}
BENCHMARK(BM_MCTPStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MCTPStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    QTemporaryDir folder;
    double total = 0;
    quint64 records = 0;
    for (auto _ : state) {
        registerMCTPOps();
        PAProtocolInstance instance;
        instance.selectProtocol(kMCTPOverSMBusCode);
        static_cast<cPAMCTP_FWData*>(instance.decoder)->setWorkFolder(folder.path());
        PARecordList list, messages;
        instance.attachOutputs(&list, nullptr, nullptr, &messages);
        const auto t0 = std::chrono::steady_clock::now();
        int phase = 3;
        for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
            const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
            instance.processData(src.data() + pos, int(n * 4), phase);
            phase = 2;
        }
        instance.processData(nullptr, 0, 0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        records = list.size();
        instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    }
    const double seconds = total / double(state.iterations());
    const double rate = double(g_segments) / seconds;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_segments));
    state.counters["Msegments/s"] = rate / 1e6;
    std::printf(
        "MCTP stream, decoded: %.2f M segments/s into %llu records; %.3f of the scan's rate (goal: at "
        "least 0.1)\n",
        rate / 1e6, static_cast<unsigned long long>(records),
        g_scanSegmentsPerSecond > 0 ? rate / g_scanSegmentsPerSecond : 0.0);
}
BENCHMARK(BM_MCTPStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
