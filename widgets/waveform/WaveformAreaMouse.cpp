// Mouse, wheel, pinch and keyboard input of the waveform view, the scope-row
// gestures, row moves and copies, and the pulse statistics of Shift+F12.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/ChannelLabel.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/LaBusSetting.h"
#include "engine/waveform/PixelIndex.h"
#include "widgets/waveform/SearchProgress.h"
#include "engine/waveform/TimeBase.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "widgets/waveform/WaveformNotes.h"
#include "widgets/waveform/WaveformHost.h"

#include "ui_WaveformArea.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

// The pointer pictures live in the resource library.
static void initPointerResources() {
    // Q_INIT_RESOURCE declares a function at the point of use and so can't be expanded inside a
    // namespace. This helper has to stay outside the anonymous namespace below.
    Q_INIT_RESOURCE(waveform);
}

namespace {

// The clock starts at the first call, so a single value means nothing by itself; callers work with
// differences. Changes to the system time don't disturb it.
qint64 monotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// A pointer picture of the view, or the standard shape while it is missing.
QCursor pictureCursor(const QString& path, Qt::CursorShape fallback, bool fTipTopLeft = false) {
    initPointerResources();
    const QPixmap pm(path);
    if (pm.isNull())
        return QCursor(fallback);
    // The hot spot sits at the top left for pictures that point with their tip; otherwise Qt puts
    // it at the centre of the picture.
    return fTipTopLeft ? QCursor(pm, 1, 1) : QCursor(pm);
}

QCursor handCursor(int iCursor, bool fGrab) {
    // An index outside the cursor range falls back to picture number 0 instead of reading past the
    // colour table.
    const int n = iCursor >= 0 && iCursor < kCursorCount ? CURSOR_COLOR[iCursor] : 0;
    return pictureCursor(
        QStringLiteral("://Cursor//res//Cursor//%1%2.png").arg(fGrab ? "DHAND" : "HAND").arg(n),
        fGrab ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

QCursor curudCursor() {
    return pictureCursor(QStringLiteral("://Cursor//res//Cursor//curud.cur"), Qt::SizeVerCursor);
}

} // namespace

// Press, move and release read the time through this pointer, so another clock can drive the fling
// logic. A replacement has to count milliseconds and must not run backwards.
qint64 (*WaveformArea::s_inputClockMs)() = monotonicMs;

// ---- regions and rows ----

bool WaveformArea::inLabelColumn(const QPoint& p) const {
    return rcLabel.contains(p);
}

int WaveformArea::labelAreaY(int y) const {
    // Row geometry is measured from the top of the label column, so a view coordinate has to pass
    // through here before it is compared with a row's top or bottom.
    return y - rcLabel.top();
}

int WaveformArea::rowBorderAt(int y) const {
    for (int i = 0; i < m_labels.count(); ++i) {
        const ChannelLabel* w = m_rows[i];
        if (!w)
            continue;
        // The grab zone reaches 4 pixels above the row's bottom edge and 6 below it. With the
        // column top at 50 and a row bottom at 79 the border is 129, and y from 125 to 135 hits
        // it. The first matching row wins.
        const int b = rcLabel.top() + w->geometry().bottom();
        if (b - 4 <= y && y <= b + 6)
            return i;
    }
    return -1;
}

// ---- mouse ----

void WaveformArea::applySelectionRule(int r, Qt::KeyboardModifiers mods) {
    // Shift selects everything between the current row and r, and leaves the current row as the
    // anchor: current 2 and a press on 5 select 2 to 5. Ctrl toggles r and makes it current. A
    // press on a selected row keeps the selection, so that a group can be dragged.
    const int c = m_labels.currentRow();
    if ((mods & Qt::ShiftModifier) && m_labels.isValidRow(c)) {
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, i >= qMin(c, r) && i <= qMax(c, r));
        fRowDragArmed = true;
        iPressRow = r;
    } else if ((mods & Qt::ControlModifier) && m_labels.isValidRow(c)) {
        setRowSelected(r, !isRowSelected(r));
        m_labels.setCurrentRow(r);
        fRowDragArmed = true;
        iPressRow = r;
    } else if (isRowSelected(r)) {
        fRowDragArmed = true;
        iPressRow = r;
    } else {
        // The drag isn't armed here. A click that doesn't move therefore reaches the fRowPressed
        // branch of leftRelease, which opens the label settings; the first move arms the drag
        // instead.
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, i == r);
        m_labels.setCurrentRow(r);
    }
}

void WaveformArea::mousePressEvent(QMouseEvent* e) {
    if (fFrozen)
        return;
    fRangeShown = false;
    fRangeInfoValid = false;
    fHighlightShown = false;
    // One button's drag shuts out the other: a left press is ignored during a range drag, and a
    // right press during a pan.
    if (e->button() == Qt::LeftButton && !fRangeDrag)
        leftPress(e);
    else if (e->button() == Qt::RightButton && !fPanDrag)
        rightPress(e);
    update();
}

