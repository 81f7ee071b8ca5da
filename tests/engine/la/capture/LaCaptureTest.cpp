// The capture controller: its defaults and setters, the raw buffer, and whole
// captures on the simulated instrument (and without a device), ending in the
// sample store.
#include "tests/common/TestSupport.h"
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaTrigCondition.h"
#include "widgets/la/capture/LaConfigDlg.h"
#include "platform/devrt/SimScene.h"
#include "platform/devrt/VqLARun.h"
#include "engine/triggers/LaTrigSetting.h"
#include "CaptureTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the capture controller against a simulated instrument, or with no device, and checks the
// signals, device calls and stored samples that result. The fixture holds the controller together
// with the owner it questions and the store it fills; tests connect a device if they need one,
// shrink the memory through the real dialog, and attach their spies before starting. They then
// wait for ClearRunning before they read the store. Simulation speed and scene come from
// environment variables, which are process-wide and so must be put back for later tests.
class FakeOwner : public LaCaptureOwner {
public:
    void sampleRateLimits(int mode, qint64 rateHz, int* value, int* width) override {
        *value = limitValue;
        *width = limitWidth;
    }
    int deviceOptionFlags() override { return features; }
    int devicePortCount() override { return 1; }
    int channelsPerPort() override { return 16; }
    qint64 memoryBudgetKiB() override { return budgetKiB; }
    // The controller asks its owner to break, and the owner calls back into stopCapture(). The
    // counter lets a test prove that the stop came by this path and how often.
    void breakCapture() override {
        ++breaks;
        if (capture)
            capture->stopCapture();
    }

    // limitValue acts as the upper bound of the channel width and limitWidth as the lower one.
    // With both at 16, the width is held at 16.
    int limitValue = 16, limitWidth = 16;
    int features = 0;
    // Zero means no cap on the raw buffer.
    qint64 budgetKiB = 0;
    int breaks = 0;
    LaCapture* capture = nullptr;
};

// The simulation's call log, from the library the binding loaded.
struct SimLog {
    QLibrary lib{deviceRuntimeFileName()};
    decltype(&::simTestCallLog) callLog = reinterpret_cast<decltype(callLog)>(lib.resolve("simTestCallLog"));
    decltype(&::simTestClearCallLog) clear =
        reinterpret_cast<decltype(clear)>(lib.resolve("simTestClearCallLog"));
    // The buffer starts zeroed and is read as a C string, so a log with nothing written to it
    // comes back as an empty string.
    std::string log(int slot) {
        std::vector<char> buf(1 << 20);
        callLog(slot, buf.data(), int(buf.size()));
        return buf.data();
    }
};

using ctk::inOrder;
// Records the arguments of every emission of one signal.
using Spy = ctk::Signals;

// Returns at once if the signal has already been recorded, and false if none arrives within ms.
bool waitFor(Spy& spy, int ms = 30000) {
    return ctk::waitUntil([&spy] { return !spy.isEmpty(); }, ms);
}

class LaCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.capture = &capture;
        setLaMemoryDialogRunner(&LaConfigDlg::runFor);
    }
    void TearDown() override {
        // slot is still -1 in tests that never connected. The disconnect goes first, while the
        // device runtime is still bound.
        if (slot >= 0)
            disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_FAST");
        qputenv("VQ_SIM_FAST", "1");
    }
    // The ASSERT macros return from this helper only, not from the test that called it.
    void connectDevice() {
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
        capture.setVMIndex(slot);
    }
    // Memory of 16 MiB: a raw buffer of 4 MiB, 1 Mi records of 4 bytes.
    void smallMemory() {
        // onMemoryChanged() blocks in the modal dialog, so the clicks are queued beforehand and
        // run inside the dialog's own event loop. Queued afterwards, they would never be reached.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            // Positions 2 and 10 give 20 MiB and 100 MiB in other tests, while position 1 gives 16
            // MiB rather than 10.
            dlg->findChild<QSlider*>("slMemory")->setValue(1);
            dlg->findChild<QPushButton*>("okButton")->click();
        });
        QWidget parent;
        capture.onMemoryChanged(&parent);
    }

    // Declared before capture, which takes its address: members are destroyed in reverse order, so
    // the owner outlives the controller.
    FakeOwner owner;
    LaCapture capture{&owner};
    cSampleStore store;
    cSampleOverview summary;
    int slot = -1;
};

