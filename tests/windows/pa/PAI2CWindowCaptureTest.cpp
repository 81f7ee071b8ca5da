// An I2C capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated bus's transfers with their times,
// between the window's start and stop rows.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "PAWindowKit.h"

#include <QLabel>

namespace {

class PAI2CWindowCapture : public pawindowkit::Fixture {};

TEST_F(PAI2CWindowCapture, ModelRowsAreTheSimulatedBusTransfers) {
    // Added as the user adds a page: the window takes its device and its
    // protocol on its own.
    main->show();
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1) << qPrintable(boxes.join('|'));
    window = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(window);
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(instance->param);
    I2CSettingsBlob& settings = static_cast<cI2CParam*>(instance->param)->blob();
    settings.stretchDetect = 1;
    settings.timeoutCheck = 1;
    settings.timeoutNs = 1000000;

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/i2c/sim_bus_records.txt");
    ASSERT_EQ(12u, expected.size());
    PADataModel* model = window->reportModel(0);
    // Start row, legend, the transfers.
    const quint64 whileRunning = 2 + expected.size();

    window->onCaptureStart();
    ASSERT_TRUE(
        pump(window, [&] { return window->isCaptureRunning() && model->recordCount() >= whileRunning; }));
    EXPECT_TRUE(window->refreshTimer()->isActive());
    window->statusBarPart()->UpdateStatusBar();
    EXPECT_TRUE(window->statusBarPart()->packetLabel()->text().startsWith("Packet: "))
        << window->statusBarPart()->packetLabel()->text().toStdString();
    EXPECT_NE(window->statusBarPart()->timeLabel()->text(), PASubWindowStatusBar::idleTimeText());

    window->onCaptureStopCheck();
    ASSERT_TRUE(pump(window, [&] { return !window->isCaptureRunning() && !window->isCaptureThreadAlive(); }));
    window->modelsPart()->refreshTables();
    window->statusBarPart()->UpdateStatusBar();

    // Start row, legend, the transfers, stop row: nothing more, nothing lost.
    ASSERT_EQ(quint64(model->rowCount()), whileRunning + 1);
    EXPECT_EQ(model->recordCount(), whileRunning + 1);
    EXPECT_EQ(window->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_NE(list->at(1)->kind, PAReportRecord::kKindInfo); // the legend
    EXPECT_EQ(list->at(whileRunning)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 2; i < whileRunning; ++i)
        got.push_back(i2ctest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);
    // Both tables read the one list.
    EXPECT_EQ(window->reportModel(1)->rowCount(), model->rowCount());
    // The packet count leaves out the start and stop rows.
    EXPECT_EQ(window->statusBarPart()->packetLabel()->text(),
              PASubWindowStatusBar::packetText(model->rowCount() - 2, 0));
}

} // namespace
