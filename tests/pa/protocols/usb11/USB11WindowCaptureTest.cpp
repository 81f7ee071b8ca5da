// A USB 1.1 capture in a real PA window on the simulated instrument: the
// report model shows exactly the simulated packets with their times between
// the window's start and stop rows, and names their types.
#include "USB11WordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/usb11/cPAUSB11_FWData.h"
#include "pa/protocols/usb11/cUSB11Param.h"

namespace {

class USB11WindowCapture : public pawindowkit::Fixture {};

TEST_F(USB11WindowCapture, ModelRowsAreTheSimulatedPackets) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kUSB11ProtocolCode));

    const std::vector<std::string> expected = pawindowkit::fixtureRows("pa/usb11/sim_packets_full.txt");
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

} // namespace
