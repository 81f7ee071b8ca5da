// A PMBus capture in a real PA window on the simulated instrument: the
// report shows exactly the simulated frames between the window's start and
// stop rows, the Detail pane explains a READ_VOUT answer and the statistics
// count the frames by address.
#include "tests/windows/pa/PAWindowKit.h"
#include "PMBusSupport.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "windows/pa/PADataModel.h"

namespace {

class PMBusWindowCapture : public pawindowkit::Fixture {};

TEST_F(PMBusWindowCapture, ReportRowsAreTheSimulatedFrames) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kPMBusProtocolCode));
    window->protocolCode = kPMBusProtocolCode;
    static_cast<cPMBusParam*>(instance->param)->blob().pecCheck = 1;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kPMBusProtocolCode);
    store->ensureEntry(kPMBusProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/pmbus/sim_bus_records.txt");
    ASSERT_EQ(17u, expected.size());
    PADataModel* model = window->reportModel(0);
    // A frame is written when the next one starts: the last one at the stop.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, expected.size(), false));

    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(pmbustest::describe(*list->at(i)));
    EXPECT_EQ(expected, got);

    // The READ_VOUT answer (row 5) in the Detail pane, through the window's model.
    const QString detail =
        model->data(model->index(5, kPMBusCellData + 1), PADataModel::DetailRole).toString();
    EXPECT_TRUE(detail.contains(QLatin1String("READ_VOUT(8B)"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QLatin1String("Voltage(6.00 V)"))) << detail.toStdString();

    // Root, then three items for each of the addresses 40 and 48.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(7, tree->size());
    EXPECT_STREQ("PMBus Bus", tree->at(0).caption);
    EXPECT_EQ(2, tree->at(0).subCount);
    EXPECT_STREQ("7 bit Address: 40", tree->at(1).caption);
    EXPECT_EQ(16, tree->at(1).count);
    EXPECT_STREQ("7 bit Address: 48", tree->at(4).caption);
}

} // namespace
