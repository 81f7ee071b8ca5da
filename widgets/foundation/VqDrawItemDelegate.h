#pragma once
// Paints report cells and, in the first column, the cursors A..Z as markers
// at their time between the row's timestamp and the next row's.
#include <QItemDelegate>

struct CURSOR_INFO;
class VqTableView;

class VqDrawItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    VqDrawItemDelegate(VqTableView* view, const CURSOR_INFO* cursors, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The times a row's markers are placed between.
    struct RowSpan {
        quint64 t = 0;     // the row's own time
        quint64 tPrev = 0; // the row above's, t on the first row
        quint64 tNext = 0; // the row below's, 2t - tPrev on the last row
        bool first = false;
        bool last = false;
    };
    // y of a cursor at `pos` in a cell from `top` to `bottom`; false when the
    // cursor is not drawn in this row. Rows out of time order draw none.
    static bool markerY(const RowSpan& span, qint64 pos, int top, int bottom, double* y);
    // The span of window row `row` as the view gives it; false when the row
    // has no time.
    bool rowSpan(int row, RowSpan* span) const;
    // Cursor i's fill colour.
    static QColor cursorColor(int i);

private:
    VqTableView* m_pView;
    const CURSOR_INFO* m_pCursors;
};
