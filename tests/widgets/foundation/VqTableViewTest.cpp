/*
 * Checks a table view that shows a small window of a possibly huge source. VqLimitItemModel cuts
 * out the rows from an offset up to a limit, an inner QTableView lays out just those, and the
 * outer scroll bar moves the offset. Rows therefore have two numbers, one in the window and one in
 * the source, related by source row = offset + window row. The tests drive the view with keys,
 * wheel, scroll bar and model changes and compare both numbers.
 */
#include "tests/widgets/foundation/ReportSource.h"
#include "tests/common/TestSupport.h"

#include "widgets/foundation/VqLimitItemModel.h"
#include "widgets/foundation/VqTableView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <functional>

namespace {

// The row count is the limit or the rows left after the offset, whichever is smaller, and never
// below 0: offset 8 of 10 rows leaves 2 for a limit of 4.
TEST(VqLimitItemModel, WindowAndClampingNearTheEnd) {
    ReportSource src(10);
    struct Case {
        const char* name;
        int offset, limit, rows;
    } cases[] = {
        {"whole window", 0, 4, 4},
        {"window reaches the end", 6, 4, 4},
        {"shrinks to the rows left", 8, 4, 2},
        {"offset past the end", 12, 4, 0},
        {"limit above the source", 0, 128, 10},
    };
    VqLimitItemModel m(&src);
    for (const Case& c : cases) {
        m.setOffset(c.offset);
        m.setLimit(c.limit);
        EXPECT_EQ(m.rowCount(), c.rows) << c.name;
        EXPECT_EQ(m.columnCount(), 3) << c.name;
    }
    // A row asked past the end is answered with the last source row.
    m.setOffset(8);
    EXPECT_EQ(m.sourceData(1, 0).toString(), "x9");
    EXPECT_EQ(m.sourceData(5, 2).toString(), "z9");
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "y8");
    EXPECT_EQ(m.headerData(1, Qt::Vertical).toInt(), 10); // the source's own number of row 9
    EXPECT_EQ(m.headerData(5, Qt::Vertical).toInt(), 10);

    // Without a source the model must answer as an empty one.
    VqLimitItemModel none;
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(none.columnCount(), 0);
    EXPECT_FALSE(none.sourceData(0, 0).isValid());
    EXPECT_EQ(none.headerData(0, Qt::Horizontal).toInt(), 0);
}

TEST(VqLimitItemModel, PassesLayoutChangesAndForgetsADeletedSource) {
    // Held by a raw pointer because the test deletes it while the model still refers to it. The
    // deletion has to raise layoutChanged too, so that views drop the old rows.
    auto* src = new ReportSource(10);
    VqLimitItemModel m(src);
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::layoutChanged, [&changed] { ++changed; });
    src->setRows(3);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.rowCount(), 3);
    delete src;
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.sourceData(0, 0).isValid());
}

// A shown view of a given height whose window has been sized.
struct ViewFixture : ::testing::Test {
    // A member of the fixture, so it outlives the sources, which are locals of the tests.
    VqTableView view;
    // The pending events give the inner view its real size before the window is computed from it;
    // the explicit call makes the number of visible rows definite for the test.
    void showWith(QAbstractItemModel* m, int height = 300) {
        view.resize(400, height);
        view.show();
        view.setModel(m);
        QApplication::processEvents();
        view.on_ReCalculateMaxRow();
    }
    int w() const { return view.visibleRowCount(); }
    QTableView* inner() const { return view.innerView(); }
    int innerRow() const { return inner()->currentIndex().isValid() ? inner()->currentIndex().row() : -1; }
    // The row in the source, or -1 when the view has no current cell.
    int absRow() const { return view.currentIndex().isValid() ? view.currentIndex().row() : -1; }
    // Takes a row of the window, so which source row it means depends on the scroll position.
    void setInnerRow(int row) { inner()->setCurrentIndex(view.limitModel()->index(row, 0)); }
    // The events are delivered synchronously to the inner view, so the result can be checked right
    // after the call.
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(inner(), &press);
        QCoreApplication::sendEvent(inner(), &release);
    }
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
    void wheelDown() {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(inner()->viewport(), &e);
    }
};

TEST_F(ViewFixture, FewRowsHideTheScrollBarAndShowAllFromTheStart) {
    ReportSource src(3);
    showWith(&src);
    EXPECT_TRUE(view.verticalScrollBar()->isHidden());
    EXPECT_EQ(view.limitModel()->offset(), 0);
    EXPECT_EQ(inner()->model()->rowCount(), 3);
    EXPECT_GE(w(), 3);
}