void WaveformArea::leftPress(QMouseEvent* e) {
    emit sig_CloseChSetting();
    const QPoint p = e->pos();
    ptMouse = ptMousePrev = p;
    const int lastBottom = m_labels.count() > 0 && m_rows[m_labels.count() - 1]
                               ? m_rows[m_labels.count() - 1]->geometry().bottom()
                               : -1;
    bool outsideRows = false;
    // The order of the tests below decides who gets a press where zones overlap. Cursors come
    // first, so a cursor line over the waveform is dragged instead of panning. Branches that
    // return skip the deselection at the end of the method.
    iDragCursor = hitCursor(p);
    if (iDragCursor >= 0) {
        iSelectedCursor = iDragCursor;
        setCursor(p.y() < rcRuler.top() ? handCursor(iDragCursor, true) : QCursor(Qt::SplitHCursor));
    } else if (p.x() >= rcLabel.left() && p.x() <= rcWave.left() - 1 && p.y() >= rcHeader.top() &&
               p.y() <= rcRuler.top() - 1) {
        fillTimeDivMenu();
        if (!pTimeDivMenu->isEmpty())
            pTimeDivMenu->popup(mapToGlobal(QPoint(rcLabel.left(), rcRuler.top())));
        return;
    } else if (rcLabelStrip.contains(p)) {
        fDragColumnEdge[0] = true;
        setCursor(Qt::SizeHorCursor);
        return;
    } else if (inLabelColumn(p)) {
        // Borders are tested before rows because their grab zone lies partly inside the rows; the
        // other way round, a resize would start as a row press.
        const int border = rowBorderAt(p.y());
        if (border >= 0) {
            iResizeRow = border;
            setCursor(Qt::SplitVCursor);
            return;
        }
        const int y_row = labelAreaY(p.y());
        const int r = rowAt(p);
        if (r < 0) {
            setCursor(y_row <= lastBottom ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // Remembered for the end of the method, where a press beside the rows clears the
            // selection and the current row.
            outsideRows = true;
        } else {
            // rowPress reports back through fRowPressed, which leftRelease clears after each
            // click. It stays false when the press was used up by the arrow or the icon.
            rowPress(e, y_row);
            if (!fRowPressed)
                return; // expand arrow or settings icon
            setCursor(y_row <= lastBottom ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            if (fInfoShown[k] && rcInfoStrip[k].contains(p)) {
                // Slot 0 belongs to the label column, so info column k uses slot k + 1.
                // mouseMoveEvent subtracts the 1 again when it calls dragColumnEdge.
                fDragColumnEdge[k + 1] = true;
                setCursor(Qt::SizeHorCursor);
                return;
            }
        }
        // Mode 1 waits for the first point of a note, and mode 2 stretches it to the second. While
        // either is on, presses here don't pan, drag scope lines or set the time stamp.
        if (iNoteMode != 0) {
            if (iNoteMode == 1) {
                ptNote1 = ptNote2 = p;
                iNoteMode = 2;
            }
            setCursor(Qt::CrossCursor);
            return;
        }
        // A scope zero line has to be tested before the general waveform area, which would
        // otherwise take the press as a pan.
        const int scope = m_pScopeRows->hitScopeZeroLine(p);
        if (scope >= 0) {
            iDragScopeRow = scope;
            setCursor(curudCursor());
            if (!m_fEmbedded)
                applySelectionRule(scope, e->modifiers());
        } else if (rcRuler.contains(p)) {
            emit sig_UpdateTimeStamp(xToTime(p.x()), true);
            return;
        } else if (rcWave.contains(p)) {
            const int y_row = labelAreaY(p.y());
            bool phase = false;
            // With Shift held, a drag shifts the scope data instead of the view, but just when it
            // starts over a LABEL_EXT_SCOPE row, 4 pixels clear of its edges. A row from 100 to
            // 160 accepts y from 104 to 156.
            if (e->modifiers() & Qt::ShiftModifier) {
                for (int i = 0; i < m_labels.count() && !phase; ++i) {
                    const ChannelLabel* w = m_rows[i];
                    if (w && m_labels.row(i).iLabelType == LABEL_EXT_SCOPE)
                        phase = y_row >= w->geometry().top() + 4 && y_row <= w->geometry().bottom() - 4;
                }
            }
            fPhaseDrag = phase;
            fPanDrag = !phase;
            setMouseTracking(true);
            setCursor(Qt::ClosedHandCursor);
            // A glide still running is stopped first. The press point and time are kept because
            // leftRelease works out the fling speed from the whole drag, and the last move time
            // tells it whether the pointer had come to rest.
            stopFling();
            ptFlingPress = p;
            i64FlingPressMs = s_inputClockMs();
            i64FlingLastMoveMs = i64FlingPressMs;
            return;
        }
    }
    // applySelectionRule isn't run for an embedded view, and any armed row drag is dropped here.
    if (m_fEmbedded)
        fRowDragArmed = false;
    // A press in the label column outside every row (or in the Channel column).
    if (outsideRows || (fInfoShown[0] && rcInfo[0].contains(p))) {
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, false);
        m_labels.setCurrentRow(-1);
    }
}

void WaveformArea::rowPress(QMouseEvent* e, int y_row) {
    const QPoint p = e->pos();
    // The caller must have made sure that a row lies under the pointer: r is used as an index
    // without another test.
    const int r = rowAt(p);
    ChannelLabel* w = m_rows[r];
    const QPoint inArea(p.x() - rcLabel.left(), y_row);
    const CHINFO& rec = m_labels.row(r);
    if (w->m_fExpandable && w->hitExpandArrow(inArea)) {
        w->m_fExpanded = !w->m_fExpanded;
        // The expanded state is held both in the label widget and in the record. This flips the
        // flag instead of copying the widget's value, so the two agree afterwards only if they
        // agreed before.
        m_labels.row(r).dwFlags ^= CHF_EXPANDED;
        layoutRows();
        return;
    }
    // During decoding the icon doesn't react, and the press goes on as an ordinary row press.
    if (w->m_fSettingsIcon && !isDecoding() && w->hitSettingsIcon(inArea)) {
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, i == r);
        m_labels.setCurrentRow(r);
        if (rec.iLabelType == LABEL_PROTOCOL) {
            onbnProtocolSettingClicked();
        } else if (rec.iLabelType == LABEL_BUS) {
            CHINFO record;
            // The dialog edits a copy, zeroed before copyChInfo fills it. The row changes only
            // through onLabelUpdate after the dialog is accepted, and freeChInfo runs in both
            // cases.
            std::memset(&record, 0, sizeof record);
            copyChInfo(record, rec);
            LaBusSetting dlg(&record, iChCount, this);
            if (dlg.exec() == QDialog::Accepted)
                m_pLabelOps->onLabelUpdate(&record);
            freeChInfo(record);
        }
        return;
    }
    fRowPressed = true;
    if (!m_fEmbedded) {
        applySelectionRule(r, e->modifiers());
    } else {
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, false);
        m_labels.setCurrentRow(-1);
    }
}

