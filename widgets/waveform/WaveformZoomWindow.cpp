// The zoom window of the waveform view: an overview of up to four rows over
// the whole capture, the mask of the part outside the visible range, the
// cursor marks, and the mouse actions that move the view from the overview.
// The overview borrows the view's time base and pixel index for the whole
// capture and gives them back; the row painters then read the activity
// store's blocks, so the cost follows the width, not the sample count.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

// Draws small pictures of label rows against the time axis and turns mouse input on them into a
// new left edge for the view. A render call saves the view's mapping, sets one that covers the
// overview's range, lets the ordinary row painters draw into a pixmap, and restores the mapping
// before it returns. The mask and the cursor marks are separate steps on a caller's painter and
// read the view's real mapping, so they depend on that restore. Mouse presses and drags write the
// left edge directly, while the wheel is passed to the view as an event.
constexpr int kBand = 16;       // band pitch of one overview row
constexpr int kBandHeight = 15; // drawn height of one row
constexpr int kMaxZoomRows = 4;

// The view's time base and pixel index while the overview borrows them.
struct SavedTimeBase {
    quint64 left, span, dataEnd, indexLeft, indexSpan, updateLeft, updateSpan;
    qint64 firstVisible, lastVisible, extFirst, extLast;
    int timeDivIdx, zoomLimitIdx;
    bool indexValid, viewChanged;
    std::vector<qint64> index;

    explicit SavedTimeBase(WaveformArea& v)
        : left(v.mapping().i64ViewLeft), span(v.mapping().i64ViewSpan), dataEnd(v.mapping().i64DataEnd),
          indexLeft(v.mapping().i64IndexLeft), indexSpan(v.mapping().i64IndexSpan),
          updateLeft(v.mapping().i64UpdateLeft), updateSpan(v.mapping().i64UpdateSpan),
          firstVisible(v.mapping().i64FirstVisible), lastVisible(v.mapping().i64LastVisible),
          extFirst(v.scopeRows().i64ExtFirst), extLast(v.scopeRows().i64ExtLast),
          timeDivIdx(v.mapping().iTimeDivIdx), zoomLimitIdx(v.mapping().iZoomLimitIdx),
          indexValid(v.mapping().fIndexValid), viewChanged(v.mapping().fViewChanged) {
        // The swap moves the index out without copying it and leaves the mapping with an empty
        // one, ready for the overview's columns.
        index.swap(v.mapping().piPixelIndex);
    }
    // Has to be called by hand, as no destructor does it: a return between construction and this
    // call would leave the view on the overview's time base. The final swap also hands the
    // overview's index to this object, which frees it.
    void restore(WaveformArea& v) {
        WaveformMapping& m = v.mapping();
        m.i64ViewLeft = left;
        m.i64ViewSpan = span;
        m.i64DataEnd = dataEnd;
        m.i64IndexLeft = indexLeft;
        m.i64IndexSpan = indexSpan;
        m.i64UpdateLeft = updateLeft;
        m.i64UpdateSpan = updateSpan;
        m.i64FirstVisible = firstVisible;
        m.i64LastVisible = lastVisible;
        v.scopeRows().i64ExtFirst = extFirst;
        v.scopeRows().i64ExtLast = extLast;
        m.iTimeDivIdx = timeDivIdx;
        m.iZoomLimitIdx = zoomLimitIdx;
        m.fIndexValid = indexValid;
        m.fViewChanged = viewChanged;
        m.piPixelIndex.swap(index);
    }
};

