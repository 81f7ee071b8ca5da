// Cursor searches of the move tool (edge, value, text, pulse width): the
// hits placed on the view's cursors, the outcome shown on the view.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/SearchProgress.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformCursorSearch.h"

namespace {

// Cursors iCursor .. iCursor + iCount - 1 that exist.
int cursorsWanted(int iCursor, int iCount) {
    // With 0 runCursorSearch skips the search, so a start outside the cursor range ends without
    // hits.
    if (iCursor < 0 || iCursor >= kCursorCount)
        return 0;
    // The count stops at the last cursor: starting from the next to last, a request for 5 gives 2,
    // and a negative count gives 0.
    return qBound(0, iCount, kCursorCount - iCursor);
}

// Starts a cursor move; false, with the hint and the cursor left where it is,
// when the waveform is empty.
bool beginCursorMove(WaveformArea& v, int iCursor) {
    // Cleared before anything can fail, so the callers' early returns leave it false;
    // finishCursorSearch or the text search sets it on success.
    v.viewState().fCursorMoveResult = false;
    if (v.sampleCount() != 0)
        return true;
    v.showHintMessage(WaveformArea::tr("Waveform is empty!"));
    emit v.sig_CursorMoved_WithIdx(iCursor);
    return false;
}

// One search over the capture behind the progress dialog; Found without hits
// when no cursor is wanted.
template <typename F> CursorSearchResult runCursorSearch(WaveformArea& v, int want, F&& search) {
    CursorSearchResult r;
    r.status = CursorSearchResult::Found;
    if (want > 0) {
        cCursorSearch s(*v.sampleStore(), v.activityStore());
        // Has to live until the search has returned, since the search object is given a pointer to
        // it.
        SearchProgressGui progress(&v);
        s.setProgress(&progress);
        r = search(s);
    }
    return r;
}

} // namespace

