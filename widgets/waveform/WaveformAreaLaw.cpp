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

LawViewState WaveformArea::lawState() {
    // The notes and the view's values belong to the view's thread, which
    // may be drawing the zoom window with a borrowed time base while a save
    // worker asks: they are read there.
    LawViewState s;
    runOnObjectThread(this, [this, &s] {
        m_pNotes->syncNotesToLaw();
        s.viewLeft = i64ViewLeft;
        s.dataEnd = i64DataEnd;
        s.viewSpan = i64ViewSpan;
        s.timeDivIdx = iTimeDivIdx;
        s.rcLabel = rcLabel;
        s.rcWave = rcWave;
        s.trigPos = m_pSession->i64TrigPos;
        s.dsoStackDelay = m_pScopeRows->i64DsoStackDelay;
        s.trigValid = m_pSession->fTrigValid;
        s.vScrollOffset = iVScrollOffset;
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
    fIndexValid = false;
    resumeUpdates();
}

void WaveformArea::lawChooseStorage(qint64 samples) {
    if (auto* w = dynamic_cast<WaveformHost*>(findParentSubWindow(this)))
        w->selectSampleStorage(int(qMin<qint64>(samples, INT_MAX)));
}

bool WaveformArea::lawRemoveFirstRow() {
    const int n = m_pSession->labels().count();
    m_pLabelOps->onDelLabel(0, true);
    return m_pSession->labels().count() != n;
}

void WaveformArea::lawApplyState(const LawViewState& state) {
    i64ViewLeft = state.viewLeft;
    i64DataEnd = state.dataEnd;
    i64ViewSpan = state.viewSpan;
    iTimeDivIdx = state.timeDivIdx;
    rcLabel = state.rcLabel;
    rcWave = state.rcWave;
    m_pSession->i64TrigPos = state.trigPos;
    m_pScopeRows->i64DsoStackDelay = state.dsoStackDelay;
    m_pSession->fTrigValid = state.trigValid;
    iVScrollOffset = state.vScrollOffset;
}

void WaveformArea::lawAddRow(const CHINFO& record, int y) {
    addPendingRow(record, QRect(0, y, iLabelWidth, record.iHeight));
}

LaDecodeHandler* WaveformArea::lawNewDecoder() {
    return m_pSession->newDecodeHost();
}

void WaveformArea::lawFinishLoad(bool samplesRead) {
    m_pNotes->recreateNotesFromLaw();
    computeZoomLimit();
    if (samplesRead && sampleCount() > 0 && iZoomLimitIdx > 0) {
        if (iTimeDivIdx > iZoomLimitIdx)
            iTimeDivIdx = iZoomLimitIdx;
        if (i64DataEnd < i64ViewLeft)
            i64ViewLeft = i64ViewSpan > i64DataEnd ? 0 : i64DataEnd - i64ViewSpan;
    }
    fIndexValid = false;
}

bool WaveformArea::onCvtSaveLAW(vQDataStream* pDataStream, uint i32FWID, bool fMappingMode, int*) {
    if (!pDataStream)
        return false;
    return lawSaveConverted(this, pDataStream, i32FWID, fMappingMode);
}

void WaveformArea::lawApplyCursor(const CURSOR_INFO& cursor) {
    m_pSession->cursorInfo = cursor;
}
