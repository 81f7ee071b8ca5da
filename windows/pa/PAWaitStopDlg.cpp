/*
 * Shows a modal progress dialog while a worker thread either waits for a capture and its decoding
 * to end or runs one file, export, conversion or reconnect task. A caller picks the task with a
 * begin method or setJob, or gives a capture window to the constructor, and then calls exec, which
 * builds the thread, wires the signals and returns only after the thread has ended. The worker
 * reports through signals that are queued to the GUI thread, while the dialog answers through
 * atomic flags and a condition variable. Windows the worker uses are held open for the whole run.
 */
#include "windows/pa/PAWaitStopDlg.h"
#include "engine/foundation/SharedProgress.h"

#include "engine/foundation/ObjectThread.h"
#include "engine/foundation/PathHelpers.h"
#include "widgets/foundation/VqBusyWidget.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "subwindow/MainWindowServices.h"
#include "subwindow/VirtualSubWindow.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {
// On the weight scale used here 50 is normal and 75 is bold.
QFont formFont(int weight) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setWeight(weight);
    return f;
}
} // namespace

// ---- worker -----------------------------------------------------------------

void PAWaitStopThread::process() {
    PAWaitStopDlg* d = m_dlg;
    PASubWindow* pa = d->m_pa;
    // The wait has two phases, the stop of the capture and then the rest of the decoding. Cancel
    // is offered as a button only in the second, but a cancel set earlier ends both.
    emit sig_EnableCancel(false);
    // Asked once before the wait, so the second phase follows the state at the start and not one
    // that changed while the capture was stopping.
    const bool decodeWanted = PAStopProbe::ask(pa->stopProbe.decodeWanted);
    auto stillRunning = [&] { return PAStopProbe::ask(pa->stopProbe.isRunning) && !d->m_cancel.load(); };
    while (stillRunning()) {
        emit pa->sig_UpdateStatusBar();
        // The status bar keeps its 300 ms pace; the capture's end or Cancel
        // ends the wait at once. The stop deadline lives in isRunning and is
        // seen at the next pace at the latest.
        d->waitOnWorker(300, [&] { return !stillRunning(); });
    }
    // exec sets m_decodeDone beforehand when no waveform is awaited, which skips this phase.
    // Otherwise DecodeProcess sets it from the GUI thread. After a cancel in the first phase
    // decodeOver is true at once and the loop does not run.
    if (decodeWanted && !d->m_decodeDone.load()) {
        emit sig_EnableCancel(true);
        auto decodeOver = [d] { return d->m_decodeDone.load() || d->m_cancel.load(); };
        while (!decodeOver())
            d->waitOnWorker(300, decodeOver);
    }
    emit sig_EnableCancel(false);
    emit pa->sig_UpdateStatusBar();
    // Ends everything: exec has tied this signal to the thread's quit, the worker's deletion and
    // the dialog's accept.
    emit finished();
}

void PAWaitStopThread::processBusy() {
    PAWaitStopDlg* d = m_dlg;
    d->m_busy.store(true);
    // Only these two modes switch Cancel on from here; for the others the button stays as the
    // begin method or setJob left it.
    if (d->m_mode == PAWaitStopDlg::ModeSaveAs || d->m_mode == PAWaitStopDlg::ModeReportExport)
        emit sig_EnableCancel(true);
    d->runTask();
    // The main window ends a task with sig_ForceStop; a task that returns
    // without it is over all the same, so the wait never outlives the task.
    QCoreApplication::processEvents();
    d->m_busy.store(false);
    emit finished();
}

// ---- dialog -----------------------------------------------------------------

PAWaitStopDlg::PAWaitStopDlg(QWidget* parent) : QDialog(parent) {
    buildForm();
}

PAWaitStopDlg::PAWaitStopDlg(MainWindowServices* mainWindow)
    : PAWaitStopDlg(static_cast<QWidget*>(mainWindow)) {
    m_main = mainWindow;
}

PAWaitStopDlg::PAWaitStopDlg(PASubWindow* paWindow, QWidget* parent) : QDialog(parent), m_pa(paWindow) {
    buildForm();
    // Without a close button or system menu the title bar offers no way to dismiss the dialog
    // during the stop.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    // With a capture window exec runs process instead of runTask, so this mode starts no task. It
    // matters for Cancel, whose default branch then does nothing beyond setting the flag and
    // waking the worker.
    m_mode = ModeSubWindowTask;
    // Stays until the worker's first sig_EnableCancel.
    m_bnCancel->show();
    // Progress comes from DecodeProcess on a scale of 0 to 100 here, so the timer must not write
    // file progress into the same bar.
    m_progressTimer->disconnect(this);
}

