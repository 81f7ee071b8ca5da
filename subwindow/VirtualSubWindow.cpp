/*
 * Gives the sub-windows their swap file, device queries, status display, change marks and the
 * question on closing. setActive moves the body out through saveBody or back through loadBody, and
 * the two flags dataDirty and swapHoldsBody decide whether there is anything to write or read.
 * Device calls take a position, look up its deviceSlot and fall back to fixed defaults when no
 * slot is held. releaseDeviceForReconnect and reconnectDevice belong together, joined by the
 * serial number kept between them. Of the change marks, modified concerns the capture file and
 * dataDirty the swap file, so one can be set without the other.
 */
#include "subwindow/VirtualSubWindow.h"
#include "engine/foundation/SharedProgress.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/TempFileRemover.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/foundation/WidgetHelpers.h"
#include "widgets/foundation/vQMessageBox.h"
#include "subwindow/LaToolBar.h"
#include "platform/devrt/InstrumentModels.h"
#include "platform/devrt/VqLARun.h"
#include "widgets/resources/ViewIcons.h"
#include "widgets/resources/WindowIcons.h"
#include "engine/capturefiles/CaptureFileFormat.h"
#include "engine/core/DeviceManager.h"
#include "subwindow/MainWindowServices.h"
#include "engine/core/ShellHelpers.h"
#include "engine/core/SoftwareVersion.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QThread>
#include <QToolButton>

#include <cstring>

