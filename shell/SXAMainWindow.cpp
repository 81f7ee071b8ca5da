/*
 * Runs the start-up, tracks device-change notices and gives access to the sub-windows in the MDI
 * area. startUp() blocks in a modal dialog while a worker on its own thread sends texts and the
 * build signal back to this window; the worker's end closes the dialog. Sub-window lookups go
 * through the MDI area's list, so no second list has to be kept in step. Closing the window is
 * accepted at once and announced with exited().
 */
#include "shell/SXAMainWindow.h"

#include "shell/DeviceManager.h"
#include "shell/PAInitDlg.h"
#include "shell/StartupThread.h"
#include "shell/VirtualSubWindow.h"
#include "foundation/DeviceRuntime.h"
#include "platform/sys/SysNotifier.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>

bool systemSuspended = false;

// The device manager is created in the initializer list because titleText() below already reads
// its demo flag.
SXAMainWindow::SXAMainWindow(const StartupOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_deviceManager(new cDeviceManager()) {
    setObjectName(QStringLiteral("SXAMainWindow"));
    setAccessibleName(QStringLiteral("SXAMainWindow"));
    setWindowTitle(titleText());
    resize(1280, 800);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    connect(vqsys::SysNotifier::instance(), &vqsys::SysNotifier::sig_DeviceChange, this,
            &SXAMainWindow::noteDeviceChange);
}

// The dialog is created without a parent, so Qt's object tree does not free it and it is deleted
// here.
SXAMainWindow::~SXAMainWindow() {
    delete m_deviceManager;
    delete startupDialog;
}

// Reads the demo flag at the time of the call; the window title follows a change only when it is
// set again, as startUp() does at its end.
QString SXAMainWindow::titleText() const {
    QString title =
        QStringLiteral("Velqor Strandix") + QStringLiteral("     (Ver:") + QStringLiteral("1.8.57");
    if (m_deviceManager->demo)
        title += QStringLiteral(", ") + tr("Demo mode");
    return title + QLatin1Char(')');
}

void SXAMainWindow::startUp() {
    startupDone = false;
    delete startupDialog;
    startupDialog = new PAInitDlg(nullptr);
    startupDialog->setWindowTitle(tr("SXA Startup"));

    m_deviceManager->quietScan();

    startupWorker = new cStartupThread(this);
    auto* thread = new QThread();
    startupWorker->moveToThread(thread);
    // Thread and worker free themselves through deleteLater once finished. Everything is connected
    // before start(), so no early signal is lost.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(startupWorker, &cStartupThread::finished, thread, &QThread::quit);
    connect(startupWorker, &cStartupThread::finished, startupWorker, &QObject::deleteLater);
    connect(startupWorker, &cStartupThread::finished, startupDialog, &QWidget::close);
    connect(startupWorker, &cStartupThread::sig_OnStartupBuild, this, &SXAMainWindow::OnStartupBuild);
    connect(startupWorker, &cStartupThread::sig_ShowStartupText, this, &SXAMainWindow::OnShowStartupText);
    connect(thread, &QThread::started, startupWorker, &cStartupThread::process);
    thread->start(QThread::InheritPriority);

    // Signals from the worker's thread arrive here as queued calls, delivered by this dialog's
    // event loop. A worker that finishes very quickly still closes the dialog, since the queued
    // close waits for the loop.
    startupDialog->exec();
    // The worker deletes itself, so the pointer is dropped to keep it from being used afterwards.
    startupWorker = nullptr;
    setWindowTitle(titleText());
}

void SXAMainWindow::OnStartupBuild() {
    // The first state after launch is the empty window for now.
    setWindowTitle(titleText());
    show();
    // Set after show(), so isStartupDone() turns true only once the window has been shown.
    startupDone = true;
}

void SXAMainWindow::OnShowStartupText(QString text) {
    if (startupDialog)
        startupDialog->ShowStartupText(text);
}

// Pairs notices by order. An arrival followed by a node change sets both flags and clears them at
// the end; a node change followed by a removal does the same after a short pause. In the reverse
// orders the second notice resets the first one's flag, so no pair forms.
bool SXAMainWindow::noteDeviceChange(quint32 event, quint32 deviceType) {
    switch (event) {
    case vqsys::DBT_DEVICEARRIVAL:
        deviceArrived = true;
        devNodesChanged = false;
        break;
    case vqsys::DBT_DEVNODES_CHANGED:
        devNodesChanged = true;
        deviceRemoved = false;
        break;
    case vqsys::DBT_DEVICEREMOVECOMPLETE:
        deviceRemoved = true;
        // Describes the latest removal and stays set after the pair is cleared, until another
        // removal overwrites it.
        removedWasHandle = deviceType == vqsys::DBT_DEVTYP_HANDLE;
        break;
    default:
        break;
    }
    if (deviceRemoved && devNodesChanged) {
        // Blocks the calling thread for 10 ms, once for each completed removal pair.
        QThread::msleep(10);
        deviceRemoved = devNodesChanged = false;
    }
    if (devNodesChanged && deviceArrived)
        devNodesChanged = deviceArrived = false;
    return true;
}

int SXAMainWindow::subWindowCount() const {
    return mdiArea->subWindowList().size();
}

VirtualSubWindow* SXAMainWindow::subWindowAt(int i) const {
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (i < 0 || i >= list.size())
        return nullptr;
    return qobject_cast<VirtualSubWindow*>(list.at(i)->widget());
}

// Const, yet it can change which sub-window is active: with none active it activates the first in
// the list, so later calls find the same one.
QMdiSubWindow* SXAMainWindow::activeOrLastSubWindow() const {
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (active)
        return active;
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    if (list.isEmpty())
        return nullptr;
    mdiArea->setActiveSubWindow(list.first());
    return list.first();
}

// A sub-window whose widget is not a VirtualSubWindow also counts as busy, so callers need no null
// test of their own.
bool SXAMainWindow::isCurrentSubWindowBusy() const {
    QMdiSubWindow* sub = activeOrLastSubWindow();
    auto* w = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    return !w || w->isBusy();
}

void SXAMainWindow::resetUnusedDeviceProtocols(VirtualSubWindow* closingWindow, uint slot) {
    if (!closing)
        return;
    // The closing window may still be in the MDI list, so it is skipped; otherwise its own slot
    // would count as in use. If another window also holds slot 3, closing one of them leaves slot
    // 3 as it is.
    if (closingWindow) {
        for (int i = 0; i < subWindowCount(); ++i) {
            VirtualSubWindow* w = subWindowAt(i);
            if (!w || w == closingWindow)
                continue;
            for (quint32 s : w->deviceSlot)
                if (s == slot)
                    return;
        }
    }
    selectDeviceProtocol(int(slot), 16);
}

void SXAMainWindow::on_actionRun_triggered() {
    runFlag = true;
}

void SXAMainWindow::on_actionStop_triggered() {
    runFlag = false;
}

void SXAMainWindow::onImportSetting() {}
void SXAMainWindow::onSave_triggered() {}
void SXAMainWindow::onSaveAs_triggered() {}
void SXAMainWindow::onSaveAll_triggered() {}
void SXAMainWindow::onSaveAnalog_triggered() {}
void SXAMainWindow::on_actionOpen_triggered() {}
void SXAMainWindow::on_actionOpenSelFile_triggered(QString strFile) {}
void SXAMainWindow::onAddLA_triggered() {}
void SXAMainWindow::onAddPA_triggered() {}
void SXAMainWindow::on_actionCh2Language(QString& language) {}
void SXAMainWindow::onEnvSettingClicked() {}
void SXAMainWindow::onFontSettingClicked() {}
void SXAMainWindow::onVISAMonitorClicked() {}
void SXAMainWindow::onSubWndSetCapture(bool fCapture) {}
void SXAMainWindow::onAutoSave_triggered() {}

void SXAMainWindow::receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                                    QStringList iaRegExpStr) {}

void SXAMainWindow::receivedJSONFile(uint uiJobId, QByteArray baPayload) {}

void SXAMainWindow::requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count) {}

void SXAMainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit exited();
}
