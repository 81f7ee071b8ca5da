#pragma once
// The program's one top-level window. So far it carries what the start-up
// needs: the device manager, the start-up sequence with its dialog and
// worker, the remote-control slots and signals main wires to the server, and
// the close that ends the program.
#include "shell/ProgramStartup.h"

#include <QByteArray>
#include <QMainWindow>
#include <QStringList>
#include <atomic>

class PAInitDlg;
class QMdiArea;
class QMdiSubWindow;
class VirtualSubWindow;
class cDeviceManager;
class cStartupThread;

// True from a system suspend notice to the end of the resume handling; status
// timers and device reconnection do nothing meanwhile. GUI thread.
extern bool systemSuspended;

class SXAMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SXAMainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~SXAMainWindow() override;

    // Start-up sequence, called once by main: the start-up dialog runs while
    // the worker reports the instruments found; returns when it closes.
    void startUp();

    cDeviceManager* deviceManager() const { return m_deviceManager; }
    PAInitDlg* startupDialogObject() const { return startupDialog; }
    bool isStartupDone() const { return startupDone.load(); }
    const StartupOptions& startupOptions() const { return m_options; }
    // "Velqor Strandix     (Ver:1.8.57)", with ", Demo mode" before the ")"
    // while the device manager is in demo.
    QString titleText() const;

    // A device-change notice (event and the device type of its header);
    // always handled.
    bool noteDeviceChange(quint32 event, quint32 deviceType);
    bool deviceArrived = false;
    bool devNodesChanged = false;
    bool deviceRemoved = false;
    bool removedWasHandle = false;

    QString pendingStartupFile;
    bool resumingLastEnvironment = false;
    int resumeIndex = 0;

    // ---- what the sub-windows use ----
    QMdiArea* mdiArea = nullptr;
    bool runFlag = false;
    bool closing = false;
    // A sub-window is being added, opened or switched, or a file job runs.
    bool fileBusy = false;
    // Progress of the running file job, 0..10000; the wait dialog polls it.
    int fileProgress = 0;

    int subWindowCount() const;
    // The window of the i-th sub-window in creation order; null when none.
    VirtualSubWindow* subWindowAt(int i) const;
    // The active sub-window, else the first one made active; null when none.
    QMdiSubWindow* activeOrLastSubWindow() const;
    // True when there is no sub-window or the current one is busy.
    bool isCurrentSubWindowBusy() const;
    // While the application closes: a slot no other window holds gets the
    // protocol 16; a null window always resets the slot.
    void resetUnusedDeviceProtocols(VirtualSubWindow* closingWindow, uint slot);

signals:
    void exited();
    void sig_SubWinClose();
    void sig_ForceStop();
    void sig_OnFileProcStart(bool fLoading, QString strFileName);
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

public slots:
    // Remote commands; their handlers belong to the command interpreter.
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray baPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);

    // The start-up build: the window's first state after launch.
    void OnStartupBuild();
    void OnShowStartupText(QString text);

    // The slots the sub-windows' tool bars reach. Run and stop keep runFlag;
    // the others are the main window's commands, still to come.
    void on_actionRun_triggered();
    void on_actionStop_triggered();
    void onImportSetting();
    void onSave_triggered();
    void onSaveAs_triggered();
    void onSaveAll_triggered();
    void onSaveAnalog_triggered();
    void on_actionOpen_triggered();
    void on_actionOpenSelFile_triggered(QString strFile);
    void onAddLA_triggered();
    void onAddPA_triggered();
    void on_actionCh2Language(QString& language);
    void onEnvSettingClicked();
    void onFontSettingClicked();
    void onVISAMonitorClicked();
    void onSubWndSetCapture(bool fCapture);
    void onAutoSave_triggered();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StartupOptions m_options;
    cDeviceManager* m_deviceManager;
    PAInitDlg* startupDialog = nullptr;
    cStartupThread* startupWorker = nullptr;
    std::atomic<bool> startupDone{false};
};
