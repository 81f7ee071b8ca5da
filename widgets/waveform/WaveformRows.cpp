// The row widgets of the waveform view: made, parked, laid out, selected and
// marked over the session's label table.
#include "widgets/waveform/WaveformRows.h"

#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/WaveformMapping.h"
#include "widgets/waveform/WaveformViewPort.h"

#include <QScrollBar>
#include <QTimer>
#include <QWidget>

// Keeps one widget slot per label row, indexed like the session's label table, and fills it either
// at once through makeRowWidget or at the rebuild, when buildPendingWidgets works through what
// deferRowWidget queued. layoutRows then stacks the widgets from the scroll offset and copies the
// table's state into them. The selection lives in the widgets, not in the table, so a row without
// a widget counts as unselected. attach has to run before anything that places widgets or maps
// points, because the label area is null until then.
WaveformRows::WaveformRows(LaCaptureSession& session, WaveformMapping& map, WaveformViewPort& port,
                           bool fEmbedded)
    : m_session(session), m_map(map), m_port(port), m_fEmbedded(fEmbedded) {}

void WaveformRows::attach(QWidget* pLabelArea, QScrollBar* pHScroll, QScrollBar* pVScroll,
                          QTimer* pVScrollTimer) {
    m_pLabelArea = pLabelArea;
    m_pHScroll = pHScroll;
    m_pVScroll = pVScroll;
    m_pVScrollTimer = pVScrollTimer;
}

// The loop takes each slot by reference so that the slot itself becomes null, which makes a second
// call harmless. Pending rows are left in the queue.
void WaveformRows::deleteWidgets() {
    for (ChannelLabel*& w : m_rows) {
        delete w;
        w = nullptr;
    }
    qDeleteAll(m_parked);
    m_parked.clear();
}

// Checked against the slot array, not the row count, so newRowTop may ask for row -1 and gets
// null.
ChannelLabel* WaveformRows::rowWidget(int i) const {
    return i >= 0 && i < LaLabelTable::kMaxLabels ? m_rows[i] : nullptr;
}

int WaveformRows::rowAt(const QPoint& point) const {
    // The label area is the view's own child.
    const QPoint inArea = m_pLabelArea->mapFrom(m_pLabelArea->parentWidget(), point);
    // Only y is compared. layoutRows leaves two pixels between rows that belong to none: a row at
    // top 0 with height 50 ends at 49, the next starts at 52, and y 50 or 51 falls through to -1.
    for (int i = 0; i < m_session.labels().count(); ++i) {
        const ChannelLabel* w = m_rows[i];
        if (w && inArea.y() >= w->geometry().top() && inArea.y() <= w->geometry().bottom())
            return i;
    }
    return -1;
}

QByteArray WaveformRows::rowMask(int iRow, bool fRoleChannels) const {
    const int w = m_session.sampleStore()->recordWidth;
    // An invalid row still yields a mask of full record width, with no channel set.
    if (!m_session.labels().isValidRow(iRow))
        return QByteArray(w, '\0');
    if (fRoleChannels) {
        int n = 0;
        const qint32* ch = m_session.labels().rowChannels(iRow, &n);
        return cCursorSearch::channelMask(ch, n, w);
    }
    const CHINFO& r = m_session.labels().row(iRow);
    // A row without a channel list passes a count of 0, whatever iChCount says.
    return cCursorSearch::channelMask(r.piChList, r.piChList ? r.iChCount : 0, w);
}

void WaveformRows::layoutRows() {
    int y = -m_map.iVScrollOffset;
    for (int i = 0; i < m_session.labels().count(); ++i) {
        ChannelLabel* w = m_rows[i];
        const CHINFO& r = m_session.labels().row(i);
        if (!w)
            continue;
        w->setGeometry(0, y, m_map.rcLabel.width(), r.iHeight);
        w->m_iLabelType = r.iLabelType;
        w->m_fExpandable = r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL;
        w->m_fExpanded = (r.dwFlags & CHF_EXPANDED) != 0;
        w->setTexts(labelName(r), decoderDisplayName(r));
        // QRect::bottom() is top + height - 1, so + 1 gives the first free pixel and + 2 the gap.
        // Rows without a widget take up no space.
        y = w->geometry().bottom() + 1 + 2;
    }
    m_port.requestRepaint();
    m_port.placeCornerButtons();
}

