// PA report search and text export: a search of 10 M I2C-like records for a
// text that matches none (records/s, every core), beside a plain scan of the
// same records' bytes; and the CSV export of 1 M records (records/s, MB/s):
// written from the records as the window does, and through the table
// model's cell texts as it did before, beside memcpy of the bytes written;
// a result list's save and the advanced report, each both ways.
// Run pinned (taskset) for a figure per core.
#include "bench/BenchKit.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportExport.h"
#include "windows/pa/PAReportSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

constexpr int kSearchRecords = 10000000;
constexpr int kExportRecords = 1000000;

PARecordList* records(int n) {
    static PARecordList* list = nullptr;
    if (!list)
        list = new PARecordList;
    PAReportRecord r;
    for (quint32 i = quint32(list->count()); i < quint32(n); ++i) {
        benchkit::makeI2CRecord(&r, i);
        list->append(&r);
    }
    return list;
}

// Arg 0: a text with letters no number shows; arg 1: digits that every
// number and byte cell must be printed and compared for.
void BM_SearchNoMatch(benchmark::State& state) {
    setReportColumns(&benchkit::i2cColumns(), 0);
    PARecordList* list = records(kSearchRecords);
    PAReportRecord pattern;
    pattern.cells.setText(0, state.range(0) ? QStringLiteral("12345678901") : QStringLiteral("no such text"));
    // The lock a capture would append under, as the window's search takes it.
    QMutex listLock;
    for (auto _ : state) {
        const int hit = PASearch::findFirst(list, &listLock, pattern, 0, kSearchRecords, nullptr);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * kSearchRecords);
    state.counters["threads"] = QThread::idealThreadCount();
}
BENCHMARK(BM_SearchNoMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: one pass over the same records' bytes.
void BM_SearchBaselineScan(benchmark::State& state) {
    PARecordList* list = records(kSearchRecords);
    for (auto _ : state) {
        quint64 sum = 0;
        for (quint64 i = 0; i < list->count();) {
            quint64 n = 0;
            const PAReportRecord* run = list->constRun(i, &n);
            const quint64* w = reinterpret_cast<const quint64*>(run);
            for (quint64 k = 0; k < n * sizeof(PAReportRecord) / 8; ++k)
                sum += w[k];
            i += n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_SearchBaselineScan)->Unit(benchmark::kMillisecond)->UseRealTime();

class ModelSource : public PAExportSource {
public:
    explicit ModelSource(PADataModel* m) : m_model(m) {}
    int rowCount() const override { return m_model->rowCount(); }
    bool concurrentReads() const override { return true; }
    QString title(int c) const override { return m_model->headerData(c, Qt::Horizontal).toString(); }
    bool cellText(int r, int c, QString* out) const override {
        *out = m_model->data(m_model->index(r, c)).toString();
        return true;
    }

private:
    PADataModel* m_model;
};

PADataModel* exportModel() {
    setReportColumns(&benchkit::i2cColumns(), 0);
    static PADataModel* model = nullptr;
    if (!model) {
        auto* list = new PARecordList;
        PAReportRecord r;
        for (quint32 i = 0; i < quint32(kExportRecords); ++i) {
            benchkit::makeI2CRecord(&r, i);
            list->append(&r);
        }
        model = new PADataModel(nullptr, nullptr, list, 0);
        model->setColumnInfo({"Time", "Type", "Address", "R/W", "Data", "ACK"}, {1, 1, 6, 1, 3, 1});
        model->resetRows();
        model->doUpdateUI();
        // As the window exports: no raw-data limit, no line breaks.
        model->setRawByteLimit(0);
        model->setRawLineBreaks(false);
    }
    return model;
}

// Where the exports write: a file's page cache stand-in, every byte copied
// into one reused buffer, so the figure holds no disk and no page faults of
// a fresh buffer.
class CopySink : public QIODevice {
public:
    CopySink() : m_buffer(1 << 20, 0) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override {
        for (qint64 done = 0; done < n;) {
            const qint64 k = qMin<qint64>(n - done, qint64(m_buffer.size()));
            std::memcpy(m_buffer.data(), data + done, size_t(k));
            done += k;
        }
        written += n;
        return n;
    }

private:
    std::vector<char> m_buffer;
};

void exportCsv(benchmark::State& state, const PAExportSource& source, bool csv = true, int columns = 6) {
    PAReportWriter writer;
    writer.csv = csv;
    qint64 bytes = 0;
    for (auto _ : state) {
        CopySink out;
        writer.write(&out, source, 0, kExportRecords, 0, columns);
        bytes = out.written;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * kExportRecords);
}

// The export of the window, which every report save of the user takes (the
// save dialog, the tool bar, the remote save commands): cells formatted from
// the records. Arg 1 writes ".CSV", arg 0 ".TXT".
void BM_ExportCsv(benchmark::State& state) {
    PARecordExportSource::Settings s;
    exportModel()->exportSettings(&s);
    exportCsv(state, PARecordExportSource(std::move(s)), state.range(0) != 0);
}
BENCHMARK(BM_ExportCsv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows asked from the table model cell by cell (the earlier export).
void BM_ExportCsvThroughModel(benchmark::State& state) {
    exportCsv(state, ModelSource(exportModel()));
}
BENCHMARK(BM_ExportCsvThroughModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// A result list over the same records, as a Trigger List of every third
// record holds them: the list's row number, the time with its delta to the
// entry before, the table's other columns.
constexpr int kListColumns = 7;
std::shared_ptr<const PAListRows> listRows() {
    static std::shared_ptr<PAListRows> rows;
    if (!rows) {
        rows = std::make_shared<PAListRows>();
        for (int i = 0; i < kExportRecords; ++i) {
            const int source = int((qint64(i) * 3) % kExportRecords);
            rows->sources.append(source);
            rows->numbers.append(source + 1);
        }
        rows->columnCount = kListColumns;
        rows->titles << "List No."
                     << "Time"
                     << "Type"
                     << "Address"
                     << "R/W"
                     << "Data"
                     << "ACK";
        rows->tableColumns = {0, 1, 2, 3, 4, 5};
    }
    return rows;
}

// The list's cells as the window rendered them before, one display query per
// cell: the entry's record, then the model's text or the time texts.
class ListCellSource : public PAExportSource {
public:
    explicit ListCellSource(PADataModel* m) : m_model(m), m_rows(listRows()) {}
    int rowCount() const override { return m_rows->sources.size(); }
    QString title(int c) const override { return m_rows->titles.value(c); }
    bool cellText(int r, int c, QString* out) const override {
        if (c >= kListColumns)
            return false;
        const int s = m_rows->sources[r];
        if (c == 0) {
            *out = QString::number(m_rows->numbers[r]);
            return true;
        }
        const int mc = m_rows->tableColumns[c - 1];
        if (mc > 0) {
            *out = m_model->data(m_model->index(s, mc), Qt::DisplayRole).toString();
            return true;
        }
        const quint64 time = m_model->data(m_model->index(s, 0), PADataModel::RawRole).toULongLong();
        QString delta = QStringLiteral(" 0");
        if (r > 0) {
            const int p = m_rows->sources[r - 1];
            const quint64 prev = m_model->data(m_model->index(p, 0), PADataModel::RawRole).toULongLong();
            delta = patime::deltaText(prev, time, false);
        }
        *out = patime::elapsedText(time) + delta;
        return true;
    }

private:
    PADataModel* m_model;
    std::shared_ptr<const PAListRows> m_rows;
};

// A result-list save as the window writes it: from the records.
void BM_ExportList(benchmark::State& state) {
    PARecordExportSource::Settings s;
    exportModel()->exportSettings(&s);
    s.listRows = listRows();
    exportCsv(state, PARecordExportSource(std::move(s)), true, kListColumns);
}
BENCHMARK(BM_ExportList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same list through the display query per cell (the earlier save).
void BM_ExportListThroughCells(benchmark::State& state) {
    exportCsv(state, ListCellSource(exportModel()), true, kListColumns);
}
BENCHMARK(BM_ExportListThroughCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// The advanced report: the Data column written as its detail, the dump of
// the raw bytes on lines of their own.
constexpr int kDataColumn = 4;
class DetailModelSource : public ModelSource {
public:
    using ModelSource::ModelSource;
    bool cellText(int r, int c, QString* out) const override {
        PADataModel* m = exportModel();
        *out = m->data(m->index(r, c), c == kDataColumn ? int(PADataModel::DetailRole) : int(Qt::DisplayRole))
                   .toString();
        return true;
    }
};

void BM_ExportAdvanced(benchmark::State& state) {
    PARecordExportSource::Settings s;
    PADataModel* m = exportModel();
    m->exportSettings(&s);
    s.detailColumn = kDataColumn;
    s.detailText = [m](int source, int column) {
        return m->data(m->index(source, column), PADataModel::DetailRole).toString();
    };
    exportCsv(state, PARecordExportSource(std::move(s)));
}
BENCHMARK(BM_ExportAdvanced)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same report with every cell and the detail asked from the model.
void BM_ExportAdvancedThroughModel(benchmark::State& state) {
    exportCsv(state, DetailModelSource(exportModel()));
}
BENCHMARK(BM_ExportAdvancedThroughModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: memcpy of the bytes the export writes.
void BM_ExportBaselineMemcpy(benchmark::State& state) {
    static size_t n = 0;
    if (!n) {
        PARecordExportSource::Settings s;
        exportModel()->exportSettings(&s);
        PAReportWriter writer;
        writer.csv = true;
        CopySink out;
        writer.write(&out, PARecordExportSource(std::move(s)), 0, kExportRecords, 0, 6);
        n = size_t(out.written);
    }
    std::vector<char> a(n, 'x'), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(n));
    state.SetItemsProcessed(state.iterations() * kExportRecords);
}
BENCHMARK(BM_ExportBaselineMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