TEST_F(ViewFixture, MillionsOfRowsScrollOverTheWholeSourceInAWindow) {
    ReportSource src(1000000);
    showWith(&src);
    const int visible = w();
    ASSERT_GT(visible, 3);
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    // The window holds one row more than fits. At the maximum offset v - 1 rows are left, so the
    // last one can be shown whole: with v = 10 the offset is 999991 and the rows are 999991 to
    // 999999.
    EXPECT_EQ(bar->maximum(), 1000000 - visible + 1);
    // The inner view lays out the window only.
    EXPECT_EQ(inner()->model()->rowCount(), visible + 1);

    view.scrollToBottom();
    EXPECT_EQ(view.limitModel()->offset(), bar->maximum());
    const int last = inner()->model()->rowCount() - 1;
    EXPECT_EQ(view.cellData(last, 0).toString(), "x999999");
    // Row numbers take the width of seven digits.
    EXPECT_EQ(view.verticalHeader()->width(), 7 * QFontMetrics(view.font()).horizontalAdvance('8') + 30);

    // selectRow() takes a source row and has to scroll there first.
    view.selectRow(500000);
    EXPECT_EQ(absRow(), 500000);
    EXPECT_EQ(view.currentIndex().column(), 0);
}

TEST_F(ViewFixture, KeysAndWheelPageAcrossTheWindowEdges) {
    ReportSource src(1000);
    showWith(&src);
    const int v = w();
    ASSERT_GT(v, 4);
    const int max = view.verticalScrollBar()->maximum();
    // A case starts from a scroll value and a window row; absAfter is a source row. Page keys move
    // by v - 1 rows. From the last visible row, Page Down scrolls from 0 to v - 1 and keeps the
    // cell's place in the window, which gives 2 * (v - 1). An arrow key on the edge scrolls by one
    // while the cell keeps its source row: scroll 5 with window row 0 is row 5 and remains so at
    // scroll 4.
    struct Case {
        const char* name;
        int scroll, innerRow; // start; innerRow -1: no current cell
        std::function<void()> act;
        int scrollAfter, absAfter; // absAfter -1: no current cell
    } cases[] = {
        {"Down inside the window moves the cell", 0, 2, [&] { key(Qt::Key_Down); }, 0, 3},
        {"Down on the last visible row scrolls, the cell stays", 0, v - 1, [&] { key(Qt::Key_Down); }, 1,
         v - 1},
        {"Up on the first row scrolls, the cell stays", 5, 0, [&] { key(Qt::Key_Up); }, 4, 5},
        {"Up on the first row at the top stays", 0, 0, [&] { key(Qt::Key_Up); }, 0, 0},
        {"Up inside the window moves the cell", 5, 3, [&] { key(Qt::Key_Up); }, 5, 7},
        {"Page Down inside the window", 0, 0, [&] { key(Qt::Key_PageDown); }, 0, v - 1},
        {"Page Down across the edge", 0, v - 1, [&] { key(Qt::Key_PageDown); }, v - 1, 2 * (v - 1)},
        {"Page Up above the top stops at row 0", 3, 1, [&] { key(Qt::Key_PageUp); }, 0, 0},
        {"Page Up across the edge", 100, 0, [&] { key(Qt::Key_PageUp); }, 100 - (v - 1), 100 - (v - 1)},
        {"Page Down without a cell goes to the top", 50, -1, [&] { key(Qt::Key_PageDown); }, 0, 0},
        {"Page Down at the end stops at the last row", max, 0, [&] { key(Qt::Key_PageDown); }, max, 999},
        {"End", 0, -1, [&] { key(Qt::Key_End); }, max, -1},
        {"Home", 300, -1, [&] { key(Qt::Key_Home); }, 0, -1},
        {"wheel", 0, -1, [&] { wheelDown(); }, QApplication::wheelScrollLines(), -1},
    };
    for (const Case& c : cases) {
        // Removes the current cell of the previous case before scrolling, since a cell follows its
        // source row and the cases with -1 need to start without one.
        inner()->clearSelection();
        inner()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        view.verticalScrollBar()->setValue(c.scroll);
        if (c.innerRow >= 0)
            setInnerRow(c.innerRow);
        c.act();
        EXPECT_EQ(view.verticalScrollBar()->value(), c.scrollAfter) << c.name;
        EXPECT_EQ(absRow(), c.absAfter) << c.name;
    }
}

