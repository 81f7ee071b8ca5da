// External-scope rows: the grid with its scale text and zero marker, the
// min/max-decimated trace (four points per pixel column), and the value and
// pixel readouts of the value column and the mouse.
#include "engine/foundation/Formatting.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/waveform/ChannelLabel.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInput.h"
#include "engine/scope/ExternalScopeChannelData.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace {

// A record whose scale, dbP and dbQ are all zero counts as not filled in. drawScopeRow then shows
// the "No Waveform!!" text, and scopeValueAt reports the value as invalid.
bool validRecord(const ExternalScopeChannelData& d) {
    return !(d.dbScale == 0 && d.dbP == 0 && d.dbQ == 0);
}

// The raw sample i of a record as its physical value (volts for 16-bit and
// double members, millivolts for the 8-bit and the 16-bit millivolt ones).
double physical(const ExternalScopeChannelData& d, qint64 i) {
    const char* p = d.data.constData();
    const double N = d.iMultiplier, O = d.dbScale, P = d.dbP, Q = d.dbQ;
    switch (d.iSampleType) {
    case 0:
    case 1: {
        quint16 u;
        // Copied bytewise because the data is a plain byte array that promises no alignment for
        // wider types.
        std::memcpy(&u, p + i * 2, 2);
        const double r = (d.iFlags & 2) ? double(qint16(u)) : double(u);
        return N * (O * (r - P) + Q);
    }
    case 3: {
        qint16 v;
        std::memcpy(&v, p + i * 2, 2);
        return N * (O * (double(v) - P) + Q);
    }
    case 9: {
        double v;
        std::memcpy(&v, p + i * 8, 8);
        return N * (O * (v - P) + Q);
    }
    case 7:
        // Here dbP is added in thousandths, whereas the other types subtract it from the raw
        // sample.
        return N * (O * (static_cast<double>(quint8(p[i])) - 128) + P / 1000 + Q);
    default:
        return N * (O * (static_cast<double>(quint8(p[i])) - 128 - P) + Q);
    }
}

bool drawableType(int t) {
    return t >= 0 && t <= 9;
}

// Tells drawScopeTrace in which unit physical() returns its values, so that the full scale can be
// put in the same one.
bool millivoltType(int t) {
    return t != 0 && t != 1 && t != 9;
}

} // namespace

// The row painter and the input part are not available from the view here; bindLaterParts supplies
// them.
WaveformScopeRows::WaveformScopeRows(WaveformArea* pView)
    : m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_rows(pView->rows()), m_map(pView->mapping()),
      m_labelOps(pView->labelOperations()) {}

// Decides between three outcomes: the trace, nothing at all, or the "No Waveform!!" text. A filled
// record with an impossible sample range or an undrawable type leaves the row untouched; only an
// absent or empty record brings up the text.
void WaveformScopeRows::drawScopeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                int h) {
    if (W <= 0 || h <= 0 || !r.piChList || r.iChCount < 1)
        return;
    // External scope channels are numbered from 4096, so id 4098 is record 2. Ids outside the
    // loaded records give no record.
    const int k = r.piChList[0] - 4096;
    const ExternalScopeChannelData* d = pExtScope && k >= 0 && k < iExtScopeCount ? pExtScope + k : nullptr;
    if (d && !d->data.isEmpty() && d->u64ByteCount && validRecord(*d)) {
        const qint64 bytes = qint64(d->u64ByteCount);
        if (i64ExtFirst < 0 || i64ExtFirst > bytes || i64ExtLast < 0 || i64ExtLast > bytes)
            return;
        if (drawableType(d->iSampleType))
            drawScopeTrace(pBg, pOv, r, x0, top, W, h);
        return;
    }
    m_pRowPainter->drawUnavailableRow(pBg, pOv, r, x0, top, W, h);
    const QString text = WaveformArea::tr("No Waveform!!");
    const QFontMetrics fm = pOv->fontMetrics();
    QRect box(0, 0, fm.horizontalAdvance(text) + 10, fm.height());
    box.moveCenter(QRect(x0, top, W, h).center());
    // The black box is painted first so that the text stays readable over what drawUnavailableRow
    // drew.
    pOv->fillRect(box, Qt::black);
    pOv->setPen(QColor(255, 255, 0));
    pOv->drawText(QRect(x0, top, W, h), Qt::AlignCenter, text);
}

