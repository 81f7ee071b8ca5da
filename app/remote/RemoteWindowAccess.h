#pragma once
// What the remote commands read and drive of the LA and PA windows beyond the
// sub-window base, in one place, so that the commands depend on the windows'
// insides only through the functions below.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class LaSubWindow;
class PASubWindow;
class QAbstractItemModel;
class VirtualSubWindow;

namespace remotewin {

// ---- every window ----
// The capture runs (from the start until it has finished, repeats included).
bool captureRunning(VirtualSubWindow* w);

// ---- LA report panel ----
// Report view shown: 1 transition, 2 decode or customized, 3 measurement,
// 4 restored from a file; 0 none.
int laReportView(LaSubWindow* w);
// The report table's model (the decode or customized report); null without
// one. *tableExists tells whether the window has a report table at all.
QAbstractItemModel* laReportTableModel(LaSubWindow* w, bool* tableExists = nullptr);
// Entries of the decode-report menu (one per decode label, the customized
// report last) and the first checked one (-1 none). Empty without a menu.
QStringList laDecodeReportMenu(LaSubWindow* w, int* checked);
// A choice of the decode-report menu, as the user makes it.
void laSelectDecodeReport(LaSubWindow* w, int entry);
// The transition report (null until one was made) and its build over label
// indexes; the build shows it. False when the window cannot build one.
QAbstractItemModel* laTransitionReport(LaSubWindow* w);
bool laShowTransitionReport(LaSubWindow* w, const QVector<int>& labels);
// Row of the transition report nearest to cursor 0..25.
int laTransitionRowNearCursor(LaSubWindow* w, int cursor);
// The measurement report (null without one), its running flag and whether a
// row is a row of an active measurement.
QAbstractItemModel* laMeasurementReport(LaSubWindow* w, bool* running);
bool laMeasurementRowActive(LaSubWindow* w, int row);
// As a click on the measurement report's button; false when the window has
// no such report.
bool laShowMeasurementReport(LaSubWindow* w);
// The rates the tool bar's sample-rate menu offers for the window's device,
// in menu order (hertz).
QList<qint64> laSampleRates(LaSubWindow* w);

// ---- PA window ----
// As a click on the tool bar's start or stop button; false when the window
// has no capture control to take it, or the start left no capture running.
bool paStartCapture(PASubWindow* w);
bool paStopCapture(PASubWindow* w);
// The record list's model; null until the window has one.
QAbstractItemModel* paRecordListModel(PASubWindow* w);
// Whether a result list is shown, and its kind.
bool paHasResultList(PASubWindow* w, int* kind);
int paResultListCount(PASubWindow* w, int kind);
QString paResultListCellText(PASubWindow* w, int kind, int row, int column);

// ---- message boxes ----
// While one lives, message boxes that a command raises are answered with
// their default button (else their first) and logged, unless the process
// already answers them through a test hook: nobody at the instrument may be
// there to close them, and the server must not stall on one.
class BoxAnswerScope {
public:
    BoxAnswerScope();
    ~BoxAnswerScope();
    BoxAnswerScope(const BoxAnswerScope&) = delete;
    BoxAnswerScope& operator=(const BoxAnswerScope&) = delete;
    // Titles and texts of the boxes answered so far ("title|text").
    const QStringList& answered() const { return m_answered; }

private:
    bool m_installed = false;
    QStringList m_answered;
};

} // namespace remotewin
