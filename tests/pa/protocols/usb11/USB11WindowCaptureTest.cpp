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
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kUSB11ProtocolCode));
    window->protocolCode = kUSB11ProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kUSB11ProtocolCode);
    store->ensureEntry(kUSB11ProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    std::vector<std::string> expected;
    for (const QByteArray& l : sxatest::readFixture("pa/usb11/sim_packets_full.txt").split('\n'))
        if (!l.isEmpty())
            expected.push_back(l.toStdString());
    ASSERT_EQ(29u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the packets, stop row: nothing more, nothing lost.
    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(usbtest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);

    // The PID column shows the type name, the error column the error text.
    EXPECT_EQ("SETUP(Token)", model->data(model->index(2, 1), Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ("Invalid PID!!", model->data(model->index(28, 1), Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ("EOP", model->data(model->index(29, 5), Qt::DisplayRole).toString().toStdString());
}

} // namespace
