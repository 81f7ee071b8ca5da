// Capture control of the PA window: the worker on its own thread, the record
// limit, the memory and disk stops, repetitive runs and the informational rows.
#include "engine/foundation/DeviceRuntime.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PAConfigFields.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowWaveform.h"
#include "windows/pa/PASubWindowCaptureControl.h"
#include "windows/pa/PASubWindowSearch.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "platform/sys/SysMemory.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"
#include "ui_PA_Report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>

namespace {

const char kRunningPacketStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";

// Waits, keeping the GUI thread's events going, until done() or the time is up.
bool processEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace

PASubWindowCaptureControl::PASubWindowCaptureControl(PASubWindow* window) : QObject(window), w(window) {}

bool PASubWindowCaptureControl::hasFreeDisk() const {
    return w->freeDiskSpaceCheck ? w->freeDiskSpaceCheck() : hasFreeDiskSpace();
}

void PASubWindowCaptureControl::requestAutoSave() {
    if (w->autoSaveRequest) {
        w->autoSaveRequest();
        return;
    }
    if (w->mainWindow && w->mdiFrame())
        w->mainWindow->onAutoSave_triggered(w->mdiFrame(), true);
}

// ---- informational rows ----

void PASubWindowCaptureControl::addInfoRecord(const QString& text, quint64 timestamp) {
    if (!w->m_pModel[0] || w->m_iDisplayMode != 0)
        return;
    const int tables = qMin(w->m_iTableCount, 2);
    for (int t = 0; t < tables; ++t) {
        PADataModel* model = w->m_pModel[t];
        if (!model)
            continue;
        const PAReportColumns* layout =
            w->m_session->instance() ? w->m_session->instance()->mainColumns : nullptr;
        if (t == 1 && w->m_session->instance() && w->m_session->instance()->secondaryColumns &&
            !w->m_fSingleList)
            layout = w->m_session->instance()->secondaryColumns;
        // The text goes in the last column the table shows.
        const int column = layout ? layout->lastShown() : 0;
        PAReportRecord record;
        record.timestamp = timestamp;
        record.kind = PAReportRecord::kKindInfo;
        record.report = quint8(t);
        record.cells[qBound(0, column - 1, PAReportRecord::kCellCount - 1)] = QStringLiteral("*** ") + text;
        // No capture worker appends now (before its start, after its end),
        // but the hide and search workers read the list.
        w->m_session->appendRecord(t, record);
    }
    w->dataDirty = true;
    w->modelsPart()->UpdateDataModelUI();
}

// ---- start ----

void PASubWindowCaptureControl::start() {
    bool started = false;
    // A Go that cannot start says why rather than doing nothing.
    if (w->deviceSlot[0] >= PASubWindow::kNoDevice) {
        vQMessageBox::warning(
            w, PASubWindow::tr("Strandix"),
            PASubWindow::tr("No instrument is connected to this page; the capture cannot start."));
    } else {
        // Searches and hide-items workers of the tables stop with their own parts.
        w->autoSaveCounter = 0;
        started = startCapture();
    }
    if (started || !w->mainWindow)
        return;
    // The main window's run slot hears the same Go after this one and sets
    // its run flag, which would then hold back every page switch until a
    // Stop: a refused Go clears it again once the click is done.
    const quint64 generation = w->m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (w->m_session->isCurrent(generation) && !w->m_session->hasWorker() && w->mainWindow)
                w->mainWindow->on_actionStop_triggered();
        },
        Qt::QueuedConnection);
}

