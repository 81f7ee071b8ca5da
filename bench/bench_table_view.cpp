// Scroll steps per second of the large-table view over a generated report of
// 10^3 and of 10^9 rows: each step moves the window to another position and
// paints it. The view lays out one window whatever the source holds, so the
// two rates should lie within 2x of each other; the ratio (10^9 rate over
// 10^3 rate) is printed at the end.
#include "widgets/foundation/VqTableView.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

// Cells made from the row number when asked, as a report's are.
class GeneratedReport : public QAbstractTableModel {
public:
    explicit GeneratedReport(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_rows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::UserRole + 2)
            return quint64(index.row()) * 8000;
        if (role != Qt::DisplayRole)
            return QVariant();
        return QString::number(quint64(index.row()) * (index.column() + 1));
    }

private:
    int m_rows;
};

std::map<int, double> g_rate;

void BM_ScrollStep(benchmark::State& state) {
    const int rows = int(state.range(0));
    GeneratedReport report(rows);
    VqTableView view;
    view.resize(600, 400);
    view.show();
    view.setModel(&report);
    QApplication::processEvents();
    view.on_ReCalculateMaxRow();
    QScrollBar* bar = view.verticalScrollBar();
    const qint64 positions = qint64(bar->maximum()) + 1;
    qint64 at = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Strides over the whole range, not only the next row.
        at = (at + 7919 + positions / 7) % positions;
        bar->setValue(int(at));
        view.innerView()->viewport()->repaint();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(state.iterations()); // scroll steps per second
    g_rate[rows] = seconds > 0 ? double(state.iterations()) / seconds : 0;
}
BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(1000000000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_rate.count(1000) && g_rate.count(1000000000) && g_rate[1000] > 0)
        std::printf("scroll steps: 10^3 rows %.0f/s, 10^9 rows %.0f/s, ratio %.2f (goal: above 0.5)\n",
                    g_rate[1000], g_rate[1000000000], g_rate[1000000000] / g_rate[1000]);
    return 0;
}
