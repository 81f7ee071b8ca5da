/*
 * Connects a protocol-analyzer window to its main window and looks after its device. The
 * constructor builds the tool bar, status labels and report models and routes the tool bar's
 * signals to the main window. onStatusTimer() then watches device slot 0, gives up a lost device
 * and searches for its serial number, while closeEvent() returns the slots still occupied. A slot
 * value at or above kNoDevice means no device, and code here tests that before it calls the
 * driver. Several overrides are empty or return a fixed neutral answer.
 */
#include "pa/window/PASubWindow.h"

#include "foundation/DeviceRuntime.h"
#include "la/window/LaToolBar.h"
#include "platform/devrt/VqLARun.h"
#include "shell/SXAMainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

PASubWindow::PASubWindow(SXAMainWindow* parent) : VirtualSubWindow(parent) {
    fileKind = 2;
    toolBar = new LaToolBar(this);
    // The tool bar sits in a fixed tool-bar area of the window; hiding it
    // hides the area too.
    auto* area = new QToolBar(this);
    area->setMovable(false);
    area->setFloatable(false);
    area->addWidget(toolBar);
    addToolBar(Qt::TopToolBarArea, area);
    toolBarCompanion = area;
    toolBar->setWindowKind(true);
    connect(toolBar, &LaToolBar::sig_bnHideToolBar, this, &VirtualSubWindow::on_ToolbarHide);

    statusLabel = new QLabel(this);
    serialLabel = new QLabel(this);
    statusBar()->addPermanentWidget(serialLabel);
    statusBar()->addPermanentWidget(statusLabel);
    // The models start without a protocol instance; a later createReportModels() call swaps one in
    // and keeps the same model objects.
    createReportModels(nullptr);
    createModelStatusWidgets();

    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
    // A direct connection runs onStopCapture() in the emitting thread before the emit returns, so
    // widget work there is allowed only if the signal comes from the GUI thread.
    connect(this, &VirtualSubWindow::sig_StopCapture, this, &PASubWindow::onStopCapture,
            Qt::DirectConnection);

    // A null parent is allowed; the tool bar buttons then reach no main-window slot.
    if (parent) {
        SXAMainWindow* m = parent;
        connect(toolBar, &LaToolBar::sig_bnStartCapture_clicked, m, &SXAMainWindow::on_actionRun_triggered);
        connect(toolBar, &LaToolBar::sig_bnStopCapture_clicked, m, &SXAMainWindow::on_actionStop_triggered);
        connect(toolBar, &LaToolBar::sig_bnSaveFile_clicked, m,
                qOverload<>(&SXAMainWindow::onSave_triggered));
        connect(toolBar, &LaToolBar::sig_bnSaveAsFile_clicked, m, &SXAMainWindow::onSaveAs_triggered);
        connect(toolBar, &LaToolBar::sig_bnSaveAllFile_clicked, m,
                qOverload<>(&SXAMainWindow::onSaveAll_triggered));
        connect(toolBar, &LaToolBar::sig_bnOpenFile_clicked, m, &SXAMainWindow::on_actionOpen_triggered);
        connect(toolBar, &LaToolBar::sig_bnOpenSelFile, m, &SXAMainWindow::on_actionOpenSelFile_triggered);
        connect(toolBar, &LaToolBar::sig_bnAddLA_clicked, m, &SXAMainWindow::onAddLA_triggered);
        connect(toolBar, &LaToolBar::sig_bnAddPA_clicked, m, &SXAMainWindow::onAddPA_triggered);
        connect(toolBar, &LaToolBar::sig_bnCh2Language, m, &SXAMainWindow::on_actionCh2Language);
        connect(toolBar, &LaToolBar::sig_bnEnvSettingClicked, m, &SXAMainWindow::onEnvSettingClicked);
        connect(toolBar, &LaToolBar::sig_bnFontSettingClicked, m, &SXAMainWindow::onFontSettingClicked);
        connect(toolBar, &LaToolBar::sig_bnVISAMonitorClicked, m, &SXAMainWindow::onVISAMonitorClicked);
    }
}

PASubWindow::~PASubWindow() = default;

void PASubWindow::startStatusTimer() {
    m_statusTimer->start(1000);
}

void PASubWindow::stopStatusTimer() {
    m_statusTimer->stop();
}

// Handles one tick with the timer stopped, so that a nested event loop cannot start a second one,
// and starts it again on the way out. While the system is suspended it returns before the stop,
// which leaves the timer running.
void PASubWindow::onStatusTimer() {
    if (systemSuspended)
        return;
    m_statusTimer->stop();
    // A file job puts off the connection test to a later tick; an occupied slot only gets its
    // watchdog call.
    if (mainWindow && mainWindow->fileBusy) {
        if (deviceSlot[0] < kNoDevice)
            callPaSetWatchDog(int(deviceSlot[0]), 0);
        m_statusTimer->start(1000);
        return;
    }
    if (deviceSlot[0] < kNoDevice && callPaIsConnectDev(int(deviceSlot[0])) <= 0) {
        // Lost: remember whom to look for, and give the slot back.
        setReconnectSerial(0, deviceSerial[0]);
        disconnectDeviceSlot(int(deviceSlot[0]), 1);
        deviceSlot[0] = kNoDevice;
        reconnectDelay = 2;
    } else if (deviceSlot[0] >= kNoDevice && !reconnectSerial[0].isEmpty() && autoReconnectDue()) {
        quint32 slot = kNoDevice;
        QString serial;
        // Slot and serial are taken over only on success; after a failed try the slot stays at
        // kNoDevice and a later tick can search again.
        if (reconnectDevice(0, &slot, &serial, false, false)) {
            deviceSlot[0] = slot;
            deviceSerial[0] = serial;
            selectDeviceProtocol(int(slot), quint32(protocolCode));
            applyDeviceCapabilities();
        }
    }
    updateDeviceStatus();
    m_statusTimer->start(1000);
}