TEST_F(LaCaptureTest, NewControllerDefaults) {
    Spy memory(&capture, &LaCapture::sig_UpdateMemory);
    // Setting the device index is what announces the memory size, so the spy has to exist before
    // this call.
    capture.setVMIndex(32);
    ASSERT_EQ(memory.size(), 1);
    EXPECT_EQ(memory[0][0].toString(), "250MB");
    EXPECT_EQ(capture.threshold(0), 1600);
    EXPECT_EQ(capture.threshold(1), 1600);
    EXPECT_EQ(capture.currentSampleRate(), 200000000);
    EXPECT_EQ(capture.laMode(), 0x110041Au);
    EXPECT_EQ(capture.triggerBlock().triggerType, 0);
    EXPECT_EQ(capture.triggerBlock().triggerPosition, 50u);
    EXPECT_EQ(capture.deviceIndex(), 32u);
    EXPECT_FALSE(capture.hasRawBuffer());
}

TEST_F(LaCaptureTest, RawBufferIsAQuarterOfTheMemoryCappedByTheBudget) {
    struct {
        // The budget is in KiB and the expected size in bytes. A quarter of 250 MiB is 250 << 18
        // bytes. A budget of 50 << 10 KiB is 50 MiB, and eight tenths of it, 40 MiB, is below 62.5
        // MiB and wins.
        qint64 budgetKiB;
        quint64 bytes;
    } rows[] = {
        {0, 250ull << 18},                      // 62.5 MiB
        {4ll << 20, 250ull << 18},              // 4 GiB budget: still 62.5 MiB
        {50 << 10, quint64(50 << 20) * 8 / 10}, // 50 MiB budget: 40 MiB
    };
    for (const auto& r : rows) {
        owner.budgetKiB = r.budgetKiB;
        // With a null parent no dialog opens; the buffer is made from the current settings.
        capture.onMemoryChanged(nullptr);
        EXPECT_TRUE(capture.hasRawBuffer());
        EXPECT_EQ(capture.rawBufferSize(), r.bytes) << r.budgetKiB;
        // The cap shrinks the raw buffer only; the configured memory size stays as it was.
        EXPECT_EQ(capture.memorySize(), 250ll << 20);
    }
}

TEST_F(LaCaptureTest, MemoryDialogAppliesItsRecordAndAnnouncesThePort) {
    // Eight tenths of 1000 MiB is far above the 5 MiB quarter expected below, so the cap plays no
    // part here.
    owner.budgetKiB = 1000 << 10;
    Spy port(&capture, &LaCapture::sig_UpdateMappingPort);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->findChild<QSlider*>("slMemory")->setValue(2);
        // Entries are looked up by their stored value rather than by row, so the order of the list
        // does not matter.
        auto* mapping = dlg->findChild<QComboBox*>("cbMapping");
        mapping->setCurrentIndex(mapping->findData(0)); // I2C on channels 14 and 15
        auto* pos = dlg->findChild<QComboBox*>("cbTrigPos");
        pos->setCurrentIndex(pos->findData(90));
        dlg->findChild<QPushButton*>("okButton")->click();
    });
    QWidget parent;
    capture.onMemoryChanged(&parent);
    EXPECT_EQ(capture.memorySize(), 20ll << 20);
    EXPECT_EQ(capture.rawBufferSize(), 5ull << 20);
    EXPECT_EQ(capture.triggerBlock().triggerPosition, 90u);
    EXPECT_TRUE(capture.portMappingOn());
    EXPECT_EQ(capture.mappedPort(), 0);
    // The signal carries the on flag, the names of the lines and the first channel they are mapped
    // to.
    ASSERT_EQ(port.size(), 1);
    EXPECT_TRUE(port[0][0].toBool());
    EXPECT_EQ(port[0][1].toStringList(), QStringList({"SCL", "SDA"}));
    EXPECT_EQ(port[0][2].toInt(), 14);

    // Cancel changes nothing and the buffer is made again from the old size.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // Moved well away from the accepted value, so that a Cancel which still applied the slider
        // would show up in the size.
        dlg->findChild<QSlider*>("slMemory")->setValue(100);
        dlg->findChild<QPushButton*>("cancelButton")->click();
    });
    capture.onMemoryChanged(&parent);
    EXPECT_EQ(capture.memorySize(), 20ll << 20);
    EXPECT_EQ(port.size(), 1);
}

