// Time base of the view: scale, pixel/time conversion, every way the view
// moves in time, and cursor placement with the mouse.
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/ChannelLabel.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/waveform/TimeBase.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformHost.h"

#include <QApplication>
#include <QCursor>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "ui_WaveformArea.h"

#include <cmath>

// Keeps the visible stretch of time, held in m_map as a left edge, a span and a time-per-division
// index, and turns pixels into times for placing cursors. Methods that change the scale note the
// centre first, then set the index, call recomputeSpan and derive the left edge from the new span;
// that order keeps the centre in place. Cursor positions live in the session's cursorInfo, where
// centerOnTime and placeCursorAt write them and hitCursor reads them.
void WaveformArea::centerOnTime(quint64 t, bool fAddCursor) {
    m_pInput->stopFling();
    if (t < m_map.i64ViewLeft || t > m_map.i64ViewLeft + m_map.i64ViewSpan) {
        const quint64 half = m_map.i64ViewSpan / 2;
        m_map.i64ViewLeft = t >= half ? t - half : 0;
        // Near the start, or with data shorter than the span, the view begins at the first sample.
        // For a time past the end, the data's end goes to the middle: with a data end of 10000 and
        // a span of 1000, t = 12000 gives a left edge of 9500.
        if (m_map.i64DataEnd < m_map.i64ViewSpan || t < half)
            m_map.i64ViewLeft = m_pSession->firstSampleTime();
        else if (m_map.i64DataEnd < t)
            m_map.i64ViewLeft = m_map.i64DataEnd - half;
        t = qMax(t, m_pSession->firstSampleTime());
    }
    m_state.fHighlightShown = m_state.fHighlightMode;
    m_state.i64HighlightTS = t;
    if (fAddCursor) {
        for (int i = 0; i < kCursorCount; ++i) {
            // The first hidden cursor takes the time. A shown one met before it at the same time
            // ends the loop, and if every cursor is shown none is placed.
            if (m_pSession->cursorInfo.fShown[i]) {
                if (quint64(m_pSession->cursorInfo.i64Pos[i]) == t)
                    break; // already marked
                continue;
            }
            m_pSession->cursorInfo.fShown[i] = 1;
            m_pSession->cursorInfo.i64Pos[i] = qint64(t);
            emit sig_CursorUpdate(&m_pSession->cursorInfo);
            break;
        }
    }
    update();
    emit sig_DisplayRangeChange();
}

void WaveformArea::onSetCenterTimeStamp(qulonglong ui64TimeStamp) {
    centerOnTime(ui64TimeStamp, true);
}

// Unlike centerOnTime, this recentres even when the cursor is already in view.
void WaveformArea::centerOnCursor(int iCursor) {
    if (iCursor < 0 || iCursor >= kCursorCount || !m_pSession->cursorInfo.fShown[iCursor])
        return;
    m_pInput->stopFling();
    const quint64 t = quint64(qMax<qint64>(m_pSession->cursorInfo.i64Pos[iCursor], 0));
    const quint64 h = m_map.i64ViewSpan / 2;
    if (t < h || sampleCount() == 0) {
        m_map.i64ViewLeft = 0;
    } else {
        // The cursor in the middle; the data's end no further left than the
        // middle either.
        const quint64 m = qMin(m_map.i64DataEnd, t);
        m_map.i64ViewLeft = m > h ? m - h : 0; // a data end before h would wrap
    }
    update();
    emit sig_DisplayRangeChange();
}

// Flag 1 stands for the scale and flag 2 for the left edge, as in restoreView, which reads a
// negative stored value as nothing stored.
bool WaveformArea::storeView(int iFlags) {
    if (iFlags & 1)
        iStoredTimeDivIdx = m_map.iTimeDivIdx;
    if (iFlags & 2)
        i64StoredLeft = qint64(m_map.i64ViewLeft);
    return true;
}

// The left edge that keeps centre c with the new span.
static quint64 recentredLeft(quint64 dataEnd, quint64 c, quint64 span) {
    // These tests keep the unsigned subtraction below from wrapping. With a data end of 10000 and
    // a span of 1000, c = 9800 gives 9300, while c = 12000 is pulled back to the data end and
    // gives 9500.
    if (dataEnd < span || c < span / 2)
        return 0;
    return qMin(dataEnd, c) - span / 2;
}

