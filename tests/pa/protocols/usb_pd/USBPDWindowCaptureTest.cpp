// A USB PD capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated CC line, with their
// times, between the window's start and stop rows. The CRC values in the
// fixture are those of python3's zlib.crc32 over each packet's bytes.
#include "USBPDWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/usb_pd/USB_PDNames.h"

namespace {

class USBPDWindowCapture : public pawindowkit::Fixture {};

std::vector<std::string> fixtureLines() {
    std::vector<std::string> lines;
    for (const QByteArray& l : sxatest::readFixture("pa/usb_pd/sim_rows.txt").split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            lines.push_back(l.toStdString());
    return lines;
}

TEST_F(USBPDWindowCapture, ModelRowsAreTheSimulatedPackets) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kUSBPDProtocolCode));
    window->protocolCode = kUSBPDProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kUSBPDProtocolCode);
    store->ensureEntry(kUSBPDProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = fixtureLines();
    ASSERT_EQ(14u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the packets' rows, stop row: nothing more, nothing lost.
    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(usbpdtest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);
}

} // namespace