namespace {

// Both ends belong to the range.
bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Styles of the status and serial labels in updateConnectionStatus. Green marks a connection,
// purple a missing device or demo mode; orange takes turns with purple while there is no serial.
const char kPurple[] = "border:1px solid grey; border-radius: 5px;background:rgb(163, 73, 164);";
const char kOrange[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kGreen[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204);";
const char kPlain[] = "border:1px solid grey; border-radius: 5px;";

} // namespace

VirtualSubWindow::VirtualSubWindow(MainWindowServices* parent) : QMainWindow(parent), mainWindow(parent) {
    // Every later test for a held slot is "less than kNoDevice", so no entry may be left unset.
    for (quint32& s : deviceSlot)
        s = kNoDevice;
    // ownerSampleRate looks for this name when it walks up from a child widget.
    setAccessibleName(QStringLiteral("VirtualSubWindow"));
    initWindowIconResources();
    initViewIconResources();

    showToolbarButton = new QToolButton();
    showToolbarButton->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_TOOLBAR_MAX.png")));
    showToolbarButton->setText(tr("&Show Toolbar"));
    showToolbarButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    showToolbarButton->setStyleSheet(QStringLiteral(
        "QToolButton {font: 10pt \"Arial\"; background-color: rgba(0, 0, 0, 0);} QToolButton:hover {font: "
        "10pt \"Arial\"; background-color: rgb(202, 221, 220);} QToolButton:pressed{font: 10pt \"Arial\"; "
        "background-color: rgb(144, 185, 183);}"));
    connect(showToolbarButton, &QToolButton::clicked, this, &VirtualSubWindow::on_ToolbarShow);
    // The button sits in the menu bar, which is shown only while the tool bar is hidden;
    // on_ToolbarHide and on_ToolbarShow swap the two.
    menuBar()->setCornerWidget(showToolbarButton, Qt::TopRightCorner);
    menuBar()->hide();
    connect(this, &VirtualSubWindow::sig_DataChange, this, &VirtualSubWindow::On_DataChange);
}

// Counts a running job for as long as the object lives, so early returns cannot leave the count
// raised. A null window is allowed; any other must outlive the hold, whose destructor writes to
// it.
VirtualSubWindow::JobHold::JobHold(VirtualSubWindow* w) : m_window(w) {
    if (w)
        ++w->m_jobHolds;
}

VirtualSubWindow::JobHold::~JobHold() {
    if (m_window)
        --m_window->m_jobHolds;
}

// The corner button is taken out of the menu bar before it is deleted here.
VirtualSubWindow::~VirtualSubWindow() {
    menuBar()->setCornerWidget(nullptr, Qt::TopRightCorner);
    delete showToolbarButton;
    if (swapFile) {
        const QString name = swapFile->fileName();
        // Without this, deleting the QTemporaryFile would remove the file right here, on this
        // thread.
        swapFile->setAutoRemove(false);
        delete swapFile;
        // Temporary files go with their window, removed off this thread: the
        // kernel frees a large file's pages inside the removal, a tenth of a
        // second and more per swap file.
        tempfileremover::removeLater(name);
    }
}

// ---- swap file ----

bool VirtualSubWindow::setActive(bool active, bool reserved, bool suspendSwap) {
    // Asking for the state the window already has does nothing, so repeated calls neither write
    // nor read the swap file.
    if (active == holdsDevices)
        return false;
    holdsDevices = active;
    // Only the flag has changed; the body stays where it is.
    if (suspendSwap)
        return false;
    if (active) {
        // Without a swap file the window was never stored, so there is nothing to read back.
        if (!swapFile)
            return false;
        reloadSwap();
        return true;
    }
    return writeSwap(reserved);
}

// Returns true in every case, also when writing failed; failure is told to the user and kept in
// swapHoldsBody. The steps are: drop a vanished file, find a name for a new one, skip the writing
// when nothing changed, else write the body from the start of the file.
bool VirtualSubWindow::writeSwap(bool reserved) {
    // A swap file removed behind our back is made anew, exclusively.
    if (swapFile && !QFileInfo::exists(swapFile->fileName())) {
        delete swapFile;
        swapFile = nullptr;
        // The body went with the file, so reloadSwap must not look for it.
        swapHoldsBody = false;
    }
    if (!swapFile) {
        const QString name = makeTempFileName();
        if (name.isEmpty()) {
            // Nowhere to put the body: it stays in memory rather than being lost.
            if (dataDirty)
                tellUser(tr("No swap file could be created for %1 in the temporary folder; its data stays "
                            "in memory.")
                             .arg(m_fileName));
            else {
                clearData();
                releaseData();
            }
            return true;
        }
        swapFile = new QTemporaryFile();
        swapFile->setFileName(name);
    }
    // Nothing changed since the last write, so memory is emptied without writing again.
    // swapHoldsBody keeps its value and tells reloadSwap whether the file has something to read.
    if (!dataDirty) {
        clearData();
        releaseData();
        return true;
    }
    QFile* file = swapFile; // reopens the named file; never a new name
    // Opened through the base type, since QTemporaryFile keeps its open with a mode protected. The
    // cut to zero removes the tail of a longer earlier body.
    bool ok = file->open(QIODevice::ReadWrite) && swapFile->resize(0);
    if (ok) {
        {
            // Stored plain: the file lives for this run only, and deflating a
            // large capture would stall every page switch for seconds.
            vQDataStream stream(swapFile);
            ok = saveBody(stream, 1, reserved, -1, -1, nullptr);
        } // the stream writes its last block here
        // Flushing before the error test brings out failures, such as a full disk, that buffered
        // writes have not reported yet.
        ok = ok && swapFile->flush() && swapFile->error() == QFileDevice::NoError;
    }
    swapFile->close();
    // A failed write has already cut the old content away, so the flag has to drop, or the next
    // reload would read a partial body. dataDirty then stays set and the next deactivation tries
    // again.
    swapHoldsBody = ok;
    if (ok)
        dataDirty = false;
    else
        tellUser(tr("The data of %1 could not be written to its swap file (%2); it stays in memory.")
                     .arg(m_fileName, swapFile->errorString()));
    return true;
}

// Reads the body back into the window. A failure does not go to the caller: the window is emptied
// and the user told.
void VirtualSubWindow::reloadSwap() {
    // Nothing was written (a window without changes) or the write failed and
    // the data never left memory.
    if (!swapHoldsBody)
        return;
    const QString name = swapFile->fileName();
    QFile* file = swapFile;
    if (!QFileInfo::exists(name) || !file->open(QIODevice::ReadOnly)) {
        dropAfterFailedReload(tr("its swap file %1 has vanished").arg(name));
        return;
    }
    bool ok;
    QString why;
    {
        vQDataStream stream(swapFile);
        // loadBody alone is not enough: a stream that ran into an error counts as corrupt even
        // when the load reports success.
        ok = loadBody(stream, 1) && !stream.hasError();
        // Copied here because the stream is gone after this block.
        why = stream.errorString();
    }
    swapFile->close();
    if (!ok)
        dropAfterFailedReload(tr("its swap file %1 is corrupt%2")
                                  .arg(name, why.isEmpty() ? QString() : QStringLiteral(" (") + why + ")"));
}

// Emptying the window avoids showing a half-loaded body. Clearing swapHoldsBody keeps a later
// activation from trying the same file again.
void VirtualSubWindow::dropAfterFailedReload(const QString& why) {
    clearData();
    releaseData();
    swapHoldsBody = false;
    // The empty window is what the next deactivation must store.
    dataDirty = true;
    tellUser(tr("The data of %1 could not be restored: %2. The window stays open and empty.")
                 .arg(m_fileName, why));
}

// May be called from any thread that works for the window. The text is captured by value, as a
// queued call runs after this function has returned; it is dropped if the window is destroyed
// first.
void VirtualSubWindow::tellUser(const QString& text) {
    // The window switch runs on the wait dialog's worker: the box goes to the
    // GUI thread.
    auto show = [text] { vQMessageBox::warning(nullptr, tr("Warning"), text); };
    if (QThread::currentThread() == thread())
        show();
    else
        QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

// Posting is allowed from other threads; the event is handled in the window's own event loop,
// which also deletes it.
void VirtualSubWindow::postRefreshEvent() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRefreshEventType)));
}