bool PASubWindowCaptureControl::startCapture() {
    // 1. No device; nor while a stop is still being waited for.
    if (w->deviceSlot[0] >= PASubWindow::kNoDevice || inStopSequence)
        return false;
    // 3. An older worker ends first: two workers must never share the
    // protocol instance and the record lists.
    if (w->m_session->hasWorker() || w->isCaptureThreadAlive()) {
        w->m_session->requestWorkerStop();
        if (!processEventsUntil([this] { return !w->isCaptureThreadAlive(); }, w->stopWaitMs)) {
            vQMessageBox::warning(
                w, PASubWindow::tr("Strandix"),
                PASubWindow::tr("The previous capture has not ended yet; the instrument does not "
                                "answer. Reconnect it and start again."));
            return false;
        }
    }
    // 2. and 4.
    w->modelsPart()->startReportRefresh();
    w->m_pPacketLabel->setStyleSheet(QLatin1String(kRunningPacketStyle));
    // 5. Result lists and searches reset with their own parts.
    w->resultsPart()->resetResultsAtCaptureStart();

    // 6. and 7. The worker and its thread, with the record limit (10.).
    const PACaptureOptions options = w->m_session->captureOptions(w->protocolCode);
    w->m_session->prepareWorker(int(w->deviceSlot[0]), options.recordLimit());
    connectWaveformStop();

    // 8. and 9.
    selectDeviceProtocol(int(w->deviceSlot[0]), quint32(w->protocolCode));
    w->modelsPart()->SetModel();
    w->m_waveformPart->applyWaveformDisplayMode();

    // 10. A fresh memory budget for the memory stop.
    // The memory stop compares with this protocol's own percentage, on a
    // budget taken now.
    if (cMemManager* mm = w->memoryManager()) {
        if (w->m_session->settings() && w->m_session->settings()->paramBlob(w->protocolCode))
            mm->setMemoryPercent(unsigned(options.memoryPercent));
        mm->refresh();
    }

    // 11. Reset the instance and what showed the last capture.
    w->m_session->instance()->resetInstance();
    // The decoder may hand the trigger position to the view at the end.
    if (w->m_session->instance()->decoder)
        w->m_session->instance()->decoder->setWaveformView(w->m_pWaveform);
    w->m_ui->detialEdit->clear();
    w->m_ui->detailEdit2->clear();
    if (w->m_session->settings()) {
        const int entry = w->m_session->settings()->indexOf(w->protocolCode);
        if (entry >= 0)
            w->m_session->settings()->clearStatLists(entry);
    }
    w->m_ui->navTreeWidget->clear();
    w->m_ui->statTreeWidget->clear();

    // 12. Tool bar and waveform into the running state.
    emit w->sig_DataChange();
    w->toolBar->setCaptureRunning(true);
    emit w->sig_SetEnableCaptureBtn(false);
    w->setCaptureEnabled(true, false, 0);
    if (w->m_pWaveform)
        w->m_pWaveform->onStartCapture();

    // 13. The start rows.
    const QString startText = options.repetitive
                                  ? PASubWindow::tr("Repetitive %1 times").arg(w->autoSaveCounter + 1)
                                  : PASubWindow::tr("Capture Started");
    addInfoRecord(startText, PASubWindow::kNoTimestamp);
    if (w->deviceSerial[0].isEmpty())
        addInfoRecord(PASubWindow::tr("Demo mode"), PASubWindow::kNoTimestamp);

    // 14.
    w->m_session->resetRunState();
    w->m_fFollowLatest[0] = w->m_fFollowLatest[1] = true;
    w->On_DataChange();
    w->On_LargeDataChange();

    // 15. There is no Windows version text here; the capture thread always
    // asks for the higher priority.
    w->m_session->startWorker();

    // 16.
    emit w->sig_CaptureEnable(true);
    return true;
}

void PASubWindowCaptureControl::connectSession() {
    PACaptureSession* session = w->m_session;
    // A worker given up on (an older generation) no longer changes the window.
    connect(session, &PACaptureSession::threadFinished, this, [this](quint64 generation) {
        if (w->m_session->isCurrent(generation))
            w->modelsPart()->stopReportRefresh();
    });
    // Direct: on the worker's thread, as the session takes the state.
    connect(
        session, &PACaptureSession::workerRunning, this, [this](quint64) { onWorkerRunning(); },
        Qt::DirectConnection);
    connect(
        session, &PACaptureSession::workerRunningCleared, this, [this](quint64) { onWorkerRunningCleared(); },
        Qt::DirectConnection);
    connect(session, &PACaptureSession::workerRunningCleared, this, [this](quint64 generation) {
        if (w->m_session->isCurrent(generation))
            w->modelsPart()->UpdateDataModelUI();
    });
    // The rows' start time reaches the tables as the worker stamps it.
    connect(
        session, &PACaptureSession::captureStartTimeSet, this,
        [this](int report, const QDateTime& t) {
            if (PADataModel* m = w->reportModel(report))
                m->setCaptureStartTime(t);
        },
        Qt::DirectConnection);
}