TEST_F(LaCaptureTest, SettersTalkToTheDevice) {
    connectDevice();
    SimLog sim;
    // Connecting makes device calls of its own; clearing first lets the exact comparison below see
    // only those of setThreshold().
    sim.clear(slot);
    capture.setThreshold(1800, 1);
    EXPECT_EQ(sim.log(slot), "paSetI2CThreshold 1800\npaEnableExtPin 0\n");
    EXPECT_EQ(capture.threshold(1), 1800);

    // The same mode keeps the stored program, another one deletes it.
    capture.sendTriggerSetting();
    ASSERT_TRUE(capture.hasTriggerProgram());
    // This is the mode a new controller starts in, so nothing changes.
    capture.setLaMode(0x110041A);
    EXPECT_TRUE(capture.hasTriggerProgram());
    sim.clear(slot);
    capture.setLaMode(201);
    EXPECT_FALSE(capture.hasTriggerProgram());
    // A new mode sends the thresholds and the rate again: 1600 is the untouched default of index
    // 0, 1800 the value set above.
    EXPECT_TRUE(inOrder(sim.log(slot),
                        {"paSetLAThreshold 1600", "paSetI2CThreshold 1800", "paSetSampleRate 200000000"}))
        << sim.log(slot);

    // The channel width is held inside the window's limits for the rate.
    owner.limitValue = 8;
    owner.limitWidth = 4;
    // With bounds 4 and 8, a request for 16 is lowered to 8, 2 is raised to 4, and 6 passes
    // unchanged.
    for (auto [asked, sent] : {std::pair<int, int>{16, 8}, {2, 4}, {6, 6}}) {
        sim.clear(slot);
        capture.setChannelMode(asked);
        EXPECT_EQ(capture.channelMode(), sent);
        EXPECT_EQ(sim.log(slot), "paSetChWidth " + std::to_string(sent) + "\n");
    }
}