// ---- device information ----

bool VirtualSubWindow::runtimeInfo(int i, int id, qint32* value) {
    if (i < 0 || i >= kPositions || deviceSlot[i] >= kNoDevice)
        return false;
    return getDeviceInfo(int(deviceSlot[i]), id, value);
}

// Looks at the first position only. A demo window without a serial counts as disconnected.
bool VirtualSubWindow::isDeviceDisconnected() const {
    return deviceSerial[0].isEmpty() || usbConnection == 0;
}

// The default is the code from the file, or -100 when there is none, and it stands when no slot is
// held. The result is also stored in modelCode, so each query, including the model group tests,
// updates that field.
int VirtualSubWindow::queryModelCode(int i) {
    qint32 v = fileModelCode ? fileModelCode : -100;
    runtimeInfo(i, VQLA_INFO_MODEL_CODE, &v);
    modelCode = v;
    return v;
}

int VirtualSubWindow::getDeviceOptionFlags(int i) {
    qint32 v = 0;
    return runtimeInfo(i, VQLA_INFO_DEVICE_KIND, &v) ? v : 0;
}

// Each range also counts with its sign reversed: 271 and -271 both belong to the group. Codes
// between the ranges, such as 223, are in neither group.
bool VirtualSubWindow::isModelGroupA() {
    const int c = queryModelCode(0);
    return inRange(c, 220, 222) || inRange(c, 270, 273) || inRange(c, -273, -270) || inRange(c, -222, -220);
}

bool VirtualSubWindow::isModelGroupB() {
    const int c = queryModelCode(0);
    return inRange(c, 225, 227) || inRange(c, 275, 278) || inRange(c, -278, -275) || inRange(c, -227, -225);
}

// Never fails: without an answer the window is treated as having one port.
int VirtualSubWindow::getDevicePortCount(int i) {
    qint32 v = 0;
    return runtimeInfo(i, VQLA_INFO_PORT_COUNT, &v) ? v : 1;
}

int VirtualSubWindow::getChannelsPerPort(int i) {
    qint32 v = 0;
    return runtimeInfo(i, VQLA_INFO_CHANNELS_PER_PORT, &v) ? v : 16;
}

// The runtime answers in units of 100 MHz: 20 gives 2,000,000,000. The product is taken in 64 bits
// because 22 would already overflow a signed 32-bit value. Without an answer the rate is 200 MHz.
qint64 VirtualSubWindow::getDeviceMaxSampleRate(int i) {
    qint32 v = 0;
    return runtimeInfo(i, VQLA_INFO_MAX_RATE_100MHZ, &v) ? qint64(v) * 100000000 : 200000000;
}

