// A DALI capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated frames with their times, between the
// window's start and stop rows, and the statistics count them.
#include "DALIWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/dali/cDALIParam.h"

namespace {

class DALIWindowCapture : public pawindowkit::Fixture {};

std::vector<std::string> fixtureLines() {
    std::vector<std::string> lines;
    for (const QByteArray& l : sxatest::readFixture("pa/dali/sim_bus_records.txt").split('\n'))
        if (!l.isEmpty())
            lines.push_back(l.toStdString());
    return lines;
}

TEST_F(DALIWindowCapture, ModelRowsAreTheSimulatedFrames) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kDALIProtocolCode));
    window->protocolCode = kDALIProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kDALIProtocolCode);
    store->ensureEntry(kDALIProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = fixtureLines();
    ASSERT_EQ(13u, expected.size());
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
        got.push_back(dalitest::describeRecord(*list->at(i)));
    EXPECT_EQ(expected, got);
    EXPECT_EQ(QString("Special CMD"), model->data(model->index(6, 2), Qt::DisplayRole).toString());

    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(6, tree->size());
    const int counts[6] = {4, 1, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(counts[i], tree->at(i).count) << tree->at(i).caption;
    EXPECT_STREQ("Response", tree->at(4).caption);
}

} // namespace
