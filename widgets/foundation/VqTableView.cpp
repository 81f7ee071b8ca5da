/*
 * Shows a long source through an inner QTableView that sees a screenful at a time. setModel() puts
 * a VqLimitItemModel between the two; sbVScroll's value becomes its offset, and the view's height
 * decides its limit. Both setters emit layoutChanged, which comes back to on_ModelLayoutChanged()
 * to fix row heights and the scroll range. Keys and wheel turns are filtered off the inner view so
 * that they can move the window, and m_iCurRow holds the current cell as a source row meanwhile.
 */
#include "widgets/foundation/VqTableView.h"

#include "widgets/foundation/VqLimitItemModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace {
constexpr QEvent::Type kRecalcEvent = QEvent::Type(QEvent::User + 2);

int decimalDigits(int n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}
} // namespace

VqTableView::VqTableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VqTableView"));
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    tvTableView = new QTableView(this);
    tvTableView->setObjectName(QStringLiteral("tvTableView"));
    tvTableView->setStyleSheet(QStringLiteral("gridline-color: rgb(230, 230, 230);"));
    tvTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tvTableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    tvTableView->verticalHeader()->setDefaultSectionSize(30);
    sbVScroll = new QScrollBar(Qt::Vertical, this);
    sbVScroll->setObjectName(QStringLiteral("sbVScroll"));
    grid->addWidget(tvTableView, 0, 0);
    grid->addWidget(sbVScroll, 0, 1);

    const QFont font(QStringLiteral("Courier New"), 9);
    setFont(font);
    tvTableView->setFont(font);
    m_iDigitWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('8'));
    sbVScroll->hide();

    // Keys reach the view, wheel turns its viewport.
    tvTableView->installEventFilter(this);
    tvTableView->viewport()->installEventFilter(this);
    connect(sbVScroll, &QScrollBar::valueChanged, this, &VqTableView::on_sbVScroll_valueChanged);
    connect(tvTableView, &QTableView::doubleClicked, this, &VqTableView::on_DoubleClicked);
    connect(tvTableView, &QTableView::doubleClicked, this, &VqTableView::doubleClicked);
    connect(tvTableView->horizontalHeader(), &QHeaderView::sectionResized, this,
            &VqTableView::on_ColumnWidthChanged);
}

int VqTableView::rowCount() const {
    return m_pModel ? m_pModel->rowCount() : 0;
}

QHeaderView* VqTableView::horizontalHeader() const {
    return tvTableView->horizontalHeader();
}

QHeaderView* VqTableView::verticalHeader() const {
    return tvTableView->verticalHeader();
}

void VqTableView::setColumnWidth(int column, int width) {
    // sectionResized arrives during the call below, so on_ColumnWidthChanged() sees the flag and
    // stays quiet.
    m_fSettingWidth = true;
    tvTableView->setColumnWidth(column, width);
    m_fSettingWidth = false;
}

int VqTableView::columnWidth(int column) const {
    return tvTableView->columnWidth(column);
}

void VqTableView::setItemDelegate(QAbstractItemDelegate* delegate) {
    tvTableView->setItemDelegate(delegate);
}

int VqTableView::rowHeight() const {
    return QFontMetrics(font()).height() + 2;
}

void VqTableView::setModel(QAbstractItemModel* m) {
    if (m) {
        setContextMenuPolicy(Qt::ActionsContextMenu);
        if (!m_pCopyAction) {
            m_pCopyAction = new QAction(tr("Copy selected row"), this);
            connect(m_pCopyAction, &QAction::triggered, this, &VqTableView::on_CopyActionTriggered);
            addAction(m_pCopyAction);
        }
    } else {
        setContextMenuPolicy(Qt::NoContextMenu);
    }
    m_pModel = m;
    if (m_pLimit) {
        m_pLimit->setSourceModel(m);
    } else {
        // Made once; later sources are swapped inside it, so the inner view keeps its selection
        // model. The constructor emits layoutChanged before the connection below exists, and the
        // setLimit() calls further down bring the first update.
        m_pLimit = new VqLimitItemModel(m, this);
        connect(m_pLimit, &QAbstractItemModel::layoutChanged, this, &VqTableView::on_ModelLayoutChanged);
    }
    if (tvTableView->model() != m_pLimit)
        tvTableView->setModel(m_pLimit);
    // visibleRowCount() measures row 0, so that row needs its final height first.
    tvTableView->setRowHeight(0, rowHeight());
    const int visible = visibleRowCount();
    m_pLimit->setLimit(visible);
    if (m && visible >= m->rowCount())
        m_pLimit->setOffset(0);
    on_ReCalculateMaxRow();
}