void WaveformArea::rightPress(QMouseEvent* e) {
    const QPoint p = e->pos();
    if (rcWave.contains(p)) {
        // A range belongs to the row where it starts; a press below or between rows starts none.
        // rightRelease later counts transitions on this same row.
        iRangeRow = rowAt(p);
        if (iRangeRow < 0)
            return;
        i64RangeStart = i64RangeEnd = xToTime(p.x());
        fRangeDrag = true;
        ptRangePress = ptRangeLast = p;
    } else if (inLabelColumn(p)) {
        const int r = rowAt(p);
        // A press on a selected row leaves the selection alone, so the menu can act on a group. On
        // an unselected row that row becomes the sole selection first.
        if (r >= 0 && !isRowSelected(r)) {
            for (int i = 0; i < m_labels.count(); ++i)
                setRowSelected(i, i == r);
            m_labels.setCurrentRow(r);
        }
        showContextMenu(p, 0);
    } else if (p.x() >= rcLabel.left() && p.x() <= rcWave.left() - 1 && p.y() >= rcHScroll.top() &&
               p.y() <= rcHScroll.bottom()) {
        showContextMenu(p, 2);
    } else if (fInfoShown[2] && rcInfo[2].contains(p)) {
        m_pInfoColumns->openTriggerSettings();
    }
}

