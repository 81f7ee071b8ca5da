#pragma once
// The program's one top-level window: a multi-document area of LA and PA
// sub-windows (at most 32), the start page while none is open, the new-page
// buttons beside the tabs, and the commands every sub-window's tool bar
// reaches. It also takes the system's device and power notices.
#include "app/ProgramStartup.h"
#include "engine/core/SysEnv.h"
#include "subwindow/MainWindowServices.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTranslator>
#include <atomic>
#include <functional>

class MainWindowRemoteHost;
class PAInitDlg;
class PASubWindow;
class SaveAsSettingDlg;
struct SAVE_AS_OPTION;
class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QScrollArea;
class QMdiSubWindow;
class QSystemTrayIcon;
class QTabBar;
class SXACommandInterpreter;
class VirtualSubWindow;
class WaveformArea;
class cDeviceManager;
class cMemManager;
class cStartupThread;
class sxaNewPageWidget;
class sxaStartMenu;
class vQDataStream;

class SXAMainWindow : public MainWindowServices, public cSysEnv {
    Q_OBJECT
public:
    static constexpr int kMaxSubWindows = 32;
    // The new-page buttons are offered while fewer windows than this are open.
    static constexpr int kNewPageLimit = 4;

    explicit SXAMainWindow(const StartupOptions& options, QWidget* parent = nullptr);
    ~SXAMainWindow() override;

    // Start-up sequence, called once by main: the start-up dialog runs while
    // the worker reports the instruments found; returns when it closes.
    void startUp();

    cDeviceManager* deviceManager() const override { return m_deviceManager; }
    cMemManager* memoryManager() const override { return memoryBudget; }
    PAInitDlg* startupDialogObject() const { return startupDialog; }
    bool isStartupDone() const { return startupDone.load(); }
    const StartupOptions& startupOptions() const { return m_options; }
    sxaStartMenu* startPageWidget() const { return startPage; }
    sxaNewPageWidget* newPageButtons() const { return newPageWidget; }
    QTabBar* tabBar() const { return mdiTabBar; }
    // "Velqor Strandix     (Ver:1.8.57)", with ", Demo mode" before the ")"
    // while the device manager is in demo.
    QString titleText() const;
    // The two colour schemes the carrier labels hold.
    QString laStyleSheet() const;
    QString paStyleSheet() const;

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
    // Why the file named on the command line did not open (the load error
    // code); told once the start-up dialog has closed.
    int startupFileError = 0;

    // ---- what the sub-windows use ----
    QMdiArea* mdiArea = nullptr;
    bool runFlag = false;
    int saveErrorCode = 0;
    // The last sub-window set-up opened a real device.
    bool deviceOpened = false;
    qint32 fileVersion = 12;
    // 2 before the first layout, 0 start page showing, 1 sub-windows showing.
    int layoutMode = 2;
    bool restoreDefaultGeometry = true;
    bool workDirCheckPending = true;
    QMdiSubWindow* loadingLaWindow = nullptr;
    QMdiSubWindow* loadingPaWindow = nullptr;
    QObject* dsoStackSender = nullptr;
    QString currentLanguage;

    int subWindowCount() const override;
    VirtualSubWindow* subWindowAt(int i) const override;
    // The active sub-window's window, else the first one's; null when none.
    VirtualSubWindow* currentSubWindow() const;
    QMdiSubWindow* activeOrLastSubWindow() const override;
    bool isCurrentSubWindowBusy() const override;
    // Remote commands: 0 when a command with these path bits may run, else
    // the status code of the first condition that fails.
    uint checkRemotePreconditions(uint uiFlag);
    SXACommandInterpreter* commandInterpreter() const { return m_interpreter; }
    // Clears the window's change mark and retitles its frame.
    void refreshSubWindowTitle(QMdiSubWindow* sub);
    void resetUnusedDeviceProtocols(VirtualSubWindow* closingWindow, uint slot) override;

