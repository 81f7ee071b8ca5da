// A PROFIBUS capture in a real PA window on the simulated instrument: the
// report model shows exactly the rows of the simulated telegrams, between the
// window's start and stop rows, and the statistics count them.
#include "ProfiBusWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

#include <QCheckBox>

namespace {

class ProfiBusWindowCapture : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
    }
};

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

TEST_F(ProfiBusWindowCapture, HidingSD2Telegrams) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kProfiBusProtocolCode));
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/profibus/sim_bus_records.txt");
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), true));
    const int records = int(model->recordCount());

    // What the panel's "SD2 Packet" hides: each SD2 telegram from its start
    // delimiter through its ED row, the inner SD2 row included.
    std::vector<int> want{0};
    bool inSD2 = false;
    for (int r = 1; r < records; ++r) {
        const std::string hex = model->data(model->index(r, 1), Qt::DisplayRole).toString().toStdString();
        if (hex.rfind("SD2", 0) == 0)
            inSD2 = true;
        if (!inSD2)
            want.push_back(r);
        else if (hex.rfind("ED", 0) == 0)
            inSD2 = false;
    }
    ASSERT_LT(want.size(), size_t(records));

    QWidget* panel = window->filterPart()->filterWidget(0);
    ASSERT_TRUE(panel);
    auto* sd2 = panel->findChild<QCheckBox*>(QStringLiteral("m_CK_SD2"));
    ASSERT_TRUE(sd2);
    sd2->setChecked(true);
    window->filterPart()->on_m_FilterApply_clicked();
    PAFilterModel* f = window->filterModel(0);
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == records && f->rowCount() == f->acceptedCount();
    }));
    std::vector<int> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    EXPECT_EQ(shown, want);

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_EQ(f->rowCount(), records);
}

} // namespace
