// What follows the mouse over the waveform view: the ruler line with the time
// there, the value tool tip of the row under the mouse, and the information
// box of a right-button range measurement.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformReadout.h"

#include <QCursor>
#include <QDateTime>
#include <QPainter>
#include <QToolTip>

namespace {

qint64 systemClockMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Shared by every view of the process: one tool tip is on screen at a time.
qint64 s_i64LastValueTip = -1;

// The interval must be exceeded, not just reached: after a tip at 1000 ms the next one may replace
// it from 1201 ms on.
constexpr qint64 kValueTipThrottleMs = 200;

} // namespace

// Each paint calls the two drawing methods. drawMouseReadoutAt() gets its text from
// valueTipText(), which finds the row with rowAtY() and memberAtY(); drawRangeMeasurement() finds
// its channel with channelAtPoint(). bindLaterParts() must have run before the mouse can meet a
// scope row, since m_pScopeRows is used there without a test.
WaveformReadout::WaveformReadout(WaveformArea* pView)
    : m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_rows(pView->rows()), m_map(pView->mapping()) {}

void WaveformReadout::bindLaterParts(WaveformScopeRows& scopeRows) {
    m_pScopeRows = &scopeRows;
}

// The throttle reads its clock through this pointer, which is shared by all views, so another
// clock can be put in its place.
qint64 (*WaveformReadout::pfnTipClockMs)() = systemClockMs;

void WaveformReadout::hideValueToolTip() {
    // Qt hides the current tool tip when it is given an empty text.
    QToolTip::showText(QPoint(), QString());
}

PulseAtTime WaveformReadout::pulseAtTime(quint64 t, int iChannel) const {
    if (!m_session.sampleStore())
        return PulseAtTime();
    // The leading :: picks the free function; inside the class the plain name would mean this
    // method.
    return ::pulseAtTime(*m_session.sampleStore(), m_session.activityStore(), t, iChannel);
}

// Finds which member line of a row lies at view height y, returning its position in the channel
// list and its channel through piChannel, or -1 for both on the row's first part. Callers check
// that the row is expanded; this method does not.
int WaveformReadout::memberAtY(int iRow, int y, int* piChannel) const {
    *piChannel = -1;
    const ChannelLabel* w = m_session.labels().isValidRow(iRow) ? m_rows.rowWidget(iRow) : nullptr;
    if (!w)
        return -1;
    const CHINFO& r = m_session.labels().row(iRow);
    int n = 0;
    const qint32* ch = m_session.labels().rowChannels(iRow, &n);
    if (!ch || n <= 0)
        return -1;
    // The height less 2 is split into n members and one first part, which also takes the rounding
    // rest. Height 105 with 4 members gives f = 103 / 5 = 20 and h0 = 105 - 80 - 2 = 23, so
    // members start at dy = 25.
    const int f = (r.iHeight - 2) / (n + 1);
    const int h0 = r.iHeight - n * f - 2;
    const int dy = m_rows.labelArea()->mapFrom(m_pView, QPoint(0, y)).y() - w->geometry().top();
    // Members too thin to tell apart count as the row's first part.
    if (f <= 0 || dy < h0 + 2)
        return -1;
    // In that example dy 25 to 44 is member 0 and dy 45 begins member 1. The cap keeps a point
    // below the last member on that member.
    const int k = qMin((dy - h0 - 2) / f, n - 1);
    *piChannel = ch[k];
    return k;
}

