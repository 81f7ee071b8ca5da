// The PA window's report tables, filter dock and statistics dock: following
// the newest record, copying a row, Apply and Clear of the I2C filter on a
// real capture, statistics over a range and their CSV file.
#include "tests/engine/pa/protocols/i2c/I2CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAStatPanel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowHints.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "PAWindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QScrollArea>
#include <QTreeWidgetItemIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// RFC 4180 reading: quoted cells with doubled quotes, "," between cells,
// CRLF between rows.
QList<QStringList> parseCsv(const QString& text) {
    // Walks the text once with two flags: quoted is true inside quotes, and wasQuoted remembers
    // that the current cell had them. The text "a""b",1 gives the cells a"b and 1.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, wasQuoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // This test has to come before the one for a closing quote. Two quotes in a row mean
            // one quote character, and the extra step skips the second.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            row << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            wasQuoted = false;
            // Steps over the line feed of the pair. A carriage return without one is ordinary cell
            // text.
            ++i;
        } else {
            cell += c;
        }
    }
    // Takes in a last row that has no line end. Text that ends in CRLF leaves both empty, so no
    // blank row is added.
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

// Builds one statistics entry. sub is the number of entries right behind it in the same list that
// belong under it, and a count or bytes of -1 means that there is no such figure. Lower entries
// can also hang on children, which the tests set themselves.
PTC_STAT item(const char* caption, int count, int bytes, QVector<int> records, int sub = 0) {
    PTC_STAT s;
    s.setCaption(caption);
    s.count = count;
    s.bytes = bytes;
    for (int r : records)
        s.records.append(r);
    s.subCount = qint16(sub);
    return s;
}

// Gives the panel tests a window with the I2C protocol store but no device. Tests that need real
// records call capture(), the others append their own. instance is the window's own object and is
// valid as long as the window is.
class PAViewsPanels : public pawindowkit::Fixture {
protected:
    void SetUp() override {
        pawindowkit::Fixture::SetUp();
        // A fatal failure in the base SetUp() does not stop this one by itself, so it is checked
        // before main is used.
        ASSERT_FALSE(HasFatalFailure());
        window = new PASubWindow(main.get());
        instance = window->protocolInstance();
        ASSERT_NO_FATAL_FAILURE(pawindowkit::useI2CProtocolStore(window));
    }

    // The simulated instrument's I2C bus, captured to its end.
    void capture() {
        ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
        ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 14, false));
        ASSERT_EQ(window->reportModel(0)->rowCount(), 15); // start row, legend, 12 transfers, stop row
    }

    // Finds a widget by its object name. A wrong name gives null, and most callers use the result
    // at once, so renaming a widget breaks the tests here.
    template <typename T> T* child(const char* name) { return window->findChild<T*>(QLatin1String(name)); }

    PAProtocolInstance* instance = nullptr;
};

