// The I3C filter panel in a real PA window on the simulated bus: the panel
// the program's row builds hides the broadcast frames of a capture, and
// Clear shows them again.
#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "widgets/pa/protocols/i3c/I3CFilterSettingDlg.h"
#include "widgets/pa/protocols/i3c/I3CFilterWidget.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Sets the table refresh flag before the base fixture's SetUp runs, so that set-up already sees
// it.
class I3CWindowFilter : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
    }
};

TEST_F(I3CWindowFilter, HidingBroadcastFramesOfACapture) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kI3CProtocolCode));
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 8, true));
    // The row number in this capture identifies a record from here on, both in the wanted list and
    // in what the view gives back.
    const int records = int(model->recordCount());
    const PARecordList* list = model->recordList();
    const int broadcast = i3cFrameSelectorClass(3); // "I3C_SDR_Broadcast_Message"
    std::vector<int> want;
    for (int r = 0; r < records; ++r)
        if (list->at(quint64(r))->kind != broadcast)
            want.push_back(r);
    // The first check needs at least one broadcast frame in the capture, since otherwise a filter
    // that hides nothing would pass. The second needs at least three other frames to remain.
    ASSERT_LT(want.size(), size_t(records));
    ASSERT_GT(want.size(), 2u);

    auto* panel = qobject_cast<I3CFilterWidget*>(window->filterPart()->filterWidget(0));
    ASSERT_TRUE(panel);
    // The hook stands in for running the dialog: it picks entry 3, the same index given to
    // i3cFrameSelectorClass above, presses OK and returns the dialog's result. It must be set
    // before the add button is clicked.
    panel->runConditionDialog = [](I3CFilterSettingDlg* dlg) {
        dlg->findChild<QComboBox*>("cbFrameFilter")->setCurrentIndex(3);
        dlg->findChild<QPushButton*>("bnOK")->click();
        return dlg->result();
    };
    panel->on_bnAddCondition_clicked();
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterPart()->isFilterOn());
    PAFilterModel* f = window->filterModel(0);
    // Hiding is done by a worker, so rows are read only once it has examined all records and the
    // view's row count has caught up with the accepted count.
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == records && f->rowCount() == f->acceptedCount();
    }));
    std::vector<int> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(int(pafilter::viewRowToRecord(window, 0, r)));
    EXPECT_EQ(shown, want);

    window->filterPart()->on_m_FilterClear_clicked();
    // No pumping here: Clear has to bring the full row count back before it returns.
    EXPECT_EQ(f->rowCount(), records);
}

} // namespace
