// The view's side of the capture file's LAW block: its values out, and a
// read block's values, rows and decoders in.
#include "engine/foundation/ObjectThread.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/capturefiles/LawConvert.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformNotes.h"
#include "widgets/waveform/WaveformHost.h"

#include <QThread>

#include <climits>

// Carries the view's state out to the LAW block and back in again. For a save, lawState gathers
// values from the time map, the session, the scope rows and the notes. For a load, lawApplyState
// writes most of them back and lawApplyCursor the cursors, while lawAddRow and lawNewDecoder
// supply rows and decoders. lawFinishLoad belongs after these, since it recreates the notes and
// fits zoom and position to the values then in place.
LawViewState WaveformArea::lawState() {
    // The notes and the view's values belong to the view's thread, which
    // may be drawing the zoom window with a borrowed time base while a save
    // worker asks: they are read there.
    LawViewState s;
    // The lambda fills the local s by reference, so this call has to finish before the return
    // below reads it.
    runOnObjectThread(this, [this, &s] {
        m_pNotes->syncNotesToLaw();
        s.viewLeft = m_map.i64ViewLeft;
        s.dataEnd = m_map.i64DataEnd;
        s.viewSpan = m_map.i64ViewSpan;
        s.timeDivIdx = m_map.iTimeDivIdx;
        s.rcLabel = m_map.rcLabel;
        s.rcWave = m_map.rcWave;
        s.trigPos = m_pSession->i64TrigPos;
        s.dsoStackDelay = m_pScopeRows->i64DsoStackDelay;
        s.trigValid = m_pSession->fTrigValid;
        s.vScrollOffset = m_map.iVScrollOffset;
        s.selectedReport = m_pSession->selectedDecodeReport();
        s.cursor = m_pSession->cursorInfo;
    });
    return s;
}

void WaveformArea::lawSampleRange(quint64 start, quint64 end, qint64* first, qint64* last) {
    qint64 count = 0;
    sampleIndexRange(start, end, nullptr, first, last, &count);
}

void WaveformArea::lawResumeUpdates() {
    // Cleared before updates resume, so that no repaint from here on finds the old index still
    // marked valid.
    m_map.fIndexValid = false;
    resumeUpdates();
}

void WaveformArea::lawChooseStorage(qint64 samples) {
    // Without a WaveformHost above the view no storage is chosen. The count is capped before it is
    // narrowed: 3,000,000,000 samples are passed on as INT_MAX instead of wrapping to a negative
    // int.
    if (auto* w = dynamic_cast<WaveformHost*>(findParentSubWindow(this)))
        w->selectSampleStorage(int(qMin<qint64>(samples, INT_MAX)));
}

bool WaveformArea::lawRemoveFirstRow() {
    // Success is judged by the row count alone, so a caller that empties the list can stop as soon
    // as a deletion changes nothing.
    const int n = m_pSession->labels().count();
    m_pLabelOps->onDelLabel(0, true);
    return m_pSession->labels().count() != n;
}

void WaveformArea::lawApplyState(const LawViewState& state) {
    m_map.i64ViewLeft = state.viewLeft;
    m_map.i64DataEnd = state.dataEnd;
    m_map.i64ViewSpan = state.viewSpan;
    m_map.iTimeDivIdx = state.timeDivIdx;
    m_map.rcLabel = state.rcLabel;
    m_map.rcWave = state.rcWave;
    m_pSession->i64TrigPos = state.trigPos;
    m_pScopeRows->i64DsoStackDelay = state.dsoStackDelay;
    m_pSession->fTrigValid = state.trigValid;
    m_map.iVScrollOffset = state.vScrollOffset;
}

void WaveformArea::lawAddRow(const CHINFO& record, int y) {
    addPendingRow(record, QRect(0, y, m_map.iLabelWidth, record.iHeight));
}

LaDecodeHandler* WaveformArea::lawNewDecoder() {
    return m_pSession->newDecodeHost();
}

void WaveformArea::lawFinishLoad(bool samplesRead) {
    m_pNotes->recreateNotesFromLaw();
    computeZoomLimit();
    if (samplesRead && sampleCount() > 0 && m_map.iZoomLimitIdx > 0) {
        if (m_map.iTimeDivIdx > m_map.iZoomLimitIdx)
            m_map.iTimeDivIdx = m_map.iZoomLimitIdx;
        // A view that starts past the data is moved back to end with it: data end 5000 and span
        // 1000 give a left edge of 4000. With a span longer than the data it starts at 0, which
        // keeps the subtraction from going below zero.
        if (m_map.i64DataEnd < m_map.i64ViewLeft)
            m_map.i64ViewLeft =
                m_map.i64ViewSpan > m_map.i64DataEnd ? 0 : m_map.i64DataEnd - m_map.i64ViewSpan;
    }
    m_map.fIndexValid = false;
}

bool WaveformArea::onCvtSaveLAW(vQDataStream* pDataStream, uint i32FWID, bool fMappingMode, int*) {
    if (!pDataStream)
        return false;
    return lawSaveConverted(this, pDataStream, i32FWID, fMappingMode);
}

void WaveformArea::lawApplyCursor(const CURSOR_INFO& cursor) {
    m_pSession->cursorInfo = cursor;
}
