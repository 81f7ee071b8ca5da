// A DALI capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated frames with their times, between the
// window's start and stop rows, the statistics count them, and a range and a
// type applied from the filter panel hide exactly the matching records.
#include "DALIWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class DALIWindowCapture : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
    }
};

TEST_F(DALIWindowCapture, ModelRowsAreTheSimulatedFrames) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kDALIProtocolCode));
    PAProtocolInstance* instance = window->protocolInstance();

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/dali/sim_bus_records.txt");
    ASSERT_EQ(13u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the frames, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return dalitest::describeRecord(r); }));
    EXPECT_EQ(QString("Special CMD"), model->data(model->index(6, 2), Qt::DisplayRole).toString());

    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(6, tree->size());
    const int counts[6] = {4, 1, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(counts[i], tree->at(i).count) << tree->at(i).caption;
    EXPECT_STREQ("Response", tree->at(4).caption);

    // Address byte 0B and the broadcast frames hidden.
    QWidget* panel = window->filterPart()->filterWidget(0);
    ASSERT_TRUE(panel);
    panel->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("0b"));
    panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_2"))->setText(QStringLiteral("0B"));
    panel->findChild<QPushButton*>(QStringLiteral("pbAdd"))->click();
    panel->findChild<QCheckBox*>(QStringLiteral("cbB"))->setChecked(true);
    window->filterPart()->on_m_FilterApply_clicked();
    PAFilterModel* f = window->filterModel(0);
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == int(model->recordCount()) &&
               f->rowCount() == f->acceptedCount();
    }));
    std::vector<int> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    EXPECT_EQ(shown, (std::vector<int>{0, 4, 5, 6, 8, 9, 10, 13, 14}));

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_EQ(f->rowCount(), int(expected.size() + 2));
}

} // namespace
