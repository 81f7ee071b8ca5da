// The view around a capture: freezing, clearing, taking the new samples,
// placing the view and the cursors, and the pixel index of the painters.
#include "engine/foundation/SampleStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/ChannelLabel.h"
#include "engine/waveform/PixelIndex.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScrollBars.h"
#include "widgets/waveform/WaveformNotes.h"
#include "engine/scope/ExternalScopeChannelData.h"
#include "widgets/waveform/WaveformHost.h"
#include "ui_WaveformArea.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <cstring>

qint64 WaveformArea::sampleCount() const {
    return m_pSession->sampleCount();
}

// Asks about removing the notes, then takes a picture of the view as it stands, freezes it and
// disables input until onStopCaptureEx ends the cycle.
void WaveformArea::onStartCapture() {
    if (m_pNotes->notes().count() > 0) {
        QMessageBox box(QMessageBox::Question, tr("User Notes"), tr("Remove all the User Notes?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (vQMessageBox::run(box) == QMessageBox::Yes)
            m_pNotes->onDelAllUserComment();
    }
    // The layout has to match the parent's current size before grab(), or the snapshot would keep
    // the old geometry for the whole capture.
    if (layoutSize() != szLastLayout)
        relayout(true);
    // grab() paints the widget at once, so the flag is saved and put back: this extra paint must
    // not change what the view remembers. The freeze comes after it, because a frozen view would
    // skip the data update that this paint should still get.
    const bool shown = m_state.fHighlightShown;
    pmSnapshot = grab();
    m_state.fHighlightShown = shown;
    m_map.fFrozen = true;
    m_state.fShownCapturePodB = m_pSession->labels().podBMapping();
    m_pSession->i64CaptureStartTime = 0;
    m_pLabelOps->emitChannelMask();
    setEnabled(false);
    update();
}

// The snapshot is dropped only after onStopCaptureEx has lifted the freeze.
void WaveformArea::onStopCapture() {
    onStopCaptureEx(true);
    pmSnapshot = QPixmap();
}

void WaveformArea::onStopCaptureEx(bool fRunDecode) {
    // Forces the next onDataUpdate to search the visible samples and rebuild the pixel index, even
    // when the left edge and span equal those of the last capture.
    m_map.fViewChanged = true;
    m_map.fFrozen = false;
    m_state.fShownCapturePodB = m_pSession->labels().podBMapping();
    if (sampleCount() > 0) {
        // Pulls the view back so that the last sample lies no further left than its middle: with
        // last 1000 and span 400, a left edge of 900 becomes 800.
        const quint64 last = m_pSession->lastSampleTime();
        // Unsigned on purpose: the left edge stays when last < span / 2.
        m_map.i64ViewLeft = qMin(m_map.i64ViewLeft, last - m_map.i64ViewSpan / 2);
        m_map.i64DataEnd = last;
        if (m_pSession->fTrigValid) {
            // T0 is the trigger cursor's position before onTrigCursorPosChanged stored the new
            // one, so that slot has to run before this one. With T0 500 and T 800 a cursor at 600
            // moves to 900. With T 200 it moves to 300, while one at 250 stays, as it would land
            // below 0. A position of 0 is left alone.
            const qint64 T = qint64(m_pSession->i64TrigPos), T0 = i64PrevTrigCursor;
            for (int i = 0; i < 25; ++i) {
                if (i == kTriggerCursor)
                    continue;
                const qint64 t = m_pSession->cursorInfo.i64Pos[i];
                if (t != 0 && t > T0 - T) // keeps its distance to the trigger, never at or before 0
                    m_pSession->cursorInfo.i64Pos[i] = t + T - T0;
            }
            // If the old trigger was inside the view, the new one takes the same place on screen:
            // left 300, T0 500 and T 800 give left 600, with negative results held at 0. Otherwise
            // the view is centred on the new trigger.
            if (T0 >= 0 && quint64(T0) >= m_map.i64ViewLeft &&
                quint64(T0) <= m_map.i64ViewLeft + m_map.i64ViewSpan) {
                const qint64 left = T - (T0 - qint64(m_map.i64ViewLeft));
                m_map.i64ViewLeft = left < 0 ? 0 : quint64(left);
            } else {
                centerOnTime(quint64(T), false);
            }
        }
    }
    computeZoomLimit();
    if (fRunDecode)
        m_pSession->runDecode(-1);
    setEnabled(true);
    update();
    // Comes after setEnabled(true), since a disabled widget does not accept the keyboard focus.
    setFocus();
}

// The pixel index refers to the samples just removed, so it goes with them. While it is empty,
// rowHasData answers false for rows other than scope rows.
void WaveformArea::onClearWaveformEx() {
    m_pSession->clearSamples();
    m_map.piPixelIndex.clear();
    m_map.fIndexValid = false;
    update();
}

void WaveformArea::onClearWaveform() {
    m_pSession->clearActivity();
    onClearWaveformEx();
}

void WaveformArea::setFileBackedStorage(bool fFile) {
    m_pSession->setFileBackedStorage(fFile);
    m_map.fIndexValid = false;
}

// The freeze is set before the wait, so that later paints skip the data update while a running one
// finishes. The wait blocks its caller in 100 ms steps and would not end if called from inside a
// paint.
void WaveformArea::suspendUpdates() {
    m_map.fFrozen = true;
    while (m_map.fPainting)
        QThread::msleep(100);
}

// Lifts the freeze but requests no repaint.
void WaveformArea::resumeUpdates() {
    m_map.fFrozen = false;
}

// Works back from a known clock time to that of the first sample. Sample times are in ps and the
// clock times in ms, hence the division by 10^9: a trigger 2 * 10^12 ps after the first sample, at
// clock time 10000, gives a start of 8000. Fractions of a millisecond are dropped.
void WaveformArea::setTimeBase(const quint64& stopTime, const quint64& trigTime) {
    if ((stopTime == 0 && trigTime == 0) || sampleCount() == 0)
        return;
    const quint64 first = m_pSession->firstSampleTime();
    if ((trigTime != 0 && m_pSession->fTrigValid) || stopTime == 0)
        m_pSession->i64CaptureStartTime = trigTime - (m_pSession->i64TrigPos - first) / 1000000000ull;
    else
        m_pSession->i64CaptureStartTime = stopTime - (m_pSession->lastSampleTime() - first) / 1000000000ull;
}

void WaveformArea::onUpdateCaptureTime(qulonglong i64CaptureTime) {
    m_pSession->i64CaptureStartTime = i64CaptureTime;
    update();
}

// Keeps the old trigger position in i64PrevTrigCursor, from which onStopCaptureEx shifts the other
// cursors. Without a valid trigger the cursor goes to the last sample and the old position is not
// updated; with no samples either, it stays where it is.
void WaveformArea::onTrigCursorPosChanged(qulonglong i64Trig, bool fValid) {
    m_pSession->cursorInfo.fShown[kTriggerCursor] = 1;
    if (fValid) {
        i64PrevTrigCursor = m_pSession->cursorInfo.i64Pos[kTriggerCursor];
        m_pSession->cursorInfo.i64Pos[kTriggerCursor] = qint64(i64Trig);
        m_pSession->i64TrigPos = i64Trig;
    } else if (sampleCount() > 0) {
        m_pSession->cursorInfo.i64Pos[kTriggerCursor] = qint64(m_pSession->lastSampleTime());
        m_pSession->i64TrigPos = m_pSession->lastSampleTime();
    }
    m_pSession->fTrigValid = fValid;
    update();
}

// Brings everything the painters read in line with the samples and the view: left edge, visible
// sample range, pixel index, scope range and scroll bars. The steps build on each other in this
// order, and the costly ones run only when their inputs changed.
void WaveformArea::onDataUpdate() {
    const qint64 n = sampleCount();
    if (n > 0) {
        const quint64 first = m_pSession->firstSampleTime(), last = m_pSession->lastSampleTime();
        m_map.i64ViewLeft = qMax(m_map.i64ViewLeft, first);
        // A view beyond the data is moved back to show its end: for samples from 0 to 1000 and
        // span 400, a left edge of 1500 becomes 600. Data shorter than the span start at the left
        // edge instead.
        if (last < m_map.i64ViewLeft)
            m_map.i64ViewLeft = first + m_map.i64ViewSpan < last ? last - m_map.i64ViewSpan : first;
        if (m_map.i64ViewLeft != m_map.i64IndexLeft)
            m_map.fViewChanged = true;
        m_map.i64DataEnd = last;
    } else {
        m_map.i64DataEnd = 0;
    }

    const SampleLocator loc(*m_pSession->sampleStore(), m_pSession->activityStore());
    if (n == 0) {
        m_map.i64FirstVisible = m_map.i64LastVisible = 0;
    } else if (m_map.i64ViewLeft != m_map.i64UpdateLeft || m_map.i64ViewSpan != m_map.i64UpdateSpan ||
               m_map.fViewChanged) {
        m_map.i64FirstVisible = loc.findSampleIndex(0, n - 1, m_map.i64ViewLeft);
        m_map.i64LastVisible = loc.findSampleIndex(0, n - 1, m_map.i64ViewLeft + m_map.i64ViewSpan);
        // Unless a sample lies exactly on the left edge, the range starts one sample earlier, so
        // that it includes the one before the edge, whose level still holds there.
        if (loc.timeAt(m_map.i64FirstVisible) != m_map.i64ViewLeft && m_map.i64FirstVisible > 0)
            --m_map.i64FirstVisible;
        m_map.fIndexValid = false;
    }

    const int W = m_map.rcWave.width();
    // An index counts as current only with W + 1 entries, so a resize from 800 to 900 pixels
    // rebuilds it even if the time range is the same.
    if ((!m_map.fIndexValid || m_map.fViewChanged || size_t(W) + 1 != m_map.piPixelIndex.size()) && n > 0 &&
        W >= 1 && W <= 40959) {
        buildPixelIndex(loc, m_map.i64ViewLeft, m_map.i64ViewSpan, m_map.i64DataEnd, m_map.i64FirstVisible,
                        m_map.i64LastVisible, W, m_map.piPixelIndex);
        m_map.i64IndexLeft = m_map.i64ViewLeft;
        m_map.i64IndexSpan = m_map.i64ViewSpan;
        m_map.fIndexValid = true;
    } else if (n == 0) {
        m_map.piPixelIndex.clear();
        m_map.fIndexValid = false;
    }

    m_pScopeRows->i64ExtFirst = m_pScopeRows->i64ExtLast = 0;
    if (m_pScopeRows->pExtScope && m_pScopeRows->pExtScope->i64PsPerSample > 0) {
        const qint64 count = externalScopeSampleCount(*m_pScopeRows->pExtScope);
        const qint64 d = m_pScopeRows->pExtScope->i64PsPerSample, s = m_pScopeRows->pExtScope->i64TrigIndex;
        // The left edge relative to the trigger and the stack delay, in ps. With base 3000, 100 ps
        // per sample, trigger index 50 and span 1000, the visible scope samples are 80 to 90. The
        // range is then cut to the record; with no samples last is -1 and both ends become 0.
        const qint64 base =
            qint64(m_map.i64ViewLeft) - qint64(m_pSession->i64TrigPos) - m_pScopeRows->i64DsoStackDelay;
        qint64 first = base / d + s, last = (base + qint64(m_map.i64ViewSpan)) / d + s;
        first = qMax<qint64>(first, 0);
        last = qMin(last, count - 1);
        if (count < first || last < 0)
            first = last = 0;
        m_pScopeRows->i64ExtFirst = first;
        m_pScopeRows->i64ExtLast = last;
    }

    m_pScrollBars->updateScrollBars(false);
    if (m_map.fViewChanged)
        emit sig_UpdateTimeStamp(m_map.i64ViewLeft, false);
    // Cleared last, because the search, the index and the signal above all test it. The left edge
    // and span are kept for the next call's comparison.
    m_map.fViewChanged = false;
    m_map.i64UpdateLeft = m_map.i64ViewLeft;
    m_map.i64UpdateSpan = m_map.i64ViewSpan;
}

// A start or end of 0 stands for the first or last sample's time. The range begins one sample
// before the first at or after the start: for samples at 0, 10, 20 and 30, the times 15 to 25 give
// indices 1 to 3 and count 3. Without samples the indices and count are 0 and pFirstTS gets the
// view's left edge. Null outputs are skipped.
void WaveformArea::sampleIndexRange(quint64 i64Start, quint64 i64End, quint64* pFirstTS, qint64* pFirst,
                                    qint64* pLast, qint64* pCount) const {
    if (pFirstTS)
        *pFirstTS = m_map.i64ViewLeft;
    const qint64 n = sampleCount();
    qint64 first = 0, last = 0, count = 0;
    if (n > 0) {
        if (i64Start == 0)
            i64Start = m_pSession->firstSampleTime();
        if (i64End == 0)
            i64End = m_pSession->lastSampleTime();
        if (pFirstTS)
            *pFirstTS = i64Start;
        // The first sample at or after each time, found by search rather than a walk.
        const SampleLocator loc(*m_pSession->sampleStore(), m_pSession->activityStore());
        first = qMin(loc.firstAtOrAfter(i64Start), n - 1);
        last = qMin(loc.firstAtOrAfter(i64End), n - 1);
        if (first > 0)
            --first;
        count = last - first + 1;
    }
    if (pFirst)
        *pFirst = first;
    if (pLast)
        *pLast = last;
    if (pCount)
        *pCount = count;
}

void WaveformArea::onWaveErrorOccur(qlonglong i64Timestamp, int iCount) {
    const quint64 t = quint64(qMax<qlonglong>(i64Timestamp, 0));
    centerOnTime(t, true);
    int found = -1;
    // Looks for the shown cursor at exactly this time, so the message can name it by letter, index
    // 2 being C. If there is none, the message leaves that sentence out.
    for (int i = 0; i < kCursorCount && found < 0; ++i)
        if (m_pSession->cursorInfo.fShown[i] && quint64(m_pSession->cursorInfo.i64Pos[i]) == t)
            found = i;
    QString text = tr("Detecting waveform acquisition timeout error") + ": " + QString::number(iCount);
    if (found >= 0)
        text += "\r\n" + tr("Please see waveform at Cursor") + " " + QChar('A' + found);
    QMessageBox box(QMessageBox::NoIcon, tr("Acquisition Error"), text, QMessageBox::NoButton, this);
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    vQMessageBox::run(box);
    update();
}

void WaveformArea::on_ResetDsoPhase() {
    m_pScopeRows->i64DsoStackDelay = 0;
    m_map.fViewChanged = true;
    update();
}

void WaveformArea::on_setFwDataWidth(qulonglong l, qulonglong h) {
    m_pSession->i64FwDataWidth[0] = l;
    m_pSession->i64FwDataWidth[1] = h;
}

void WaveformArea::onUpdateChActivity(qulonglong zl, qulonglong zh, qulonglong ol, qulonglong oh) {
    m_pSession->i64ChActZero[0] = zl;
    m_pSession->i64ChActZero[1] = zh;
    m_pSession->i64ChActOne[0] = ol;
    m_pSession->i64ChActOne[1] = oh;
    update();
}

void WaveformArea::onUpdateChGlitchFilter(quint8* pi8FilterOnOff, int iSize, int iValue) {
    // Cleared first, so that entries beyond a short input, and all of them when iValue is 0, end
    // up off. At most 16 bytes are copied.
    std::memset(m_pSession->i8GlitchFilter, 0, sizeof m_pSession->i8GlitchFilter);
    if (iValue != 0 && pi8FilterOnOff && iSize > 0)
        std::memcpy(m_pSession->i8GlitchFilter, pi8FilterOnOff, size_t(qMin(iSize, 16)));
    updateGlitchMarks();
}

// With a disconnected device every channel counts as enabled. Otherwise pod B adds 32 and the
// result selects a bit in two 64-bit words: channel 40 becomes 72, which is bit 8 of word 1.
bool WaveformArea::isChannelEnabled(int iCh) {
    auto* win = dynamic_cast<WaveformHost*>(findParentSubWindow(this));
    if (!win)
        return false;
    if (win->isDeviceDisconnected())
        return true;
    const int c = iCh + (m_pSession->labels().podBMapping() ? 32 : 0);
    if (c < 0 || c >= 128)
        return false;
    return (m_pSession->i64PodConnect[c / 64] >> (c % 64)) & 1;
}

bool WaveformArea::rowHasData(const CHINFO& r, int iRow) {
    const bool scope = isScopeKind(r.iLabelType);
    if (m_map.fFrozen || (m_map.piPixelIndex.empty() && !scope))
        return false;
    // The samples were taken under the other pod mapping, so they do not belong to the channels
    // the rows now name.
    if (m_pSession->labels().podBMapping() != m_state.fShownCapturePodB)
        return false;
    const bool samples = sampleCount() > 0;
    if (r.iLabelType == LABEL_PROTOCOL) {
        int n = 0;
        return m_pSession->labels().decoder(iRow) && m_pSession->labels().rowChannels(iRow, &n) && n > 0 &&
               samples;
    }
    if (r.iLabelType == LABEL_EXT_SCOPE)
        return m_pScopeRows->pExtScope != nullptr;
    if (r.iLabelType == LABEL_STACKED_SCOPE)
        return m_pScopeRows->fStackedScopeData;
    // One disabled or absent channel leaves the whole row without data. A row with no channels
    // depends on the samples alone.
    for (int k = 0; k < r.iChCount; ++k)
        if (!r.piChList || !isChannelEnabled(r.piChList[k]) || !m_pSession->isChannelPresent(r.piChList[k]))
            return false;
    return samples;
}

// Turns the rows collected by addPendingRow into widgets; the pending list is cleared only after
// they are built. The data update and layout follow, as they need the finished rows.
void WaveformArea::rebuildLabelWidgets(bool fStartDecode) {
    m_rows.buildPendingWidgets();
    updateGlitchMarks();
    m_pScrollBars->onVScroll(m_map.iVScrollOffset);
    // The notes come with the notes.
    m_rows.clearPending();
    onDataUpdate();
    relayout(true);
    m_pLabelOps->emitChannelMask();
    // Posted rather than sent, so the event is handled after this method has returned and its
    // closing signals have gone out.
    if (fStartDecode)
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + 3)));
    emit sig_CursorUpdate(&m_pSession->cursorInfo);
    emit sig_UpdateDsoStackInfo(m_pScopeRows->i64DsoStackDelay);
}
