// A LIN capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated frames with their times between the
// window's start and stop rows, and the statistics count them by PID.
#include "LINWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/lin/cLINParam.h"

namespace {

class LINWindowCapture : public pawindowkit::Fixture {};

std::vector<std::string> fixtureLines() {
    std::vector<std::string> lines;
    for (const QByteArray& l : sxatest::readFixture("pa/lin/sim_bus_records.txt").split('\n'))
        if (!l.isEmpty())
            lines.push_back(l.toStdString());
    return lines;
}

TEST_F(LINWindowCapture, ModelRowsAreTheSimulatedFrames) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kLINProtocolCode));
    window->protocolCode = kLINProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kLINProtocolCode);
    store->ensureEntry(kLINProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = fixtureLines();
    ASSERT_EQ(10u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the frames, stop row: nothing more, nothing lost.
    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i)
        got.push_back(lintest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);

    // One item per PID of the scene, each frame once.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(9, tree->size());
    for (const PTC_STAT& item : *tree) {
        EXPECT_EQ(1, item.count) << item.caption;
        EXPECT_EQ(QByteArray(item.caption).left(5), "PID: ");
    }
}

} // namespace
