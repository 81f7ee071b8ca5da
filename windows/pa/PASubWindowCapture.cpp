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

bool PASubWindow::hasFreeDisk() const {
    return freeDiskSpaceCheck ? freeDiskSpaceCheck() : hasFreeDiskSpace();
}

void PASubWindow::requestAutoSave() {
    if (autoSaveRequest) {
        autoSaveRequest();
        return;
    }
    if (mainWindow && mdiFrame())
        mainWindow->onAutoSave_triggered(mdiFrame(), true);
}

// ---- informational rows ----

void PASubWindow::addInfoRecord(const QString& text, quint64 timestamp) {
    if (!m_pModel[0] || m_iDisplayMode != 0)
        return;
    const int tables = qMin(m_iTableCount, 2);
    for (int t = 0; t < tables; ++t) {
        PADataModel* model = m_pModel[t];
        if (!model)
            continue;
        const PAReportColumns* layout = m_session->instance() ? m_session->instance()->mainColumns : nullptr;
        if (t == 1 && m_session->instance() && m_session->instance()->secondaryColumns && !m_fSingleList)
            layout = m_session->instance()->secondaryColumns;
        // The text goes in the last column the table shows.
        const int column = layout ? layout->lastShown() : 0;
        PAReportRecord record;
        record.timestamp = timestamp;
        record.kind = PAReportRecord::kKindInfo;
        record.report = quint8(t);
        record.cells[qBound(0, column - 1, PAReportRecord::kCellCount - 1)] = QStringLiteral("*** ") + text;
        // No capture worker appends now (before its start, after its end),
        // but the hide and search workers read the list.
        m_session->appendRecord(t, record);
    }
    dataDirty = true;
    UpdateDataModelUI();
}

// ---- start ----

void PASubWindow::onCaptureStart() {
    bool started = false;
    // A Go that cannot start says why rather than doing nothing.
    if (deviceSlot[0] >= kNoDevice) {
        vQMessageBox::warning(this, tr("Strandix"),
                              tr("No instrument is connected to this page; the capture cannot start."));
    } else {
        // Searches and hide-items workers of the tables stop with their own parts.
        autoSaveCounter = 0;
        started = startCapture();
    }
    if (started || !mainWindow)
        return;
    // The main window's run slot hears the same Go after this one and sets
    // its run flag, which would then hold back every page switch until a
    // Stop: a refused Go clears it again once the click is done.
    const quint64 generation = m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (m_session->isCurrent(generation) && !m_session->hasWorker() && mainWindow)
                mainWindow->on_actionStop_triggered();
        },
        Qt::QueuedConnection);
}

bool PASubWindow::startCapture() {
    // 1. No device; nor while a stop is still being waited for.
    if (deviceSlot[0] >= kNoDevice || m_fInStopSequence)
        return false;
    // 3. An older worker ends first: two workers must never share the
    // protocol instance and the record lists.
    if (m_session->hasWorker() || isCaptureThreadAlive()) {
        m_session->requestWorkerStop();
        if (!processEventsUntil([this] { return !isCaptureThreadAlive(); }, stopWaitMs)) {
            vQMessageBox::warning(this, tr("Strandix"),
                                  tr("The previous capture has not ended yet; the instrument does not "
                                     "answer. Reconnect it and start again."));
            return false;
        }
    }
    // 2. and 4.
    startReportRefresh();
    m_pPacketLabel->setStyleSheet(QLatin1String(kRunningPacketStyle));
    // 5. Result lists and searches reset with their own parts.
    resetResultsAtCaptureStart();

    // 6. and 7. The worker and its thread, with the record limit (10.).
    const PACaptureOptions options = m_session->captureOptions(protocolCode);
    m_session->prepareWorker(int(deviceSlot[0]), options.recordLimit());
    connectWaveformStop();

    // 8. and 9.
    selectDeviceProtocol(int(deviceSlot[0]), quint32(protocolCode));
    SetModel();
    applyWaveformDisplayMode();

    // 10. A fresh memory budget for the memory stop.
    // The memory stop compares with this protocol's own percentage, on a
    // budget taken now.
    if (cMemManager* mm = memoryManager()) {
        if (m_session->settings() && m_session->settings()->paramBlob(protocolCode))
            mm->setMemoryPercent(unsigned(options.memoryPercent));
        mm->refresh();
    }

    // 11. Reset the instance and what showed the last capture.
    m_session->instance()->resetInstance();
    // The decoder may hand the trigger position to the view at the end.
    if (m_session->instance()->decoder)
        m_session->instance()->decoder->setWaveformView(m_pWaveform);
    m_ui->detialEdit->clear();
    m_ui->detailEdit2->clear();
    if (m_session->settings()) {
        const int entry = m_session->settings()->indexOf(protocolCode);
        if (entry >= 0)
            m_session->settings()->clearStatLists(entry);
    }
    m_ui->navTreeWidget->clear();
    m_ui->statTreeWidget->clear();

    // 12. Tool bar and waveform into the running state.
    emit sig_DataChange();
    toolBar->setCaptureRunning(true);
    emit sig_SetEnableCaptureBtn(false);
    setCaptureEnabled(true, false, 0);
    if (m_pWaveform)
        m_pWaveform->onStartCapture();

    // 13. The start rows.
    const QString startText =
        options.repetitive ? tr("Repetitive %1 times").arg(autoSaveCounter + 1) : tr("Capture Started");
    addInfoRecord(startText, kNoTimestamp);
    if (deviceSerial[0].isEmpty())
        addInfoRecord(tr("Demo mode"), kNoTimestamp);

    // 14.
    m_session->resetRunState();
    m_fFollowLatest[0] = m_fFollowLatest[1] = true;
    On_DataChange();
    On_LargeDataChange();

    // 15. There is no Windows version text here; the capture thread always
    // asks for the higher priority.
    m_session->startWorker();

    // 16.
    emit sig_CaptureEnable(true);
    return true;
}

