#pragma once
// The protocol-analyzer window. So far it carries what the main window and the
// sub-window base ask of it: its tool bar and wiring, the status tick that
// notices a lost device and reconnects it, its title and icon, and the
// queries of the conversion and the PA add. Protocols, reports and the
// capture-file body come with their own parts.
#include "pa/window/PAStopProbe.h"
#include "shell/VirtualSubWindow.h"

#include <QDateTime>

class PADataModel;
class PAProtocolInstance;
class QLabel;
class QProgressBar;
class QTableView;
class QTimer;

class PASubWindow : public VirtualSubWindow {
    Q_OBJECT
public:
    explicit PASubWindow(SXAMainWindow* parent);
    ~PASubWindow() override;

    void startStatusTimer() override;
    void stopStatusTimer() override;
    void onStatusTimer() override;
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
    bool applyDeviceCapabilities() override;
    void refreshOnActivation() override;
    bool finishReload() override;
    bool isBusy() override;

    // Runtime information 1 of the first device is above 0: the device offers
    // hardware protocols (the PA add refuses the window otherwise).
    bool isLAPodConnected();
    // The protocol settings as one block of at most `capacity` bytes; the
    // length written, 0 when there is nothing.
    int settingsBlock(char* buffer, int capacity);
    // Row counts of the two report models.
    int reportRowCount(int report) const;
    // Re-applies the report filters after a save-as job.
    void resumeAfterSaveAs();

    QTimer* statusTimer() const { return m_statusTimer; }
    bool busy = false;

public slots:
    void onStopCapture(bool fDevFull);
    // Asks the search and hide-items workers of both reports to stop.
    void BreakBackgroundThread();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // ---- Report models, table refresh and status bar (PASubWindowModel.cpp) ----
public:
    // What the capture control tells the models and the status bar.
    struct CaptureView {
        bool hasWorker = false; // a capture worker exists
        bool stopAsked = false; // it was asked to stop
        bool running = false;   // the capture-running flag
        QDateTime start;        // capture start
        bool graphMode = false; // display mode 1: the chart replaces the tables
        bool singleList = true; // both tables read table 0's list
        bool loading = false;   // a capture file is being loaded
        int currentTable = 0;
    };
    CaptureView captureView;
    PAStopProbe stopProbe;
    int m_iDataLostCount = 0;
    PAProtocolInstance* reportInstance = nullptr;
    PADataModel* m_dataModel[2] = {nullptr, nullptr};
    QTableView* m_reportView[2] = {nullptr, nullptr};
    bool m_followLatest[2] = {true, true};

    // Models 0 and 1 over one list (model 1 borrows model 0's), the 500 ms
    // refresh timer and the status-bar widgets.
    void createReportModels(PAProtocolInstance* instance);
    void createModelStatusWidgets();
    void setReportViews(QTableView* table0, QTableView* table1);
    void SetModel();
    void SetModelConnect();
    void startReportRefresh();
    void stopReportRefresh();
    void UpdateDataModelUI();
    void refreshTables();
    void refreshPcapExportState();
    qint64 packetCount() const;
    // The search label by the search worker's state (0 hidden, 1 green,
    // 2 orange) and the hide-items bar by the rows a hide worker has
    // examined; the workers report through these.
    void showSearchState(int state, const QString& text);
    void showHideProgress(bool hasHideWorker, qint64 examined, qint64 packets);

    static QString formatHms(quint64 ms);
    static qint64 packetCountOf(quint64 records, int dataLost, bool running);
    static QString packetText(qint64 packets, int dataLost);
    // Elapsed and remaining time while a capture runs; usage is the share of
    // the memory budget in use, in percent of the memory setting.
    static QString runningTimeText(quint64 elapsedMs, double usage);
    static QString idleTimeText() { return formatHms(0) + QStringLiteral(" / --:--:--"); }

    QLabel* m_packetLabel = nullptr;
    QLabel* m_protocolLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QProgressBar* m_memoryBar = nullptr;
    QProgressBar* m_spareBar = nullptr;
    QLabel* m_searchLabel = nullptr;
    QProgressBar* m_hideBar = nullptr;
    QString m_timeText;
    QTimer* m_uiRefreshTimer = nullptr;

public slots:
    void UpdateStatusBar();
    void EndAddRow();

signals:
    void sig_UpdateStatusBar();
    void sig_UpdateStatistics();
    void sig_OnUpdateResultWinData();
    // ---- end of report models block ----

private:
    QTimer* m_statusTimer;
};
