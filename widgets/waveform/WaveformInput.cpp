// Mouse, wheel, pinch and keyboard input of the waveform view and the pulse
// statistics of Shift+F12.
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
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformReadout.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformScrollBars.h"
#include "widgets/waveform/WaveformMenus.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "widgets/waveform/WaveformNotes.h"
#include "widgets/waveform/WaveformHost.h"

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
    // The macro must expand outside any namespace, which is why this helper stands before the
    // anonymous one. Running it again before each picture does no harm, and without it resources
    // linked from a static library would not be found.
    Q_INIT_RESOURCE(waveform);
}

namespace {

// Milliseconds since the first call, which starts the clock. Only differences between two readings
// mean anything; unlike wall time they cannot jump when the system clock is set.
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
    // A pixmap that could not be loaded is null, so a lost picture costs only the look of the
    // pointer.
    if (pm.isNull())
        return QCursor(fallback);
    // With fTipTopLeft the hot spot is pixel (1, 1), for pictures that point with their corner.
    // Without it Qt puts the hot spot in the middle of the picture.
    return fTipTopLeft ? QCursor(pm, 1, 1) : QCursor(pm);
}

QCursor handCursor(int iCursor, bool fGrab) {
    // An index outside the colour table falls back to picture number 0 instead of reading past the
    // array.
    const int n = iCursor >= 0 && iCursor < kCursorCount ? CURSOR_COLOR[iCursor] : 0;
    return pictureCursor(
        QStringLiteral("://Cursor//res//Cursor//%1%2.png").arg(fGrab ? "DHAND" : "HAND").arg(n),
        fGrab ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

QCursor curudCursor() {
    return pictureCursor(QStringLiteral("://Cursor//res//Cursor//curud.cur"), Qt::SizeVerCursor);
}

} // namespace

// The input object holds no view data of its own beyond the drag and fling state; it works on the
// parts of the view it is given. The timer is a child of the view, so Qt deletes it. The view is
// also the context of the connection, so the lambda is no longer called once the view is gone.
WaveformInput::WaveformInput(WaveformArea* pView)
    : m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_rows(pView->rows()), m_map(pView->mapping()), m_readout(pView->readout()),
      m_notes(pView->userNotes()), m_scopeRows(pView->scopeRows()), m_labelOps(pView->labelOperations()),
      m_menus(pView->menus()), m_decodeControls(pView->decodeControls()), m_infoColumns(pView->infoColumns()),
      m_scrollBars(pView->scrollBars()), m_cursorSearch(pView->cursorSearch()), m_pFlingTimer(new QTimer(pView)) {
    QObject::connect(m_pFlingTimer, &QTimer::timeout, pView, [this] { onNewtonTimer(); });
}

// All fling timing reads the clock through this pointer, so replacing it changes the time seen by
// press, move and release together.
qint64 (*WaveformInput::s_inputClockMs)() = monotonicMs;

// ---- regions and rows ----

bool WaveformInput::inLabelColumn(const QPoint& p) const {
    return m_map.rcLabel.contains(p);
}

// Row widgets have their geometry relative to the top of the label column, while mouse events are
// relative to the view. With the column starting at 60, a mouse y of 75 becomes 15. Compare row
// geometry only with values converted here.
int WaveformInput::labelAreaY(int y) const {
    return y - m_map.rcLabel.top();
}

// Finds the row whose lower edge can be grabbed for resizing, or -1. The result is the row above
// the edge, the one whose height will change.
int WaveformInput::rowBorderAt(int y) const {
    for (int i = 0; i < m_session.labels().count(); ++i) {
        const ChannelLabel* w = m_rows.rowWidget(i);
        if (!w)
            continue;
        const int b = m_map.rcLabel.top() + w->geometry().bottom();
        // The grab zone is uneven: for an edge at 100 it covers 96 to 106. It reaches into the
        // next row, so callers test the border before they ask which row was hit.
        if (b - 4 <= y && y <= b + 6)
            return i;
    }
    return -1;
}

// ---- mouse ----

void WaveformInput::applySelectionRule(int r, Qt::KeyboardModifiers mods) {
    // The current row before this press serves as the anchor for Shift. Without a valid one, Shift
    // and Ctrl fall through to the plain rules below.
    const int c = m_session.labels().currentRow();
    if ((mods & Qt::ShiftModifier) && m_session.labels().isValidRow(c)) {
        // Shift selects exactly the rows between anchor and press, in either direction, and
        // deselects the rest. The current row is not moved: with anchor 2, a press on 5 gives 2 to
        // 5, and a further one on 0 gives 0 to 2.
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, i >= qMin(c, r) && i <= qMax(c, r));
        fRowDragArmed = true;
        iPressRow = r;
    } else if ((mods & Qt::ControlModifier) && m_session.labels().isValidRow(c)) {
        m_rows.setRowSelected(r, !m_rows.isRowSelected(r));
        m_session.labels().setCurrentRow(r);
        fRowDragArmed = true;
        iPressRow = r;
    } else if (m_rows.isRowSelected(r)) {
        // A press on a selected row leaves the selection alone, so that several rows can be
        // dragged together. If no drag follows, leftRelease clears the selection.
        fRowDragArmed = true;
        iPressRow = r;
    } else {
        // A newly selected row is not armed for dragging. That lets leftRelease tell a plain
        // click, which opens the label settings, from a drag, since mouseMoveEvent arms it on the
        // first move.
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, i == r);
        m_session.labels().setCurrentRow(r);
    }
}