// Returns the label type to read at height y, or -1 with both outputs at -1 when there is no row
// or it has no data. An expanded bus or protocol row answers LABEL_CHANNEL over a member, with
// piRow still naming the whole row.
int WaveformReadout::rowAtY(int y, int* piRow, int* piChannel) const {
    *piRow = -1;
    *piChannel = -1;
    const int inArea = m_rows.labelArea()->mapFrom(m_pView, QPoint(0, y)).y();
    int i = 0;
    // Takes the first row that ends below the point, which relies on the widgets lying in row
    // order. bottom() is the last pixel line inside the widget, so that line already counts to the
    // next row.
    while (i < m_session.labels().count() &&
           !(m_rows.rowWidget(i) && m_rows.rowWidget(i)->geometry().bottom() > inArea))
        ++i;
    if (i >= m_session.labels().count())
        return -1;
    const CHINFO& r = m_session.labels().row(i);
    // rowHasData only reads the view.
    if (!m_port.rowHasData(r, i))
        return -1;
    *piRow = i;
    int n = 0;
    const qint32* ch = m_session.labels().rowChannels(i, &n);
    const int kind = r.iLabelType;
    if (kind != LABEL_BUS && kind != LABEL_PROTOCOL) {
        *piChannel = ch && n > 0 ? ch[0] : -1;
        return kind;
    }
    // A collapsed row has no member lines; it is read as a whole and the channel stays -1.
    if (!(r.dwFlags & CHF_EXPANDED))
        return kind;
    int channel = -1;
    if (memberAtY(i, y, &channel) < 0)
        return kind;
    *piChannel = channel;
    return LABEL_CHANNEL;
}

// Finds the single channel under a point, adds its bit to pMask and gives its name; either pointer
// may be null. A collapsed bus, the first part of an expanded one and other row types give false
// and leave the mask alone.
bool WaveformReadout::channelAtPoint(QByteArray* pMask, int iRow, const QPoint& point, QString* pName) const {
    if (!m_session.labels().isValidRow(iRow))
        return false;
    const CHINFO& r = m_session.labels().row(iRow);
    int channel = -1;
    if (r.iLabelType == LABEL_CHANNEL) {
        channel = r.piChList && r.iChCount > 0 ? r.piChList[0] : -1;
        if (channel >= 0 && pName)
            *pName = channelName(channel);
    } else if ((r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL) && (r.dwFlags & CHF_EXPANDED)) {
        const int k = memberAtY(iRow, point.y(), &channel);
        if (k < 0)
            return false;
        if (pName) {
            if (r.iLabelType == LABEL_PROTOCOL) {
                // Members of a protocol row are named by their role in the decoder; those beyond
                // the list of roles fall back to the channel name.
                const QStringList roles = m_session.decoderRoleNames(iRow);
                *pName = k < roles.size() ? roles.at(k) : channelName(channel);
            } else {
                *pName = channelName(channel);
            }
        }
    }
    if (channel < 0)
        return false;
    // One bit per channel, lowest bit first: channel 10 sets bit 2 of byte 1. A channel beyond the
    // mask's size is left out, yet the result is still true.
    if (pMask && channel / 8 < pMask->size())
        (*pMask)[channel / 8] = char((*pMask)[channel / 8] | (1 << (channel % 8)));
    return true;
}

QString WaveformReadout::valueTipText(const QPoint& p, QPoint* pMarker) const {
    // A negative x tells the caller that there is no point to mark; only scope rows set one.
    if (pMarker)
        *pMarker = QPoint(-1, -1);
    if (m_session.sampleCount() <= 0)
        return QString();
    const quint64 t = m_map.xToTime(p.x());
    int row = -1, channel = -1;
    const int kind = rowAtY(p.y(), &row, &channel);
    switch (kind) {
    case LABEL_CHANNEL: {
        const PulseAtTime pulse = pulseAtTime(t, channel);
        if (!pulse.found)
            return QString();
        return QStringLiteral("Logic %1 (%2)")
            .arg(pulse.level)
            .arg(formatTime(double(pulse.end - pulse.start), 3, false));
    }
    case LABEL_BUS: {
        int n = 0;
        const qint32* ch = m_session.labels().rowChannels(row, &n);
        if (!ch || n <= 0)
            return QString();
        const SampleLocator loc(*m_session.sampleStore(), m_session.activityStore());
        // The bus shows the last sample at or before the mouse time, as a value holds until the
        // next sample.
        const qint64 i = loc.lastAtOrBefore(0, m_session.sampleCount() - 1, t);
        quint64 v = 0;
        // The channel at position k becomes bit k, so levels 1, 0, 1 read as 5. Channels past the
        // 64th do not fit the value and are left out.
        for (int k = 0; k < n && k < 64; ++k)
            if (m_session.sampleBit(i, ch[k]))
                v |= quint64(1) << k;
        return rowValueText(v, VALUE_HEX, qMin(n, 64));
    }
    case LABEL_PROTOCOL: {
        LaDecodeHandler* host = m_session.labels().decoder(row);
        qint32 first = 0, last = 0;
        LA_DECODE_DATA item;
        // Asks for the items at the single time t and shows the first; idle stretches give no tip.
        if (!host || !host->itemRange(t, t, &first, &last) || !host->itemAt(first, &item) || item.idle)
            return QString();
        return item.text;
    }
    case LABEL_EXT_SCOPE:
    case LABEL_STACKED_SCOPE: {
        double value = 0;
        quint64 ts = 0;
        bool current = false, invalid = false;
        if (!m_pScopeRows->scopeValueAt(channel, t, &value, &ts, &current, &invalid) || invalid)
            return QString();
        if (pMarker)
            *pMarker = m_pScopeRows->scopePointAt(row, t, value);
        // Values of stacked rows are divided by 1000 for the text only; the marker above is placed
        // with the undivided value.
        const double div = kind == LABEL_STACKED_SCOPE ? 1000.0 : 1.0;
        return current ? formatCurrent(value / div, 0) : formatVoltage(value / div, 0);
    }
    default:
        return QString();
    }
}