void PASubWindow::connectSession() {
    PACaptureSession* session = m_session;
    // A worker given up on (an older generation) no longer changes the window.
    connect(session, &PACaptureSession::threadFinished, this, [this](quint64 generation) {
        if (m_session->isCurrent(generation))
            stopReportRefresh();
    });
    // Direct: on the worker's thread, as the session takes the state.
    connect(
        session, &PACaptureSession::workerRunning, this, [this](quint64) { onWorkerRunning(); },
        Qt::DirectConnection);
    connect(
        session, &PACaptureSession::workerRunningCleared, this, [this](quint64) { onWorkerRunningCleared(); },
        Qt::DirectConnection);
    connect(session, &PACaptureSession::workerRunningCleared, this, [this](quint64 generation) {
        if (m_session->isCurrent(generation))
            UpdateDataModelUI();
    });
    // The rows' start time reaches the tables as the worker stamps it.
    connect(
        session, &PACaptureSession::captureStartTimeSet, this,
        [this](int report, const QDateTime& t) {
            if (PADataModel* m = reportModel(report))
                m->setCaptureStartTime(t);
        },
        Qt::DirectConnection);
}

void PASubWindow::connectWaveformStop() {
    // A worker left behind that ends late must not stop the view of the
    // capture that runs now, whose worker writes the samples it would read.
    disconnect(m_waveStop);
    const quint64 current = m_session->generation();
    if (WaveformArea* wave = m_pWaveform)
        m_waveStop = connect(m_session, &PACaptureSession::workerRunningCleared, wave,
                             [this, wave, current](quint64 generation) {
                                 if (generation == current && m_session->isCurrent(generation))
                                     wave->onStopCapture();
                             });
}

// ---- worker reports ----

void PASubWindow::SetCaptureRunning() {
    m_session->markRunning();
    onWorkerRunning();
}

void PASubWindow::onWorkerRunning() {
    // Widgets, searches and filters on the GUI thread.
    const quint64 generation = m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!m_session->isCurrent(generation))
                return;
            // Stored searches and filters re-run with their own parts.
            m_searchPart->restartOnRunning();
            emit sig_SetEnableCaptureBtn(true);
        },
        Qt::QueuedConnection);
}

void PASubWindow::ClearCaptureRunning() {
    m_session->markRunningCleared();
    onWorkerRunningCleared();
}

void PASubWindow::onWorkerRunningCleared() {
    emit sig_CaptureEnded();
    const quint64 generation = m_session->generation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!m_session->isCurrent(generation))
                return;
            if (mainWindow)
                mainWindow->on_actionStop_triggered();
            if (m_session->settings() && m_session->settings()->indexOf(protocolCode) >= 0)
                m_session->storeStatistics(protocolCode);
        },
        Qt::QueuedConnection);
}

void PASubWindow::OnSetEnableCaptureBtn(bool fEnable) {
    if (toolBar)
        toolBar->setVisibleStopEnabled(fEnable);
}

void PASubWindow::onCapturePause() {
    if (m_pUIRefreshTimer->isActive())
        stopReportRefresh();
    else
        startReportRefresh();
}

// Rows reach the lists straight from the decoder; a worker that sends them
// as signals is not one this window can serve. It arrives on the capture
// thread: the stop itself runs on the GUI thread.
void PASubWindow::AddRow(QList<QVariant>*) {
    QMetaObject::invokeMethod(
        this, [this] { emit sig_StopCapture(false); }, Qt::QueuedConnection);
}

// ---- stop ----

bool PASubWindow::detachChartFeeder() {
    // The protocol's decoder appends to the chart's series on the worker's
    // thread: they may go only once that thread has ended.
    if (!m_session->hasWorker() && !isCaptureThreadAlive())
        return true;
    m_session->requestWorkerStop();
    return processEventsUntil([this] { return !isCaptureThreadAlive(); }, stopWaitMs);
}