// One row height is taken off before dividing: a view 300 pixels high with rows of 17 gives 284 /
// 17 = 16. While the window is empty row 0 has no height to measure and rowHeight() stands in. The
// result is at least 1, even in a view too low for a row.
int VqTableView::visibleRowCount() const {
    const int h = tvTableView->height();
    int rh = tvTableView->rowHeight(0);
    if (!m_pLimit || m_pLimit->rowCount() == 0 || rh <= 0)
        rh = rowHeight();
    return qMax(1, (h - rh + 1) / rh);
}

void VqTableView::applyRowHeights() {
    const int h = rowHeight();
    for (int r = 0; r < m_pLimit->rowCount(); ++r) {
        if (tvTableView->rowHeight(r) != h)
            tvTableView->setRowHeight(r, h);
    }
}

void VqTableView::on_ReCalculateMaxRow() {
    if (!m_pLimit)
        return;
    // setLimit() emits layoutChanged even for an unchanged limit, so the scroll range is refreshed
    // here too.
    m_pLimit->setLimit(visibleRowCount() + 1);
    applyRowHeights();
}

void VqTableView::on_ModelLayoutChanged(const QList<QPersistentModelIndex>&,
                                        QAbstractItemModel::LayoutChangeHint) {
    // Rows that came into the window (near the end it grows again) start at
    // the header's default height.
    applyRowHeights();
    updateScrollRange();
}

void VqTableView::updateScrollRange() {
    const int n = rowCount();
    const int visible = visibleRowCount();
    // The window holds visible + 1 rows, so up to that many need no bar. An offset other than 0
    // keeps the bar shown, as it is the way back to the first rows.
    if (n > visible + 1 || (m_pLimit && m_pLimit->offset() != 0)) {
        // With 100 rows and 16 visible the maximum is 85, where the window holds rows 85 to 99,
        // one fewer than fit. When the new range clamps the value, valueChanged moves the window
        // before this call returns.
        sbVScroll->setRange(0, n == visible ? 0 : qMax(0, n - visible + 1));
        sbVScroll->show();
    } else {
        sbVScroll->hide();
    }
    tvTableView->verticalHeader()->setFixedWidth(decimalDigits(n) * m_iDigitWidth + 30);
}

