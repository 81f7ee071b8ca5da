/*
 * Gives the remote commands a plain-function view of the LA and PA windows, so that they need not
 * know each window's parts. The query functions read the window's present state and turn a null
 * window or absent report into a null pointer, zero, false or an empty list. The action functions
 * call the same slots as the buttons and menus, so a remote request takes the user's path.
 * BoxAnswerScope is separate: while it lives, message boxes are answered by default and their
 * texts are collected.
 */
#include "app/remote/RemoteWindowAccess.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaMeasReport.h"
#include "engine/waveform/ChInfo.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "widgets/foundation/VqTableView.h"
#include "subwindow/LaToolBar.h"
#include "windows/la/LaTransitionReport.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QCoreApplication>
#include <QMessageBox>

namespace remotewin {

// LA and PA windows are asked first because they have run states beyond captureEnabled; for a PA
// window a remaining session worker still counts as running.
bool captureRunning(VirtualSubWindow* w) {
    if (!w)
        return false;
    if (auto* la = qobject_cast<LaSubWindow*>(w))
        return la->isCapturing() || la->captureEnabled;
    if (auto* pa = qobject_cast<PASubWindow*>(w))
        return pa->session()->isRunning() || pa->session()->hasWorker() || pa->captureEnabled;
    return w->captureEnabled;
}

int laReportView(LaSubWindow* w) {
    return w ? w->reportKind() : 0;
}

// Only report kind 2 yields a model. With another kind showing, tableExists is true and the result
// null, which tells that case from a window with no report view; saveLaReport answers 1007 for
// both.
QAbstractItemModel* laReportTableModel(LaSubWindow* w, bool* tableExists) {
    VqTableView* view = w ? w->reportView() : nullptr;
    if (tableExists)
        *tableExists = view != nullptr;
    return view && w->reportKind() == 2 ? view->model() : nullptr;
}

// Positions in the list, and the one put in checked, are indexes into the menu's actions,
// separators included, so they can be passed to laSelectDecodeReport unchanged. checked must not
// be null; it stays -1 when no entry is checked.
QStringList laDecodeReportMenu(LaSubWindow* w, int* checked) {
    *checked = -1;
    QStringList entries;
    if (!w || !w->decodeReportMenu())
        return entries;
    const QList<QAction*> actions = w->decodeReportMenu()->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QString text = actions.at(i)->text();
        if (i == actions.size() - 1 && text.endsWith(QLatin1String("...")))
            text.chop(3); // the customized entry's dots only say that a dialog follows
        entries << text;
        if (*checked < 0 && actions.at(i)->isChecked())
            *checked = i;
    }
    return entries;
}

void laSelectDecodeReport(LaSubWindow* w, int entry) {
    if (!w || !w->decodeReportMenu())
        return;
    const QList<QAction*> actions = w->decodeReportMenu()->actions();
    if (entry >= 0 && entry < actions.size())
        w->onDecodeRptMenuSel(actions.at(entry));
}

QAbstractItemModel* laTransitionReport(LaSubWindow* w) {
    return w ? w->transitionReport() : nullptr;
}

// True means the report was requested, which needs a session with a sample store.
bool laShowTransitionReport(LaSubWindow* w, const QVector<int>& labels) {
    if (!w || !w->session || !w->session->sampleStore())
        return false;
    w->showTransitionReport(labels);
    return true;
}

// The cursor index becomes a letter for the report: 0 is 'A', 2 is 'C'. An index outside the
// cursor table or an absent report gives 0.
int laTransitionRowNearCursor(LaSubWindow* w, int cursor) {
    LaTransitionReport* report = w ? w->transitionReport() : nullptr;
    if (!report || cursor < 0 || cursor >= kCursorCount)
        return 0;
    // The report reads cursor times from the whole cursor record: four
    // 64-bit words of flags come before cursor A.
    return report->nearestRow(reinterpret_cast<const qint64*>(&w->session->cursorInfo), char('A' + cursor));
}

// The model is returned even while it is calculating, so a caller that needs finished results must
// look at running; saveLaReport passes null there.
QAbstractItemModel* laMeasurementReport(LaSubWindow* w, bool* running) {
    LaMeasReport* report = w ? w->measReport() : nullptr;
    if (running)
        *running = report && report->isCalculating();
    return report;
}

bool laMeasurementRowActive(LaSubWindow* w, int row) {
    LaMeasReport* report = w ? w->measReport() : nullptr;
    return report && row >= 0 && row < report->measRowCount();
}

bool laShowMeasurementReport(LaSubWindow* w) {
    if (!w || !w->measReport())
        return false;
    w->on_tbMeasRpt_clicked();
    return true;
}

QList<qint64> laSampleRates(LaSubWindow* w) {
    return w && w->toolBar ? w->toolBar->sampleRateList(true) : QList<qint64>();
}

// As the user does it: the tool bar's buttons reach the window and the main
// window's run state alike.
bool paStartCapture(PASubWindow* w) {
    if (!w || !w->toolBar)
        return false;
    w->toolBar->on_bnPaStart_clicked();
    // A window that could not start (no instrument) has said why; the client
    // learns that nothing runs.
    return captureRunning(w);
}

bool paStopCapture(PASubWindow* w) {
    if (!w || !w->toolBar)
        return false;
    w->toolBar->on_bnPaStop_clicked();
    // Tells that the stop was requested; unlike paStartCapture, the run state is not read back.
    return true;
}

QAbstractItemModel* paRecordListModel(PASubWindow* w) {
    return w ? w->reportModel(0) : nullptr;
}

bool paHasResultList(PASubWindow*, int* kind) {
    if (kind)
        *kind = 0;
    return false;
}

int paResultListCount(PASubWindow*, int) {
    return 0;
}

QString paResultListCellText(PASubWindow*, int, int, int) {
    return QString();
}

BoxAnswerScope::BoxAnswerScope() {
    // A hook already in place is kept, so in nested scopes the outer one collects the texts.
    // m_installed makes the destructor remove only its own hook, which must go because it holds
    // this object's pointer.
    if (vQMessageBox::hasTestHook())
        return;
    m_installed = true;
    vQMessageBox::setTestHook([this](QMessageBox& box) {
        m_answered << box.windowTitle() + QLatin1Char('|') + box.text();
        qWarning("Remote command answered the box \"%s\": %s", qUtf8Printable(box.windowTitle()),
                 qUtf8Printable(box.text()));
        return vQMessageBox::answerDefault(box);
    });
}

BoxAnswerScope::~BoxAnswerScope() {
    if (m_installed)
        vQMessageBox::setTestHook({});
}

} // namespace remotewin
