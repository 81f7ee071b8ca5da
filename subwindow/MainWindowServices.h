#pragma once
// What the sub-windows, their wait dialog and the remote commands reach of
// the main window. The main window derives from it; nothing below the program
// includes the main window itself.
//
// The commands are plain virtual functions here and slots only in the main
// window, so that its meta-object holds each of them once.
#include <QMainWindow>
#include <QString>

class PASubWindow;
class QAction;
class QMdiSubWindow;
class QSystemTrayIcon;
class VirtualSubWindow;
class WaveformArea;
class cDeviceManager;
class cMemManager;
struct SAVE_AS_OPTION;

// True from a system suspend notice to the end of the resume handling; status
// timers and device reconnection do nothing meanwhile. GUI thread.
extern bool systemSuspended;

class MainWindowServices : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    virtual cDeviceManager* deviceManager() const = 0;
    virtual cMemManager* memoryManager() const = 0;

    bool closing = false;
    // A sub-window is being added, opened or switched, or a file job runs.
    bool fileBusy = false;
    // An LA or PA page is being added. Its set-up runs event loops of its
    // own, in which other commands are served: the page is not whole yet.
    int pagesBeingAdded = 0;
    // Progress of the running file job, 0..10000; the wait dialog polls it.
    int fileProgress = 0;
    bool lastSaveSucceeded = false;
    // Why the last capture-file write failed; empty after a success.
    QString lastSaveError;
    // The window the last open kept; null when none.
    QMdiSubWindow* lastOpenedWindow = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;

    virtual int subWindowCount() const = 0;
    // The window of the i-th sub-window in creation order; null when none.
    virtual VirtualSubWindow* subWindowAt(int i) const = 0;
    // The active sub-window, else the first one made active; null when none.
    virtual QMdiSubWindow* activeOrLastSubWindow() const = 0;
    // True when there is no sub-window or the current one is busy.
    virtual bool isCurrentSubWindowBusy() const = 0;
    // While the application closes: a slot no other window holds gets the
    // protocol 16; a null window always resets the slot.
    virtual void resetUnusedDeviceProtocols(VirtualSubWindow* closingWindow, uint slot) = 0;
    virtual void activateSubWindow(QMdiSubWindow* sub) = 0;

    // Capture files; see the main window.
    virtual void openCaptureFile(const QString& fileName, int pageIndex, bool* kept = nullptr) = 0;
    virtual void startSaveAsJob(VirtualSubWindow* w, QMdiSubWindow* sub, const SAVE_AS_OPTION& option) = 0;
    // What the wait dialog's worker runs for a load, a window switch, a save
    // and a save-as; each ends the wait with sig_ForceStop.
    virtual QMdiSubWindow* OnFileProcFinish(QString strFileName, int iPageIndex) = 0;
    virtual void OnFileProcFinish(QMdiSubWindow* pWin) = 0;
    virtual void OnFileProcFinish(VirtualSubWindow* pSub, QString strFileName, QMdiSubWindow* pOKWin) = 0;
    virtual void OnFileProcFinishSaveAs(VirtualSubWindow* pSub, QMdiSubWindow* pOKWin,
                                        SAVE_AS_OPTION cSaveAsOption) = 0;
    virtual bool onAutoSave_triggered(QMdiSubWindow* pWin) = 0;
    virtual void onAutoSave_triggered(QMdiSubWindow* pWin, bool fPALogger) = 0;
    // After a system resume, on the wait dialog's worker.
    virtual bool reconnectAllDevices() = 0;

    // The commands of the tool bars and the remote commands.
    virtual void onAddLA_triggered() = 0;
    virtual void onAddPA_triggered() = 0;
    virtual void onCvtToLA_triggered(PASubWindow* pSub, WaveformArea* pWfmArea, bool fStackDSO) = 0;
    virtual void on_actionClose_triggered() = 0;
    virtual void on_actionClose_All_triggered() = 0;
    virtual void on_actionRun_triggered() = 0;
    virtual void on_actionStop_triggered() = 0;
    virtual void on_actionOpen_triggered() = 0;
    virtual void on_actionOpenSelFile_triggered(QString strFile) = 0;
    virtual void onSave_triggered() = 0;
    virtual bool onSave_triggered(QMdiSubWindow* pWin) = 0;
    virtual void onSaveAll_triggered() = 0;
    virtual void onSaveAs_triggered() = 0;
    virtual void onSaveAnalog_triggered() = 0;
    virtual void on_subWindowActivated(QMdiSubWindow* pWin) = 0;
    virtual void on_actionCh2Language(QString& language) = 0;
    virtual void on_CheckToolbarEnable() = 0;
    virtual void onEnvSettingClicked() = 0;
    virtual void onFontSettingClicked() = 0;
    virtual void onDsoStackUpdate(QString strSN, int iChNum) = 0;
    virtual void onImportSetting() = 0;
    virtual void onVISAMonitorClicked() = 0;
    virtual void onSysTrayIconMenuTrigger(QAction* pAction) = 0;

signals:
    void sig_SubWinClose();
    void sig_ForceStop();
    void sig_OnFileProcStart(bool fLoading, QString strFileName);
    void sig_OnFileNameChange(bool fLoading, QString strFileName);
    void sig_OnSetMsg2(QString strFileName);
};
