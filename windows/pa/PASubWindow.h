#pragma once
// The protocol-analyzer window: its form with the report tables and docks,
// the shared tool bar and the status bar over its capture session (the
// protocol, record lists, capture worker and statistics, in the engine).
// Its jobs (models, result lists, filters, searches, file body, exports,
// panels, capture control) are parts beside it, each reached as ...Part().
#include "engine/pa/framework/PACaptureSession.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/reports/PAResultList.h"
#include "engine/reports/PAStopProbe.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "engine/core/KvaFwTrigInfo.h"
#include "engine/plugins/PluginInterface.h"
#include "subwindow/VirtualSubWindow.h"

#include <QByteArray>
#include <QDateTime>
#include <QModelIndex>
#include <QMutex>
#include <QPair>
#include <QVariant>
#include <QPointer>
#include <QScopedPointer>
#include <QStringList>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

class LaCaptureSession;
class VqGraphicContainer;
struct PAListRows;
class PASearch;
class PASearchUI;
class PASubWindowCaptureControl;
class PASubWindowChart;
class PASubWindowPacketSave;
class PASubWindowWaveform;
class PASubWindowSearch;
class PASubWindowFileBody;
class PASubWindowFilter;
class PASubWindowHints;
class PASubWindowModels;
class PASubWindowReportExport;
class PASubWindowResults;
class PASubWindowStatistics;
class PASubWindowStatusBar;
class cRecordList;
class QAction;
class PADataModel;
class PAFilterModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QDialog;
class PAProtocolInstance;
class PAProtocolSettings;
class QLabel;
class QProgressBar;
class QTableView;
class QThread;
class QTimer;
class QTextStream;
class QTreeWidgetItem;
class QToolButton;
class LaCursorMeas;
class WaveformArea;
class cMemManager;

namespace Ui {
class PASubWindow;
}

// The capture facts of a PA window that its conversion into an LA window
// carries: the protocol, the rates and the settings blob's fields, and the
// protocol's LA channels ended by -1.
struct PAConvertSettings {
    static constexpr int kMaxSettings = 40960;
    qint32 protocolCode = 0;
    qint64 sampleRate = 0;
    quint32 dataRate = 0;
    quint16 threshold = 0;
    bool portFlag = false;
    std::array<qint16, 129> channels{{-1}};
    std::array<char, kMaxSettings> paSettings{};
    int paSettingsLength = 0;
};

class PASubWindow : public VirtualSubWindow {
    Q_OBJECT
public:
    static constexpr int kBodyVersion = 101;
    static constexpr int kMaxRecordLimit = PACaptureSession::kMaxRecordLimit;
    static constexpr int kNoRecordLimit = PACaptureSession::kNoRecordLimit;
    static constexpr quint64 kNoTimestamp = ~quint64(0);

    explicit PASubWindow(MainWindowServices* parent);
    ~PASubWindow() override;

    SXA_SUBWINDOW_OPERATIONS;

    // Runtime information 1 of the first device is above 0: the device offers
    // hardware protocols (the PA add refuses the window otherwise).
    bool isLAPodConnected();
    // The protocol settings as one block of at most `capacity` bytes; the
    // length written, 0 when there is nothing.
    int settingsBlock(char* buffer, int capacity);
    // What converting the capture into an LA capture file needs; always true.
    bool getCaptureSettings(PAConvertSettings* out);
    // Row counts of the two report models.
    int reportRowCount(int report) const;
    // Re-applies the report filters after a save-as job.
    void resumeAfterSaveAs();

    // The window's capture, its record lists and statistics.
    PACaptureSession* session() const { return m_session; }

    // ---- capture state (any thread), the session's ----
    // From the worker's SetRunning to its ClearRunning.
    bool isCaptureRunning() const { return m_session->isRunning(); }
    // A capture thread, current or given up on, has not ended yet.
    bool isCaptureThreadAlive() const { return m_session->isThreadAlive(); }

