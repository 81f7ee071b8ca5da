#pragma once
// The PA window's capture control: the start and stop sequences around its
// session's worker, the record limit, the memory and disk stops, repetitive
// runs and the informational rows. The worker and its state are the
// session's; this part puts the window into and out of the running state.
#include <QMetaObject>
#include <QObject>
#include <QString>

class PASubWindow;

class PASubWindowCaptureControl : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowCaptureControl(PASubWindow* window);

    // The session's worker reports into the window.
    void connectSession();
    // Go and Stop of the tool bar.
    void start();
    void stop(bool deviceFull);
    bool startCapture();
    // A repetitive run's end: the auto-save and the next run.
    void stopRepetitive();
    // Appends "*** " + text as a row of kind 1 to each report list.
    void addInfoRecord(const QString& text, quint64 timestamp);
    // Memory gauge, then the stop conditions; run by each status-bar refresh.
    void updateMemoryGauge();
    void checkStopConditions();
    // Stops a running capture before the chart's series are deleted: true
    // once no worker feeds them any more.
    bool detachChartFeeder();
    // Waits, keeping the window alive, until the worker's thread has ended
    // or `ms` have passed; with the dialog the wait runs in the wait dialog.
    bool waitForThread(int ms, bool withDialog);
    // A worker that did not end in time: the window goes back to idle and
    // the thread is left to end on its own.
    void giveUpWorker();
    void onWorkerRunning();
    void onWorkerRunningCleared();

    bool inStopSequence = false;

private:
    // The waveform's stop follows the current worker only.
    void connectWaveformStop();
    void requestAutoSave();
    bool hasFreeDisk() const;

    PASubWindow* w;
    bool m_repeatStopping = false;
    QMetaObject::Connection m_waveStop;
};
