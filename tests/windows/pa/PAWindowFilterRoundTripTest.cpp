// One road through the PA window on a real I2C capture: bookmarks, an
// address filter, a search with the filter on, a CSV of the shown rows, and
// the window saved to a file and opened again with its bookmarks, filter,
// search and rows.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PAReportSearch.h"
#include "engine/reports/PAResultList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowResults.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

class PAWindowFilterRoundTrip : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        refreshTablesWhilePumping = true;
        pawindowkit::Fixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(openI2CFilterWindow());
        // The window the user works in: an inactive one interrupts its searches.
        window->holdsDevices = true;
    }
    static bool hidingDone(PASubWindow* w) { return pawindowkit::hidingDone(w); }
    static std::vector<int> shownRecords(PASubWindow* w) { return pawindowkit::shownRecords(w); }

    static std::vector<quint32> records(const QList<PABookmarkRecord>& list) {
        std::vector<quint32> out;
        for (const PABookmarkRecord& b : list)
            out.push_back(quint32(b.row));
        return out;
    }

    // The window saved to path, closed and opened again; null on a failure.
    void saveAndOpen(const QString& path, PASubWindow** loaded) {
        *loaded = nullptr;
        ASSERT_TRUE(main->saveWholeWindow(window, path))
            << main->lastSaveError.toStdString() << window->fileBodyPart()->bodyError().toStdString();
        pawindowkit::closeWindow(window);
        window = nullptr;
        const int count = main->subWindowCount();
        main->onOpenFile(path);
        ASSERT_EQ(main->subWindowCount(), count + 1) << boxes.join(',').toStdString();
        *loaded = qobject_cast<PASubWindow*>(main->subWindowAt(count));
        ASSERT_TRUE(*loaded);
        (*loaded)->holdsDevices = true;
    }

    void bookmarkRecord(int record) {
        QTableView* v = window->tableView(0);
        v->setCurrentIndex(v->model()->index(record, 0));
        window->resultsPart()->doLineAddBMK();
    }
};