TEST_F(PAViewsPanels, FollowsTheNewestRecordWhileRecordsArriveUntilTheUserScrolls) {
    window->resize(900, 500);
    window->show();
    window->modelsPart()->SetModel();
    PADataModel* model = window->reportModel(0);
    QTableView* view = window->tableView(0);
    QScrollBar* bar = view->verticalScrollBar();
    // Records enter the list under the model's mutex, but the table learns of them at the next
    // refreshTables(). The tests below rely on that gap between the list and the row count.
    auto append = [&](int n) {
        QMutexLocker lock(model->mutex());
        for (int i = 0; i < n; ++i) {
            PAReportRecord r;
            r.timestamp = quint64(model->recordList()->count()) * 1000;
            r.kind = 3;
            model->recordList()->append(&r);
        }
    };
    // The running state decides what on_ShowLatest() does: during a capture it starts following,
    // and without one it moves the current row to the end, as the last lines of this test show.
    window->SetCaptureRunning();
    window->on_ShowLatest();
    EXPECT_TRUE(window->followLatest(0));
    for (int round = 0; round < 5; ++round) {
        append(100);
        window->modelsPart()->refreshTables();
        // The view lays itself out while events are handled, so the scroll bar's range is up to
        // date only after this call.
        QCoreApplication::processEvents();
        EXPECT_EQ(model->rowCount(), 100 * (round + 1));
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), bar->maximum()) << "round " << round;
    }
    // Any scroll action of the user ends following; new records no longer move the view.
    window->OnScrollBarTriggered(QAbstractSlider::SliderSingleStepSub);
    EXPECT_FALSE(window->followLatest(0));
    // Moving the bar from code does not count as a user's scroll, so following had to be ended by
    // the call above.
    bar->setValue(0);
    append(100);
    window->modelsPart()->refreshTables();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    // Pressing holds the model still; releasing at the bottom follows again.
    window->OnScrollBarPress();
    append(50);
    window->modelsPart()->refreshTables();
    // The list now holds 500 + 100 + 50 = 650 records, but the model stays at 600 while the bar is
    // pressed. It reaches 650 at the first refresh after the release.
    EXPECT_EQ(model->rowCount(), 600);
    // The bar must be at the bottom before the release, because its position at that moment
    // decides whether following starts again.
    bar->setValue(bar->maximum());
    window->OnScrollBarRelease();
    EXPECT_TRUE(window->followLatest(0));
    window->modelsPart()->refreshTables();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 650);
    EXPECT_EQ(bar->value(), bar->maximum());
    // A click into the table is navigation too.
    emit window->tableView(0)->clicked(model->index(3, 0));
    EXPECT_FALSE(window->followLatest(0));
    // Top and bottom without a capture.
    window->ClearCaptureRunning();
    QCoreApplication::processEvents();
    // With false the call goes to the top, hence row 0.
    window->ToBottom(false);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(bar->value(), 0);
    window->on_ShowLatest();
    EXPECT_EQ(view->currentIndex().row(), 649);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(PAViewsPanels, CopiesTheSelectedRowAndShowsItsDetail) {
    capture();
    QTableView* view = window->tableView(0);
    QAbstractItemModel* m = view->model();
    // Nothing is copied without a current row.
    QApplication::clipboard()->setText("before");
    window->doCopyAction();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    view->setCurrentIndex(m->index(4, 1)); // the read of "Hi!?"
    EXPECT_EQ(window->currentTable(), 0);
    window->doCopyAction();
    // The copied text has ", " after the last cell as well, so the expected text is built with it
    // rather than joined.
    QString expected;
    for (int c = 0; c < m->columnCount(); ++c)
        expected += m->data(m->index(4, c)).toString() + ", ";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // 48 is the hexadecimal code of "H", the first byte of the data read.
    EXPECT_TRUE(expected.contains("48")) << expected.toStdString();
    // The detail pane shows the record's full data.
    EXPECT_FALSE(child<QTextBrowser>("detialEdit")->toPlainText().isEmpty());
    // Hints: only on the "Data" column and never on row 0.
    window->show();
    QApplication::setActiveWindow(window);
    // The column is found by its title, so the test does not depend on the column order.
    int dataColumn = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "Data")
            dataColumn = c;
    ASSERT_GE(dataColumn, 0);
    emit window->tableView(0)->entered(m->index(4, dataColumn));
    EXPECT_FALSE(window->hintsPart()->hintText(0).isEmpty());
    emit window->tableView(0)->entered(m->index(0, dataColumn));
    EXPECT_TRUE(window->hintsPart()->hintText(0).isEmpty());
    // Any column but "Data" will do: 0, or 1 if "Data" is column 0. The hint shown before must be
    // emptied, not left standing.
    emit window->tableView(0)->entered(m->index(4, dataColumn == 0 ? 1 : 0));
    EXPECT_TRUE(window->hintsPart()->hintText(0).isEmpty());
    // The current table's header is marked.
    EXPECT_TRUE(view->horizontalHeader()->styleSheet().contains("font-weight:bold"));
}

