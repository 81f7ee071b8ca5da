/*
 * Checks how cursor markers are placed and painted in the rows of a table. A row is described by a
 * span holding its own time and those of its neighbours; markerY() turns a span and a cursor
 * position into a pixel, and rowSpan() reads the span from a view over a ReportSource. The first
 * two tests take these steps apart, the third paints whole cells and looks at the state of the
 * painter afterwards. The last one fixes the colours by cursor index.
 */
#include "tests/widgets/foundation/ReportSource.h"

#include "engine/waveform/CursorInfo.h"
#include "widgets/foundation/VqDrawItemDelegate.h"
#include "widgets/foundation/VqLimitItemModel.h"
#include "widgets/foundation/VqTableView.h"
#include "engine/foundation/EnvSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QScrollBar>

namespace {

using Span = VqDrawItemDelegate::RowSpan;

// A position p inside the span lands at top + (p - t) / (tNext - t) * height, so 1500 gives 100 +
// 500 / 1000 * 20 = 110. The span includes t but not tNext: a cursor exactly on a row's time is
// drawn in that row and not also in the one above. Only the first and last rows take cursors
// outside their span, held at 100 and 119.
TEST(VqDrawItemDelegate, MarkerYPerCursor) {
    // A cell from y 100 to 119 (20 pixels).
    const Span middle{1000, 900, 2000, false, false};
    // Without a row above, tPrev repeats the row's own time.
    const Span first{1000, 1000, 2000, true, false};
    const Span last{1000, 900, 1100, false, true};
    // tPrev is later than t, and that alone must suppress the marker.
    const Span unordered{1000, 1500, 2000, false, false};
    struct Case {
        const char* name;
        Span span;
        qint64 pos;
        bool drawn;
        double y;
    } cases[] = {
        {"at the row's time: top edge", middle, 1000, true, 100},
        {"half way to the next row", middle, 1500, true, 110},
        {"just before the next row", middle, 1999, true, 100 + 999.0 / 1000 * 20},
        {"at the next row's time: not this row", middle, 2000, false, 0},
        {"before the row: not this row", middle, 999, false, 0},
        {"before the first row: its top", first, 10, true, 100},
        {"negative, before the first row: its top", first, -5, true, 100},
        {"after the last row's span: its bottom", last, 5000, true, 119},
        {"inside the last row's span", last, 1050, true, 110},
        {"rows out of time order: none", unordered, 1000, false, 0},
        {"out of order also on the first row", Span{1000, 1500, 2000, true, false}, 10, false, 0},
    };
    for (const Case& c : cases) {
        // y is compared only for drawn markers; the y of the other rows in the table is a filler.
        double y = -1;
        EXPECT_EQ(VqDrawItemDelegate::markerY(c.span, c.pos, 100, 119, &y), c.drawn) << c.name;
        if (c.drawn)
            EXPECT_DOUBLE_EQ(y, c.y) << c.name;
    }
}

TEST(VqDrawItemDelegate, RowSpansFromTheViewAtTheEndsOfTheSource) {
    ReportSource src(0);
    // Replaces the row count of 0 as well, so the source now has four rows.
    src.setTimes({100, 300, 600, 1000});
    VqTableView view;
    view.resize(400, 300);
    view.show();
    view.setModel(&src);
    CURSOR_INFO cursors{};
    VqDrawItemDelegate d(&view, &cursors);
    struct Case {
        int row;
        Span span;
    } cases[] = {
        {0, {100, 100, 300, true, false}},
        {1, {300, 100, 600, false, false}},
        {3, {1000, 600, 1400, false, true}}, // the last row's span is as long as the one above
    };
    for (const Case& c : cases) {
        Span s;
        ASSERT_TRUE(d.rowSpan(c.row, &s)) << c.row;
        EXPECT_EQ(s.t, c.span.t) << c.row;
        EXPECT_EQ(s.tPrev, c.span.tPrev) << c.row;
        EXPECT_EQ(s.tNext, c.span.tNext) << c.row;
        EXPECT_EQ(s.first, c.span.first) << c.row;
        EXPECT_EQ(s.last, c.span.last) << c.row;
    }
}

TEST(VqDrawItemDelegate, PaintingMarkersLeavesThePainterAsItWas) {
    // Without the setting the test could pass without a marker having been painted, so it is
    // skipped.
    if (!getEnvSetting(17).toBool())
        GTEST_SKIP() << "cursor positions are off in this document folder";
    ReportSource src(0);
    src.setTimes({100, 300, 600, 1000});
    VqTableView view;
    view.resize(400, 300);
    view.show();
    view.setModel(&src);
    CURSOR_INFO cursors{};
    // The positions are 50, 250 and 3850: before the first row, inside row 0 (100 to 300) and past
    // the last row's span, which ends at 1400. Both clamped ends and the normal case are painted.
    for (int i : {0, 1, 19}) {
        cursors.fShown[i] = 1;
        cursors.i64Pos[i] = 50 + 200 * i;
    }
    VqDrawItemDelegate d(&view, &cursors);
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter p(&image);
    const QFont font(QStringLiteral("Arial"), 12);
    p.setFont(font);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 20);
    option.font = font; // the base delegate paints in it
    // The font the base delegate leaves, which the markers must restore.
    QImage other(200, 40, QImage::Format_RGB32);
    // A second painter, used by the plain base delegate only, gives the font to compare with.
    QPainter q(&other);
    q.setFont(font);
    QItemDelegate().paint(&q, option, view.limitModel()->index(0, 1));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            // The same painter serves all the cells, so a font or clip left behind by one cell is
            // carried into the next.
            d.paint(&p, option, view.limitModel()->index(row, column));
            EXPECT_EQ(p.font().toString(), q.font().toString()) << row << " " << column;
            EXPECT_FALSE(p.hasClipping()) << row << " " << column;
        }
    }
}

TEST(VqDrawItemDelegate, CursorColours) {
    // A is palette entry 5 darkened, T the trigger colour itself, H entry 0 (white) itself.
    EXPECT_EQ(VqDrawItemDelegate::cursorColor(0), QColor(24, 234, 2).darker(130));
    // The index is the letter counted from A: 19 is T and 7 is H.
    EXPECT_EQ(VqDrawItemDelegate::cursorColor(19), QColor(237, 28, 36));
    EXPECT_EQ(VqDrawItemDelegate::cursorColor(7), QColor(255, 255, 255));
}

} // namespace
