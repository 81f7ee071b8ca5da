// The move-to targets of the tool bar.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/SearchProgress.h"
#include "widgets/waveform/WaveformArea.h"

#include <QAction>

// Moves the view to the place chosen in the tool bar, given as a code in the action's data: a
// fixed sample, the trigger, a cursor, or the first or last transition on the selected rows.
// onMoveToAction turns the code into a target time and hands it to centerOnTime; without a target
// it returns early and the view stays put. on_ShowMsgHint forwards a text to the same hint
// display.
void WaveformArea::on_ShowMsgHint(QString strText) {
    showHintMessage(strText);
}

void WaveformArea::onMoveToAction(QAction* pAction) {
    if (!pAction)
        return;
    const qint64 N = sampleCount();
    // Two samples are the least for which the indexes 1 and N - 2 below both exist.
    if (N < 2) {
        showHintMessage(tr("Waveform is empty!"));
        return;
    }
    const int code = pAction->data().toInt();
    const cSampleStore& s = *m_pSession->sampleStore();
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
        target = m_pSession->fTrigValid ? m_pSession->i64TrigPos : 0;
    } else if (code >= 4096 && code < 4096 + kCursorCount) {
        // Code 4098 means cursor 2; a negative position counts as time 0.
        target = quint64(qMax<qint64>(m_pSession->cursorInfo.i64Pos[code - 4096], 0));
    } else if (code == 2 || code == 5) {
        QByteArray mask(s.recordWidth, '\0');
        bool any = false;
        for (int i = 0; i < m_pSession->labels().count(); ++i) {
            if (!isRowSelected(i))
                continue;
            any = true;
            const QByteArray m = rowMask(i, true);
            // The masks of the selected rows are merged into one, so a single search covers them
            // together.
            for (int k = 0; k < mask.size(); ++k)
                mask[k] = char(mask[k] | m[k]);
        }
        if (!any) {
            showHintMessage(tr("No Channel Label Selected!"));
            return;
        }
        cCursorSearch search(s, m_pSession->activityStore());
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
    // The false keeps centerOnTime from placing a cursor at the target.
    centerOnTime(target, false);
}