// Sets [left, left + span] over the whole store as the time base with an
// index of W columns.
void setOverviewTimeBase(WaveformArea& v, quint64 left, quint64 span, int W) {
    const cSampleStore& store = *v.sampleStore();
    const qint64 n = v.sampleCount();
    WaveformMapping& m = v.mapping();
    m.i64ViewLeft = left;
    m.i64ViewSpan = span;
    m.i64FirstVisible = 0;
    m.i64LastVisible = n > 0 ? n - 1 : 0;
    m.piPixelIndex.clear();
    // Without samples or columns the index stays empty, fIndexValid becomes false and the data end
    // keeps its former value.
    if (n > 0 && W > 0) {
        const unsigned long long* last = store.timestamps->constAt(quint64(n - 1));
        m.i64DataEnd = last ? *last : 0;
        const SampleLocator loc(store, v.activityStore());
        buildPixelIndex(loc, left, span, m.i64DataEnd, 0, n - 1, W, m.piPixelIndex);
    }
    m.i64IndexLeft = left;
    m.i64IndexSpan = span;
    m.fIndexValid = !m.piPixelIndex.empty();
}

quint64 firstTimestamp(const WaveformArea& v) {
    const qint64 n = v.sampleCount();
    const unsigned long long* t = n > 0 ? v.sampleStore()->timestamps->constAt(0) : nullptr;
    return t ? *t : 0;
}

quint64 lastTimestamp(const WaveformArea& v) {
    const qint64 n = v.sampleCount();
    const unsigned long long* t = n > 0 ? v.sampleStore()->timestamps->constAt(quint64(n - 1)) : nullptr;
    return t ? *t : 0;
}

// One row by its kind, as the frame painter draws it.
void drawRowByKind(WaveformArea& v, QPainter* pBg, QPainter* pOv, int iRow, int x0, int top, int W, int h) {
    const CHINFO& r = v.labelTable().row(iRow);
    const bool data = v.rowHasData(r, iRow) && v.sampleCount() > 0;
    if (!data) {
        // The background painter is passed twice, so that what this row draws through its second
        // painter reaches the picture too, and not the caller's throwaway pixmap.
        v.rowPainter().drawUnavailableRow(pBg, pBg, r, x0, top, W, h);
        return;
    }
    pBg->setPen(labelColor(r.iColorIdx));
    pOv->setPen(labelColor(r.iColorIdx));
    switch (r.iLabelType) {
    case LABEL_CHANNEL:
        if (W > 0 && v.mapping().i64LastVisible >= v.mapping().i64FirstVisible && r.piChList &&
            r.iChCount > 0)
            v.rowPainter().drawChannelTrace(pBg, pOv, r, x0, top, W, h, 0);
        break;
    case LABEL_BUS:
        v.rowPainter().drawBusRow(pBg, pOv, r, x0, top, W, h);
        break;
    case LABEL_PROTOCOL:
        v.rowPainter().drawDecodeRow(pBg, pOv, r, x0, top, W, h, iRow);
        break;
    case LABEL_EXT_SCOPE:
        v.scopeRows().drawScopeRow(pBg, pOv, r, x0, top, W, h);
        break;
    default:
        break;
    }
}

// Each fill covers a little less than the one before and leaves a one-pixel edge of it, which
// makes a sunken border. The corners are inclusive: at W = 100 the black runs from column 2 to 97,
// which is the W - 4 drawn columns.
void drawOverviewFrame(QPainter& p, int W, int H) {
    p.fillRect(QRect(0, 0, W, H), Qt::white);
    p.fillRect(QRect(QPoint(0, 0), QPoint(W - 2, H - 2)), QColor(160, 160, 160));
    p.fillRect(QRect(QPoint(1, 1), QPoint(W - 2, H - 2)), QColor(227, 227, 227));
    p.fillRect(QRect(QPoint(1, 1), QPoint(W - 3, H - 3)), QColor(105, 105, 105));
    p.fillRect(QRect(QPoint(2, 2), QPoint(W - 3, H - 3)), Qt::black);
}

// Where the overview's W - 4 drawn columns put time t: (t - first) x scale.
double overviewScale(int W, quint64 first, quint64 last) {
    // The span of 1 avoids a division by zero for an empty or single-sample capture. W = 104 over
    // times 0 to 1000 gives 0.1 columns per time unit.
    const quint64 span = last > first ? last - first : 1;
    return double(W - 4) / double(span);
}

} // namespace

