// The LA window's side of a capture on the simulated instrument: the road
// from a new window to the captured scene in the view, progress texts, repeat
// capture, the device watch (loss, reset, reconnection, channel activity) and
// the device dialog.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/waveform/ChInfo.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/PADeviceDlg.h"
#include "platform/devrt/VqLARun.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/common/ModalAnswer.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Clicks a button of the window's tool bar; false when it is not there or
// not enabled (a disabled button ignores the click).
bool clickTool(LaSubWindow* w, const char* name) {
    auto* b = w->toolBar->findChild<QToolButton*>(name);
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

using sxatest::waitFor;

// Bits of channel ch over the store: {seen low, seen high}.
std::pair<bool, bool> levelsSeen(const cSampleStore& store, int ch) {
    bool low = false, high = false;
    const quint64 n = store.sampleCount();
    quint8 record[16] = {};
    for (quint64 i = 0; i < n && !(low && high); ++i) {
        store.valueAt(i, record);
        ((record[ch / 8] >> (ch % 8)) & 1 ? high : low) = true;
    }
    return {low, high};
}

class LaCaptureCycle : public EnvFixture {
protected:
    // realDevices 0: demo mode, as the program starts without an instrument.
    void start(int realDevices) {
        if (realDevices)
            qputenv("VQ_SIM_REAL_DEVICES", QByteArray::number(realDevices));
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
    }
    void SetUp() override {}
    void TearDown() override {
        PADeviceDlg::setTestHook(nullptr);
        main.reset();
        QCoreApplication::processEvents();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        qunsetenv("VQ_SIM_SCENE");
        qputenv("VQ_SIM_FAST", "1");
        EnvFixture::TearDown();
    }
    LaSubWindow* addWindow() { return latk::addLaPage(*main); }
    void (*simSetSlotLost())(int, int) {
        sim.setFileName(deviceRuntimeFileName());
        return reinterpret_cast<decltype(&::simTestSetSlotLost)>(sim.resolve("simTestSetSlotLost"));
    }

    std::unique_ptr<SXAMainWindow> main;
    QLibrary sim;
    // Boxes are answered by the hook and dialogs by theirs: nothing here
    // may wait on a modal loop.
    sxatest::UnexpectedModalGuard modalGuard;
};

TEST_F(LaCaptureCycle, NewWindowCapturesTheSimulatedSceneIntoTheView) {
    start(0);
    main->show();
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isToolbarLocked());
    EXPECT_TRUE(w->toolBar->isEnabled());
    // Four default channel rows of the device.
    WaveformArea* v = w->waveform;
    ASSERT_EQ(v->labelTable().count(), 4);
    // The window's session decodes at its capture's rate.
    EXPECT_EQ(&v->session(), w->session);
    EXPECT_EQ(w->session->captureSampleRate(), quint64(w->capture()->currentSampleRate()));
    EXPECT_GT(w->session->captureSampleRate(), 0u);
    EXPECT_EQ(v->rowWidget(0)->m_strLabel, "CH-00");
    EXPECT_EQ(v->rowWidget(3)->m_strLabel, "CH-03");

    // The scene's other channels get rows of their own, so that the device
    // delivers them (the view's rows give the channel mask).
    for (int ch = 4; ch < 16; ++ch) {
        CHINFO row;
        zeroChInfo(row);
        initChannelLabel(row, ch, 30);
        ASSERT_TRUE(v->addPendingRow(row, QRect(0, 30 * ch, 100, 30)));
        freeChInfo(row);
    }
    v->rebuildLabelWidgets(false);

    QList<bool> captureEnable;
    QObject::connect(w, &VirtualSubWindow::sig_CaptureEnable, [&](bool on) { captureEnable << on; });
    EXPECT_TRUE(clickTool(w, "bnLaStart"));
    // Both start connections fired; the demo notice was answered.
    EXPECT_TRUE(w->isCapturing());
    EXPECT_TRUE(main->runFlag);
    EXPECT_TRUE(w->toolBar->isCaptureRunning());
    EXPECT_TRUE(boxes.join("|").contains("Demo mode"));
    // A second start while running is ignored.
    w->onStartCapture();
    ASSERT_TRUE(waitFor([w] { return !w->isCapturing(); }));

    // The store holds the scene: I2C (0, 1), UART (2), SPI (3..6) and the
    // counter (8..15) all change level.
    const cSampleStore& store = *v->sampleStore();
    ASSERT_GT(store.sampleCount(), 100u);
    for (int ch : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}) {
        const auto seen = levelsSeen(store, ch);
        EXPECT_TRUE(seen.first && seen.second) << "channel " << ch;
    }
    // The view took the capture: thawed, its data end the last sample, the
    // trigger cursor shown, rows with data, an activity store built.
    const quint64 last = *store.timestamps->constAt(store.sampleCount() - 1);
    EXPECT_FALSE(v->mapping().fFrozen);
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(v->mapping().i64DataEnd, last);
    EXPECT_TRUE(v->session().cursorInfo.fShown[kTriggerCursor]);
    EXPECT_GT(v->activityStore()->timestamps->count(), 0u);
    // The pixel index and the channel state follow the capture's end through
    // queued events; on a loaded machine they may come a little later.
    waitFor(
        [v] {
            for (int i = 0; i < 16; ++i)
                if (!v->rowHasData(v->labelTable().row(i), i))
                    return false;
            return true;
        },
        5000);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(v->rowHasData(v->labelTable().row(i), i)) << "row " << i;
    // Window, tool bar and main window are idle again.
    // The view's decode run of all rows follows the capture's end; without a
    // protocol row it ends at once with the analysis code.
    EXPECT_EQ(w->progressBar()->format(), "Analysis Finished!!");
    EXPECT_EQ(w->progressBar()->value(), 10000);
    EXPECT_FALSE(w->toolBar->isCaptureRunning());
    EXPECT_FALSE(main->runFlag);
    EXPECT_FALSE(w->isBusy());
    ASSERT_FALSE(captureEnable.isEmpty());
    EXPECT_TRUE(captureEnable.first());
    EXPECT_FALSE(captureEnable.last());
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(w->sampleRate(), 200000000);
}