void WaveformScopeRows::drawScopeTrace(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                  int h) {
    const int k = r.piChList ? r.piChList[0] - 4096 : -1;
    // The trace keeps 4 pixels of the height free, so a row of 4 or fewer has nothing to draw in.
    if (!pExtScope || k < 0 || k >= iExtScopeCount || W <= 0 || h <= 4)
        return;
    const ExternalScopeChannelData& d = pExtScope[k];
    const qint64 count = externalScopeSampleCount(d);
    // The range is cut to the samples actually held, which keeps the reads in physical() inside
    // the data. If nothing remains, the grid is still drawn.
    const qint64 first = qMax<qint64>(0, i64ExtFirst), last = qMin<qint64>(i64ExtLast, count - 1);
    pBg->save();
    pBg->setClipRect(QRect(x0, top, W, h));
    drawScopeGrid(pBg, pOv, r, d, x0, top, W, h);
    if (last >= first && d.i64PsPerSample > 0) {
        const int g = h - 4, bottom = top + h - 2;
        // Time per pixel column, at least 1, so that the group boundary moves on even at the
        // deepest zoom.
        const double tP = qMax(1.0, double(m_map.i64ViewSpan) / W);
        const qint64 vd = r.i64VoltDiv ? r.i64VoltDiv : 1000000;
        // Full scale is eight divisions in the unit of physical(). The setting is in millionths,
        // so 1000000 gives 8000 for the millivolt types and 8 for the volt types.
        double fs;
        if (millivoltType(d.iSampleType))
            fs = vd / 1000 < 1 ? 8000.0 : 8.0 * double(vd / 1000);
        else
            fs = 8.0 * double(vd) / 1e6;
        // iVoltOffset is in tenths of a division, and the zero line sits four divisions above the
        // bottom by default. With offset 0 and full scale 8 the lift is 4, which puts a value of 0
        // at half height.
        const double lift = (r.iVoltOffset / 10.0 + 4) * fs / 8;
        auto yOf = [&](double v) { return int(bottom - g * (v - d.dbOffset + lift) / fs - 0.5); };
        // Time of sample first, counted back from the trigger: with trigger 1000, no delay,
        // trigger index 10, first 0 and 20 per sample it is 800.
        const qint64 t0 = qint64(m_session.i64TrigPos) + i64DsoStackDelay -
                          (d.i64TrigIndex - first) * d.i64PsPerSample;
        const quint64 tFirst = t0 < 0 ? 0 : quint64(t0);
        auto xOf = [&](quint64 t) { return t < m_map.i64ViewLeft ? x0 : m_map.timeToX(t); };
        QPainterPath path;
        bool started = false;
        // Starting the boundary at the first sample's time makes that sample open the first group.
        double boundary = double(tFirst);
        int gx = 0;
        double vFirst = 0, vMax = 0, vMin = 0, vLast = 0;
        bool open = false;
        // First, maximum, minimum and last share one x, so a short spike survives as a vertical
        // stroke, and the line enters and leaves the column at the true end values.
        auto emitGroup = [&] {
            for (double v : {vFirst, vMax, vMin, vLast}) {
                const QPointF pt(gx, yOf(v));
                if (!started) {
                    path.moveTo(pt);
                    started = true;
                } else {
                    path.lineTo(pt);
                }
            }
        };
        for (qint64 i = first; i <= last; ++i) {
            const quint64 t = tFirst + quint64(i - first) * quint64(d.i64PsPerSample);
            const double v = physical(d, i);
            if (double(t) >= boundary) {
                if (open)
                    emitGroup();
                // Advancing by tP rather than restarting at the sample keeps the groups evenly
                // spaced: with tP 100 and a sample every 30, samples 0 to 90 form one group and
                // 120 opens the next, up to 200. With a sample every 250 the boundary would lag
                // behind, so it is set to 350 and each sample forms its own group.
                boundary += tP;
                if (double(t) >= boundary) // a gap: the boundary follows the sample
                    boundary = double(t) + tP;
                gx = xOf(t);
                vFirst = vMax = vMin = vLast = v;
                open = true;
            } else {
                vMax = qMax(vMax, v);
                vMin = qMin(vMin, v);
                vLast = v;
            }
        }
        // The loop emits a group only when the next one opens, so the last is still outstanding.
        if (open)
            emitGroup();
        pBg->setPen(labelColor(r.iColorIdx));
        pBg->setBrush(Qt::NoBrush);
        pBg->drawPath(path);
    }
    pBg->restore();
}