    // ---- parts the report, model and file parts use ----
    Ui::PASubWindow* form() const { return m_ui; }
    PAProtocolInstance* protocolInstance() const { return m_session->instance(); }
    PAProtocolSettings* protocolSettings() const { return m_session->settings(); }
    // Takes ownership; replaces (and deletes) the store the window had.
    void setProtocolSettings(PAProtocolSettings* settings);
    PADataModel* reportModel(int table) const { return table == 0 || table == 1 ? m_pModel[table] : nullptr; }
    QTableView* tableView(int table) const {
        return table == 0 || table == 1 ? m_pTableView[table] : nullptr;
    }
    WaveformArea* includedWaveform() const { return m_pWaveform; }
    LaCursorMeas* cursorMeas() const { return m_pCursorMeas; }
    QTimer* statusTimer() const { return m_statusTimer; }
    QTimer* refreshTimer() const { return m_pUIRefreshTimer; }
    QToolButton* navSaveButton() const { return m_pNavSaveBtn; }
    int currentTable() const { return m_iCurrTable; }
    int tableCount() const { return m_iTableCount; }
    bool isSingleList() const { return m_fSingleList; }
    bool followLatest(int table) const { return m_fFollowLatest[table & 1]; }
    int displayMode() const { return m_iDisplayMode; }
    // The value chart shown in graph mode (null until graph mode first needs
    // one), and the spare one kept from construction for it.
    VqGraphicContainer* chartContainer() const { return m_pChart; }
    VqGraphicContainer* spareChartContainer() const { return m_pSpareChart; }

    // ---- what tests and the main window may replace ----
    // The memory budget; the main window's when none is set.
    void setMemoryManager(cMemManager* manager) { m_pMemOverride = manager; }
    cMemManager* memoryManager() const;
    // True while the working folder has more than 100 MB free.
    std::function<bool()> freeDiskSpaceCheck;
    // The auto-save of a repetitive series; the main window's by default.
    std::function<void()> autoSaveRequest;
    // How long a stop waits for the worker before giving it up (ms).
    int stopWaitMs = 15000;

    bool busy = false;

signals:
    void sig_UpdateStatusBar();
    // The capture-running flag has just cleared (the stop dialog's wait ends on it).
    void sig_CaptureEnded();
    void sig_UpdateStatistics();
    void sig_ConvertLaSave(PASubWindow* pSub, WaveformArea* pWfmArea, bool fStackDSO);
    void sig_SetEnableCaptureBtn(bool fEnable);
    void sig_OnUpdateResultWinData();
    void sig_UpdateDockWidgetGeo();
    void sig_ShowWarning(QString& title, QString& text);
    void sig_FinishLoad();
    void sig_TableView_Show(int index);
    void sig_ChangeWindowMenu(QStringList texts);

public slots:
    void AddRow(QList<QVariant>* row);
    void SetCaptureRunning();
    void ClearCaptureRunning();
    void onCaptureStart();
    void onCaptureStopCheck();
    void onCaptureStopCheck(bool fDevFull);
    void onCapturePause();
    void OnSetEnableCaptureBtn(bool fEnable);
    void on_splitterMoved(int pos, int index);
    void onStopCapture(bool fDevFull);
    // Asks the search and hide-items workers of both reports to stop.
    void BreakBackgroundThread();

    // The tool bar's protocol, memory and device dialogs (PASubWindowMain.cpp).
    void onProtocolSetting();
    // The Protocol Select dialog; true when a protocol was accepted.
    bool runProtocolSelect();
    void onMemorySetting();
    void onConnectDevice();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // ---- report models and status bar, the parts' (PASubWindowModel.cpp) ----
public:
    // What the wait-for-stop dialog asks while a capture ends; filled from
    // the capture state above.
    PAStopProbe stopProbe;

    // The report and filter models of both tables and the table refresh, the part's.
    PASubWindowModels* modelsPart() const { return m_modelsPart; }
    // The status bar's widgets, texts, search state and hide-items progress, the part's.
    PASubWindowStatusBar* statusBarPart() const { return m_statusBarPart; }

    // ---- end of report models block ----

    // ---- table views and panels (PASubWindowViews.cpp) ----
public:
    // Table views and detail panes (PASubWindowViews.cpp), filter dock
    // (PAFilterPanel.cpp), statistics dock (PAStatPanel.cpp).
    bool setWindowProtocol(PAProtocolInstance* instance, int code);
    // The tables, the window menu and the bookmark lists for the report-list
    // count (1 or 2) of the protocol the instance has just selected.
    bool applyReportListCount(PAProtocolInstance* instance, int count);
    void followCurrentRecord(const QModelIndex& index, bool switched);
    void markCurrentTable();
    QVariant reportCellData(const QModelIndex& index, int list, int role) const;
    void setDetailText(const QString& text);
    void refreshDetail();
    void copyCurrentRow();
    void TableViewDBClicked_Proc(const QModelIndex& index, int list);
    // The rows' hints, the part's.
    PASubWindowHints* hintsPart() const { return m_hintsPart; }
    bool noHint = false;
    // Connects the current-record signals of the tables' current models.
    void connectViewSignals();
    // Wires the panels' controls; the constructor runs it once.
    void setupPanels();