TEST_F(PAWindowFilterRoundTrip, BookmarksFilterSearchExportAndFileGoTogether) {
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 14, true));
    PADataModel* model = window->reportModel(0);
    ASSERT_EQ(model->rowCount(), 15); // start row, legend, 12 transfers, stop row
    const PARecordList* list = model->recordList();

    // Bookmarks on a record the filter will hide (2) and on two it keeps.
    for (int r : {2, 5, 9})
        bookmarkRecord(r);
    EXPECT_EQ(records(window->resultsPart()->bookmarks(0, false)), (std::vector<quint32>{2, 5, 9}));

    // The address filter: records sent to 0x50 go; the filtered bookmark
    // list is rebuilt once the hiding has ended.
    auto* address = window->findChild<QLineEdit*>(QStringLiteral("m_edAddrValue"));
    ASSERT_TRUE(address);
    address->setText(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterPart()->isFilterOn());
    ASSERT_TRUE(pump(
        window, [&] { return hidingDone(window) && window->resultsPart()->bookmarks(0, true).size() == 2; }));
    const std::vector<int> shown{0, 1, 5, 6, 7, 8, 9, 10, 12, 14};
    ASSERT_EQ(shownRecords(window), shown);
    EXPECT_EQ(records(window->resultsPart()->bookmarks(0, true)), (std::vector<quint32>{5, 9}));
    EXPECT_EQ(records(window->resultsPart()->bookmarksInUse(0)), (std::vector<quint32>{5, 9}));
    EXPECT_EQ(records(window->resultsPart()->bookmarks(0, false)), (std::vector<quint32>{2, 5, 9}));

    // A search with the filter on finds rows of the filtered table only: a
    // text that also matches hidden records.
    QString text;
    PAReportRecord pattern;
    std::vector<int> hits;
    for (const char* candidate : {"50", "R", "W", "A", "0", "1"}) {
        PAReportRecord p;
        p.cells.setText(0, QString::fromLatin1(candidate));
        p.kind = 0;
        std::vector<int> inShown;
        bool inHidden = false;
        for (quint64 r = 0; r < list->count(); ++r) {
            if (!PASearch::recordMatches(*list->at(r), p))
                continue;
            const auto at = std::find(shown.begin(), shown.end(), int(r));
            if (at == shown.end())
                inHidden = true;
            else
                inShown.push_back(int(at - shown.begin()));
        }
        if (inHidden && !inShown.empty()) {
            text = QString::fromLatin1(candidate);
            pattern = p;
            hits = inShown;
            break;
        }
    }
    ASSERT_FALSE(text.isEmpty());
    window->searchPart()->on_SearchChange(text, nullptr, 0);
    PASearch* search = window->searchPart()->worker(0);
    ASSERT_TRUE(search);
    ASSERT_TRUE(pump(window, [&] { return search->isIdle() && search->foundCount() == int(hits.size()); }))
        << text.toStdString() << " found " << search->foundCount() << " of " << hits.size() << " idle "
        << search->isIdle() << " text " << search->text().toStdString();
    EXPECT_EQ(search->foundList(), QList<int>(hits.begin(), hits.end()));

    // The CSV holds the header and exactly the rows the table shows.
    QTemporaryDir dir;
    cPASaveCSVDat dat;
    dat.strFileName = dir.path() + "/shown.CSV";
    dat.fCsv = 1;
    dat.iTotalLines = int(shown.size());
    ASSERT_EQ(window->reportExportPart()->exportReportFiles(dat), 0);
    QFile csv(dat.strFileName);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = csv.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), int(shown.size()) + 1);
    const QAbstractItemModel* table = window->tableView(0)->model();
    for (int r = 0; r < int(shown.size()); ++r) {
        // Each line carries the cells of its table row.
        const QString line = QString::fromUtf8(lines[r + 1]);
        for (int c = 1; c < table->columnCount(); ++c) {
            // Long byte texts are cut in the file; their start is there.
            const QString cell = table->index(r, c).data().toString().left(20).trimmed();
            if (!cell.isEmpty() && !cell.contains('"'))
                EXPECT_TRUE(line.contains(cell))
                    << "row " << r << " column " << c << ": " << line.toStdString();
        }
    }

    // Saved and opened again: rows, bookmarks, the filter and the search.
    // The body keeps the cells the layout shows; the info text is not one of them.
    auto shownCells = [](const PAReportRecord& r) {
        const std::string d = i2ctest::describeRecord(r);
        return d.substr(0, d.find(" i="));
    };
    std::vector<std::string> before;
    for (quint64 i = 0; i < list->count(); ++i)
        before.push_back(shownCells(*list->at(i)));
    window->resultsPart()->on_ShowBookmark(true);
    PASubWindow* loaded;
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(dir.path() + "/road.SXW", &loaded));
    const PARecordList* after = loaded->reportModel(0)->recordList();
    ASSERT_EQ(after->count(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(shownCells(*after->at(i)), before[i]) << "row " << i;
    EXPECT_TRUE(loaded->filterPart()->isFilterOn(0));
    PASearch* again = loaded->searchPart()->worker(0);
    ASSERT_TRUE(again);
    ASSERT_TRUE(pump(loaded,
                     [&] {
                         return hidingDone(loaded) && loaded->resultsPart()->bookmarks(0, true).size() == 2 &&
                                again->isIdle() && again->text() == text &&
                                again->foundCount() == int(hits.size());
                     }))
        << boxes.join(',').toStdString() << " filtered bookmarks "
        << loaded->resultsPart()->bookmarks(0, true).size() << " found " << again->foundCount();
    EXPECT_EQ(shownRecords(loaded), shown);
    // The Bookmark List is shown again, the Search List stays hidden.
    ASSERT_TRUE(loaded->resultsPart()->resultList(3, 0) && loaded->resultsPart()->resultList(0, 0));
    EXPECT_TRUE(loaded->resultsPart()->resultList(3, 0)->shown());
    EXPECT_FALSE(loaded->resultsPart()->resultList(0, 0)->shown());
    EXPECT_EQ(records(loaded->resultsPart()->bookmarks(0, false)), (std::vector<quint32>{2, 5, 9}));
    EXPECT_EQ(records(loaded->resultsPart()->bookmarksInUse(0)), (std::vector<quint32>{5, 9}));
    EXPECT_EQ(again->foundList(), QList<int>(hits.begin(), hits.end()));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

// The time column of a filtered table measures each row from the row shown
// above it, not from a hidden record: on the capture and on the file opened
// again with no search typed.
TEST_F(PAWindowFilterRoundTrip, ShownRowsTimedFromTheRowShownAbove) {
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 14, true));
    auto* address = window->findChild<QLineEdit*>(QStringLiteral("m_edAddrValue"));
    ASSERT_TRUE(address);
    address->setText(QStringLiteral("50"));
    window->filterPart()->on_m_FilterApply_clicked();
    ASSERT_TRUE(pump(window, [&] { return hidingDone(window); }));

    const auto times = [](PASubWindow* w) {
        const QAbstractItemModel* table = w->tableView(0)->model();
        const PARecordList* list = w->reportModel(0)->recordList();
        const std::vector<int> shown = shownRecords(w);
        std::vector<std::string> out;
        for (int r = 0; r < int(shown.size()); ++r) {
            const QString text = table->index(r, 0).data().toString();
            out.push_back(text.toStdString());
            // The start row has no row above; the stop row has no time.
            const quint64 t = list->at(quint64(shown[size_t(r)]))->timestamp;
            if (r == 0 || t == ~quint64(0))
                continue;
            const QString delta =
                patime::deltaText(list->at(quint64(shown[size_t(r - 1)]))->timestamp, t, false);
            EXPECT_TRUE(!delta.isEmpty() && text.contains(delta))
                << "row " << r << " record " << shown[size_t(r)] << ": " << text.toStdString();
        }
        return out;
    };
    const std::vector<int> shown = shownRecords(window);
    // Some shown row follows a hidden record, else the case proves nothing.
    bool gap = false;
    for (size_t r = 1; r < shown.size(); ++r)
        gap = gap || shown[r] != shown[r - 1] + 1;
    ASSERT_TRUE(gap);
    const std::vector<std::string> before = times(window);

    QTemporaryDir dir;
    PASubWindow* loaded;
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(dir.path() + "/times.SXW", &loaded));
    ASSERT_TRUE(pump(loaded, [&] { return hidingDone(loaded); }));
    ASSERT_EQ(shownRecords(loaded), shown);
    EXPECT_EQ(times(loaded), before);
}

} // namespace