void WaveformRows::updateGlitchMarks() {
    bool any = false;
    for (quint8 b : m_session.i8GlitchFilter)
        any = any || b;
    for (int i = 0; i < m_session.labels().count(); ++i) {
        ChannelLabel* w = m_rows[i];
        if (!w)
            continue;
        bool mark = false;
        const int kind = m_session.labels().row(i).iLabelType;
        if (any && (kind == LABEL_CHANNEL || kind == LABEL_BUS || kind == LABEL_PROTOCOL)) {
            int n = 0;
            const qint32* ch = m_session.labels().rowChannels(i, &n);
            // The filter holds one bit per channel: channel 13 is bit 5 of byte 1. The range test
            // comes first because it guards the array index, and the loop ends at the first
            // filtered channel.
            for (int k = 0; k < n && !mark; ++k)
                mark = ch[k] >= 0 && ch[k] < 128 && (m_session.i8GlitchFilter[ch[k] / 8] >> (ch[k] % 8)) & 1;
        }
        if (w->m_fGlitchMark != mark) {
            w->m_fGlitchMark = mark;
            w->update();
        }
    }
}

int WaveformRows::newRowTop(int i) const {
    if (ChannelLabel* w = rowWidget(i - 1))
        return w->geometry().bottom() + 1 + 2;
    // Row i - 1 may still be waiting for its widget, in which case its queued rectangle stands in.
    // Row 0 matches neither and starts at the scroll offset.
    for (const PendingRow& p : m_pending)
        if (i > 0 && p.iRow == i - 1)
            return p.rect.bottom() + 1 + 2;
    return -m_map.iVScrollOffset;
}

void WaveformRows::makeRowWidget(int i, const QRect& rect) {
    if (!m_session.labels().isValidRow(i))
        return;
    const CHINFO& r = m_session.labels().row(i);
    delete m_rows[i];
    auto* w = new ChannelLabel(m_pLabelArea);
    w->setTexts(labelName(r), decoderDisplayName(r));
    w->setGeometry(rect);
    w->m_fSettingsIcon = !m_fEmbedded;
    w->m_iLabelType = r.iLabelType;
    // A child created after its parent was shown stays hidden until show() is called.
    w->show();
    m_rows[i] = w;
}

void WaveformRows::deferRowWidget(int i, const QRect& rect) {
    if (m_session.labels().isValidRow(i))
        m_pending.append({i, labelName(m_session.labels().row(i)), decoderName(m_session.labels().row(i)), rect});
}

// A parked widget stays alive until buildPendingWidgets or deleteWidgets. Only this slot is
// emptied; the slots behind it do not move up.
void WaveformRows::dropRowWidget(int i, bool fPark) {
    ChannelLabel* w = rowWidget(i);
    if (!w)
        return;
    if (fPark) {
        w->hide();
        m_parked.append(w);
    } else {
        delete w;
    }
    m_rows[i] = nullptr;
}

bool WaveformRows::addPendingRow(const CHINFO& record, const QRect& rect) {
    if (!m_session.labels().append(record))
        return false;
    // The append must come first, since the new row's index is count - 1. If it fails, nothing is
    // queued.
    deferRowWidget(m_session.labels().count() - 1, rect);
    return true;
}

// m_pending is read but not emptied, so without clearPending a second call makes the same widgets
// again. If a row was queued twice, the later entry replaces the earlier widget.
void WaveformRows::buildPendingWidgets() {
    qDeleteAll(m_parked);
    m_parked.clear();
    for (const PendingRow& p : m_pending) {
        if (!m_session.labels().isValidRow(p.iRow))
            continue;
        CHINFO& r = m_session.labels().row(p.iRow);
        const QString display = decoderDisplayNameOf(p.strDecoderName);
        // The display name also goes into the record, because layoutRows later takes the widget's
        // texts from there.
        setDecoderNames(r, decoderName(r), display);
        delete m_rows[p.iRow];
        auto* w = new ChannelLabel(m_pLabelArea);
        w->setTexts(p.strName, display);
        w->setGeometry(p.rect);
        w->m_iLabelType = r.iLabelType;
        w->m_fExpandable = r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL;
        w->m_fExpanded = (r.dwFlags & CHF_EXPANDED) != 0;
        w->m_fSettingsIcon = !m_fEmbedded;
        w->show();
        m_rows[p.iRow] = w;
    }
}

void WaveformRows::setLabelWidth(int iWidth, const QRect& labelRect) {
    for (ChannelLabel* w : m_rows)
        if (w)
            w->resize(iWidth, w->height());
    // Only the position and height of labelRect count; its width is replaced by iWidth.
    m_pLabelArea->setGeometry(QRect(labelRect.topLeft(), QSize(iWidth, labelRect.height())));
}

bool WaveformRows::isRowSelected(int i) const {
    return m_session.labels().isValidRow(i) && m_rows[i] && m_rows[i]->m_fSelected;
}

void WaveformRows::setRowSelected(int i, bool f) {
    if (m_session.labels().isValidRow(i) && m_rows[i] && m_rows[i]->m_fSelected != f) {
        m_rows[i]->m_fSelected = f;
        m_rows[i]->update();
    }
}

QVector<int> WaveformRows::selectedRows() const {
    QVector<int> out;
    for (int i = 0; i < m_session.labels().count(); ++i)
        if (isRowSelected(i))
            out.append(i);
    return out;
}
