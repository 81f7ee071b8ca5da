#pragma once
// The logic-analyzer window: it ties the waveform view, the capture
// controller and the tool bar together, drives a capture from the tool bar to
// the finished picture, shows progress in its status bar and watches its
// devices. Exports, reports and the capture-file body come with their own
// parts. GUI thread.
#include "engine/capturefiles/LaBodyItems.h"
#include "engine/capturefiles/LawConvert.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "subwindow/VirtualSubWindow.h"

#include <QByteArray>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QVector>

class AdvSearchHandler;
class HintMsgWidget;
class KTVExpWizard;
class LaCapture;
class LaCaptureSession;
class LaFileConvertThread;
class LaMeasReport;
class LaCursorMeas;
class LaCustomizeRptHandler;
class CustRptView;
class LaTransitionReport;
class QAbstractItemModel;
class QAbstractTableModel;
class QAction;
class QInputDialog;
struct CHINFO;
typedef CHINFO* LPCHINFO;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class VqTableView;
class WaveformArea;
struct QuickSetParam;
struct TRIG;

// Passes the mouse and wheel events of the widget it filters to one signal
// and keeps them from the widget.
class EventRedirector : public QObject {
    Q_OBJECT
public:
    explicit EventRedirector(QObject* parent) : QObject(parent) {}

signals:
    void sigMouseEvent(QEvent* pEvent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class LaSubWindow : public VirtualSubWindow {
    Q_OBJECT
public:
    // Events the window posts to itself.
    enum : int {
        kEventZoomRefresh = 1001,
        kEventCustomReport = 1004,
        kEventRepeatStep = 1005,
    };

    explicit LaSubWindow(MainWindowServices* parent);
    ~LaSubWindow() override;

    // ---- the base's operations ----
    // The status timer is the device watch (1000 ms, one tick per
    // onStatusTimer); applyDeviceCapabilities takes the connected devices.
    SXA_SUBWINDOW_OPERATIONS;
    bool exportTransitionText(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportSampleText(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportVcd(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportMatlab(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportBinary(const QString& file, int startCursor, int endCursor, int flags) override;
    bool exportTransitionBinary(const QString& file, int startCursor, int endCursor, int flags,
                                int width) override;
    qint64 estimateTransitionTextSize(int startCursor, int endCursor) override;
    qint64 estimateSampleTextSize(int startCursor, int endCursor) override;
    qint64 estimateMatlabSize(int startCursor, int endCursor) override;
    qint64 estimateBinarySize(int startCursor, int endCursor) override;
    int minSampleRate() override { return 10000000; }

    // The capture controller's 1264-byte trigger block.
    TRIG* triggerSetting();
    LaCapture* capture() const { return m_pCapture; }
    QTimer* statusTimer() const { return m_tmDeviceWatch; }
    QTimer* channelActivityTimer() const { return m_tmChActivity; }
    QTimer* repeatDelayTimer() const { return m_tmRepeatDelay; }
    QProgressBar* progressBar() const { return m_pProgress; }
    LaCursorMeas* cursorMeas() const { return m_pCursorMeas; }
    QToolButton* cancelButton() const { return m_pCancelButton; }
    QSplitter* splitter() const { return m_pSplitter; }
    bool isCapturing() const { return m_fCapturing; }
    bool isRepeating() const { return m_fRepeat; }
    bool isToolbarLocked() const { return m_fToolbarLocked; }
    int lastPhase() const { return m_iLastPhase; }
    double lastProgress() const { return m_dLastProgress; }
    bool reportButtonsBusy() const { return m_fReportBusy; }
    bool stopPressed() const { return m_fStopPressed; }
    const cPASaveCSVDat& reportSaveSetting() const { return m_csvSaveSetting; }

    // Text and bar value of a progress code (see onCaptureProgress).
    static QString progressText(double dbProgress, int iCaptureFlag, bool fEmptyStore);
    static int progressBarValue(double dbProgress, int iCaptureFlag);

    // The window's capture session: samples, labels, decode hosts and their
    // results (deleted with the window, after the view that draws it).
    LaCaptureSession* session = nullptr;
    // The window's waveform view, a child widget (deleted with the window).
    WaveformArea* waveform = nullptr;
    // Set by applyDeviceCapabilities: ports x channels per port x devices, and pods.
    int channelCount = 16;
    int podCount = 1;
    // Busy for reasons other than a capture (report workers, tests).
    bool busy = false;

    // ---- capture-file body (LaSubWindowFiles.cpp) ----
    static constexpr qint64 kBodyDateVersion = kLaBodyDateVersion;
    static constexpr qint64 kOldestBodyDateVersion = 20150918;
    static constexpr qint32 kLayoutTag = 258;
    static constexpr qint32 kExtensionEnd = 65536;
    static constexpr qint32 kLayoutDateVersion = 0x20240219;
    static constexpr int kLayoutRecordSize = 96;
    static constexpr int kMaxExtensionBlocks = 256;
    static constexpr qint32 kMaxExtensionBytes = 1 << 20;
    // The 96-byte layout record of the current main window, tool bar and splitter.
    QByteArray buildLayoutRecord() const;
    // The record read from the last file, until it is applied; empty when none.
    QByteArray pendingLayoutRecord() const { return m_baPendingLayout; }
    // Applies the pending record to the main window, the tool bar and the
    // splitter, then drops it.
    void applyPendingLayout();
    // Why the last body save or load failed.
    QString bodyError() const { return m_bodyError; }
    // The cursor measurement, measurement report and customised report
    // settings the body carries: the last file's, or their defaults.
    const LaBodyItems& bodyItems() const { return m_bodyItems; }

private:
    void writeBodyTail(vQDataStream& stream, bool fSettingsOnly);
    bool readExtensionBlocks(vQDataStream& stream);
    bool loadForeignBody();
    bool failBody(const QString& why);
    QByteArray m_baPendingLayout;
    LaBodyItems m_bodyItems;
    QString m_bodyError;
    bool m_fFullLoadPending = false;
    bool m_fWaveOnlyReloadPending = false;
    bool m_fLoadCut = false;
    // ---- end of the capture-file body ----

signals:
    void UpdateDisplayTS(qulonglong i64Timestamp);
    void sigStopSearchThread();
    void sig_SWFilterDisplayUpdate(QString strText);
    void sig_BtnThresClicked(int iRow);

public slots:
    void onConnectDevice();
    void onRepeatStartCapture();
    void onStartCapture();
    void onStopCapture(bool fDevFull);
    void onStopCapture();
    void onBreakCapture();
    void onFinishedCapture();
    void onCaptureProgress(double dbProgress, int iCaptureFlag);
    void onSetToolbarDisable(bool fDisable);
    void onStopButtonClicked();
    void onRedirKeyEvent(QEvent* pEvent);
    void onRequestResetDevice();
    void on_ChActivityTimer();
    // Nothing in the LA window.
    void on_BatchConvert();
    void on_TimingMeasSetupClicked();

    // ---- quick environment selection (LaSubWindowQuickEnv.cpp) ----
public slots:
    // A protocol of the tool bar's quick-set menu: proposes its capture
    // settings, lets the user confirm them and applies them.
    void on_QuickEnvSel(int iQuickEnvIndex, bool fExtPort);

public:
    // The confirmation step: 0 when cancelled, else the code of the choice
    // (bit 1: the labels are replaced). *pRecommended becomes the settings
    // to apply.
    int confirmQuickSet(const QString& strName, QuickSetParam* pRecommended);

private:
    // The tool bar's capture-setting, filter and scope controls and the
    // capture controller's reports back to them.
    void connectToolBarSettings();
    // ---- end of quick environment selection ----

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // ---- zoom window and report panel (LaSubWindowZoom.cpp, LaReportPanel.cpp) ----
public:
    QLabel* zoomLabel() const { return m_pZoomWfm; }
    const QPixmap& zoomOverview() const { return m_pmZoom; }
    qint64 zoomSelection() const { return m_i64ZoomSel; }
    // The zoom-window selections the tool bar offers: -2 (overlapped), -1
    // (off), 0 (selected rows) and 1 to 4 rows.
    static bool isZoomSelection(qint64 sel) { return sel >= -2 && sel <= 4; }
    VqTableView* reportView() const { return m_pDecodeView; }
    AdvSearchHandler* searchHandler() const { return m_pSearch; }
    QTableView* measurementTable() const { return m_pMeasReportView; }
    int reportKind() const { return m_iReportKind; }
    LaMeasReport* measReport() const { return m_pMeasReport; }
    LaCustomizeRptHandler* customReport() const { return m_pCustRpt; }
    CustRptView* customReportView() const { return m_pCustView; }
    LaTransitionReport* transitionReport() const { return m_pTransReport; }
    QMenu* transitionReportMenu() const { return m_pTransRptMenu; }
    QMenu* decodeReportMenu() const { return m_pDecodeRptMenu; }
    // Bisection over column 0's role-258 timestamps; -1 when a row read fails.
    static int findRowByTimestamp(const QAbstractItemModel* model, quint64 i64TimeStamp);
    // Tests answer the "Goto" dialog here: return true for OK (value set).
    static bool (*s_gotoDialogHook)(QInputDialog* dialog);
    // The report view to row v - 1 (1-based v), current and visible.
    void gotoReportRow(int v);
    // Builds and shows the transition report over these label rows.
    void showTransitionReport(QVector<int> rows);

public slots:
    void onUpdateZoomWindow(int i32ZoomSel);
    void onZoomUpdate_Mask();
    void onZoomUpdate_Entire();
    void onZoomWndMouseEvent(QEvent* pEvent);
    void onReportWindowScrollTS(qulonglong i64TimeStamp, bool fHighLightFocus);
    void on_LabelChanged(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpChBackup);
    void on_DecodeLabelModified(bool fNameChangeOnly);
    void on_CursorMoved();
    void on_bnRefreshDecode_clicked();
    void on_tbMeasReport_clicked(QModelIndex index);
    void on_ReloadZoomWndAndReport();
    void onDecodeReportSel(QString strName);
    void onShowLastSelReport();
    void onReportWindowUpdate(QString strName, QAbstractTableModel* pTable, int* piSizeHint);
    // Columns of the shown report grown to titles that changed.
    void refitReportColumns();
    void onDecodeRptMenuSel(QAction* pAction);
    void onTransRptMenuSel(QAction* pAction);
    void on_tbMeasRpt_clicked();
    void on_tbGoto_clicked();
    void onReportDoubleClicked(QModelIndex index);
    // The advanced search over the shown report.
    void onSearchStart(bool fUpward);
    void onSearchEnd();
    void onSearchJump(int iIndex);
    // ---- report saving (LaReportSave.cpp) ----
    void on_tbSaveReport_clicked();
    void on_SaveThreadFinished();

public:
    // Starts the save worker for the current report kind.
    void startReportSaveThread(QAbstractItemModel* model, const cPASaveCSVDat& settings);
    // The same files on the caller's thread (remote commands, batch saves).
    bool saveReportToFile(int iKind, QAbstractItemModel* model, const cPASaveCSVDat& settings, int* piStatus);
    // The save dialog; tests replace it (true: accepted, settings edited).
    static bool (*s_reportSaveDialogHook)(cPASaveCSVDat& settings, QWidget* parent);
    // The last worker save: -1 while one runs (or none ran), 0 failed, 1 written.
    int lastReportSaveResult() const { return m_iReportSaveResult; }
    int lastReportSaveStatus() const { return m_iReportSaveStatus; }

private:
    int m_iReportSaveResult = -1;
    int m_iReportSaveStatus = 0;
    // ---- end of report saving ----

    // ---- generator export (LaSubWindowGenerator.cpp) ----
public slots:
    // The tool bar's generator export: the checks, the wizard, then the
    // writer on its worker.
    void on_SaveRHclicked();
    // The summary of a written (or stopped) file: the capture's and the
    // file's ranges and the share converted; nothing without samples.
    void onUpdateConvertInfo(qulonglong i64StartTimestamp, qulonglong i64EndTimestamp,
                             qulonglong i64StartIndex, qulonglong i64EndIndex);

public:
    // Runs the wizard modally; tests answer it here (true: accepted).
    static bool (*s_generatorWizardHook)(KTVExpWizard& wizard);
    // The last export: -1 while one runs (or none ran), else the worker's
    // outcome (0 failed or nothing converted, 1 written, 2 stopped).
    int lastConvertResult() const { return m_iConvertResult; }

private:
    // The end of the export's worker: the tool bar back, and the end shown.
    void finishGeneratorExport();
    // Cancels a running export and waits for its end (the window is going).
    void stopGeneratorExport();
    QPointer<LaFileConvertThread> m_pConvertThread;
    int m_iConvertResult = -1;
    QString m_strConvertError;
    // ---- end of generator export ----

private:
    // The measurement report's model, editor and description buttons
    // (LaSubWindowMeas.cpp); refreshMeasReport hands it the view's labels,
    // cursors and samples.
    void buildMeasReport();
    void refreshMeasReport();
    void addMeasDescriptionButtons();
    void showMeasReportModel();
    LaMeasReport* m_pMeasReport = nullptr;
    void buildReportPanel();
    void connectReportPanel();
    void ensureReportRowVisible(int iRow);
    bool currentReportHasRows() const;
    void deleteTransitionReport();
    // The table the report area shows (decode, transition or measurement).
    QAbstractItemModel* shownReportModel() const;
    void updateSearchTable();
    void showSearchCell(qint64 row, int column);
    // The zoom window for the held selection, the tool bar's menu told.
    void rebuildZoomWindow();
    // The report shown after a reload; decodeAgain: decode rows run again.
    void showReportAfterReload(bool decodeAgain);
    QPixmap m_pmZoom;
    VqTableView* m_pDecodeView = nullptr;
    AdvSearchHandler* m_pSearch = nullptr;
    LaTransitionReport* m_pTransReport = nullptr;
    bool m_fReportBusy = false; // fBusy of the last updateReportButtons
    // ---- end of zoom window and report panel ----

private:
    void buildForm();
    void buildStatusBar();
    void applyButtonTips();
    void connectParts();
    void addDefaultLabels();
    void updateReportButtons(bool fBusy);
    void setWatchDogs(bool on);
    void repeatStep();
    void watchDevices();

    // Form
    QSplitter* m_pSplitter = nullptr;
    bool m_fFirstSplitDone = false; // the page's first split given
    void giveFirstSplit();
    QWidget* m_pWaveArea = nullptr;
    QLabel* m_pZoomWfm = nullptr;
    QToolButton* m_pTransReportBtn = nullptr;
    QToolButton* m_pDecodeRptBtn = nullptr;
    QToolButton* m_pRefreshDecodeBtn = nullptr;
    QToolButton* m_pMeasRptBtn = nullptr;
    QToolButton* m_pTimingMeasBtn = nullptr;
    QComboBox* m_pReportSelect = nullptr;
    QToolButton* m_pSaveReportBtn = nullptr;
    QToolButton* m_pGotoBtn = nullptr;
    QTableView* m_pTimingReport = nullptr;
    QTableView* m_pMeasReportView = nullptr;

    QLabel* m_pStatusText1 = nullptr;
    QLabel* m_pStatusText2 = nullptr;
    QProgressBar* m_pProgress = nullptr;
    LaCursorMeas* m_pCursorMeas = nullptr;
    LaCustomizeRptHandler* m_pCustRpt = nullptr;
    CustRptView* m_pCustView = nullptr;
    QToolButton* m_pCancelButton = nullptr;
    QPointer<HintMsgWidget> m_pHintMsg;
    LaCapture* m_pCapture = nullptr;
    QTimer* m_tmDeviceWatch = nullptr;
    QTimer* m_tmChActivity = nullptr;
    QTimer* m_tmWorkerProgress = nullptr;
    QTimer* m_tmRepeatDelay = nullptr;
    qint64 m_i64LastScrollTs = 0;
    double m_dLastProgress = 0.0;
    int m_iLastPhase = 4;
    int m_iReportCtlState = -1;
    qint64 m_i64ZoomSel = 4;
    int m_iReportKind = 0;
    bool m_fToolbarLocked = true;
    bool m_fSnapshotPending = false;
    QMenu* m_pTransRptMenu = nullptr;
    QMenu* m_pDecodeRptMenu = nullptr;
    bool m_fClosing = false;
    bool m_fCapturing = false;
    bool m_fRepeat = false;
    bool m_fSWFilterRunning = false;
    bool m_fResetRequested = false;
    bool m_fStopPressed = false;
    cPASaveCSVDat m_csvSaveSetting;
    EventRedirector* m_pZoomRedirector = nullptr;
    // The settings as last seen by the device watch; null until the first tick.
    QByteArray m_baSettingsSnapshot;
    quint64 m_snapshotMarkCount = 0;
};