    // ---- sub-window management ----
    // Puts a new window into the multi-document area; its frame closes for good.
    QMdiSubWindow* addToArea(VirtualSubWindow* w);
    // False, after telling the user, once 32 sub-windows are open.
    bool canAddSubWindow();
    // Connects the devices of the window in `sub`: deviceIndex -1 a new window
    // (the manager's selection), otherwise the window's own (by the serials of
    // its file); kind 1 LA, 2 PA; reopen disconnects its slots first.
    bool setupSubWindowDevices(QMdiSubWindow* sub, int deviceIndex, int kind, bool reopen);
    void showNewSubWindow(QMdiSubWindow* sub);
    // The colour scheme and the window switch for the window the user
    // activated; nothing while a capture or a file job runs.
    void applyActiveSubWindow(QMdiSubWindow* pWin);
    void activateSubWindow(QMdiSubWindow* sub) override;
    // Makes `keeper` (or, when null, no window) the holder of the devices.
    void handOverDevices(QMdiSubWindow* keeper);
    // After a system resume, on the wait dialog's worker: rebinds the runtime
    // and reconnects every window's devices by serial number. True when at
    // least one slot is in use again (or none was).
    bool reconnectAllDevices() override;
    // Tab texts (active black, others half transparent) and whether the
    // windows may add more.
    void updateTabStates();
    void updateTabToolTips();
    // The LA scheme or the PA scheme; set only when it changes.
    void applyColourScheme(bool la);
    // The window's geometry when leaving the maximized state.
    static QRect defaultGeometry(const QRect& screen);
    // The largest size the window can take without leaving the available
    // area of its screen (its frame included).
    QSize largestOnScreen() const;
    // Grows the normal window, within its screen, to its size hint where it is
    // smaller (a page shows its tool bar whole); never shrinks it.
    void growToShowContents();
    // The size hint of what the window shows now.
    QSize freshSizeHint();

    // ---- capture files ----
    // Reason of the last failed load: 1 not opened, 2 header refused, 3 the
    // device cannot serve the file, 6 the body is corrupt. Never cleared.
    int loadError = 0;
    // The answer kept across the windows of one save-all with closing intent.
    int saveAllAnswer = 0;
    // Opens a file into a new sub-window through the wait dialog; *kept tells
    // whether a window resulted.
    void openCaptureFile(const QString& fileName, int pageIndex, bool* kept = nullptr) override;
    // The file work of a load (worker thread, or the GUI thread at start-up).
    QMdiSubWindow* loadCaptureFile(const QString& fileName, int pageIndex);
    // A load during the start-up build, without the wait dialog.
    QMdiSubWindow* openStartupFile(const QString& fileName, int pageIndex);
    // Header and settings only; the window takes the name when it succeeds.
    bool saveSettingsFile(VirtualSubWindow* w, const QString& fileName);
    void startSaveJob(VirtualSubWindow* w, const QString& fileName, QMdiSubWindow* sub,
                      const QString& suffix);
    void startSaveAsJob(VirtualSubWindow* w, QMdiSubWindow* sub, const SAVE_AS_OPTION& option) override;
    bool saveWholeWindow(VirtualSubWindow* w, const QString& fileName);
    // False when fileName is the file w was opened from only in part and the
    // user does not want it replaced.
    bool mayReplaceDamagedFile(VirtualSubWindow* w, const QString& fileName);
    bool saveWindowRange(VirtualSubWindow* w, const QString& fileName, qint64 rangeStart, qint64 rangeEnd);
    QMdiSubWindow* OnFileProcFinish(QString strFileName, int iPageIndex) override;
    void OnFileProcFinish(QMdiSubWindow* pWin) override;
    void OnFileProcFinish(VirtualSubWindow* pSub, QString strFileName, QMdiSubWindow* pOKWin) override;
    void OnFileProcFinishSaveAs(VirtualSubWindow* pSub, QMdiSubWindow* pOKWin,
                                SAVE_AS_OPTION cSaveAsOption) override;
    bool onAutoSave_triggered(QMdiSubWindow* pWin) override;
    void onAutoSave_triggered(QMdiSubWindow* pWin, bool fPALogger) override;
    // Stores the current page's settings as the last environment.
    bool saveLastEnvironment();
    // A page read from the last environment's own file is untitled: its
    // saves ask for a name instead of writing over that file.
    void untitleSessionPage(QMdiSubWindow* sub);
    // Whether the last save-as offered Cancel (exports only).
    bool cancelShownBySaveAs = false;

