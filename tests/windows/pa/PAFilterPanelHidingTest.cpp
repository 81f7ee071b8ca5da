// The filter dock's Apply and Clear on a real I2C capture: the table shows
// what the filter model and its hide worker keep, which must be what a plain
// filtering of the record list keeps, whether Apply comes after the capture
// or while it runs.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "subwindow/LaToolBar.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>

namespace {

class PAFilterPanelHiding : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(openI2CFilterWindow());
    }

    void startCapture() {
        window->onCaptureStart();
        ASSERT_TRUE(pump([&] { return window->isCaptureRunning(); }));
    }
    void finishCapture() {
        PADataModel* model = window->reportModel(0);
        ASSERT_TRUE(pump([&] { return window->isCaptureRunning() && model->recordCount() >= 14; }));
        window->onCaptureStopCheck();
        ASSERT_TRUE(pump([&] { return !window->isCaptureRunning() && !window->isCaptureThreadAlive(); }));
        window->modelsPart()->refreshTables();
        ASSERT_EQ(model->rowCount(), 15); // start row, legend, 12 transfers, stop row
    }
    // Until the hide worker has examined every record and a status-bar tick
    // has shown the table its results (the table lags by up to one tick).
    void finishHiding() {
        PAFilterModel* f = window->filterModel(0);
        PADataModel* model = window->reportModel(0);
        ASSERT_TRUE(pump([&] {
            return f->hasHideWorker() && f->hideRowsExamined() == int(model->recordCount()) &&
                   f->rowCount() == f->acceptedCount();
        }));
        EXPECT_FALSE(window->statusBarPart()->hideItemsBar()->isVisible());
    }

    void setAddress(const QString& text) {
        auto* address = window->findChild<QLineEdit*>(QStringLiteral("m_edAddrValue"));
        ASSERT_TRUE(address);
        address->setText(text);
    }

    // The records the table shows, in order, and their cells match the
    // record list's.
    std::vector<int> shownRecords() {
        QTableView* view = window->tableView(0);
        const QAbstractItemModel* m = view->model();
        EXPECT_EQ(m, window->filterModel(0));
        PADataModel* model = window->reportModel(0);
        std::vector<int> rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            const qint64 record = pafilter::viewRowToRecord(window, 0, r);
            rows.push_back(int(record));
            if (record < 0)
                continue;
            EXPECT_EQ(pafilter::recordToViewRow(window, 0, record), r);
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString want = model->index(int(record), c).data().toString();
                EXPECT_EQ(m->index(r, c).data().toString(), want) << "row " << r << " column " << c;
                EXPECT_EQ(window->reportCellData(m->index(r, c), 0, Qt::DisplayRole).toString(), want);
            }
        }
        return rows;
    }

    // An address in the filter hides that address: row 0 (the start row)
    // and every record not sent to that 7-bit address stay.
    std::vector<int> plainFilter(const std::string& address) {
        const PARecordList* list = window->reportModel(0)->recordList();
        std::vector<int> rows{0};
        for (quint64 r = 1; r < list->count(); ++r) {
            const std::string d = i2ctest::describeRecord(*list->at(r));
            if (d.find(" a=" + address + " ") == std::string::npos &&
                d.find(" a=" + address + "* ") == std::string::npos)
                rows.push_back(int(r));
        }
        return rows;
    }
    std::vector<int> plainFilter50() { return plainFilter("50"); }
    QString packetTotal() const {
        auto* total = window->toolBar->findChild<QLabel*>(QStringLiteral("bnPaTotalLine"));
        return total ? total->text() : QString();
    }

    static std::vector<int> allRows(int n) {
        std::vector<int> rows(size_t(n), 0);
        for (int r = 0; r < n; ++r)
            rows[size_t(r)] = r;
        return rows;
    }
};

TEST_F(PAFilterPanelHiding, ApplyKeepsTheAddressedRecordsAndClearShowsAllAgain) {
    startCapture();
    finishCapture();
    const std::vector<int> expected = plainFilter50();
    ASSERT_EQ(expected, (std::vector<int>{0, 1, 5, 6, 7, 8, 9, 10, 12, 14}));

    setAddress(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterModel(0)->isHidingRows());
    EXPECT_TRUE(window->filterPart()->isFilterOn(0));
    finishHiding();
    EXPECT_EQ(shownRecords(), expected);
    // A hidden record has no table row; the tool bar counts the rows shown.
    EXPECT_EQ(pafilter::recordToViewRow(window, 0, 2), -1);
    EXPECT_EQ(packetTotal(), QStringLiteral("/ 10"));

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_FALSE(window->filterModel(0)->hasHideWorker());
    EXPECT_FALSE(window->filterPart()->isFilterOn(0));
    EXPECT_FALSE(window->filterPart()->anyFilterEnabled());
    EXPECT_EQ(shownRecords(), allRows(15));
    EXPECT_EQ(packetTotal(), QStringLiteral("/ 15"));

    // Apply again after Clear hides the same rows once more.
    setAddress(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    finishHiding();
    EXPECT_EQ(shownRecords(), expected);
}

TEST_F(PAFilterPanelHiding, ApplyWhileTheCaptureRunsEndsWithTheSameRows) {
    startCapture();
    setAddress(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterModel(0)->hasHideWorker());
    finishCapture();
    finishHiding();
    EXPECT_EQ(shownRecords(), plainFilter50());

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_EQ(shownRecords(), allRows(15));
}

// A second Apply while the first one's worker walks the running capture:
// the editor rewrites the filter only once that worker has stopped, and the
// table ends with the new filter's rows.
TEST_F(PAFilterPanelHiding, ApplyAgainWhileHidingRunsEndsWithTheNewFilter) {
    startCapture();
    setAddress(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    PADataModel* model = window->reportModel(0);
    ASSERT_TRUE(pump([&] { return model->recordCount() >= 6; }));
    setAddress(QStringLiteral("48"));
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterModel(0)->hasHideWorker());
    finishCapture();
    finishHiding();
    const std::vector<int> expected = plainFilter("48");
    EXPECT_EQ(expected, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14}));
    EXPECT_EQ(shownRecords(), expected);
}

TEST_F(PAFilterPanelHiding, ACancelledProtocolDialogRebuildsTheEditorsAndKeepsTheFilter) {
    startCapture();
    finishCapture();
    setAddress(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    finishHiding();
    const std::vector<int> expected = plainFilter50();
    ASSERT_EQ(shownRecords(), expected);

    QPointer<QWidget> oldEditor = window->filterPart()->filterWidget(0);
    window->protocolDialogHook = [](QDialog*) { return int(QDialog::Rejected); };
    window->onProtocolSetting();
    // New editors show the stored filter, and the hiding runs again with it.
    EXPECT_TRUE(oldEditor.isNull());
    ASSERT_TRUE(window->filterPart()->filterWidget(0));
    auto* address =
        window->filterPart()->filterWidget(0)->findChild<QLineEdit*>(QStringLiteral("m_edAddrValue"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "50");
    EXPECT_TRUE(window->filterPart()->isFilterOn(0));
    finishHiding();
    EXPECT_EQ(shownRecords(), expected);

    // The new editor's Clear reaches the filter model.
    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_TRUE(address->text().isEmpty());
    EXPECT_EQ(shownRecords(), allRows(15));
}

} // namespace