quint64 VirtualSubWindow::getDeviceMemoryBytes(int i) {
    qint32 mib = 0;
    if (!runtimeInfo(i, VQLA_INFO_MEMORY_MIB, &mib) || mib <= 0)
        return 0;
    // Capped at 0xFA000000 bytes, which is exactly 4000 MiB, so the result stays below 4 GiB and
    // fits 32 bits. An answer of 512 gives 536,870,912.
    return mib >= 4001 ? quint64(0xFA000000u) : quint64(mib) << 20;
}

// Gives the rate in MHz, with three bands folded into one value each. 100 MHz becomes 200, 2.4 GHz
// becomes 2000 and 4.8 GHz becomes 4000, while 500 MHz stays 500 and 3 GHz stays 3000.
int VirtualSubWindow::sampleRateClass(qint64 rateHz) {
    if (rateHz < 200000000)
        return 200;
    if (rateHz > 2000000000LL && rateHz <= 2400000000LL)
        return 2000;
    if (rateHz > 4000000000LL && rateHz <= 4800000000LL)
        return 4000;
    return int(rateHz / 1000000);
}

// Both results stay 16 unless the runtime answers both queries. Either output pointer may be null.
void VirtualSubWindow::getSampleRateLimits(int mode, qint64 rateHz, int* value, int* width, int i) {
    const int c = sampleRateClass(rateHz);
    // Goes into the query holding the rate class and comes back as the limit.
    qint32 f = c;
    qint32 doubled = 0;
    int outValue = 16, outWidth = 16;
    if (runtimeInfo(i, VQLA_INFO_CHANNEL_LIMIT, &f) && runtimeInfo(i, VQLA_INFO_DOUBLE_WIDTH, &doubled)) {
        if (f > 0) {
            // A limit of 16 with the double flag gives 32; the width drops to 8 only for mode 21
            // at class 2000 and above.
            outValue = doubled ? 2 * f : f;
            outWidth = (mode == 21 && c >= 2000) ? 8 : 16;
        } else if (f < 0) {
            // A negative answer sets both results to its absolute value: -8 gives 8 and 8.
            outValue = outWidth = -f;
        }
    }
    if (value)
        *value = outValue;
    if (width)
        *width = outWidth;
}

// Each call counts the delay down by one. Starting from 2, two calls return false and the third
// true, and it stays true until the delay is set again. With the setting off, the delay does not
// move.
bool VirtualSubWindow::autoReconnectDue() {
    if (getEnvSetting(10).toInt() == 0)
        return false;
    if (reconnectDelay == 0)
        return true;
    --reconnectDelay;
    return false;
}

int* VirtualSubWindow::fileProgressPointer() {
    return mainWindow ? &mainWindow->fileProgress : nullptr;
}

int VirtualSubWindow::fileProgress() {
    return mainWindow ? progressOf(&mainWindow->fileProgress) : 0;
}

// An unchanged value returns early, which spares the event processing below.
void VirtualSubWindow::setFileProgress(int value) {
    if (!mainWindow || progressOf(&mainWindow->fileProgress) == value)
        return;
    setProgress(&mainWindow->fileProgress, value);
    // Lets the display follow during a long job. Other handlers can run inside this call, so the
    // caller must not rely on unchanged state across it.
    QCoreApplication::processEvents();
}

// out needs room for the whole name and its terminator; no length is checked. It is left untouched
// when the code is unknown.
bool VirtualSubWindow::modelNameOf(int code, char* out) {
    const InstrumentModel* r = findInstrumentModel(code);
    if (!r || !out)
        return false;
    std::strcpy(out, r->name);
    return true;
}

bool VirtualSubWindow::isKnownModelCode(int code) {
    return findInstrumentModel(code) != nullptr;
}

// The code is queried first, so the tool bar gets the fresh value together with whether the window
// lacks a serial.
void VirtualSubWindow::updateModelCode(bool canAdd) {
    queryModelCode(0);
    if (toolBar)
        toolBar->applyModelCode(canAdd, modelCode, deviceSerial[0].isEmpty());
}

// ---- file name and change marks ----

void VirtualSubWindow::setModified(bool value) {
    modified = value;
    if (value) {
        dataDirty = changeFlag = true;
        ++markCount;
    }
}

