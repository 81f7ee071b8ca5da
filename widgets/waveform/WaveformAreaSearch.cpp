// Cursor searches of the move tool (edge, value, text, pulse width) and the
// move-to targets of the tool bar.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/SearchProgress.h"
#include "widgets/waveform/WaveformArea.h"

#include <QAction>

namespace {

// Cursors iCursor .. iCursor + iCount - 1 that exist.
int cursorsWanted(int iCursor, int iCount) {
    if (iCursor < 0 || iCursor >= kCursorCount)
        return 0;
    return qBound(0, iCount, kCursorCount - iCursor);
}

// Starts a cursor move; false, with the hint and the cursor left where it is,
// when the waveform is empty.
bool beginCursorMove(WaveformArea& v, int iCursor) {
    v.fCursorMoveResult = false;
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
        SearchProgressGui progress(&v);
        s.setProgress(&progress);
        r = search(s);
    }
    return r;
}

} // namespace

quint64 WaveformArea::refCursorTime(int iRefCursor) const {
    if (iRefCursor < 0 || iRefCursor >= kCursorCount || !cursorInfo.fShown[iRefCursor])
        return 0;
    return quint64(qMax<qint64>(cursorInfo.i64Pos[iRefCursor], 0));
}

QByteArray WaveformArea::rowMask(int iRow, bool fRoleChannels) const {
    const int w = pSampleStore->recordWidth;
    if (!m_labels.isValidRow(iRow))
        return QByteArray(w, '\0');
    if (fRoleChannels) {
        int n = 0;
        const qint32* ch = m_labels.rowChannels(iRow, &n);
        return cCursorSearch::channelMask(ch, n, w);
    }
    const CHINFO& r = m_labels.row(iRow);
    return cCursorSearch::channelMask(r.piChList, r.piChList ? r.iChCount : 0, w);
}

void WaveformArea::finishCursorSearch(int iCursor, bool fMoveRight, const CursorSearchResult& r, bool) {
    switch (r.status) {
    case CursorSearchResult::AtEnd:
        showHintMessage(tr("Search reached the end of waveform!"));
        return;
    case CursorSearchResult::AtBeginning:
        showHintMessage(tr("Search reached the beginning of waveform!"));
        return;
    default:
        break;
    }
    for (int k = 0; k < r.hits.size() && iCursor + k < kCursorCount; ++k) {
        cursorInfo.fShown[iCursor + k] = 1;
        cursorInfo.i64Pos[iCursor + k] = qint64(r.hits[k]);
    }
    if (r.status == CursorSearchResult::RanOut)
        showHintMessage(fMoveRight ? tr("Search reached the end of waveform!")
                                   : tr("Search reached the beginning of waveform!"));
    fCursorMoveResult = r.status == CursorSearchResult::Found;
    emit sig_CursorMoved();
    emit sig_CursorUpdate(&cursorInfo);
    if (!r.hits.isEmpty())
        centerOnTime(quint64(qMax<qint64>(cursorInfo.i64Pos[iCursor], 0)), false);
    update();
}