void WaveformReadout::drawMouseReadout(QPainter* pOv) {
    drawMouseReadoutAt(pOv, m_port.widget().mapFromGlobal(QCursor::pos()));
}

void WaveformReadout::drawMouseReadoutAt(QPainter* pOv, const QPoint& p) {
    if (m_map.fFrozen || m_session.labels().count() == 0 || !m_session.sampleStore())
        return;
    const QRect area(QPoint(m_map.rcWave.left(), m_map.rcRuler.top()),
                     QPoint(m_map.rcRuler.right(), m_map.rcWave.bottom()));
    if (!area.contains(p))
        return;
    const qint64 now = pfnTipClockMs();
    // The very first call starts the interval, so throttlePassed is false then; the tip still
    // appears because none is visible yet.
    if (s_i64LastValueTip < 0)
        s_i64LastValueTip = now;
    const bool throttlePassed = now - s_i64LastValueTip > kValueTipThrottleMs;
    pOv->save();
    pOv->setClipping(false);
    pOv->setPen(Qt::red);
    pOv->drawLine(p.x(), m_map.rcRuler.top(), p.x(), m_map.rcRuler.bottom());
    pOv->restore();
    const QPoint global = m_port.widget().mapToGlobal(p);
    if (m_map.rcRuler.contains(p)) {
        // Both times become double before the subtraction, so a point before the trigger gives a
        // negative time instead of wrapping around.
        const double t = double(m_map.xToTime(p.x())) - double(m_session.triggerPosition());
        if (m_port.widget().isActiveWindow())
            QToolTip::showText(global, formatTime(t, 12, false), m_pView);
        return;
    }
    const int n = m_session.labels().count();
    // Without a widget for the last row this is -1, which makes the test below hide the tip at any
    // height in the area.
    const int lastBottom =
        m_rows.rowWidget(n - 1)
            ? m_rows.labelArea()->mapTo(m_pView, m_rows.rowWidget(n - 1)->geometry().bottomLeft()).y()
            : -1;
    if (p.y() >= lastBottom || getEnvSetting(9).toInt() == 0 || m_session.sampleCount() <= 0) {
        hideValueToolTip();
        return;
    }
    QPoint marker;
    const QString text = valueTipText(p, &marker);
    if (marker.x() >= 0) {
        int row = -1, channel = -1;
        // valueTipText() returns only the marker, so the row is looked up again for its label
        // colour.
        rowAtY(p.y(), &row, &channel);
        pOv->save();
        pOv->setClipping(false);
        pOv->setPen(labelColor(m_session.labels().row(row).iColorIdx));
        pOv->setBrush(Qt::NoBrush);
        const int x = marker.x(), y = marker.y();
        pOv->drawLine(x, y - 2, x, y + 2);
        pOv->drawLine(x - 2, y, x + 2, y);
        // A one-pixel outline reaches one pixel past the rectangle to the right and below, so
        // ending at + 2 gives a circle from - 3 to + 3, centred on the point.
        pOv->drawEllipse(QRect(QPoint(x - 3, y - 3), QPoint(x + 2, y + 2)));
        pOv->restore();
    }
    // Only the tip is throttled; the ruler line and the marker are drawn on each paint. An empty
    // text leaves the last tip as it is.
    if ((throttlePassed || !QToolTip::isVisible()) && !text.isEmpty()) {
        hideValueToolTip();
        QPoint at = global;
        if (iRangeRow != -1 && fRangeInfoValid) {
            // Ends 10 pixels left of the range's last point.
            const int w = QFontMetrics(QToolTip::font()).horizontalAdvance(text) + 8;
            at.setX(m_port.widget().mapToGlobal(ptRangeLast).x() - 10 - w);
        }
        if (m_port.widget().isActiveWindow())
            QToolTip::showText(at, text, m_pView);
        s_i64LastValueTip = now;
    }
}