TEST_F(LaCaptureTest, DefaultSceneAt100MHzEndsInTheStoreWithItsTrigger) {
    connectDevice();
    smallMemory();
    ASSERT_EQ(capture.rawBufferSize(), 4ull << 20);
    capture.setSampleRate(100000000);
    capture.setSampleStore(&store);
    capture.setActivitySummary(&summary);
    SimLog sim;
    // Cleared after the setup, so the log holds just what the capture itself sends.
    sim.clear(slot);

    Spy progress(&capture, &LaCapture::UpdateCaptureProgress);
    Spy done(&capture, &LaCapture::ClearRunning);
    Spy trig(&capture, &LaCapture::UpdateTrigCursorPos);
    Spy width(&capture, &LaCapture::sig_UpdateDataWidth);
    Spy errors(&capture, &LaCapture::sigWaveError);
    // Without a stored program the controller programs free run.
    capture.startCapture();
    ASSERT_TRUE(waitFor(done));

    const std::string log = sim.log(slot);
    // 4194304 is the raw buffer size in bytes. The block still asks for position 50, but free run
    // sends 1,0 where the stored program of the next test sends 0,50.
    EXPECT_TRUE(inOrder(log, {"paSendCmd 1,256", "paSetStateMode 0,2", "paSetWatchDog 0", "paSetChMask 65535",
                              "paSetSampleRate 100000000", "paSetTimeOutValue 20000", "paSetPassCnt 0",
                              "paSendCmd 1,256", "paReadThread 4194304,1,0"}))
        << log;
    EXPECT_FALSE(capture.isRunning());
    EXPECT_FALSE(capture.hasRawBuffer()); // freed once converted

    // Progress: running codes, the end (2), then finished (4).
    QList<int> codes;
    // The number of progress signals varies with timing, so runs of the same code are folded into
    // one and only the order of the codes is compared.
    for (const QList<QVariant>& p : progress)
        if (codes.isEmpty() || codes.back() != p[1].toInt())
            codes << p[1].toInt();
    ASSERT_GE(codes.size(), 2);
    EXPECT_EQ(codes.back(), 4);
    EXPECT_EQ(codes[codes.size() - 2], 2);

    // Every record of the default scene is a change: 1 Mi samples, each where
    // the scene has it at 10 ns per sample.
    const quint64 records = 1 << 20;
    ASSERT_EQ(store.sampleCount(), records);
    const vqsim::Scene& scene = vqsim::defaultScene();
    // Gives the scene's value at a time. The scene repeats, so the time is reduced to one period;
    // upper_bound finds the first event after it, and the one before that is in effect. This needs
    // the events sorted and one at time 0, or it - 1 would fall before the first.
    auto sceneAt = [&](quint64 ps) {
        const quint64 t = ps % scene.period;
        auto it = std::upper_bound(scene.events.begin(), scene.events.end(), t,
                                   [](quint64 x, const vqsim::SceneEvent& e) { return x < e.time; });
        return (it - 1)->value;
    };
    quint16 previous = 0;
    int bad = 0;
    // Stops after five bad samples, as one early slip could otherwise report about a million.
    for (quint64 i = 0; i < records && bad < 5; ++i) {
        const quint64 t = *store.timestamps->constAt(i);
        quint16 v = 0;
        store.valueAt(i, &v);
        // A sample must lie on the 10 ns grid (10000 ps), hold the scene's value, and be the first
        // to do so: for one at 30000 ps the scene at 20000 ps must still show the previous
        // sample's value. The first sample is left out of that last check, since t - 10000 would
        // wrap around below zero.
        if (t % 10000 != 0 || sceneAt(t) != v || (i > 0 && sceneAt(t - 10000) != previous)) {
            ADD_FAILURE() << "sample " << i << " at " << t << " ps: " << v;
            ++bad;
        }
        previous = v;
    }
    EXPECT_EQ(*store.timestamps->constAt(0), 0u);

    // Free run: the trigger sits on the first record. Asked at 50 % with a
    // trigger type, it would sit on record 512 Ki (see the next test).
    ASSERT_EQ(trig.size(), 1);
    EXPECT_TRUE(trig[0][1].toBool());
    EXPECT_EQ(trig[0][0].toULongLong(), 0u);
    ASSERT_EQ(width.size(), 1);
    EXPECT_EQ(width[0][0].toULongLong(), 0xFFFFu);
    EXPECT_TRUE(errors.isEmpty());
    // The summary: one entry per 10000 samples.
    EXPECT_EQ(summary.timestamps->count(), (records + 9999) / 10000);
}

