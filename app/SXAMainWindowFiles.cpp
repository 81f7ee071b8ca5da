// The main window's capture-file commands: opening (every entry point), the
// load job, saving, save as, save all's save step, auto save, the recent-file
// list, the last environment and the start-up build.
#include "engine/foundation/ObjectThread.h"
#include "app/SubWindowOf.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "widgets/foundation/HintMsgWidget.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/capturefiles/SaveAsSettingDlg.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "engine/capturefiles/CaptureFileFormat.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/capturefiles/LawConvert.h"
#include "engine/core/DeviceManager.h"
#include "engine/core/MemManager.h"
#include "app/PAInitDlg.h"
#include "app/SXAMainWindow.h"
#include "engine/core/SaveAsOption.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/VirtualSubWindow.h"
#include "app/ReportToVelqorDlg.h"
#include "app/sxaStartMenu.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace {

using mainwindow::windowOf;

// Everything up to and including the last separator of the newest recent
// file; empty when the list is empty.
QString recentFolder() {
    QStringList recent;
    loadRecentFilesFromSystemEnv(&recent);
    if (recent.isEmpty())
        return QString();
    const QString first = recent.first();
    // A path without a forward slash makes lastIndexOf return -1, so left(0) gives an empty
    // folder; on_actionOpen_triggered then starts its dialog in ".".
    return first.left(first.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file the last environment keeps its page in.
QString sessionPageFile() {
    const QString work = getWorkingDirectory();
    // The name comes out as "Tab0.SXW", joined straight to the working directory, so
    // getWorkingDirectory must return its path with a trailing separator. An empty working
    // directory gives an empty name, which isSessionPageFile treats as no match.
    return work.isEmpty() ? QString() : work + QStringLiteral("Tab%1").arg(0) + QStringLiteral(".SXW");
}

// Tells whether a name leads to the last environment's own page. openCaptureFile uses it to keep
// that page off the recent-file list, and untitleSessionPage to take the name away from the
// window.
bool isSessionPageFile(const QString& name) {
    const QString session = sessionPageFile();
    if (session.isEmpty() || name.isEmpty())
        return false;
    // Canonical paths make two spellings of one file compare equal, whether they differ by
    // separators, relative parts or links. canonicalFilePath is empty for a file that does not
    // exist, so the test for an empty path keeps two missing files from counting as the same one.
    const QString a = QFileInfo(name).canonicalFilePath(), b = QFileInfo(session).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

// The pages that "LastEnvironment.vqr" in the working directory lists, read
// afresh; empty when the store cannot be read.
QStringList lastEnvironmentPages() {
    QStringList pages;
    const QString work = getWorkingDirectory();
    QString path;
    if (work.isEmpty() || prepareSettingsFile(&path, work + QStringLiteral("LastEnvironment.vqr"), true) != 0)
        return pages;
    int count = 0;
    readSettingInt(path, QStringLiteral("ENV_PAGE_COUNT"), &count, 0);
    // The stored count is clamped before it drives the loop: 100 reads 32 entries, and -1 reads
    // none. An entry missing from the store comes back as an empty string; the callers drop it
    // with their isFile test, so the list keeps its positions.
    for (int i = 0; i < qBound(0, count, int(SXAMainWindow::kMaxSubWindows)); ++i) {
        QString page;
        readSettingString(path, QStringLiteral("ENV_PAGE_%1").arg(i), &page, QString());
        pages << page;
    }
    return pages;
}

// Maps a loadError code to its untranslated text. The literals are only marked for translation
// here, and showLoadError passes them through tr, so both must stay in the SXAMainWindow context.
// A code without a text gives null, and then no box appears.
const char* loadErrorText(int code) {
    switch (code) {
    case 1:
        return QT_TRANSLATE_NOOP("SXAMainWindow", "Unable to open file!");
    case 2:
        return QT_TRANSLATE_NOOP("SXAMainWindow", "The file is not validated.");
    case 3:
        return QT_TRANSLATE_NOOP("SXAMainWindow",
                                 "This device does not support the protocol which in the file.");
    case 6:
        return QT_TRANSLATE_NOOP("SXAMainWindow", "Unable to open the file due to data corruption.");
    default:
        return nullptr;
    }
}

// The deflated body of the old formats (qCompress: the size, big-endian, then
// a zlib stream). A stated size beyond what deflate can yield from these bytes
// is corrupt and never allocated; an empty body is a valid one.
bool inflateOldBody(const QByteArray& packed, QByteArray* body) {
    if (packed.size() < 4)
        return false;
    // The first four bytes state the unpacked size. With 104 bytes packed, 100 are deflate data,
    // so at most 100 * 1032 + 64 = 103264 is believed; anything larger is refused before the
    // resize. The second limit keeps the value within a positive int for the cast below.
    const quint64 claimed = qFromBigEndian<quint32>(packed.constData());
    if (claimed > quint64(packed.size() - 4) * 1032 + 64 || claimed >= 0x7fffff00u)
        return false;
    body->resize(int(claimed));
    uLongf outLen = uLongf(claimed);
    QByteArray scratch(1, '\0'); // zlib wants room even for an empty result
    Bytef* out = claimed ? reinterpret_cast<Bytef*>(body->data()) : reinterpret_cast<Bytef*>(scratch.data());
    // For an empty body zlib is offered one byte of room. A stream that really is empty leaves
    // outLen at 0, which equals claimed; one that yields a byte leaves 1 and is refused by the
    // last test.
    if (!claimed)
        outLen = 1;
    const int rc = uncompress(out, &outLen, reinterpret_cast<const Bytef*>(packed.constData() + 4),
                              uLong(packed.size() - 4));
    // Both tests are needed: Z_OK alone would accept a stream that ends early and yields fewer
    // bytes than the size in front of it states, leaving the rest of the body buffer without file
    // data.
    return rc == Z_OK && outLen == claimed;
}

} // namespace

// ---- dialogs ----

QString SXAMainWindow::askFileName(bool save, const QString& title, const QString& folder,
                                   const QString& filter) {
    if (fileDialogHook)
        return fileDialogHook(save, title, folder, filter);
    return save ? QFileDialog::getSaveFileName(this, title, folder, filter)
                : QFileDialog::getOpenFileName(this, title, folder, filter);
}

// Shows the box for a load error, or nothing when loadErrorText has no text for the code. Code 3
// gets a second sentence, because there the file may be fine and only the connected device cannot
// serve it.
void SXAMainWindow::showLoadError(int code) {
    const char* text = loadErrorText(code);
    if (!text)
        return;
    QString message = tr(text);
    if (code == 3)
        message += QStringLiteral("\n") +
                   tr(" If you want to open this file, please re-execute the software after offline.");
    QMessageBox box(QMessageBox::Critical, tr("Error"), message, QMessageBox::Ok, this);
    // QMessageBox lays itself out in a grid. A 200 pixel wide spacer across a new last row keeps
    // the box from shrinking to the width of a short message.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0, 1, grid->columnCount());
    vQMessageBox::run(box);
}

// ---- opening ----

void SXAMainWindow::discardLoadingWindow(QMdiSubWindow*& sub) {
    if (!sub)
        return;
    if (VirtualSubWindow* w = windowOf(sub)) {
        // The devices a refused load connected go back before the window goes.
        for (quint32& slot : w->deviceSlot) {
            // Slots at or above kNoDevice hold no device and must not be passed to
            // disconnectDeviceSlot. Each entry is then reset, so the window no longer names a slot
            // when it is deleted.
            if (slot < VirtualSubWindow::kNoDevice)
                disconnectDeviceSlot(int(slot), 0);
            slot = VirtualSubWindow::kNoDevice;
        }
    }
    // The frame leaves the area before it is deleted, and the caller's pointer is nulled through
    // the reference. Another copy of the pointer, such as loadingLaWindow when a local was passed
    // in, is not touched and has to be updated by the caller.
    mdiArea->removeSubWindow(sub);
    delete sub;
    sub = nullptr;
}

// Opens a file in several stages: make one candidate window of each kind, let the wait dialog run
// loadCaptureFile, keep the window whose finishReload reports a body, discard the other, then
// restore the shared state and show the messages. While fileBusy is set a second call returns at
// once, with *kept false.
void SXAMainWindow::openCaptureFile(const QString& fileName, int pageIndex, bool* kept) {
    if (kept)
        *kept = false;
    lastOpenedWindow = nullptr;
    if (fileName.isEmpty() || fileBusy)
        return;
    VirtualSubWindow* previousWindow = currentSubWindow();
    // The wait dialog runs an event loop in which the previous window may be closed and deleted.
    // The QPointer turns null in that case, so reactivating the window after a failed open does
    // not reach a deleted object.
    QPointer<VirtualSubWindow> previous(previousWindow);
    if (previousWindow)
        previousWindow->refreshOnActivation();
    fileBusy = true;

    // The kind of the file is known only after its header has been read, inside the job, and
    // widgets have to be made on the GUI thread. So an LA and a PA window both exist beforehand,
    // and readCaptureFileHeader picks one of them.
    auto* la = new LaSubWindow(this);
    auto* pa = new PASubWindow(this);
    // Neither closes under the open, whose boxes run event loops too.
    const VirtualSubWindow::JobHold holdLa(la), holdPa(pa);
    // Both members must be set before the dialog starts its job, because readCaptureFileHeader
    // takes its window from them and refuses the file when the chosen one is null.
    loadingLaWindow = addToArea(la);
    loadingPaWindow = addToArea(pa);
    connect(la, &VirtualSubWindow::sig_CaptureEnable, this, &SXAMainWindow::onSubWndSetCapture);
    connect(pa, &VirtualSubWindow::sig_CaptureEnable, this, &SXAMainWindow::onSubWndSetCapture);
    const QList<QTabBar*> bars = findChildren<QTabBar*>();
    QTabBar* bar = bars.isEmpty() ? nullptr : bars.last();
    if (bar)
        bar->hide();

    // This open's own error: an earlier failure must not be shown again.
    const int errorBefore = loadError;
    loadError = 0;
    {
        PAWaitStopDlg dlg(this);
        dlg.setJob(PAWaitStopDlg::JobLoad,
                   [this, fileName, pageIndex] { OnFileProcFinish(fileName, pageIndex); }, {la, pa});
        dlg.exec();
    }
    // The error of this open is copied before loadError is put back. After a success the member
    // again holds the earlier failure, while the messages below go by the local copy alone.
    const int error = loadError;
    if (error == 0)
        loadError = errorBefore;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QMdiSubWindow* laSub = loadingLaWindow;
    QMdiSubWindow* paSub = loadingPaWindow;
    const bool laHas = la->finishReload();
    const bool paHas = pa->finishReload();
    bool formatChanged = la->takeSettingsFormatChanged();
    // The take call stands on the left of the ||, so it runs for the PA window even when the LA
    // window has already reported a change. Swapping the operands would skip it in that case.
    formatChanged = pa->takeSettingsFormatChanged() || formatChanged;
    int conversion = 0;
    bool cancelled = false;
    QMdiSubWindow* keptSub = nullptr;
    if (laHas) {
        discardLoadingWindow(paSub);
        keptSub = laSub;
        activateSubWindow(laSub);
        showNewSubWindow(laSub);
        la->setModified(false);
        la->finishReload();
        la->postRefreshEvent();
        conversion = la->settingsConversionCode();
    } else if (paHas) {
        discardLoadingWindow(laSub);
        keptSub = paSub;
        activateSubWindow(paSub);
        showNewSubWindow(paSub);
        pa->setModified(false);
        conversion = pa->settingsConversionCode();
        pa->postRefreshEvent();
    } else {
        // The stop flag lives in the PA window, so it has to be read before discardLoadingWindow
        // deletes that window two lines further down.
        cancelled = stopRequested(&pa->fileAbort);
        discardLoadingWindow(laSub);
        discardLoadingWindow(paSub);
        if (previous)
            previous->setActive(true, true, false);
    }
    // discardLoadingWindow nulled only the local pointers, and until these lines the members may
    // still hold a deleted frame. Afterwards at most one of them is set, which
    // on_actionOpenSelFile_triggered relies on when it looks for an LA window to refresh.
    loadingLaWindow = laHas ? laSub : nullptr;
    loadingPaWindow = paHas ? paSub : nullptr;
    lastOpenedWindow = keptSub;
    if (kept)
        *kept = keptSub != nullptr;

    // Pages reopened by a resume, and the session page itself, stay off the recent list: they
    // belong to the stored environment, and the user did not choose them as files.
    if (keptSub && !resumingLastEnvironment && !isSessionPageFile(fileName)) {
        addToRecentFiles(toBackslashPath(fileName));
        refreshRecentFileList();
    }
    if (keptSub)
        untitleSessionPage(keptSub);
    setupTabBar();
    if (bar)
        bar->show();
    if (memoryBudget)
        memoryBudget->refresh();
    // The busy state and the wait cursor end before the boxes below, so the user answers those
    // with a normal cursor. Every path after the first check has to reach this line, or later
    // opens and saves would return without doing anything.
    fileBusy = false;
    QApplication::restoreOverrideCursor();

    // A cancelled load is not reported as an error, with one exception: code 6, a corrupt body, is
    // told even then. When a window was kept, no load error is shown at all.
    if (!keptSub && ((!cancelled && error != 0) || error == 6))
        showLoadError(error);
    // A file that could be read only in part still opens, but its name goes into damagedFile.
    // mayReplaceDamagedFile compares the later save targets with that name and asks before
    // overwriting it. The mark is cleared first, so it reflects this load alone.
    if (VirtualSubWindow* opened = windowOf(keptSub)) {
        opened->damagedFile.clear();
        if (!opened->loadDamage.isEmpty()) {
            opened->damagedFile = fileName;
            vQMessageBox::warning(this, tr("File Open Warning"),
                                  tr("The file %1 could not be read whole. %2 What could be read is shown; "
                                     "saving asks before it replaces the file.")
                                      .arg(fileName, opened->loadDamage));
        }
    }
    // The text about the removed sampling mode appears only for conversion code 4950 without a
    // format change. A format change, or any other nonzero code, gets the general request to
    // update the settings.
    if (keptSub && (formatChanged || conversion != 0)) {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(tr("Settings Format Changed"));
        box.setText(
            !formatChanged && conversion == 4950
                ? tr("300MHz sampling mode was removed and replaced with 250MHz sampling mode, please "
                     "check the Settings before running new capture!!")
                : tr("Please update the Settings before running new capture!!"));
        vQMessageBox::addOkButton(box);
        vQMessageBox::run(box);
    }
    // During a resume the next page is started from a timer, so this call returns first instead of
    // nesting one open inside another. A page that failed to load does not end the resume, but a
    // cancelled one does and clears the flag.
    if (resumingLastEnvironment && !cancelled)
        QTimer::singleShot(1, this, &SXAMainWindow::onResumeLast_triggered);
    else
        resumingLastEnvironment = false;
}

// The load step that the wait dialog's job runs. sig_ForceStop is emitted after failures as well
// as successes; the result itself reaches openCaptureFile through loadError and the windows'
// finishReload.
QMdiSubWindow* SXAMainWindow::OnFileProcFinish(QString strFileName, int iPageIndex) {
    QMdiSubWindow* sub = loadCaptureFile(strFileName, iPageIndex);
    emit sig_ForceStop();
    return sub;
}

// Reads one capture file into one of the two loading windows: header first, then the device
// set-up, then the body. Each failure sets loadError, moves the progress to its end value of 10000
// and returns null, so a caller has to look at loadError to learn the reason.
QMdiSubWindow* SXAMainWindow::loadCaptureFile(const QString& fileName, int pageIndex) {
    emit sig_OnFileProcStart(true, fileName);
    setProgress(&fileProgress, 0);
    QFile file(fileName);
    // A folder is refused explicitly and reported with the same code 1 as a file that cannot be
    // opened.
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        loadError = 1;
        setProgress(&fileProgress, 10000);
        return nullptr;
    }
    QString shown = fileName;
    // Long names lose their first 16 characters to "...", so the end of the path with the file
    // name is what stays visible. A name of up to 16 characters is shown whole.
    if (shown.size() > 16)
        shown = QStringLiteral("...") + shown.mid(16);
    QMetaObject::invokeMethod(
        this, "OnShowStartupText", Qt::AutoConnection,
        Q_ARG(QString, tr("Load file") + QStringLiteral(" #%1 - %2").arg(pageIndex + 1).arg(shown)));

    vQDataStream stream(&file);
    QMdiSubWindow* sub = readCaptureFileHeader(this, stream, fileName);
    VirtualSubWindow* w = windowOf(sub);
    if (!w) {
        loadError = 2;
        setProgress(&fileProgress, 10000);
        return nullptr;
    }
    m_deviceManager->quietScan();
    // The device set-up reshapes the window's tool bar, waveform and labels:
    // on the GUI thread, while the body below is read on the worker.
    bool capable = true;
    PAWaitStopDlg::runOnGuiThread([&] {
        // The capability check runs only when a device was set up. If setupSubWindowDevices
        // returns false the file is still loaded for viewing without a device, and only a
        // connected device that cannot serve the file leads to error 3. capable is written on the
        // GUI thread and read right after, so runOnGuiThread has to block until the lambda has
        // run.
        capable = !setupSubWindowDevices(sub, pageIndex, w->fileKind, true) || w->applyDeviceCapabilities();
    });
    if (!capable) {
        file.close();
        setProgress(&fileProgress, 10000);
        loadError = 3;
        return nullptr;
    }

    bool ok;
    // Versions 3 and 4 keep the whole body in one compressed byte array, which is inflated into
    // memory and read through a second stream. The other versions are read straight from the file.
    // readCaptureFileHeader must have set fileVersion before this point.
    if (fileVersion == 3 || fileVersion == 4) {
        QByteArray packed;
        stream.readByteArray(packed);
        QByteArray body;
        ok = !stream.hasError() && inflateOldBody(packed, &body);
        if (ok) {
            vQDataStream bodyStream(&body, QIODevice::ReadOnly);
            ok = w->loadBody(bodyStream, 0) && !bodyStream.hasError();
        }
    } else {
        // loadBody's own result is not enough: the stream's error flag is checked too, so a read
        // that ran past the end also counts as corruption.
        ok = w->loadBody(stream, 0) && !stream.hasError();
    }
    file.close();
    setProgress(&fileProgress, 10000);
    if (!ok) {
        // Nothing half-loaded is shown.
        w->bodyLoaded = false;
        loadError = 6;
        return nullptr;
    }
    return sub;
}

// The start-up counterpart of openCaptureFile: the same pair of candidate windows, but hidden,
// with no wait dialog and no message boxes. It does not test fileBusy, which OnStartupBuild holds
// set during the whole build. The caller reads loadError when null comes back.
QMdiSubWindow* SXAMainWindow::openStartupFile(const QString& fileName, int pageIndex) {
    auto* la = new LaSubWindow(this);
    auto* pa = new PASubWindow(this);
    loadingLaWindow = addToArea(la);
    loadingPaWindow = addToArea(pa);
    loadingLaWindow->hide();
    loadingPaWindow->hide();
    connect(la, &VirtualSubWindow::sig_CaptureEnable, this, &SXAMainWindow::onSubWndSetCapture);
    connect(pa, &VirtualSubWindow::sig_CaptureEnable, this, &SXAMainWindow::onSubWndSetCapture);
    QMdiSubWindow* result = loadCaptureFile(fileName, pageIndex);
    // Each window that received no body is discarded through the member itself, so loadingLaWindow
    // or loadingPaWindow becomes null along with it. After a failed load both are normally gone.
    if (!la->finishReload())
        discardLoadingWindow(loadingLaWindow);
    if (!pa->finishReload())
        discardLoadingWindow(loadingPaWindow);
    return result;
}

void SXAMainWindow::on_actionOpen_triggered() {
    const QString folder = recentFolder();
    const QString name =
        askFileName(false, tr("Select a file to open"), folder.isEmpty() ? QStringLiteral(".") : folder,
                    tr("Strandix files (*.SXW)"));
    if (name.isEmpty())
        return;
    on_actionOpenSelFile_triggered(name);
}

void SXAMainWindow::on_actionOpenSelFile_triggered(QString strFile) {
    if (strFile.isEmpty())
        return;
    // The open windows give up their devices before the load, so that setupSubWindowDevices can
    // connect them for the new window. During a capture, or while another file job runs, they must
    // keep them.
    if (!runFlag && !fileBusy)
        handOverDevices(nullptr);
    // The count is taken before the two candidate windows are added. With two windows open the new
    // page gets index 2, and the progress text shows it as "#3".
    openCaptureFile(strFile, subWindowCount());
    on_CheckToolbarEnable();
    if (VirtualSubWindow* w = windowOf(loadingLaWindow))
        w->postRefreshEvent();
}

// The entry for dropped files and resumed pages. Unlike on_actionOpenSelFile_triggered it checks
// the window limit itself, and it converts the name to backslashes first.
void SXAMainWindow::onOpenFile(QString strFileName) {
    if (!canAddSubWindow())
        return;
    const QString name = toBackslashPath(strFileName);
    if (!runFlag && !fileBusy)
        handOverDevices(nullptr);
    openCaptureFile(name, subWindowCount());
    on_CheckToolbarEnable();
}

// Sorts the dropped local files into those already shown by a window and those to open. All URLs
// are read before the first open, because each open runs an event loop while the event is still
// being handled.
void SXAMainWindow::dropEvent(QDropEvent* event) {
    bool alreadyOpen = false;
    QStringList toOpen;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = toBackslashPath(url.toLocalFile());
        bool open = false;
        for (int i = 0; i < subWindowCount(); ++i)
            if (VirtualSubWindow* w = subWindowAt(i))
                open = open || w->fileName().compare(path, Qt::CaseInsensitive) == 0;
        if (open)
            alreadyOpen = true;
        else
            toOpen << path;
    }
    event->acceptProposedAction();
    for (const QString& path : toOpen)
        onOpenFile(path);
    if (alreadyOpen) {
        auto* hint = new HintMsgWidget(this);
        hint->setObjectName(QStringLiteral("alreadyOpenedHint"));
        hint->setMessage(tr("Target File Already Opened!"), QString(), QString(), QString());
        setWidgetColors(hint, QColor(Qt::black), QColor(Qt::lightGray));
        moveWidgetCenterTo(hint, mapToGlobal(rect().center()));
        hint->show();
    }
}