void WaveformScopeRows::drawScopeGrid(QPainter* pBg, QPainter* pOv, const CHINFO& r,
                                 const ExternalScopeChannelData& d, int x0, int top, int W, int h) {
    const int middle = top + h / 2, step = h / 8;
    pBg->setPen(WaveformArea::gridPen());
    for (int k = -4; k <= 4; ++k)
        pBg->drawLine(x0, middle + k * step, x0 + W - 1, middle + k * step);
    // The scale functions get a pointer to this copy and adjust the number to the unit they
    // return, so the text has to be built after them. The row's own setting stays as it is.
    qint64 v = r.i64VoltDiv ? r.i64VoltDiv : 1000000;
    const QString unit = d.iUnit == 1 ? scaleCurrentUnit(&v) : scaleVoltageUnit(&v);
    const QString text = QStringLiteral("%1 ").arg(v) + unit + QStringLiteral("/Div ") + QLatin1Char('\n') +
                         WaveformArea::tr("Offset ") + QStringLiteral("%1 Scale ").arg(r.iVoltOffset / 10.0, 0, 'g', 6);
    pOv->save();
    pOv->setFont(m_state.fontSmall);
    pOv->setPen(labelColor(r.iColorIdx));
    pOv->drawText(QRect(x0, top, W, h), Qt::AlignRight | Qt::AlignTop, text);
    pOv->restore();
    const QColor c = labelColor(r.iColorIdx);
    // The offset moves the zero line up: 25 tenths at a step of 12 pixels is 30 pixels above the
    // middle.
    const int y0 = middle - int(r.iVoltOffset / 10.0 * step);
    const int bottom = top + h;
    QPolygon tri;
    // With the zero line outside the row, the marker sticks to the nearer edge and points up or
    // down; otherwise it points right, at the zero line itself.
    if (y0 < top)
        tri << QPoint(x0 + 6, top) << QPoint(x0 + 12, top + 6) << QPoint(x0, top + 6);
    else if (y0 > bottom)
        tri << QPoint(x0 + 6, bottom) << QPoint(x0 + 12, bottom - 6) << QPoint(x0, bottom - 6);
    else
        tri << QPoint(x0, y0 - 9) << QPoint(x0, y0 + 9) << QPoint(x0 + 9, y0);
    pBg->setPen(c);
    pBg->setBrush(c);
    pBg->drawPolygon(tri);
    pBg->setBrush(Qt::NoBrush);
}