TEST_F(LaCaptureTest, TriggerPositionOfAStoredProgramIsWhereItWasAsked) {
    connectDevice();
    smallMemory();
    capture.setSampleRate(100000000);
    capture.setSampleStore(&store);
    // External trigger input: a basic type that keeps its stored program, so
    // the device gets the position (external start holds the GUI 500 ms).
    capture.triggerBlockPointer()->triggerType = 7;
    capture.sendTriggerSetting();
    capture.triggerBlockPointer()->triggerPosition = 50;
    Spy done(&capture, &LaCapture::ClearRunning);
    Spy trig(&capture, &LaCapture::UpdateTrigCursorPos);
    SimLog sim;
    sim.clear(slot);
    capture.startCapture();
    ASSERT_TRUE(waitFor(done));
    // The newline closes the pattern, so a position that merely begins with 50 does not match.
    EXPECT_NE(sim.log(slot).find("paReadThread 4194304,0,50\n"), std::string::npos) << sim.log(slot);
    ASSERT_EQ(trig.size(), 1);
    ASSERT_TRUE(trig[0][1].toBool());
    // The trigger record is record 512 Ki: the samples up to the trigger time
    // are that record and all before it.
    const quint64 t = trig[0][0].toULongLong();
    quint64 upTo = 0;
    // Counts the samples at or before the trigger. With the trigger on index 524288 the count
    // includes index 0, hence the + 1 below.
    while (upTo < store.sampleCount() && *store.timestamps->constAt(upTo) <= t)
        ++upTo;
    EXPECT_EQ(upTo, (1u << 19) + 1);
}

TEST_F(LaCaptureTest, StopEndsTheTransferEarlyAndConvertsWhatCame) {
    connectDevice();
    smallMemory();
    capture.setSampleStore(&store);
    qputenv("VQ_SIM_FAST", "0"); // the simulated capture takes 0.3 s
    Spy done(&capture, &LaCapture::ClearRunning);
    Spy progress(&capture, &LaCapture::UpdateCaptureProgress);
    // Stopping on a progress code ties the stop to a point the capture has reached, not to a delay
    // that depends on the machine's speed. The stop is issued from inside the controller's own
    // signal.
    QObject::connect(&capture, &LaCapture::UpdateCaptureProgress, &capture, [this](double, int code) {
        if (code == 0x1000000 + 9)
            capture.stopCapture();
    });
    capture.startCapture();
    ASSERT_TRUE(waitFor(done));
    qint64 stop = 0, trigger = 0;
    capture.stopAndTriggerTime(&stop, &trigger);
    EXPECT_GT(stop, 0);
    EXPECT_GT(trigger, 0);
    EXPECT_GT(store.sampleCount(), 0u);
    // The 4 MiB buffer has room for 1 Mi records of 4 bytes, so a smaller count shows that the
    // transfer ended early.
    EXPECT_LT(store.sampleCount(), 1u << 20);
}

TEST_F(LaCaptureTest, StopWithTimeBreaksTheCaptureOnceTheTimeAfterTheTriggerHasPassed) {
    connectDevice();
    owner.budgetKiB = 1000 << 10;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->findChild<QSlider*>("slMemory")->setValue(10); // 100 MiB: a 0.65 s simulated capture
        dlg->findChild<QRadioButton*>("raStopWithTime")->click();
        dlg->findChild<QPushButton*>("okButton")->click();
    });
    QWidget parent;
    capture.onMemoryChanged(&parent);
    ASSERT_TRUE(capture.stopAfterTime());
    // Zero milliseconds makes the break due as soon as the trigger has occurred.
    ASSERT_EQ(capture.stopAfterTimeMs(), 0);
    capture.setSampleStore(&store);
    qputenv("VQ_SIM_FAST", "0");
    Spy done(&capture, &LaCapture::ClearRunning);
    capture.startCapture();
    ASSERT_TRUE(waitFor(done));
    // The stop must go through the owner, and exactly once, however many polls follow the moment
    // it became due.
    EXPECT_EQ(owner.breaks, 1);
    qint64 stop = 0, trigger = 0;
    capture.stopAndTriggerTime(&stop, &trigger);
    EXPECT_GE(stop, trigger);
    EXPECT_GT(store.sampleCount(), 0u);
    // The memory size over 4 is the raw buffer, and over 4 again the number of 4-byte records: 100
    // MiB gives 25 MiB, or 6553600 records.
    EXPECT_LT(store.sampleCount(), capture.memorySize() / 4 / 4);
}