// Switches the active window: every other window is deactivated before the kept one is activated,
// so two windows do not claim the devices at once. With a null pWin all windows are deactivated
// and none takes over.
void SXAMainWindow::OnFileProcFinish(QMdiSubWindow* pWin) {
    // The window switch: everyone else gives the devices up, the keeper takes them.
    // It empties and refills models, views and tool bars: on the GUI thread.
    PAWaitStopDlg::runOnGuiThread([this, pWin] {
        VirtualSubWindow* kept = windowOf(pWin);
        for (QMdiSubWindow* s : mdiArea->subWindowList())
            if (s != pWin)
                if (VirtualSubWindow* w = windowOf(s))
                    w->setActive(false, true, false);
        // Only an LA window whose setActive reports true has its devices connected again here. The
        // last argument makes the set-up disconnect the window's slots first.
        if (kept && kept->setActive(true, true, false) && qobject_cast<LaSubWindow*>(kept))
            setupSubWindowDevices(pWin, kept->pageIndex, 1, true);
    });
    emit sig_ForceStop();
}

// ---- saving ----

bool SXAMainWindow::writeCaptureFile(VirtualSubWindow* w, const QString& fileName, int what,
                                     qint64 rangeStart, qint64 rangeEnd) {
    // Cleared at the start so that a reason found at the end belongs to this write. The first
    // failing step sets the text, and later steps are skipped once ok is false.
    lastSaveError.clear();
    // The previous file stays in place until the new one is whole.
    SafeSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        lastSaveError = file.errorString();
        return false;
    }
    bool ok;
    {
        // The stream lives in its own block because its destructor writes the last data. The size
        // patch and the commit below need a complete file, so they must stay outside this block.
        vQDataStream stream(&file);
        ok = writeCaptureFileHeader(this, stream, w, 0, true);
        if (what == 2)
            ok = ok && w->saveSettingsOnly(stream);
        else
            ok = ok && w->saveBody(stream, 0, what == 0, rangeStart, rangeEnd, nullptr);
        // A stop request that arrives while the body is being written turns even a completed body
        // into a failure. The unfinished copy is then dropped and the old file stays.
        if (ok && stopRequested(&w->fileAbort))
            ok = false;
    } // the last compressed block is written here
    if (!ok && lastSaveError.isEmpty())
        lastSaveError = stopRequested(&w->fileAbort) ? tr("The save was cancelled.")
                                                     : tr("The window's data could not be written.");
    // The stream's destructor cannot return a result, so a failure in its last write, for instance
    // on a full disk, shows up only in the file's error state.
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        lastSaveError = file.errorString();
    }
    // The size field can be filled in only when all the bytes are there, and it has to be right
    // before commit puts the new file in place of the old one.
    if (ok && !patchCaptureFileSize(file)) {
        ok = false;
        lastSaveError = file.errorString();
    }
    if (ok && !file.commit()) {
        ok = false;
        lastSaveError = file.errorString();
    }
    if (!ok)
        file.cancelWriting();
    return ok;
}

