#pragma once
// The one modal wait dialog. A worker on its own thread either watches a PA
// window until its capture has really stopped (and its waveform decoding has
// finished), or runs one file task of the main window, while the GUI thread
// sits in the dialog's modal loop with texts, progress and an optional Cancel.
#include "engine/reports/cPASaveCSVDat.h"
#include "engine/core/SaveAsOption.h"

#include <QDialog>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QLabel;
class QMdiSubWindow;
class QProgressBar;
class QPushButton;
class QTimer;
class PASubWindow;
class PAWaitStopDlg;
class MainWindowServices;
class VirtualSubWindow;
class VqBusyWidget;
class vQDataStream;

// A PA capture turned into an LA capture file (mode 5).
struct PAConvertJob {
    QString tempFileName;
    VirtualSubWindow* subWindow = nullptr; // gives the header its window data
    bool opened = false;
    bool written = false;
    // Writes the LA body; progress is the main window's file-progress field.
    std::function<bool(vQDataStream& stream, int* progress)> writeBody;
};

class PAWaitStopThread : public QObject {
    Q_OBJECT
public:
    explicit PAWaitStopThread(PAWaitStopDlg* dlg) : m_dlg(dlg) {}
public slots:
    void process();
    void processBusy();
signals:
    void finished();
    void sig_EnableCancel(bool fEnCancel);

private:
    PAWaitStopDlg* m_dlg;
};

class PAWaitStopDlg : public QDialog {
    Q_OBJECT
    friend class PAWaitStopThread;

public:
    enum Mode {
        ModeNone = -1,
        ModeSaveSubWindow = 0,
        ModeOpenFile = 1,
        ModeSubWindowTask = 2,
        ModeSaveAs = 3,
        ModeReportExport = 4,
        ModeConvertToLA = 5,
        ModeResumeReconnect = 6,
        // The names the main window's jobs use.
        JobNone = ModeNone,
        JobSave = ModeSaveSubWindow,
        JobLoad = ModeOpenFile,
        JobHandOver = ModeSubWindowTask,
        JobSaveAs = ModeSaveAs,
        JobExport = ModeReportExport,
        JobConvert = ModeConvertToLA,
        JobResume = ModeResumeReconnect
    };

    // File tasks.
    explicit PAWaitStopDlg(QWidget* parent);
    explicit PAWaitStopDlg(MainWindowServices* mainWindow);
    // Capture stop of a PA window (mode 2).
    PAWaitStopDlg(PASubWindow* paWindow, QWidget* parent);
    ~PAWaitStopDlg() override;

    void beginSaveSubWindow(MainWindowServices* main, VirtualSubWindow* owner, const QString& fileName,
                            QMdiSubWindow* mdi);
    void beginOpenFile(MainWindowServices* main, const QString& fileName, int value);
    void beginSubWindowTask(MainWindowServices* main, QMdiSubWindow* mdi);
    void beginSaveAs(MainWindowServices* main, VirtualSubWindow* owner, QMdiSubWindow* mdi,
                     const SAVE_AS_OPTION& option);
    // The owner's report export runs with a copy of the settings.
    void beginReportExport(MainWindowServices* main, VirtualSubWindow* owner, const cPASaveCSVDat& settings,
                           std::function<void(const cPASaveCSVDat&)> exporter);
    void beginConvertToLA(MainWindowServices* main, PAConvertJob* job);
    void beginResumeReconnect(MainWindowServices* main);
    // A task of the main window's own; the windows get Cancel's abort marks.
    void setJob(int mode, std::function<void()> job, QList<VirtualSubWindow*> windows = {});

    int mode() const { return m_mode; }
    int jobKind() const { return m_mode; }
    quint8 resumeResult() const { return m_resumeResult; }
    void setTitleSuffix(const QString& text);
    void setTitle(const QString& text);
    void setCancelVisible(bool visible);
    bool isCancelVisible() const;
    bool cancelRequested() const { return m_cancel.load(); }

    // A job runs on the worker; its widget work goes through here, which runs
    // it on the GUI thread (the modal loop serves it) and returns when done.
    static void runOnGuiThread(const std::function<void()>& work);

    // Plain progress window while the main window creates a window.
    void showConvertStage(MainWindowServices* mainWindow, int stage);
    void setProgressNow(int value);

    void setLabelText(const QString& text);
    QString labelText() const;
    QString msg2Text() const;
    int progressValue() const;
    int progressMaximum() const;
    bool isProgressShown() const;

    int exec() override;

public slots:
    void DecodeProcess(double dbProgress, int iCaptureFlag);
    void OnEnableCancel(bool fEnCancel);
    void OnForceStop();
    // The PA capture has ended: the stop wait ends without its poll interval.
    void OnCaptureEnded();
    void OnMainWndStartFileProc(bool fLoad, QString strFileName);
    void OnFileNameChange(bool fLoad, QString strFileName);
    void OnSetMsg2(QString strMsg);
    void OnProgressUpdateTimer();
    void on_m_bnCancel_clicked();
    // Earlier names of the same slots.
    void onFileProcStart(bool fLoad, QString strFileName) { OnMainWndStartFileProc(fLoad, strFileName); }
    void onCancel() { on_m_bnCancel_clicked(); }

private:
    void buildForm();
    // What every task sets first: its mode, the main window it reports to and
    // the text shown (the waiting one when empty).
    void beginTask(int mode, MainWindowServices* main, const QString& message = QString());
    void runTask();
    void runConversion();
    // Sleeps up to ms on the worker, ending early once done() holds; every
    // change done() depends on is followed by wakeWorker().
    void waitOnWorker(int ms, const std::function<bool()>& done);
    void wakeWorker();

    int m_mode = ModeNone;
    MainWindowServices* m_main = nullptr;
    VirtualSubWindow* m_owner = nullptr;
    QString m_fileName;
    QMdiSubWindow* m_mdi = nullptr;
    int m_taskValue = 0;
    SAVE_AS_OPTION m_saveAs;
    cPASaveCSVDat m_report;
    PAConvertJob* m_convert = nullptr;
    PASubWindow* m_pa = nullptr;
    VqBusyWidget* m_busyWidget = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_decodeDone{false};
    std::atomic<bool> m_busy{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    quint8 m_resumeResult = 0;
    QString m_titleSuffix;
    std::function<void()> m_job;
    std::function<void(const cPASaveCSVDat&)> m_exporter;
    QList<VirtualSubWindow*> m_windows;

    QLabel* m_strMsg;
    QProgressBar* m_progressBar;
    QLabel* m_strMsg2;
    QPushButton* m_bnCancel;
    QTimer* m_progressTimer;
};