TEST_F(PAViewsPanels, ApplyHidesTheFilteredRecordsAndClearShowsThemAgain) {
    window->filterPart()->ResetFilterSettings();
    auto* editor = qobject_cast<I2CFilterWidget*>(window->filterPart()->filterWidget(0));
    ASSERT_TRUE(editor);
    ASSERT_EQ(child<QScrollArea>("saFilterWidget")->widget(), editor);
    capture();
    const PARecordList* list = window->reportModel(0)->recordList();
    QTableView* view = window->tableView(0);
    // The records the table leaves out once the hide worker has examined
    // them all and the status-bar ticks have shown the table its results.
    auto hiddenRows = [&] {
        PAFilterModel* f = window->filterModel(0);
        EXPECT_EQ(view->model(), f);
        // Without a hide worker no result is pending, so there is nothing to wait for.
        if (f->hasHideWorker())
            EXPECT_TRUE(pump([&] {
                window->modelsPart()->refreshTables();
                // Two things must catch up: the worker with the list, and the table with the
                // worker's results. The first alone would let the rows be read before the table
                // shows them.
                return f->hideRowsExamined() == int(list->count()) && f->rowCount() == f->acceptedCount();
            }));
        QList<int> rows;
        for (int r = 0; r < int(list->count()); ++r)
            rows << r;
        // Starts from all record numbers and strikes out those the table shows. Of 15 records, 6
        // shown leave the 9 hidden ones.
        for (int r = 0; r < f->rowCount(); ++r)
            rows.removeOne(f->mapToSource(f->index(r, 0)).row());
        return rows;
    };
    QList<int> writes;
    for (int r = 0; r < 15; ++r)
        if (i2ctest::describeRecord(*list->at(quint64(r))).find(" rw=3") != std::string::npos)
            writes << r;
    // The 12 transfers are 9 writes and 3 reads, which is why hiding the reads further down must
    // give 3 rows.
    ASSERT_EQ(writes.size(), 9);

    // Refused text is marked and nothing is applied.
    auto* address = child<QLineEdit>("m_edAddrValue");
    // "G" is no hexadecimal digit, so the editor counts as invalid and Apply leaves the filter as
    // it was.
    address->setText("5G");
    EXPECT_FALSE(editor->inputValid());
    EXPECT_FALSE(address->styleSheet().isEmpty());
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(hiddenRows().isEmpty());
    EXPECT_FALSE(window->filterPart()->anyFilterEnabled());

    // The refused text has to go first, since it would hold back this Apply as well.
    address->clear();
    child<QCheckBox>("m_CK_Write")->setChecked(true);
    window->filterPart()->on_m_FilterApply_clicked();
    EXPECT_TRUE(window->filterPart()->anyFilterEnabled());
    EXPECT_EQ(hiddenRows(), writes);
    // The stored filter of the list is the applied one.
    const auto* stored = static_cast<const I2CFilterBlob*>(window->protocolSettings()->filterBlob(100, 0));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.enable, 1);
    EXPECT_EQ(stored->hideWrite, 3);

    window->filterPart()->on_m_FilterClear_clicked();
    EXPECT_TRUE(hiddenRows().isEmpty());
    EXPECT_FALSE(window->filterPart()->anyFilterEnabled());
    EXPECT_FALSE(child<QCheckBox>("m_CK_Write")->isChecked());
    // The stored blob is fetched again, so the check does not depend on the earlier pointer
    // outliving the Clear.
    stored = static_cast<const I2CFilterBlob*>(window->protocolSettings()->filterBlob(100, 0));
    EXPECT_EQ(stored->header.enable, 0);

    // A stored enabled filter comes back without a click.
    static_cast<cI2CFilter*>(instance->filter)->blob().hideRead = 2;
    static_cast<cI2CFilter*>(instance->filter)->blob().header.enable = 1;
    window->filterPart()->storeFilterBlob();
    // The live filter is switched off after it was stored. If records are hidden after the
    // restore, the enabled state can have come only from the store.
    static_cast<cI2CFilter*>(instance->filter)->blob().header.enable = 0;
    window->filterPart()->restoreProtocolFilter();
    EXPECT_EQ(hiddenRows().size(), 3); // the three reads
    EXPECT_TRUE(child<QCheckBox>("m_CK_Read")->isChecked());
}

// The dock's buttons reach the filter part by their own connections.
TEST_F(PAViewsPanels, TheDockButtonsApplyAndClearTheFilter) {
    window->filterPart()->ResetFilterSettings();
    capture();
    child<QCheckBox>("m_CK_Write")->setChecked(true);
    // The signal is emitted on the button itself, so a lost connection fails here although the
    // tests that call the slots directly would still pass.
    emit child<QPushButton>("m_FilterApply")->clicked();
    EXPECT_TRUE(window->filterPart()->isFilterOn(0));
    emit child<QPushButton>("m_FilterClear")->clicked();
    EXPECT_FALSE(window->filterPart()->isFilterOn(0));
    EXPECT_FALSE(window->filterPart()->anyFilterEnabled());
}

