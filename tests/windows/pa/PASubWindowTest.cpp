// The PA window as far as it goes (title, lost device and its automatic
// reconnection) and the wait dialog that runs file jobs on a worker.
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PAWaitStopDlg.h"
#include "platform/devrt/VqLARun.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Checks the window's title and device queries, the way it gives up a lost device and takes it
// back, and the wait dialog around file jobs. The window and the dialog meet in the main window:
// its fileBusy flag holds back the status tick, while its signals and fileProgress carry a job's
// state from the worker to the dialog. Cancelling goes the other way, through flags set on the
// windows handed over with the job.
class PASubWindowTest : public pawindowkit::Fixture {};

TEST_F(PASubWindowTest, TitleAndQueries) {
    auto* w = new PASubWindow(main.get());
    EXPECT_EQ(w->fileKind, 2);
    w->setUntitledName(4);
    // The unmodified title ends in a space where the modified one has "*", so both have the same
    // length.
    EXPECT_EQ(w->titleText(), "Protocol Analyzer-untitled4.SXW ");
    w->setModified(true);
    EXPECT_EQ(w->titleText(), "Protocol Analyzer-untitled4.SXW*");
    EXPECT_EQ(w->minSampleRate(), 10000);

    EXPECT_FALSE(w->isLAPodConnected()); // no device
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    EXPECT_TRUE(w->isLAPodConnected());
    delete w;
}

TEST_F(PASubWindowTest, LostDeviceIsGivenUpAndReconnectedAfterTwoTicks) {
    ASSERT_TRUE(setEnvSetting(10, 1));
    auto* w = new PASubWindow(main.get());
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    // The serial is what the window searches for later. It is entered by hand because this test
    // connects the slot itself.
    w->deviceSerial[0] = "VQSIM0001";
    w->usbConnection = 3;
    w->protocolCode = 0x110041A;
    w->startStatusTimer();                     // a tick of a stopped timer is a stale one and does nothing
    sxatest::detachTimer(w->statusTimer(), w); // the test's ticks only

    QLibrary sim(deviceRuntimeFileName());
    auto setLost = reinterpret_cast<decltype(&::simTestSetSlotLost)>(sim.resolve("simTestSetSlotLost"));
    ASSERT_TRUE(setLost);
    setLost(slot, -5);

    // While a file job runs the tick only switches the watchdog off.
    main->fileBusy = true;
    w->onStatusTimer();
    EXPECT_EQ(w->deviceSlot[0], quint32(slot));
    main->fileBusy = false;

    w->onStatusTimer();
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_EQ(w->reconnectSerial[0], "VQSIM0001");
    EXPECT_EQ(w->statusLabel->text(), "Disconnected");

    // After the tick that gave the device up, two more leave the slot at 32 and the next one
    // reconnects, which makes four ticks in all after fileBusy is cleared.
    w->onStatusTimer(); // waiting
    w->onStatusTimer(); // waiting
    EXPECT_EQ(w->deviceSlot[0], 32u);
    w->onStatusTimer();
    ASSERT_LT(w->deviceSlot[0], 32u);
    EXPECT_EQ(callPaIsConnectDev(int(w->deviceSlot[0])), 1);
    EXPECT_EQ(w->deviceSerial[0], "VQSIM0001");
    EXPECT_EQ(w->statusLabel->text(), "Connected");
    EXPECT_TRUE(w->statusTimer()->isActive());
    delete w;
}

TEST_F(PASubWindowTest, WaitDialogRunsTheJobOnAWorkerUntilForceStop) {
    PAWaitStopDlg dlg(main.get());
    EXPECT_EQ(dlg.exec(), int(QDialog::Rejected)); // no job

    Qt::HANDLE jobThread = nullptr;
    QString shownAtStart;
    int progressShown = -1;
    // The one variable both threads use while the job runs. The timer's side stores the text and
    // the progress first and sets seen last.
    std::atomic<bool> seen{false};
    // The dialog's side, on this thread while it runs: the job waits until the
    // dialog has shown the file and the job's progress.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!seen && dlg.labelText().startsWith("Saving: ") && dlg.progressValue() == 5000) {
            shownAtStart = dlg.labelText();
            progressShown = dlg.progressValue();
            seen = true;
        }
    });
    // The timer fires during exec(), whose event loop runs on this thread, so the dialog can be
    // watched although exec() blocks.
    watch.start(5);
    dlg.setJob(PAWaitStopDlg::JobSave, [&] {
        jobThread = QThread::currentThreadId();
        emit main->sig_OnFileProcStart(false, "C:/captures/a-rather-long-capture-file-name.SXW");
        setProgress(&main->fileProgress, 5000);
        QElapsedTimer t;
        t.start();
        // The limit of 30 seconds lets a dialog that shows nothing fail the test instead of
        // hanging it.
        while (!seen && t.elapsed() < 30000)
            QThread::msleep(2);
        emit main->sig_ForceStop();
    });
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));
    watch.stop();
    // jobThread is written by the worker and read after exec() has returned, so it needs no lock.
    EXPECT_NE(jobThread, QThread::currentThreadId());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shownAtStart.startsWith("Saving: ")) << shownAtStart.toStdString();
    EXPECT_EQ(progressShown, 5000);
    EXPECT_EQ(dlg.progressMaximum(), 10000);
    EXPECT_EQ(dlg.progressValue(), 5000);

    // A job that never signals still ends the wait when it returns.
    dlg.setJob(PAWaitStopDlg::JobHandOver, [] {});
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));

    dlg.showConvertStage(main.get(), 0);
    EXPECT_EQ(dlg.labelText(), "Preparing the Logic Analyzer...");
    EXPECT_EQ(dlg.progressMaximum(), 10);
    dlg.setProgressNow(3);
    EXPECT_EQ(dlg.progressValue(), 3);
}

TEST_F(PASubWindowTest, WaitDialogCancelMarksTheWindows) {
    auto* w = new PASubWindow(main.get());
    PAWaitStopDlg dlg(main.get());
    struct Case {
        int kind;
        int answer;
        bool asked, keep;
    } const cases[] = {
        {PAWaitStopDlg::JobLoad, QMessageBox::Yes, false, false},
        {PAWaitStopDlg::JobSaveAs, QMessageBox::Yes, true, true},
        {PAWaitStopDlg::JobSaveAs, QMessageBox::No, true, false},
    };
    for (const Case& c : cases) {
        boxes.clear();
        w->fileAbort = w->keepUnfinishedFile = false;
        // The answer is set anew for each case because the lambda refers to the current c.
        boxAnswer = [&](QMessageBox& box) { return vQMessageBox::answer(box, c.answer); };
        dlg.setJob(c.kind, [] {}, {w});
        // The job is not started: onCancel() works from the kind and the window list given to
        // setJob(). A load is aborted without a question, while Save As asks, and Yes sets
        // keepUnfinishedFile.
        dlg.onCancel();
        EXPECT_TRUE(w->fileAbort) << c.kind;
        EXPECT_EQ(w->keepUnfinishedFile, c.keep) << c.kind;
        EXPECT_EQ(boxes, c.asked ? QStringList{"Do you want to keep the unfinished file?"} : QStringList{});
    }
    delete w;
}

} // namespace