bool WaveformArea::restoreView(int iFlags) {
    if (iFlags & 1) {
        if (iStoredTimeDivIdx < 0)
            return false;
        const quint64 c = m_map.i64ViewLeft + m_map.i64ViewSpan / 2;
        m_map.iTimeDivIdx = iStoredTimeDivIdx;
        recomputeSpan();
        m_map.i64ViewLeft = recentredLeft(m_map.i64DataEnd, c, m_map.i64ViewSpan);
        m_map.fViewChanged = true;
    }
    if (iFlags & 2) {
        if (i64StoredLeft < 0)
            return false;
        // Comes after the scale part so that, with both flags, the stored edge replaces the
        // recentred one.
        m_map.i64ViewLeft = quint64(i64StoredLeft);
    }
    update();
    emit sig_DisplayRangeChange();
    return true;
}

// The result is in picoseconds: the default rate of 200000000 gives 5000. A rate of zero or less
// gives 0.
double WaveformArea::finestSamplePeriod() {
    qint64 rate = 200000000;
    if (auto* win = dynamic_cast<WaveformHost*>(findParentSubWindow(this)))
        rate = win->getDeviceMaxSampleRate(-1);
    return rate > 0 ? 1e12 / double(rate) : 0;
}

// Returns true when the scale is set or already in use, false when a limit refuses it. A negative
// lookup result falls back to the current index and so counts as success.
bool WaveformArea::setTimePerDivision(quint64 i64Ps) {
    int i = timeDivIndexAtLeast(i64Ps);
    if (i < 0)
        i = m_map.iTimeDivIdx;
    if (i == m_map.iTimeDivIdx)
        return true;
    if (i >= 50)
        return false;
    if (m_map.iZoomLimitIdx < 0)
        computeZoomLimit();
    // A limit of 0 stands for no limit. If computeZoomLimit left it at -1, because the waveform
    // width is negative, this test refuses the change.
    if (m_map.iZoomLimitIdx != 0 && i >= m_map.iZoomLimitIdx)
        return false;
    // At a sample period of 5000 ps a division has to be longer than 50 ps.
    if (double(TimeDivTable[i]) <= finestSamplePeriod() / 100)
        return false;
    const quint64 c = m_map.i64ViewLeft + m_map.i64ViewSpan / 2;
    m_map.iTimeDivIdx = i;
    recomputeSpan();
    m_map.i64ViewLeft = recentredLeft(m_map.i64DataEnd, c, m_map.i64ViewSpan);
    m_map.fViewChanged = true;
    update();
    emit sig_DisplayRangeChange();
    return true;
}

void WaveformArea::computeZoomLimit() {
    const int W = m_map.rcWave.width();
    if (W < 0)
        m_map.iZoomLimitIdx = -1;
    else if (m_map.fFrozen || sampleCount() == 0)
        m_map.iZoomLimitIdx = 0;
    else
        m_map.iZoomLimitIdx = zoomLimitIndex(W, m_map.iPixelsPerDiv, m_pSession->lastSampleTime());
}