    // The filter dock, the part's (PAFilterPanel.cpp).
    PASubWindowFilter* filterPart() const { return m_filterPart; }
    void setGraphMode(bool graph);
    // Graph mode's chart, the part's (PASubWindowChart.cpp).
    PASubWindowChart* chartPart() const { return m_chartPart; }

    // Statistics panel.
    int statIndex() const { return m_fSingleList ? 0 : m_iCurrTable; }
    // The trees by the range while it is on, else whole; the refresh,
    // clicks and list switches go through it.
    void refreshStatistics();
    qint64 statRangeStart = 0;
    qint64 statRangeEnd = 0;
    QString statSavePath;
    // The name the save dialog would ask for; tests set it.
    std::function<QString()> statSaveNameRequest;

public slots:
    void onTableView_Show(int mode);
    void on_ShowLatest();
    void ToBottom(bool fBottom);
    void OnScrollBarPress();
    void OnScrollBarRelease();
    void OnScrollBarTriggered(int iAction);
    void SetCurrProtocolFieldInfo();
    void doCopyAction();
    void on_UpdateDockWidgetGeo();
    void on_ShowWarning(QString& title, QString& text);
    void onRuntimeWidgetSettingChanged();
    void on_ShowExtraRuntimeWnd(int id);

    QList<PTC_STAT>* UpdateStatistics();
    QList<PTC_STAT>* UpdateStatisticsByRange();
    void on_NavSaveBtnClicked();

private:
    void onTableCurrentChanged(int list, const QModelIndex& current);
    // The report list whose layout the Statistics List shows.
    int m_statListReport = -1;
    friend class PASubWindowFilter;
    PASubWindowFilter* m_filterPart = nullptr;
    QPointer<QItemSelectionModel> m_currentWatched[2];
    QMetaObject::Connection m_currentWatch[2];
    friend class PASubWindowHints;
    PASubWindowHints* m_hintsPart = nullptr;
    bool m_fSuppressHandler = false;
    int m_dockGeoCountdown = 0;
    friend class PASubWindowStatistics;
    PASubWindowStatistics* m_statPart = nullptr;
    // ---- end of table views and panels ----
    // ---- result lists and bookmarks, the part's (PASubWindowResults.cpp) ----
public:
    PASubWindowResults* resultsPart() const { return m_resultsPart; }

private:
    friend class PASubWindowResults;
    PASubWindowResults* m_resultsPart = nullptr;
    // ---- end of result lists and bookmarks ----

    // ---- packet-file export, the part's (PAPacketSave.cpp) ----
public:
    PASubWindowPacketSave* packetSavePart() const { return m_packetSavePart; }
    // The name and filter the save dialog would answer (the filter in and
    // out); tests set it.
    std::function<QString(const QString& path, QString* selectedFilter)> packetSaveNameRequest;

private:
    PASubWindowPacketSave* m_packetSavePart = nullptr;
    // ---- end of packet-file export ----

    // ---- report search and text export (PAReportSearch.cpp, PAReportExport.cpp) ----
public:
    // Save to TXT/CSV, the part's (PAReportExport.cpp).
    PASubWindowReportExport* reportExportPart() const { return m_reportExportPart; }

    // The search workers of both tables and the tool bar's search, the part's.
    PASubWindowSearch* searchPart() const { return m_searchPart; }

private:
    friend class PASubWindowSearch;
    bool isGraphMode() const;
    PASubWindowSearch* m_searchPart = nullptr;
    friend class PASubWindowReportExport;
    PASubWindowReportExport* m_reportExportPart = nullptr;
    // ---- end of report search and text export ----
    // ---- capture-file body, the part's (PASubWindowFiles.cpp) ----
public:
    PASubWindowFileBody* fileBodyPart() const { return m_fileBodyPart; }

private:
    friend class PASubWindowFileBody;
    PASubWindowFileBody* m_fileBodyPart = nullptr;
    // ---- end of capture-file body ----

private:
    void wireToolBar();
    void placeNavSaveButton();
    QTableView* currentTableView() const { return m_pTableView[m_iCurrTable & 1]; }

