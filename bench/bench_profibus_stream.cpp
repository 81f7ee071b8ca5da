// The PROFIBUS telegram decoder from device words to report rows: a
// generated 100 M-word stream (a time word before every character word; a DP
// cycle of SD2 data exchanges of 1 to 32 data units with their responses,
// short acknowledgements, SD1 status requests and replies, SD3 telegrams and
// SD4 tokens, some with a parity or FCS fault), fed through the PROFIBUS row
// in the read queue's 8 KiB chunks into a record list, beside the
// word-stream base's plain scan of the same words with the PROFIBUS fields
// and beside appending as many bare records (time only) to the same kind of
// list in the same run. Goals: at least half the scan's rate, and telegram
// rows within 2x of the bare appends' time.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kCharacterTicks = 11; // 11 bits at 1 sample per bit

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 256);
    std::mt19937 rng(112);
    std::vector<int> t;
    auto put = [&](int error) {
        const size_t n = t.size();
        const size_t faultAt = error ? rng() % n : n;
        for (size_t i = 0; i < n; ++i) {
            quint32 bits = (1u << 10) | quint32(t[i] & 0xFF);
            if (i == 0)
                bits |= 1u << 9;
            if (i + 1 == n)
                bits |= 1u << 8;
            if (i == faultAt)
                bits |= quint32(error) << 11;
            w.push_back(0xC0000000u | kCharacterTicks);
            w.push_back(0x80000000u | bits);
        }
        w.push_back(0xC0000000u | (33 * kCharacterTicks)); // idle before the next telegram
    };
    auto fcs = [&](size_t from) {
        unsigned s = 0;
        for (size_t i = from; i < t.size(); ++i)
            s += unsigned(t[i]);
        t.push_back(int(s & 0xFF));
        t.push_back(0x16);
    };
    while (w.size() < kWords) {
        const int slave = 3 + int(rng() % 60);
        const int error = rng() % 256 == 0 ? int(1 + rng() % 2) : 0;
        const int kind = int(rng() % 8);
        t.clear();
        if (kind < 4) { // data exchange and its response
            const int n = 1 + int(rng() % 32);
            t = {0x68, n + 3, n + 3, 0x68, slave, 0x02, 0x7D};
            for (int i = 0; i < n; ++i)
                t.push_back(int(rng() & 0xFF));
            fcs(4);
            put(error);
            t.clear();
            t = {0x68, n + 3, n + 3, 0x68, 0x02, slave, 0x08};
            for (int i = 0; i < n; ++i)
                t.push_back(int(rng() & 0xFF));
            fcs(4);
            put(0);
        } else if (kind == 4) { // status request, short acknowledgement
            t = {0x10, slave, 0x02, 0x49};
            fcs(1);
            put(error);
            t = {0xE5};
            put(0);
        } else if (kind == 5) {
            t = {0xA2, slave, 0x02, 0x4C};
            for (int i = 0; i < 8; ++i)
                t.push_back(int(rng() & 0xFF));
            fcs(1);
            put(error);
        } else { // token
            t = {0xDC, 0x02, 0x01, 0x16};
            put(error);
        }
    }
    w.resize(kWords);
    return w;
}

// One record list for both sides, filled once untimed first: both then
// append into the memory the cleared list gave back, and neither pays for
// the first touch of fresh pages.
vQListRAM<PAReportRecord>& sharedList() {
    static vQListRAM<PAReportRecord> list;
    return list;
}

quint64 g_rows = 0;
double g_decodeSeconds = 0;
double g_scanSeconds = 0;

void BM_ProfiBusStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<streambench::ByteFrameScanDecoder>(state, "PROFIBUS words", stream(),
                                                                            kChunkWords, 1000000);
}
BENCHMARK(BM_ProfiBusStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ProfiBusStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    profiBusCreateInstance(&instance, kProfiBusProtocolCode);
    static_cast<cProfiBusParam*>(instance.param)->blob().header.sampleRate = 1000000;
    vQListRAM<PAReportRecord>& list = sharedList();
    auto once = [&](double* seconds) {
        return streambench::decodeListOnce(src, kChunkWords, instance, profiBusProcessData, list, seconds);
    };
    double warm = 0;
    g_rows = once(&warm); // untimed: the list's memory
    streambench::runDecodeTimed(
        state, "PROFIBUS words", src.size(),
        [&](double* seconds) {
            g_rows = once(seconds);
            g_decodeSeconds = *seconds;
            return g_rows;
        },
        g_scanSeconds, streambench::kScanGoal);
}
BENCHMARK(BM_ProfiBusStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ProfiBusBareAppends(benchmark::State& state) {
    const quint64 n = g_rows ? g_rows : 50000000;
    const double perRun = streambench::runBareAppends(state, sharedList(), n);
    if (g_decodeSeconds > 0)
        std::printf("; telegram rows take %.2fx their time (goal: at most 2)", g_decodeSeconds / perRun);
    std::printf("\n");
}
BENCHMARK(BM_ProfiBusBareAppends)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