// dataDirty is set although modified is cleared, so the next deactivation writes the body to the
// swap file.
void VirtualSubWindow::setFileName(const QString& name, int index) {
    m_fileName = name;
    modified = false;
    untitled = false;
    dataDirty = true;
    pageIndex = index;
}

// For n = 3 the name is untitled3.SXW. With dataDirty clear, a deactivation before any change
// stores nothing.
void VirtualSubWindow::setUntitledName(int n) {
    m_fileName = QStringLiteral("%1%2%3").arg(QStringLiteral("untitled")).arg(n).arg(QStringLiteral(".SXW"));
    modified = false;
    untitled = true;
    dataDirty = false;
    pageIndex = n;
}

// Marks the body for the swap file only; the title and the modified state stay as they are.
void VirtualSubWindow::On_LargeDataChange() {
    dataDirty = true;
}

// The count and the refresh mark go up on every change, the title only when the window turns from
// unmodified to modified.
void VirtualSubWindow::On_DataChange() {
    ++markCount;
    if (!modified) {
        modified = dataDirty = changeFlag = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowTitle(titleText());
    }
    needsRefresh = true;
}

// ---- tool bar and status ----

void VirtualSubWindow::on_ToolbarHide() {
    if (toolBarCompanion)
        toolBarCompanion->hide();
    if (toolBar)
        toolBar->hide();
    menuBar()->show();
}

void VirtualSubWindow::on_ToolbarShow() {
    if (toolBarCompanion)
        toolBarCompanion->show();
    if (toolBar)
        toolBar->show();
    menuBar()->hide();
}

// Forces the update with the last known state, because an unchanged state would otherwise return
// before its texts are set again.
void VirtualSubWindow::retranslateToolbarAction() {
    showToolbarButton->setText(tr("&Show Toolbar"));
    updateConnectionStatus(lastConnectionState != 0, true, 0);
}

void VirtualSubWindow::on_ChechVMConnect() {
    if (fileKind == 1 && !captureEnabled && toolBar)
        toolBar->setCaptureRunning(mainWindow && mainWindow->isCurrentSubWindowBusy());
    // Left out during a save and for a window that is not the active one.
    if (!saving && holdsDevices)
        onStatusTimer();
}

// Called again and again with the same state, it only blinks the serial label or renews its text
// and then returns. A new state, or force, sets both labels afresh.
void VirtualSubWindow::updateConnectionStatus(bool connected, bool force, int i) {
    if (!statusLabel || !serialLabel || i < 0 || i >= kPositions)
        return;
    const QString serial = deviceSerial[i];
    const QString usb = QString::fromLatin1(busSpeedName(usbConnection));
    const bool usbKnown = usbConnection >= 1 && usbConnection <= 3;
    if (int(connected) == lastConnectionState) {
        if (serial.isEmpty()) {
            serialLabel->setStyleSheet(QLatin1String(blinkPhase ? kOrange : kPurple));
            blinkPhase = !blinkPhase;
        }
        if (connected)
            serialLabel->setText(usbKnown ? QStringLiteral("SN:") + serial + " (" + usb + ")"
                                          : QStringLiteral("SN:") + serial);
        if (!force)
            return;
    }
    // A window with no bus connection takes this branch even when not connected; with an empty
    // serial it ends as demo mode and "Device not found".
    if (connected || usbConnection == 0) {
        blinkPhase = 7;
        statusLabel->setStyleSheet(QLatin1String(kGreen));
        statusLabel->setText(tr("Connected"));
        if (!serial.isEmpty()) {
            serialLabel->setText(usbConnection ? QStringLiteral("SN:") + serial + " (" + usb + ")"
                                               : QStringLiteral("SN:") + serial);
            serialLabel->setStyleSheet(QLatin1String(kPlain));
        } else {
            serialLabel->setText(tr("Demo mode-") + demoText[i]);
            serialLabel->setStyleSheet(QLatin1String(kPurple));
            statusLabel->setText(tr("Device not found"));
            statusLabel->setStyleSheet(QLatin1String(kPurple));
        }
    } else {
        statusLabel->setText(tr("Disconnected"));
        statusLabel->setStyleSheet(QLatin1String(kPurple));
        serialLabel->setText(QStringLiteral("------"));
    }
    lastConnectionState = connected;
}

