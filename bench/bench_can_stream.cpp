// The CAN stream decoder from device words to report records: 100 M words
// of a generated bus (the simulated instrument's frame writer: standard and
// extended data and remote frames, ISO CAN FD frames of up to 64 bytes, a
// time word before every byte word), fed in the read queue's 8 KiB chunks
// into a record list with its statistics, beside the word-stream base's
// plain pass over the same words with the CAN fields (no frames, no
// records). Goal: at least 50 M words/s.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"
#include "platform/devrt/PaCANWords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;

quint64 g_frames = 0;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 1024);
    std::vector<uint32_t> out;
    out.reserve(kWords + 1024);
    vqsim::CanWordWriter writer{&out, 100000000, 200, 50, true};
    std::mt19937 rng(104);
    uint64_t atNs = 0;
    while (out.size() < kWords) {
        vqsim::CanSimFrame f;
        const unsigned pick = rng() % 10;
        f.extended = rng() % 10 < 3;
        // A bus of 64 standard and 64 extended identifiers.
        f.id = f.extended ? 0x18DA0000u + (rng() % 64) * 0x101 : 0x100 + rng() % 64;
        f.remote = pick == 0;
        f.fd = pick >= 8;
        f.dlc = uint8_t(f.fd ? 9 + rng() % 7 : rng() % 9);
        f.data.resize(64);
        for (uint8_t& b : f.data)
            b = uint8_t(rng());
        f.crc = rng() & (f.fd ? 0x1FFFFF : 0x7FFF);
        f.stuffCount = uint8_t(rng() & 7);
        f.atNs = atNs;
        writer.frame(f);
        atNs += 300000;
        ++g_frames;
    }
    out.resize(kWords);
    w.assign(out.begin(), out.end());
    return w;
}

// The word-stream base with the CAN fields and nothing behind them.
class PlainPass final : public cPAFWData {
public:
    PlainPass() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&byte, 7, 8, 0, 0},   {&end, 8, 1, 0, 0},           {&start, 9, 1, 0, 0},  {&valid, 10, 1, 0, 0},
            {&event, 14, 4, 0, 0}, {&m_waveValue, 27, 12, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(byte + end + start + valid + event); }
    void emitRecord() override {}
    int byte = 0, end = 0, start = 0, valid = 0, event = 0;
    quint64 sum = 0;
};

double g_plainSeconds = 0;

void BM_CANStreamPlainPass(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PlainPass d;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.beginCapture(kChunkWords * 4, false, 100000000);
        for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
            const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
            d.resetWordState();
            if (!d.setInput(src.data() + pos, int(n * 4)))
                continue;
            for (;;) {
                const int r = d.nextWord();
                if (r == cPAFWData::kProtocolWord)
                    d.processWord();
                else if (r == cPAFWData::kNoWord)
                    break;
            }
        }
        benchmark::DoNotOptimize(d.sum);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_plainSeconds = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["Mwords/s"] = double(src.size()) / g_plainSeconds / 1e6;
    std::printf("Base decoder plain pass: %llu words, %.1f M words/s\n", (unsigned long long)src.size(),
                double(src.size()) / g_plainSeconds / 1e6);
}
BENCHMARK(BM_CANStreamPlainPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CANStreamDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PAProtocolInstance instance;
    instance.mainColumns = new PAReportColumns(kCANColumns);
    auto* param = new cCANParam;
    auto* stat = new cCANStat(&instance);
    instance.param = param;
    instance.stat = stat;
    instance.decoder = new cPACAN_FWData(&instance, instance.mainColumns->count(), param, stat);
    param->setCanFd(true);
    param->setDataPhaseRate(2000);
    vQListRAM<PAReportRecord> list;
    double total = 0;
    quint64 records = 0;
    for (auto _ : state) {
        list.clear();
        stat->rebuild();
        instance.decoder->clearPending();
        instance.decoder->attachOutputs(&list, nullptr, nullptr, nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        int phase = 3;
        for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
            const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
            canProcessData(&instance, src.data() + pos, int(n * 4), phase);
            phase = 2;
        }
        canProcessData(&instance, nullptr, 0, 0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        records = list.size();
    }
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["Mwords/s"] = double(src.size()) / perRun / 1e6;
    state.counters["Mrecords/s"] = double(records) / perRun / 1e6;
    std::printf("CAN stream: %llu words, %llu records (%llu frames), %.1f M words/s, %.2f M records/s",
                (unsigned long long)src.size(), (unsigned long long)records, (unsigned long long)g_frames,
                double(src.size()) / perRun / 1e6, double(records) / perRun / 1e6);
    if (g_plainSeconds > 0)
        std::printf(", %.2f x the time of the base decoder's plain pass", perRun / g_plainSeconds);
    std::printf("; goal 50 M words/s\n");
}
// Repetitions: the first fills fresh memory, the later ones the memory the
// cleared record list gave back (a capture after a capture).
BENCHMARK(BM_CANStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
