// The Device List dialog on the simulated instrument: the models it lists and
// leaves out, in-use rows and the Connect/Disconnect text, a disconnect and
// the refresh after it, the set-up of connect-only and the Protocol Select
// step of connect-and-choose.
#include "subwindow/PADeviceDlg.h"

#include "app/SXAMainWindow.h"
#include "engine/core/DeviceManager.h"
#include "engine/foundation/DeviceRuntime.h"
#include "platform/devrt/VqLARun.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/pa/framework/PAProtocolDlg.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLibrary>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Fixture for the dialog tests. Each test calls start() with its own number of instruments, which
// loads the runtime, resolves the simulation's test functions and creates the main window. Tests
// then change the simulated devices behind the program's back and look at what the dialog and the
// window make of it.
class DeviceList : public MainWindowFixture {
protected:
    // Left empty so that the base set-up doesn't run before the test has named its instruments;
    // start() calls EnvFixture::SetUp() itself.
    void SetUp() override {}
    // realDevices simulated instruments; the demo list is the built-in one
    // unless `demo` names others.
    void start(int realDevices, std::vector<int> demo = {}) {
        // Set before the runtime is bound, so that the count is in place when the library is
        // loaded.
        qputenv("VQ_SIM_REAL_DEVICES", QByteArray::number(realDevices));
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        // Opens the file the bound runtime came from, so the functions resolved below act on the
        // same simulation the program uses and not on a second copy.
        sim.setFileName(deviceRuntimeFileName());
        ASSERT_TRUE(sim.load());
        reset = resolve<decltype(&::simTestReset)>("simTestReset");
        setRealModel = resolve<decltype(&::simTestSetRealModel)>("simTestSetRealModel");
        setDemoModels = resolve<decltype(&::simTestSetDemoModels)>("simTestSetDemoModels");
        setUsed = resolve<decltype(&::simTestSetDeviceUsed)>("simTestSetDeviceUsed");
        callLog = resolve<decltype(&::simTestCallLog)>("simTestCallLog");
        ASSERT_TRUE(reset && setRealModel && setDemoModels && setUsed && callLog);
        // Reset comes before the demo list, so that it clears what an earlier test left and can't
        // undo the list set next.
        reset();
        if (!demo.empty())
            setDemoModels(demo.data(), int(demo.size()));
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
    }
    // The order matters. The dialog hook is static and would outlast the test with references to
    // its locals, so it goes first. The window goes, and pending events are delivered, while the
    // runtime is still bound. The reset is guarded because start() may have stopped before
    // resolving it.
    void TearDown() override {
        PADeviceDlg::setTestHook(nullptr);
        main.reset();
        QCoreApplication::processEvents();
        if (reset)
            reset();
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
        EnvFixture::TearDown();
    }
    // Gives null for a name the library doesn't export, which the assertion in start() catches.
    template <class F> F resolve(const char* name) { return reinterpret_cast<F>(sim.resolve(name)); }

    static QStringList row(const PADeviceDlg& dlg, int r) {
        QStringList texts;
        // A cell without an item reads as "-", so it shows as a mismatch in the comparison instead
        // of crashing the test.
        for (int c = 0; c < 3; ++c)
            texts << (dlg.deviceTable->item(r, c) ? dlg.deviceTable->item(r, c)->text() : QString("-"));
        return texts;
    }
    QString logOf(int slot) {
        // The first call, without a buffer, only asks for the length. One byte is added for the
        // terminator, so a log of 20 characters gets a buffer of 21.
        QByteArray text(callLog(slot, nullptr, 0) + 1, '\0');
        callLog(slot, text.data(), text.size());
        return QString::fromUtf8(text.constData());
    }

    QLibrary sim;
    // Null until start() resolves them; TearDown relies on that for the reset.
    decltype(&::simTestReset) reset = nullptr;
    decltype(&::simTestSetRealModel) setRealModel = nullptr;
    decltype(&::simTestSetDemoModels) setDemoModels = nullptr;
    decltype(&::simTestSetDeviceUsed) setUsed = nullptr;
    decltype(&::simTestCallLog) callLog = nullptr;
};