// Poses as one wheel notch, 120 units, over the middle of the waveform, so the buttons go through
// the same handler as the wheel. sendEvent returns after delivery, so a local event object is
// enough.
void WaveformArea::onZoomBtnClicked() {
    const int delta = sender() == static_cast<QObject*>(m_state.pZoomOutBtn) ? -120 : 120;
    const QPointF at = m_map.rcWave.center();
    QWheelEvent wheel(at, mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(this, &wheel);
}

int WaveformArea::hitCursor(const QPoint& p) const {
    int x[kCursorCount];
    for (int i = 0; i < kCursorCount; ++i) {
        const quint64 t = quint64(qMax<qint64>(m_pSession->cursorInfo.i64Pos[i], 0));
        x[i] = t < m_map.i64ViewLeft                       ? m_map.rcWave.left()
               : t > m_map.i64ViewLeft + m_map.i64ViewSpan ? m_map.rcWave.right()
                                                           : timeToX(t);
    }
    if (p.y() > m_map.rcHeader.bottom()) {
        for (int i = 0; i < kCursorCount; ++i)
            if (m_pSession->cursorInfo.fShown[i] && qAbs(x[i] - p.x()) <= 1 && x[i] != m_map.rcWave.right())
                return i;
        return -1;
    }
    for (int i = 0; i < kCursorCount; ++i) {
        if (!m_pSession->cursorInfo.fShown[i] || qAbs(x[i] - p.x()) > 4)
            continue;
        int stacked[9], c = 0;
        for (int k = 0; k < kCursorCount && c < 9; ++k)
            if (m_pSession->cursorInfo.fShown[k] && x[k] == x[i])
                stacked[c++] = k;
        // Cursors at the same x share the last 18 pixels of the header, split evenly by height.
        // With three of them and a header bottom of 40, y = 22 picks the first, y = 30 gives 24 /
        // 18 = 1, the second, and y = 40 gives 3, clamped to the third.
        const int pick = qBound(0, c * (p.y() - m_map.rcHeader.bottom() + 18) / 18, c - 1);
        return stacked[pick];
    }
    return -1;
}

void WaveformArea::placeCursorAt(const QPoint& point, int iCursor) {
    if (iCursor < 0 || iCursor >= kCursorCount)
        return;
    const quint64 t = point.x() < m_map.rcWave.left() ? m_map.i64ViewLeft : xToTime(point.x());
    quint64 pos = t;
    const int row = rowAt(point);
    const qint64 n = sampleCount();
    if (row >= 0 && n > 0) {
        int chCount = 0;
        const qint32* ch = m_pSession->labels().rowChannels(row, &chCount);
        const int w = m_pSession->sampleStore()->recordWidth;
        QByteArray mask(w, 0);
        // Channel 10, for example, is bit 2 of byte 1.
        for (int k = 0; k < chCount; ++k)
            if (ch[k] >= 0 && ch[k] < w * 8)
                mask[ch[k] / 8] = char(mask[ch[k] / 8] | (1 << (ch[k] % 8)));
        const SampleLocator loc(*m_pSession->sampleStore(), m_pSession->activityStore());
        const quint64 tl = xToTime(qMax(point.x() - 5, m_map.rcWave.left())), tr = xToTime(point.x() + 5);
        const qint64 a = loc.lastAtOrBefore(0, n - 1, tl), b = loc.lastAtOrBefore(0, n - 1, tr);
        QByteArray prev(w, 0), cur(w, 0);
        m_pSession->sampleStore()->valueAt(quint64(a), prev.data());
        quint64 best = 0;
        bool have = false;
        for (qint64 i = a + 1; i <= b; ++i) {
            m_pSession->sampleStore()->valueAt(quint64(i), cur.data());
            bool changed = false;
            for (int k = 0; k < w && !changed; ++k)
                changed = ((cur[k] ^ prev[k]) & mask[k]) != 0;
            if (changed) {
                const quint64 ct = loc.timeAt(i);
                // The times are unsigned, so the smaller is taken from the larger. The strict
                // comparison below keeps the earlier of two equally near edges.
                const quint64 dist = ct > t ? ct - t : t - ct;
                if (!have || dist < (best > t ? best - t : t - best))
                    best = ct;
                have = true;
            }
            prev = cur;
        }
        // Five pixels as time: a span of 2000 over 800 pixels gives 12.5. With no edge that close,
        // the cursor stays at the clicked time.
        const double fivePx =
            m_map.rcWave.width() > 0 ? 5.0 * double(m_map.i64ViewSpan) / m_map.rcWave.width() : 0;
        if (have && double(best > t ? best - t : t - best) <= fivePx)
            pos = best;
    }
    m_pSession->cursorInfo.i64Pos[iCursor] = qint64(pos);
    m_pSession->cursorInfo.fShown[iCursor] = 1;
    m_state.iSelectedCursor = iCursor;
    emit sig_CursorMoved();
    emit sig_CursorMoved_WithIdx(iCursor);
    update();
}

QPen WaveformArea::gridPen() {
    QPen pen(QColor(0, 110, 110), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({2, 3});
    return pen;
}