TEST_F(LaCaptureCycle, ProgressCodesShowTheirTextBarAndCancelButton) {
    start(0);
    auto* w = new LaSubWindow(main.get());
    struct Case {
        double progress;
        int code;
        const char* text;
        int bar;
        bool cancel;
        bool busy;
    };
    const int transitional = 1 << 24, forced = 1 << 25;
    const Case cases[] = {
        {0.4507, 0, "Capturing... 45.07%", 4507, false, true},
        {0.99999, 1, "Data Transferring... 99.99%", 9999, false, true},
        {0.3, 2, "Data Processing..", 10000, false, true},
        {0.3, 3, "Wait For DSO Capture..", 3000, false, true},
        {0.0, 4, "Capture Finished!!", 10000, false, false},
        {0.5, 5, "Analyzing... 50.00%", 5000, true, true},
        {1.0, 6, "", 10000, false, false}, // the view holds no samples
        {0.25, 7 | transitional, "Pre-Trigger... 25.0% - Transitional Storage", 2500, false, true},
        {0.5, 9 | (3 << 16) | forced, "Post-Trigger... 50.0% (Trigger State #3) [Force Triggered]", 5000,
         false, true},
        {0.1, 10, "Wait For DSO Initial", 1000, false, true},
        {1.0, 12, "Report Save Finished!!", 10000, false, false},
        {0.05, 15, "Searching Report... 5.00%", 500, true, true},
        {0.2, 17, "SWFilter Start", 0, false, true},
        {0.2, 19, "SWFilter Processing... 20.00%", 2000, false, true},
        {0.2, 22, "SWFilter Finished", 10000, false, false},
        {0.123, 23, "File Saving... 12.30%", 1230, true, true},
        {0.5, 99, "Capturing... 50.00%", 5000, false, true},
    };
    for (const Case& c : cases) {
        w->onCaptureProgress(c.progress, c.code);
        EXPECT_EQ(w->progressBar()->format(), QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(w->progressBar()->value(), c.bar) << c.code;
        EXPECT_EQ(!w->cancelButton()->isHidden(), c.cancel) << c.code;
        EXPECT_EQ(w->reportButtonsBusy(), c.busy) << c.code;
    }
    // Code 4 marks the capture's data valid and complete.
    EXPECT_TRUE(w->capture()->fDataReady);
    EXPECT_TRUE(w->capture()->fNewData);

    // A language change shows the last progress again with its numbers.
    w->onCaptureProgress(0.4507, 1);
    w->progressBar()->setFormat("x");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &change);
    EXPECT_EQ(w->progressBar()->format(), "Data Transferring... 45.07%");
    delete w;
}