PAWaitStopDlg::~PAWaitStopDlg() = default;

void PAWaitStopDlg::runOnGuiThread(const std::function<void()>& work) {
    // Without an application object there is no GUI thread to hand over to, and the work runs
    // directly on the caller's thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        runOnObjectThread(app, work);
    else
        work();
}

void PAWaitStopDlg::waitOnWorker(int ms, const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(m_wakeLock);
    // The condition is tested before sleeping and at each wake, so an already met one returns at
    // once. The result is dropped, and callers test again in their loops. done runs with
    // m_wakeLock held and must not call wakeWorker, which would lock the same mutex again.
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), done);
}

// Callers change their flag first and wake afterwards; the other way round the worker could test
// the old value and sleep out its full interval.
void PAWaitStopDlg::wakeWorker() {
    // Taken so that a worker between its check and its sleep cannot miss it.
    std::lock_guard<std::mutex> lock(m_wakeLock);
    m_wake.notify_all();
}

void PAWaitStopDlg::buildForm() {
    setObjectName(QStringLiteral("PAWaitStopDlg"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(442, 173);
    setFont(formFont(75));
    setWindowTitle(tr("Processing"));

    m_strMsg = new QLabel(tr("Waiting..."), this);
    m_strMsg->setObjectName(QStringLiteral("m_strMsg"));
    m_strMsg->setFont(formFont(50));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    QFont barFont(QStringLiteral("Arial"));
    barFont.setPointSize(10);
    m_progressBar->setFont(barFont);
    m_strMsg2 = new QLabel(this);
    m_strMsg2->setObjectName(QStringLiteral("m_strMsg2"));
    m_strMsg2->setFont(formFont(50));
    m_bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")), tr("Cancel"), this);
    m_bnCancel->setObjectName(QStringLiteral("m_bnCancel"));
    m_bnCancel->setFont(formFont(50));
    m_bnCancel->setMinimumWidth(80);
    m_bnCancel->setCursor(Qt::PointingHandCursor);
    // Hidden by default; the begin methods, setJob and the worker's sig_EnableCancel decide when
    // it appears.
    m_bnCancel->hide();

    auto* v = new QVBoxLayout(this);
    v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    v->addWidget(m_strMsg);
    v->addWidget(m_progressBar);
    v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    v->addWidget(m_strMsg2);
    auto* h = new QHBoxLayout;
    h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    h->addWidget(m_bnCancel);
    h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    v->addLayout(h);
    v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    connect(m_bnCancel, &QPushButton::clicked, this, &PAWaitStopDlg::on_m_bnCancel_clicked);

    m_progressTimer = new QTimer(this);
    // Ten looks a second at the main window's progress counter. The timer is only prepared here
    // and is started by the tasks that need it.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &PAWaitStopDlg::OnProgressUpdateTimer);
}

// Sets just what the tasks share. Each begin method adds the fields that its branch of runTask
// reads, and fields it does not name keep their earlier values.
void PAWaitStopDlg::beginTask(int mode, MainWindowServices* main, const QString& message) {
    m_mode = mode;
    m_main = main;
    m_strMsg->setText(message.isEmpty() ? tr("Waiting...") : message);
}

void PAWaitStopDlg::beginSaveSubWindow(MainWindowServices* main, VirtualSubWindow* owner,
                                       const QString& fileName, QMdiSubWindow* mdi) {
    beginTask(ModeSaveSubWindow, main);
    m_owner = owner;
    m_fileName = fileName;
    m_mdi = mdi;
}

void PAWaitStopDlg::beginOpenFile(MainWindowServices* main, const QString& fileName, int value) {
    beginTask(ModeOpenFile, main);
    m_fileName = fileName;
    m_taskValue = value;
    m_bnCancel->show();
}

void PAWaitStopDlg::beginSubWindowTask(MainWindowServices* main, QMdiSubWindow* mdi) {
    beginTask(ModeSubWindowTask, main);
    m_mdi = mdi;
}

void PAWaitStopDlg::beginSaveAs(MainWindowServices* main, VirtualSubWindow* owner, QMdiSubWindow* mdi,
                                const SAVE_AS_OPTION& option) {
    beginTask(ModeSaveAs, main);
    m_owner = owner;
    m_mdi = mdi;
    m_saveAs = option;
    m_bnCancel->setVisible(option.fileType != 0);
}

void PAWaitStopDlg::beginReportExport(MainWindowServices* main, VirtualSubWindow* owner,
                                      const cPASaveCSVDat& settings,
                                      std::function<void(const cPASaveCSVDat&)> exporter) {
    beginTask(ModeReportExport, main);
    m_owner = owner;
    m_report = settings;
    // The exporter is called later by runTask on the worker thread, so it must not touch widgets
    // directly.
    m_exporter = std::move(exporter);
    m_progressTimer->start();
    m_bnCancel->show();
}

void PAWaitStopDlg::beginConvertToLA(MainWindowServices* main, PAConvertJob* job) {
    beginTask(ModeConvertToLA, main, tr("Converting Protocol Analyzer to Logic Analyzer..."));
    // The job is borrowed, not copied: runConversion writes opened and written into it, so it must
    // outlive exec. A set m_convert also makes exec keep the progress bar instead of the busy
    // widget.
    m_convert = job;
    m_progressBar->show();
    // The same scale as the file progress counter, which OnProgressUpdateTimer limits to 10000.
    m_progressBar->setRange(0, 10000);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QString());
    m_progressTimer->start();
}

void PAWaitStopDlg::beginResumeReconnect(MainWindowServices* main) {
    beginTask(ModeResumeReconnect, main,
              tr("System Resumed from suspend, reconnecting USB device") + QStringLiteral("..."));
    // exec holds the owner and the MDI window's content open and Cancel addresses the owner, so
    // those of an earlier task are cleared.
    m_owner = nullptr;
    m_mdi = nullptr;
    m_progressTimer->start();
}

// A job set here takes precedence over the mode in runTask. The mode still decides whether Cancel
// is shown and what it does, and the windows are both held open by exec and reached by Cancel.
void PAWaitStopDlg::setJob(int mode, std::function<void()> job, QList<VirtualSubWindow*> windows) {
    m_mode = mode;
    m_job = std::move(job);
    m_windows = std::move(windows);
    m_bnCancel->setVisible(mode == ModeOpenFile || mode == ModeSaveAs || mode == ModeReportExport);
}

void PAWaitStopDlg::setTitleSuffix(const QString& text) {
    m_titleSuffix = text;
    setWindowTitle(tr("Processing") + text);
}

void PAWaitStopDlg::setTitle(const QString& text) {
    m_titleSuffix = text;
    setWindowTitle(text);
}

void PAWaitStopDlg::setCancelVisible(bool visible) {
    m_bnCancel->setVisible(visible);
}

bool PAWaitStopDlg::isCancelVisible() const {
    // isHidden tells the button's own state. isVisible would be false as long as the dialog itself
    // is not on screen.
    return !m_bnCancel->isHidden();
}

void PAWaitStopDlg::showConvertStage(MainWindowServices* mainWindow, int stage) {
    if (mainWindow)
        m_main = mainWindow;
    static const char* const texts[] = {QT_TR_NOOP("Preparing the Logic Analyzer..."),
                                        QT_TR_NOOP("Preparing the Protocol Analyzer..."),
                                        QT_TR_NOOP("Converting Protocol Analyzer to Logic Analyzer...")};
    // The stage is limited to the three texts, so 5 shows the last one. They are only marked for
    // translation in the static table and translated here, in the language current at the call.
    m_strMsg->setText(tr(texts[qBound(0, stage, 2)]));
    m_progressBar->hide();
    m_progressBar->setRange(0, 10);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QString());
    m_progressBar->show();
}

