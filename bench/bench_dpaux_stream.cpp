// The DisplayPort AUX stream decoder from device words to report records: a
// generated 100 M-word stream (a time word before every protocol word; native
// reads and writes with ACK and DEFER replies, sideband messages written into
// the message buffer, I2C-over-AUX EDID reads, now and then a wake pair, an
// HPD pulse and a read of a whole EDID block, with HPD captured), fed through the
// DP AUX row in the read queue's 8 KiB chunks into a record list, beside the
// word-stream base's plain scan of the same words with the DP AUX fields in
// the same run. Goal: at least half the scan's rate.
// The record filter's test over 10^6 of the decoded records, run by run as the
// hide worker asks (after its prepare), beside a plain read of the cells it reads. Goal: within
// twice the read's time.
#include "StreamBenchHost.h"
#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr size_t kWords = 100000000;
constexpr int kChunkWords = 2048;
constexpr quint32 kBitTicks = 200; // 1 Mbit/s at 200 MHz

const std::vector<quint32>& stream() {
    static std::vector<quint32> w;
    if (!w.empty())
        return w;
    w.reserve(kWords + 256);
    std::mt19937 rng(69);
    auto put = [&](quint32 ticks, quint32 bits) {
        w.push_back(0xC0000000u | ticks);
        w.push_back(0x80000000u | bits);
    };
    auto transaction = [&](quint32 gapTicks, const std::vector<int>& bytes) {
        put(gapTicks + 18 * kBitTicks, 1u << 9);
        for (int b : bytes)
            put(8 * kBitTicks, (1u << 10) | quint32(b & 0xFF));
        put(2 * kBitTicks, 1u << 8);
    };
    // A whole EDID base block, read 16 bytes a reply in order, and a
    // REMOTE_DPCD_WRITE sideband message written 16 bytes at a time.
    std::vector<int> edid = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    while (edid.size() < 128)
        edid.push_back(int(rng() & 0xFF));
    std::vector<int> sideband = {0x10, 0x38, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x30};
    while (sideband.size() < 3 + 0x38)
        sideband.push_back(int(rng() & 0xFF));
    size_t sidebandAt = 0;
    std::vector<int> request(4), reply;
    while (w.size() < kWords) {
        const unsigned pick = rng() % 16;
        const int address = int(rng() % 0x700);
        const int length = 1 + int(rng() % 16);
        if (pick < 10) { // native read
            request = {0x90 | (address >> 16), (address >> 8) & 0xFF, address & 0xFF, length - 1};
            reply = {rng() % 8 == 0 ? 0x20 : 0x00};
            if (reply[0] == 0)
                for (int i = 0; i < length; ++i)
                    reply.push_back(int(rng() & 0xFF));
        } else if (pick < 12) { // native write
            request = {0x80 | (address >> 16), (address >> 8) & 0xFF, address & 0xFF, length - 1};
            for (int i = 0; i < length; ++i)
                request.push_back(int(rng() & 0xFF));
            reply = {0x00};
        } else if (pick < 13) { // a sideband write into the message buffer
            const size_t n = std::min<size_t>(16, sideband.size() - sidebandAt);
            request = {0x80, 0x10, int(sidebandAt), int(n) - 1};
            request.insert(request.end(), sideband.begin() + sidebandAt, sideband.begin() + sidebandAt + n);
            sidebandAt = (sidebandAt + n) % sideband.size();
            reply = {0x00};
        } else { // an EDID piece
            request = {0x50, 0x00, 0x50, 0x0F};
            reply = {0x00};
            for (int i = 0; i < 16; ++i)
                reply.push_back(int(rng() & 0xFF));
        }
        transaction(500 * kBitTicks, request);
        transaction(20 * kBitTicks, reply);
        if (rng() % 64 == 0) {
            put(100 * kBitTicks, 1u << 12);
            put(300 * kBitTicks, 1u << 12);
        }
        if (rng() % 256 == 0) {
            put(100 * kBitTicks, 1u << 13);
            put(750 * kBitTicks, (1u << 13) | (1u << 14));
        }
        // Now and then, as after a plug, the source reads the sink's whole EDID block.
        if (rng() % 4096 == 0) {
            for (size_t at = 0; at < edid.size(); at += 16) {
                reply = {0x00};
                reply.insert(reply.end(), edid.begin() + at, edid.begin() + at + 16);
                transaction(500 * kBitTicks, {0x50, 0x00, 0x50, 0x0F});
                transaction(20 * kBitTicks, reply);
            }
        }
    }
    w.resize(kWords);
    return w;
}