void WaveformArea::mouseMoveEvent(QMouseEvent* e) {
    if (fFrozen)
        return;
    const QPoint p = e->pos();
    ptMouse = p;
    if (p.y() >= rcLabel.top() && p.y() <= rcLabel.bottom())
        m_pVScrollTimer->stop();
    const int W = rcWave.width();
    // Converts a pixel distance to time at the current zoom: with a span of 2,000,000 over 1000
    // pixels, 10 pixels are 20,000. A view without width gives 0 instead of dividing by it.
    auto timeOfPixels = [&](int dx) { return W > 0 ? qint64(double(i64ViewSpan) / W * dx) : 0; };
    bool anyColumn = false;
    for (bool f : fDragColumnEdge)
        anyColumn = anyColumn || f;
    // One gesture handles each move: the first active one in this chain wins, and the pointer
    // shape for plain hovering is chosen only when none is active.
    if (fPhaseDrag) {
        i64DsoStackDelay += timeOfPixels(p.x() - ptMousePrev.x());
        setCursor(Qt::ClosedHandCursor);
        emit sig_UpdateDsoStackInfo(i64DsoStackDelay);
        fViewChanged = true;
        update();
    } else if (fPanDrag) {
        const qint64 d = timeOfPixels(p.x() - ptMousePrev.x());
        const quint64 first = sampleCount() > 0 ? m_pSession->firstSampleTime() : 0;
        // Dragging to the right moves the view to earlier times. The times are unsigned, so a step
        // larger than the left edge must not be subtracted: left 300 and d 500 would wrap, and the
        // view goes to the first sample instead.
        quint64 left = d > 0 && quint64(d) > i64ViewLeft ? first : quint64(qint64(i64ViewLeft) - d);
        const quint64 half = i64ViewSpan / 2;
        // The view may run past the data by at most half a span: data end 10,000 and span 4000
        // limit the left edge to 8000, with the end of the data in the middle. Data shorter than
        // half a span pins the view to the first sample.
        if (i64DataEnd < half)
            left = first;
        else
            left = qMin(left, i64DataEnd - half);
        i64ViewLeft = left;
        i64FlingLastMoveMs = s_inputClockMs();
        setCursor(Qt::ClosedHandCursor);
        update();
        emit sig_DisplayRangeChange();
    } else if (iResizeRow >= 0) {
        if (m_labels.isValidRow(iResizeRow)) {
            const int dy = p.y() - ptMousePrev.y();
            const int h = m_labels.row(iResizeRow).iHeight;
            int nh = h + dy;
            // A step that would leave 9 pixels or less is dropped, not clamped: height 12 and a
            // move of -4 stay at 12. At the upper end the height is cut to 700. Each selected row
            // then takes the same height.
            if (nh <= 9)
                nh = h;
            else if (nh > 700)
                nh = 700;
            m_labels.row(iResizeRow).iHeight = nh;
            for (int i = 0; i < m_labels.count(); ++i)
                if (isRowSelected(i))
                    m_labels.row(i).iHeight = nh;
            layoutRows();
        }
    } else if (anyColumn) {
        for (int k = 0; k < 5; ++k)
            if (fDragColumnEdge[k])
                dragColumnEdge(k - 1, p.x() - ptMousePrev.x());
    } else if (iNoteMode != 0) {
        if (iNoteMode == 2) {
            ptNote2 = p;
            update();
        }
        setCursor(Qt::CrossCursor);
    } else if (iDragCursor >= 0) {
        placeCursorAt(p, iDragCursor);
    } else if (iDragScopeRow >= 0) {
        m_pScopeRows->dragScopeOffset(iDragScopeRow, p);
        setCursor(curudCursor());
    } else if (fRowPressed) {
        // Any move turns a press into a drag, also on a row the press has just selected, which
        // applySelectionRule left unarmed.
        fRowDragMoved = fRowDragArmed = true;
        // Outside the top or bottom of the column the timer runs at 100 ms intervals; the test at
        // the start of this handler stops it once the pointer is back at a height within the
        // column.
        if ((p.y() < rcLabel.top() || p.y() > rcLabel.bottom()) && !m_pVScrollTimer->isActive())
            m_pVScrollTimer->start(100);
        Qt::CursorShape shape = Qt::ArrowCursor;
        bool picture = false;
        QString path;
        if (p.x() >= rcLabel.left() && p.x() <= rcLabel.right() && !isDecoding()) {
            const int y_row = labelAreaY(p.y());
            const int n = m_labels.count();
            const int lastBottom = n > 0 && m_rows[n - 1] ? m_rows[n - 1]->geometry().bottom() : -1;
            bool insert = y_row > lastBottom;
            bool combine = false;
            // The middle of a row means combine, and a narrow band around its top edge means
            // insert. For a row from 100 to 139, y from 105 to 135 combines and 98 to 104 inserts.
            // Keep these zones in line with the drop test in leftRelease, or the pointer promises
            // something else than the drop does.
            for (int i = 0; i < n && !insert && !combine; ++i) {
                const QRect g = m_rows[i] ? m_rows[i]->geometry() : QRect();
                if (y_row > g.top() + 4 && y_row <= g.bottom() - 4)
                    combine = true;
                else if (y_row >= g.top() - 2 && y_row <= g.top() + 4)
                    insert = true;
            }
            // The same setting guards the merge in leftRelease, so the combine picture appears
            // only when merging is switched on.
            if (combine && getEnvSetting(22).toInt() != 0) {
                picture = true;
                path = QStringLiteral("://Cursor//res//Cursor//Cur_Combine.png");
            } else if (insert) {
                picture = true;
                path = QStringLiteral("://Cursor//res//Cursor//Cur_Insert.png");
            }
        }
        if (picture)
            setCursor(pictureCursor(path, Qt::DragMoveCursor, true));
        else
            setCursor(shape);
    } else if (fRangeDrag) {
        // The end point is held inside the waveform, so a drag that leaves it still gives a time
        // at the nearest edge.
        ptRangeLast = QPoint(qBound(rcWave.left(), p.x(), rcWave.right()),
                             qBound(rcWave.top(), p.y(), rcWave.bottom()));
        i64RangeEnd = xToTime(ptRangeLast.x());
        fRangeShown = true;
        fRangeInfoValid = false;
        update();
    } else {
        hoverPointer(p);
    }
    // A child widget that is transparent for the mouse lets events through to this view. The
    // scroll bar takes them only while the pointer is over its own area; the comment button below
    // is handled the same way.
    ui->wdHScrollBar->setAttribute(Qt::WA_TransparentForMouseEvents, !rcHScroll.contains(p));
    ui->wdHScrollBar->setCursor(Qt::ArrowCursor);
    ui->wdVScrollBar->setCursor(Qt::ArrowCursor);
    const bool onComment = pCommentBtn && pCommentBtn->geometry().contains(p);
    if (pCommentBtn) {
        pCommentBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !onComment);
        if (onComment)
            setCursor(Qt::PointingHandCursor);
    }
    // Updated last, because the branches above work with the distance from the previous position.
    ptMousePrev = ptMouse;
}

