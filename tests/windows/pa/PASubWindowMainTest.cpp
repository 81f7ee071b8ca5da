// The PA window as the main window drives it, on the simulated instrument:
// the protocol list of each model family, hiding items while an I2C capture
// runs, and a lost instrument found again with the window's records kept.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PASubWindow.h"
#include "platform/devrt/VqLARun.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QTableView>

#include <cstring>

namespace {

// Drives a PASubWindow through the calls that its main window, its timer and the user would make,
// on a simulated instrument, and checks the state that results. Protocol lists are compared with
// what the connected device reports, and hiding during a capture is compared with filtering the
// finished list. The instrument, its slots and the environment settings live outside the window,
// so the order is connect or attach first, then choose the protocol, then capture. Slot numbers
// below 32 are real slots, and 32 in deviceSlot means that no device is held.
class PASubWindowMainTest : public pawindowkit::Fixture {
protected:
    PASubWindowMainTest() { refreshTablesWhilePumping = true; }

    // A window on the simulated instrument with the I2C protocol chosen.
    void makeI2CWindow() {
        window = new PASubWindow(main.get());
        // A fatal failure inside a called helper only returns from that helper. The wrapper turns
        // it into a return from here too, so no protocol is chosen on a window without an
        // instrument.
        ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
        ASSERT_EQ(1, window->protocolInstance()->selectProtocol(100));
    }
    // The device's own entries (code, name).
    static QList<QPair<int, QString>> deviceEntries(int slot) {
        // Asks the runtime for the count, then for one entry per index. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        QList<QPair<int, QString>> list;
        qint32 n = 0;
        EXPECT_TRUE(getDeviceInfo(slot, VQLA_INFO_PROTOCOL_COUNT, &n));
        for (qint32 i = 0; i < n; ++i) {
            DEVICE_PROTOCOL_ENTRY e;
            // The entry is both question and answer: it is cleared first, then index tells the
            // runtime which protocol to fill in.
            std::memset(&e, 0, sizeof e);
            e.index = i;
            EXPECT_TRUE(getDeviceInfo(slot, VQLA_INFO_PROTOCOL_ENTRY, &e));
            list.append({e.code, QString::fromUtf8(e.name)});
        }
        return list;
    }
    // Null settings give an empty list, because the loop tests s before it asks for the count.
    static QList<QPair<int, QString>> listOf(const PAProtocolSettings* s) {
        QList<QPair<int, QString>> list;
        for (int i = 0; s && i < s->count(); ++i)
            list.append({s->code(i), s->protocolName(i)});
        return list;
    }
};

using Entries = QList<QPair<int, QString>>;

// The list keeps the device's order and appends an extra entry for 100 (I2C) and for 125 (I3C)
// when the device offers them. With I3C before I2C the extras still come as 0x1100578, then
// 0x11005AA. A list with neither, such as LTPI and SPI, gets no extra.
TEST(PAProtocolList, FixedNamesExtrasAndTheNeverListedCode) {
    const struct {
        const char* name;
        Entries device, expected;
    } cases[] = {
        {"I2C gets its MCTP entry at the end",
         {{100, "I2C"}, {101, "SPI"}},
         {{100, "I2C"}, {101, "SPI"}, {0x1100578, "MCTP over SMBus/I2C"}}},
        {"an MCTP code the device offers is listed once, under the fixed name",
         {{0x1100578, "MCTP"}, {100, "I2C"}},
         {{0x1100578, "MCTP over SMBus/I2C"}, {100, "I2C"}}},
        {"I3C gets the MCTP over I3C entry", {{125, "I3C"}}, {{125, "I3C"}, {0x11005AA, "MCTP over I3C"}}},
        {"both extras, in table order",
         {{125, "I3C"}, {100, "I2C"}},
         {{125, "I3C"}, {100, "I2C"}, {0x1100578, "MCTP over SMBus/I2C"}, {0x11005AA, "MCTP over I3C"}}},
        {"LTPI by its code whatever the device calls it",
         {{0x210060E, "LinkTP"}, {101, "SPI"}},
         {{0x210060E, "LTPI"}, {101, "SPI"}}},
        {"the never-listed code is left out",
         {{0x11005DC, "X"}, {101, "SPI"}, {0x11005DC, "Y"}},
         {{101, "SPI"}}},
        {"nothing offered", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PASubWindow::protocolListOf(c.device), c.expected) << c.name;
}

TEST_F(PASubWindowMainTest, ProtocolListOfEachModelFamily) {
    // A demo model of each family (1xx, 2xx, 27x, 3xx, 4xx).
    for (const int model : {131, 201, 271, 302, 402}) {
        SCOPED_TRACE(model);
        unsigned family = 0;
        quint32 defaultProtocol = 0;
        ASSERT_TRUE(lookupModelFamily(quint32(model), &family, &defaultProtocol));
        // The family is made current before the window is built and the device connected, so both
        // start out under the model being tested.
        setCurrentModelFamily(family);
        window = new PASubWindow(main.get());
        int slot = 32;
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, model, family));
        // The slot is written straight into the window, which then counts as connected without
        // going through its own connection code.
        window->deviceSlot[0] = quint32(slot);
        ASSERT_TRUE(window->isLAPodConnected());

        EXPECT_TRUE(window->applyDeviceCapabilities()); // I2C is offered
        const Entries device = deviceEntries(slot);
        const Entries got = listOf(window->protocolSettings());
        EXPECT_EQ(got, PASubWindow::protocolListOf(device));
        // The simulated instrument offers I2C and I3C, and the runtime adds LTPI.
        ASSERT_GE(got.size(), 3);
        EXPECT_EQ(got.at(got.size() - 2), qMakePair(0x1100578, QString("MCTP over SMBus/I2C")));
        EXPECT_EQ(got.last(), qMakePair(0x11005AA, QString("MCTP over I3C")));
        // Exactly the two MCTP entries are added, so the device offers neither of them itself and
        // none of its entries was dropped.
        EXPECT_EQ(got.size(), device.size() + 2);
        // LTPI is searched by name, because only the last two positions of the list are pinned
        // down here.
        bool ltpi = false;
        for (const auto& e : got)
            ltpi = ltpi || e.second == "LTPI";
        EXPECT_TRUE(ltpi);
        EXPECT_EQ(window->protocolCode, 100);
        EXPECT_EQ(window->statusBarPart()->protocolLabel()->text(), "I2C");

        // A protocol the device no longer offers gives way to the first one.
        window->protocolCode = 0x11005DC;
        EXPECT_TRUE(window->applyDeviceCapabilities());
        EXPECT_EQ(window->protocolCode, got.first().first);
        ASSERT_TRUE(window->protocolInstance()->row());
        EXPECT_EQ(window->protocolInstance()->row()->ProtocolCode, 100);
        // Its settings are stored with the window's memory defaults.
        const auto* blob = static_cast<const quint8*>(window->protocolSettings()->paramBlob(100));
        ASSERT_TRUE(blob);
        qint32 percent = 0;
        // The value is copied out bytewise, since a plain byte pointer promises no alignment for a
        // qint32.
        std::memcpy(&percent, blob + 88, 4);
        EXPECT_EQ(blob[84], 1);
        EXPECT_EQ(percent, 50);
        EXPECT_EQ(blob[28], 0);

        // The slot is given back before the next model connects, so the five turns do not pile up
        // devices. Clearing window leaves the fixture no pointer to the deleted object.
        disconnectDeviceSlot(slot, 0);
        delete window;
        window = nullptr;
    }
}