bool SXAMainWindow::saveWholeWindow(VirtualSubWindow* w, const QString& fileName) {
    setProgress(&fileProgress, 0);
    emit sig_OnFileProcStart(false, fileName);
    return writeCaptureFile(w, fileName, 0, -1, -1);
}

// Writes part of a window as a capture file. It passes kind 1, which makes saveBody honour
// rangeStart and rangeEnd; saveWholeWindow passes kind 0 with -1 for both.
bool SXAMainWindow::saveWindowRange(VirtualSubWindow* w, const QString& fileName, qint64 rangeStart,
                                    qint64 rangeEnd) {
    setProgress(&fileProgress, 0);
    emit sig_OnFileProcStart(false, fileName);
    return writeCaptureFile(w, fileName, 1, rangeStart, rangeEnd);
}

bool SXAMainWindow::saveSettingsFile(VirtualSubWindow* w, const QString& fileName) {
    if (!w)
        return false;
    // Settings are written without the progress reset and the start signal that the two functions
    // above send, because saveLastEnvironment calls this directly, outside a wait dialog.
    const bool ok = writeCaptureFile(w, fileName, 2, -1, -1);
    if (ok)
        w->setFileName(fileName, w->pageIndex);
    return ok;
}

// The save step run by startSaveJob's dialog. Its outcome travels back through lastSaveSucceeded
// and lastSaveError, and the window takes the new name only after a successful write.
void SXAMainWindow::OnFileProcFinish(VirtualSubWindow* pSub, QString strFileName, QMdiSubWindow*) {
    lastSaveSucceeded = saveWholeWindow(pSub, strFileName);
    if (lastSaveSucceeded)
        pSub->setFileName(strFileName, pSub->pageIndex);
    emit sig_ForceStop();
}