void PASubWindowCaptureControl::connectWaveformStop() {
    // A worker left behind that ends late must not stop the view of the
    // capture that runs now, whose worker writes the samples it would read.
    disconnect(m_waveStop);
    const quint64 current = w->m_session->generation();
    if (WaveformArea* wave = w->m_pWaveform)
        m_waveStop = connect(w->m_session, &PACaptureSession::workerRunningCleared, wave,
                             [this, wave, current](quint64 generation) {
                                 if (generation == current && w->m_session->isCurrent(generation))
                                     wave->onStopCapture();
                             });
}

// ---- worker reports ----

void PASubWindow::onCaptureStart() {
    m_capturePart->start();
}

void PASubWindow::SetCaptureRunning() {
    m_session->markRunning();
    m_capturePart->onWorkerRunning();
}

void PASubWindowCaptureControl::onWorkerRunning() {
    // Widgets, searches and filters on the GUI thread.
    const quint64 generation = w->m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!w->m_session->isCurrent(generation))
                return;
            // Stored searches and filters re-run with their own parts.
            w->m_searchPart->restartOnRunning();
            emit w->sig_SetEnableCaptureBtn(true);
        },
        Qt::QueuedConnection);
}

void PASubWindow::ClearCaptureRunning() {
    m_session->markRunningCleared();
    m_capturePart->onWorkerRunningCleared();
}

void PASubWindowCaptureControl::onWorkerRunningCleared() {
    emit w->sig_CaptureEnded();
    const quint64 generation = w->m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!w->m_session->isCurrent(generation))
                return;
            if (w->mainWindow)
                w->mainWindow->on_actionStop_triggered();
            if (w->m_session->settings() && w->m_session->settings()->indexOf(w->protocolCode) >= 0)
                w->m_session->storeStatistics(w->protocolCode);
        },
        Qt::QueuedConnection);
}

void PASubWindow::OnSetEnableCaptureBtn(bool fEnable) {
    if (toolBar)
        toolBar->setVisibleStopEnabled(fEnable);
}

void PASubWindow::onCapturePause() {
    if (m_pUIRefreshTimer->isActive())
        m_modelsPart->stopReportRefresh();
    else
        m_modelsPart->startReportRefresh();
}

// Rows reach the lists straight from the decoder; a worker that sends them
// as signals is not one this window can serve. It arrives on the capture
// thread: the stop itself runs on the GUI thread.
void PASubWindow::AddRow(QList<QVariant>*) {
    QMetaObject::invokeMethod(
        this, [this] { emit sig_StopCapture(false); }, Qt::QueuedConnection);
}

// ---- stop ----

bool PASubWindowCaptureControl::detachChartFeeder() {
    // The protocol's decoder appends to the chart's series on the worker's
    // thread: they may go only once that thread has ended.
    if (!w->m_session->hasWorker() && !w->isCaptureThreadAlive())
        return true;
    w->m_session->requestWorkerStop();
    return processEventsUntil([this] { return !w->isCaptureThreadAlive(); }, w->stopWaitMs);
}

bool PASubWindowCaptureControl::waitForThread(int ms, bool withDialog) {
    QElapsedTimer clock;
    clock.start();
    auto ended = [this] { return w->m_session->hasThreadStopped() || !w->isCaptureThreadAlive(); };
    if (withDialog && !ended()) {
        // The dialog's thread watches the running flag through stopProbe; the
        // deadline bounds that wait should the worker never report its end.
        // The end itself arrives through this thread's events, which the
        // dialog's loop runs.
        w->m_stopDeadlineMs = QDateTime::currentMSecsSinceEpoch() + ms;
        PAWaitStopDlg dlg(w, w);
        dlg.exec();
    }
    const int left = int(qMax<qint64>(0, ms - clock.elapsed()));
    return processEventsUntil(ended, left);
}

void PASubWindowCaptureControl::giveUpWorker() {
    // Its late signals belong to an older generation and change nothing here.
    w->m_session->giveUpWorker();
    w->modelsPart()->stopReportRefresh();
    vQMessageBox::warning(
        w, PASubWindow::tr("Strandix"),
        PASubWindow::tr("The capture did not stop: the instrument does not answer. The window "
                        "stays usable; reconnect the instrument before the next capture."));
}

void PASubWindow::onCaptureStopCheck() {
    m_capturePart->stop(false);
}

void PASubWindow::onCaptureStopCheck(bool fDevFull) {
    m_capturePart->stop(fDevFull);
}

