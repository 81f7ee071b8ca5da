#pragma once
// The logic-analyzer window: it ties the waveform view, the capture
// controller and the tool bar together, drives a capture from the tool bar to
// the finished picture, shows progress in its status bar and watches its
// devices. Exports, reports and the capture-file body come with their own
// parts. GUI thread.
#include "pa/window/cPASaveCSVDat.h"
#include "shell/VirtualSubWindow.h"

#include <QByteArray>
#include <QPointer>

class HintMsgWidget;
class LaCapture;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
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

    explicit LaSubWindow(SXAMainWindow* parent);
    ~LaSubWindow() override;

    // ---- the base's operations ----
    void startStatusTimer() override; // device watch, 1000 ms
    void stopStatusTimer() override;
    void onStatusTimer() override; // one device-watch tick
    void updateDeviceStatus() override;
    qint64 sampleRate() override;
    void applyEnvSettings(QList<int> changed) override;
    void selectSampleStorage(int samples) override;
    void unstackScope() override;
    void clearData() override;
    void stopDecoding() override;
    void releaseData() override;
    QString titleText() override;
    bool saveBody(vQDataStream& stream, int mode, bool wholeWindow, qint64 rangeStart, qint64 rangeEnd,
                  void* extra) override;
    bool saveSettingsOnly(vQDataStream& stream) override;
    bool loadBody(vQDataStream& stream, int mode) override;
    bool exportReport(const SAVE_AS_OPTION& option, int* status) override;
    int* fileProgressPointer() override;
    int fileProgress() override;
    void setFileProgress(int value) override;
    QString iconPath() override;
    bool applyDeviceCapabilities() override; // the connected devices
    void refreshOnActivation() override;
    bool finishReload() override;
    bool isBusy() override;
    int minSampleRate() override { return 10000000; }

    // The capture controller's 1264-byte trigger block.
    TRIG* triggerSetting();
    LaCapture* capture() const { return m_pCapture; }
    QTimer* statusTimer() const { return m_tmDeviceWatch; }
    QTimer* channelActivityTimer() const { return m_tmChActivity; }
    QTimer* repeatDelayTimer() const { return m_tmRepeatDelay; }
    QProgressBar* progressBar() const { return m_pProgress; }
    QToolButton* cancelButton() const { return m_pCancelButton; }
    QSplitter* splitter() const { return m_pSplitter; }
    bool isCapturing() const { return m_fCapturing; }
    bool isRepeating() const { return m_fRepeat; }
    bool isToolbarLocked() const { return m_fToolbarLocked; }
    int lastPhase() const { return m_iLastPhase; }
    double lastProgress() const { return m_dLastProgress; }
    bool reportButtonsBusy() const { return m_iReportCtlState == 1; }
    bool stopPressed() const { return m_fStopPressed; }
    const cPASaveCSVDat& reportSaveSetting() const { return m_csvSaveSetting; }

    // Text and bar value of a progress code (see onCaptureProgress).
    static QString progressText(double dbProgress, int iCaptureFlag, bool fEmptyStore);
    static int progressBarValue(double dbProgress, int iCaptureFlag);

    // The window's waveform view, a child widget (deleted with the window).
    WaveformArea* waveform = nullptr;
    // Set by applyDeviceCapabilities: ports x channels per port x devices, and pods.
    int channelCount = 16;
    int podCount = 1;
    // Busy for reasons other than a capture (report workers, tests).
    bool busy = false;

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
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void buildStatusBar();
    void connectParts();
    void addDefaultLabels();
    void updateReportButtons(bool fBusy);
    void setWatchDogs(bool on);
    void repeatStep();
    void watchDevices();

    // Form
    QSplitter* m_pSplitter = nullptr;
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
};