void PAWaitStopDlg::setProgressNow(int value) {
    m_progressBar->setValue(value);
    // Lets the bar repaint while the caller keeps the GUI thread busy. Other pending events are
    // handled too, so slots may run inside this call.
    QCoreApplication::processEvents();
}

void PAWaitStopDlg::setLabelText(const QString& text) {
    m_strMsg->setText(text);
}

QString PAWaitStopDlg::labelText() const {
    return m_strMsg->text();
}

QString PAWaitStopDlg::msg2Text() const {
    return m_strMsg2->text();
}

int PAWaitStopDlg::progressValue() const {
    return m_progressBar->value();
}

int PAWaitStopDlg::progressMaximum() const {
    return m_progressBar->maximum();
}

bool PAWaitStopDlg::isProgressShown() const {
    return !m_progressBar->isHidden();
}

void PAWaitStopDlg::DecodeProcess(double dbProgress, int iCaptureFlag) {
    // Flag 6 is taken as the end of decoding. The flag is stored before the wake so that the
    // worker's test sees it. Any other flag only moves the bar: 0.427 becomes 42, since the
    // conversion cuts off the fraction.
    if (iCaptureFlag == 6) {
        m_decodeDone.store(true);
        wakeWorker();
        m_progressBar->setValue(100);
    } else {
        m_progressBar->setValue(int(dbProgress * 100));
    }
}

