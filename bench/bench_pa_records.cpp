// Protocol-analyzer report rows: building and appending 10 M I2C-like records
// to a record list (beside a plain fill of the same number of 64-byte rows),
// refilling a cleared list, message rows with their cells set in and out of
// column order, a list with more than 2 GiB of long cells, and
// the table model's texts of random visible rows. Prints the memory per
// record.
#include "bench/BenchKit.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>

namespace {

constexpr int kRecords = 10000000;

qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Memory is taken in the first run, before freed chunks are kept for reuse:
// resident growth, and what the list holds (chunks and arena) per record.
void BM_RecordAppend(benchmark::State& state) {
    double resident = 0, held = 0;
    bool first = true;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        auto* list = new PARecordList;
        PAReportRecord r;
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            benchkit::makeI2CRecord(&r, i);
            list->append(&r);
        }
        state.PauseTiming();
        if (first) {
            resident = double(residentBytes() - before) / kRecords;
            held = double(quint64(list->chunkCount()) * kVqListChunkSize * sizeof(PAReportRecord) +
                          list->arena().bytesHeld()) /
                   kRecords;
            first = false;
        }
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["bytes_per_record"] = resident;
    state.counters["held_per_record"] = held;
}
BENCHMARK(BM_RecordAppend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same into one list cleared and refilled (a new capture into the same
// report): the chunks and arena blocks freed by clear() are reused.
void BM_RecordRefill(benchmark::State& state) {
    PARecordList list;
    PAReportRecord r;
    for (auto _ : state) {
        list.clear();
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            benchkit::makeI2CRecord(&r, i);
            list.append(&r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecordRefill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Records of an MCTP-like message row (a 64-bit message number, numbers, a
// text and, with arg 1, a payload past the room inside) built with the
// cells set in column order, and the same cells set from the last column to
// the first, as a decoder that learns the header last sets them: the two
// rates and their ratio (goal: out of order about as fast).
constexpr int kOrderRecords = 5000000;
double g_inOrderSeconds[2] = {0, 0};

void buildMessageRow(PAReportRecord* r, quint32 i, bool reverse, bool payload) {
    static const uchar data[48] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    r->clearCells();
    r->timestamp = quint64(i) * 1000;
    r->kind = 3;
    auto head = [&] {
        r->cells.setULongLong(0, quint64(i) << 20);
        r->cells.setInt(1, int(i & 7));
        r->cells.setUInt(2, 0x1D000000u | (i & 0xFF));
    };
    auto tail = [&] {
        r->cells.setLatin1(3, "Request", 7);
        if (payload)
            r->cells.setBytes(4, data, int(sizeof data));
        r->cells.setInt(5, int(i));
    };
    if (reverse) {
        tail();
        head();
    } else {
        head();
        tail();
    }
}

void BM_RecordCellOrder(benchmark::State& state) {
    const bool reverse = state.range(0) & 1;
    const bool payload = state.range(0) & 2;
    PARecordList list;
    PAReportRecord r;
    double total = 0;
    for (auto _ : state) {
        list.clear();
        const auto t0 = std::chrono::steady_clock::now();
        for (quint32 i = 0; i < quint32(kOrderRecords); ++i) {
            buildMessageRow(&r, i, reverse, payload);
            list.append(&r);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perRun = total / double(state.iterations());
    if (!reverse)
        g_inOrderSeconds[payload] = perRun;
    if (list.at(7)->cells.value(0) != QVariant(qulonglong(7) << 20) || list.at(7)->cells.toInt(5) != 7)
        state.SkipWithError("a record reads back wrong");
    state.SetItemsProcessed(state.iterations() * kOrderRecords);
    std::printf("%s cells, %s: %.1f M records/s", payload ? "long" : "short",
                reverse ? "last column first" : "in column order", kOrderRecords / perRun / 1e6);
    if (reverse && g_inOrderSeconds[payload] > 0)
        std::printf(", %.2f of the in-order rate, %.2f x its time (goal: at least 0.8)",
                    g_inOrderSeconds[payload] / perRun, perRun / g_inOrderSeconds[payload]);
    std::printf("\n");
}
BENCHMARK(BM_RecordCellOrder)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Records whose cells do not fit inside (a 200-byte transfer and its text)
// until the list's arena holds more than 2^31 bytes: offsets and lengths
// past 32 bits. Checks a spread of records afterwards.
void BM_LongCellsPast2GiB(benchmark::State& state) {
    constexpr int kData = 200;
    constexpr quint64 kTarget = (quint64(1) << 31) + (quint64(64) << 20);
    quint64 count = 0, arenaBytes = 0;
    for (auto _ : state) {
        auto* list = new PARecordList;
        PAReportRecord r;
        uchar data[kData];
        char text[24];
        quint64 i = 0;
        for (; list->arena().bytesUsed() < kTarget; ++i) {
            r.clearCells();
            r.timestamp = i * 1000;
            r.kind = 3;
            r.cells.setInt(0, int(i));
            std::memset(data, int(i & 0xff), sizeof data);
            std::memcpy(data, &i, sizeof i);
            r.cells.setBytes(3, data, kData);
            r.cells.setLatin1(4, text,
                              std::snprintf(text, sizeof text, "transfer %llu", (unsigned long long)i));
            list->append(&r);
        }
        state.PauseTiming();
        count = i;
        arenaBytes = list->arena().bytesUsed();
        for (quint64 k = 0; k < count; k += count / 97 + 1) {
            const PAReportRecord* p = list->at(k);
            const uchar* d = nullptr;
            int n = 0;
            quint64 stored = 0;
            if (!p->cells.bytesView(3, &d, &n) || n != kData || (std::memcpy(&stored, d, 8), stored != k) ||
                d[kData - 1] != uchar(k & 0xff) || p->cells.toInt(0) != int(k) ||
                p->cells.value(4).toString() != QStringLiteral("transfer %1").arg(k))
                state.SkipWithError("a record past 2 GiB of cells reads back wrong");
        }
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
    state.counters["records"] = double(count);
    state.counters["arena_GiB"] = double(arenaBytes) / double(quint64(1) << 30);
}
BENCHMARK(BM_LongCellsPast2GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Baseline: the same number of 64-byte rows written into one plain array.
struct PlainRow {
    quint64 time;
    quint32 cells[13];
    quint8 kind, report;
};

void BM_PlainRowFill(benchmark::State& state) {
    for (auto _ : state) {
        auto* rows = new PlainRow[kRecords];
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            PlainRow& p = rows[i];
            p.time = quint64(i) * 2500000;
            p.cells[0] = i & 3;
            p.cells[1] = 0x50 + (i & 7);
            p.cells[2] = i & 1;
            p.cells[3] = i;
            p.kind = 15;
        }
        benchmark::DoNotOptimize(rows);
        delete[] rows;
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["bytes_per_record"] = double(sizeof(PlainRow));
}
BENCHMARK(BM_PlainRowFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The texts a view asks for when it paints a row: every column's display
// text and background, at random rows of a 10 M row report.
void BM_ModelRandomRows(benchmark::State& state) {
    setReportColumns(&benchkit::i2cColumns(), 0);
    static PADataModel* model = nullptr;
    if (!model) {
        model = new PADataModel;
        model->setColumnInfo({"Time", "Type", "Address", "R/W", "Data", "ACK"}, {1, 1, 6, 1, 3, 1});
        PAReportRecord r;
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            benchkit::makeI2CRecord(&r, i);
            model->recordList()->append(&r);
        }
        model->doUpdateUI();
    }
    std::mt19937 rng(3);
    qint64 chars = 0;
    for (auto _ : state) {
        const int row = int(rng() % kRecords);
        for (int c = 0; c < 6; ++c) {
            const QModelIndex idx = model->index(row, c);
            chars += model->data(idx, Qt::DisplayRole).toString().size();
            benchmark::DoNotOptimize(model->data(idx, Qt::BackgroundRole));
        }
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelRandomRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    benchkit::useDocumentFolderIn(tmp.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("record size %zu bytes; goals: BM_RecordAppend at least 10 M items per second, at most 96 "
                "bytes per record in all\n",
                sizeof(PAReportRecord));
    return 0;
}