bool SXAMainWindow::mayReplaceDamagedFile(VirtualSubWindow* w, const QString& fileName) {
    if (w->damagedFile.isEmpty())
        return true;
    const QFileInfo target(fileName), damaged(w->damagedFile);
    // Canonical paths see through links but are empty for a missing file, so they are used only
    // when both files exist. Otherwise the absolute paths decide, which also works for a target
    // that has not been created yet.
    const bool same = target.exists() && damaged.exists()
                          ? target.canonicalFilePath() == damaged.canonicalFilePath()
                          : target.absoluteFilePath() == damaged.absoluteFilePath();
    if (!same)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Save file"),
                    tr("The file %1 could not be read whole when it was opened. Saving replaces it with "
                       "what is shown, and what could not be read is lost. Replace it?")
                        .arg(fileName),
                    QMessageBox::Yes | QMessageBox::No, this);
    // With No as the default button, pressing Enter without reading keeps the damaged file, whose
    // unread part would otherwise be lost for good.
    box.setDefaultButton(QMessageBox::No);
    return vQMessageBox::run(box) == QMessageBox::Yes;
}

void SXAMainWindow::startSaveJob(VirtualSubWindow* w, const QString& fileName, QMdiSubWindow* sub,
                                 const QString& suffix) {
    if (fileBusy || !w)
        return;
    // Refusing the replacement counts as a failed save. onSave_triggered then returns false, so a
    // window that was about to close stays open with its data.
    if (!mayReplaceDamagedFile(w, fileName)) {
        lastSaveSucceeded = false;
        lastSaveError = tr("The damaged file was kept.");
        return;
    }
    // From here until the dialog has closed, other opens and saves started from its event loop
    // return at once.
    fileBusy = true;
    if (auto* pa = qobject_cast<PASubWindow*>(w))
        pa->BreakBackgroundThread();
    lastSaveSucceeded = false;
    // A stop request left over from an earlier job would make writeCaptureFile report this save as
    // cancelled, so the flag is reset before the dialog starts.
    w->fileAbort = false;
    {
        PAWaitStopDlg dlg(this);
        dlg.setWindowTitle(tr("Processing") + suffix);
        dlg.setJob(PAWaitStopDlg::JobSave, [this, w, fileName, sub] { OnFileProcFinish(w, fileName, sub); },
                   {w});
        dlg.exec();
    }
    if (lastSaveSucceeded) {
        refreshSubWindowTitle(sub);
        // Once a save has succeeded the window has a complete file of its own, so later saves need
        // not ask about the damaged one.
        w->damagedFile.clear();
    }
    if (memoryBudget)
        memoryBudget->refresh();
    fileBusy = false;
    if (!lastSaveSucceeded)
        vQMessageBox::warning(this, tr("File Save Error!"),
                              tr("The file %1 could not be saved: %2 The previous file is unchanged.")
                                  .arg(fileName, lastSaveError));
}