TEST_F(PAViewsPanels, StatisticsOfTheCaptureInRangeAndSavedAsCsv) {
    capture();
    // This list is not freed here and is used to the end of the test. The lists from
    // UpdateStatisticsByRange() and statListInRange() belong to the caller, who must pass them to
    // freeStatList().
    QList<PTC_STAT>* list = window->UpdateStatistics();
    ASSERT_TRUE(list);
    ASSERT_GT(list->size(), 1);
    auto* nav = child<QTreeWidget>("navTreeWidget");
    int total = 0;
    for (QTreeWidgetItemIterator it(nav); *it; ++it)
        ++total;
    // The tree shows one item for each list entry, with lower entries nested by subCount, so
    // walking all its levels gives the size of the list.
    EXPECT_EQ(total, list->size());
    EXPECT_TRUE(window->navSaveButton()->isEnabled());
    // Every entry and title fits its column, the addresses under the bus
    // too (an entry sits one indentation in per level, beside its branch mark).
    const QFontMetrics fm(nav->font());
    int children = 0;
    for (int c = 0; c < nav->columnCount(); ++c)
        EXPECT_GE(nav->columnWidth(c), fm.horizontalAdvance(nav->headerItem()->text(c))) << c;
    for (QTreeWidgetItemIterator it(nav); *it; ++it) {
        int depth = 1;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // Counts the items below the top level. The check after the loop makes sure that nested
        // entries were measured at all.
        children += depth > 1;
        for (int c = 0; c < nav->columnCount(); ++c) {
            const QString text = (*it)->text(c);
            // Only the first column carries the indentation. An entry on the second level needs
            // its text width plus two indentations there, and its text width alone in the other
            // columns.
            const int need = fm.horizontalAdvance(text) + (c == 0 ? depth * nav->indentation() : 0);
            EXPECT_GE(nav->columnWidth(c), need) << c << " " << text.toStdString();
        }
    }
    EXPECT_GT(children, 0);

    // The range: on shows 2 .. the packet count; a bad end is refused.
    child<QCheckBox>("enableRangeCheckBox")->setChecked(true);
    EXPECT_EQ(child<QLineEdit>("rangeStartEdit")->text(), "2");
    EXPECT_EQ(window->statRangeStart, 2);
    EXPECT_EQ(window->statRangeEnd, window->modelsPart()->packetCount());
    child<QLineEdit>("rangeEndEdit")->setText("1");
    // An end of 1 lies before the start of 2. The field keeps the number and marks it, so code
    // that uses statRangeEnd must check the range itself.
    EXPECT_EQ(window->statRangeEnd, 1); // stored at once, but not applied
    EXPECT_FALSE(child<QLineEdit>("rangeEndEdit")->styleSheet().isEmpty());
    child<QLineEdit>("rangeEndEdit")->setText("3");
    EXPECT_TRUE(child<QLineEdit>("rangeEndEdit")->styleSheet().isEmpty());
    // Records 2..3 are the legend and the first write only.
    QList<PTC_STAT>* ranged = window->UpdateStatisticsByRange();
    ASSERT_TRUE(ranged);
    for (const PTC_STAT& s : *ranged)
        for (int p : s.records)
            EXPECT_TRUE(p + 1 >= 2 && p + 1 <= 3);
    pastat::freeStatList(ranged);
    // The periodic refresh keeps the range's counts.
    window->modelsPart()->refreshTables();
    QList<PTC_STAT>* expected = pastat::statListInRange(list, 2, 3);
    int i = 0;
    // Walks the tree and the expected list side by side. The check after the loop catches a tree
    // that is shorter than the list.
    for (QTreeWidgetItemIterator it(nav); *it && i < expected->size(); ++it, ++i)
        EXPECT_EQ((*it)->text(1), QString::number(expected->at(i).count)) << i;
    EXPECT_EQ(i, expected->size());
    pastat::freeStatList(expected);
    // Written past the edit field, so the range check of the update itself is what is tested: it
    // returns null and empties the tree. Unticking the box then brings the full statistics back.
    window->statRangeEnd = 1;
    EXPECT_EQ(window->UpdateStatisticsByRange(), nullptr);
    EXPECT_EQ(nav->topLevelItemCount(), 0);
    child<QCheckBox>("enableRangeCheckBox")->setChecked(false);
    EXPECT_GT(nav->topLevelItemCount(), 0);

    const QString file = tmp.path() + "/stat.CSV";
    // Takes the place of asking the user for a file name, which would block the test.
    window->statSaveNameRequest = [&] { return file; };
    window->on_NavSaveBtnClicked();
    EXPECT_EQ(window->statSavePath, file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(f.readAll()));
    ASSERT_FALSE(rows.isEmpty());
    // The first item's line: its caption and figures.
    const PTC_STAT& first = list->at(0);
    QStringList firstRow{QString::fromUtf8(first.caption)};
    // A figure of -1 is left out of the line altogether, so the expected row is shorter instead of
    // having an empty cell.
    if (first.count != -1)
        firstRow << QString::number(first.count);
    if (first.bytes != -1)
        firstRow << QString::number(first.bytes);
    EXPECT_EQ(rows.first(), firstRow);
}

