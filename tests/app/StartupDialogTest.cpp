// The start-up dialog and worker: the lines shown for the instruments found,
// the hand-over to the main window's start-up build, and the picture that
// Escape does not close.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/core/DeviceManager.h"
#include "app/PAInitDlg.h"
#include "app/SXAMainWindow.h"
#include "app/StartupThread.h"

#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>

namespace {

// The start-up reads the system environment: a document folder of its own.
class StartupDialogTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        cStartupThread::setStartupDelayMs(0);
        PAInitDlg::setTextHoldMs(0);
    }
    void TearDown() override {
        cStartupThread::setStartupDelayMs(3000);
        PAInitDlg::setTextHoldMs(300);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        EnvFixture::TearDown();
    }

    // Runs the worker on its thread against the window's device list, the
    // window's start-up build answering its request; returns the lines.
    QStringList runWorker(SXAMainWindow& window) {
        QStringList lines;
        auto* worker = new cStartupThread(&window);
        QThread thread;
        worker->moveToThread(&thread);
        bool done = false;
        QObject::connect(worker, &cStartupThread::sig_ShowStartupText, &window,
                         [&](const QString& text) { lines << text; });
        QObject::connect(worker, &cStartupThread::sig_OnStartupBuild, &window,
                         &SXAMainWindow::OnStartupBuild);
        QObject::connect(worker, &cStartupThread::finished, &window, [&] { done = true; });
        QObject::connect(worker, &cStartupThread::finished, worker, &QObject::deleteLater);
        QObject::connect(&thread, &QThread::started, worker, &cStartupThread::process);
        thread.start();
        sxatest::waitFor([&] { return bool(done); }, 10000);
        EXPECT_TRUE(done);
        EXPECT_TRUE(thread.wait(sxatest::slow(5000)));
        return lines;
    }

    std::vector<int> selected(cDeviceManager* m) { return {m->selected, m->selected + 8}; }
};

TEST_F(StartupDialogTest, WorkerReportsTheInstrumentsFound) {
    struct Case {
        int instruments;
        QStringList lines;
    } cases[] = {
        {0, {"Demo mode"}},
        {1, {"Device#1 LA2016-VQSIM0001"}},
        {3, {"Device#1 LA2016-VQSIM0001", "Device#2 LA2016-VQSIM0002", "Device#3 LA2016-VQSIM0003"}},
    };
    for (const Case& c : cases) {
        qputenv("VQ_SIM_REAL_DEVICES", QByteArray::number(c.instruments));
        ASSERT_TRUE(bindDeviceRuntime());
        SXAMainWindow window(StartupOptions{});
        window.deviceManager()->quietScan();
        const QString model = QString::fromUtf8(window.deviceManager()->entries[0].modelText);
        QStringList expected = c.lines;
        expected.replaceInStrings("LA2016", model);

        EXPECT_EQ(runWorker(window), expected) << c.instruments;
        EXPECT_TRUE(window.isStartupDone());
        EXPECT_EQ(window.deviceManager()->demo, c.instruments == 0);
        EXPECT_EQ(window.deviceManager()->firstSelected, 0);
        unbindDeviceRuntime();
    }
}

TEST_F(StartupDialogTest, WorkerStartsFromTheFirstSelectedDevice) {
    SXAMainWindow window(StartupOptions{});
    cDeviceManager* m = window.deviceManager();
    m->count = 1;
    m->selected[2] = 5;
    std::snprintf(m->entries[0].modelText, sizeof m->entries[0].modelText, "M");
    std::snprintf(m->entries[0].serialText, sizeof m->entries[0].serialText, "S");
    EXPECT_EQ(runWorker(window), QStringList{"Device#1 M-S"});
    EXPECT_EQ(m->firstSelected, 2);
    EXPECT_FALSE(m->demo);

    // Nothing selected: one device in demo, whatever the count said.
    m->selected[2] = 0;
    m->count = 4;
    EXPECT_EQ(runWorker(window), QStringList{"Demo mode"});
    EXPECT_EQ(m->count, 1);
    EXPECT_TRUE(m->demo);
}

// The whole sequence, at its real pace: the picture stays at least 3 s and
// each line at least 300 ms before the window shows.
TEST_F(StartupDialogTest, StartUpShowsThePictureThenTheWindow) {
    cStartupThread::setStartupDelayMs(3000);
    PAInitDlg::setTextHoldMs(300);
    qputenv("VQ_SIM_REAL_DEVICES", "2");
    ASSERT_TRUE(bindDeviceRuntime());
    SXAMainWindow window(StartupOptions{});
    EXPECT_EQ(window.accessibleName(), "SXAMainWindow");
    EXPECT_FALSE(window.isVisible());

    QElapsedTimer t;
    t.start();
    window.startUp();
    EXPECT_GE(t.elapsed(), 3000 + 2 * 300);
    EXPECT_LT(t.elapsed(), sxatest::slow(10000));

    EXPECT_TRUE(window.isStartupDone());
    EXPECT_TRUE(window.isVisible());
    PAInitDlg* dlg = window.startupDialogObject();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "SXA Startup");
    // The device lines come first; the start-up build's own line ends it.
    EXPECT_EQ(dlg->messageLabel()->text(), "Load System Environment...");
    EXPECT_EQ(window.deviceManager()->count, 2);
    EXPECT_EQ(selected(window.deviceManager()), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(window.windowTitle(), "Velqor Strandix     (Ver:1.8.57)");
}

TEST_F(StartupDialogTest, StartUpWithoutInstrumentIsInDemo) {
    ASSERT_TRUE(bindDeviceRuntime());
    SXAMainWindow window(StartupOptions{});
    window.startUp();
    // "Demo mode" is the worker's only line; the start-up build's follows.
    EXPECT_EQ(window.startupDialogObject()->messageLabel()->text(), "Load System Environment...");
    EXPECT_TRUE(window.deviceManager()->demo);
    EXPECT_EQ(window.windowTitle(), "Velqor Strandix     (Ver:1.8.57, Demo mode)");
}

TEST_F(StartupDialogTest, PictureIsFramelessAndEscapeDoesNotCloseIt) {
    PAInitDlg dlg;
    EXPECT_EQ(dlg.messageLabel()->text(), "Initialize...");
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(dlg.windowIcon().isNull());
    // The picture is our resource; the line sits over its bottom edge.
    const QRectF picture = dlg.scene()->itemsBoundingRect();
    ASSERT_GT(picture.width(), 0);
    const QRect label = dlg.messageLabel()->geometry();
    EXPECT_EQ(label, QRect(10, int(picture.height()) - 30, int(picture.width()) + 10, 25));

    dlg.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);

    dlg.ShowStartupText("Demo mode");
    EXPECT_EQ(dlg.messageLabel()->text(), "Demo mode");
}

} // namespace