    // Stand-ins for the modal file and save-as dialogs (tests): the chosen
    // name, empty for none; the save-as one fills the dialog and answers
    // whether it was accepted.
    std::function<QString(bool save, const QString& title, const QString& folder, const QString& filter)>
        fileDialogHook;
    std::function<bool(SaveAsSettingDlg& dialog)> saveAsDialogHook;

    // ---- options, fonts, language, working directory ----
    // The languages offered, in the order of their index in the system environment.
    static const char* const kLanguages[];
    // Fewer free bytes than this on the working directory's disk are "low".
    static constexpr qint64 kMinWorkDirFreeBytes = 53687091200LL;
    // Changed-settings entry that stands for "the fonts changed".
    static constexpr int kFontSettingsChanged = 2315920;
    void switchLanguage(QString lang);
    // False when the file could not be loaded (the texts stay untranslated).
    bool loadTranslation(QTranslator* translator, QString file);
    void setCurrentLanguage(QString lang);
    // The language of the system environment, else the system's (start-up).
    void applyStartupLanguage();
    // Once after start-up: usable working directory with enough free space,
    // or the user is offered to choose another.
    void checkWorkingDirectory();
    QTranslator* languageTranslator() { return &translator; }
    // Stand-ins for modal runs (tests): the options and font dialogs (returns
    // the dialog's result) and the initial working-directory choice.
    std::function<int(QDialog& dialog)> settingsDialogHook;
    std::function<QString()> initialWorkDirHook;

    // ---- remote-control monitor settings ----
    bool readRemoteHostConfig(int* hostType, QString* ip, ushort* port);
    QStringList readRemoteCommandList();
    // Makes the monitor dialog in place of VqVISAMonitorDlg (tests). The dialog
    // offers setHostConfig(uint, QString, ushort) and
    // addCommandHistory(QStringList), and signals saveConfig(uint, QString,
    // ushort) and saveCommand(QStringList).
    std::function<QWidget*(QWidget* parent)> visaMonitorFactory;
    QWidget* visaMonitor() const { return visaMonitorDialog; }

signals:
    void sig_OnToolBarSave();
    void sig_OnFileProcFinish(VirtualSubWindow* pSub, QString strFileName, QMdiSubWindow* pOKWin);
    void sig_OnFileProcFinish(QString strFileName, int iPageIndex);
    void sig_OnFileProcFinish(QMdiSubWindow* pWin);
    void exited();
    void storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse);
    void storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                           QByteArray baResponse);