// The cut falls at the 21st line feed. 21 lines contain 20 of them and stay whole, while 22 lines
// contain 21 and keep the first 21 lines plus "...".
TEST(PAViewsHint, LongDetailTextsAreCutAfterTwentyOneLines) {
    auto lines = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QString::number(i);
        return l.join('\n');
    };
    struct Case {
        int lines;
        QString expected;
    } cases[] = {{1, "1"}, {21, lines(21)}, {22, lines(21) + "\n..."}, {30, lines(21) + "\n..."}};
    for (const Case& c : cases)
        EXPECT_EQ(PASubWindowHints::hintCut(lines(c.lines)), c.expected) << c.lines;
    // A 21st line feed at the very end is cut as well.
    EXPECT_EQ(PASubWindowHints::hintCut(lines(21) + "\n"), lines(21) + "\n...");
}

TEST(PAStatPanel, RangeKeepsOnlyTheRecordsInsideAndCountsThem) {
    auto* children = new QList<PTC_STAT>{item("child", 2, 9, {0, 4})};
    QList<PTC_STAT> list{item("Address 0x50", 4, 10, {0, 1, 2, 5}, 2), item("Read", 1, 3, {1}),
                         item("Write", 3, 7, {0, 2, 5}), item("Address 0x3C", 1, 0, {3})};
    list[3].children = children;
    // Positions 1 to 4 remain. {0, 1, 2, 5} becomes {1, 2} with a count of 2, {0, 2, 5} becomes
    // {2}, and the child's {0, 4} becomes {4}.
    QList<PTC_STAT>* r = pastat::statListInRange(&list, 2, 5); // records 2..5 = positions 1..4
    ASSERT_EQ(r->size(), 4);
    EXPECT_EQ(r->at(0).records, (QVector<int>{1, 2}));
    EXPECT_EQ(r->at(0).count, 2);
    // The byte total of 10 covered all four records and is not kept for a part of them, so it
    // becomes -1.
    EXPECT_EQ(r->at(0).bytes, -1);
    // Both lower entries are still in the list, so the number that ties them to the first entry
    // has to stay 2.
    EXPECT_EQ(r->at(0).subCount, 2);
    EXPECT_EQ(r->at(1).count, 1);
    EXPECT_EQ(r->at(2).records, (QVector<int>{2}));
    ASSERT_TRUE(r->at(3).children);
    EXPECT_EQ(r->at(3).children->at(0).records, (QVector<int>{4}));
    EXPECT_NE(r->at(3).children, children); // a deep copy
    pastat::freeStatList(r);
    // The list itself is on the stack, so only what its items own is released. The result above is
    // on the heap and goes through freeStatList() instead.
    freeStatItemList(&list);
}

TEST(PAStatPanel, CsvLinesQuoteWhatNeedsItAndReadBack) {
    // Covers both ways of nesting: two entries tied by a subCount of 2, and one on children. Both
    // come out with a leading cell that holds one space.
    auto* children = new QList<PTC_STAT>{item("say \"hi\"", 1, -1, {})};
    QList<PTC_STAT> list{item("Address 0x50, write", 4, 10, {}, 2), item("Read", 1, -1, {}),
                         item("Write", -1, 7, {}), item("Other", 2, 2, {})};
    list[3].children = children;
    QString text;
    QTextStream out(&text);
    pastat::writeStatLines(out, QString(), 0, list.size(), &list);
    // The stream buffers its output, so text may be incomplete until it is flushed.
    out.flush();
    EXPECT_EQ(
        text,
        "\"Address 0x50, write\",4,10\r\n ,Read,1\r\n ,Write,7\r\nOther,2,2\r\n ,\"say \"\"hi\"\"\",1\r\n");
    // Reading the text back shows that the quoting loses nothing: the comma stays inside its cell
    // and the doubled quotes become single ones.
    const QList<QStringList> rows = parseCsv(text);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], (QStringList{"Address 0x50, write", "4", "10"}));
    EXPECT_EQ(rows[1], (QStringList{" ", "Read", "1"}));
    EXPECT_EQ(rows[4], (QStringList{" ", "say \"hi\"", "1"}));
    freeStatItemList(&list);
}

// The whole text must be decimal digits, so a space, a sign or an exponent refuses it. 2147483647,
// the largest 32-bit signed value, is accepted and one more is refused, although the result is 64
// bits wide.
TEST(PAStatPanel, RecordNumbersAreWholeDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        qint64 value;
    } cases[] = {{"0", true, 0},           {"2", true, 2},   {"2147483647", true, 2147483647},
                 {"2147483648", false, 0}, {"", false, 0},   {" 2", false, 0},
                 {"2a", false, 0},         {"-1", false, 0}, {"1e3", false, 0}};
    for (const Case& c : cases) {
        // Starts from a number that no case expects, so a call that reports success without
        // storing a value is noticed.
        qint64 v = -7;
        EXPECT_EQ(pastat::parseRecordNumber(c.text, &v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
    }
}

} // namespace