TEST_F(LaCaptureTest, WithoutADeviceThePollRunsUntilStopAndTheBufferIsConverted) {
    // The expected width is a channel mask: eight channels at 800 MHz, sixteen at 500 MHz.
    struct {
        qint64 rate;
        qulonglong width;
    } rows[] = {{800000000, 0xFF}, {500000000, 0xFFFF}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rate);
        capture.setSampleRate(r.rate);
        capture.setSampleStore(&store);
        Spy progress(&capture, &LaCapture::UpdateCaptureProgress);
        Spy done(&capture, &LaCapture::ClearRunning);
        Spy width(&capture, &LaCapture::sig_UpdateDataWidth);
        capture.startCapture();
        // Created after the start, so anything emitted during startCapture() itself is not
        // recorded and tick[0] comes from the poll.
        Spy tick(&capture, &LaCapture::UpdateCaptureProgress);
        ASSERT_TRUE(waitFor(tick));
        EXPECT_EQ(tick[0][1].toInt(), 0x1000002);
        EXPECT_DOUBLE_EQ(tick[0][0].toDouble(), 1.0);
        EXPECT_TRUE(capture.isRunning());
        capture.stopCapture();
        capture.stopCapture(); // a second stop starts nothing more
        ASSERT_TRUE(waitFor(done));
        // Lets events still queued run, so that a second ClearRunning would be counted by the
        // check that follows.
        QCoreApplication::processEvents();
        EXPECT_EQ(done.size(), 1);
        ASSERT_EQ(width.size(), 1);
        EXPECT_EQ(width[0][0].toULongLong(), r.width);
        EXPECT_EQ(width[0][1].toULongLong(), 0u);
        // A zeroed buffer holds no records: only the closing sample.
        EXPECT_EQ(store.sampleCount(), 1u);
    }
}

TEST_F(LaCaptureTest, ClosingDuringACaptureStopsTheDeviceBeforeItsBufferGoes) {
    connectDevice();
    qputenv("VQ_SIM_FAST", "0");
    // On the heap so that the test can delete it in mid-capture; the fixture's own controller is
    // never started here.
    auto* running = new LaCapture(&owner);
    running->setVMIndex(slot);
    running->setSampleStore(&store);
    Spy progress(running, &LaCapture::UpdateCaptureProgress);
    SimLog sim;
    sim.clear(slot);
    running->startCapture();
    // Waiting for progress makes sure the capture is under way, and the slow simulation keeps it
    // from ending before the delete.
    ASSERT_TRUE(waitFor(progress));
    ASSERT_TRUE(running->isRunning());
    delete running;
    const std::string log = sim.log(slot);
    // The first read is compared with the last stop, because a stop logged before the read would
    // prove nothing about the closing.
    const size_t read = log.find("paReadThread "), stop = log.rfind("paStop\n");
    ASSERT_NE(read, std::string::npos) << log;
    ASSERT_NE(stop, std::string::npos) << log;
    EXPECT_GT(stop, read) << log;
}

TEST_F(LaCaptureTest, AbortBeforeTheEndKeepsTheConversionFromStarting) {
    capture.setSampleStore(&store);
    Spy done(&capture, &LaCapture::ClearRunning);
    Spy progress(&capture, &LaCapture::UpdateCaptureProgress);
    capture.startCapture();
    ASSERT_TRUE(waitFor(progress));
    capture.abortCapture(true);
    capture.stopCapture();
    // The condition is never true, so this simply waits 400 ms to give a wrongly started
    // conversion time to announce itself.
    sxatest::waitFor([] { return false; }, 400);
    EXPECT_TRUE(done.isEmpty());
}

} // namespace

