// A USB PD capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated CC line, with their
// times, between the window's start and stop rows. The CRC values in the
// fixture are those of python3's zlib.crc32 over each packet's bytes. A
// filter applied from the window hides exactly the rows it names.
#include "USBPDWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

namespace {

class USBPDWindowCapture : public pawindowkit::Fixture {};

TEST_F(USBPDWindowCapture, ModelRowsAreTheSimulatedPackets) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kUSBPDProtocolCode));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/usb_pd/sim_rows.txt");
    ASSERT_EQ(14u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the packets' rows, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return usbpdtest::describeRecord(r); }));

    // GoodCRC messages and SOP' rows hidden; the continuation rows of the
    // kept Source_Capabilities stay, the start and stop rows too.
    auto* filter = static_cast<cUSB_PDFilter*>(window->protocolInstance()->filter);
    USBPDFilterBlob& f = filter->blob();
    for (qint32& slot : f.messageCodes)
        slot = -1;
    for (qint32& slot : f.sopKinds)
        slot = -1;
    f.header.enable = 1;
    f.messageRule = 1;
    f.messageCodes[0] = kUSBPDControlBase + 1; // GoodCRC
    f.sopRule = 1;
    f.sopKinds[0] = 1; // SOP'
    std::vector<int> wanted{0};
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i].find("m=GoodCRC") == std::string::npos &&
            expected[i].find("s=SOP' ") == std::string::npos)
            wanted.push_back(int(i) + 1);
    wanted.push_back(int(expected.size()) + 1);
    ASSERT_EQ(11u, wanted.size());

    window->on_m_FilterApply_clicked();
    PAFilterModel* view = window->filterModel(0);
    ASSERT_TRUE(pawindowkit::pump(
        window,
        [&] {
            return view->hasHideWorker() && view->hideRowsExamined() == int(model->recordCount()) &&
                   view->rowCount() == view->acceptedCount();
        },
        true));
    std::vector<int> shown;
    for (int r = 0; r < view->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    EXPECT_EQ(wanted, shown);

    window->on_m_FilterClear_clicked();
    EXPECT_EQ(view->rowCount(), int(expected.size() + 2));
}

} // namespace