WaveformZoomWindow::WaveformZoomWindow(WaveformArea* pView)
    : m_pView(pView), m_port(*pView), m_session(pView->session()), m_rows(pView->rows()), m_map(pView->mapping()) {}

// Must run before renderZoomWindow, which uses the pointer unchecked for rows of a capture without
// samples.
void WaveformZoomWindow::bindLaterParts(WaveformRowPainter& rowPainter) {
    m_pRowPainter = &rowPainter;
}

// A positive selection takes that many rows from the top. Zero takes the selected rows in row
// order, or the first rows if none is selected. Both stop at four rows, and a negative value gives
// an empty list.
QVector<int> WaveformZoomWindow::zoomWindowRows(int iZoomSel) const {
    QVector<int> rows;
    const int count = m_session.labels().count();
    if (iZoomSel > 0) {
        for (int i = 0; i < qMin(qMin(iZoomSel, count), kMaxZoomRows); ++i)
            rows.append(i);
    } else if (iZoomSel == 0) {
        for (int i = 0; i < count && rows.size() < kMaxZoomRows; ++i)
            if (m_rows.isRowSelected(i))
                rows.append(i);
        if (rows.isEmpty())
            for (int i = 0; i < qMin(count, kMaxZoomRows); ++i)
                rows.append(i);
    }
    return rows;
}

// Has to count rows by the same rules as zoomWindowRows, or the bands and the window's height
// drift apart. Three rows give 16 x 3 + 6 = 54, and four give 70, the same height as the
// overlapped picture of selection -2.
int WaveformZoomWindow::zoomWindowHeight(int iZoomSel) {
    const int count = m_session.labels().count();
    if (iZoomSel == -2)
        return 70;
    if (iZoomSel > 0)
        return kBand * qMin(qMin(iZoomSel, count), kMaxZoomRows) + 6;
    if (iZoomSel == 0) {
        int selected = 0;
        for (int i = 0; i < count; ++i)
            if (m_rows.isRowSelected(i))
                ++selected;
        if (selected > 0)
            return kBand * qMin(selected, kMaxZoomRows) + 6;
        return count < 5 ? kBand * count + 6 : 70;
    }
    return 0;
}

QPixmap WaveformZoomWindow::renderZoomWindow(int iZoomSel, int W, int H) {
    if (m_map.fFrozen)
        return QPixmap();
    if (iZoomSel == -2 && W != 0 && H != 0) {
        QVector<int> rows;
        QVector<bool> skip;
        for (int i = 0; i < m_session.labels().count(); ++i) {
            const int kind = m_session.labels().row(i).iLabelType;
            if (kind == LABEL_CHANNEL || kind == LABEL_BUS || kind == LABEL_STACKED_SCOPE) {
                rows.append(i);
                // Stacked scope rows stay in the list but are flagged, so the overlapped picture
                // passes over them.
                skip.append(kind == LABEL_STACKED_SCOPE);
            }
        }
        return renderOverlappedOverview(rows, skip, W, H, 0, lastTimestamp(*m_pView));
    }
    if (W <= 0 || H <= 0)
        return W == 0 && H > 0 ? QPixmap(0, H) : QPixmap();

    m_map.fPainting = true;
    QPixmap pm(W, H);
    QPixmap discard(1, 1); // texts of the row painters
    discard.fill(Qt::transparent);
    const QVector<int> rows = zoomWindowRows(iZoomSel);
    const qint64 n = m_session.sampleCount();
    {
        QPainter p(&pm);
        QPainter texts(&discard);
        drawOverviewFrame(p, W, H);
        SavedTimeBase saved(*m_pView);
        const quint64 first = firstTimestamp(*m_pView), last = lastTimestamp(*m_pView);
        // The index spans the drawn columns, so the traces line up with the
        // range mask and the cursor marks, which scale over W - 4.
        const int drawn = W - 4;
        // A capture without a time range still gets a span of 1, so the index is never built over
        // a zero span.
        setOverviewTimeBase(*m_pView, first, last > first ? last - first : 1, qMax(drawn, 0));
        for (int k = 0; k < rows.size() && k < kMaxZoomRows; ++k) {
            const int y = kBand * k;
            // Clips to the row's 15 lines and to columns 0 to W - 5, so a painter that draws too
            // far cannot spoil the next band or the right border.
            p.setClipRect(QRect(QPoint(0, y), QPoint(W - 5, y + kBandHeight - 1)));
            if (n > 0 && drawn > 0)
                drawRowByKind(*m_pView, &p, &texts, rows[k], 0, y, drawn, kBandHeight);
            else
                m_pRowPainter->drawUnavailableRow(&p, &p, m_session.labels().row(rows[k]), 0, y,
                                                         qMax(drawn, 0), kBandHeight);
            p.setClipping(false);
        }
        saved.restore(*m_pView);
    }
    m_map.fPainting = false;
    return pm;
}

