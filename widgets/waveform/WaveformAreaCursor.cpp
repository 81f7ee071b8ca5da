// Adding, deleting and stepping the view's cursors.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"

// Places, hides and steps the cursors kept in the session's cursorInfo, where fShown tells whether
// a slot is in use and i64Pos holds its time in picoseconds. A change is written to these arrays
// before sig_CursorUpdate hands out a pointer to them, so receivers see the finished state. Hiding
// a cursor leaves its stored time as it was.
void WaveformArea::onAddNewCursor() {
    const int W = m_map.rcWave.width();
    // Whole picoseconds without the rounding noise of a double quotient.
    const quint64 step =
        W > 0 ? quint64(static_cast<unsigned __int128>(m_map.i64ViewSpan) * 15 / unsigned(W)) : 0;
    int k = 0;
    while (k < kCursorCount && m_pSession->cursorInfo.fShown[k])
        ++k;
    if (k == kCursorCount)
        return;
    // k is the first hidden slot, so the cursor before it is shown and its time can serve as the
    // base.
    const quint64 base = k == 0 ? m_map.i64ViewLeft : quint64(m_pSession->cursorInfo.i64Pos[k - 1]);
    quint64 t = base + step;
    // Past the data, or off-screen after a previous cursor out of view: the
    // middle of the view, so that the new cursor is seen.
    if (t > m_map.i64DataEnd || t < m_map.i64ViewLeft || t - m_map.i64ViewLeft > m_map.i64ViewSpan)
        t = m_map.i64ViewLeft + m_map.i64ViewSpan / 2;
    m_pSession->cursorInfo.fShown[k] = 1;
    m_pSession->cursorInfo.i64Pos[k] = qint64(t);
    emit sig_CursorUpdate(&m_pSession->cursorInfo);
    update();
}

void WaveformArea::onDelCursor(int iCursorIdx) {
    if (iCursorIdx == -1) {
        for (quint8& shown : m_pSession->cursorInfo.fShown)
            shown = 0;
        m_state.iSelectedCursor = 0;
    } else {
        if (iCursorIdx < 0 || iCursorIdx >= kCursorCount)
            return;
        if (iCursorIdx == m_state.iSelectedCursor)
            m_state.iSelectedCursor = 0;
        if (!m_pSession->cursorInfo.fShown[iCursorIdx])
            return;
        m_pSession->cursorInfo.fShown[iCursorIdx] = 0;
    }
    emit sig_CursorUpdate(&m_pSession->cursorInfo);
    update();
}

void WaveformArea::onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      qulonglong i64Time_ps) {
    m_state.fCursorMoveResult = false;
    qint64 t = iRefCursor >= 0 && iRefCursor < kCursorCount && m_pSession->cursorInfo.fShown[iRefCursor]
                   ? m_pSession->cursorInfo.i64Pos[iRefCursor]
                   : 0;
    const qint64 lower =
        sampleCount() > 0 ? qint64(m_pSession->firstSampleTime()) : qint64(m_map.i64ViewLeft);
    const qint64 upper = qint64(m_map.i64DataEnd);
    // A step beyond any capture simply reaches the bound.
    qint64 s = qint64(qMin<quint64>(i64Time_ps, quint64(1) << 62));
    // Requests past Z place what fits.
    const int first = qBound(0, iCursor, kCursorCount);
    // A negative iCursor loses the cursors before 0: iCursor -2 with a count of 5 gives first 0
    // and end 3.
    const int end = qBound(first, iCursor + qMax(iCursorCount, 0), kCursorCount);
    for (int k = first; k < end; ++k) {
        if (fMoveRight) {
            // Each cursor starts from the one placed before it: from 1000 with a step of 100 and
            // an upper bound of 1250, three cursors land on 1100, 1200 and 1250. Zeroing s then
            // leaves further ones on the bound.
            if (t + s > upper) {
                t = upper;
                s = 0;
            } else {
                t += s;
            }
        } else if (t < lower + s) {
            t = lower;
            s = 0;
        } else {
            t -= s;
        }
        m_pSession->cursorInfo.fShown[k] = 1;
        m_pSession->cursorInfo.i64Pos[k] = t;
    }
    // Set before the signals, so that a directly connected slot can read the result.
    m_state.fCursorMoveResult = true;
    emit sig_CursorMoved();
    emit sig_CursorUpdate(&m_pSession->cursorInfo);
    // first equals kCursorCount when the request lies past the last cursor, and there is no
    // position to centre on.
    if (first < kCursorCount)
        centerOnTime(quint64(qMax<qint64>(m_pSession->cursorInfo.i64Pos[first], 0)), false);
    update();
}