// Asks the driver again, since an occupied slot does not prove that the device is still there;
// usbConnection must be nonzero as well.
void PASubWindow::updateDeviceStatus() {
    const bool present = deviceSlot[0] < kNoDevice && callPaIsConnectDev(int(deviceSlot[0])) > 0;
    updateConnectionStatus(present && usbConnection != 0, false, 0);
}

qint64 PASubWindow::sampleRate() {
    return 0; // no protocol instance yet
}

void PASubWindow::applyEnvSettings(QList<int> changed) {}
void PASubWindow::selectSampleStorage(int samples) {}
void PASubWindow::unstackScope() {}
void PASubWindow::clearData() {}
void PASubWindow::stopDecoding() {}
void PASubWindow::releaseData() {}

QString PASubWindow::titleText() {
    QString name = fileName();
    // With one kind of separator left, a single section() call finds the file name.
    // "D:/cap/run.dat" gives "Protocol Analyzer-run.dat*" when modified and a trailing space
    // instead of the star when not.
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    name = name.section(QLatin1Char('\\'), -1);
    return QStringLiteral("%1-%2%3").arg(tr("Protocol Analyzer"), name,
                                         modified ? QStringLiteral("*") : QStringLiteral(" "));
}

// The PA body belongs to the report part; until it exists the window has
// nothing of its own to store.
bool PASubWindow::saveBody(vQDataStream&, int, bool, qint64, qint64, void*) {
    return true;
}
bool PASubWindow::saveSettingsOnly(vQDataStream&) {
    return true;
}
bool PASubWindow::loadBody(vQDataStream&, int) {
    // finishReload() returns this flag, so a reload counts as finished only once loadBody() has
    // run.
    bodyLoaded = true;
    return true;
}

bool PASubWindow::exportReport(const SAVE_AS_OPTION&, int*) {
    // Tells the caller that no report was written; the status pointer is not touched.
    return false;
}

int* PASubWindow::fileProgressPointer() {
    return mainWindow ? &mainWindow->fileProgress : nullptr;
}

int PASubWindow::fileProgress() {
    return mainWindow ? mainWindow->fileProgress : 0;
}

void PASubWindow::setFileProgress(int value) {
    // An unchanged value returns early, which spares a pass through the event queue. For a new
    // value processEvents() lets the progress repaint during a long job, but other slots and
    // events may run before it returns, so callers must cope with re-entry.
    if (!mainWindow || mainWindow->fileProgress == value)
        return;
    mainWindow->fileProgress = value;
    QCoreApplication::processEvents();
}

QString PASubWindow::iconPath() {
    return QStringLiteral(":/icon/res/VAV_PARpt.png");
}

bool PASubWindow::applyDeviceCapabilities() {
    return true; // the protocol choice comes with the protocol framework
}

void PASubWindow::refreshOnActivation() {}

bool PASubWindow::finishReload() {
    return bodyLoaded;
}

bool PASubWindow::isBusy() {
    return busy;
}

bool PASubWindow::isLAPodConnected() {
    qint32 n = 0;
    // The order matters: an empty slot never reaches the driver, and n counts only after a
    // successful query.
    return deviceSlot[0] < kNoDevice && getDeviceInfo(int(deviceSlot[0]), VQLA_INFO_PROTOCOL_COUNT, &n) &&
           n > 0;
}

int PASubWindow::settingsBlock(char*, int) {
    return 0;
}

int PASubWindow::reportRowCount(int) const {
    return 0;
}

void PASubWindow::resumeAfterSaveAs() {}

void PASubWindow::onStopCapture(bool) {}

void PASubWindow::BreakBackgroundThread() {}

void PASubWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateToolbarAction();
    QMainWindow::changeEvent(event);
}

void PASubWindow::closeEvent(QCloseEvent* event) {
    // Both refusals come before any release, so a window that stays open keeps its timer and its
    // devices.
    if (mainWindow && mainWindow->isCurrentSubWindowBusy()) {
        event->ignore();
        return;
    }
    if (!askSaveOnClose()) {
        event->ignore();
        return;
    }
    // The timer stops before the slots are given back; a tick in between could reconnect a device
    // for a closing window.
    m_statusTimer->stop();
    if (mainWindow)
        emit mainWindow->sig_SubWinClose();
    // Taken by reference, so that kNoDevice is written into the array itself.
    for (quint32& slot : deviceSlot) {
        if (slot >= kNoDevice)
            continue;
        // Has to run while the slot number still names the device, before the disconnect below.
        if (mainWindow)
            mainWindow->resetUnusedDeviceProtocols(this, slot);
        disconnectDeviceSlot(int(slot), 0);
        slot = kNoDevice;
    }
    event->accept();
}