TEST_F(PASubWindowMainTest, EnvironmentChangesSampleRateAndTitle) {
    makeI2CWindow();
    ASSERT_TRUE(setEnvSetting(20, 2));
    // Storing the setting is one step and telling the window which setting changed is another. The
    // new limit must reach both report models.
    window->applyEnvSettings({20});
    EXPECT_EQ(window->reportModel(0)->rawByteLimit(), 24);
    EXPECT_EQ(window->reportModel(1)->rawByteLimit(), 24);

    std::vector<char> blob(40960, 0);
    const int n = window->protocolInstance()->getParamBlob(blob.data(), 40960);
    // The rate occupies bytes 16 to 23 of the blob, so at least 24 bytes must have been delivered
    // before it is overwritten.
    ASSERT_GE(n, 24);
    const quint64 rate = 123456789;
    std::memcpy(blob.data() + 16, &rate, 8);
    ASSERT_TRUE(window->protocolInstance()->setParamBlob(blob.data()));
    EXPECT_EQ(window->sampleRate(), qint64(rate));

    // Only the part after the last slash enters the title, and the modified mark follows it:
    // "a/b/c.SXW" ends as "c.SXW*".
    window->setFileName(QStringLiteral("a/b/c.SXW"), 0);
    window->setModified(true);
    EXPECT_EQ(window->titleText(), "Protocol Analyzer-c.SXW*");
}