bool SXAMainWindow::onSave_triggered(QMdiSubWindow* pWin) {
    VirtualSubWindow* w = windowOf(pWin);
    // No window means nothing to lose, so the answer is true and a close may go on. False is
    // reserved for a cancelled name dialog or a failed save.
    if (!w)
        return true;
    w->saving = true;
    w->setActive(true, true, false);
    QString name = w->fileName();
    if (w->untitled) {
        name =
            askFileName(true, tr("Save file"), recentFolder() + w->fileName(), tr("Strandix files (*.SXW)"));
        // An empty name is the user's cancel. The saving mark has to be taken back on this path
        // too, since the function returns before its normal end.
        if (name.isEmpty()) {
            w->saving = false;
            return false;
        }
    }
    bool ok = true;
    if (w->isModified()) {
        startSaveJob(w, name, pWin, QString());
        // A failed save keeps the window open and modified: closing must not
        // throw its data away.
        ok = lastSaveSucceeded;
        addToRecentFiles(name);
        refreshRecentFileList();
    }
    w->saving = false;
    return ok;
}

void SXAMainWindow::onSave_triggered() {
    if (QMdiSubWindow* sub = activeOrLastSubWindow())
        onSave_triggered(sub);
}

namespace {

// The save-as kinds that write the file from the cursor range and the
// options alone: transition text, sample text, MATLAB, binary and VCD.
using RangeExport = bool (VirtualSubWindow::*)(const QString& file, int startCursor, int endCursor,
                                               int flags);
// Picks the export method for the save-as kinds that share one signature. The caller passes 1 to 4
// and 6, so VCD as the default stands for 6.
RangeExport rangeExportOf(int fileType) {
    switch (fileType) {
    case 1:
        return &VirtualSubWindow::exportTransitionText;
    case 2:
        return &VirtualSubWindow::exportSampleText;
    case 3:
        return &VirtualSubWindow::exportMatlab;
    case 4:
        return &VirtualSubWindow::exportBinary;
    default:
        return &VirtualSubWindow::exportVcd;
    }
}

} // namespace

// Runs the chosen kind of save-as inside the wait dialog. All kinds report through
// lastSaveSucceeded, and a report may add a number in saveErrorCode; startSaveAsJob reads both
// after the dialog has closed. An unlisted kind writes nothing and counts as failed.
void SXAMainWindow::OnFileProcFinishSaveAs(VirtualSubWindow* pSub, QMdiSubWindow*, SAVE_AS_OPTION option) {
    setProgress(&fileProgress, 0);
    saveErrorCode = 0;
    lastSaveError.clear();
    emit sig_OnFileProcStart(false, option.fileName);
    const QString& f = option.fileName;
    bool ok = false;
    switch (option.fileType) {
    case 0:
        ok = (option.options & SAVE_AS_OPTION::SettingsOnly)
                 ? saveSettingsFile(pSub, f)
                 : saveWindowRange(pSub, f, option.rangeStart, option.rangeEnd);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        ok = (pSub->*rangeExportOf(option.fileType))(f, option.rangeStart, option.rangeEnd, option.options);
        break;
    case 5:
        // A report needs the capture range written first under the same name; if that fails,
        // exportReport is not called and saveErrorCode stays 0.
        ok = saveWindowRange(pSub, f, option.rangeStart, option.rangeEnd);
        if (ok)
            ok = pSub->exportReport(option, &saveErrorCode);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        ok = pSub->exportTransitionBinary(f, option.rangeStart, option.rangeEnd, option.options,
                                          16 << (option.fileType - 7));
        break;
    default:
        break;
    }
    lastSaveSucceeded = ok;
    emit sig_ForceStop();
}

void SXAMainWindow::startSaveAsJob(VirtualSubWindow* w, QMdiSubWindow* sub, const SAVE_AS_OPTION& option) {
    if (fileBusy || !w)
        return;
    // Every kind writes option.fileName; kind 5 writes a capture file there too.
    if (!mayReplaceDamagedFile(w, option.fileName)) {
        lastSaveSucceeded = false;
        lastSaveError = tr("The damaged file was kept.");
        return;
    }
    fileBusy = true;
    // The window stays until the save and its error box are over.
    const VirtualSubWindow::JobHold hold(w);
    auto* pa = qobject_cast<PASubWindow*>(w);
    if (pa)
        pa->BreakBackgroundThread();
    lastSaveSucceeded = false;
    w->fileAbort = false;
    w->keepUnfinishedFile = false;
    {
        PAWaitStopDlg dlg(this);
        dlg.setJob(PAWaitStopDlg::JobSaveAs,
                   [this, w, sub, option] { OnFileProcFinishSaveAs(w, sub, option); }, {w});
        // Kind 0, a capture or settings file, runs without a Cancel button; the exports offer one.
        // The result is kept in cancelShownBySaveAs after the dialog is gone.
        dlg.setCancelVisible(option.fileType != 0);
        cancelShownBySaveAs = dlg.isCancelVisible();
        dlg.exec();
    }
    if (lastSaveSucceeded) {
        refreshSubWindowTitle(sub);
        // The damage mark goes only when this save replaced the damaged file itself. After an
        // export or a copy under another name the original is still damaged, and a later save must
        // still ask.
        if (QFileInfo(option.fileName).absoluteFilePath() == QFileInfo(w->damagedFile).absoluteFilePath())
            w->damagedFile.clear();
    }
    if (saveErrorCode != 0) {
        static const char* const texts[] = {QT_TR_NOOP("Unknown error"), QT_TR_NOOP("File open error"),
                                            QT_TR_NOOP("Data is empty"), QT_TR_NOOP("Data model is empty")};
        // Codes 1 to 3 index their own text; any other nonzero code, such as 7, falls back to
        // index 0, "Unknown error".
        const int i = saveErrorCode >= 1 && saveErrorCode <= 3 ? saveErrorCode : 0;
        QMessageBox box(QMessageBox::Warning, tr("File Save Error!"), tr(texts[i]), QMessageBox::NoButton,
                        this);
        QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
        yes->setFont(QFont(QStringLiteral("Arial"), 9));
        vQMessageBox::run(box);
    } else if (!lastSaveSucceeded && (option.fileType == 0 || !lastSaveError.isEmpty()) && !w->fileAbort) {
        vQMessageBox::warning(this, tr("File Save Error!"),
                              tr("The file %1 could not be saved: %2 The previous file is unchanged.")
                                  .arg(option.fileName, lastSaveError));
    }
    // The counterpart of BreakBackgroundThread above. It runs after success and failure alike;
    // leaving it out on one path would keep the PA window's background work stopped.
    if (pa)
        pa->resumeAfterSaveAs();
    if (memoryBudget)
        memoryBudget->refresh();
    // Released last, so the error boxes, which run event loops of their own, cannot let another
    // file job begin on this window.
    fileBusy = false;
}

