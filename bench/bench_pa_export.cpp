// PA report search and text export: a search of 10 M I2C-like records for a
// text that matches none (records/s, every core), beside a plain scan of the
// same records' bytes; and the CSV export of 1 M records (MB/s) beside
// memcpy of the bytes written.
#include "bench/BenchKit.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/window/PADataModel.h"
#include "pa/window/PAReportExport.h"
#include "pa/window/PAReportSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QThread>

#include <cstring>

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
    for (auto _ : state) {
        const int hit = PASearch::findFirst(list, pattern, 0, kSearchRecords, nullptr);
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

void BM_ExportCsv(benchmark::State& state) {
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
    }
    ModelSource source(model);
    PAReportWriter writer;
    writer.csv = true;
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writer.write(&out, source, 0, kExportRecords, 0, 6);
        bytes = out.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * kExportRecords);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: memcpy of as many bytes as the export writes (about 60 per row).
void BM_ExportBaselineMemcpy(benchmark::State& state) {
    const size_t n = size_t(kExportRecords) * 60;
    std::vector<char> a(n, 'x'), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(n));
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
