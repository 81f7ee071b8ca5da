/*
 * Puts together the logic analyzer's document window: tool bar, waveform view, status labels and a
 * one-second timer. Tool bar signals go straight to the main window, which carries out the
 * commands. The timer polls the device connection and compares the serialized settings with a
 * snapshot to notice changes. Closing the window asks about unsaved work, stops the timer and then
 * gives the device slots back.
 */
#include "la/window/LaSubWindow.h"

#include "foundation/DeviceRuntime.h"
#include "foundation/vQDataStream.h"
#include "la/waveform/WaveformArea.h"
#include "la/window/LaToolBar.h"
#include "shell/SXAMainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

LaSubWindow::LaSubWindow(SXAMainWindow* parent) : VirtualSubWindow(parent) {
    fileKind = 1;
    toolBar = new LaToolBar(this);
    // The tool bar sits in a fixed tool-bar area of the window; hiding it
    // hides the area too.
    auto* area = new QToolBar(this);
    area->setMovable(false);
    area->setFloatable(false);
    area->addWidget(toolBar);
    addToolBar(Qt::TopToolBarArea, area);
    toolBarCompanion = area;
    toolBar->setWindowKind(false);
    connect(toolBar, &LaToolBar::sig_bnHideToolBar, this, &VirtualSubWindow::on_ToolbarHide);

    // The view takes the frame of a holder, as it lays itself out in its parent.
    auto* holder = new QWidget(this);
    // The view and the tool bar get the same channel and pod counts here, and again in
    // applyDeviceCapabilities() once the device is known; change them together.
    waveform = new WaveformArea(false, channelCount, podCount, holder);
    setCentralWidget(holder);
    toolBar->on_DeviceTypeChanged(channelCount, podCount);

    statusLabel = new QLabel(this);
    serialLabel = new QLabel(this);
    statusBar()->addPermanentWidget(serialLabel);
    statusBar()->addPermanentWidget(statusLabel);

    // Only prepared here; polling begins with startStatusTimer().
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
    // A direct connection runs the slot inside the emit, in the emitting thread, so it has
    // finished when the emit returns.
    connect(this, &VirtualSubWindow::sig_StopCapture, this, &LaSubWindow::onStopCapture,
            Qt::DirectConnection);

    // Without a main window these tool bar commands stay unconnected; the later uses of mainWindow
    // check for null too.
    if (parent) {
        SXAMainWindow* m = parent;
        connect(toolBar, &LaToolBar::sig_bnStartCapture_clicked, m, &SXAMainWindow::on_actionRun_triggered);
        connect(toolBar, &LaToolBar::sig_bnStopCapture_clicked, m, &SXAMainWindow::on_actionStop_triggered);
        connect(toolBar, &LaToolBar::sig_bnImportClicked, m, &SXAMainWindow::onImportSetting);
        connect(toolBar, &LaToolBar::sig_bnSaveFile_clicked, m,
                qOverload<>(&SXAMainWindow::onSave_triggered));
        connect(toolBar, &LaToolBar::sig_bnSaveAsFile_clicked, m, &SXAMainWindow::onSaveAs_triggered);
        connect(toolBar, &LaToolBar::sig_bnSaveAllFile_clicked, m,
                qOverload<>(&SXAMainWindow::onSaveAll_triggered));
        connect(toolBar, &LaToolBar::sig_bnSaveAnalogClicked, m, &SXAMainWindow::onSaveAnalog_triggered);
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

LaSubWindow::~LaSubWindow() = default;

void LaSubWindow::startStatusTimer() {
    m_statusTimer->start(1000);
}

void LaSubWindow::stopStatusTimer() {
    m_statusTimer->stop();
}

void LaSubWindow::onStatusTimer() {
    // Returns with the timer still running, so polling resumes by itself on the first tick after
    // the suspend ends.
    if (systemSuspended)
        return;
    // Stopped during the work and started again at the end, so the next tick comes a full second
    // after this one is done and cannot overlap it.
    m_statusTimer->stop();
    // Settings changed by any dialog show as a change of their bytes.
    if (!modified && !isBusy()) {
        QByteArray now;
        {
            vQDataStream stream(&now, QIODevice::WriteOnly);
            saveSettingsOnly(stream);
        }
        // A null snapshot means that no baseline exists yet: this tick stores one and reports no
        // change. Settings that serialize to nothing are stored as an empty but non-null array, as
        // they would otherwise look like a missing baseline on every tick.
        if (m_settingsSnapshot.isNull())
            m_settingsSnapshot = now.isNull() ? QByteArray("") : now;
        else if (now != m_settingsSnapshot) {
            // Stored before the signal goes out, so one change is reported once and not again on
            // the next tick.
            m_settingsSnapshot = now;
            emit sig_DataChange();
        }
    }
    updateDeviceStatus();
    m_statusTimer->start(1000);
}

void LaSubWindow::updateDeviceStatus() {
    // The slot is tested first, so an unassigned one is never passed to the device query. The
    // status shows connected only if the device is present and the USB connection code is not 0.
    const bool present = deviceSlot[0] < kNoDevice && callPaIsConnectDev(int(deviceSlot[0])) > 0;
    updateConnectionStatus(present && usbConnection != 0, false, 0);
    toolBar->setConnectionCode(usbConnection);
}

qint64 LaSubWindow::sampleRate() {
    return 0; // no capture controller yet
}

void LaSubWindow::applyEnvSettings(QList<int> changed) {}
void LaSubWindow::selectSampleStorage(int samples) {}
void LaSubWindow::unstackScope() {}
void LaSubWindow::clearData() {}
void LaSubWindow::stopDecoding() {}
void LaSubWindow::releaseData() {}

QString LaSubWindow::titleText() {
    QString name = fileName();
    // Both kinds of separator are made alike so that the last section is the bare file name:
    // "/data/run1.SXW" gives "run1.SXW".
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    name = name.section(QLatin1Char('\\'), -1);
    // Both texts go into one arg() call, which replaces the markers in a single pass; a "%2"
    // within a file name is left as it is.
    return tr("Logic Analyzer-%1%2").arg(name, modified ? QStringLiteral("*") : QStringLiteral(" "));
}

bool LaSubWindow::exportTransitionText(const QString&, int, int, int) {
    return false;
}
bool LaSubWindow::exportSampleText(const QString&, int, int, int) {
    return false;
}
bool LaSubWindow::exportMatlab(const QString&, int, int, int) {
    return false;
}
bool LaSubWindow::exportBinary(const QString&, int, int, int) {
    return false;
}
bool LaSubWindow::exportTransitionBinary(const QString&, int, int, int, int) {
    return false;
}
bool LaSubWindow::exportVcd(const QString&, int, int, int) {
    return false;
}
qint64 LaSubWindow::estimateTransitionTextSize(int, int) {
    return 0;
}
qint64 LaSubWindow::estimateSampleTextSize(int, int) {
    return 0;
}
qint64 LaSubWindow::estimateMatlabSize(int, int) {
    return 0;
}
qint64 LaSubWindow::estimateBinarySize(int, int) {
    return 0;
}
qint64 LaSubWindow::estimateTransitionBinarySize(int, int) {
    return 0;
}

// The LA body and settings record belong to the capture and file parts; until
// they exist the window has nothing of its own to store.
bool LaSubWindow::saveBody(vQDataStream&, int, bool, qint64, qint64, void*) {
    return true;
}
bool LaSubWindow::saveSettingsOnly(vQDataStream&) {
    return true;
}
bool LaSubWindow::loadBody(vQDataStream&, int) {
    bodyLoaded = true;
    return true;
}

bool LaSubWindow::exportReport(const SAVE_AS_OPTION&, int* status) {
    if (status)
        *status = 2; // "Data is empty"
    return false;
}

int* LaSubWindow::fileProgressPointer() {
    return mainWindow ? &mainWindow->fileProgress : nullptr;
}

int LaSubWindow::fileProgress() {
    return mainWindow ? mainWindow->fileProgress : 0;
}

void LaSubWindow::setFileProgress(int value) {
    if (mainWindow)
        mainWindow->fileProgress = value;
    // Lets the window repaint during long file work. Other pending events run here as well, so a
    // caller must expect slots to be entered before this returns.
    QCoreApplication::processEvents();
}

QString LaSubWindow::iconPath() {
    return QStringLiteral(":/icon/res/VAV_LARpt.png");
}

bool LaSubWindow::applyDeviceCapabilities() {
    // Device 0 stands for all of them: 2 ports of 16 channels on 2 devices give 64 channels and 4
    // pods.
    const int ports = getDevicePortCount(0);
    channelCount = ports * getChannelsPerPort(0) * deviceCount;
    podCount = ports * deviceCount;
    waveform->setDeviceInfo(channelCount, podCount, false);
    toolBar->on_DeviceTypeChanged(channelCount, podCount);
    return true;
}

void LaSubWindow::refreshOnActivation() {}

bool LaSubWindow::finishReload() {
    m_settingsSnapshot = QByteArray(); // the loaded settings are the new baseline
    return bodyLoaded;
}

bool LaSubWindow::isBusy() {
    return busy;
}

void LaSubWindow::onStopCapture(bool fDevFull) {}

void LaSubWindow::onBreakCapture() {}

void LaSubWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateToolbarAction();
        toolBar->retranslateTexts();
    }
    QMainWindow::changeEvent(event);
}

void LaSubWindow::closeEvent(QCloseEvent* event) {
    // Both refusals come before anything is torn down, so a window that stays open keeps its timer
    // and its devices.
    if (mainWindow && mainWindow->isCurrentSubWindowBusy()) {
        event->ignore();
        return;
    }
    if (!askSaveOnClose()) {
        event->ignore();
        return;
    }
    // Stopped before the slots are released, so no later tick queries a device that is being given
    // up.
    m_statusTimer->stop();
    if (mainWindow)
        emit mainWindow->sig_SubWinClose();
    for (quint32& slot : deviceSlot) {
        if (slot >= kNoDevice)
            continue;
        // Has to run while the slot still holds its device number, which is overwritten below.
        if (mainWindow)
            mainWindow->resetUnusedDeviceProtocols(this, slot);
        disconnectDeviceSlot(int(slot), 0);
        // Marks the slot as free, so a second close event skips it and does not disconnect the
        // device twice.
        slot = kNoDevice;
    }
    event->accept();
}