void VirtualSubWindow::setCaptureEnabled(bool fCapture, bool quiet, int i) {
    // Stored before the message box, whose event loop can run other code that reads it. The signal
    // goes out only after the box is closed.
    captureEnabled = fCapture;
    if (i >= 0 && i < kPositions && deviceSerial[i].isEmpty() && fCapture && !quiet) {
        QMessageBox box(QMessageBox::Warning, tr("Demo Mode"),
                        tr("Attention! Capturing waveform in Demo mode, all the waveforms are generated by "
                           "software for demonstration purpose!"),
                        QMessageBox::NoButton, nullptr);
        box.addButton(tr("OK"), QMessageBox::AcceptRole);
        vQMessageBox::run(box);
    }
    emit sig_CaptureEnable(fCapture);
}

// One attempt per call. It returns true only when the instrument with the remembered serial has a
// slot again; slot and serial are written only then, and storing them in the window is left to the
// caller.
bool VirtualSubWindow::reconnectDevice(int i, quint32* slot, QString* serial, bool evenWhenSuspended,
                                       bool takeSerial) {
    if (systemSuspended && !evenWhenSuspended)
        return false;
    if (i < 0 || i >= kPositions)
        return false;
    if (takeSerial && serial)
        reconnectSerial[i] = *serial;
    cDeviceManager* devices = mainWindow ? mainWindow->deviceManager() : nullptr;
    if (devices) {
        const int r = devices->deviceIndexAt(i);
        DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        if (queryDeviceInfo(r, &info, currentModelFamily())) {
            reconnectModelCode = info.modelCode;
            if (r < 0)
                return false;
            const QString found = QString::fromUtf8(info.serialText);
            // The serial has to match, so that another instrument found at this position is not
            // taken by mistake.
            if (found == reconnectSerial[i]) {
                int s = int(kNoDevice);
                // A failed connection is no reconnection: go on to the rebuild.
                if (connectDeviceToFreeSlot(&s, r, reconnectModelCode, currentModelFamily())) {
                    if (serial)
                        *serial = found;
                    if (slot)
                        *slot = quint32(s);
                    callPaSetWatchDog(s, 1);
                    return true;
                }
            }
        }
    }
    // The runtime is unbound, bound again and the devices scanned anew, to give the next attempt a
    // fresh list. This call still reports failure.
    unbindDeviceRuntime();
    bindDeviceRuntime();
    if (devices)
        devices->scanDevices(false, false);
    return false;
}

void VirtualSubWindow::setReconnectSerial(int i, const QString& serial) {
    if (i >= 0 && i < 32)
        reconnectSerial[i] = serial;
}

// The serial is saved for reconnectDevice to compare. The slot is marked empty even when none was
// held, and deviceSerial stays, so the window still knows its instrument.
void VirtualSubWindow::releaseDeviceForReconnect(int i) {
    if (i < 0 || i >= kPositions)
        return;
    reconnectSerial[i] = deviceSerial[i];
    if (deviceSlot[i] < kNoDevice)
        disconnectDeviceSlot(int(deviceSlot[i]), 1);
    deviceSlot[i] = kNoDevice;
}

// Starts at the parent, so from itself is not considered. The name is a quick test and the cast
// decides. Returns 0 when no sub-window is found above.
qint64 VirtualSubWindow::ownerSampleRate(QWidget* from) {
    for (QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->accessibleName() == QLatin1String("VirtualSubWindow"))
            if (auto* sub = qobject_cast<VirtualSubWindow*>(w))
                return sub->sampleRate();
    return 0;
}

QMdiSubWindow* VirtualSubWindow::mdiFrame() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool VirtualSubWindow::saveForClose() {
    return mainWindow && mainWindow->onSave_triggered(mdiFrame());
}

// True means the close may go on. Without changes nothing is asked; a save that returns false
// keeps the window open just as Cancel does.
bool VirtualSubWindow::askSaveOnClose() {
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Strandix"), tr("Save changes to..."), QMessageBox::NoButton,
                    this);
    box.setInformativeText(fileName());
    box.setStandardButtons(QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    switch (execMessageBox(box)) {
    case QMessageBox::Save:
        return saveForClose();
    case QMessageBox::No:
        return true;
    // Cancel and closing the box both end here.
    default:
        return false;
    }
}