void PASubWindowCaptureControl::stop(bool) {
    // 1. A worker that has not reported running yet can be stopped as well,
    // so that a window whose worker never starts stays stoppable.
    if (inStopSequence || (!w->isCaptureRunning() && !w->m_session->hasWorker()))
        return;
    inStopSequence = true;

    // 2.
    w->m_pTableView[0]->setEnabled(false);
    w->m_pTableView[1]->setEnabled(false);
    w->toolBar->setVisibleStopEnabled(false);

    // 3. and 4. A bounded wait, in the wait dialog at the first stop of a series.
    const bool hadWorker = w->m_session->requestWorkerStop();
    w->m_session->setStopRequested(true);
    bool ended = true;
    if (hadWorker || w->isCaptureThreadAlive())
        ended = waitForThread(w->stopWaitMs, hadWorker && w->autoSaveCounter == 0);
    if (!ended)
        giveUpWorker();

    // 5. The waveform follows the current row with the table part.
    // 6. The capture is over here, whether its thread's end has reached this
    // window yet or not: the table refresh stops with it.
    w->modelsPart()->stopReportRefresh();
    w->toolBar->setCaptureRunning(false);
    w->setCaptureEnabled(false, false, 0);
    w->toolBar->setConvertToLaEnabled(true);

    // 7. The stop row; not while a worker given up on may still append.
    if (hadWorker && ended)
        addInfoRecord(hasFreeDisk() ? PASubWindow::tr("Capture Stopped")
                                    : PASubWindow::tr("Disk space less then 100MB"),
                      PASubWindow::kNoTimestamp);

    // 8.
    const PACaptureOptions options = w->m_session->captureOptions(w->protocolCode);
    if (options.repetitive && !m_repeatStopping && options.repeatCount != w->autoSaveCounter)
        requestAutoSave();

    // 9.
    w->m_session->dropWorker();
    w->m_pTableView[0]->setEnabled(true);
    w->m_pTableView[1]->setEnabled(true);
    w->modelsPart()->refreshPcapExportState();
    inStopSequence = false;
    emit w->sig_CaptureEnable(false);
}

void PASubWindowCaptureControl::stopRepetitive() {
    if (!w->isCaptureRunning())
        return;
    m_repeatStopping = true;
    emit w->sig_StopCapture(false);
    m_repeatStopping = false;
    const PACaptureOptions options = w->m_session->captureOptions(w->protocolCode);
    if (!options.repetitive)
        return;
    requestAutoSave();
    // A full disk ends the series: the next run could neither capture nor save.
    if ((options.repeatCount == 0 || options.repeatCount != w->autoSaveCounter) && hasFreeDisk())
        startCapture();
}

// ---- status refresh ----

void PASubWindowCaptureControl::updateMemoryGauge() {
    if (!w->m_session->hasWorker()) {
        w->m_pMemoryBar->hide();
        return;
    }
    if (cMemManager* mm = w->memoryManager()) {
        const double usage = mm->usagePercent();
        const int percent = mm->memoryPercent();
        const double value = percent > 0 ? usage * 100.0 / percent : 100.0;
        w->m_pMemoryBar->setValue(int(qBound(0.0, value, 100.0)));
    }
    w->m_pMemoryBar->setVisible(w->isCaptureRunning());
    checkStopConditions();
}

void PASubWindowCaptureControl::checkStopConditions() {
    if (!w->isCaptureRunning() || w->m_session->isStopRequested() || inStopSequence)
        return;
    const PACaptureOptions options = w->m_session->captureOptions(w->protocolCode);
    bool stop = false;
    // 1. Memory; a budget that could not be read stops nothing.
    cMemManager* mm = w->memoryManager();
    if (mm && mm->budgetKiB() > 0 && (mm->isExhausted() || (options.memoryStop && mm->isOverLimit())))
        stop = true;
    // 2. Disk.
    if (!hasFreeDisk()) {
        stopRepetitive();
        w->m_session->setStopRequested(true);
        return;
    }
    // 3. Record limit, counted on the main list.
    if (w->m_pModel[0] && w->m_session->recordCount(0) >= quint64(qMax(0, w->m_session->recordLimit())))
        stop = true;
    // 4.
    if (!stop)
        return;
    w->m_session->setStopRequested(true);
    if (options.repetitive) {
        stopRepetitive();
        w->m_session->setStopRequested(false);
    } else {
        emit w->sig_StopCapture(false);
    }
    vqsys::trimWorkingSet();
}
