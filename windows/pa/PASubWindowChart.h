#pragma once
// The PA window's graph-mode part: where the value chart is shown, the
// protocol's run-time window, what the capture file keeps of the chart and
// the jump to the newest data. The chart containers are the window's.
#include <QObject>
#include <QString>

class PASubWindow;
class vQDataStream;

class PASubWindowChart : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowChart(PASubWindow* window);

    // Graph mode: puts the chart in the place of the tables (taking the spare
    // container, or a new one, when none is active yet and attaching it to
    // the protocol) and gives the worker no report models.
    void showChart();
    // The protocol's run-time window, made once in graph mode, with its
    // entry in the tool bar's window menu.
    void attachRuntimeWidget();
    // Every chart view jumps to its newest data.
    void chartFollowLatest();
    // A protocol choice: the shown chart goes (the next graph mode attaches a
    // new one); a choice undone hands the shown chart to the protocol again.
    void clearChart();
    void restoreChart();
    // The chart part of the capture-file body: whether the block is written,
    // writing it, and reading one into the pending state of the chart that
    // the load will show (applied by finishReload).
    bool writesChart() const;
    bool writeChartBlock(vQDataStream& s);
    bool readChartBlock(vQDataStream& s, QString* why);

private:
    PASubWindow* w;
};