QPixmap WaveformZoomWindow::renderRowOverview(int iRow, quint64 i64Start, quint64 i64End, int W, int H,
                                              int iTop, QPixmap* pTarget) {
    if (!pTarget)
        return QPixmap();
    if (!m_session.labels().isValidRow(iRow) || W <= 0 || H <= 0)
        return pTarget->copy();
    if (i64Start > i64End)
        std::swap(i64Start, i64End);
    const qint64 n = m_session.sampleCount();
    // The end is cut to the last sample, which can put it before the start; the span passed below
    // then falls back to 1.
    if (n > 0)
        i64End = qMin(i64End, lastTimestamp(*m_pView));
    // renderOverlappedOverview calls this with the flag already raised, so the former value is put
    // back instead of false.
    const bool wasPainting = m_map.fPainting;
    m_map.fPainting = true;
    {
        QPainter p(pTarget);
        QPixmap discard(1, 1);
        discard.fill(Qt::transparent);
        QPainter texts(&discard);
        SavedTimeBase saved(*m_pView);
        setOverviewTimeBase(*m_pView, i64Start, i64End > i64Start ? i64End - i64Start : 1, W);
        const int top = iTop + H / 5;
        p.setClipRect(QRect(QPoint(0, top), QPoint(W - 1, iTop + 4 * H / 5 - 1)));
        drawRowByKind(*m_pView, &p, &texts, iRow, 0, top, W, 3 * (H / 5));
        p.setClipping(false);
        saved.restore(*m_pView);
    }
    m_map.fPainting = wasPainting;
    return pTarget->copy();
}

QPixmap WaveformZoomWindow::renderOverlappedOverview(const QVector<int>& rows, const QVector<bool>& skip,
                                                     int W, int H, quint64 i64Start, quint64 i64End) {
    if (W <= 0 || H <= 0)
        return QPixmap();
    m_map.fPainting = true;
    QPixmap pm(W, H);
    {
        QPainter p(&pm);
        drawOverviewFrame(p, W, H);
    }
    // The rows share one band and are drawn over each other, later ones on top. Each call paints
    // into pm and returns a copy that becomes the next target. A skip list shorter than the rows
    // counts as false for the rest.
    for (int k = 0; k < rows.size(); ++k)
        if (!(k < skip.size() && skip[k]))
            pm = renderRowOverview(rows[k], i64Start, i64End, W, H, 0, &pm);
    m_map.fPainting = false;
    // The picture goes to the user's own Temp folder, never to a shared one;
    // a folder that cannot take it is passed over in silence.
    const QString folder = getTempFolder();
    if (!folder.isEmpty()) {
        SafeSaveFile file(folder + QStringLiteral("DrawTest_overlap.png"));
        // The commit comes only after both the open and the PNG encoding have succeeded.
        if (file.open(QIODevice::WriteOnly) && pm.save(&file, "PNG"))
            file.commit();
    }
    return pm;
}

