// The wait dialog: the capture-stop watch of a PA window (no worker, hidden
// waveform, decode wait with Cancel), the file-task modes and their Cancel,
// the conversion body, the resume reconnection raised by the notifier.
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "platform/sys/SysNotifier.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtEndian>

#include <atomic>

namespace {

// Each test builds its dialog on the stack. The constructor taking this window gives the
// capture-stop wait, while the one taking only the main window is given its work afterwards
// through setJob, a begin function or a direct call.
class PAWaitStopDlgTest : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        pawindowkit::Fixture::SetUp();
        // A fatal failure inside the base SetUp only returns from that function. This check stops
        // here as well, before the main window is used.
        ASSERT_FALSE(HasFatalFailure());
        window = new PASubWindow(main.get());
    }
};

// With no worker to wait for, exec has to return 0 without showing the dialog.
TEST_F(PAWaitStopDlgTest, StopWithoutWorkerReturnsAtOnce) {
    PAWaitStopDlg dlg(window, main.get());
    EXPECT_EQ(dlg.mode(), PAWaitStopDlg::ModeSubWindowTask);
    bool shown = false;
    QTimer::singleShot(0, [&] { shown = dlg.isVisible(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_LT(t.elapsed(), 200);
    // Runs the zero timer if exec returned without entering an event loop. The timer's lambda
    // refers to locals of this test, so it has to run before they go.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(PAWaitStopDlgTest, StopWaitsForTheCaptureThenEndsWithinTwoPolls) {
    std::atomic<bool> running{true};
    // The probes stand in for a real capture. The window itself never reports an end in this test,
    // so the dialog can learn of it only by asking isRunning again.
    window->stopProbe.hasWorker = [] { return true; };
    window->stopProbe.isRunning = [&] { return running.load(); };
    std::atomic<int> refreshes{0}; // counted on the worker thread
    // A connection without a context object calls the lambda directly on the emitting thread,
    // which is why the counter is atomic.
    QObject::connect(window, &PASubWindow::sig_UpdateStatusBar, [&] { ++refreshes; });
    PAWaitStopDlg dlg(window, main.get());
    EXPECT_TRUE(dlg.isCancelVisible()); // until the worker's first word
    QElapsedTimer t;
    qint64 clearedAt = 0;
    QTimer::singleShot(400, [&] {
        clearedAt = t.elapsed();
        running = false;
    });
    t.start();
    dlg.exec();
    // Counted from the moment the flag was cleared, so the 400 ms of simulated capture do not
    // enter the limit.
    const qint64 after = t.elapsed() - clearedAt;
    // The timer is armed slightly before the clock starts, so a reading a little under 400 is
    // allowed.
    EXPECT_GE(clearedAt, 350);
    EXPECT_LE(after, 1500); // one 300 ms poll and the final 300 ms, with slack for a loaded machine
    EXPECT_FALSE(dlg.isProgressShown()); // no waveform: no bar
    EXPECT_FALSE(dlg.isCancelVisible());
    // With a refresh at the start and one per 300 ms poll, a capture of 400 ms sees at least those
    // near 0 and 300 ms.
    EXPECT_GE(refreshes.load(), 2);
}

// The wait ends on the window's own end-of-capture report, not on the next
// poll and a closing pause.
TEST_F(PAWaitStopDlgTest, StopEndsAsSoonAsTheCaptureReportsItsEnd) {
    window->stopProbe.hasWorker = [] { return true; };
    // The probe reads the window's own flag here, so ClearCaptureRunning changes what a poll would
    // see and also gives the window the chance to report the end itself.
    window->stopProbe.isRunning = [this] { return window->isCaptureRunning(); };
    window->SetCaptureRunning();
    QElapsedTimer t;
    // Right after the worker's first status refresh, i.e. at the start of a
    // poll interval.
    QObject::connect(
        window, &PASubWindow::sig_UpdateStatusBar, window,
        [&] {
            // The clock starts only once. A refresh delivered after the flag was cleared finds it
            // false and leaves the running measurement alone.
            if (window->isCaptureRunning()) {
                t.start();
                window->ClearCaptureRunning();
            }
        },
        Qt::QueuedConnection);
    PAWaitStopDlg dlg(window, main.get());
    dlg.exec();
    // If no refresh ever came, the clock was never started and the elapsed time below would mean
    // nothing.
    ASSERT_TRUE(t.isValid());
    EXPECT_LT(t.elapsed(), 250); // a poll, or the closing pause, would each be 300 ms
    EXPECT_FALSE(dlg.cancelRequested());
}

// The same three probes serve three waits, ended in turn by a direct progress call, by the
// waveform's signal and by the Cancel button.
TEST_F(PAWaitStopDlgTest, DecodeWaitEndsOnDecodeDoneOrCancel) {
    window->stopProbe.hasWorker = [] { return true; };
    window->stopProbe.awaitsWaveform = [] { return true; };
    window->stopProbe.decodeWanted = [] { return true; };
    {
        PAWaitStopDlg dlg(window, main.get());
        // Progress arrives as a fraction and is shown as a percentage: 0.5 gives 50, and the wait
        // goes on until the call with 1.0.
        QTimer::singleShot(100, [&] { dlg.DecodeProcess(0.5, 0); });
        int shownAt = -1;
        // Sampled between the two progress calls at 100 and 200 ms, so it sees the intermediate
        // value. The initial -1 would show that the sample was never taken.
        QTimer::singleShot(150, [&] { shownAt = dlg.progressValue(); });
        QTimer::singleShot(200, [&] { dlg.DecodeProcess(1.0, 6); });
        dlg.exec();
        EXPECT_EQ(shownAt, 50);
        EXPECT_EQ(dlg.progressValue(), 100);
        EXPECT_FALSE(dlg.cancelRequested());
    }
    {
        // The window's own waveform reports the decoding's end.
        WaveformArea* wave = window->includedWaveform();
        ASSERT_TRUE(wave);
        PAWaitStopDlg dlg(window, main.get());
        QTimer::singleShot(100, [&] { emit wave->sig_UpdateDecodeProgress(1, 6); });
        // Should the report not arrive, Cancel ends the wait and the check fails.
        QTimer::singleShot(3000, &dlg, [&] { dlg.on_m_bnCancel_clicked(); });
        QElapsedTimer t;
        t.start();
        dlg.exec();
        EXPECT_EQ(dlg.progressValue(), 100);
        EXPECT_FALSE(dlg.cancelRequested());
        // Well below the 3000 ms of the fallback, so a wait ended by that fallback fails here too.
        EXPECT_LT(t.elapsed(), 1500);
    }
    {
        PAWaitStopDlg dlg(window, main.get());
        bool cancelShown = false;
        // The button is looked at from inside the modal loop, since a child widget counts as
        // visible only while its dialog is shown.
        QTimer::singleShot(200, [&] {
            auto* cancel = dlg.findChild<QPushButton*>("m_bnCancel");
            cancelShown = cancel && cancel->isVisible();
            if (cancel)
                cancel->click();
        });
        QElapsedTimer t;
        t.start();
        dlg.exec();
        EXPECT_TRUE(cancelShown);
        EXPECT_TRUE(dlg.cancelRequested());
        EXPECT_LT(t.elapsed(), 1500); // no decode-done needed
    }
}

// Escape ends the modal loop early; a job still running then gets its
// widget step served instead of waiting on a blocked GUI thread.
TEST_F(PAWaitStopDlgTest, JobsWidgetStepRunsOnTheGuiThreadEvenAfterAnEarlyClose) {
    PAWaitStopDlg dlg(main.get());
    QSemaphore closed;
    QThread* jobThread = nullptr;
    QThread* stepThread = nullptr;
    dlg.setJob(PAWaitStopDlg::JobHandOver, [&] {
        jobThread = QThread::currentThread();
        // Holds the job back until the dialog has been rejected, so the widget step below is
        // requested only after the close.
        closed.acquire();
        PAWaitStopDlg::runOnGuiThread([&] { stepThread = QThread::currentThread(); });
    });
    QTimer::singleShot(0, &dlg, [&] {
        dlg.reject();
        closed.release();
    });
    // The thread pointers are read right after exec without further locking, so exec must not
    // return before the job has finished, even when the dialog was rejected early.
    EXPECT_EQ(dlg.exec(), int(QDialog::Rejected));
    EXPECT_NE(jobThread, qApp->thread());
    EXPECT_EQ(stepThread, qApp->thread());
}

TEST_F(PAWaitStopDlgTest, CancelByMode) {
    auto* owner = new PASubWindow(main.get());
    SAVE_AS_OPTION withCancel, without;
    withCancel.fileType = 2;
    // One row per way to begin: the expected mode and Cancel visibility, the answer given to a
    // question box, then whether a box appears and which flags the owner ends up with. The answer
    // is 0 where no box is expected.
    struct Case {
        const char* name;
        std::function<void(PAWaitStopDlg&)> begin;
        int mode;
        bool cancelShown;
        int answer;
        bool asked, abort, keep;
    } const cases[] = {
        {"save", [&](PAWaitStopDlg& d) { d.beginSaveSubWindow(main.get(), owner, "a.SXW", nullptr); }, 0,
         false, 0, false, false, false},
        {"open", [&](PAWaitStopDlg& d) { d.setJob(PAWaitStopDlg::JobLoad, [] {}, {owner}); }, 1, true, 0,
         false, true, false},
        {"window task", [&](PAWaitStopDlg& d) { d.beginSubWindowTask(main.get(), nullptr); }, 2, false, 0,
         false, false, false},
        {"save as, keep", [&](PAWaitStopDlg& d) { d.beginSaveAs(main.get(), owner, nullptr, withCancel); }, 3,
         true, QMessageBox::Yes, true, true, true},
        {"save as, drop", [&](PAWaitStopDlg& d) { d.beginSaveAs(main.get(), owner, nullptr, withCancel); }, 3,
         true, QMessageBox::No, true, true, false},
        {"save as settings only",
         [&](PAWaitStopDlg& d) { d.beginSaveAs(main.get(), owner, nullptr, without); }, 3, false,
         QMessageBox::No, true, true, false},
        {"report export",
         [&](PAWaitStopDlg& d) { d.beginReportExport(main.get(), owner, cPASaveCSVDat(), nullptr); }, 4, true,
         0, false, true, false},
        {"resume", [&](PAWaitStopDlg& d) { d.beginResumeReconnect(main.get()); }, 6, false, 0, false, false,
         false},
    };
    for (const Case& c : cases) {
        PAWaitStopDlg dlg(main.get());
        c.begin(dlg);
        EXPECT_EQ(dlg.mode(), c.mode) << c.name;
        EXPECT_EQ(dlg.isCancelVisible(), c.cancelShown) << c.name;
        // All rows share one owner, so both flags are cleared before Cancel. Otherwise the "keep"
        // row would leave keepUnfinishedFile true for the "drop" row, which expects false.
        owner->fileAbort = owner->keepUnfinishedFile = false;
        boxes.clear();
        boxAnswer = [&](QMessageBox& box) { return vQMessageBox::answer(box, c.answer); };
        // The slot is called directly, so rows whose button is hidden are exercised as well. In
        // the "save" row the request is recorded but the owner's fileAbort stays false.
        dlg.on_m_bnCancel_clicked();
        EXPECT_TRUE(dlg.cancelRequested()) << c.name;
        EXPECT_EQ(boxes.size(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_EQ(boxes.value(0), "Do you want to keep the unfinished file?");
        }
        EXPECT_EQ(owner->fileAbort, c.abort) << c.name;
        EXPECT_EQ(owner->keepUnfinishedFile, c.keep) << c.name;
    }
    delete owner;
}

// The job polls the owner's abort flag every 10 ms, as a long export would. Its own cap is 500
// rounds, about 5 s, which is above the 3 s limit, so a Cancel that does not reach the flag fails
// both checks.
TEST_F(PAWaitStopDlgTest, CancelStopsARunningExport) {
    auto* owner = new PASubWindow(main.get());
    owner->fileAbort = false;
    PAWaitStopDlg dlg(main.get());
    cPASaveCSVDat settings;
    bool sawAbort = false;
    dlg.beginReportExport(main.get(), owner, settings, [&](const cPASaveCSVDat&) {
        for (int i = 0; i < 500 && !stopRequested(&owner->fileAbort); ++i)
            QThread::msleep(10);
        sawAbort = stopRequested(&owner->fileAbort);
    });
    dlg.setTitleSuffix(" - Save CSV file");
    EXPECT_EQ(dlg.windowTitle(), "Processing - Save CSV file");
    QTimer::singleShot(150, [&] { dlg.findChild<QPushButton*>("m_bnCancel")->click(); });
    QElapsedTimer t;
    t.start();
    dlg.exec();
    EXPECT_TRUE(sawAbort);
    EXPECT_LT(t.elapsed(), 3000);
    delete owner;
}

TEST_F(PAWaitStopDlgTest, ProgressTextsAndTimer) {
    PAWaitStopDlg dlg(main.get());
    dlg.beginReportExport(main.get(), window, cPASaveCSVDat(), nullptr);
    // Found by type alone, so this relies on the dialog's progress timer being the first QTimer
    // among its children.
    auto* timer = dlg.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    dlg.OnMainWndStartFileProc(true, "/captures/a-rather-long-folder-name/and-a-file-name.SXW");
    main->fileProgress = 4000;
    // No event loop runs in this test, so the tick is made by hand. It copies the main window's
    // fileProgress to the bar, where 10000 is the end.
    dlg.OnProgressUpdateTimer();
    EXPECT_EQ(dlg.progressValue(), 4000);
    EXPECT_TRUE(timer->isActive());
    main->fileProgress = 10000;
    dlg.OnProgressUpdateTimer();
    EXPECT_FALSE(timer->isActive()); // stops by itself at the end

    const QString name = "/captures/a-rather-long-folder-name/and-a-file-name.SXW";
    dlg.OnFileNameChange(false, name);
    auto* label = dlg.findChild<QLabel*>("m_strMsg");
    EXPECT_TRUE(label->text().startsWith("Saving: "));
    // The path has 55 characters, so it must be shortened: at most 32 may follow the 8 of the
    // prefix. The tooltip keeps the full path.
    EXPECT_LE(label->text().size(), int(QString("Saving: ").size()) + 32);
    EXPECT_EQ(label->toolTip(), name);
    dlg.OnSetMsg2("second line");
    EXPECT_EQ(dlg.msg2Text(), "second line");

    dlg.showConvertStage(main.get(), 1);
    EXPECT_EQ(dlg.labelText(), "Preparing the Protocol Analyzer...");
    // The conversion stage has its own scale of 10 steps, unlike the file progress above, which
    // runs to 10000.
    EXPECT_EQ(dlg.progressMaximum(), 10);
}

TEST_F(PAWaitStopDlgTest, ConversionWritesHeaderBodyAndSize) {
    const QString file = tmp.path() + "/convert.tmp";
    {
        // An earlier, longer conversion under the same name.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    PAConvertJob job;
    job.tempFileName = file;
    job.subWindow = window;
    job.writeBody = [](vQDataStream& s, int* progress) {
        s.writeInt32(0x12345678);
        *progress = 10000;
        return true;
    };
    int forceStops = 0;
    QObject::connect(main.get(), &SXAMainWindow::sig_ForceStop, [&] { ++forceStops; });
    {
        PAWaitStopDlg dlg(main.get());
        dlg.beginConvertToLA(main.get(), &job);
        EXPECT_EQ(dlg.labelText(), "Converting Protocol Analyzer to Logic Analyzer...");
        dlg.exec();
    }
    EXPECT_TRUE(job.opened);
    EXPECT_TRUE(job.written);
    EXPECT_EQ(forceStops, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The size field read below takes bytes 8 to 15, so a shorter file must stop the test here.
    ASSERT_GE(bytes.size(), 16);
    EXPECT_LT(bytes.size(), 4096) << "no tail of the older file";
    // The header holds the length of the whole file, itself included, as a little-endian 64-bit
    // number. It is known only once the body has been written.
    EXPECT_EQ(qFromLittleEndian<qint64>(bytes.constData() + 8), qint64(bytes.size()));
    f.close();

    // A body that fails leaves the file of the conversion before.
    PAConvertJob failing = job;
    failing.writeBody = [](vQDataStream& s, int*) {
        s.writeInt32(1);
        return false;
    };
    {
        PAWaitStopDlg dlg(main.get());
        dlg.beginConvertToLA(main.get(), &failing);
        dlg.exec();
    }
    EXPECT_TRUE(failing.opened);
    // The job was copied after a successful run, so written started out true and this run has to
    // clear it.
    EXPECT_FALSE(failing.written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the earlier result, so the failed body's output never reached the target file.
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).filter("convert").size(), 1) << "no temporary left";

    PAConvertJob bad;
    // The directory does not exist, so the conversion fails on opening and needs neither a window
    // nor a body.
    bad.tempFileName = tmp.path() + "/missing/dir/convert.tmp";
    {
        PAWaitStopDlg dlg(main.get());
        dlg.beginConvertToLA(main.get(), &bad);
        dlg.exec();
    }
    EXPECT_FALSE(bad.opened);
    // One force stop per conversion, whether it succeeded, failed in the body or could not open
    // its file.
    EXPECT_EQ(forceStops, 3);
}

TEST_F(PAWaitStopDlgTest, ResumeRaisedByTheNotifierRunsTheReconnection) {
    // Catches the dialog when it shows, however briefly it stays.
    struct ShowSpy : QObject {
        int mode = -1;
        QString text;
        // Installed on the application, the filter sees the events of every object on the GUI
        // thread, so the cast picks out the wait dialog. Mode and text are copied at once because
        // the dialog may be gone by the time the test looks. Returning false lets the event
        // continue.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show)
                if (auto* d = qobject_cast<PAWaitStopDlg*>(o)) {
                    mode = d->mode();
                    text = d->labelText();
                }
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    vqsys::SysNotifier::instance()->raisePowerEvent(vqsys::PBT_APMSUSPEND);
    vqsys::SysNotifier::instance()->raisePowerEvent(vqsys::PBT_APMRESUMESUSPEND);
    QCoreApplication::processEvents();
    // Removed before the second dialog below is shown, so that only the one raised by the notifier
    // is recorded.
    qApp->removeEventFilter(&spy);
    const int seenMode = spy.mode;
    const QString seenText = spy.text;
    EXPECT_EQ(seenMode, PAWaitStopDlg::ModeResumeReconnect);
    EXPECT_TRUE(seenText.contains("reconnecting USB device")) << seenText.toStdString();

    PAWaitStopDlg dlg(main.get());
    dlg.beginResumeReconnect(main.get());
    EXPECT_EQ(dlg.labelText(), "System Resumed from suspend, reconnecting USB device...");
    dlg.exec();
    EXPECT_LE(dlg.resumeResult(), 1);
}

} // namespace