void WaveformArea::onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      int iChannel, int iEdgeCount, int iEdgeType) {
    if (!beginCursorMove(*this, iCursor))
        return;
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*this, want, [&](cCursorSearch& search) {
        return search.edges(refCursorTime(iRefCursor), fMoveRight, iChannel, iEdgeCount, iEdgeType, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}

void WaveformArea::onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, qulonglong i64Value, qulonglong i64Mask) {
    if (!beginCursorMove(*this, iCursor))
        return;
    if (!m_labels.isValidRow(iLabel)) {
        emit sig_CursorMoved_WithIdx(iCursor);
        return;
    }
    const int w = pSampleStore->recordWidth;
    QByteArray mask(w, '\0'), value(w, '\0');
    const CHINFO& row = m_labels.row(iLabel);
    for (int i = 0; i < row.iChCount && i < 64 && row.piChList; ++i) {
        const int ch = row.piChList[i];
        if (ch < 0 || ch >= w * 8)
            continue;
        const char bit = char(1u << (ch % 8));
        if ((i64Mask >> i) & 1)
            mask[ch / 8] = char(mask[ch / 8] | bit);
        if ((i64Value >> i) & 1)
            value[ch / 8] = char(value[ch / 8] | bit);
    }
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*this, want, [&](cCursorSearch& search) {
        return search.valueMatch(refCursorTime(iRefCursor), fMoveRight, mask, value, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}

void WaveformArea::onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                           int iLabel, QString strText) {
    if (!beginCursorMove(*this, iCursor))
        return;
    LaDecodeHandler* host = m_labels.isValidRow(iLabel) ? m_labels.decoder(iLabel) : nullptr;
    if (!host) {
        showHintMessage(tr("Decoder is not available!"));
        emit sig_CursorMoved_WithIdx(iCursor);
        return;
    }
    quint64 t = refCursorTime(iRefCursor);
    qint32 row = 0;
    bool fContinue = false;
    const int want = cursorsWanted(iCursor, iCursorCount);
    for (int k = 0; k < want; ++k) {
        const qint64 hit = host->findItemByText(t, fMoveRight, strText, &row, &fContinue);
        if (hit < 0) {
            showHintMessage(tr("No more search result in the waveform!"));
            if (k > 0)
                centerOnTime(quint64(qMax<qint64>(cursorInfo.i64Pos[iCursor], 0)), false);
            return;
        }
        t = quint64(hit);
        cursorInfo.fShown[iCursor + k] = 1;
        cursorInfo.i64Pos[iCursor + k] = hit;
    }
    fCursorMoveResult = true;
    emit sig_CursorMoved();
    emit sig_CursorUpdate(&cursorInfo);
    if (want > 0)
        centerOnTime(quint64(qMax<qint64>(cursorInfo.i64Pos[iCursor], 0)), false);
    update();
}

void WaveformArea::onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, int iPulseType, int iCondition, qlonglong iT1_ps,
                                            qlonglong iT2_ps) {
    onCursorMoveByPulseWidthNew(iRefCursor, iCursor, iCursorCount, fMoveRight, iLabel, iPulseType, iCondition,
                                iT1_ps, iT2_ps);
}

void WaveformArea::onCursorMoveByPulseWidthNew(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                               int iLabel, int iPulseType, int iCondition, qlonglong iT1_ps,
                                               qlonglong iT2_ps) {
    if (!beginCursorMove(*this, iCursor))
        return;
    if (!m_labels.isValidRow(iLabel)) {
        emit sig_CursorMoved_WithIdx(iCursor);
        return;
    }
    const bool fChannelRow = m_labels.row(iLabel).iLabelType == LABEL_CHANNEL;
    const int want = cursorsWanted(iCursor, iCursorCount);
    const CursorSearchResult r = runCursorSearch(*this, want, [&](cCursorSearch& search) {
        return search.pulses(refCursorTime(iRefCursor), fMoveRight, rowMask(iLabel, true), fChannelRow,
                             iPulseType, iCondition, iT1_ps, iT2_ps, want);
    });
    finishCursorSearch(iCursor, fMoveRight, r, false);
}

void WaveformArea::on_ShowMsgHint(QString strText) {
    showHintMessage(strText);
}

void WaveformArea::onMoveToAction(QAction* pAction) {
    if (!pAction)
        return;
    const qint64 N = sampleCount();
    if (N < 2) {
        showHintMessage(tr("Waveform is empty!"));
        return;
    }
    const int code = pAction->data().toInt();
    const cSampleStore& s = *pSampleStore;
    auto timeAt = [&](qint64 i) {
        const unsigned long long* t = s.timestamps->constAt(quint64(i));
        return t ? quint64(*t) : quint64(0);
    };
    quint64 target = 0;
    if (code == 0) {
        target = 0;
    } else if (code == 1) {
        target = timeAt(1);
    } else if (code == 3) {
        target = timeAt(N - 1);
    } else if (code == 4) {
        target = timeAt(N - 2);
    } else if (code == 6) {
        target = fTrigValid ? i64TrigPos : 0;
    } else if (code >= 4096 && code < 4096 + kCursorCount) {
        target = quint64(qMax<qint64>(cursorInfo.i64Pos[code - 4096], 0));
    } else if (code == 2 || code == 5) {
        QByteArray mask(s.recordWidth, '\0');
        bool any = false;
        for (int i = 0; i < m_labels.count(); ++i) {
            if (!isRowSelected(i))
                continue;
            any = true;
            const QByteArray m = rowMask(i, true);
            for (int k = 0; k < mask.size(); ++k)
                mask[k] = char(mask[k] | m[k]);
        }
        if (!any) {
            showHintMessage(tr("No Channel Label Selected!"));
            return;
        }
        cCursorSearch search(s, pActivity);
        SearchProgressGui progress(this);
        search.setProgress(&progress);
        const CursorSearchResult r = code == 2 ? search.firstTransition(mask) : search.lastTransition(mask);
        if (r.status == CursorSearchResult::AtEnd) {
            showHintMessage(tr("Search reached the end of waveform!"));
            return;
        }
        if (r.status == CursorSearchResult::AtBeginning) {
            showHintMessage(tr("Search reached the beginning of waveform!"));
            return;
        }
        if (r.hits.isEmpty())
            return; // cancelled
        target = r.hits.first();
    } else {
        return;
    }
    centerOnTime(target, false);
}