void SXAMainWindow::onSaveAs_triggered() {
    QMdiSubWindow* sub = activeOrLastSubWindow();
    VirtualSubWindow* w = windowOf(sub);
    if (!w)
        return;
    QString proposed = w->fileName();
    // An untitled window's name has no folder, so the folder of the newest recent file is put in
    // front of it as the proposal.
    if (w->untitled)
        proposed = recentFolder() + proposed;
    auto* pa = qobject_cast<PASubWindow*>(w);
    int records = 0;
    std::unique_ptr<SaveAsSettingDlg> dlg;
    if (pa) {
        // The larger of the two report row counts is the record total. It is given to the dialog
        // here and decides below whether a PA range was the whole capture.
        records = qMax(pa->reportRowCount(0), pa->reportRowCount(1));
        dlg.reset(new SaveAsSettingDlg(records, proposed, this));
    } else {
        auto* la = qobject_cast<LaSubWindow*>(w);
        // An LA window without a session passes null to the dialog, so the cursor flags are not
        // read through a missing session.
        const quint8* shown = la && la->session ? la->session->cursorInfo.fShown : nullptr;
        auto estimate = [w](int type, int start, int end) -> qint64 {
            switch (type) {
            case 1:
                return w->estimateTransitionTextSize(start, end);
            case 2:
                return w->estimateSampleTextSize(start, end);
            case 3:
                return w->estimateMatlabSize(start, end);
            case 4:
                return w->estimateBinarySize(start, end);
            default:
                return 0; // VCD: no estimate
            }
        };
        dlg.reset(new SaveAsSettingDlg(shown, proposed, this, estimate));
    }
    // Everything is read from the dialog object afterwards, whether the user or the test hook
    // filled it in, so both ways share the code below.
    const bool accepted = saveAsDialogHook ? saveAsDialogHook(*dlg) : dlg->exec() == QDialog::Accepted;
    if (!accepted)
        return;
    SAVE_AS_OPTION option;
    option.fileName = dlg->filePath;
    option.fileType = dlg->fileType;
    option.rangeStart = dlg->rangeStart;
    option.rangeEnd = dlg->rangeEnd;
    option.options = dlg->optionBits();
    startSaveAsJob(w, mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : sub, option);
    on_CheckToolbarEnable();
    if (option.fileType == 0) {
        addToRecentFiles(toBackslashPath(option.fileName));
        refreshRecentFileList();
        // A PA window takes the name only when the whole record range went in.
        if (lastSaveSucceeded && (!pa || (option.rangeStart <= 1 && option.rangeEnd >= records)))
            w->setFileName(option.fileName, w->pageIndex);
        if (QMdiSubWindow* active = mdiArea->activeSubWindow()) {
            active->setWindowIcon(QIcon(w->iconPath()));
            active->setWindowTitle(elideText(w->titleText(), 32));
        }
    }
}

// ---- converting a PA window into an LA window ----

QString SXAMainWindow::convertedLaFileName(const QString& paFileName) {
    // Folders go first: a dot in a folder name ("C:/data.1/run") is no
    // extension of the file.
    const int slash =
        qMax(paFileName.lastIndexOf(QLatin1Char('/')), paFileName.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1 and the whole name is used. "C:/data.1/run" gives
    // "run(LA).SXW", and "a.b.SXW" loses only its last extension and gives "a.b(LA).SXW".
    QString base = paFileName.mid(slash + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return base + QStringLiteral("(LA).SXW");
}

// Converts in two steps: a wait dialog writes an LA capture file into the temporary folder, then
// openCaptureFile loads that file like any other. The PA window stays as it is, and one more
// window is needed, hence the limit check at the start.
void SXAMainWindow::onCvtToLA_triggered(PASubWindow* pSub, WaveformArea* pWfmArea, bool fStackDSO) {
    if (!pSub || !canAddSubWindow())
        return;
    if (fStackDSO) {
        QMessageBox box(QMessageBox::Warning, tr("File Convertion"),
                        tr("ZAD ivozaing function is not supported in Protocol Analyzer mode, save current "
                           "settings to Logic Analyzer mode and continue?"),
                        QMessageBox::NoButton, nullptr);
        QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
        box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        vQMessageBox::run(box);
        // Comparing with the OK button makes every other way of leaving the box, closing it
        // included, count as Cancel.
        if (box.clickedButton() != ok)
            return;
    }
    if (pSub->fileName().isEmpty())
        return;
    const QString temp = getTempFolder();
    // Without a temporary folder the name would land in the current folder.
    const QString target = temp.isEmpty() ? QString() : temp + convertedLaFileName(pSub->fileName());

    // The settings and the trigger block are held by shared pointers because the writeBody lambda
    // copies the pointers. They stay alive as long as the job keeps that function, whichever
    // thread calls it.
    auto settings = std::make_shared<PAConvertSettings>();
    pSub->getCaptureSettings(settings.get());
    auto trigger = std::make_shared<TRIG>();
    LaCapture::buildProtocolTriggerBlock(trigger.get(), settings->protocolCode, settings->dataRate,
                                         settings->sampleRate, settings->channels.data(), settings->portFlag,
                                         reinterpret_cast<const quint8*>(settings->paSettings.data()),
                                         settings->paSettingsLength);
    PAConvertJob job;
    job.tempFileName = target;
    job.subWindow = pSub;
    // The dedicated port's channels are the ones the mapping moves.
    job.writeBody = [pWfmArea, settings, trigger](vQDataStream& s, int* progress) {
        return writeConvertedLaBody(s, pWfmArea, quint32(settings->protocolCode), settings->portFlag,
                                    settings->sampleRate, settings->threshold, *trigger, progress);
    };
    setProgress(&fileProgress, 0);
    // An empty target skips the writing altogether, and the checks below then see the job in the
    // state it was constructed in. The inner block destroys the dialog before openCaptureFile
    // creates its own.
    if (!target.isEmpty()) {
        PAWaitStopDlg dlg(this);
        dlg.beginConvertToLA(this, &job);
        dlg.exec();
    }

    if (!job.opened) {
        QMessageBox box(QMessageBox::NoIcon, QString(), tr("File open error!!"), QMessageBox::Ok, this);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                          grid->rowCount(), 0, 1, grid->columnCount());
        vQMessageBox::run(box);
        return;
    }
    if (!job.written) {
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Data Save Error"), QMessageBox::Ok,
                        this);
        vQMessageBox::run(box);
    } else {
        if (!runFlag && !fileBusy)
            handOverDevices(nullptr);
        const int before = subWindowCount();
        openCaptureFile(target, before);
        QThread::msleep(100);
        on_CheckToolbarEnable();
        // A count one higher than before shows that the converted file really opened. The new
        // window is then looked up at the old count, for example index 2 when two windows were
        // open, and only that one goes on to connect the DSO.
        if (fStackDSO && subWindowCount() == before + 1)
            if (VirtualSubWindow* w = subWindowAt(before))
                if (w->toolBar)
                    w->toolBar->on_pbConnectDSO_clicked();
    }
    enableNewPageButtons();
}

