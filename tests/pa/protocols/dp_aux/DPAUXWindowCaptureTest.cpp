// A DisplayPort AUX capture in a real PA window on the simulated instrument:
// the report model shows exactly the simulated transactions, wake pair and
// HPD events in time order between the window's start and stop rows, while
// the capture runs (the scene's rows age out of the decoder's queue).
#include "DPAUXWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/dp_aux/cDP_AUXParam.h"

namespace {

class DPAUXWindowCapture : public pawindowkit::Fixture {};

std::vector<std::string> fixtureLines() {
    std::vector<std::string> lines;
    for (const QByteArray& l : sxatest::readFixture("pa/dp_aux/sim_records.txt").split('\n'))
        if (!l.isEmpty())
            lines.push_back(l.toStdString());
    return lines;
}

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

    const std::vector<std::string> expected = fixtureLines();
    ASSERT_EQ(34u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(dpauxtest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);
}

} // namespace
