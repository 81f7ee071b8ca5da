// The PA window's status-bar texts: packet count with lost data, elapsed and
// remaining time, the states without device, idle and running.
#include "engine/foundation/DeviceRuntime.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// The count is the list's rows less the start row, less the stop row once the capture has ended,
// less the lost ones: 1000 - 1 - 3 = 996 while running, 1000 - 2 - 3 = 995 when stopped.
TEST(PAStatusTexts, PacketCount) {
    struct Case {
        const char* name;
        quint64 records;
        int lost;
        bool running;
        const char* text;
    } const cases[] = {
        {"running: start row not counted", 1000, 3, true, "Packet: 996 (E:3)"},
        {"no data lost still shows E:0", 1000, 0, true, "Packet: 999 (E:0)"},
        {"stopped: start and stop rows", 1000, 3, false, "Packet: 995 (E:3)"},
        {"empty list", 0, 0, true, "Packet:---"},
        {"only the start row", 1, 0, true, "Packet:---"},
        {"more lost rows than rows", 3, 5, false, "Packet:---"},
    };
    for (const Case& c : cases) {
        // The last case comes to 3 - 2 - 5 = -4, so the count is held in a signed type; zero and
        // anything below it both show as dashes.
        const qint64 n = PASubWindowStatusBar::packetCountOf(c.records, c.lost, c.running);
        EXPECT_EQ(PASubWindowStatusBar::packetText(n, c.lost), QString(c.text)) << c.name;
    }
}

// Times go in as milliseconds: 3725000 ms is 3725 s, which is 1 h 2 min 5 s. The remaining time is
// extrapolated from the elapsed time and the percentage used so far.
TEST(PAStatusTexts, Times) {
    EXPECT_EQ(PASubWindowStatusBar::formatHms(3725000), "01:02:05");
    EXPECT_EQ(PASubWindowStatusBar::formatHms(0), "00:00:00");
    EXPECT_EQ(PASubWindowStatusBar::formatHms(100ULL * 3600 * 1000), "100:00:00"); // hours do not wrap
    EXPECT_EQ(PASubWindowStatusBar::idleTimeText(), "00:00:00 / --:--:--");
    // Usage 0: the remaining time is 100 times the elapsed time.
    EXPECT_EQ(PASubWindowStatusBar::runningTimeText(1000, 0), "00:00:01 / 00:01:40");
    // 25 percent took 10 s, so 100 percent takes 40 s and 30 s remain.
    EXPECT_EQ(PASubWindowStatusBar::runningTimeText(10000, 25), "00:00:10 / 00:00:30");
    // Usage beyond 100 percent leaves zero, not a negative time.
    EXPECT_EQ(PASubWindowStatusBar::runningTimeText(10000, 120), "00:00:10 / 00:00:00");
}

class PAStatusBarTest : public pawindowkit::Fixture {};