void WaveformZoomWindow::drawZoomRangeMask(QPainter* painter, int W, int H) {
    if (!painter || m_session.sampleCount() == 0 || W < 5 || H < 5)
        return;
    const quint64 first = firstTimestamp(*m_pView), last = lastTimestamp(*m_pView);
    const double s = overviewScale(W, first, last);
    // The times become doubles before the subtraction, because unsigned values would wrap when the
    // view starts before the first sample. With W = 104, times 0 to 1000 and a view from 200 to
    // 500, a is 20 and b is 50, so columns 0 to 19 and 50 to 99 are masked.
    const int a = int((double(m_map.i64ViewLeft) - double(first)) * s);
    const int b = int((double(m_map.i64ViewLeft) + double(m_map.i64ViewSpan) - double(first)) * s);
    const QPainter::CompositionMode mode = painter->compositionMode();
    // XOR greys the black ground but keeps the traces visible: a component of 0 becomes 96 and one
    // of 255 becomes 159. The mode has to be put back before the red marks, which are plain fills.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor grey(96, 96, 96);
    if (a >= 1)
        painter->fillRect(QRect(QPoint(0, 2), QPoint(qMin(a - 1, W - 5), H - 3)), grey);
    // A view narrower than one column still leaves one column unmasked, and a view that ends
    // before the capture masks from column 0.
    const int bFill = qMax(a == b ? b + 1 : b, 0);
    if (bFill <= W - 5)
        painter->fillRect(QRect(QPoint(bFill, 2), QPoint(W - 5, H - 3)), grey);
    painter->setCompositionMode(mode);
    // A visible range this narrow is hard to find, so red marks seven pixels wide point to its
    // centre from the top and bottom edges.
    if (b - a <= 5) {
        const int v = (a + b) / 2;
        painter->fillRect(QRect(QPoint(v - 3, 0), QPoint(v + 3, 2)), Qt::red);
        painter->fillRect(QRect(QPoint(v - 3, H - 3), QPoint(v + 3, H - 1)), Qt::red);
    }
}

