// A USB PD capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated CC line, with their
// times, between the window's start and stop rows. The CRC values in the
// fixture are those of python3's zlib.crc32 over each packet's bytes.
#include "USBPDWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/usb_pd/USB_PDNames.h"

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
}

} // namespace
