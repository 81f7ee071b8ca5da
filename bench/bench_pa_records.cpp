// Protocol-analyzer report rows: building and appending 10 M I2C-like records
// to a record list (beside a plain fill of the same number of 64-byte rows),
// and the table model's texts of random visible rows over them. Prints the
// resident memory per record.
#include "bench/BenchKit.h"
#include "foundation/EnvSettings.h"
#include "foundation/SettingsStore.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/window/PADataModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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

void BM_RecordAppend(benchmark::State& state) {
    double perRecord = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        auto* list = new PARecordList;
        PAReportRecord r;
        for (quint32 i = 0; i < quint32(kRecords); ++i) {
            benchkit::makeI2CRecord(&r, i);
            list->append(&r);
        }
        state.PauseTiming();
        perRecord = double(residentBytes() - before) / kRecords;
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["bytes_per_record"] = perRecord;
}
BENCHMARK(BM_RecordAppend)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_PlainRowFill)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::printf("record size %zu bytes\n", sizeof(PAReportRecord));
    return 0;
}