// The base's scan with the DP AUX word fields, each word's fields summed.
class ScanDecoder final : public cPAFWData {
public:
    ScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&data, 7, 8, 0, 0},    {&end, 8, 1, 0, 0},    {&start, 9, 1, 0, 0},
            {&valid, 10, 1, 0, 0},  {&spare, 11, 1, 0, 0}, {&wake, 12, 1, 0, 0},
            {&change, 13, 1, 0, 0}, {&level, 14, 1, 0, 0}, {&m_waveValue, 27, 13, 0, 0},
            {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override {
        sum += quint64(data + end + start + valid + spare + wake + change + level);
    }
    void emitRecord() override {}
    int data = 0, end = 0, start = 0, valid = 0, spare = 0, wake = 0, change = 0, level = 0;
    quint64 sum = 0;
};

double g_scanSeconds = 0;

void BM_DPAUXStreamScan(benchmark::State& state) {
    g_scanSeconds = streambench::runScan<ScanDecoder>(state, "DP AUX words", stream(), kChunkWords);
}
BENCHMARK(BM_DPAUXStreamScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DPAUXStreamDecode(benchmark::State& state) {
    PAProtocolInstance instance;
    dpAuxCreateInstance(&instance, kDPAUXProtocolCode);
    static_cast<cDP_AUXParam*>(instance.param)->blob().hpdEnabled = 1;
    streambench::runDecode(state, "DP AUX words", stream(), kChunkWords, instance, dpAuxProcessData,
                           g_scanSeconds, streambench::kScanGoal);
}
// Repetitions: the first fills fresh memory, the later ones the memory that
// the cleared record list gave back (a capture after a capture).
BENCHMARK(BM_DPAUXStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

constexpr quint64 kFilterRecords = 1000000;

struct FilterSetup {
    PAProtocolInstance instance;
    vQListRAM<PAReportRecord> list;
    cDP_AUXFilter* filter = nullptr;

    FilterSetup() {
        dpAuxCreateInstance(&instance, kDPAUXProtocolCode);
        static_cast<cDP_AUXParam*>(instance.param)->blob().hpdEnabled = 1;
        streambench::decodePrefix(stream(), kChunkWords, instance, dpAuxProcessData, list, kFilterRecords);
        filter = static_cast<cDP_AUXFilter*>(instance.filter);
        DPAUXFilterBlob& f = filter->blob();
        f.header.enable = 1;
        f.requestCount = 1;
        f.requests[4] = 1; // MOT I2C Read
        f.replyCount = 1;
        f.replies[2] = 1; // AUX DEFER
        f.addressCount = 2;
        f.addresses[0] = f.addresses[5] = 1;
        f.hideUnknown = 1;
        filter->prepare(0);
    }
};

FilterSetup& filterSetup() {
    static FilterSetup* s = new FilterSetup;
    return *s;
}

double g_readSeconds = 0;

void BM_DPAUXPlainRead(benchmark::State& state) {
    const FilterSetup& s = filterSetup();
    g_readSeconds = streambench::runRecordPass(state, "DP AUX records, plain read", kFilterRecords, [&] {
        return streambench::walkRuns(s.list, kFilterRecords, [](const PAReportRecord& r, quint64) {
            QByteArray keep;
            int command = 0, address = 0;
            r.cells.textOf(kDPAUXCellCommand, &command, &keep);
            r.cells.textOf(kDPAUXCellAddress, &address, &keep);
            return command + address;
        });
    });
}
BENCHMARK(BM_DPAUXPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DPAUXFilterMatch(benchmark::State& state) {
    const FilterSetup& s = filterSetup();
    streambench::runRecordPass(
        state, "DP AUX records, filter", kFilterRecords,
        [&] {
            return streambench::walkRuns(s.list, kFilterRecords, [&](const PAReportRecord& r, quint64 row) {
                return int(s.filter->matchListedRow(r, row, 0));
            });
        },
        g_readSeconds, 2);
}
BENCHMARK(BM_DPAUXFilterMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