void WaveformZoomWindow::drawZoomCursorMarks(QPainter* painter, int W, int H) {
    if (!painter || m_session.sampleCount() == 0)
        return;
    const quint64 first = firstTimestamp(*m_pView), last = lastTimestamp(*m_pView);
    const double s = overviewScale(W, first, last);
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setBrush(Qt::NoBrush);
    for (int j = 0; j < kCursorCount; ++j) {
        if (!m_session.cursorInfo.fShown[j])
            continue;
        // The 2 added is the width of the left border: at 0.1 columns per unit, time 500 after the
        // first sample lands on column 52. Cursors outside the capture are held at column 2 or W -
        // 4 and so stay in sight.
        int x = int(s * (double(m_session.cursorInfo.i64Pos[j]) - double(first)) + 2);
        if (x <= 1)
            x = 2;
        else if (x > W - 4)
            x = W - 4;
        painter->setPen(labelColor(CURSOR_COLOR[j]));
        painter->drawLine(x, 0, x, H - 2);
        const QPoint tri[3] = {QPoint(x, 2), QPoint(x - 2, 0), QPoint(x + 3, 0)};
        painter->drawPolygon(tri, 3);
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}

void WaveformZoomWindow::ZoomWindowMouseEvent(QEvent* pEvent, int iZoomWidth) {
    if (!pEvent)
        return;
    const int W = iZoomWidth;
    const quint64 first = firstTimestamp(*m_pView), last = lastTimestamp(*m_pView);
    const bool samples = m_session.sampleCount() > 0;
    auto setPointer = [this](Qt::CursorShape shape) {
        if (m_pZoomWidget)
            m_pZoomWidget->setCursor(shape);
    };
    // The flag is set before the repaint is requested and the range change is announced, so
    // whoever reacts finds the new edge already marked.
    auto viewMoved = [this] {
        m_map.fViewChanged = true;
        m_port.requestRepaint();
        m_port.notifyDisplayRangeChange();
    };
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        if (!samples || W <= 0)
            return;
        const auto* e = static_cast<QMouseEvent*>(pEvent);
        const int x = qRound(e->localPos().x());
        const double s = overviewScale(W, first, last);
        const int a = int((double(m_map.i64ViewLeft) - double(first)) * s);
        const int b = int((double(m_map.i64ViewLeft) + double(m_map.i64ViewSpan) - double(first)) * s);
        // A visible range of six columns or fewer gets three more on both sides, so it can still
        // be grabbed. A press inside starts a drag and leaves the view where it is.
        const int lo = b - a > 6 ? a : a - 3, hi = b - a > 6 ? b : b + 3;
        if (x >= lo && x <= hi) {
            m_fZoomDragging = true;
            m_ptZoomCurrent = m_ptZoomPrevious = QPoint(x, qRound(e->localPos().y()));
            setPointer(Qt::ClosedHandCursor);
            return;
        }
        // A press beside the range centres the view on the pressed time. With last = 1000, W = 100
        // and x = 48 this gives 500, and a span of 200 then puts the left edge at 400.
        const quint64 n = quint64(std::trunc(double(last) / W * (x + 2)));
        const quint64 half = m_map.i64ViewSpan / 2;
        quint64 left = 0;
        // The unsigned subtraction runs only when it cannot wrap; otherwise the view starts at 0.
        // The next test keeps the right edge at or before the last sample, so a press at x = 93
        // gives 800, not 850.
        if (!(x < 0 || n < half || m_map.i64ViewSpan > last))
            left = n - half;
        if (m_map.i64ViewSpan <= last && left > last - m_map.i64ViewSpan)
            left = last - m_map.i64ViewSpan;
        m_map.i64ViewLeft = left;
        viewMoved();
        return;
    }
    case QEvent::MouseButtonRelease:
        m_fZoomDragging = false;
        setPointer(Qt::OpenHandCursor);
        return;
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(pEvent);
        const QPoint pt(qRound(e->localPos().x()), qRound(e->localPos().y()));
        if (m_fZoomDragging && W > 0) {
            // Signed, so a drag to the left can pass zero and be caught below. Five pixels at last
            // = 1000 and W = 100 move the view by 50.
            const qint64 d = qint64(std::trunc(double(last) / W * (pt.x() - m_ptZoomPrevious.x())));
            qint64 left = qint64(m_map.i64ViewLeft) + d;
            if (left < 0)
                left = 0;
            const quint64 half = m_map.i64ViewSpan / 2;
            // A drag may go further than a press: the last sample can come as far as the middle of
            // the view.
            const quint64 limit = last < half ? 0 : last - half;
            m_map.i64ViewLeft = qMin(quint64(left), limit);
            setPointer(Qt::ClosedHandCursor);
            viewMoved();
        }
        m_ptZoomCurrent = pt;
        // Stored on moves without a drag as well, so the next step measures from the latest point
        // and no distance is counted twice.
        m_ptZoomPrevious = pt;
        return;
    }
    case QEvent::Wheel:
        zoomWheelToView(*static_cast<QWheelEvent*>(pEvent));
        return;
    default:
        return;
    }
}

void WaveformZoomWindow::zoomWheelToView(const QWheelEvent& source) {
    // The view's own wheel handling, as if the wheel turned over the middle
    // of the waveform area.
    const QPointF centre((m_map.rcWave.left() + m_map.rcWave.right()) / 2,
                         (m_map.rcWave.top() + m_map.rcWave.bottom()) / 2);
    QWheelEvent wheel(centre, m_port.widget().mapToGlobal(centre.toPoint()), source.pixelDelta(),
                      source.angleDelta(), source.buttons(), source.modifiers(), source.phase(),
                      source.inverted());
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(m_pView, &wheel);
}
