// A USB PD capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated CC line, with their
// times, between the window's start and stop rows. The CRC values in the
// fixture are those of python3's zlib.crc32 over each packet's bytes. A
// filter applied from the window hides exactly the rows it names. The raw
// data cells go through a capture file's body byte for byte.
#include "USBPDWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDFilter.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/reports/PAFilterModel.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"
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
    // Each in the slot of its row on the filter panel, which Apply reads.
    f.messageCodes[1] = kUSBPDControlBase + 1; // GoodCRC
    f.sopRule = 1;
    f.sopKinds[1] = 1; // SOP'
    std::vector<int> wanted{0};
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i].find("m=GoodCRC") == std::string::npos &&
            expected[i].find("s=SOP' ") == std::string::npos)
            wanted.push_back(int(i) + 1);
    wanted.push_back(int(expected.size()) + 1);
    ASSERT_EQ(11u, wanted.size());

    auto* panel = window->findChild<cCommonFilterDlg*>();
    ASSERT_TRUE(panel);
    panel->FilterUpdate2UI();
    window->filterPart()->on_m_FilterApply_clicked();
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

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_EQ(view->rowCount(), int(expected.size() + 2));
}

TEST_F(USBPDWindowCapture, DataObjectCellsGoThroughTheBodyByteForByte) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kUSBPDProtocolCode));
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 15, false));
    const auto cells = [&] {
        std::vector<QByteArray> out;
        const PARecordList* l = window->reportModel(0)->recordList();
        for (quint64 i = 0; i < l->count(); ++i)
            if (!l->at(i)->cells.isNull(kUSBPDCellData))
                out.push_back(l->at(i)->cells.value(kUSBPDCellData).toByteArray());
        return out;
    };
    const std::vector<QByteArray> before = cells();
    ASSERT_EQ(6u, before.size());
    EXPECT_EQ(QByteArray::fromHex("03003f040b01ff008001"), before[4]);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(window->fileBodyPart()->writeBody(s, false, false, -1, -1))
            << window->fileBodyPart()->bodyError().toStdString();
    }
    vQDataStream s(&body, QIODevice::ReadOnly);
    ASSERT_TRUE(window->fileBodyPart()->readBody(s, false))
        << window->fileBodyPart()->bodyError().toStdString();
    EXPECT_EQ(before, cells());
}

} // namespace