TEST_F(LaCaptureTest, SingleLevelProgramTriggersWhereItsConditionFirstHolds) {
    // Channel 1 rises at 500 ns, channel 0 at 1000 ns; the scene repeats
    // every 4000 ns.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath("edge.vcd");
    {
        // The enclosing block closes the file, so its content is on disk before the simulation is
        // pointed at it.
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In the VCD text "!" names channel 0 and the quote character channel 1. The last time
        // mark, #4000, changes no value and only sets the length of the period.
        f.write("$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n$enddefinitions $end\n"
                "#0\n0!\n0\"\n#500\n1\"\n#1000\n1!\n#2000\n0!\n#3000\n0\"\n#4000\n");
    }
    qputenv("VQ_SIM_SCENE", vcd.toLocal8Bit());
    connectDevice();
    smallMemory();
    capture.setSampleRate(100000000);
    capture.setSampleStore(&store);

    // Stage 0: channel 0 rising while channel 1 is high.
    LA_TRIG_SETTING program;
    initEmptyTriggerSetting(&program);
    // The conditions are written between initEmptyTriggerSetting() and finishSingleLevelSetting(),
    // and the finished program is copied into the block before sendTriggerSetting() stores it.
    setTrigCode(program.words, 0, 0, kTrigRising);
    setTrigCode(program.words, 0, 1, kTrigHigh);
    finishSingleLevelSetting(&program);
    // Points into the controller's own block, so later writes through it, such as the new position
    // for the second capture, need no setter.
    TRIG* block = capture.triggerBlockPointer();
    block->triggerType = 2;
    std::memcpy(block->program, &program, sizeof program);
    capture.sendTriggerSetting();
    block->triggerPosition = 0;

    Spy done(&capture, &LaCapture::ClearRunning);
    Spy trig(&capture, &LaCapture::UpdateTrigCursorPos);
    capture.startCapture();
    // The result is kept and the variable unset before anything is asserted, since a failing
    // ASSERT returns and would leave the scene set for later tests.
    const bool finished = waitFor(done);
    qunsetenv("VQ_SIM_SCENE");
    ASSERT_TRUE(finished);
    ASSERT_EQ(trig.size(), 1);
    ASSERT_TRUE(trig[0][1].toBool());
    // Channel 1 has been high since 500 ns when channel 0 rises at 1000 ns, so the condition first
    // holds there: 1000000 ps.
    EXPECT_EQ(trig[0][0].toULongLong(), 1000000u); // ps

    // At 50 %: the first such edge once half the memory is filled.
    block->triggerPosition = 50;
    qputenv("VQ_SIM_SCENE", vcd.toLocal8Bit());
    Spy done2(&capture, &LaCapture::ClearRunning);
    Spy trig2(&capture, &LaCapture::UpdateTrigCursorPos);
    capture.startCapture();
    const bool finished2 = waitFor(done2);
    qunsetenv("VQ_SIM_SCENE");
    ASSERT_TRUE(finished2);
    ASSERT_EQ(trig2.size(), 1);
    const quint64 t = trig2[0][0].toULongLong();
    // The period is 4000000 ps, so whichever repetition triggers, the remainder must be that of
    // the rising edge.
    EXPECT_EQ(t % 4000000, 1000000u) << t;
    quint64 upTo = 0;
    // Strictly less, so unlike the count in the stored-program test this leaves out the trigger
    // sample itself.
    while (upTo < store.sampleCount() && *store.timestamps->constAt(upTo) < t)
        ++upTo;
    EXPECT_GE(upTo, 1u << 19);
    // The scene changes four times per period, at 500, 1000, 2000 and 3000 ns, and each change is
    // one sample, so the next matching edge is at most four samples away.
    EXPECT_LE(upTo, (1u << 19) + 4); // within one scene period of the half
}