void PAWaitStopDlg::OnEnableCancel(bool fEnCancel) {
    m_bnCancel->setVisible(fEnCancel);
}

void PAWaitStopDlg::OnCaptureEnded() {
    // No flag is needed, as the worker asks the isRunning probe itself when it wakes.
    wakeWorker();
}

void PAWaitStopDlg::OnForceStop() {
    // The worker is not stopped here; the dialog closes only with the worker's own finished
    // signal.
    m_busy.store(false);
    setCursor(Qt::ArrowCursor);
}

void PAWaitStopDlg::OnMainWndStartFileProc(bool fLoad, QString strFileName) {
    m_progressBar->show();
    // A file operation with measurable progress replaces the busy widget that exec put up, and
    // brings back the bar and label that exec had hidden.
    m_progressBar->setRange(0, 10000);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QString());
    m_strMsg->setText((fLoad ? tr("Loading: ") : tr("Saving: ")) + elidePath(strFileName, 32));
    m_strMsg->show();
    if (m_busyWidget)
        m_busyWidget->hide();
    m_progressTimer->start();
}

void PAWaitStopDlg::OnFileNameChange(bool fLoad, QString strFileName) {
    m_strMsg->setText((fLoad ? tr("Loading: ") : tr("Saving: ")) + elidePath(strFileName, 32));
    // The label shows a shortened path, so the full one is kept in the tool tip.
    m_strMsg->setToolTip(strFileName);
}

void PAWaitStopDlg::OnSetMsg2(QString strMsg) {
    m_strMsg2->setText(strMsg);
}

void PAWaitStopDlg::OnProgressUpdateTimer() {
    if (!m_main)
        return;
    // The counter is written by the worker's task while this reads it. A value of 12000 is limited
    // to 10000, which fills a bar of that range and stops the timer; the next
    // OnMainWndStartFileProc starts it again.
    const int v = qBound(0, progressOf(&m_main->fileProgress), 10000);
    m_progressBar->setValue(qMin(v, m_progressBar->maximum()));
    if (v == m_progressBar->maximum())
        m_progressTimer->stop();
}

void PAWaitStopDlg::on_m_bnCancel_clicked() {
    // Set and announced before the mode is looked at, because the waits in process depend on this
    // flag alone while the file tasks watch the abort marks of their windows.
    m_cancel.store(true);
    wakeWorker();
    // A copy, so adding the owner leaves m_windows as it is. The owner is added only if it is not
    // in the list yet.
    QList<VirtualSubWindow*> owners = m_windows;
    if (m_owner && !owners.contains(m_owner))
        owners << m_owner;
    switch (m_mode) {
    case ModeOpenFile:
        // The load stops at the abort marks of the windows it fills.
        for (VirtualSubWindow* w : owners)
            requestStop(&w->fileAbort);
        break;
    case ModeSaveAs: {
        QMessageBox box(QMessageBox::Question, tr("File Save"),
                        tr("Do you want to keep the unfinished file?"), QMessageBox::Yes | QMessageBox::No,
                        this);
        // The task goes on while the question is open. The answer is stored in each window before
        // its abort mark is set, so the worker finds it when it stops.
        const bool keep = vQMessageBox::run(box) == QMessageBox::Yes;
        for (VirtualSubWindow* w : owners) {
            w->keepUnfinishedFile = keep;
            requestStop(&w->fileAbort);
        }
        break;
    }
    case ModeReportExport:
        for (VirtualSubWindow* w : owners)
            requestStop(&w->fileAbort);
        break;
    default:
        break;
    }
}