// Any press drops the shown range and highlight first. The button tests keep the two drags apart:
// the left button is ignored during a right-button range drag, and the right one during a pan.
void WaveformInput::mousePressEvent(QMouseEvent* e) {
    if (m_map.fFrozen)
        return;
    m_readout.fRangeShown = false;
    m_readout.fRangeInfoValid = false;
    m_state.fHighlightShown = false;
    if (e->button() == Qt::LeftButton && !fRangeDrag)
        leftPress(e);
    else if (e->button() == Qt::RightButton && !fPanDrag)
        rightPress(e);
    m_port.requestRepaint();
}

// The hit tests run from the smallest target to the largest, and the first match wins: cursor,
// header, column edges, rows, notes, scope zero line, ruler, wave. Branches that return skip the
// selection clean-up at the end, so opening a menu or starting a pan keeps the selected rows.
void WaveformInput::leftPress(QMouseEvent* e) {
    m_port.notifyCloseChSetting();
    const QPoint p = e->pos();
    // The move handler works with the distance from ptMousePrev, so it has to start at the press
    // point or the first move would jump.
    ptMouse = ptMousePrev = p;
    // Lower edge of the last row in label column coordinates, or -1 when there is no row.
    const int lastBottom =
        m_session.labels().count() > 0 && m_rows.rowWidget(m_session.labels().count() - 1)
            ? m_rows.rowWidget(m_session.labels().count() - 1)->geometry().bottom()
            : -1;
    bool outsideRows = false;
    iDragCursor = m_port.hitCursor(p);
    if (iDragCursor >= 0) {
        m_state.iSelectedCursor = iDragCursor;
        m_port.widget().setCursor(p.y() < m_map.rcRuler.top() ? handCursor(iDragCursor, true)
                                                       : QCursor(Qt::SplitHCursor));
    } else if (p.x() >= m_map.rcLabel.left() && p.x() <= m_map.rcWave.left() - 1 &&
               p.y() >= m_map.rcHeader.top() && p.y() <= m_map.rcRuler.top() - 1) {
        m_menus.fillTimeDivMenu();
        if (!m_menus.timeDivMenu()->isEmpty())
            m_menus.timeDivMenu()->popup(
                m_port.widget().mapToGlobal(QPoint(m_map.rcLabel.left(), m_map.rcRuler.top())));
        return;
    } else if (m_map.rcLabelStrip.contains(p)) {
        // Slot 0 is the edge of the label column and slots 1 to 4 are the edges of the info
        // columns. mouseMoveEvent subtracts one again, so dragColumnEdge gets -1 for the label
        // column and 0 to 3 for the others.
        fDragColumnEdge[0] = true;
        m_port.widget().setCursor(Qt::SizeHorCursor);
        return;
    } else if (inLabelColumn(p)) {
        const int border = rowBorderAt(p.y());
        if (border >= 0) {
            iResizeRow = border;
            m_port.widget().setCursor(Qt::SplitVCursor);
            return;
        }
        const int y_row = labelAreaY(p.y());
        const int r = m_rows.rowAt(p);
        if (r < 0) {
            m_port.widget().setCursor(y_row <= lastBottom ? Qt::PointingHandCursor : Qt::ArrowCursor);
            outsideRows = true;
        } else {
            rowPress(e, y_row);
            // rowPress reports through fRowPressed: it stays false when the arrow or the icon took
            // the press, and then no row drag may begin.
            if (!fRowPressed)
                return; // expand arrow or settings icon
            m_port.widget().setCursor(y_row <= lastBottom ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            if (m_map.fInfoShown[k] && m_map.rcInfoStrip[k].contains(p)) {
                fDragColumnEdge[k + 1] = true;
                m_port.widget().setCursor(Qt::SizeHorCursor);
                return;
            }
        }
        // While a note is being placed, a press outside the label column and the column edges
        // belongs to the note, before zero line, ruler or panning get a chance.
        if (m_notes.placing()) {
            m_notes.pressPlacement(p);
            m_port.widget().setCursor(Qt::CrossCursor);
            return;
        }
        const int scope = m_scopeRows.hitScopeZeroLine(p);
        if (scope >= 0) {
            iDragScopeRow = scope;
            m_port.widget().setCursor(curudCursor());
            if (!m_session.isEmbedded())
                applySelectionRule(scope, e->modifiers());
        } else if (m_map.rcRuler.contains(p)) {
            m_port.notifyUpdateTimeStamp(m_map.xToTime(p.x()), true);
            return;
        } else if (m_map.rcWave.contains(p)) {
            const int y_row = labelAreaY(p.y());
            bool phase = false;
            // Shift inside a scope row turns the drag into a shift of the scope delay instead of a
            // pan. The outer 4 pixels of the row do not count: a row from 100 to 180 reacts from
            // 104 to 176.
            if (e->modifiers() & Qt::ShiftModifier) {
                for (int i = 0; i < m_session.labels().count() && !phase; ++i) {
                    const ChannelLabel* w = m_rows.rowWidget(i);
                    if (w && m_session.labels().row(i).iLabelType == LABEL_EXT_SCOPE)
                        phase = y_row >= w->geometry().top() + 4 && y_row <= w->geometry().bottom() - 4;
                }
            }
            fPhaseDrag = phase;
            fPanDrag = !phase;
            m_port.widget().setMouseTracking(true);
            m_port.widget().setCursor(Qt::ClosedHandCursor);
            // Pressing on a view that is still gliding catches it. The lines after this record
            // where and when the press began, from which leftRelease decides whether to start a
            // new fling.
            stopFling();
            ptFlingPress = p;
            i64FlingPressMs = s_inputClockMs();
            i64FlingLastMoveMs = i64FlingPressMs;
            return;
        }
    }
    if (m_session.isEmbedded())
        fRowDragArmed = false;
    // A press in the label column outside every row (or in the Channel column).
    if (outsideRows || (m_map.fInfoShown[0] && m_map.rcInfo[0].contains(p))) {
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, false);
        // Without a current row the next Shift press has no anchor and acts as a plain press.
        m_session.labels().setCurrentRow(-1);
    }
}