TEST_F(PASubWindowMainTest, HidingWhileAnI2CCaptureRunsMatchesFilteringTheFinishedList) {
    makeI2CWindow();
    PAProtocolInstance* instance = window->protocolInstance();
    static_cast<cI2CParam*>(instance->param)->blob().timeoutCheck = 1;
    // The filter is written into the protocol's own blob, past the panel, so nothing is hidden
    // until applyFilter() below starts the work.
    I2CFilterBlob& f = static_cast<cI2CFilter*>(instance->filter)->blob();
    f.header.enable = 1;
    f.address7On = 1;
    f.address7 = 0x50;
    PAFilterModel* filter = window->filterModel(0);
    ASSERT_TRUE(filter);

    window->onCaptureStart();
    EXPECT_EQ(window->tableView(0)->model(), filter);
    // Hiding starts before the records are in, so the worker has to follow a list that is still
    // growing. Applied after the stop, it would test just the finished list.
    filter->applyFilter(); // what the filter panel's Apply does
    PADataModel* model = window->reportModel(0);
    ASSERT_TRUE(pump([&] { return window->isCaptureRunning() && model->recordCount() >= 14; }));
    window->onCaptureStopCheck();
    // The running flag and the thread end separately. The record count is final once both are
    // done, and the next wait compares against that count.
    ASSERT_TRUE(pump([&] { return !window->isCaptureRunning() && !window->isCaptureThreadAlive(); }));
    ASSERT_TRUE(pump([&] {
        return filter->hideRowsExamined() == int(model->recordCount()) &&
               !window->statusBarPart()->hideItemsBar()->isVisible();
    }));
    window->modelsPart()->refreshTables();
    window->statusBarPart()->UpdateStatusBar();

    // Filtering the finished list: row 0 and the rows the protocol keeps.
    std::vector<int> expected;
    for (int r = 0; r < int(model->recordCount()); ++r)
        if (r == 0 || instance->matchRecord(r, 0))
            expected.push_back(r);
    // Row 0 is kept without asking the filter, so a size of 1 would mean that it matched nothing.
    // Together with the next check this proves that the filter both keeps and hides rows.
    ASSERT_GT(expected.size(), 1u);
    ASSERT_LT(expected.size(), size_t(model->recordCount())); // some are hidden
    ASSERT_EQ(filter->rowCount(), int(expected.size()));
    // Comparing source rows one by one checks the order too, which equal counts would not show.
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(filter->mapToSource(filter->index(i, 0)).row(), expected[size_t(i)]);
    // The table shows the copies: the same texts as the full list's rows.
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(filter->index(i, 2).data().toString(),
                  model->index(expected[size_t(i)], 2).data().toString());

    filter->clearFilter();
    EXPECT_EQ(filter->rowCount(), int(model->recordCount()));
}

TEST_F(PASubWindowMainTest, ALostInstrumentIsFoundAgainAndTheRecordsStay) {
    ASSERT_TRUE(setEnvSetting(10, 1));
    makeI2CWindow();
    ASSERT_TRUE(window->applyDeviceCapabilities());
    PADataModel* model = window->reportModel(0);
    window->onCaptureStart();
    ASSERT_TRUE(pump([&] { return window->isCaptureRunning() && model->recordCount() >= 10; }));
    const int slot = int(window->deviceSlot[0]);
    // The timer has to be active although its own ticks are detached, because onStatusTimer() does
    // nothing once the timer is stopped. Ticks then come from the direct calls below, with no
    // dependence on real time.
    window->startStatusTimer();
    sxatest::detachTimer(window->statusTimer(), window); // the test's ticks only

    QLibrary sim(deviceRuntimeFileName());
    // The function is looked up by name in the runtime library that is loaded. decltype takes its
    // signature from the header without needing the symbol at link time.
    auto setLost = reinterpret_cast<decltype(&::simTestSetSlotLost)>(sim.resolve("simTestSetSlotLost"));
    ASSERT_TRUE(setLost);
    setLost(slot, -5);

    // The check ends the capture, keeps what it recorded and frees the slot.
    window->onStatusTimer();
    EXPECT_EQ(window->deviceSlot[0], 32u);
    EXPECT_FALSE(window->isCaptureRunning());
    // The capture thread may outlive the running flag, so the count to be kept is read after the
    // thread has ended.
    ASSERT_TRUE(pump([&] { return !window->isCaptureThreadAlive(); }));
    const quint64 kept = model->recordCount();
    EXPECT_GE(kept, 10u);
    EXPECT_EQ(window->reconnectSerial[0], "VQSIM0001");
    EXPECT_TRUE(window->statusTimer()->isActive());

    // Two ticks of grace, then the instrument with that serial is taken again.
    for (int tick = 0; tick < 3 && window->deviceSlot[0] >= 32; ++tick)
        window->onStatusTimer();
    ASSERT_LT(window->deviceSlot[0], 32u);
    EXPECT_EQ(callPaIsConnectDev(int(window->deviceSlot[0])), 1);
    EXPECT_EQ(window->deviceSerial[0], "VQSIM0001");
    EXPECT_EQ(model->recordCount(), kept);
    ASSERT_TRUE(window->protocolSettings());
    EXPECT_GE(window->protocolSettings()->indexOf(100), 0);
    EXPECT_EQ(window->protocolCode, 100);
    EXPECT_TRUE(window->statusTimer()->isActive());

    // A stale tick of a stopped timer does nothing.
    window->stopStatusTimer();
    // The instrument is lost once more, so a tick that was acted on would set the slot to 32. It
    // stays below 32 because the timer was stopped first.
    setLost(int(window->deviceSlot[0]), -5);
    window->onStatusTimer();
    EXPECT_LT(window->deviceSlot[0], 32u);
}

} // namespace