void WaveformArea::hoverPointer(const QPoint& p) {
    const int c = hitCursor(p);
    const int n = m_labels.count();
    const int lastBottom = n > 0 && m_rows[n - 1] ? m_rows[n - 1]->geometry().bottom() : -1;
    bool onStrip = rcLabelStrip.contains(p);
    for (int k = 0; k < 4; ++k)
        onStrip = onStrip || (fInfoShown[k] && rcInfoStrip[k].contains(p));
    // A strip at the right edge, a third of the scroll bar's width, is left out: with a bar of 18
    // pixels and the waveform ending at 900, the hand shows up to x = 894.
    const bool active = p.x() <= rcWave.right() - rcVScroll.width() / 3;
    if (m_pScopeRows->hitScopeZeroLine(p) >= 0) {
        setCursor(curudCursor());
    } else if (c >= 0) {
        setCursor(p.y() < rcRuler.top() ? handCursor(c, false) : QCursor(Qt::SplitHCursor));
    } else if (onStrip) {
        setCursor(Qt::SizeHorCursor);
    } else if (inLabelColumn(p)) {
        if (rowBorderAt(p.y()) >= 0)
            setCursor(Qt::SplitVCursor);
        else
            setCursor(labelAreaY(p.y()) <= lastBottom + 6 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (rcHScroll.contains(p)) {
        setCursor(Qt::ArrowCursor);
    } else if (rcWave.contains(p) && active) {
        setCursor(Qt::OpenHandCursor);
        update();
    } else if (rcRuler.contains(p) && active) {
        setCursor(Qt::PointingHandCursor);
        update();
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void WaveformArea::mouseReleaseEvent(QMouseEvent* e) {
    if (fFrozen)
        return;
    if (e->button() == Qt::LeftButton)
        leftRelease(e);
    else if (e->button() == Qt::RightButton)
        rightRelease(e);
}

// A pan returns early, after deciding on the fling. Other gestures run on through the common
// clean-up, so a drag flag added to the press code has to be reset there too.
void WaveformArea::leftRelease(QMouseEvent* e) {
    m_pVScrollTimer->stop();
    const QPoint p = e->pos();
    if (fPhaseDrag) {
        fPhaseDrag = false;
        setCursor(Qt::OpenHandCursor);
        fViewChanged = true;
        emit sig_UpdateDsoStackInfo(i64DsoStackDelay);
    }
    if (fPanDrag) {
        fPanDrag = false;
        setCursor(Qt::OpenHandCursor);
        ptFlingRelease = p;
        const qint64 now = s_inputClockMs();
        const qint64 t = now - i64FlingPressMs;
        // A glide needs a drag of at least 100 ms and 100 pixels whose last move was no more than
        // 200 ms before the release; holding still first cancels it. The time limit also keeps the
        // divisions below away from zero.
        if (t >= 100 && qAbs(p.x() - ptFlingPress.x()) >= 100 && now - i64FlingLastMoveMs <= 200) {
            // Mean speed in pixels per millisecond over the whole drag. 400 pixels to the right in
            // 200 ms give v = 2, so speed 1.0, velocity 1.0 * 5 / 200 = 0.025 and direction -1,
            // towards earlier times.
            const double v = double(p.x() - ptFlingPress.x()) / double(t);
            iFlingDirection = v < 0 ? 1 : -1;
            dbFlingSpeed = std::fabs(v) * 0.5;
            dbFlingVelocity = dbFlingSpeed * 5 / double(t);
            dbFlingDecay = 0.0005;
            m_pFlingTimer->start(50);
        }
        return;
    }
    if (iNoteMode != 0) {
        if (iNoteMode == 2) {
            ptNote2 = p;
            // The mode is ended before the note is finished, so code called from there already
            // finds note placing switched off.
            iNoteMode = 0;
            m_pNotes->onFinishAddComment();
        }
        update();
        setCursor(Qt::OpenHandCursor);
    }
    iResizeRow = -1;
    for (bool& f : fDragColumnEdge)
        f = false;
    iDragCursor = -1;
    iDragScopeRow = -1;
    const bool mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (fRowDragArmed) {
        // Armed but not moved means a plain click on a row that was already selected, and it
        // clears the selection. With Shift or Ctrl held, the selection made by the press must
        // survive the release.
        if (!fRowDragMoved) {
            if (iPressRow >= 0 && !mods) {
                for (int i = 0; i < m_labels.count(); ++i)
                    setRowSelected(i, false);
                m_labels.setCurrentRow(-1);
            }
        } else if (p.x() >= rcLabel.left() && p.x() <= rcLabel.right()) {
            const int y_row = labelAreaY(p.y());
            // Finds either a row to insert before or a row to drop on. With rows at 0 to 39 and 40
            // to 79, y = 20 drops on row 0, y = 38 inserts at 1, and y = 90 passes both and
            // inserts at the end, index 2.
            int insertAt = m_labels.count(), dropOn = -1;
            for (int l = 0; l < m_labels.count(); ++l) {
                const QRect g = m_rows[l] ? m_rows[l]->geometry() : QRect();
                if (y_row <= g.top() + 4) {
                    insertAt = l;
                    break;
                }
                if (y_row <= g.bottom() - 4) {
                    dropOn = l;
                    insertAt = -1;
                    break;
                }
            }
            // While decoding runs the drop changes nothing, but the drag flags below are still
            // cleared.
            if (!isDecoding()) {
                if (dropOn >= 0) {
                    if (getEnvSetting(22).toInt() != 0)
                        m_pLabelOps->mergeSelectedLabels(dropOn);
                } else {
                    m_pLabelOps->moveSelectedRows(insertAt);
                }
            }
        }
        fRowDragArmed = fRowDragMoved = false;
        iPressRow = -1;
        setCursor(Qt::ArrowCursor);
    } else if (fRowPressed) {
        // Reached by a click on a row that wasn't selected before. The settings open only if that
        // row is the sole selection and the button is released over it.
        const QVector<int> sel = selectedRows();
        if (sel.size() == 1 && rowAt(p) == sel.first() && inLabelColumn(p) && !isDecoding())
            m_pLabelOps->openLabelSettingPopup(&m_labels.row(sel.first()), true, m_labels.backup(sel.first()), false);
    }
    fRowPressed = false;
}

void WaveformArea::rightRelease(QMouseEvent* e) {
    const QPoint p = e->pos();
    if (i64RangeStart == i64RangeEnd) {
        fRangeDrag = false;
        return;
    }
    if (rcWave.contains(p) && ptRangePress.x() != ptRangeLast.x()) {
        // Number of text lines kept clear between the press point and the menu. With a font height
        // of 15 the menu opens 54 pixels lower, or 72 when the row has enough transitions in the
        // range.
        int k = 3;
        if (m_labels.isValidRow(iRangeRow) && sampleCount() > 0) {
            // At least 3 transitions of the row inside the range.
            cCursorSearch search(*pSampleStore, pActivity);
            search.setMask(rowMask(iRangeRow, true));
            const quint64 a = qMin(i64RangeStart, i64RangeEnd), b = qMax(i64RangeStart, i64RangeEnd);
            const SampleLocator loc(*pSampleStore, pActivity);
            const qint64 last = loc.lastAtOrBefore(0, sampleCount() - 1, b);
            int n = 0;
            // Starts one sample early so that a transition on the first sample of the range is
            // counted too; at index 0 there is nothing earlier to start from. The search ends at
            // the third hit, and the time test discards hits outside the range.
            for (qint64 u = qMax<qint64>(loc.firstAtOrAfter(a) - 1, 0); n < 3;) {
                const qint64 c = search.nextChange(u, last);
                if (c < 0)
                    break;
                if (search.timeAt(c) >= a && search.timeAt(c) <= b)
                    ++n;
                u = c;
            }
            if (n >= 3)
                k = 4;
        }
        const int y = ptRangePress.y() + (QFontMetrics(font()).height() + 3) * k;
        showContextMenu(QPoint(p.x(), y), 1);
    }
    fRangeDrag = false;
}

// ---- wheel and pinch ----

void WaveformArea::sendWheel(const QPointF& at, int delta) {
    // Keys and pinches become wheel events, so they share the rules of wheelEvent, including what
    // lies under the given point. sendEvent returns after the event is handled, which is why a
    // local object will do.
    QWheelEvent wheel(at, mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(this, &wheel);
}

void WaveformArea::wheelEvent(QWheelEvent* e) {
    if (fFrozen)
        return;
    fRangeShown = false;
    stopFling();
    // Devices that report only sideways movement are served by the horizontal value.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // A wheel notch is 120. Touch pads send smaller amounts, which would divide to 0 and be lost,
    // so they count as one step: 240 gives 2, 40 gives 1 and -40 gives -1.
    int steps = delta / 120;
    if (steps == 0)
        steps = delta < 0 ? -1 : 1;
    const QPoint p = e->position().toPoint();
    const int scope = m_pScopeRows->hitScopeZeroLine(p);
    if (scope >= 0)
        m_pScopeRows->stepScopeVoltDiv(scope, steps);
    else if (inLabelColumn(p))
        scrollRowsBy(steps);
    else
        wheelZoom(steps, p.x());
    e->accept();
}

void WaveformArea::wheelZoom(int steps, int x) {
    auto* win = dynamic_cast<WaveformHost*>(findParentSubWindow(this));
    if (!win)
        return;
    // Only the sign of steps matters: each call moves one entry in the time base table, up to zoom
    // out and down to zoom in.
    if (steps < 0) {
        if (iTimeDivIdx >= kTimeDivCount - 1)
            return;
        // A negative limit means that it hasn't been worked out yet, and 0 means that no limit
        // applies.
        if (iZoomLimitIdx < 0)
            computeZoomLimit();
        if (iZoomLimitIdx != 0 && iTimeDivIdx > iZoomLimitIdx)
            return;
        ++iTimeDivIdx;
    } else {
        const qint64 rate = win->getDeviceMaxSampleRate(-1);
        // The shortest sample period: a rate of 1,000,000,000 gives 1000. Zooming in ends once a
        // division is no longer than a hundredth of it, here 10.
        const quint64 p = rate > 0 ? quint64(1000000000000LL / rate) : 0;
        if (TimeDivTable[iTimeDivIdx] <= p / 100)
            return;
        if (iTimeDivIdx == 0)
            return;
        --iTimeDivIdx;
    }
    const int W = rcWave.width();
    const quint64 oldSpan = i64ViewSpan;
    const quint64 s2 = spanForTimeDiv(W, iPixelsPerDiv, iTimeDivIdx);
    // Keeps the time under the pointer in place. o and o2 are its distances from the left edge
    // before and after: halving a span of 10,000 with the pointer in the middle gives 5000 and
    // 2500, so a left edge of 20,000 moves to 22,500.
    const double dx = double(x - rcWave.left());
    const double o = W > 0 ? double(oldSpan) / W * dx : 0;
    const double o2 = W > 0 ? double(s2) / W * dx : 0;
    i64ViewSpan = s2;
    // The limits are tested in double, since the unsigned times would wrap below zero. The view
    // goes to 0 if the data fits the new span or the shift would pass the start; at the other end
    // the data may stop no earlier than mid-view, as when panning.
    if (s2 > i64DataEnd || (o < o2 && double(i64ViewLeft) < o2 - o))
        i64ViewLeft = 0;
    else if (double(i64ViewLeft) + o - o2 + double(s2 / 2) > double(i64DataEnd))
        i64ViewLeft = i64DataEnd - s2 / 2;
    else
        i64ViewLeft = quint64(qint64(double(i64ViewLeft) + o - o2));
    fViewChanged = true;
    update();
    emit sig_DisplayRangeChange();
}

bool WaveformArea::gestureEvent(QGestureEvent* e) {
    auto* pinch = static_cast<QPinchGesture*>(e->gesture(Qt::PinchGesture));
    e->accept();
    if (!pinch)
        return true;
    // A touch may already have begun a pan; it is ended here so that the same fingers don't move
    // and zoom the view at once.
    fPanDrag = false;
    const QPoint c = mapFromGlobal(pinch->centerPoint().toPoint());
    if (m_pScopeRows->hitScopeZeroLine(c) < 0 && !inLabelColumn(c) &&
        (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)) {
        if (pinch->state() == Qt::GestureStarted)
            dbPinchScale = pinch->totalScaleFactor();
        const double f = pinch->totalScaleFactor();
        // Each change of more than 0.1 since the last step sends one wheel notch and becomes the
        // new reference. From 1.0, a factor of 1.05 does nothing, 1.12 zooms in once, and the next
        // step needs more than 1.22.
        if (f > dbPinchScale + 0.1) {
            sendWheel(c, 120);
            dbPinchScale = f;
        } else if (f < dbPinchScale - 0.1) {
            sendWheel(c, -120);
            dbPinchScale = f;
        }
    }
    update();
    return true;
}

// ---- keys ----

void WaveformArea::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    // Letters without Ctrl end here, even when the cursor isn't shown, and don't reach the parent
    // widget. With Ctrl they go on to the switch.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !ctrl) {
        const int c = key - Qt::Key_A;
        if (shift) {
            placeCursorAt(mapFromGlobal(QCursor::pos()), c);
            emit sig_CursorUpdate(&cursorInfo);
        } else if (cursorInfo.fShown[c]) {
            centerOnCursor(c);
        }
        return;
    }
    switch (key) {
    case Qt::Key_Delete:
        if (m_fEmbedded)
            break;
        emit sig_CloseChSetting();
        m_pLabelOps->onDeleteBnClicked();
        return;
    // Ends a drag while the button is still down; heights and positions changed so far stay as
    // they are. With nothing to cancel, the key is passed on, so that a parent can use it.
    case Qt::Key_Escape: {
        bool active = iResizeRow >= 0 || iDragCursor >= 0 || iDragScopeRow >= 0 || fRowDragArmed;
        for (bool& f : fDragColumnEdge) {
            active = active || f;
            f = false;
        }
        iResizeRow = -1;
        iDragCursor = -1;
        iDragScopeRow = -1;
        fRowDragArmed = false;
        fRowDragMoved = false;
        iPressRow = -1;
        if (active)
            setCursor(Qt::ArrowCursor);
        else
            QWidget::keyPressEvent(e);
        return;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // The zoom is centred on the pointer. Because it goes through wheelEvent, the same key
        // scrolls the rows while the pointer is over the label column.
        sendWheel(mapFromGlobal(QCursor::pos()), key == Qt::Key_Plus ? 120 : -120);
        return;
    case Qt::Key_F12:
        if (shift) {
            pulseStatisticsExport();
            return;
        }
        break;
    case Qt::Key_F3:
        if (ctrl) {
            pulseSearchTest();
            return;
        }
        break;
    case Qt::Key_9:
        if (ctrl) {
            for (quint8& f : cursorInfo.fShown)
                f = 0;
            update();
            return;
        }
        break;
    case Qt::Key_0:
        if (ctrl) {
            // Shows the first five cursors and the trigger cursor; the others keep their state, so
            // this doesn't exactly reverse Ctrl+9.
            for (int i = 0; i < kCursorCount; ++i)
                if (i < 5 || i == kTriggerCursor)
                    cursorInfo.fShown[i] = 1;
            update();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void WaveformArea::pulseSearchTest() {
    bool ok = false;
    const int row =
        QInputDialog::getInt(this, QStringLiteral("Input Label Index"), QStringLiteral("Label Index = ?"), 0,
                             0, qMax(0, m_labels.count() - 1), 1, &ok);
    // Cancelling any of the three prompts ends the test before a search starts.
    if (!ok)
        return;
    const int type = QInputDialog::getInt(
        this, QStringLiteral("Input Pulse Type"),
        QStringLiteral("CM_PULSE_HIGH = 0\r\nCM_PULSE_LOW = 1\r\nCM_PULSE_ALL = 2\r\nPulse Type = ?"), 0, 0,
        2, 1, &ok);
    if (!ok)
        return;
    const int width = QInputDialog::getInt(this, QStringLiteral("Input Pulse Width"),
                                           QStringLiteral("Pulse Width < ? (ps)"), 1, 1, 1000000, 1, &ok);
    if (!ok)
        return;
    m_pCursorSearch->onCursorMoveByPulseWidthNew(1, 1, 20, true, row, type, 1, width, width);
}

void WaveformArea::pulseStatisticsExport() {
    auto ask = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Start Pulse Calculation"), text,
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        return vQMessageBox::run(box) == QMessageBox::Yes;
    };
    char mode = 0;
    // The questions come one after another and the first Yes decides. No is the default button,
    // and three times No writes nothing.
    if (ask(QStringLiteral("Measure All Pulse?")))
        mode = 'A';
    else if (ask(QStringLiteral("Measure High Pulse?")))
        mode = 'H';
    else if (ask(QStringLiteral("Measure Low Pulse?")))
        mode = 'L';
    else
        return;
    writePulseStatistics(mode);
}

QStringList WaveformArea::writePulseStatistics(char mode) {
    QStringList written, failed;
    const QString folder = getTempFolder();
    for (int i = 0; i < m_labels.count(); ++i) {
        const CHINFO& r = m_labels.row(i);
        // Only selected channel rows with at least one channel count, and just the first channel
        // in the list is measured.
        if (!isRowSelected(i) || r.iLabelType != LABEL_CHANNEL || r.iChCount < 1 || !r.piChList)
            continue;
        const int ch = r.piChList[0];
        // The name depends on channel and mode alone, for example Ch3_Calculate_H.csv, so two rows
        // with the same channel share one path.
        const QString path = folder + QStringLiteral("Ch%1_Calculate_%2.csv").arg(ch).arg(QLatin1Char(mode));
        cCursorSearch search(*pSampleStore, pActivity);
        SearchProgressGui progress(this);
        search.setProgress(&progress);
        QVector<PulseWidthCount> widths;
        // Files finished before a cancel stay in the returned list, and a warning about earlier
        // failures is still shown.
        if (!search.pulseWidths(ch, mode, &widths))
            break; // cancelled: no more rows
        // Written whole or not at all: a half-written file would read as a result.
        SafeSaveFile file(path);
        // The order matters: without a folder nothing is opened, and commit is reached only after
        // a successful write. A failure doesn't stop the loop; the paths are collected for a
        // single warning at the end.
        if (!folder.isEmpty() && file.open(QIODevice::WriteOnly) &&
            file.write(cCursorSearch::pulseWidthCsv(widths)) >= 0 && file.commit())
            written << path;
        else
            failed << QDir::toNativeSeparators(path);
    }
    if (!failed.isEmpty())
        vQMessageBox::warning(this, tr("Warning"),
                              tr("Failed to write %1").arg(failed.join(QStringLiteral(", "))));
    return written;
}