// Finds the sample at time t and returns its value in millionths of a volt or ampere. pValue must
// not be null; the other pointers may be. Ids from 8192 up return false without the invalid mark,
// while the later failures set it, so a caller can tell them apart. pCurrent is written only on
// success.
bool WaveformScopeRows::scopeValueAt(int id, quint64 t, double* pValue, quint64* pSampleTime, bool* pCurrent,
                                bool* pInvalid) const {
    *pValue = 0;
    if (pInvalid)
        *pInvalid = false;
    if (id >= 8192)
        return false;
    auto invalid = [&] {
        if (pInvalid)
            *pInvalid = true;
        return false;
    };
    const int k = id - 4096;
    if (k < 0 || !pExtScope || k >= iExtScopeCount)
        return invalid();
    const ExternalScopeChannelData& d = pExtScope[k];
    if (!validRecord(d) || d.data.isEmpty() || d.i64PsPerSample <= 0)
        return invalid();
    // The division drops the fraction toward the trigger: with trigger 1000, no delay, 20 per
    // sample and trigger index 10, time 1050 gives sample 12 and time 950 gives sample 8.
    const qint64 i =
        (qint64(t) - qint64(m_session.i64TrigPos) - i64DsoStackDelay) / d.i64PsPerSample +
        d.i64TrigIndex;
    // The sample's own time, not the requested one: 1040 for time 1050 in that example. It is
    // written before the index is checked, so it may be set even when the call fails.
    if (pSampleTime)
        *pSampleTime = quint64(qMax<qint64>(0, (i - d.i64TrigIndex) * d.i64PsPerSample +
                                                   qint64(m_session.i64TrigPos) + i64DsoStackDelay));
    qint64 n = qint64(d.u64ByteCount);
    const int firstType = pExtScope[0].iSampleType;
    if (firstType == 1 || firstType == 3)
        n /= 2;
    else if (firstType == 9)
        n /= 8;
    n = qMin(n, externalScopeSampleCount(d)); // never past the data held
    if (i < 0 || i >= n)
        return invalid();
    const char* p = d.data.constData();
    const double N = d.iMultiplier, O = d.dbScale, P = d.dbP, Q = d.dbQ, R = d.dbOffset;
    double v = 0;
    // The millivolt types are divided by 1000, so that the factor 1e6 below fits them all and the
    // result has the same scale as i64VoltDiv.
    switch (d.iSampleType) {
    case 1: {
        quint16 u;
        std::memcpy(&u, p + i * 2, 2);
        const double raw = d.iFlags < 2 ? double(u) : double(qint16(u));
        v = N * (O * (raw - P) + Q) + R;
        break;
    }
    case 3: {
        qint16 s;
        std::memcpy(&s, p + i * 2, 2);
        v = (N * (O * (double(s) - P) + Q) + R) / 1000;
        break;
    }
    case 7:
        v = (N * (O * (static_cast<double>(quint8(p[i])) - 128) + P / 1000 + Q) + R) / 1000;
        break;
    case 9: {
        double x;
        std::memcpy(&x, p + i * 8, 8);
        v = N * (O * (x - P) + Q) + R;
        break;
    }
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
        v = (N * (O * (static_cast<double>(quint8(p[i])) - P - 128) + Q) + R) / 1000;
        break;
    default:
        v = 0;
    }
    *pValue = v * 1e6;
    if (pCurrent)
        *pCurrent = d.iUnit == 1;
    return true;
}

QPoint WaveformScopeRows::scopePointAt(int iRow, quint64 t, double value) const {
    if (!m_session.labels().isValidRow(iRow))
        return QPoint();
    const CHINFO& r = m_session.labels().row(iRow);
    int above = 0;
    for (int i = 0; i < iRow; ++i)
        above += m_session.labels().row(i).iHeight + 1;
    const double vd = r.i64VoltDiv ? double(r.i64VoltDiv) : 1000000.0;
    // The row spans eight divisions with zero at the fourth. A value of one division at offset 0
    // gives 1 - 5 / 8, so 0.375 of the height from the top. The value is expected on the scale
    // scopeValueAt returns.
    const double y = (1 - (value / vd + r.iVoltOffset / 10.0 + 4) * 0.125) * r.iHeight + above -
                     m_map.iVScrollOffset + m_map.rcWave.top();
    return QPoint(m_map.timeToX(t), int(y));
}

// This count bounds the indexing into the records from setExternalScopeData, so it must not exceed
// the number of records there.
void WaveformScopeRows::setExternalScopeChannelCount(int n) {
    iExtScopeCount = qMax(0, n);
}