namespace {

TEST_F(PASubWindowMainTest, ViewsDetachedForALoadComeBack) {
    makeI2CWindow();
    window->modelsPart()->SetModel();
    QTableView* table = window->tableView(0);
    ASSERT_EQ(table->model(), window->filterModel(0));

    // No load followed: the window's activation gives the models back.
    window->refreshOnActivation();
    EXPECT_EQ(table->model(), nullptr);
    window->setActive(true, true, false);
    EXPECT_EQ(table->model(), window->filterModel(0));

    // A finished load with nothing loaded says so and shows the tables again.
    window->refreshOnActivation();
    EXPECT_FALSE(window->finishReload());
    EXPECT_EQ(table->model(), window->filterModel(0));

    // A loaded body is finished once.
    window->refreshOnActivation();
    window->setFileName(QStringLiteral("x/y.SXW"), 0);
    // The flag is set by hand in place of a load job. finishReload() returns true and clears it,
    // which is why the second call at the end returns false.
    window->bodyLoaded = true;
    EXPECT_TRUE(window->finishReload());
    EXPECT_FALSE(window->bodyLoaded);
    EXPECT_EQ(table->model(), window->filterModel(0));
    EXPECT_EQ(window->tableView(1)->model(), window->filterModel(1));
    EXPECT_EQ(window->filterModel(0)->headerData(1, Qt::Horizontal).toString(),
              window->reportModel(0)->headerData(1, Qt::Horizontal).toString());
    EXPECT_FALSE(window->finishReload());
}

TEST_F(PASubWindowMainTest, ProtocolDialogRunsOnlyWithADeviceAndHidingGoesOn) {
    makeI2CWindow();
    ASSERT_TRUE(window->applyDeviceCapabilities());
    window->modelsPart()->SetModel();
    int shown = 0;
    // The hook takes the place of running the dialog and returns its result. It is the one point
    // where the state during the dialog can be checked.
    window->protocolDialogHook = [&](QDialog*) {
        ++shown;
        EXPECT_TRUE(window->isProtocolDialogOpen());
        EXPECT_FALSE(window->filterModel(0)->hasHideWorker()); // off the protocol while it may change
        return int(QDialog::Rejected);
    };
    // A hide worker must exist beforehand, otherwise its absence inside the hook would prove
    // nothing.
    window->filterModel(0)->applyFilter();
    window->onProtocolSetting();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->isProtocolDialogOpen());
    EXPECT_TRUE(window->filterModel(0)->hasHideWorker()); // hiding again
    EXPECT_EQ(window->protocolCode, 100);

    const quint32 slot = window->deviceSlot[0];
    // With 32 in the slot the request is dropped before the hook runs, so shown stays 1. The real
    // slot goes back afterwards, since the device is still connected on it.
    window->deviceSlot[0] = 32;
    window->onProtocolSetting();
    EXPECT_EQ(shown, 1);
    window->deviceSlot[0] = slot;
}

} // namespace