// Owned by the view through the QObject parent. The initialisers dereference pView, so it must not
// be null.
WaveformCursorSearch::WaveformCursorSearch(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_rows(pView->rows()) {}

// A reference cursor that is out of range or hidden, or has a negative position, counts as time 0.
quint64 WaveformCursorSearch::refCursorTime(int iRefCursor) const {
    if (iRefCursor < 0 || iRefCursor >= kCursorCount || !m_session.cursorInfo.fShown[iRefCursor])
        return 0;
    return quint64(qMax<qint64>(m_session.cursorInfo.i64Pos[iRefCursor], 0));
}

// Common end of the edge, value and pulse searches. AtEnd and AtBeginning return with the cursors
// untouched; other outcomes place their hits on consecutive cursors from iCursor on, then send the
// notifications.
void WaveformCursorSearch::finishCursorSearch(int iCursor, bool fMoveRight, const CursorSearchResult& r,
                                              bool) {
    switch (r.status) {
    case CursorSearchResult::AtEnd:
        m_port.showHintMessage(WaveformArea::tr("Search reached the end of waveform!"));
        return;
    case CursorSearchResult::AtBeginning:
        m_port.showHintMessage(WaveformArea::tr("Search reached the beginning of waveform!"));
        return;
    default:
        break;
    }
    for (int k = 0; k < r.hits.size() && iCursor + k < kCursorCount; ++k) {
        m_session.cursorInfo.fShown[iCursor + k] = 1;
        m_session.cursorInfo.i64Pos[iCursor + k] = qint64(r.hits[k]);
    }
    // RanOut still places the hits it has, but adds the hint for the search direction and leaves
    // the result false.
    if (r.status == CursorSearchResult::RanOut)
        m_port.showHintMessage(fMoveRight ? WaveformArea::tr("Search reached the end of waveform!")
                                            : WaveformArea::tr("Search reached the beginning of waveform!"));
    // Set before the notifications, so that a listener reading it sees the outcome of this search.
    m_state.fCursorMoveResult = r.status == CursorSearchResult::Found;
    m_port.notifyCursorMoved();
    m_port.notifyCursorUpdate(&m_session.cursorInfo);
    // Hits exist only when cursorsWanted accepted iCursor, which makes this index valid.
    if (!r.hits.isEmpty())
        m_port.centerOnTime(quint64(qMax<qint64>(m_session.cursorInfo.i64Pos[iCursor], 0)), false);
    m_port.requestRepaint();
}

// refCursorTime is read inside the search, before finishCursorSearch writes positions, so
// iRefCursor may be the same cursor as iCursor.
void WaveformCursorSearch::onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                              int iChannel, int iEdgeCount, int iEdgeType) {
    if (!beginCursorMove(*m_pView, iCursor))
        return;
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*m_pView, want, [&](cCursorSearch& search) {
        return search.edges(refCursorTime(iRefCursor), fMoveRight, iChannel, iEdgeCount, iEdgeType, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}

// Turns the value and mask, where bit i belongs to the row's channel at list position i, into byte
// arrays as wide as a record, where the channel number gives byte and bit.
void WaveformCursorSearch::onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount,
                                                    bool fMoveRight, int iLabel, qulonglong i64Value,
                                                    qulonglong i64Mask) {
    if (!beginCursorMove(*m_pView, iCursor))
        return;
    // An invalid row ends with the result still false from beginCursorMove.
    if (!m_session.labels().isValidRow(iLabel)) {
        m_port.notifyCursorMovedWithIdx(iCursor);
        return;
    }
    const int w = m_session.sampleStore()->recordWidth;
    QByteArray mask(w, '\0'), value(w, '\0');
    const CHINFO& row = m_session.labels().row(iLabel);
    for (int i = 0; i < row.iChCount && i < 64 && row.piChList; ++i) {
        const int ch = row.piChList[i];
        if (ch < 0 || ch >= w * 8)
            continue;
        // For a row with channels 3 and 9, a mask of 3 and a value of 2, mask gets 0x08 in byte 0
        // and 0x02 in byte 1, while value gets just the 0x02 in byte 1.
        const char bit = char(1u << (ch % 8));
        if ((i64Mask >> i) & 1)
            mask[ch / 8] = char(mask[ch / 8] | bit);
        if ((i64Value >> i) & 1)
            value[ch / 8] = char(value[ch / 8] | bit);
    }
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*m_pView, want, [&](cCursorSearch& search) {
        return search.valueMatch(refCursorTime(iRefCursor), fMoveRight, mask, value, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}

// Asks the row's decoder instead of cCursorSearch and places hits as they come, one cursor per
// round. t, row and fContinue carry over between rounds, so the next call starts from the previous
// hit.
void WaveformCursorSearch::onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount,
                                                   bool fMoveRight, int iLabel, QString strText) {
    if (!beginCursorMove(*m_pView, iCursor))
        return;
    LaDecodeHandler* host =
        m_session.labels().isValidRow(iLabel) ? m_session.labels().decoder(iLabel) : nullptr;
    if (!host) {
        m_port.showHintMessage(WaveformArea::tr("Decoder is not available!"));
        m_port.notifyCursorMovedWithIdx(iCursor);
        return;
    }
    quint64 t = refCursorTime(iRefCursor);
    qint32 row = 0;
    bool fContinue = false;
    const int want = cursorsWanted(iCursor, iCursorCount);
    for (int k = 0; k < want; ++k) {
        const qint64 hit = host->findItemByText(t, fMoveRight, strText, &row, &fContinue);
        // A miss keeps the cursors placed so far and the result false; from the second round on,
        // the view still goes to the first hit.
        if (hit < 0) {
            m_port.showHintMessage(WaveformArea::tr("No more search result in the waveform!"));
            if (k > 0)
                m_port.centerOnTime(quint64(qMax<qint64>(m_session.cursorInfo.i64Pos[iCursor], 0)), false);
            return;
        }
        t = quint64(hit);
        m_session.cursorInfo.fShown[iCursor + k] = 1;
        m_session.cursorInfo.i64Pos[iCursor + k] = hit;
    }
    m_state.fCursorMoveResult = true;
    m_port.notifyCursorMoved();
    m_port.notifyCursorUpdate(&m_session.cursorInfo);
    // With want at 0, iCursor may lie outside the array.
    if (want > 0)
        m_port.centerOnTime(quint64(qMax<qint64>(m_session.cursorInfo.i64Pos[iCursor], 0)), false);
    m_port.requestRepaint();
}

// Takes the same arguments as onCursorMoveByPulseWidthNew and hands them on unchanged, so a change
// there applies here too.
void WaveformCursorSearch::onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount,
                                                    bool fMoveRight, int iLabel, int iPulseType,
                                                    int iCondition, qlonglong iT1_ps, qlonglong iT2_ps) {
    onCursorMoveByPulseWidthNew(iRefCursor, iCursor, iCursorCount, fMoveRight, iLabel, iPulseType, iCondition,
                                iT1_ps, iT2_ps);
}

void WaveformCursorSearch::onCursorMoveByPulseWidthNew(int iRefCursor, int iCursor, int iCursorCount,
                                                       bool fMoveRight, int iLabel, int iPulseType,
                                                       int iCondition, qlonglong iT1_ps, qlonglong iT2_ps) {
    if (!beginCursorMove(*m_pView, iCursor))
        return;
    // The row is checked first because the type test and the mask below both index by iLabel.
    if (!m_session.labels().isValidRow(iLabel)) {
        m_port.notifyCursorMovedWithIdx(iCursor);
        return;
    }
    const bool fChannelRow = m_session.labels().row(iLabel).iLabelType == LABEL_CHANNEL;
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*m_pView, want, [&](cCursorSearch& search) {
        return search.pulses(refCursorTime(iRefCursor), fMoveRight, m_rows.rowMask(iLabel, true),
                             fChannelRow, iPulseType, iCondition, iT1_ps, iT2_ps, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}
