// A DisplayPort AUX capture in a real PA window on the simulated instrument:
// the report model shows exactly the simulated transactions, wake pair and
// HPD events in time order between the window's start and stop rows, while
// the capture runs (the scene's rows age out of the decoder's queue).
#include "DPAUXWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"

namespace {

class DPAUXWindowCapture : public pawindowkit::Fixture {};

TEST_F(DPAUXWindowCapture, ModelRowsAreTheSimulatedTransactions) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kDPAUXProtocolCode));
    window->protocolCode = kDPAUXProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kDPAUXProtocolCode);
    store->ensureEntry(kDPAUXProtocolCode);
    window->setProtocolSettings(store);
    dpauxtest::paramOf(*instance)->blob().hpdEnabled = 1;
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/dpaux/sim_records.txt");
    ASSERT_EQ(146u, expected.size());
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return dpauxtest::describeRecord(r); }));
}

} // namespace