TEST_F(PAStatusBarTest, WithoutDeviceIdleAndRunning) {
    auto* w = new PASubWindow(main.get());
    ASSERT_TRUE(w->statusBarPart()->packetLabel() && w->reportModel(0) && w->reportModel(1));
    // Both models view one record list, so rows appended through model 0 count for model 1 as
    // well.
    EXPECT_EQ(w->reportModel(1)->recordList(), w->reportModel(0)->recordList());
    EXPECT_EQ(w->statusBarPart()->packetLabel()->text(), "Packet:---");
    EXPECT_EQ(w->statusBarPart()->timeLabel()->text(), "---/---");

    // The first refresh replaces the text set at construction; the spaces around the slash tell
    // the two apart.
    w->statusBarPart()->UpdateStatusBar();
    EXPECT_EQ(w->statusBarPart()->packetLabel()->text(), "Packet:---");
    EXPECT_TRUE(w->statusBarPart()->packetLabel()->styleSheet().contains("rgb(255, 204, 153)"));
    EXPECT_EQ(w->statusBarPart()->timeLabel()->text(), "--- / ---");

    int slot = 32;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    w->deviceSlot[0] = quint32(slot);
    w->statusBarPart()->UpdateStatusBar();
    EXPECT_EQ(w->statusBarPart()->packetLabel()->text(), "Packet:---");
    EXPECT_TRUE(w->statusBarPart()->packetLabel()->styleSheet().contains("rgb(204, 255, 204)"));
    EXPECT_EQ(w->statusBarPart()->timeLabel()->text(), "00:00:00 / --:--:--"); // before the first capture

    // The records are blank and none is marked as a start or stop row: the packet count goes by
    // the number of rows and the running flag, not by their content.
    PAReportRecord r;
    for (int i = 0; i < 1000; ++i)
        w->reportModel(0)->recordList()->append(&r);
    // The running flag is the one the worker's SetRunning/ClearRunning set;
    // the running time text needs a worker and is checked by the capture test.
    w->session()->setDataLostCount(3);
    w->SetCaptureRunning();
    w->statusBarPart()->UpdateStatusBar();
    EXPECT_EQ(w->statusBarPart()->packetLabel()->text(), "Packet: 996 (E:3)");
    w->ClearCaptureRunning();
    w->statusBarPart()->UpdateStatusBar();
    EXPECT_EQ(w->statusBarPart()->timeLabel()->text(),
              "00:00:00 / --:--:--"); // no worker: the stored text stays
    // No stop row was appended; clearing the flag alone takes one more off the count.
    EXPECT_EQ(w->statusBarPart()->packetLabel()->text(), "Packet: 995 (E:3)");

    w->statusBarPart()->showSearchState(2, "Not found");
    EXPECT_FALSE(w->statusBarPart()->searchLabel()->isHidden());
    EXPECT_TRUE(w->statusBarPart()->searchLabel()->styleSheet().contains("rgb(255, 153, 104)"));
    w->statusBarPart()->showSearchState(0, QString());
    EXPECT_TRUE(w->statusBarPart()->searchLabel()->isHidden());
    // The bar's value is a percentage, 250 of 1000 being 25, while its text carries the raw count.
    w->statusBarPart()->showHideProgress(true, 250, 1000);
    EXPECT_FALSE(w->statusBarPart()->hideItemsBar()->isHidden());
    EXPECT_EQ(w->statusBarPart()->hideItemsBar()->value(), 25);
    EXPECT_EQ(w->statusBarPart()->hideItemsBar()->format(), "Hide Items: 250");
    // The bar hides once the count reaches the total, even though the first argument still asks
    // for it to be shown.
    w->statusBarPart()->showHideProgress(true, 1000, 1000); // all examined
    EXPECT_TRUE(w->statusBarPart()->hideItemsBar()->isHidden());
    delete w;
}

// A model's rowCount is what it has announced to its views, which lags behind the shared list
// until a refresh finds dataDirty set.
TEST_F(PAStatusBarTest, RefreshAnnouncesNewRowsToBothModels) {
    auto* w = new PASubWindow(main.get());
    w->modelsPart()->SetModel();
    PAReportRecord r;
    for (int i = 0; i < 10; ++i)
        w->reportModel(0)->recordList()->append(&r);
    // The rows went straight into the list, so the test sets the flag by hand to drive both
    // outcomes.
    w->dataDirty = false;
    w->modelsPart()->UpdateDataModelUI();
    EXPECT_EQ(w->reportModel(0)->rowCount(), 0); // nothing changed, nothing refreshed
    int stats = 0;
    QObject::connect(w, &PASubWindow::sig_UpdateStatistics, [&] { ++stats; });
    w->dataDirty = true;
    w->modelsPart()->UpdateDataModelUI();
    EXPECT_EQ(w->reportModel(0)->rowCount(), 10);
    EXPECT_EQ(w->reportModel(1)->rowCount(), 10);
    // One refresh serves both models and emits the statistics signal once, not once per model.
    EXPECT_EQ(stats, 1);
    w->modelsPart()->SetModel(); // a new capture starts empty
    EXPECT_EQ(w->reportModel(0)->lockedRecordCount(), 0u);
    EXPECT_EQ(w->reportModel(1)->rowCount(), 0);
    delete w;
}

} // namespace