public slots:
    // The start-up build: the window's first state after launch.
    void OnStartupBuild();
    void UpdateStatusBar();
    void onAddLA_triggered() override;
    void onAddPA_triggered() override;
    void onCvtToLA_triggered(PASubWindow* pSub, WaveformArea* pWfmArea, bool fStackDSO) override;
    // The file a PA capture file converts into, in the temporary folder:
    // the name without its folder and last extension, then "(LA).SXW".
    static QString convertedLaFileName(const QString& paFileName);
    void on_actionClose_triggered() override;
    void on_actionClose_All_triggered() override;
    void on_actionRun_triggered() override;
    void on_actionStop_triggered() override;
    void on_actionPause_triggered();
    void on_actionOpen_triggered() override;
    void on_actionOpenSelFile_triggered(QString strFile) override;
    void onResumeLast_triggered();
    // The save commands. onSave_triggered(pWin) is the save step of the close
    // questions; save-all with fClose asks about every changed window.
    void onSave_triggered() override;
    bool onSave_triggered(QMdiSubWindow* pWin) override;
    bool onSaveAll_triggered(bool fClose);
    void onSaveAll_triggered() override;
    void onSaveAs_triggered() override;
    void onSaveAnalog_triggered() override;
    void on_action_About_triggered();
    void on_actionConnect_triggered();
    void on_actionConfigure_triggered();
    void on_actionProtocol_triggered();
    void on_actionProtocol_Configuration_triggered();
    void on_subWindowActivated(QMdiSubWindow* pWin) override;
    void OnShowStartupText(QString text);
    void on_actionCh2Language(QString& language) override;
    void on_CheckToolbarEnable() override;
    void onAutoSave_triggered();
    void onSubWndSetCapture(bool fCapture);
    void onOpenFile(QString strFileName);
    void onNewPageBtnClicked(bool fChecked);
    void onEnvSettingClicked() override;
    void onFontSettingClicked() override;
    void onDsoStackUpdate(QString strSN, int iChNum) override;
    void onImportSetting() override;
    void onUpdateRecentFileList(QStringList iaRecentFileList);
    // Remote commands; their handlers belong to the command interpreter.
    void receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                         QStringList iaRegExpStr);
    void receivedJSONFile(uint uiJobId, QByteArray baPayload);
    void requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count);
    void onVISAMonitorClicked() override;
    void on_VISAMonitorSaveConfig(uint uiHostType, QString strIP, ushort uiPort);
    void on_VISAMonitorSaveCommand(QStringList strCommands);
    void onSysTrayIconMenuTrigger(QAction* pAction) override;

    // The system's power notices (suspend query, suspend, resume).
    void onPowerBroadcast(quint32 event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void setupTabBar();
    void onDeviceChangeNotice(quint32 event, quint32 deviceType);
    // Adds one window of kind 1 (LA) or 2 (PA).
    void addSubWindow(int kind);
    // The box telling that a new window could not take its instruments.
    void tellDevicesNotConnected(VirtualSubWindow* w);
    void enableNewPageButtons();
    void showStartPage(bool shown);
    void placeNewPageButtons();
    // 0 whole window, 1 range, 2 settings only; written beside the file and
    // renamed over it only when everything was written.
    bool writeCaptureFile(VirtualSubWindow* w, const QString& fileName, int what, qint64 rangeStart,
                          qint64 rangeEnd);
    void discardLoadingWindow(QMdiSubWindow*& sub);
    QString askFileName(bool save, const QString& title, const QString& folder, const QString& filter);
    void showLoadError(int code);
    void refreshRecentFileList();
    void resumeStep();

    StartupOptions m_options;
    PAInitDlg* startupDialog = nullptr;
    cDeviceManager* m_deviceManager;
    cStartupThread* startupWorker = nullptr;
    std::atomic<bool> startupDone{false};
    QTabBar* mdiTabBar = nullptr;
    cMemManager* memoryBudget = nullptr;
    QTranslator translator;
    sxaStartMenu* startPage = nullptr;
    QScrollArea* startPageArea = nullptr; // holds startPage
    sxaNewPageWidget* newPageWidget = nullptr;
    bool relayoutGuard = false;
    QLabel* lbLAModeStyleCarrier = nullptr;
    QLabel* lbPAModeStyleCarrier = nullptr;
    QPointer<QWidget> visaMonitorDialog;
    MainWindowRemoteHost* m_remoteHost = nullptr;
    SXACommandInterpreter* m_interpreter = nullptr;
};

// Fills main->loadingLaWindow or loadingPaWindow as the header's kind says and
// returns it; null when the header is refused. Sets main->fileVersion.
QMdiSubWindow* readCaptureFileHeader(SXAMainWindow* main, vQDataStream& stream, const QString& fileName);