void PAWaitStopDlg::runTask() {
    // Runs on the worker thread. A job given through setJob replaces the mode's own task.
    if (m_job) {
        m_job();
        return;
    }
    switch (m_mode) {
    case ModeSaveSubWindow:
        if (m_main)
            m_main->OnFileProcFinish(m_owner, m_fileName, m_mdi);
        break;
    case ModeOpenFile:
        if (m_main)
            m_main->OnFileProcFinish(m_fileName, m_taskValue);
        break;
    case ModeSubWindowTask:
        if (m_main)
            m_main->OnFileProcFinish(m_mdi);
        break;
    case ModeSaveAs:
        if (m_main)
            m_main->OnFileProcFinishSaveAs(m_owner, m_mdi, SAVE_AS_OPTION(m_saveAs));
        break;
    case ModeReportExport:
        if (m_exporter)
            m_exporter(cPASaveCSVDat(m_report));
        break;
    case ModeConvertToLA:
        runConversion();
        break;
    case ModeResumeReconnect:
        // Kept as 1 or 0 in a member because exec returns only the dialog's result.
        if (m_main)
            m_resumeResult = m_main->reconnectAllDevices() ? 1 : 0;
        break;
    default:
        break;
    }
}

void PAWaitStopDlg::runConversion() {
    PAConvertJob* job = m_convert;
    if (!job)
        return;
    // Written beside the final name and renamed over it when whole: a failed
    // conversion leaves an earlier file of that name as it was.
    SafeSaveFile file(job->tempFileName);
    job->opened = file.open(QIODevice::WriteOnly);
    job->written = false;
    if (job->opened) {
        // The inner scope ends the stream before the file is checked, patched and committed.
        bool ok;
        {
            vQDataStream stream(&file);
            // Without a main window the header is skipped and counts as written; progress then
            // goes into a local dummy.
            ok = !m_main || writeCaptureFileHeader(m_main, stream, job->subWindow, 1, true);
            int dummy = 0;
            // The body is not written after a failed header, and a job without writeBody counts as
            // failed.
            ok = ok && job->writeBody && job->writeBody(stream, m_main ? &m_main->fileProgress : &dummy);
        }
        // The size can be patched in only once the whole body is written, and must be in place
        // before commit gives the file its final name.
        ok = ok && file.error() == QFileDevice::NoError && patchCaptureFileSize(file);
        job->written = ok && file.commit();
        if (!job->written)
            file.cancelWriting();
    }
    // Sent after success and failure alike, also when the file could not be opened. It is raised
    // on the worker thread and reaches OnForceStop through the GUI thread's event queue.
    if (m_main)
        emit m_main->sig_ForceStop();
}

