// The I3C stream decoder on a generated 100 M-word stream (a time word
// before every protocol word; SDR private writes and reads, broadcast and
// direct CCCs with a repeated START, HDR-DDR transfers), fed in the read
// queue's 8 KiB chunks, beside the base decoder's plain scan of the same
// words (fields cut, nothing assembled). Goal: the decoder with its report
// rows made and appended to a record list at least half the scan's rate.
#include "StreamBenchHost.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 400);
    std::mt19937 rng(31);
    auto put = [&](quint32 bits) {
        w.push_back(0xC0000000u | (40 + (rng() & 15)));
        w.push_back(0x80000000u | bits);
    };
    auto byte = [&](int b, int bit0) { put((1u << 12) | quint32(b & 0xFF) << 1 | quint32(bit0 & 1)); };
    auto tbit = [](int b) { return (__builtin_popcount(unsigned(b & 0xFF)) & 1) ? 0 : 1; };
    while (w.size() < kWords) {
        const int address = 0x08 + int(rng() % 16);
        const int n = 1 + int(rng() % 32);
        put(1u << 11);
        switch (rng() % 4) {
        case 0: // private write
            byte(address << 1, 0);
            for (int i = 0; i < n; ++i) {
                const int b = int(rng() & 0xFF);
                byte(b, tbit(b));
            }
            break;
        case 1: // private read
            byte(address << 1 | 1, 0);
            for (int i = 0; i < n; ++i)
                byte(int(rng()), i + 1 < n);
            break;
        case 2: // GETSTATUS after a repeated START
            byte(0xFC, 0);
            byte(0x90, 1);
            put(1u << 10);
            byte(address << 1 | 1, 0);
            byte(int(rng()), 1);
            byte(int(rng()), 0);
            break;
        default: // HDR-DDR words
            byte(0xFC, 0);
            byte(0x20, 0);
            for (int i = 0; i < n; ++i) {
                byte(int(rng()), i == 0 ? 0 : 1);
                byte(int(rng()), i == 0 ? 1 : 0);
                byte(int(rng() & 1), int(rng() & 1));
            }
            byte(0xC5, 0);
            byte(0x02, 1);
            break;
        }
        put(1u << 9);
    }
    w.resize(kWords);
    return w;
}

// The decoder's word loop over src in the read queue's chunks (each passes
// the words it holds).
template <typename D> double run(D& d, const std::vector<quint32>& src) {
    const auto t0 = std::chrono::steady_clock::now();
    d.beginCapture(kChunkWords * 4, false, 100000000);
    for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
        const size_t n = std::min<size_t>(kChunkWords, src.size() - pos);
        d.resetWordState();
        if (!d.setInput(src.data() + pos, int(n * 4)))
            continue;
        for (int r; (r = d.nextWord()) != cPAFWData::kNoWord;)
            if (r == cPAFWData::kProtocolWord)
                d.processWord();
    }
    return streambench::secondsSince(t0);
}

double g_plainSeconds = 0;

// The base's scan with the same fields (the I2C family's), nothing assembled.
void BM_I3CPlainScan(benchmark::State& state) {
    g_plainSeconds = streambench::runScan<streambench::I2cFamilyScanDecoder>(state, "I3C words", stream(),
                                                                             kChunkWords, 100000000);
}
BENCHMARK(BM_I3CPlainScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The transfer parts alone: rows are not made.
class PartsOnly final : public cPAI3C_FWData {
public:
    PartsOnly() : cPAI3C_FWData(nullptr, 12) {}
    void emitRecord() override {
        I3CTransferSlot& s = transferSlots[curSlot];
        parts += s.symbols.size();
        if (wRestart)
            s.clearContents();
        else
            s.reset();
    }
    quint64 parts = 0;
};

void BM_I3CDecode(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    QTemporaryDir folder; // no custom static addresses
    const bool rows = state.range(0) != 0;
    PartsOnly parts;
    cPAI3C_FWData full(nullptr, 12);
    PARecordList list;
    full.attachOutputs(&list, nullptr, nullptr, nullptr);
    cPAI3C_FWData& d = rows ? static_cast<cPAI3C_FWData&>(full) : parts;
    d.setWorkFolder(folder.path());
    streambench::runDecodeTimed(
        state, rows ? "I3C words (rows)" : "I3C words (transfer parts, no rows)", src.size(),
        [&](double* seconds) {
            list.clear();
            parts.parts = 0;
            *seconds = run(d, src);
            return rows ? quint64(list.size()) : parts.parts;
        },
        g_plainSeconds, streambench::kScanGoal);
}
BENCHMARK(BM_I3CDecode)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