// The caller must have checked that a row lies under the pointer, since the row widget is used
// here without a test.
void WaveformInput::rowPress(QMouseEvent* e, int y_row) {
    const QPoint p = e->pos();
    const int r = m_rows.rowAt(p);
    ChannelLabel* w = m_rows.rowWidget(r);
    const QPoint inArea(p.x() - m_map.rcLabel.left(), y_row);
    const CHINFO& rec = m_session.labels().row(r);
    if (w->m_fExpandable && w->hitExpandArrow(inArea)) {
        w->m_fExpanded = !w->m_fExpanded;
        // The expanded state is kept twice, in the widget and in the row's record. The flag is
        // toggled rather than set, so the two stay in step only if they agreed before; change them
        // together.
        m_session.labels().row(r).dwFlags ^= CHF_EXPANDED;
        m_rows.layoutRows();
        return;
    }
    // The icon does not react while decoding runs; the press is then handled as one on the row
    // itself.
    if (w->m_fSettingsIcon && !m_session.isDecoding() && w->hitSettingsIcon(inArea)) {
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, i == r);
        m_session.labels().setCurrentRow(r);
        if (rec.iLabelType == LABEL_PROTOCOL) {
            m_decodeControls.onbnProtocolSettingClicked();
        } else if (rec.iLabelType == LABEL_BUS) {
            // The dialog works on a copy of the record, and only Accepted passes it on to
            // onLabelUpdate. The copy is cleared first so that copyChInfo does not meet stack
            // garbage, and it is released whichever way the dialog ends.
            CHINFO record;
            std::memset(&record, 0, sizeof record);
            copyChInfo(record, rec);
            LaBusSetting dlg(&record, m_session.channelCount(), m_pView);
            if (dlg.exec() == QDialog::Accepted)
                m_labelOps.onLabelUpdate(&record);
            freeChInfo(record);
        }
        return;
    }
    fRowPressed = true;
    if (!m_session.isEmbedded()) {
        applySelectionRule(r, e->modifiers());
    } else {
        // An embedded view has no row selection: a press clears it instead of applying the
        // selection rule. leftRelease then finds no selected row and opens no label settings.
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, false);
        m_session.labels().setCurrentRow(-1);
    }
}

void WaveformInput::rightPress(QMouseEvent* e) {
    const QPoint p = e->pos();
    if (m_map.rcWave.contains(p)) {
        // A range belongs to the row it was started on; a press below the rows starts none.
        m_readout.iRangeRow = m_rows.rowAt(p);
        if (m_readout.iRangeRow < 0)
            return;
        // Equal start and end mean an empty range. rightRelease relies on this to tell a click
        // from a drag.
        m_readout.i64RangeStart = m_readout.i64RangeEnd = m_map.xToTime(p.x());
        fRangeDrag = true;
        m_readout.ptRangePress = m_readout.ptRangeLast = p;
    } else if (inLabelColumn(p)) {
        const int r = m_rows.rowAt(p);
        // A right click on a row that is already selected keeps a selection of several rows; on
        // any other row it selects just that one.
        if (r >= 0 && !m_rows.isRowSelected(r)) {
            for (int i = 0; i < m_session.labels().count(); ++i)
                m_rows.setRowSelected(i, i == r);
            m_session.labels().setCurrentRow(r);
        }
        m_menus.showContextMenu(p, 0);
    } else if (p.x() >= m_map.rcLabel.left() && p.x() <= m_map.rcWave.left() - 1 &&
               p.y() >= m_map.rcHScroll.top() && p.y() <= m_map.rcHScroll.bottom()) {
        m_menus.showContextMenu(p, 2);
    } else if (m_map.fInfoShown[2] && m_map.rcInfo[2].contains(p)) {
        m_infoColumns.openTriggerSettings();
    }
}