void VqTableView::on_sbVScroll_valueChanged(int value) {
    if (!m_pLimit)
        return;
    // The current cell is noted as a source row before setOffset() changes what its window row
    // means. At offset 100, window row 5 is source row 105; scrolling to 103 puts it at window row
    // 2.
    const QModelIndex cur = tvTableView->currentIndex();
    if (cur.isValid()) {
        m_iCurCol = cur.column();
        m_iCurRow = cur.row() + m_pLimit->offset();
    }
    m_pLimit->setOffset(value);
    const int inner = m_iCurRow - value;
    if (m_iCurRow >= 0 && inner >= 0 && inner < m_pLimit->rowCount()) {
        tvTableView->setCurrentIndex(m_pLimit->index(inner, m_iCurCol));
    } else {
        // m_iCurRow is kept, so scrolling back makes the cell current again. Clearing the
        // selection leaves the current index in place, and the next scroll would note that window
        // row as a different source row, hence the invalid index.
        tvTableView->clearSelection();
        tvTableView->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    updateScrollRange();
}

QModelIndex VqTableView::currentIndex() const {
    const QModelIndex cur = tvTableView->currentIndex();
    if (!m_pModel || !cur.isValid())
        return QModelIndex();
    return m_pModel->index(sbVScroll->value() + cur.row(), cur.column());
}

QVariant VqTableView::cellData(int row, int column, int role) const {
    return m_pLimit ? m_pLimit->sourceData(row, column, role) : QVariant();
}

void VqTableView::scrollToRow(int r, int c) {
    if (!m_pLimit)
        return;
    const int s = sbVScroll->value();
    const int w = visibleRowCount();
    if (r < s || s + w < r) {
        // The row becomes the first of the window unless the bar ends earlier: with maximum 85,
        // row 95 lands at window row 10. The bar moves first because the index counts from the new
        // offset.
        const int m = qMin(sbVScroll->maximum(), r);
        sbVScroll->setValue(m);
        tvTableView->setCurrentIndex(m_pLimit->index(r - m, qMax(0, c)));
    } else {
        tvTableView->setCurrentIndex(m_pLimit->index(r - s, c));
    }
}

void VqTableView::scrollTo(QModelIndex index, int) {
    scrollToRow(index.row(), index.column());
}

// Scrolls as little as needed, so a row outside the window ends up first or last in it: from s =
// 100 with w = 16, row 120 moves the bar to 105. scrollToRow() then finds the row inside and just
// makes it current.
void VqTableView::ensureRowShown(int r, int c) {
    const int s = sbVScroll->value();
    const int w = visibleRowCount();
    if (r < s)
        sbVScroll->setValue(r);
    else if (s + w - 1 < r)
        sbVScroll->setValue(r - w + 1);
    scrollToRow(r, c);
}

void VqTableView::ensureRowVisible(const QModelIndex& index) {
    ensureRowShown(index.row(), index.column());
}

void VqTableView::selectRow(int iRow) {
    scrollToRow(iRow, 0);
}

void VqTableView::scrollToBottom() {
    sbVScroll->setValue(sbVScroll->maximum());
}

// Returns true to swallow the key and false to let the inner view act on it. Up and Down are taken
// over where the current cell is at the window's edge and the bar can still move; a swallowed
// release does not scroll.
bool VqTableView::handleKey(QKeyEvent* e) {
    const bool press = e->type() == QEvent::KeyPress;
    const QModelIndex cur = tvTableView->currentIndex();
    switch (e->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        if (press)
            sbVScroll->triggerAction(e->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                              : QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Up:
        if (sbVScroll->value() > sbVScroll->minimum() && m_pLimit && cur.isValid() && cur.row() == 0) {
            if (press)
                sbVScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (sbVScroll->value() < sbVScroll->maximum() && cur.isValid() &&
            cur.row() == visibleRowCount() - 1) {
            if (press)
                sbVScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!press)
            return false;
        // One row less than the visible count: from source row 110 with 16 visible, Page Down goes
        // to 125, or to the last row if that comes first.
        const int step = visibleRowCount() - 1;
        // Without a current cell -1 is passed on: the bar goes to 0 and scrollToRow() makes row 0
        // current, as -1 - (-1) = 0.
        int t = -1;
        int c = 0;
        if (cur.isValid()) {
            const int a = sbVScroll->value() + cur.row();
            t = e->key() == Qt::Key_PageUp ? a - step : a + step;
            t = qMax(0, qMin(t, rowCount() - 1));
            c = cur.column();
        }
        ensureRowShown(t, c);
        return true;
    }
    default:
        return false;
    }
}

bool VqTableView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tvTableView && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease))
        return handleKey(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::Wheel && (watched == tvTableView || watched == tvTableView->viewport()) &&
        !sbVScroll->isHidden()) {
        QCoreApplication::sendEvent(sbVScroll, e);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool VqTableView::event(QEvent* e) {
    if (e->type() == kRecalcEvent) {
        on_ReCalculateMaxRow();
        return true;
    }
    // The row-number width follows an owner's font.
    if (e->type() == QEvent::FontChange)
        m_iDigitWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('8'));
    return QWidget::event(e);
}

void VqTableView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The inner view takes its new height once the layout has run.
    QCoreApplication::postEvent(this, new QEvent(kRecalcEvent));
}

void VqTableView::on_CopyActionTriggered() {
    if (!m_pModel || !m_pLimit)
        return;
    const QModelIndex cur = tvTableView->currentIndex();
    // A current cell that was scrolled out of the window is still copied, through m_iCurRow; with
    // none so far it is row 0.
    int r = cur.isValid() ? cur.row() + m_pLimit->offset() : m_iCurRow;
    if (r < 0)
        r = 0;
    QStringList cells;
    for (int c = 0; c < m_pModel->columnCount(); ++c)
        cells << m_pModel->data(m_pModel->index(r, c), Qt::DisplayRole).toString();
    QApplication::clipboard()->setText(cells.join(QLatin1Char(',')));
}

void VqTableView::on_DoubleClicked(QModelIndex) {
    update();
}

void VqTableView::on_ColumnWidthChanged(int, int, int) {
    if (!m_fSettingWidth)
        emit sig_ColumnWidthChanged();
}