// Source row 2 leaves the window at offset 200. At offset 1 it is window row 1, and both its row
// and its column must be current again.
TEST_F(ViewFixture, TheCurrentCellFollowsItsRowOutOfTheWindowAndBack) {
    ReportSource src(1000);
    showWith(&src);
    inner()->setCurrentIndex(view.limitModel()->index(2, 1));
    view.verticalScrollBar()->setValue(200);
    EXPECT_EQ(absRow(), -1);
    view.verticalScrollBar()->setValue(1);
    EXPECT_EQ(absRow(), 2);
    EXPECT_EQ(view.currentIndex().column(), 1);
}

TEST_F(ViewFixture, CopiesOneRowAsCommaSeparatedText) {
    ReportSource src(1000);
    showWith(&src);
    ASSERT_EQ(view.actions().size(), 1);
    EXPECT_EQ(view.actions().first()->text(), "Copy selected row");
    EXPECT_EQ(view.contextMenuPolicy(), Qt::ActionsContextMenu);
    QClipboard* clip = QApplication::clipboard();

    view.on_CopyActionTriggered(); // nothing current, nothing remembered
    EXPECT_EQ(clip->text(), "x0,y0,z0");
    // Offset 5 plus window row 2 is source row 7.
    view.verticalScrollBar()->setValue(5);
    setInnerRow(2);
    view.actions().first()->trigger();
    EXPECT_EQ(clip->text(), "x7,y7,z7");
    // Scrolled out of the window, the remembered row is copied.
    view.verticalScrollBar()->setValue(400);
    // Makes sure the copy below cannot use a current cell and has to rely on the remembered row.
    ASSERT_EQ(absRow(), -1);
    view.on_CopyActionTriggered();
    EXPECT_EQ(clip->text(), "x7,y7,z7");

    // Without a model the menu is switched off and a copy must not touch the clipboard, which the
    // text "kept" would reveal.
    view.setModel(nullptr);
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
    clip->setText("kept");
    view.on_CopyActionTriggered();
    EXPECT_EQ(clip->text(), "kept");
}

TEST_F(ViewFixture, OnlyADraggedColumnWidthIsAnnounced) {
    ReportSource src(10);
    showWith(&src);
    int announced = 0;
    QObject::connect(&view, &VqTableView::sig_ColumnWidthChanged, [&announced] { ++announced; });
    // Widths set by the program must stay silent; only a resize that comes from the header is
    // announced.
    view.setColumnWidth(1, 77);
    EXPECT_EQ(view.columnWidth(1), 77);
    EXPECT_EQ(announced, 0);
    // A drag on the header border resizes the section as this does.
    view.horizontalHeader()->resizeSection(1, 90);
    EXPECT_EQ(announced, 1);
}

TEST_F(ViewFixture, ALayoutChangeOfTheSourceReachesTheView) {
    ReportSource src(3);
    showWith(&src);
    ASSERT_TRUE(view.verticalScrollBar()->isHidden());
    // No events are processed after this, so the view must have updated by the time setRows()
    // returns.
    src.setRows(5000);
    EXPECT_FALSE(view.verticalScrollBar()->isHidden());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 5000 - w() + 1);
    EXPECT_EQ(inner()->model()->rowCount(), w() + 1);
}

// The offset of 500 has to be dropped with the old source. If it stayed, window row 1 would not
// stand for source row 1.
TEST_F(ViewFixture, AShortSourceAfterAScrolledLongOneCountsFromItsFirstRow) {
    ReportSource longer(1000), shorter(3);
    showWith(&longer);
    view.verticalScrollBar()->setValue(500);
    view.setModel(&shorter);
    EXPECT_TRUE(view.verticalScrollBar()->isHidden());
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    setInnerRow(1);
    EXPECT_EQ(absRow(), 1);
    EXPECT_EQ(view.cellData(1, 0).toString(), "x1");
}

TEST_F(ViewFixture, AResizeRecomputesTheWindowOnceItHasTakenEffect) {
    ReportSource src(1000);
    showWith(&src, 200);
    const int before = w();
    view.resize(400, 500);
    // The resize takes effect through later events, so the test waits. The row count alone already
    // matches before the resize; the comparison with the old number of visible rows shows that the
    // new size has arrived.
    ASSERT_TRUE(sxatest::waitFor([&] { return inner()->model()->rowCount() == w() + 1 && w() > before; }));
}

} // namespace
