// The CAN stream decoder from device words to report records: 100 M words
// of a generated bus (the simulated instrument's frame writer: standard and
// extended data and remote frames, ISO CAN FD frames of up to 64 bytes, a
// time word before every byte word), fed in the read queue's 8 KiB chunks
// into a record list with its statistics, beside the word-stream base's
// plain pass over the same words with the CAN fields (no frames, no
// records). Goals: at least 50 M words/s and half the plain pass's rate.
#include "StreamBenchHost.h"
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
    g_plainSeconds = streambench::runScan<PlainPass>(state, "CAN words", stream(), kChunkWords, 100000000);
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
    streambench::runDecodeTimed(
        state, "CAN words", src.size(),
        [&](double* seconds) {
            list.clear();
            stat->rebuild();
            instance.decoder->clearPending();
            instance.decoder->attachOutputs(&list, nullptr, nullptr, nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            streambench::feedChunks(src, kChunkWords, [&](const quint32* w, int bytes, int phase) {
                canProcessData(&instance, w, bytes, phase);
            });
            *seconds = streambench::secondsSince(t0);
            return quint64(list.size());
        },
        g_plainSeconds, streambench::kScanGoal);
    std::printf("CAN stream: %llu frames generated; goal also 50 M words/s\n", (unsigned long long)g_frames);
}
// Repetitions: the first fills fresh memory, the later ones the memory the
// cleared record list gave back (a capture after a capture).
BENCHMARK(BM_CANStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