bool SXAMainWindow::onAutoSave_triggered(QMdiSubWindow* pWin) {
    VirtualSubWindow* w = windowOf(pWin);
    if (!w)
        return true;
    const QDateTime now = QDateTime::currentDateTime();
    // The name is built from the working directory, the local date and time, and the window's own
    // counter. Month, day and time parts are padded to two digits, so names sort by time, and the
    // counter separates saves within one second.
    QString name = getWorkingDirectory() + QStringLiteral("SX") +
                   QStringLiteral("_%1%2%3_%4%5%6_%7.SXW")
                       .arg(now.date().year(), 4, 10, QLatin1Char('0'))
                       .arg(now.date().month(), 2, 10, QLatin1Char('0'))
                       .arg(now.date().day(), 2, 10, QLatin1Char('0'))
                       .arg(now.time().hour(), 2, 10, QLatin1Char('0'))
                       .arg(now.time().minute(), 2, 10, QLatin1Char('0'))
                       .arg(now.time().second(), 2, 10, QLatin1Char('0'))
                       .arg(w->autoSaveCounter);
    // The counter moves on with each call, even when the window has no changes and no file is
    // written, so numbers may be skipped.
    ++w->autoSaveCounter;
    if (QFileInfo::exists(name))
        name += QStringLiteral("_1");
    if (w->isModified())
        startSaveJob(w, name, pWin, QStringLiteral("- Auto Save"));
    on_CheckToolbarEnable();
    return true;
}

void SXAMainWindow::onAutoSave_triggered(QMdiSubWindow* pWin, bool fPALogger) {
    if (!pWin || !fPALogger)
        return;
    // startSaveJob returns at once while fileBusy is set, so the flag is lifted for the auto save
    // and put back afterwards. The restore matters because startSaveJob leaves it false, which
    // would otherwise end the busy state of a job still under way.
    const bool busy = fileBusy;
    fileBusy = false;
    onAutoSave_triggered(pWin);
    fileBusy = busy;
}

void SXAMainWindow::onAutoSave_triggered() {
    if (subWindowCount() == 0)
        return;
    const bool busy = fileBusy;
    fileBusy = false;
    // Works on the active window, or the last one when none is active, with the same lifting of
    // fileBusy as in the overload above.
    onAutoSave_triggered(activeOrLastSubWindow());
    fileBusy = busy;
}

// ---- recent files and the last environment ----

void SXAMainWindow::refreshRecentFileList() {
    QStringList list;
    loadRecentFilesFromSystemEnv(&list);
    if (startPage)
        startPage->setRecentFiles(list);
}

void SXAMainWindow::onUpdateRecentFileList(QStringList iaRecentFileList) {
    saveRecentFilesToSystemEnv(iaRecentFileList);
    refreshRecentFileList();
}

// Stores the page of the current tab, so the written count is 0 or 1. With no window open it
// returns true and leaves the stored environment as it was. False means the settings store could
// not be prepared, not that the page failed to save.
bool SXAMainWindow::saveLastEnvironment() {
    if (mdiCount == 0)
        return true;
    const QString work = getWorkingDirectory();
    QStringList pages;
    const QList<QMdiSubWindow*> list = mdiArea->subWindowList();
    const int current = mdiTabBar ? mdiTabBar->currentIndex() : -1;
    for (int i = 0; i < mdiCount && i < list.size(); ++i) {
        // The tab index is used as an index into subWindowList, so the two orders must match.
        // Without a tab bar current is -1 and no page is stored.
        if (i != current)
            continue;
        const QString file = sessionPageFile();
        if (saveSettingsFile(windowOf(list.at(i)), file))
            pages << file;
    }
    QString path;
    if (work.isEmpty() ||
        prepareSettingsFile(&path, work + QStringLiteral("LastEnvironment.vqr"), false) != 0)
        return false;
    // Only pages that were really written are counted, so a failed save leaves a count of 0 rather
    // than a name that leads to an old or missing file.
    const int n = pages.size();
    writeSettingInt(path, QStringLiteral("ENV_PAGE_COUNT"), &n);
    for (int i = 0; i < n; ++i)
        writeSettingString(path, QStringLiteral("ENV_PAGE_%1").arg(i), pages.at(i));
    return true;
}

void SXAMainWindow::untitleSessionPage(QMdiSubWindow* sub) {
    VirtualSubWindow* w = windowOf(sub);
    if (!w || !isSessionPageFile(w->fileName()))
        return;
    // The session file is overwritten by saveLastEnvironment, so a window must not keep it as its
    // own name. The frame title and the tab tool tips are renewed because they were made from the
    // old name.
    w->setUntitledName(subWindowCount());
    sub->setWindowTitle(elideText(w->titleText(), 32));
    updateTabToolTips();
}

