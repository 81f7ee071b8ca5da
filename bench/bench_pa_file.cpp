// The records block of a PA capture file: saving and loading 10 M I2C
// records (as the decoder builds them) through the file stream, plain and
// compressed as capture files are, beside a memcpy of the same bytes.
// Reports records per second and MB/s of the block (wall-clock: compressed
// streams inflate and deflate on worker threads). Goals: loaded at least
// 3.4 M records per second; saved compressed at least as fast as zlib alone
// deflating the same bytes in the same blocks (BM_ZlibBaseline).
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/reports/PABodyBlocks.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 10000000;
const QList<int> kFormats = {1, 10, 2, 10, 3, 2, 2, 2};

PARecordList* records() {
    static PARecordList* list = [] {
        auto* l = new PARecordList;
        PAReportRecord r;
        const char* ascii = "Hi!?....";
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            quint8 data[8], nacks[8] = {};
            const int n = 1 + int(i % 8);
            for (int k = 0; k < n; ++k)
                data[k] = quint8(i >> k);
            nacks[n - 1] = quint8(i & 1);
            I2CRecordFields f;
            f.time = quint64(i) * 2500000;
            f.kind = (i & 1) ? 2 : 3;
            f.status = int(i & 1);
            f.address = int(0x50 + (i & 7));
            f.rw = (i & 1) ? 2 : 3;
            f.data = data;
            f.nacks = nacks;
            f.dataCount = n;
            f.ascii = ascii;
            f.asciiLength = n;
            r = PAReportRecord();
            buildI2CRecord(f, r);
            l->append(&r);
        }
        return l;
    }();
    return list;
}

// Writes into `bytes` from its start; a buffer reserved and touched before
// holds the block without growing, as the load's buffer is already there.
void saveInto(QByteArray* bytes, bool compressed) {
    bytes->resize(0);
    QBuffer buf(bytes);
    buf.open(QIODevice::WriteOnly);
    {
        vQDataStream s(&buf);
        s.setCompressed(compressed);
        pabody::RecordsTableOut t;
        t.list = records();
        t.formats = kFormats;
        t.first = 0;
        t.last = qint64(records()->count()) - 1;
        QString why;
        if (!pabody::writeRecordsBlock(s, &t, 1, nullptr, nullptr, &why))
            std::fprintf(stderr, "save failed: %s\n", qPrintable(why));
    }
}

QByteArray saveRecords(bool compressed) {
    QByteArray bytes;
    saveInto(&bytes, compressed);
    return bytes;
}

bool loadRecords(QByteArray* bytes, bool compressed, pabody::RecordsBlock* out) {
    QBuffer buf(bytes);
    buf.open(QIODevice::ReadOnly);
    vQDataStream s(&buf);
    s.setCompressed(compressed);
    const QList<int> formats[2] = {kFormats, {}};
    const QVector<bool> stored[2];
    QString why;
    return pabody::readRecordsBlock(s, formats, stored, nullptr, nullptr, out, &why);
}

// Records per second of the last save and load run, plain [0] and compressed [1];
// of zlib alone on one thread.
double g_saveRate[2], g_loadRate[2], g_zlibRate;

void report(benchmark::State& state, qint64 bytes) {
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Wall-clock records per second of the loop that `start` began.
double rateSince(std::chrono::steady_clock::time_point start, benchmark::State& state) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return s > 0 ? double(state.iterations()) * kRecords / s : 0;
}

void BM_SaveRecords(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    // The same memory state as the load: the block's buffer exists and has
    // been written once, so the figure holds no page faults of a fresh buffer
    // and no copies of a growing one.
    QByteArray b = saveRecords(compressed);
    b.reserve(b.size() + (1 << 20));
    std::memset(b.data(), 0, size_t(b.size()));
    qint64 size = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        saveInto(&b, compressed);
        size = b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    g_saveRate[compressed] = rateSince(start, state);
    report(state, size);
}
BENCHMARK(BM_SaveRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_LoadRecords(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    QByteArray bytes = saveRecords(compressed);
    auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration paused{};
    for (auto _ : state) {
        pabody::RecordsBlock block;
        if (!loadRecords(&bytes, compressed, &block) || block.table[0].list->count() != quint64(kRecords))
            state.SkipWithError("load failed");
        state.PauseTiming();
        const auto p0 = std::chrono::steady_clock::now();
        block.table[0].list.reset();
        paused += std::chrono::steady_clock::now() - p0;
        state.ResumeTiming();
    }
    start += paused;
    g_loadRate[compressed] = rateSince(start, state);
    report(state, bytes.size());
}
BENCHMARK(BM_LoadRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: a plain copy of the block's bytes.
void BM_MemcpyBaseline(benchmark::State& state) {
    const QByteArray bytes = saveRecords(false);
    QByteArray out(bytes.size(), '\0');
    std::memcpy(out.data(), bytes.constData(), size_t(bytes.size())); // touched before timing
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::ClobberMemory();
    }
    report(state, bytes.size());
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: zlib alone on the same bytes: the plain block deflated in the
// compressed stream's block size at its level, one block after the other.
void BM_ZlibBaseline(benchmark::State& state) {
    const QByteArray bytes = saveRecords(false);
    const int block = vQDataStream::kBlockLimit;
    std::vector<Bytef> out(compressBound(uLong(block)));
    qint64 packed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        packed = 0;
        for (int pos = 0; pos < bytes.size(); pos += block) {
            const int n = qMin(block, bytes.size() - pos);
            uLongf outLen = uLongf(out.size());
            if (compress2(out.data(), &outLen, reinterpret_cast<const Bytef*>(bytes.constData()) + pos,
                          uLong(n), Z_DEFAULT_COMPRESSION) != Z_OK)
                state.SkipWithError("deflate failed");
            packed += qint64(outLen);
        }
        benchmark::DoNotOptimize(out.data());
    }
    g_zlibRate = rateSince(start, state);
    state.counters["packed_MB"] = double(packed) / 1e6;
    report(state, bytes.size());
}
BENCHMARK(BM_ZlibBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int c = 0; c < 2; ++c)
        if (g_saveRate[c] > 0 && g_loadRate[c] > 0)
            std::printf(
                "%s save / load: %.2f (save %.2f M records/s, load %.2f M records/s; load / save %.2f)\n",
                c ? "Compressed" : "Plain", g_saveRate[c] / g_loadRate[c], g_saveRate[c] / 1e6,
                g_loadRate[c] / 1e6, g_loadRate[c] / g_saveRate[c]);
    // The level and the block boundaries are the file's bytes, so a block
    // deflates on one core: the save keeps pace with the load only with this
    // many blocks deflating at once on cores of their own.
    if (g_zlibRate > 0 && g_loadRate[1] > 0)
        std::printf("Compressed save: zlib alone %.2f M records/s a core; keeping pace with the load takes "
                    "%.1f cores deflating (blocks in flight: %d)\n",
                    g_zlibRate / 1e6, g_loadRate[1] / g_zlibRate, vQDataStream::maxBlocksInFlight());
    std::printf("Goals: BM_LoadRecords/0 and /1 at least 3.4 M items per second (items = records); "
                "BM_SaveRecords/1 at least the items per second of BM_ZlibBaseline; each save at least "
                "as fast as its load (save / load >= 1).\n");
    return 0;
}