TEST_F(LaCaptureCycle, RepeatWithoutDecodeKeepsTheWindowRunningUntilStop) {
    start(0);
    ASSERT_TRUE(setEnvSetting(6, 0)); // "No Decode and Waveform Display"
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    // Three captures in a row: the smallest memory keeps each one short.
    ASSERT_TRUE(latk::useSmallestMemory(w));
    int starts = 0;
    QObject::connect(w->capture(), &LaCapture::SetRunning, [&] { ++starts; });
    QList<bool> captureEnable;
    QObject::connect(w, &VirtualSubWindow::sig_CaptureEnable, [&](bool on) { captureEnable << on; });

    ASSERT_TRUE(clickTool(w, "bnLaRepeatStart"));
    ASSERT_TRUE(waitFor([&] { return starts >= 3; }));
    // Between the captures the gap is 1 ms and nothing goes idle.
    EXPECT_EQ(w->repeatDelayTimer()->interval(), 1);
    EXPECT_FALSE(captureEnable.contains(false));
    EXPECT_TRUE(w->toolBar->isCaptureRunning());

    ASSERT_TRUE(clickTool(w, "bnLaStop"));
    EXPECT_FALSE(w->isRepeating());
    ASSERT_TRUE(waitFor([&] { return !w->isCapturing() && !w->repeatDelayTimer()->isActive(); }));
    QCoreApplication::processEvents();
    const int total = starts;
    waitFor([] { return false; }, 100);
    EXPECT_EQ(starts, total); // no further capture
    EXPECT_FALSE(w->toolBar->isCaptureRunning());
    EXPECT_EQ(captureEnable.last(), false);
    EXPECT_FALSE(main->runFlag);
    EXPECT_GT(w->waveform->sampleStore()->sampleCount(), 0u);
}

TEST_F(LaCaptureCycle, StopDuringTheRepeatGapEndsTheSeriesWithANormalFinish) {
    start(0);
    ASSERT_TRUE(setEnvSetting(6, 1)); // 1 s gap
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    int starts = 0;
    QObject::connect(w->capture(), &LaCapture::SetRunning, [&] { ++starts; });
    w->onRepeatStartCapture();
    ASSERT_TRUE(waitFor([&] { return !w->isCapturing(); }));
    // In the gap: the tool bar still runs and the time base is set.
    EXPECT_TRUE(w->repeatDelayTimer()->isActive());
    EXPECT_EQ(w->repeatDelayTimer()->interval(), 1000);
    EXPECT_TRUE(w->toolBar->isCaptureRunning());
    EXPECT_FALSE(w->waveform->mapping().fFrozen);

    w->onStopCapture();
    ASSERT_TRUE(waitFor([&] { return !w->toolBar->isCaptureRunning(); }, 3000));
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(main->runFlag);
    EXPECT_FALSE(w->isCapturing());
}

TEST_F(LaCaptureCycle, DeviceLostMidCaptureEndsTheCaptureAndTheWindowStaysUsable) {
    start(1);
    qputenv("VQ_SIM_FAST", "0"); // a capture long enough to lose its device
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    sxatest::detachTimer(w->statusTimer(), w); // the test's ticks only
    const quint32 slot = w->deviceSlot[0];
    ASSERT_LT(slot, 32u);
    ASSERT_EQ(w->deviceSerial[0], "VQSIM0001");
    auto setLost = simSetSlotLost();
    ASSERT_TRUE(setLost);

    EXPECT_TRUE(clickTool(w, "bnLaStart"));
    ASSERT_TRUE(waitFor([w] { return w->capture()->isRunning(); }));
    setLost(int(slot), -1);
    w->on_ChechVMConnect();
    // The capture ends with what the device delivered.
    ASSERT_TRUE(waitFor([w] { return !w->isCapturing(); }));
    EXPECT_EQ(w->progressBar()->format(), "Analysis Finished!!"); // after the decode run of all rows
    EXPECT_FALSE(w->toolBar->isCaptureRunning());
    EXPECT_FALSE(main->runFlag);

    // The next tick gives the slot up and shows the loss; the one after
    // finds the instrument by its serial number again.
    w->on_ChechVMConnect();
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_EQ(w->reconnectSerial[0], "VQSIM0001");
    EXPECT_EQ(w->statusLabel->text(), "Disconnected");
    EXPECT_FALSE(isDeviceSlotTaken(int(slot)));
    w->on_ChechVMConnect();
    ASSERT_LT(w->deviceSlot[0], 32u);
    EXPECT_EQ(w->statusLabel->text(), "Connected");

    qputenv("VQ_SIM_FAST", "1");
    ASSERT_TRUE(latk::captureOnce(w));
    EXPECT_GT(w->waveform->sampleStore()->sampleCount(), 100u);
    EXPECT_EQ(w->capture()->deviceIndex(), w->deviceSlot[0]);
}

TEST_F(LaCaptureCycle, LossWithCodeMinus4KeepsTheCaptureRunning) {
    start(1);
    qputenv("VQ_SIM_FAST", "0");
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    sxatest::detachTimer(w->statusTimer(), w); // the test's ticks only
    auto setLost = simSetSlotLost();
    ASSERT_TRUE(setLost);
    EXPECT_TRUE(clickTool(w, "bnLaStart"));
    ASSERT_TRUE(waitFor([w] { return w->capture()->isRunning(); }));
    const int slot = int(w->deviceSlot[0]);
    auto clearLog = reinterpret_cast<decltype(&::simTestClearCallLog)>(sim.resolve("simTestClearCallLog"));
    auto callLog = reinterpret_cast<decltype(&::simTestCallLog)>(sim.resolve("simTestCallLog"));
    ASSERT_TRUE(clearLog && callLog);
    setLost(slot, -4);
    clearLog(slot);
    w->on_ChechVMConnect();
    // No stop request reached the device (a stop reads the status without a counter).
    char log[4096] = {};
    callLog(slot, log, sizeof log - 1);
    EXPECT_FALSE(QByteArray(log).contains("paReadThreadStatus")) << log;
    EXPECT_TRUE(w->isCapturing());
    // The simulated loss ends the device's transfer all the same.
    ASSERT_TRUE(waitFor([w] { return !w->isCapturing(); }));
}