// Builds the first state of the window in one of three ways: the start page, the pages of the last
// environment, or the single file named at launch. fileBusy stays set until the end of whichever
// path is taken, so openCaptureFile refuses to start in between.
void SXAMainWindow::OnStartupBuild() {
    fileBusy = true;
    if (memoryBudget)
        memoryBudget->setMemoryPercent(memoryPercent >= 0 && memoryPercent <= 100 ? unsigned(memoryPercent)
                                                                                  : 50u);
    QMdiSubWindow* last = nullptr;
    if (pendingStartupFile.isEmpty()) {
        OnShowStartupText(tr("Load System Environment..."));
    } else {
        OnShowStartupText(tr("Load File..."));
        // Turned off only when something is to be loaded, and turned on again after the loads on
        // every path, including those where no file opened.
        callPaEnableDL_FW(false);
        if (resumingLastEnvironment) {
            mdiCount = 0;
            const QString work = getWorkingDirectory();
            QString path;
            if (!work.isEmpty() &&
                prepareSettingsFile(&path, work + QStringLiteral("LastEnvironment.vqr"), false) == 0) {
                int count = 0;
                int badFile = -1;
                readSettingInt(path, QStringLiteral("ENV_PAGE_COUNT"), &count, 0);
                readSettingInt(path, QStringLiteral("Bad_File"), &badFile, -1);
                count = qBound(0, count, kMaxSubWindows);
                int tried = 0;
                for (int i = 0; i < count; ++i) {
                    QString page;
                    readSettingString(path, QStringLiteral("ENV_PAGE_%1").arg(i), &page, QString());
                    // The index goes to the store before the page is opened. If the program dies
                    // while opening page 1, the entry still says 1 at the next start, and
                    // askCrashRetry asks before that page is tried again. badFile was read before
                    // the loop because this line overwrites the entry.
                    writeSettingInt(path, QStringLiteral("Bad_File"), &i);
                    if (i == badFile && !askCrashRetry(this, page))
                        continue;
                    if (!QFileInfo(page).isFile())
                        continue;
                    // tried counts the pages actually attempted, so skipped ones leave no gap in
                    // the page indexes: if page 0 is missing, page 1 is opened with index 0.
                    QMdiSubWindow* sub = openStartupFile(page, tried++);
                    if (VirtualSubWindow* w = windowOf(sub)) {
                        untitleSessionPage(sub);
                        ++mdiCount;
                        w->startStatusTimer();
                        sub->setWindowIcon(QIcon(w->iconPath()));
                        sub->setWindowTitle(elideText(w->titleText(), 32));
                        sub->showMaximized();
                        last = sub;
                    }
                }
                resumingLastEnvironment = false;
                const int none = -1;
                // Reaching this line means no page brought the program down, so the marker goes
                // back to -1, which matches no index.
                writeSettingInt(path, QStringLiteral("Bad_File"), &none);
                updateTabToolTips();
            }
            resumingLastEnvironment = false;
        } else {
            // Cleared so that startupFileError below can come only from this file.
            loadError = 0;
            QMdiSubWindow* sub = openStartupFile(pendingStartupFile, 0);
            if (sub) {
                showNewSubWindow(sub);
                mdiCount = 1;
                last = sub;
            } else {
                // The user named this file: a missing or corrupt one is told
                // as an open from the menu tells it, not left to the start page.
                startupFileError = loadError;
            }
        }
    }
    callPaEnableDL_FW(true);
    // UniqueConnection keeps the handler from being connected a second time, which would make it
    // run twice for each activation.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &SXAMainWindow::on_subWindowActivated,
            Qt::UniqueConnection);
    setWindowTitle(titleText());
    refreshRecentFileList();
    // Without a loaded window the program starts on its start page in normal size; with one, that
    // window becomes active, is marked as the holder of the devices, and the main window is
    // maximized. startupDone is set after show in both cases.
    if (!last) {
        mdiCount = 0;
        show();
        startupDone = true;
        on_CheckToolbarEnable();
        fileBusy = false;
    } else {
        show();
        startupDone = true;
        mdiArea->setActiveSubWindow(last);
        if (VirtualSubWindow* w = windowOf(last))
            w->holdsDevices = true;
        on_CheckToolbarEnable();
        showMaximized();
        fileBusy = false;
    }
}

// Serves both the user's command and the timer that openCaptureFile starts after each page. The
// flag tells them apart: when it is already set, the check and the index reset are skipped and the
// resume goes on where it stopped.
void SXAMainWindow::onResumeLast_triggered() {
    if (!resumingLastEnvironment) {
        // A click that opens nothing at all would look like a dead button.
        const QStringList pages = lastEnvironmentPages();
        if (std::none_of(pages.begin(), pages.end(),
                         [](const QString& p) { return QFileInfo(p).isFile(); })) {
            vQMessageBox::warning(this, tr("Load Last Setting"),
                                  tr("No setting of an earlier session was saved."));
            return;
        }
        resumingLastEnvironment = true;
        resumeIndex = 0;
    }
    resumeStep();
}

void SXAMainWindow::resumeStep() {
    const QStringList pages = lastEnvironmentPages();
    // Missing pages are skipped without a word.
    while (resumeIndex < pages.size()) {
        // The index advances before the open, so the next call starts at the following page even
        // if this one fails. With pages A, B and C and B missing, the first call opens A, the
        // second passes over B and opens C, and the third finds the list at its end and clears the
        // flag.
        const QString page = pages.at(resumeIndex++);
        if (QFileInfo(page).isFile()) {
            onOpenFile(page);
            return;
        }
    }
    resumingLastEnvironment = false;
}

QMdiSubWindow* readCaptureFileHeader(SXAMainWindow* main, vQDataStream& stream, const QString& fileName) {
    CaptureFileHeader h;
    CaptureHeaderStatus st = readCaptureHeader(stream, QFileInfo(fileName).size(), fileName, false, &h);
    // A header cut off before its version word carries no version, so fileVersion keeps its value
    // then. In the other cases it is set even when the file is refused below.
    if (h.versionWord != 0 || st != CaptureHeaderStatus::Truncated)
        main->fileVersion = qint32(h.version);
    // A file of another analyzer family opens as an LA window whose body the
    // family file loader reads. An old file without a ".SXW" name stays
    // refused: the file-open path does not allow it.
    bool foreign = false;
    // The kind follows a content code that was not recognised, and only kind 1 is accepted there.
    // Its device fields are then read by a separate call, whose status replaces the first one;
    // anything else is refused as a bad kind.
    if (st == CaptureHeaderStatus::BadContentCode) {
        stream.readInt32(h.kind);
        foreign = !stream.hasError() && h.kind == 1;
        st = foreign ? readCaptureHeaderDevices(stream, &h) : CaptureHeaderStatus::BadKind;
    }
    if (st != CaptureHeaderStatus::Ok)
        return nullptr;
    // Kind 1 selects the LA window and any other accepted kind the PA window. Both candidates must
    // have been put into the members before the load starts.
    QMdiSubWindow* sub = h.kind == 1 ? main->loadingLaWindow : main->loadingPaWindow;
    auto* w = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    if (!w)
        return nullptr;
    // The load runs on the wait dialog's worker; the window, which its tool
    // bar reads on every tick, and the current family change on its thread.
    runOnObjectThread(w, [&] {
        w->setFileName(fileName, main->subWindowCount());
        w->fileKind = h.kind;
        w->foreignFile = foreign;
        w->fileDeviceSerial[0] = h.serial[0];
        w->protocolCode = h.protocolCode;
        // Files older than version 9 may carry a protocol code that checkProtocolId does not
        // accept; such a window falls back to the plain LA code. From version 9 on the code is
        // taken as stored.
        if (h.version < 9 && !checkProtocolId(quint32(h.protocolCode)))
            w->protocolCode = qint32(kProtocolCodeLA);
        // These fields exist only in some headers. When one is absent the window keeps the value
        // it already had, instead of taking an unset one from h.
        if (h.hasUsbConnection)
            w->fileUsbConnection = h.usbConnection;
        if (h.hasModelCode)
            w->fileModelCode = h.modelCode;
        if (h.hasSoftwareVersion)
            w->fileSoftwareVersion = h.softwareVersion;
        // The file's family stays current; a connected device takes its own when
        // the window connects it.
        const int family = modelFamilyOf(w->fileModelCode);
        // A model code that belongs to no known family gives -1, and the current family then stays
        // as it was.
        if (family != -1)
            setCurrentModelFamily(unsigned(family));
        w->deviceCount = h.deviceCount;
        // Position 0 was filled above, so the loop starts at 1. The second limit keeps a device
        // count from the file from writing past the window's array.
        for (int i = 1; i < h.deviceCount && i < VirtualSubWindow::kPositions; ++i)
            w->fileDeviceSerial[i] = h.serial[i];
    });
    return sub;
}
