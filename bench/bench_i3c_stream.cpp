// The I3C stream decoder on a generated 100 M-word stream (a time word
// before every protocol word; SDR private writes and reads, broadcast and
// direct CCCs with a repeated START, HDR-DDR transfers), fed in the read
// queue's 8 KiB chunks, beside the base decoder's plain scan of the same
// words (fields cut, nothing assembled). Goals: the decoder assembling
// transfers at least a third of the plain scan's rate; with its report rows
// made and appended to a record list, at least a quarter.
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

// The base decoder cutting the same fields and doing nothing with them.
class PlainScan final : public cPAFWData {
public:
    PlainScan() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&a, 0, 1, 0, 0},      {&b, 9, 1, 0, 0}, {&c, 10, 1, 0, 0}, {&d, 11, 1, 0, 0},
            {&e, 12, 1, 0, 0},     {&f, 8, 8, 0, 0}, {&g, 16, 4, 0, 0}, {&m_waveValue, 27, 11, 0, 0},
            {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(a + b + c + d + e + f + g); }
    void emitRecord() override {}
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    quint64 sum = 0;
};

template <typename D> double run(D& d, const std::vector<quint32>& src) {
    const auto t0 = std::chrono::steady_clock::now();
    d.beginCapture(kChunkWords * 4, false, 100000000);
    for (size_t pos = 0; pos < src.size(); pos += kChunkWords) {
        d.resetWordState();
        if (!d.setInput(src.data() + pos, kChunkWords * 4))
            continue;
        for (int r; (r = d.nextWord()) != cPAFWData::kNoWord;)
            if (r == cPAFWData::kProtocolWord)
                d.processWord();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double g_plainSeconds = 0;

void BM_I3CPlainScan(benchmark::State& state) {
    const std::vector<quint32>& src = stream();
    PlainScan d;
    double total = 0;
    for (auto _ : state) {
        total += run(d, src);
        benchmark::DoNotOptimize(d.sum);
    }
    g_plainSeconds = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["Mwords/s"] = double(src.size()) / g_plainSeconds / 1e6;
}
BENCHMARK(BM_I3CPlainScan)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    double total = 0;
    for (auto _ : state) {
        list.clear();
        total += run(d, src);
    }
    state.counters["rows"] = double(list.size());
    const double perRun = total / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["Mwords/s"] = double(src.size()) / perRun / 1e6;
    if (g_plainSeconds > 0) {
        state.counters["x_plain_rate"] = g_plainSeconds / perRun;
        std::printf("I3C %s: %.0f M words/s; plain scan %.0f M words/s; ratio %.2f (goal >= %s)\n",
                    rows ? "rows" : "parts", double(src.size()) / perRun / 1e6,
                    double(src.size()) / g_plainSeconds / 1e6, g_plainSeconds / perRun,
                    rows ? "0.25" : "0.33");
    }
}
BENCHMARK(BM_I3CDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