int PAWaitStopDlg::exec() {
    // Cleared for each run, or a cancel of an earlier run would end this one at once.
    m_cancel.store(false);
    auto* thread = new QThread;
    auto* worker = new PAWaitStopThread(this);
    worker->moveToThread(thread);
    // Neither object has a parent. Once the thread has run, the worker and then the thread delete
    // themselves through these connections.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &PAWaitStopThread::finished, thread, &QThread::quit);
    connect(worker, &PAWaitStopThread::finished, worker, &QObject::deleteLater);
    connect(worker, &PAWaitStopThread::finished, this, &QDialog::accept);

    if (m_pa) {
        // Nothing to wait for. The thread has not started, so its finished signal will not come
        // and both objects are deleted by hand; the same holds for the early return further down.
        if (!PAStopProbe::ask(m_pa->stopProbe.hasWorker)) {
            delete worker;
            delete thread;
            return 0;
        }
        if (!PAStopProbe::ask(m_pa->stopProbe.awaitsWaveform)) {
            m_progressBar->hide();
            // Marks the decoding as over, so process ends with the capture and skips its second
            // phase.
            m_decodeDone.store(true);
        } else {
            m_progressBar->show();
            m_progressBar->setRange(0, 100);
            m_progressBar->setValue(0);
            // Reset before the thread starts, or the end of an earlier decode would count for this
            // run.
            m_decodeDone.store(false);
        }
        connect(thread, &QThread::started, worker, &PAWaitStopThread::process);
        connect(worker, &PAWaitStopThread::sig_EnableCancel, this, &PAWaitStopDlg::OnEnableCancel);
        // This connection is not undone at the end of exec, so UniqueConnection keeps a second run
        // from updating the status bar twice per signal.
        connect(m_pa, &PASubWindow::sig_UpdateStatusBar, m_pa->statusBarPart(),
                &PASubWindowStatusBar::UpdateStatusBar, Qt::UniqueConnection);
        connect(m_pa, &PASubWindow::sig_CaptureEnded, this, &PAWaitStopDlg::OnCaptureEnded);
        if (WaveformArea* wave = m_pa->includedWaveform())
            connect(wave, &WaveformArea::sig_UpdateDecodeProgress, this, &PAWaitStopDlg::DecodeProcess);
    } else {
        // Without a mode or anything to run the dialog is not shown at all.
        if (m_mode == ModeNone || (!m_job && !m_main && !m_exporter && !m_convert)) {
            delete worker;
            delete thread;
            return QDialog::Rejected;
        }
        // A conversion already has its own bar and text from beginConvertToLA. Other tasks start
        // with the busy widget until the main window reports a file operation.
        if (!m_convert) {
            m_progressBar->hide();
            m_strMsg->hide();
            m_busyWidget = new VqBusyWidget(this);
            m_busyWidget->show();
        }
        connect(thread, &QThread::started, worker, &PAWaitStopThread::processBusy);
        connect(worker, &PAWaitStopThread::sig_EnableCancel, this, &PAWaitStopDlg::OnEnableCancel);
        if (m_main) {
            connect(m_main, &MainWindowServices::sig_ForceStop, this, &PAWaitStopDlg::OnForceStop);
            connect(m_main, &MainWindowServices::sig_OnFileProcStart, this,
                    &PAWaitStopDlg::OnMainWndStartFileProc);
            connect(m_main, &MainWindowServices::sig_OnFileNameChange, this,
                    &PAWaitStopDlg::OnFileNameChange);
            connect(m_main, &MainWindowServices::sig_OnSetMsg2, this, &PAWaitStopDlg::OnSetMsg2);
        }
        setCursor(Qt::WaitCursor);
    }

    m_strMsg2->clear();
    // The windows the worker uses stay open until it has ended, whatever
    // arrives in the modal loop meanwhile (a remote close among them).
    std::vector<std::unique_ptr<VirtualSubWindow::JobHold>> holds;
    QList<VirtualSubWindow*> used = m_windows;
    // The list may repeat a window, for instance an owner that is also the MDI window's content;
    // each entry gets a hold of its own. All holds are released when exec returns, after the wait
    // for the thread.
    used << m_owner << m_pa << (m_convert ? m_convert->subWindow : nullptr)
         << (m_mdi ? qobject_cast<VirtualSubWindow*>(m_mdi->widget()) : nullptr);
    for (VirtualSubWindow* w : used)
        holds.push_back(std::make_unique<VirtualSubWindow::JobHold>(w));
    // Kept until the worker is gone: its finished() may still be on its way.
    QPointer<QThread> guard(thread);
    thread->start(QThread::InheritPriority);
    QThread::yieldCurrentThread();
    // The result is that of the dialog, not of the task: after Escape it is Rejected even though
    // the task is still run to its end below.
    const int result = QDialog::exec();
    // The loop may end early (Escape). The worker's job may still be waiting
    // for widget work on this thread, so events keep running until it ends.
    if (guard && guard->isRunning()) {
        // A plain wait here would block this thread, and a worker that needs it for widget work
        // would hang for good.
        QEventLoop rest;
        connect(guard.data(), &QThread::finished, &rest, &QEventLoop::quit);
        // finished() may have gone out just before the connection.
        QTimer check;
        connect(&check, &QTimer::timeout, &rest, [&] {
            if (!guard || guard->isFinished())
                rest.quit();
        });
        // Looks every 50 ms, which also covers a thread object that has already deleted itself and
        // left guard null.
        check.start(50);
        rest.exec();
    }
    // finished is emitted shortly before the thread really ends, so its last steps are waited for
    // here. A null guard means that the thread object is already gone.
    if (guard)
        guard->wait();
    // The worker's queued signals must not reach the next exec.
    QCoreApplication::sendPostedEvents(this);
    delete m_busyWidget;
    m_busyWidget = nullptr;
    if (m_main) {
        // These connections are made anew by each exec and would otherwise add up, with every slot
        // called once more per run. The same goes for the two capture window connections below.
        disconnect(m_main, nullptr, this, nullptr);
    }
    if (m_pa) {
        disconnect(m_pa, &PASubWindow::sig_CaptureEnded, this, &PAWaitStopDlg::OnCaptureEnded);
        if (WaveformArea* wave = m_pa->includedWaveform())
            disconnect(wave, &WaveformArea::sig_UpdateDecodeProgress, this, &PAWaitStopDlg::DecodeProcess);
    }
    m_progressTimer->stop();
    unsetCursor();
    return result;
}