    // Capture control, the part's.
    friend class PASubWindowCaptureControl;
    PASubWindowCaptureControl* m_capturePart = nullptr;
    // The status bar's widgets and texts, the part's.
    friend class PASubWindowStatusBar;
    PASubWindowStatusBar* m_statusBarPart = nullptr;
    // Graph mode's chart, the part's.
    friend class PASubWindowChart;
    PASubWindowChart* m_chartPart = nullptr;

    Ui::PASubWindow* m_ui = nullptr;
    PACaptureSession* m_session = nullptr;
    PADataModel* m_pModel[2] = {nullptr, nullptr};
    QTableView* m_pTableView[2] = {nullptr, nullptr};
    LaCaptureSession* m_pWaveSession = nullptr; // the included waveform's
    WaveformArea* m_pWaveform = nullptr;
    LaCursorMeas* m_pCursorMeas = nullptr;
    QTimer* m_pUIRefreshTimer = nullptr;
    QTimer* m_statusTimer = nullptr;
    QTimer* m_pHintTimer[2] = {nullptr, nullptr};
    QToolButton* m_pNavSaveBtn = nullptr;
    QByteArray m_stateBytes;
    int m_dockWidth[16];
    int m_dockHeight[16];
    QString m_dockName[16];
    QList<int> m_navColumnWidths;
    QList<int> m_statColumnWidths;

    QLabel* m_pPacketLabel = nullptr;
    QLabel* m_pProtocolLabel = nullptr;
    QLabel* m_pTimeLabel = nullptr;
    QProgressBar* m_pMemoryBar = nullptr;
    QProgressBar* m_pSpareBar = nullptr;
    QLabel* m_pSearchLabel = nullptr;
    QProgressBar* m_pHideItemsBar = nullptr;

    int m_iCurrTable = 0;
    int m_iTableCount = 1;
    bool m_fSingleList = true;
    bool m_fFollowLatest[2] = {false, false};
    int m_iDisplayMode = 0;
    VqGraphicContainer* m_pSpareChart = nullptr;
    VqGraphicContainer* m_pChart = nullptr;
    std::atomic<bool> m_fChartLoaded{false}; // the body just read held a chart block
    cMemManager* m_pMemOverride = nullptr;

    // Snapshots the stop dialog's thread reads: until when a stop waits for
    // the worker, and whether a waveform decode is to be waited for.
    std::atomic<qint64> m_stopDeadlineMs{0};
    std::atomic<bool> m_fDecodeWanted{false};
    bool m_fLoadingFile = false; // a capture file is being loaded
    QString m_timeText;          // the time label's last running text
    // The protocol's main layout as the tables last took it from the
    // instance; while set, the tables follow a layout the decoder switches
    // to (a loaded file shows its own layout and clears it).
    bool m_fFollowLayout = false;
    QStringList m_followedNames;
    QList<int> m_followedFormats;

    // ---- included waveform, the part's (PASubWindowWaveform.cpp) ----
public:
    PASubWindowWaveform* waveformPart() const { return m_waveformPart; }

private:
    friend class PASubWindowWaveform;
    PASubWindowWaveform* m_waveformPart = nullptr;
    // ---- end of included waveform ----

    // ---- filter models and main-window interface (PASubWindowMain.cpp) ----
public:
    PAFilterModel* filterModel(int table) const {
        return table == 0 || table == 1 ? m_pFilterModel[table] : nullptr;
    }
    // The protocol list a device's entries (code, name, in device order) give:
    // fixed names, the never-listed code left out, the MCTP extras appended.
    static QList<QPair<int, QString>> protocolListOf(const QList<QPair<int, QString>>& deviceEntries);
    bool isProtocolDialogOpen() const { return m_fProtocolDlgOpen; }
    // Gives detached tables their models back when no load follows.
    bool setActive(bool active, bool reserved, bool suspendSwap) override;
    // What the protocol dialog does instead of running modally (tests): the
    // dialog's result code.
    std::function<int(QDialog*)> protocolDialogHook;

private:
    bool setupProtocolList();
    void checkDeviceConnection();

    PAFilterModel* m_pFilterModel[2] = {nullptr, nullptr};
    friend class PASubWindowModels;
    PASubWindowModels* m_modelsPart = nullptr;
    bool m_fProtocolDlgOpen = false;
    // ---- end of filter models and main-window interface ----
};