TEST_F(DeviceList, ListsTheInstrumentsAndDemoModelsAndLeavesOutTheHiddenModels) {
    // Codes at both edges of the hidden ranges: demo 120..122 and 320..334,
    // real 304 and 305.
    start(4, {119, 120, 121, 122, 123, 200, 320, 331, 334, 335});
    // The models change after start() has scanned, so the dialog must look at the devices itself.
    // Instruments 1 and 2 get hidden codes and drop out, 0 and 3 stay. Of the ten demo codes 119,
    // 123, 200 and 335 stay, which makes six rows.
    setRealModel(1, 305);
    setRealModel(2, 304);
    setRealModel(3, 280);
    PADeviceDlg dlg(true, nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Device List");
    EXPECT_EQ(dlg.deviceTable->horizontalHeaderItem(0)->text(), "Device");
    EXPECT_EQ(dlg.deviceTable->horizontalHeaderItem(1)->text(), "Serial Number");
    EXPECT_EQ(dlg.deviceTable->horizontalHeaderItem(2)->text(), "Status");
    EXPECT_EQ(dlg.size(), QSize(512, 243));

    // Instruments come first, then the demo models in the order given. Serials belong to the slot,
    // not the row: slot 3 is VQSIM0004 though it stands in row 1. A code without a known name is
    // still listed, as "Unknown".
    const struct {
        int code;
        const char* model;
        const char* serial;
    } listed[] = {
        {131, "SX475B", "VQSIM0001"},  {280, "NV527E", "VQSIM0004"}, {119, "Unknown", "Demo Mode"},
        {123, "Unknown", "Demo Mode"}, {200, "KV815B", "Demo Mode"}, {335, "Unknown", "Demo Mode"},
    };
    const int n = int(sizeof listed / sizeof *listed);
    // Fatal on purpose, as the loop below indexes both the table and the device list up to n.
    ASSERT_EQ(dlg.deviceTable->rowCount(), n);
    ASSERT_EQ(dlg.devices().size(), n);
    for (int r = 0; r < n; ++r) {
        SCOPED_TRACE(listed[r].code);
        EXPECT_EQ(row(dlg, r), QStringList({listed[r].model, listed[r].serial, "Ready"}));
        EXPECT_EQ(dlg.devices()[r].info.modelCode, listed[r].code);
        EXPECT_FALSE(dlg.devices()[r].inUse);
    }
    // Nothing in use: row 0 is selected, and the button connects.
    EXPECT_EQ(dlg.deviceTable->selectedItems().value(0)->row(), 0);
    EXPECT_EQ(dlg.connectButton->text(), "Connect");
    EXPECT_EQ(dlg.refreshTimer()->interval(), PADeviceDlg::kRefreshMs);
    EXPECT_TRUE(dlg.refreshTimer()->isActive());
}

TEST_F(DeviceList, InUseRowsSwitchTheButtonAndADisconnectShowsReadyAfterTheRefresh) {
    start(3);
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    const quint32 slot = w->deviceSlot[0];
    // Slots run from 0 to 31; 32 means the window holds no instrument, as the check after the
    // disconnect shows.
    ASSERT_LT(slot, 32u);
    ASSERT_EQ(w->deviceSerial[0], "VQSIM0001");
    setUsed(2, 1); // held by another program
    PADeviceDlg dlg(false, w->mdiFrame());
    EXPECT_EQ(row(dlg, 0), QStringList({"SX475B", "VQSIM0001", "In use"}));
    EXPECT_EQ(row(dlg, 1), QStringList({"SX475B", "VQSIM0002", "Ready"}));
    EXPECT_EQ(row(dlg, 2), QStringList({"SX475B", "VQSIM0003", "In use"}));
    // Rows 0 and 2 are both in use. The first of them is preselected, so the dialog opens offering
    // Disconnect.
    EXPECT_EQ(dlg.firstInUseRow(), 0);
    EXPECT_EQ(dlg.deviceTable->selectedItems().value(0)->row(), 0);
    EXPECT_EQ(dlg.connectButton->text(), "Disconnect");
    dlg.deviceTable->selectRow(1);
    EXPECT_EQ(dlg.connectButton->text(), "Connect");
    dlg.deviceTable->selectRow(2);
    EXPECT_EQ(dlg.connectButton->text(), "Disconnect");

    // Disconnecting the window's instrument leaves the dialog open.
    // It waits for the runtime to let go, not a fixed second.
    dlg.deviceTable->selectRow(0);
    QElapsedTimer took;
    took.start();
    dlg.connectButton->click();
    // The click returns only when the disconnect is through, so the time covers the whole wait.
    // Staying under three quarters of the limit shows that it ended on the release and didn't run
    // out.
    EXPECT_LT(took.elapsed(), PADeviceDlg::kDisconnectWaitMs * 3 / 4);
    EXPECT_EQ(w->deviceSlot[0], 32u);
    EXPECT_FALSE(isDeviceSlotTaken(int(slot)));
    EXPECT_EQ(dlg.result(), 0);
    // Read straight after the click with no events run by the test, so the disconnect must refresh
    // the row itself and not leave it to the timer.
    EXPECT_EQ(row(dlg, 0).at(2), "Ready");
    EXPECT_EQ(dlg.connectButton->text(), "Connect");

    // The other program lets go: the timer's refresh shows it.
    setUsed(2, 0);
    EXPECT_TRUE(sxatest::waitFor([&] { return row(dlg, 2).at(2) == "Ready"; }, 10000));
}

// Disconnect on a row another program holds: the window keeps its own
// instrument and nothing waits for the other one to go.
TEST_F(DeviceList, DisconnectOnARowHeldElsewhereKeepsTheWindowsInstrument) {
    start(2);
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    const quint32 slot = w->deviceSlot[0];
    ASSERT_LT(slot, 32u);
    setUsed(1, 1);
    // Both modes run against the same window, so the second pass also depends on the first having
    // left its instrument alone.
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "connect and choose" : "connect only");
        PADeviceDlg dlg(choose, w->mdiFrame());
        dlg.deviceTable->selectRow(1);
        ASSERT_EQ(dlg.connectButton->text(), "Disconnect");
        QElapsedTimer took;
        took.start();
        dlg.connectButton->click();
        // Slot 1 stays in use for the whole test, so waiting for its release would use up the full
        // limit and fail here.
        EXPECT_LT(took.elapsed(), PADeviceDlg::kDisconnectWaitMs * 3 / 4);
        EXPECT_EQ(w->deviceSlot[0], slot);
        EXPECT_EQ(w->deviceSerial[0], "VQSIM0001");
        EXPECT_TRUE(isDeviceSlotTaken(int(slot)));
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_EQ(row(dlg, 0).at(2), "In use");
        EXPECT_EQ(row(dlg, 1).at(2), "In use");
    }
}