namespace {

// Range test shared by the two list functions below; a null window or a bad position gives an
// empty list.
QList<int> windowList(VirtualSubWindow* window, int device, int countId) {
    if (!window || device < 0 || device >= VirtualSubWindow::kPositions)
        return {};
    return getDeviceCodeListOfSlot(int(window->deviceSlot[device]), countId);
}

} // namespace

QList<int> getDeviceProtocolList(VirtualSubWindow* window, bool primary, int device) {
    return windowList(window, device, primary ? 1 : 16);
}

QList<int> getDeviceTriggerCodeList(VirtualSubWindow* window, int device) {
    return windowList(window, device, 20);
}

// Takes the values the window holds now, including the stored modelCode, without querying the
// device.
bool writeCaptureFileHeader(MainWindowServices*, vQDataStream& stream, VirtualSubWindow* w, int kind,
                            bool compress) {
    CaptureHeaderWrite h;
    // The flag is added only to uncompressed files, so a compressed one carries the plain version
    // number.
    h.versionWord = quint32(kCaptureFileVersion) | (compress ? 0u : kCaptureFileUncompressed);
    if (kind == 0)
        kind = qstrcmp(w->metaObject()->className(), "LaSubWindow") == 0 ? 1 : 2;
    h.kind = kind;
    h.serials = w->deviceSerial;
    h.deviceCount = w->deviceCount;
    h.protocolCode = w->protocolCode;
    h.usbConnection = w->usbConnection;
    h.modelCode = w->modelCode;
    h.softwareVersion = softwareVersionNumber();
    writeCaptureHeader(stream, h);
    return true;
}

// Hiding the tool bar is the window's own matter and works without a main window; the other
// commands go to the main window and are skipped when there is none.
void VirtualSubWindow::connectToolBarCommands(LaToolBar* toolBar) {
    if (!toolBar)
        return;
    connect(toolBar, &LaToolBar::sig_bnHideToolBar, this, &VirtualSubWindow::on_ToolbarHide);
    MainWindowServices* m = mainWindow;
    if (!m)
        return;
    // The signal carries no argument and the slot name is overloaded, so the version without
    // parameters is picked explicitly.
    connect(toolBar, &LaToolBar::sig_bnSaveFile_clicked, m,
            qOverload<>(&MainWindowServices::onSave_triggered));
    connect(toolBar, &LaToolBar::sig_bnStartCapture_clicked, m, &MainWindowServices::on_actionRun_triggered);
    connect(toolBar, &LaToolBar::sig_bnStopCapture_clicked, m, &MainWindowServices::on_actionStop_triggered);
    connect(toolBar, &LaToolBar::sig_bnSaveAsFile_clicked, m, &MainWindowServices::onSaveAs_triggered);
    connect(toolBar, &LaToolBar::sig_bnSaveAllFile_clicked, m,
            qOverload<>(&MainWindowServices::onSaveAll_triggered));
    connect(toolBar, &LaToolBar::sig_bnOpenFile_clicked, m, &MainWindowServices::on_actionOpen_triggered);
    connect(toolBar, &LaToolBar::sig_bnOpenSelFile, m, &MainWindowServices::on_actionOpenSelFile_triggered);
    connect(toolBar, &LaToolBar::sig_bnAddLA_clicked, m, &MainWindowServices::onAddLA_triggered);
    connect(toolBar, &LaToolBar::sig_bnAddPA_clicked, m, &MainWindowServices::onAddPA_triggered);
    connect(toolBar, &LaToolBar::sig_bnCh2Language, m, &MainWindowServices::on_actionCh2Language);
    connect(toolBar, &LaToolBar::sig_bnEnvSettingClicked, m, &MainWindowServices::onEnvSettingClicked);
    connect(toolBar, &LaToolBar::sig_bnFontSettingClicked, m, &MainWindowServices::onFontSettingClicked);
    connect(toolBar, &LaToolBar::sig_bnVISAMonitorClicked, m, &MainWindowServices::onVISAMonitorClicked);
}