bool PASubWindow::waitForCaptureThread(int ms, bool withDialog) {
    QElapsedTimer clock;
    clock.start();
    auto ended = [this] { return m_session->hasThreadStopped() || !isCaptureThreadAlive(); };
    if (withDialog && !ended()) {
        // The dialog's thread watches the running flag through stopProbe; the
        // deadline bounds that wait should the worker never report its end.
        // The end itself arrives through this thread's events, which the
        // dialog's loop runs.
        m_stopDeadlineMs = QDateTime::currentMSecsSinceEpoch() + ms;
        PAWaitStopDlg dlg(this, this);
        dlg.exec();
    }
    const int left = int(qMax<qint64>(0, ms - clock.elapsed()));
    return processEventsUntil(ended, left);
}

void PASubWindow::giveUpWorker() {
    // Its late signals belong to an older generation and change nothing here.
    m_session->giveUpWorker();
    stopReportRefresh();
    vQMessageBox::warning(this, tr("Strandix"),
                          tr("The capture did not stop: the instrument does not answer. The window "
                             "stays usable; reconnect the instrument before the next capture."));
}

void PASubWindow::onCaptureStopCheck() {
    onCaptureStopCheck(false);
}

void PASubWindow::onCaptureStopCheck(bool) {
    // 1. A worker that has not reported running yet can be stopped as well,
    // so that a window whose worker never starts stays stoppable.
    if (m_fInStopSequence || (!isCaptureRunning() && !m_session->hasWorker()))
        return;
    m_fInStopSequence = true;

    // 2.
    m_pTableView[0]->setEnabled(false);
    m_pTableView[1]->setEnabled(false);
    toolBar->setVisibleStopEnabled(false);

    // 3. and 4. A bounded wait, in the wait dialog at the first stop of a series.
    const bool hadWorker = m_session->requestWorkerStop();
    m_session->setStopRequested(true);
    bool ended = true;
    if (hadWorker || isCaptureThreadAlive())
        ended = waitForCaptureThread(stopWaitMs, hadWorker && autoSaveCounter == 0);
    if (!ended)
        giveUpWorker();

    // 5. The waveform follows the current row with the table part.
    // 6. The capture is over here, whether its thread's end has reached this
    // window yet or not: the table refresh stops with it.
    stopReportRefresh();
    toolBar->setCaptureRunning(false);
    setCaptureEnabled(false, false, 0);
    toolBar->setConvertToLaEnabled(true);

    // 7. The stop row; not while a worker given up on may still append.
    if (hadWorker && ended)
        addInfoRecord(hasFreeDisk() ? tr("Capture Stopped") : tr("Disk space less then 100MB"), kNoTimestamp);

    // 8.
    const PACaptureOptions options = m_session->captureOptions(protocolCode);
    if (options.repetitive && !m_fRepeatStopping && options.repeatCount != autoSaveCounter)
        requestAutoSave();

    // 9.
    m_session->dropWorker();
    m_pTableView[0]->setEnabled(true);
    m_pTableView[1]->setEnabled(true);
    refreshPcapExportState();
    m_fInStopSequence = false;
    emit sig_CaptureEnable(false);
}

void PASubWindow::StopCaptureRunning() {
    if (!isCaptureRunning())
        return;
    m_fRepeatStopping = true;
    emit sig_StopCapture(false);
    m_fRepeatStopping = false;
    const PACaptureOptions options = m_session->captureOptions(protocolCode);
    if (!options.repetitive)
        return;
    requestAutoSave();
    // A full disk ends the series: the next run could neither capture nor save.
    if ((options.repeatCount == 0 || options.repeatCount != autoSaveCounter) && hasFreeDisk())
        startCapture();
}

// ---- status refresh ----

void PASubWindow::updateMemoryGauge() {
    if (!m_session->hasWorker()) {
        m_pMemoryBar->hide();
        return;
    }
    if (cMemManager* mm = memoryManager()) {
        const double usage = mm->usagePercent();
        const int percent = mm->memoryPercent();
        const double value = percent > 0 ? usage * 100.0 / percent : 100.0;
        m_pMemoryBar->setValue(int(qBound(0.0, value, 100.0)));
    }
    m_pMemoryBar->setVisible(isCaptureRunning());
    checkStopConditions();
}

void PASubWindow::checkStopConditions() {
    if (!isCaptureRunning() || m_session->isStopRequested() || m_fInStopSequence)
        return;
    const PACaptureOptions options = m_session->captureOptions(protocolCode);
    bool stop = false;
    // 1. Memory; a budget that could not be read stops nothing.
    cMemManager* mm = memoryManager();
    if (mm && mm->budgetKiB() > 0 && (mm->isExhausted() || (options.memoryStop && mm->isOverLimit())))
        stop = true;
    // 2. Disk.
    if (!hasFreeDisk()) {
        StopCaptureRunning();
        m_session->setStopRequested(true);
        return;
    }
    // 3. Record limit, counted on the main list.
    if (m_pModel[0] && m_session->recordCount(0) >= quint64(qMax(0, m_session->recordLimit())))
        stop = true;
    // 4.
    if (!stop)
        return;
    m_session->setStopRequested(true);
    if (options.repetitive) {
        StopCaptureRunning();
        m_session->setStopRequested(false);
    } else {
        emit sig_StopCapture(false);
    }
    vqsys::trimWorkingSet();
}