TEST_F(DeviceList, ConnectOnlySetsTheInstrumentToNeutralLaSettings) {
    start(2);
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    const quint32 former = w->deviceSlot[0];
    // Any code other than the neutral one would do; it makes the change to 0x0110041A visible.
    w->protocolCode = 100;
    PADeviceDlg dlg(false, w->mdiFrame());
    dlg.deviceTable->selectRow(1);
    ASSERT_EQ(dlg.connectButton->text(), "Connect");
    dlg.connectButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const quint32 slot = w->deviceSlot[0];
    ASSERT_LT(slot, 32u);
    EXPECT_EQ(w->deviceSerial[0], "VQSIM0002");
    EXPECT_EQ(w->protocolCode, 0x0110041A);
    // The window moved: its former slot is given back.
    EXPECT_FALSE(isDeviceSlotTaken(int(former)));
    const QString log = logOf(int(slot));
    // Keeps only what follows the connect to slot 1, so earlier calls in the log don't count. The
    // connect line itself is then dropped, since its other arguments aren't under test.
    const int from = log.indexOf("paConnectDev 1,");
    ASSERT_GE(from, 0) << log.toStdString();
    QStringList calls = log.mid(from).split('\n', Qt::SkipEmptyParts);
    calls.removeFirst();
    // The whole list is compared, so an extra, missing or reordered call fails. 17826842 is
    // 0x0110041A in decimal, the same code the window now carries.
    EXPECT_EQ(calls, QStringList({"paSetWatchDog 1", "paSetWatchDog 0", "paSelectProtocol 17826842",
                                  "paSetWatchDog 1", "paSetLAThresholdEx 1600,0", "paSetSampleRate 200000000",
                                  "paSetTimeOutValue 500"}));
}

// The PA window's Device List connects row 1 and runs its Protocol Select,
// which the user accepts or declines.
void connectAndChoose(SXAMainWindow* main, bool accept) {
    main->onAddPA_triggered();
    // The page just added is the last subwindow.
    auto* w = qobject_cast<PASubWindow*>(main->subWindowAt(main->subWindowCount() - 1));
    ASSERT_TRUE(w);
    // Switched on beforehand so that the check at the end can tell whether the choice ended it.
    main->deviceManager()->demo = true;
    bool opened = false;
    // Answers in place of the user and notes whether the dialog offered really was the Protocol
    // Select.
    w->protocolDialogHook = [&](QDialog* d) {
        opened = qobject_cast<PAProtocolDlg*>(d) != nullptr;
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
    // Neither Accepted nor Rejected, so a hook that never ran fails the comparison below.
    int result = -1;
    // Takes the place of the user in the Device List. The click runs the protocol hook inside it,
    // so the dialog's result is already settled when it is read on the next line.
    PADeviceDlg::setTestHook([&](PADeviceDlg& dlg) {
        dlg.deviceTable->selectRow(1);
        dlg.connectButton->click();
        result = dlg.result();
        return result;
    });
    w->onConnectDevice();
    // The hook refers to locals of this function, while the window lives on after it returns.
    w->protocolDialogHook = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Expected in both cases: declining the protocol rejects the dialog but leaves the window
    // connected to the new instrument.
    EXPECT_EQ(w->deviceSerial[0], "VQSIM0002");
    EXPECT_LT(w->deviceSlot[0], 32u);
    // Only an accepted choice ends the demo mode.
    EXPECT_EQ(main->deviceManager()->demo, !accept);
}

TEST_F(DeviceList, ConnectAndChooseRunsProtocolSelectAndAcceptsWithIt) {
    start(2);
    connectAndChoose(main.get(), true);
}

TEST_F(DeviceList, ConnectAndChooseRejectsWhenTheProtocolChoiceIsDeclined) {
    start(2);
    connectAndChoose(main.get(), false);
}

} // namespace
