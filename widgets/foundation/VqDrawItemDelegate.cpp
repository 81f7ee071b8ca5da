/*
 * Adds cursor markers to the first report column on top of the normal cell painting. For each such
 * cell, paint asks rowSpan for the times around the row, and markerY turns each shown cursor's
 * position into a height within the cell or rejects it. The cursor table is read through a pointer
 * at every paint, so it must outlive the delegate, and moving a cursor shows only once the view
 * repaints.
 */
#include "widgets/foundation/VqDrawItemDelegate.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/waveform/CursorInfo.h"
#include "widgets/foundation/LabelColorTable.h"
#include "widgets/foundation/VqTableView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
constexpr int kTimePsRole = Qt::UserRole + 2;
constexpr int kEnvShowCursorPos = 17;  // "Show Cursor Position In Decode/Transition Report"
constexpr int kEnvCursorFontSize = 19; // "Cursor Font Size in Report Area"

// Cursor positions are signed, row times unsigned: a negative position lies
// before every row.
bool before(qint64 p, quint64 t) {
    // The sign is tested before the cast, as -1 would otherwise turn into the largest unsigned
    // value and count as after every row.
    return p < 0 || quint64(p) < t;
}
bool after(qint64 p, quint64 t) {
    return p >= 0 && quint64(p) > t;
}

bool timeOf(const QVariant& v, quint64* t) {
    bool ok = false;
    *t = v.toULongLong(&ok);
    return ok;
}
} // namespace

VqDrawItemDelegate::VqDrawItemDelegate(VqTableView* view, const CURSOR_INFO* cursors, QObject* parent)
    : QItemDelegate(parent), m_pView(view), m_pCursors(cursors) {}

// The trigger cursor and palette entry 0 keep their plain colour; the others are darkened, their
// brightness being divided by 1.3.
QColor VqDrawItemDelegate::cursorColor(int i) {
    const int entry = CURSOR_COLOR[i];
    const QColor c = labelColor(entry);
    return i == kTriggerCursor || entry == 0 ? c : c.darker(130);
}

bool VqDrawItemDelegate::markerY(const RowSpan& s, qint64 p, int top, int bottom, double* y) {
    if (s.t < s.tPrev)
        return false;
    // Cursors beyond the report are pinned to the bottom of the last row or the top of the first.
    // The others belong to the row with t <= p < tNext, which also rules out a zero divisor. With
    // t 1000, tNext 2000, p 1250 and a cell from 40 to 59, y is 40 + 0.25 * 20 = 45.
    if (after(p, s.tNext) && s.last)
        *y = bottom;
    else if (before(p, s.t) && s.first)
        *y = top;
    else if (!before(p, s.t) && before(p, s.tNext))
        *y = top + double(quint64(p) - s.t) / double(s.tNext - s.t) * (bottom - top + 1);
    else
        return false;
    return true;
}

bool VqDrawItemDelegate::rowSpan(int row, RowSpan* span) const {
    if (!m_pView)
        return false;
    RowSpan s;
    if (!timeOf(m_pView->cellData(row, 0, kTimePsRole), &s.t))
        return false;
    // Rows count from the top of the window, so the scroll position is added to tell the report's
    // real first and last row.
    const qint64 a = qint64(m_pView->verticalScrollBar()->value()) + row;
    s.first = a == 0;
    s.last = a == qint64(m_pView->rowCount()) - 1;
    s.tPrev = s.t;
    // timeOf overwrites its target even when it fails, hence the reset. tPrev must be settled
    // before tNext, which may be derived from it: t 5000 after 4000 gives 6000.
    if (!s.first && !timeOf(m_pView->cellData(row - 1, 0, kTimePsRole), &s.tPrev))
        s.tPrev = s.t;
    if (s.last || !timeOf(m_pView->cellData(row + 1, 0, kTimePsRole), &s.tNext))
        s.tNext = 2 * s.t - s.tPrev;
    *span = s;
    return true;
}

void VqDrawItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QItemDelegate::paint(painter, option, index);
    if (index.column() != 0 || !m_pCursors || !getEnvSetting(kEnvShowCursorPos).toBool())
        return;
    RowSpan span;
    if (!rowSpan(index.row(), &span))
        return;

    painter->save();
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(qMax(1, getEnvSetting(kEnvCursorFontSize).toInt()));
    painter->setFont(font);
    const QFontMetrics fm(font);
    // Clearing the lowest bit makes the marker width even, for example 9 becomes 8.
    const int w = fm.horizontalAdvance(QLatin1Char('A')) & ~1;
    const int lineHeight = fm.height();
    const int half = lineHeight / 2;
    const QRect r = option.rect;
    QRect label(0, r.top(), fm.horizontalAdvance(QLatin1Char('M')), lineHeight);
    // The letter ends right beside the triangle: with a right edge of 99 and w 8, the label ends
    // at 91 and the triangle runs from 92 to its tip at 100.
    label.moveRight(r.right() - w);
    const QColor grey(220, 220, 220);

    // Markers near the edge of a row would otherwise spill into the neighbouring cells.
    painter->setClipRect(r);
    painter->fillRect(QRect(QPoint(label.left(), r.top()), QPoint(r.right(), r.bottom())), grey);
    const int tipX = r.right() + 1;
    painter->setPen(Qt::black);
    for (int i = 0; i < kCursorCount; ++i) {
        double y = 0;
        if (!m_pCursors->fShown[i] || !markerY(span, m_pCursors->i64Pos[i], r.top(), r.bottom(), &y))
            continue;
        const int yi = int(y);
        // Only the letter is shifted to stay inside the cell; the triangle keeps the exact height.
        if (yi - half < r.top())
            label.moveTop(r.top());
        else if (yi + half > r.bottom())
            label.moveBottom(r.bottom());
        else
            label.moveTop(yi - half);
        QPainterPath tri;
        tri.moveTo(tipX, y);
        tri.lineTo(tipX - w, y - w + 1);
        tri.lineTo(tipX - w, y + w);
        tri.closeSubpath();
        // Clears the letter of an earlier cursor at the same height, so the later one stays
        // readable.
        painter->fillRect(label, grey);
        painter->fillPath(tri, cursorColor(i));
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar('A' + i)));
    }
    painter->restore();
}
