// A USB 1.1 capture in a real PA window on the simulated instrument: the
// report model shows exactly the simulated packets with their times between
// the window's start and stop rows, and names their types.
#include "USB11WordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "engine/reports/PAFilterModel.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
#include "windows/pa/PAFilterPanel.h"

namespace {

class USB11WindowCapture : public pawindowkit::Fixture {};

TEST_F(USB11WindowCapture, ModelRowsAreTheSimulatedPackets) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kUSB11ProtocolCode));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/usb11/sim_packets_full.txt");
    ASSERT_EQ(29u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the packets, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return usbtest::describeRecord(r); }));

    // The PID column shows the type name, the error column the error text.
    EXPECT_EQ("SETUP(Token)", model->data(model->index(2, 1), Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ("Invalid PID!!", model->data(model->index(28, 1), Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ("EOP", model->data(model->index(29, 5), Qt::DisplayRole).toString().toStdString());
}

// The SOF rows of the capture hidden by the record filter; the statistics
// count the three SOF packets on one item.
TEST_F(USB11WindowCapture, SofRowsHiddenByTheFilter) {
    // The hide worker learns of the rows through the window's refreshes.
    refreshTablesWhilePumping = true;
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kUSB11ProtocolCode));
    window->protocolCode = kUSB11ProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kUSB11ProtocolCode);
    store->ensureEntry(kUSB11ProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 30, false));
    ASSERT_EQ(31, int(model->recordCount()));

    {
        QList<PTC_STAT>* tree = instance->statList(0);
        ASSERT_TRUE(tree);
        ASSERT_GE(tree->size(), 2);
        EXPECT_STREQ("USB1.1", tree->at(0).caption);
        EXPECT_STREQ("SOF(Token)", tree->at(1).caption);
        EXPECT_EQ(3, tree->at(1).count);
        EXPECT_EQ(tree->size() - 1, tree->at(0).subCount);
    }

    USB11FilterBlob blob{};
    blob.header.size = int(sizeof blob);
    blob.header.enable = 1;
    blob.hide[0] = 1; // SOF
    ASSERT_TRUE(instance->setFilterBlob(&blob, 0));
    // Apply reads the filter panel: it shows the blob first.
    auto* panel = window->findChild<cCommonFilterDlg*>();
    ASSERT_TRUE(panel);
    panel->FilterUpdate2UI();
    window->filterPart()->on_m_FilterApply_clicked();
    PAFilterModel* f = window->filterModel(0);
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == int(model->recordCount()) &&
               f->rowCount() == f->acceptedCount();
    }));
    std::vector<int> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    // The stop row has no type: it reads as type 0 and goes with the SOF rows.
    std::vector<int> expected;
    for (int r = 0; r < 30; ++r)
        if (r != 1 && r != 13 && r != 20)
            expected.push_back(r);
    EXPECT_EQ(expected, shown);
}

} // namespace
