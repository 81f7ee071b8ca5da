// A UART capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated lines with their times, between the
// window's start and stop rows, and the statistics count them.
#include "UARTWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/uart/cUARTParam.h"

namespace {

class UARTWindowCapture : public pawindowkit::Fixture {};

TEST_F(UARTWindowCapture, ModelRowsAreTheSimulatedLines) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, 102));
    window->protocolCode = 102;
    // The settings store takes the page's settings, and a capture starts
    // from the store's.
    uarttest::setLineWrap(uarttest::settingsOf(*instance), {16, true, true, true, 0x0D, 0x0A});
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, 102);
    store->ensureEntry(102);
    window->setProtocolSettings(store);
    ASSERT_EQ(kUARTLineWrapStamp, uarttest::settingsOf(*instance).lineWrapStamp);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/uart/sim_lines.txt");
    ASSERT_EQ(8u, expected.size());
    PADataModel* model = window->reportModel(0);
    // The last two lines come with the final call after the stop: wait for
    // the start row and the six lines the scene ends while running.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + 6, false));

    // Start row, the lines, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return uarttest::describeRecord(r); }));
    // The Status column shows the line through the record type names.
    EXPECT_EQ(QString("Tx"), model->data(model->index(1, 1), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("Rx"), model->data(model->index(3, 1), Qt::DisplayRole).toString());

    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(2, tree->size());
    EXPECT_STREQ("UART Tx", tree->at(0).caption);
    EXPECT_EQ(5 + 7 + 16 + 4 + 3, tree->at(0).count);
    EXPECT_EQ(2 + 2 + 2, tree->at(1).count);
}

} // namespace