// Draws the selection on the background and its box of figures on the overlay. The box is kept in
// m_rcRangeBox and its text in m_rangeLines for use after the paint.
void WaveformReadout::drawRangeMeasurement(QPainter* pBg, QPainter* pOv) {
    if (!fRangeShown || m_session.sampleCount() <= 0 ||
        !m_session.labels().isValidRow(iRangeRow))
        return;
    // The range may be dragged either way, so times and corners are put in order first;
    // ptRangeLast stays as it is, to place the box at the end of the drag.
    const quint64 t1 = qMin(i64RangeStart, i64RangeEnd),
                  t2 = qMax(i64RangeStart, i64RangeEnd);
    const QRect sel(QPoint(qMin(ptRangePress.x(), ptRangeLast.x()),
                           qMin(ptRangePress.y(), ptRangeLast.y())),
                    QPoint(qMax(ptRangePress.x(), ptRangeLast.x()),
                           qMax(ptRangePress.y(), ptRangeLast.y())));
    QByteArray mask(m_session.sampleStore()->recordWidth, '\0');
    QString name;
    const bool found = channelAtPoint(&mask, iRangeRow, ptRangePress, &name);
    // Counting the transitions is done once per range and kept. Whoever changes the range or the
    // samples must clear fRangeInfoValid, or the old figures stay on screen.
    if (!fRangeInfoValid) {
        m_rangeInfo =
            rangeTransitions(*m_session.sampleStore(), m_session.activityStore(), mask, t1, t2);
        fRangeInfoValid = true;
    }
    m_rangeLines = rangeLines(labelName(m_session.labels().row(iRangeRow)), name, found,
                              m_rangeInfo, t1, t2);
    pOv->save();
    pOv->setClipping(false);
    pOv->setFont(m_state.fontMain);
    const QFontMetrics fm = pOv->fontMetrics();
    int w = 0;
    for (const QString& line : m_rangeLines)
        w = qMax(w, fm.horizontalAdvance(line));
    const int lineStep = fm.height() + 1;
    m_rcRangeBox =
        rangeBoxRect(sel, ptRangeLast, w, int(m_rangeLines.size()) * lineStep, m_map.rcWave.right());

    // XOR on the background image: the selection shows over any trace colour.
    pBg->save();
    // A selection of one pixel in width or height would be empty after the adjustment below, so it
    // is not filled.
    pBg->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (sel.width() > 1 && sel.height() > 1)
        pBg->fillRect(sel.adjusted(0, 0, -1, -1), QColor(160, 160, 164));
    pBg->restore();

    pOv->setPen(QColor(160, 160, 164));
    pOv->setBrush(QColor(0, 0, 255));
    // The outline adds a pixel to the right and below, so the rectangle is shrunk by one to stay
    // within the box.
    pOv->drawRect(m_rcRangeBox.adjusted(0, 0, -1, -1));
    pOv->setPen(Qt::yellow);
    for (int k = 0; k < m_rangeLines.size(); ++k)
        pOv->drawText(QRect(m_rcRangeBox.left() + 1, m_rcRangeBox.top() + 1 + k * lineStep, w + 1, lineStep),
                      Qt::AlignLeft | Qt::AlignTop, m_rangeLines.at(k));
    pOv->restore();
}