int WaveformScopeRows::hitScopeZeroLine(const QPoint& point) const {
    // Only the ten columns at the left edge react, which is where drawScopeGrid puts the zero
    // marker.
    if (point.x() < m_map.rcWave.left() || point.x() > m_map.rcWave.left() + 9)
        return -1;
    const int y = m_pInput->labelAreaY(point.y());
    for (int i = 0; i < m_session.labels().count(); ++i) {
        const CHINFO& r = m_session.labels().row(i);
        const ChannelLabel* w = m_rows.rowWidget(i);
        if (!w || (r.iLabelType != LABEL_EXT_SCOPE && r.iLabelType != LABEL_STACKED_SCOPE))
            continue;
        const QRect g = w->geometry();
        if (y < g.top() || y > g.bottom())
            continue;
        const int h = r.iHeight;
        const int zero = g.top() + h - (r.iVoltOffset / 10 + 4) * (h / 8);
        if (qAbs(zero - y) <= 9)
            return i;
    }
    return -1;
}

void WaveformScopeRows::dragScopeOffset(int iRow, const QPoint& point) {
    if (!m_session.labels().isValidRow(iRow) || !m_rows.rowWidget(iRow))
        return;
    CHINFO& r = m_session.labels().row(iRow);
    const int h = r.iHeight, unit = h / 8;
    // Rows under 8 pixels have a division of zero pixels, which the calculation below would divide
    // by.
    if (unit <= 0)
        return;
    const int y0 = m_rows.rowWidget(iRow)->geometry().top();
    // Turns the mouse height into divisions above the default zero line, held to ten either way.
    // In a row of height 80, a point 25 below its top gives 55 / 10 - 4 = 1.5, stored as 15.
    const double v = qBound(-10.0, double(y0 + h - m_pInput->labelAreaY(point.y())) / unit - 4, 10.0);
    r.iVoltOffset = int(v * 10);
    m_port.requestRepaint();
}

void WaveformScopeRows::stepScopeVoltDiv(int iRow, int iSteps) {
    if (!m_session.labels().isValidRow(iRow))
        return;
    CHINFO& r = m_session.labels().row(iRow);
    if (r.iLabelType != LABEL_EXT_SCOPE && r.iLabelType != LABEL_STACKED_SCOPE)
        return;
    // A setting of 0 stands for the default of 1000000. It is written into the row so that
    // stepping has a real value to start from.
    if (r.i64VoltDiv == 0)
        r.i64VoltDiv = 1000000;
    qint64 next = 0;
    if (!LaLabelTable::stepVoltDiv(r.i64VoltDiv, iSteps, &next))
        return;
    // The change is made on a copy and handed to onLabelUpdate, so the row in the table is not
    // altered here. The copy is cleared before copyChInfo fills it and released with freeChInfo at
    // the end.
    CHINFO changed;
    std::memset(&changed, 0, sizeof changed);
    copyChInfo(changed, r);
    changed.i64VoltDiv = next;
    // onLabelUpdate is given no row number, so the row is first made the only selected one and the
    // current one.
    for (int i = 0; i < m_session.labels().count(); ++i)
        m_rows.setRowSelected(i, i == iRow);
    m_session.labels().setCurrentRow(iRow);
    m_labelOps.onLabelUpdate(&changed);
    freeChInfo(changed);
}

// Only the pointer is kept, so the records must stay alive until another pointer or null is set.
// Null is allowed, and the users of the pointer test for it.
void WaveformScopeRows::setExternalScopeData(const ExternalScopeChannelData* pData) {
    pExtScope = pData;
    m_map.fViewChanged = true;
}

void WaveformScopeRows::setStackedScopeDataPresent(bool fPresent) {
    fStackedScopeData = fPresent;
}

// Must run before drawScopeRow, hitScopeZeroLine or dragScopeOffset, which use these pointers
// without a null test. Only addresses are stored, so both parts have to outlive their use here.
void WaveformScopeRows::bindLaterParts(WaveformRowPainter& rowPainter, WaveformInput& input) {
    m_pRowPainter = &rowPainter;
    m_pInput = &input;
}