// One drag at a time: the branches are tried in a fixed order and the pointer shape for hovering
// is chosen only if none applies. Most drags use the distance since the last event, not since the
// press.
void WaveformInput::mouseMoveEvent(QMouseEvent* e) {
    if (m_map.fFrozen)
        return;
    const QPoint p = e->pos();
    ptMouse = p;
    // The pointer is back at the height of the rows, so the automatic scrolling started by a row
    // drag ends.
    if (p.y() >= m_map.rcLabel.top() && p.y() <= m_map.rcLabel.bottom())
        m_rows.vScrollTimer()->stop();
    const int W = m_map.rcWave.width();
    // Turns a pixel distance into time at the present zoom. With a span of 1000000 over 1000
    // pixels, 5 pixels are 5000. A wave area without width gives 0 instead of a division by zero.
    auto timeOfPixels = [&](int dx) { return W > 0 ? qint64(double(m_map.i64ViewSpan) / W * dx) : 0; };
    bool anyColumn = false;
    for (bool f : fDragColumnEdge)
        anyColumn = anyColumn || f;
    if (fPhaseDrag) {
        m_scopeRows.i64DsoStackDelay += timeOfPixels(p.x() - ptMousePrev.x());
        m_port.widget().setCursor(Qt::ClosedHandCursor);
        m_port.notifyUpdateDsoStackInfo(m_scopeRows.i64DsoStackDelay);
        m_map.fViewChanged = true;
        m_port.requestRepaint();
    } else if (fPanDrag) {
        const qint64 d = timeOfPixels(p.x() - ptMousePrev.x());
        const quint64 first = m_session.sampleCount() > 0 ? m_session.firstSampleTime() : 0;
        // Dragging right shows earlier data, so the distance is subtracted. The left edge is
        // unsigned, and a distance larger than it would wrap to a huge time; in that case the view
        // goes to the first sample.
        quint64 left =
            d > 0 && quint64(d) > m_map.i64ViewLeft ? first : quint64(qint64(m_map.i64ViewLeft) - d);
        const quint64 half = m_map.i64ViewSpan / 2;
        // The middle of the view may not pass the end of the data: with a span of 1000 and an end
        // of 5000 the left edge stops at 4500. Data shorter than half a span needs its own case,
        // as the subtraction below would wrap.
        if (m_map.i64DataEnd < half)
            left = first;
        else
            left = qMin(left, m_map.i64DataEnd - half);
        m_map.i64ViewLeft = left;
        // leftRelease compares this with the release time, so a pointer held still before letting
        // go starts no fling.
        i64FlingLastMoveMs = s_inputClockMs();
        m_port.widget().setCursor(Qt::ClosedHandCursor);
        m_port.requestRepaint();
        m_port.notifyDisplayRangeChange();
    } else if (iResizeRow >= 0) {
        if (m_session.labels().isValidRow(iResizeRow)) {
            const int dy = p.y() - ptMousePrev.y();
            const int h = m_session.labels().row(iResizeRow).iHeight;
            int nh = h + dy;
            // A height of 9 or less is refused and the old one stays, while more than 700 is cut
            // to 700. From 12, a move of -3 leaves 12; from 690, a move of 20 gives 700.
            if (nh <= 9)
                nh = h;
            else if (nh > 700)
                nh = 700;
            m_session.labels().row(iResizeRow).iHeight = nh;
            // Selected rows all take the height of the dragged row, whatever they had before.
            for (int i = 0; i < m_session.labels().count(); ++i)
                if (m_rows.isRowSelected(i))
                    m_session.labels().row(i).iHeight = nh;
            m_rows.layoutRows();
        }
    } else if (anyColumn) {
        for (int k = 0; k < 5; ++k)
            if (fDragColumnEdge[k])
                m_port.dragColumnEdge(k - 1, p.x() - ptMousePrev.x());
    } else if (m_notes.placing()) {
        if (m_notes.dragPlacement(p))
            m_port.requestRepaint();
        m_port.widget().setCursor(Qt::CrossCursor);
    } else if (iDragCursor >= 0) {
        m_port.placeCursorAt(p, iDragCursor);
    } else if (iDragScopeRow >= 0) {
        m_scopeRows.dragScopeOffset(iDragScopeRow, p);
        m_port.widget().setCursor(curudCursor());
    } else if (fRowPressed) {
        // Even one pixel of movement makes the press a drag, so the release will move or merge
        // rows instead of opening the label settings.
        fRowDragMoved = fRowDragArmed = true;
        // Outside the rows the list scrolls by timer, because no further mouse events arrive while
        // the pointer rests there. An active timer is not restarted, since that would put off its
        // next tick on every move.
        if ((p.y() < m_map.rcLabel.top() || p.y() > m_map.rcLabel.bottom()) &&
            !m_rows.vScrollTimer()->isActive())
            m_rows.vScrollTimer()->start(100);
        Qt::CursorShape shape = Qt::ArrowCursor;
        bool picture = false;
        QString path;
        if (p.x() >= m_map.rcLabel.left() && p.x() <= m_map.rcLabel.right() && !m_session.isDecoding()) {
            const int y_row = labelAreaY(p.y());
            const int n = m_session.labels().count();
            const int lastBottom =
                n > 0 && m_rows.rowWidget(n - 1) ? m_rows.rowWidget(n - 1)->geometry().bottom() : -1;
            // The picture announces what leftRelease would do here. For a row from 40 to 79, y
            // from 45 to 75 means combine and 38 to 44 means insert; anything below the last row
            // is an insert.
            bool insert = y_row > lastBottom;
            bool combine = false;
            for (int i = 0; i < n && !insert && !combine; ++i) {
                const QRect g = m_rows.rowWidget(i) ? m_rows.rowWidget(i)->geometry() : QRect();
                if (y_row > g.top() + 4 && y_row <= g.bottom() - 4)
                    combine = true;
                else if (y_row >= g.top() - 2 && y_row <= g.top() + 4)
                    insert = true;
            }
            // Setting 22 switches merging on, and leftRelease asks for it again. When it is off,
            // the middle of a row shows the plain arrow.
            if (combine && getEnvSetting(22).toInt() != 0) {
                picture = true;
                path = QStringLiteral("://Cursor//res//Cursor//Cur_Combine.png");
            } else if (insert) {
                picture = true;
                path = QStringLiteral("://Cursor//res//Cursor//Cur_Insert.png");
            }
        }
        if (picture)
            m_port.widget().setCursor(pictureCursor(path, Qt::DragMoveCursor, true));
        else
            m_port.widget().setCursor(shape);
    } else if (fRangeDrag) {
        // The far end of the range is held inside the wave area, so a pointer dragged past the
        // border does not select time that is not visible.
        m_readout.ptRangeLast = QPoint(qBound(m_map.rcWave.left(), p.x(), m_map.rcWave.right()),
                                       qBound(m_map.rcWave.top(), p.y(), m_map.rcWave.bottom()));
        m_readout.i64RangeEnd = m_map.xToTime(m_readout.ptRangeLast.x());
        m_readout.fRangeShown = true;
        // The range has changed, so figures worked out for the old one no longer hold.
        m_readout.fRangeInfoValid = false;
        m_port.requestRepaint();
    } else {
        hoverPointer(p);
    }
    // Outside its own band the scroll bar lets mouse events through to the view below it. The
    // comment button is treated the same way further down.
    m_rows.hScrollBar()->setAttribute(Qt::WA_TransparentForMouseEvents, !m_map.rcHScroll.contains(p));
    m_rows.hScrollBar()->setCursor(Qt::ArrowCursor);
    m_rows.vScrollBar()->setCursor(Qt::ArrowCursor);
    const bool onComment = m_state.pCommentBtn && m_state.pCommentBtn->geometry().contains(p);
    if (m_state.pCommentBtn) {
        m_state.pCommentBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !onComment);
        if (onComment)
            m_port.widget().setCursor(Qt::PointingHandCursor);
    }
    // This has to come last, since the branches above measure their movement from the old value.
    ptMousePrev = ptMouse;
}