TEST_F(LaCaptureCycle, ToolBarLockResetRequestAndKeys) {
    start(1);
    auto* w = new LaSubWindow(main.get());
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->deviceSerial[0] = "VQSIM0001";
    w->usbConnection = 3;
    w->holdsDevices = true;
    sxatest::detachTimer(w->statusTimer(), w); // the test's ticks only

    // Locked until the first tick; Return does nothing meanwhile.
    EXPECT_FALSE(w->toolBar->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_FALSE(enter.isAccepted());
    w->startStatusTimer();
    EXPECT_TRUE(w->statusTimer()->isActive());
    w->on_ChechVMConnect();
    EXPECT_TRUE(w->toolBar->isEnabled());
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter2);
    EXPECT_TRUE(enter2.isAccepted());

    // The controller's reset request (queued) releases the device at the next tick.
    emit w->sig_ResetDevice();
    EXPECT_EQ(w->deviceSlot[0], quint32(slot));
    QCoreApplication::processEvents();
    w->on_ChechVMConnect();
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_EQ(w->reconnectSerial[0], "VQSIM0001");
    EXPECT_EQ(w->capture()->deviceIndex(), 32u);
    EXPECT_FALSE(isDeviceSlotTaken(slot));
    delete w;
}

TEST_F(LaCaptureCycle, ChannelActivityReadsTwoBitsPerChannel) {
    start(1);
    // Channel 0 toggles, 1 stays high, 2 and the undeclared ones stay low.
    const QString vcd = tmp.path() + "/activity.vcd";
    QFile f(vcd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n$var wire 1 # c $end\n"
            "$enddefinitions $end\n#0\n0!\n1\"\n0#\n#10\n1!\n#20\n0!\n");
    f.close();
    qputenv("VQ_SIM_SCENE", vcd.toUtf8());
    ASSERT_TRUE(setEnvSetting(14, 1));

    auto* w = new LaSubWindow(main.get());
    EXPECT_TRUE(w->channelActivityTimer()->isActive());
    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->deviceSerial[0] = "VQSIM0001";
    w->holdsDevices = true;
    w->on_ChActivityTimer();
    EXPECT_EQ(w->waveform->session().i64ChActZero[0], 0xFFFDull);
    EXPECT_EQ(w->waveform->session().i64ChActOne[0], 0x3ull);
    EXPECT_EQ(w->waveform->session().i64ChActZero[1], 0ull);
    EXPECT_TRUE(w->channelActivityTimer()->isActive());

    // Turning the setting off stops the poll.
    ASSERT_TRUE(setEnvSetting(14, 0));
    w->applyEnvSettings({14});
    EXPECT_FALSE(w->channelActivityTimer()->isActive());
    delete w;
}

TEST_F(LaCaptureCycle, DeviceDialogMovesTheWindowToTheChosenInstrument) {
    start(2);
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    const quint32 before = w->deviceSlot[0];
    ASSERT_LT(before, 32u);
    const QString first = w->deviceSerial[0];
    PADeviceDlg::setTestHook([&](PADeviceDlg& dlg) {
        // The two instruments first, then the demo models.
        EXPECT_EQ(dlg.devices().at(1).info.runtimeIndex, 1);
        EXPECT_EQ(QString::fromUtf8(dlg.devices().at(1).info.serialText), QString("VQSIM0002"));
        EXPECT_NE(QString::fromUtf8(dlg.devices().at(1).info.serialText), first);
        dlg.deviceTable->selectRow(1);
        dlg.connectButton->click();
        return dlg.result();
    });
    w->onConnectDevice();
    EXPECT_LT(w->deviceSlot[0], 32u);
    EXPECT_NE(w->deviceSerial[0], first);
    EXPECT_EQ(w->capture()->deviceIndex(), w->deviceSlot[0]);
    EXPECT_TRUE(before == w->deviceSlot[0] || !isDeviceSlotTaken(int(before)));

    // Cancel changes nothing.
    const quint32 now = w->deviceSlot[0];
    PADeviceDlg::setTestHook([](PADeviceDlg&) { return int(QDialog::Rejected); });
    w->onConnectDevice();
    EXPECT_EQ(w->deviceSlot[0], now);
}

} // namespace
