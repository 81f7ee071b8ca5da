#pragma once
// The wait dialog of the file work: a worker thread runs one job (a save, a
// load, the window switch, a conversion...) while the GUI thread sits in this
// dialog's modal loop, which shows the main window's file progress and ends
// when the main window says the job is over (sig_ForceStop) or the job returns.
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class SXAMainWindow;
class VirtualSubWindow;

// Runs the dialog's job on its own thread.
class PAWaitStopThread : public QObject {
    Q_OBJECT
public:
    explicit PAWaitStopThread(std::function<void()> job) : m_job(std::move(job)) {}
public slots:
    void process();
signals:
    void finished();

private:
    std::function<void()> m_job;
};

class PAWaitStopDlg : public QDialog {
    Q_OBJECT
public:
    enum JobKind {
        JobNone = 0,
        JobSave = 1,
        JobLoad = 2,
        JobHandOver = 3,
        JobSaveAs = 4,
        JobConvert = 5,
        JobResume = 6
    };

    explicit PAWaitStopDlg(SXAMainWindow* mainWindow);
    ~PAWaitStopDlg() override;

    // The job and the windows it fills or writes (their abort marks are set
    // by Cancel). A load or save-as job shows Cancel.
    void setJob(int kind, std::function<void()> job, QList<VirtualSubWindow*> windows = {});
    int jobKind() const { return m_kind; }
    // A save-as of the capture file itself runs without Cancel.
    void setCancelVisible(bool visible);
    bool isCancelVisible() const;

    // "Preparing the Logic Analyzer..." (kind 0) or "...Protocol Analyzer..."
    // (1) with a 0..10 bar.
    void showConvertStage(SXAMainWindow* mainWindow, int kind);
    void setProgressNow(int n);
    void setLabelText(const QString& text);
    QString labelText() const;
    int progressValue() const;
    int progressMaximum() const;

    // Runs the job on the worker and the modal loop until it is over. Without
    // a job it returns at once.
    int exec() override;

public slots:
    // A job starts its file work: "Loading: " or "Saving: " and the name.
    void onFileProcStart(bool fLoading, QString strFileName);
    void onCancel();

private:
    void pollProgress();

    SXAMainWindow* m_main;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer* m_poll;
    int m_kind = JobNone;
    std::function<void()> m_job;
    QList<VirtualSubWindow*> m_windows;
};
