// A PROFIBUS capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated telegrams, between the
// window's start and stop rows, and the statistics count them.
#include "ProfiBusWordsSupport.h"

#include "../../window/PAWindowKit.h"
#include "pa/protocols/profibus/cProfiBusParam.h"

namespace {

class ProfiBusWindowCapture : public pawindowkit::Fixture {};

TEST_F(ProfiBusWindowCapture, ModelRowsAreTheSimulatedTelegrams) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kProfiBusProtocolCode));
    PAProtocolInstance* instance = window->protocolInstance();

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/profibus/sim_bus_records.txt");
    ASSERT_EQ(80u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the telegrams' rows, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return profibustest::describeRecord(r); }));
    EXPECT_EQ(QString("SD1 (10)"), model->data(model->index(1, 1), Qt::DisplayRole).toString());

    // Root, then SD1, SD2, SD3, SD4, SC and the unknown delimiter.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(7, tree->size());
    const struct {
        const char* caption;
        int telegrams;
    } kinds[] = {{"SD1 (10)", 4}, {"SD2 (68)", 3}, {"SD3 (A2)", 1},
                 {"SD4 (DC)", 1}, {"SC (E5)", 1},  {"SD", 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(kinds[i].caption, tree->at(i + 1).caption);
        EXPECT_EQ(kinds[i].telegrams, tree->at(i + 1).count) << kinds[i].caption;
    }
}

} // namespace