// Chooses the pointer shape when no drag is running. The first matching target decides, so the
// thin ones are tested before the areas they lie in.
void WaveformInput::hoverPointer(const QPoint& p) {
    const int c = m_port.hitCursor(p);
    const int n = m_session.labels().count();
    const int lastBottom =
        n > 0 && m_rows.rowWidget(n - 1) ? m_rows.rowWidget(n - 1)->geometry().bottom() : -1;
    bool onStrip = m_map.rcLabelStrip.contains(p);
    for (int k = 0; k < 4; ++k)
        onStrip = onStrip || (m_map.fInfoShown[k] && m_map.rcInfoStrip[k].contains(p));
    // The right end of wave and ruler, a third of the vertical scroll bar's width, counts as
    // scroll bar. With the edge at 1000 and a bar 15 wide, the wave pointer is shown up to 995.
    const bool active = p.x() <= m_map.rcWave.right() - m_map.rcVScroll.width() / 3;
    if (m_scopeRows.hitScopeZeroLine(p) >= 0) {
        m_port.widget().setCursor(curudCursor());
    } else if (c >= 0) {
        m_port.widget().setCursor(p.y() < m_map.rcRuler.top() ? handCursor(c, false) : QCursor(Qt::SplitHCursor));
    } else if (onStrip) {
        m_port.widget().setCursor(Qt::SizeHorCursor);
    } else if (inLabelColumn(p)) {
        if (rowBorderAt(p.y()) >= 0)
            m_port.widget().setCursor(Qt::SplitVCursor);
        else
            m_port.widget().setCursor(labelAreaY(p.y()) <= lastBottom + 6 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (m_map.rcHScroll.contains(p)) {
        m_port.widget().setCursor(Qt::ArrowCursor);
    } else if (m_map.rcWave.contains(p) && active) {
        m_port.widget().setCursor(Qt::OpenHandCursor);
        m_port.requestRepaint();
    } else if (m_map.rcRuler.contains(p) && active) {
        m_port.widget().setCursor(Qt::PointingHandCursor);
        m_port.requestRepaint();
    } else {
        m_port.widget().setCursor(Qt::ArrowCursor);
    }
}

void WaveformInput::mouseReleaseEvent(QMouseEvent* e) {
    if (m_map.fFrozen)
        return;
    if (e->button() == Qt::LeftButton)
        leftRelease(e);
    else if (e->button() == Qt::RightButton)
        rightRelease(e);
}

void WaveformInput::leftRelease(QMouseEvent* e) {
    // The button may be let go while the pointer is still outside the rows, where the automatic
    // scrolling would otherwise run on.
    m_rows.vScrollTimer()->stop();
    const QPoint p = e->pos();
    if (fPhaseDrag) {
        fPhaseDrag = false;
        m_port.widget().setCursor(Qt::OpenHandCursor);
        m_map.fViewChanged = true;
        m_port.notifyUpdateDsoStackInfo(m_scopeRows.i64DsoStackDelay);
    }
    if (fPanDrag) {
        fPanDrag = false;
        m_port.widget().setCursor(Qt::OpenHandCursor);
        ptFlingRelease = p;
        const qint64 now = s_inputClockMs();
        const qint64 t = now - i64FlingPressMs;
        // A fling needs three things: the button held for at least 100 ms, at least 100 pixels
        // between press and release, and a last move no more than 200 ms ago.
        if (t >= 100 && qAbs(p.x() - ptFlingPress.x()) >= 100 && now - i64FlingLastMoveMs <= 200) {
            // 300 pixels in 200 ms give 1.5 pixels per ms, a speed of 0.75 and a velocity of
            // 0.01875. onNewtonTimer makes that 94.5 pixels on the first tick and 2.5 fewer on
            // each later one, so the glide ends by itself after about 2 seconds.
            const double v = double(p.x() - ptFlingPress.x()) / double(t);
            // A drag to the left has a negative speed and moves the view to later times, which
            // onNewtonTimer knows as direction 1.
            iFlingDirection = v < 0 ? 1 : -1;
            dbFlingSpeed = std::fabs(v) * 0.5;
            dbFlingVelocity = dbFlingSpeed * 5 / double(t);
            dbFlingDecay = 0.0005;
            m_pFlingTimer->start(50);
        }
        // A pan press returned before any row, cursor or edge state was set, so there is nothing
        // more to reset.
        return;
    }
    if (m_notes.placing()) {
        m_notes.releasePlacement(p);
        m_port.requestRepaint();
        m_port.widget().setCursor(Qt::OpenHandCursor);
    }
    iResizeRow = -1;
    for (bool& f : fDragColumnEdge)
        f = false;
    iDragCursor = -1;
    iDragScopeRow = -1;
    const bool mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (fRowDragArmed) {
        if (!fRowDragMoved) {
            // A click without movement on a selected row clears the whole selection: with rows 1
            // and 2 selected, a click on 1 leaves none. With Shift or Ctrl held, the press has
            // already changed the selection and it must stay.
            if (iPressRow >= 0 && !mods) {
                for (int i = 0; i < m_session.labels().count(); ++i)
                    m_rows.setRowSelected(i, false);
                m_session.labels().setCurrentRow(-1);
            }
        } else if (p.x() >= m_map.rcLabel.left() && p.x() <= m_map.rcLabel.right()) {
            const int y_row = labelAreaY(p.y());
            // Exactly one of the two results is used: insertAt places the rows before a row,
            // dropOn merges them into one. With rows at 0 to 39 and 40 to 79, y = 42 inserts at 1,
            // y = 60 drops on 1, and y = 78 passes both rows and appends at 2.
            int insertAt = m_session.labels().count(), dropOn = -1;
            for (int l = 0; l < m_session.labels().count(); ++l) {
                const QRect g = m_rows.rowWidget(l) ? m_rows.rowWidget(l)->geometry() : QRect();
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
            // A drop during decoding changes nothing, but the drag state below is still reset.
            if (!m_session.isDecoding()) {
                if (dropOn >= 0) {
                    if (getEnvSetting(22).toInt() != 0)
                        m_labelOps.mergeSelectedLabels(dropOn);
                } else {
                    m_labelOps.moveSelectedRows(insertAt);
                }
            }
        }
        fRowDragArmed = fRowDragMoved = false;
        iPressRow = -1;
        m_port.widget().setCursor(Qt::ArrowCursor);
    } else if (fRowPressed) {
        // Reached only if the pointer never moved, as a move would have armed the drag. The
        // settings open when the button is let go over the same single selected row.
        const QVector<int> sel = m_rows.selectedRows();
        if (sel.size() == 1 && m_rows.rowAt(p) == sel.first() && inLabelColumn(p) && !m_session.isDecoding())
            m_labelOps.openLabelSettingPopup(&m_session.labels().row(sel.first()), true,
                                             m_session.labels().backup(sel.first()), false);
    }
    fRowPressed = false;
}

void WaveformInput::rightRelease(QMouseEvent* e) {
    const QPoint p = e->pos();
    if (m_readout.i64RangeStart == m_readout.i64RangeEnd) {
        fRangeDrag = false;
        return;
    }
    if (m_map.rcWave.contains(p) && m_readout.ptRangePress.x() != m_readout.ptRangeLast.x()) {
        // The menu opens k text lines below the press point, 3 by default and 4 when the range
        // holds at least three transitions. With a font height of 14 that is 51 or 68 pixels.
        int k = 3;
        if (m_session.labels().isValidRow(m_readout.iRangeRow) && m_session.sampleCount() > 0) {
            // At least 3 transitions of the row inside the range.
            cCursorSearch search(*m_session.sampleStore(), m_session.activityStore());
            search.setMask(m_rows.rowMask(m_readout.iRangeRow, true));
            // The range may have been dragged to the left, so its ends are put in order first.
            const quint64 a = qMin(m_readout.i64RangeStart, m_readout.i64RangeEnd), b = qMax(m_readout.i64RangeStart, m_readout.i64RangeEnd);
            const SampleLocator loc(*m_session.sampleStore(), m_session.activityStore());
            const qint64 last = loc.lastAtOrBefore(0, m_session.sampleCount() - 1, b);
            int n = 0;
            // The search starts one sample before the range so that a change on its first sample
            // is counted too; at sample 0 there is none before it. It ends after the third hit, as
            // a larger count would make no difference.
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
        const int y = m_readout.ptRangePress.y() + (QFontMetrics(m_port.widget().font()).height() + 3) * k;
        m_menus.showContextMenu(QPoint(p.x(), y), 1);
    }
    fRangeDrag = false;
}

// ---- wheel and pinch ----

void WaveformInput::sendWheel(const QPointF& at, int delta) {
    // Zoom keys and pinches go through wheelEvent this way and follow the same rules as a real
    // wheel. sendEvent delivers at once, so the event can live on the stack.
    QWheelEvent wheel(at, m_port.widget().mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pView, &wheel);
}

void WaveformInput::wheelEvent(QWheelEvent* e) {
    if (m_map.fFrozen)
        return;
    m_readout.fRangeShown = false;
    stopFling();
    // Some devices, and some systems while a modifier is held, report only horizontal movement; it
    // is then taken as vertical.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // One notch of a usual wheel is 120. Finer devices send less, which would round to 0, so they
    // count as one full step: 30 gives 1 and -240 gives -2.
    int steps = delta / 120;
    if (steps == 0)
        steps = delta < 0 ? -1 : 1;
    const QPoint p = e->position().toPoint();
    const int scope = m_scopeRows.hitScopeZeroLine(p);
    if (scope >= 0)
        m_scopeRows.stepScopeVoltDiv(scope, steps);
    else if (inLabelColumn(p))
        m_scrollBars.scrollRowsBy(steps);
    else
        wheelZoom(steps, p.x());
    e->accept();
}

// Changes the time per division by one entry, whatever the size of steps, and keeps the time under
// the pointer in place. Without a host window it does nothing, in either direction.
void WaveformInput::wheelZoom(int steps, int x) {
    auto* win = dynamic_cast<WaveformHost*>(WaveformArea::findParentSubWindow(&m_port.widget()));
    if (!win)
        return;
    if (steps < 0) {
        if (m_map.iTimeDivIdx >= kTimeDivCount - 1)
            return;
        // A negative limit means it has not been worked out yet. A limit of 0 does not restrict
        // zooming out, as the test below leaves it aside.
        if (m_map.iZoomLimitIdx < 0)
            m_port.computeZoomLimit();
        if (m_map.iZoomLimitIdx != 0 && m_map.iTimeDivIdx > m_map.iZoomLimitIdx)
            return;
        ++m_map.iTimeDivIdx;
    } else {
        const qint64 rate = win->getDeviceMaxSampleRate(-1);
        // The sample period in picoseconds: a rate of 200 million gives 5000, and zooming in stops
        // once the table entry is 50 or less. An unknown rate gives 0.
        const quint64 p = rate > 0 ? quint64(1000000000000LL / rate) : 0;
        if (TimeDivTable[m_map.iTimeDivIdx] <= p / 100)
            return;
        if (m_map.iTimeDivIdx == 0)
            return;
        --m_map.iTimeDivIdx;
    }
    const int W = m_map.rcWave.width();
    const quint64 oldSpan = m_map.i64ViewSpan;
    const quint64 s2 = spanForTimeDiv(W, m_map.iPixelsPerDiv, m_map.iTimeDivIdx);
    const double dx = double(x - m_map.rcWave.left());
    // o and o2 are the time from the left edge to the pointer before and after the zoom. With 250
    // of 1000 pixels, a span going from 4000 to 2000 and a left edge of 10000, they are 1000 and
    // 500; the new edge is 10500 and the pointer stays at 11000.
    const double o = W > 0 ? double(oldSpan) / W * dx : 0;
    const double o2 = W > 0 ? double(s2) / W * dx : 0;
    m_map.i64ViewSpan = s2;
    // The comparisons are made in double because the unsigned left edge cannot go below zero. A
    // span longer than the data, or a shift past the start, puts the view at 0; the next case
    // keeps the middle of the view within the data, as panning does.
    if (s2 > m_map.i64DataEnd || (o < o2 && double(m_map.i64ViewLeft) < o2 - o))
        m_map.i64ViewLeft = 0;
    else if (double(m_map.i64ViewLeft) + o - o2 + double(s2 / 2) > double(m_map.i64DataEnd))
        m_map.i64ViewLeft = m_map.i64DataEnd - s2 / 2;
    else
        m_map.i64ViewLeft = quint64(qint64(double(m_map.i64ViewLeft) + o - o2));
    m_map.fViewChanged = true;
    m_port.requestRepaint();
    m_port.notifyDisplayRangeChange();
}

bool WaveformInput::gestureEvent(QGestureEvent* e) {
    auto* pinch = static_cast<QPinchGesture*>(e->gesture(Qt::PinchGesture));
    e->accept();
    if (!pinch)
        return true;
    // The first finger may already have started a pan. Ending it here keeps the view from sliding
    // during the pinch and stops the release from starting a fling.
    fPanDrag = false;
    const QPoint c = m_port.widget().mapFromGlobal(pinch->centerPoint().toPoint());
    // Over a scope zero line or the label column a wheel step would change the volts per division
    // or scroll the rows, so a pinch there is dropped.
    if (m_scopeRows.hitScopeZeroLine(c) < 0 && !inLabelColumn(c) &&
        (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)) {
        if (pinch->state() == Qt::GestureStarted)
            dbPinchScale = pinch->totalScaleFactor();
        const double f = pinch->totalScaleFactor();
        // Each change of more than 0.1 gives one wheel step and becomes the new reference. From
        // 1.0, a scale of 1.05 does nothing, 1.12 zooms in once, and the next step comes above
        // 1.22.
        if (f > dbPinchScale + 0.1) {
            sendWheel(c, 120);
            dbPinchScale = f;
        } else if (f < dbPinchScale - 0.1) {
            sendWheel(c, -120);
            dbPinchScale = f;
        }
    }
    m_port.requestRepaint();
    return true;
}

// ---- keys ----

bool WaveformInput::keyPressEvent(QKeyEvent* e) {
    // Returns true when the key was used here and false when it is left to the caller.
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    // Letters stand for cursors by position, A being 0 and C being 2. With Shift the cursor is
    // placed at the mouse; alone the letter centres the view on it if it is shown. The key counts
    // as used even for a hidden cursor. With Ctrl it goes on to the switch.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !ctrl) {
        const int c = key - Qt::Key_A;
        if (shift) {
            m_port.placeCursorAt(m_port.widget().mapFromGlobal(QCursor::pos()), c);
            m_port.notifyCursorUpdate(&m_session.cursorInfo);
        } else if (m_session.cursorInfo.fShown[c]) {
            m_port.centerOnCursor(c);
        }
        return true;
    }
    switch (key) {
    case Qt::Key_Delete:
        if (m_session.isEmbedded())
            break;
        m_port.notifyCloseChSetting();
        m_labelOps.onDeleteBnClicked();
        return true;
    case Qt::Key_Escape: {
        // Whether a drag was running has to be found out before the state is cleared. If none was,
        // Escape is passed on. Cancelling ends the drag where it is and does not bring back
        // earlier values.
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
            m_port.widget().setCursor(Qt::ArrowCursor);
        else
            return false;
        return true;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // This acts as a wheel step at the mouse position, so over the label column the keys
        // scroll the rows instead of zooming.
        sendWheel(m_port.widget().mapFromGlobal(QCursor::pos()), key == Qt::Key_Plus ? 120 : -120);
        return true;
    case Qt::Key_F12:
        if (shift) {
            pulseStatisticsExport();
            return true;
        }
        break;
    case Qt::Key_F3:
        if (ctrl) {
            pulseSearchTest();
            return true;
        }
        break;
    case Qt::Key_9:
        if (ctrl) {
            for (quint8& f : m_session.cursorInfo.fShown)
                f = 0;
            m_port.requestRepaint();
            return true;
        }
        break;
    case Qt::Key_0:
        if (ctrl) {
            // Shows the first five cursors and the trigger cursor; the others keep their state.
            for (int i = 0; i < kCursorCount; ++i)
                if (i < 5 || i == kTriggerCursor)
                    m_session.cursorInfo.fShown[i] = 1;
            m_port.requestRepaint();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Asks for row, pulse type and width one after another and starts the search only if all three are
// confirmed.
void WaveformInput::pulseSearchTest() {
    bool ok = false;
    const int row =
        QInputDialog::getInt(m_pView, QStringLiteral("Input Label Index"), QStringLiteral("Label Index = ?"),
                             0, 0, qMax(0, m_session.labels().count() - 1), 1, &ok);
    if (!ok)
        return;
    const int type = QInputDialog::getInt(
        m_pView, QStringLiteral("Input Pulse Type"),
        QStringLiteral("CM_PULSE_HIGH = 0\r\nCM_PULSE_LOW = 1\r\nCM_PULSE_ALL = 2\r\nPulse Type = ?"), 0, 0,
        2, 1, &ok);
    if (!ok)
        return;
    const int width = QInputDialog::getInt(m_pView, QStringLiteral("Input Pulse Width"),
                                           QStringLiteral("Pulse Width < ? (ps)"), 1, 1, 1000000, 1, &ok);
    if (!ok)
        return;
    m_cursorSearch.onCursorMoveByPulseWidthNew(1, 1, 20, true, row, type, 1, width, width);
}

void WaveformInput::pulseStatisticsExport() {
    auto ask = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Start Pulse Calculation"), text,
                        QMessageBox::Yes | QMessageBox::No, m_pView);
        // Pressing Enter without reading must not start a calculation, so No is the default. The
        // questions come one by one until a Yes, and three times No ends without a file.
        box.setDefaultButton(QMessageBox::No);
        return vQMessageBox::run(box) == QMessageBox::Yes;
    };
    char mode = 0;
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

// Writes one file for each selected plain channel row and returns the paths that were written.
// Failures are gathered and shown in a single warning at the end, so one bad file does not stop
// the others.
QStringList WaveformInput::writePulseStatistics(char mode) {
    QStringList written, failed;
    const QString folder = getTempFolder();
    for (int i = 0; i < m_session.labels().count(); ++i) {
        const CHINFO& r = m_session.labels().row(i);
        if (!m_rows.isRowSelected(i) || r.iLabelType != LABEL_CHANNEL || r.iChCount < 1 || !r.piChList)
            continue;
        // Only the first channel of the row is measured; the test above ensures that the list has
        // one. Channel 3 in mode H goes to Ch3_Calculate_H.csv, and a later run with the same
        // choice uses the same name.
        const int ch = r.piChList[0];
        const QString path = folder + QStringLiteral("Ch%1_Calculate_%2.csv").arg(ch).arg(QLatin1Char(mode));
        cCursorSearch search(*m_session.sampleStore(), m_session.activityStore());
        SearchProgressGui progress(m_pView);
        search.setProgress(&progress);
        QVector<PulseWidthCount> widths;
        if (!search.pulseWidths(ch, mode, &widths))
            break; // cancelled: no more rows
        // Written whole or not at all: a half-written file would read as a result.
        SafeSaveFile file(path);
        // The steps run in order and stop at the first failure, so commit is reached only after a
        // complete write. An empty folder counts as a failure, since the path would otherwise be
        // relative to the working directory.
        if (!folder.isEmpty() && file.open(QIODevice::WriteOnly) &&
            file.write(cCursorSearch::pulseWidthCsv(widths)) >= 0 && file.commit())
            written << path;
        else
            failed << QDir::toNativeSeparators(path);
    }
    if (!failed.isEmpty())
        vQMessageBox::warning(m_pView, WaveformArea::tr("Warning"),
                              WaveformArea::tr("Failed to write %1").arg(failed.join(QStringLiteral(", "))));
    return written;
}

void WaveformInput::stopFling() {
    m_pFlingTimer->stop();
}

// One step of the glide, run every 50 ms after leftRelease has set the speed, until the speed is
// used up, a limit is reached or stopFling ends it.
void WaveformInput::onNewtonTimer() {
    const int W = m_map.rcWave.width();
    // The bracket is the distance in pixels for this tick, turned into time by the present zoom.
    // As the velocity falls steadily it finally turns negative, which ends the glide; a wave area
    // without width ends it at once.
    const double d = W > 0 ? double(m_map.i64ViewSpan) / W * (dbFlingVelocity * 5000 + dbFlingSpeed) : -1;
    dbFlingVelocity -= dbFlingDecay;
    if (d < 0) {
        m_pFlingTimer->stop();
        return;
    }
    const qint64 step = qint64(d);
    // The limits are worked out with signed numbers, so a step past the start shows as a smaller
    // or negative value instead of wrapping.
    const qint64 first = qint64(m_session.firstSampleTime());
    const qint64 half = qint64(m_map.i64ViewSpan / 2);
    qint64 left = qint64(m_map.i64ViewLeft) + (iFlingDirection == 1 ? step : -step);
    if (left < first) {
        m_pFlingTimer->stop();
        left = first;
    } else if (left >= qint64(m_map.i64DataEnd) - half) {
        m_pFlingTimer->stop();
        left = qint64(m_map.i64DataEnd) - half - 1;
    }
    // With data shorter than half a span the right limit would lie before time 0, so this case
    // overrides both limits above.
    if (qint64(m_map.i64DataEnd) < half) {
        m_pFlingTimer->stop();
        left = first;
    }
    m_map.i64ViewLeft = quint64(qMax<qint64>(left, 0));
    m_port.requestRepaint();
    m_port.notifyDisplayRangeChange();
}
