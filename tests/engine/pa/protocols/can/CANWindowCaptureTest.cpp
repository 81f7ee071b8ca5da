// A CAN capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated frames with their times between the
// window's start and stop rows, the statistics tree counts them, and the
// filter panel's Apply hides what the filter names.
#include "CANWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace {

class CANWindowCapture : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
    }
};

const PTC_STAT* findCaption(const QList<PTC_STAT>* list, const char* caption) {
    for (const PTC_STAT& s : *list)
        if (qstrcmp(s.caption, caption) == 0)
            return &s;
    return nullptr;
}

TEST_F(CANWindowCapture, FramesStatisticsAndHiding) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kCANProtocolCode));
    window->protocolCode = kCANProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kCANProtocolCode);
    store->ensureEntry(kCANProtocolCode);
    window->setProtocolSettings(store);
    window->filterPart()->ResetFilterSettings();
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/can/sim_bus_records.txt");
    ASSERT_EQ(13u, expected.size());
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), true));

    // Start row, the frames, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return cantest::describeRecord(r); }));
    // The Frame Types column names the kind.
    EXPECT_EQ("Data(Ext)", model->data(model->index(2, 1), Qt::DisplayRole).toString());
    EXPECT_EQ("Remote", model->data(model->index(3, 1), Qt::DisplayRole).toString());

    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_FALSE(tree->isEmpty());
    EXPECT_STREQ("CAN Bus", tree->at(0).caption);
    const struct {
        const char* caption;
        int count;
    } counts[] = {{"Data Frames", 9},  {"Remote Frames", 2}, {"Overload Frames", 1},
                  {"Error Frames", 1}, {"Error State", 3},   {"CRC", 1},
                  {"ACK", 1},          {"Stuffing", 1}};
    for (const auto& c : counts) {
        const PTC_STAT* s = findCaption(tree, c.caption);
        ASSERT_TRUE(s) << c.caption;
        EXPECT_EQ(c.count, s->count) << c.caption;
    }

    // The panel's Error box hides the three records with an error text.
    QWidget* panel = window->filterPart()->filterWidget(0);
    ASSERT_TRUE(panel);
    auto* error = panel->findChild<QCheckBox*>(QStringLiteral("m_cbError"));
    ASSERT_TRUE(error);
    error->setChecked(true);
    window->filterPart()->on_m_FilterApply_clicked();
    PAFilterModel* f = window->filterModel(0);
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == int(model->recordCount()) &&
               f->rowCount() == f->acceptedCount();
    }));
    std::vector<int> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14}));

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_EQ(f->rowCount(), int(expected.size() + 2));
}

} // namespace
