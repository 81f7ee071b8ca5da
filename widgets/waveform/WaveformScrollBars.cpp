// The scroll bars of the waveform view: the horizontal bar over the capture
// with its drags and steps, and the vertical bar over the rows with the
// automatic scroll while a row drag leaves the label area.
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformScrollBars.h"

#include <QCursor>
#include <QScrollBar>

#include <cmath>

// Translates between the view's time mapping and the two scroll bars, in both directions.
// updateScrollBars derives the bars' ranges from the capture and the rows, while the slots turn a
// bar's value or action back into a left edge or a row offset. Both horizontal slots pass the new
// edge through clampLeft, then set fViewChanged and ask for a repaint.
WaveformScrollBars::WaveformScrollBars(WaveformArea* pView)
    : QObject(pView), m_port(*pView), m_session(pView->session()), m_rows(pView->rows()), m_map(pView->mapping()) {}

// The first test also guards the unsigned subtraction. With a data end of 1000 and a span of 400,
// a left edge of 900 becomes 800, while 700 passes unchanged. A data end below half a span gives
// the first sample's time.
quint64 WaveformScrollBars::clampLeft(quint64 left) const {
    const quint64 half = m_map.i64ViewSpan / 2;
    if (m_map.i64DataEnd >= half && left >= m_map.i64DataEnd - half)
        return m_map.i64DataEnd - half;
    if (m_map.i64DataEnd < half)
        return m_session.firstSampleTime();
    return left;
}

void WaveformScrollBars::updateScrollBars(bool fKeepState) {
    QScrollBar* h = m_rows.hScrollBar();
    int maximum = 0, pos = 0;
    const quint64 first = m_session.firstSampleTime();
    if (m_session.sampleCount() > 0 && m_map.i64ViewSpan > 0 && m_map.i64DataEnd > first) {
        const quint64 total = m_map.i64DataEnd - first;
        // One step per whole view span: 1000 time units seen through a span of 100 give 10, and a
        // left offset of 250 then rounds 2.5 up to 3.
        maximum = int(qMin<quint64>(total / m_map.i64ViewSpan, 1000000));
        const quint64 off = m_map.i64ViewLeft > first ? m_map.i64ViewLeft - first : 0;
        pos = int(std::lround(double(off) / double(total) * maximum));
        if (pos == 0 && m_map.i64ViewLeft != 0)
            pos = 1;
        if (m_map.i64ViewLeft + m_map.i64ViewSpan >= m_session.lastSampleTime())
            pos = maximum;
        pos = qMin(pos, maximum);
    }
    if (h->maximum() != maximum || h->minimum() != 0 || h->pageStep() != 1 || h->value() != pos) {
        // Without the blocker the setters could emit valueChanged, and a mere refresh would look
        // like a user's scroll.
        const QSignalBlocker block(h);
        h->setMaximum(maximum);
        h->setMinimum(0);
        h->setPageStep(1);
        h->setSliderPosition(pos);
    }
    if (!fKeepState)
        h->setEnabled(maximum > 0);

    QScrollBar* v = m_rows.vScrollBar();
    // The rows' pitch as the row layout places them (height and a 2-pixel
    // gap), so that the 49 pixels past the last row stay free of it and the
    // last row can be scrolled clear of the corner buttons.
    int rows = 0;
    for (int i = 0; i < m_session.labels().count(); ++i)
        rows += m_session.labels().row(i).iHeight + 2;
    const int vmax = qMax(0, rows + 49 - (m_rows.labelArea()->height() - 1));
    if (v->minimum() != 0 || v->maximum() != vmax) {
        v->setMinimum(0);
        v->setMaximum(vmax);
    }
    if (!fKeepState) {
        v->setEnabled(vmax > 0);
        m_port.placeCornerButtons();
    }
}

void WaveformScrollBars::onHScrollBarDragged(int iValue) {
    const QScrollBar* h = m_rows.hScrollBar();
    if (m_session.sampleCount() == 0 || m_map.rcWave.width() <= 0 || m_map.i64ViewSpan == 0 ||
        m_map.i64DataEnd == 0 || h->maximum() <= 0)
        return;
    const quint64 first = m_session.firstSampleTime();
    const double span = m_map.i64DataEnd > first ? double(m_map.i64DataEnd - first) : 0;
    // With a maximum of 10 and data from 0 to 1000, value 5 gives 500. Value 10 gives the data
    // end, which clampLeft pulls back by half a span.
    const quint64 left = first + quint64(double(iValue) / h->maximum() * span);
    m_map.i64ViewLeft = clampLeft(qMax(left, first));
    m_map.fViewChanged = true;
    m_port.requestRepaint();
}

void WaveformScrollBars::onHScrollBarAction(int iAction) {
    const int W = m_map.rcWave.width();
    if (W <= 0)
        return;
    const qint64 first = qint64(m_session.firstSampleTime());
    const qint64 s = qint64(double(m_map.i64ViewSpan) / W * double(m_map.iPixelsPerDiv / 4 * 4));
    qint64 left = qint64(m_map.i64ViewLeft);
    // 1 to 6 are Qt's QAbstractSlider actions: single step, page step and jump to an end. Other
    // numbers just clamp the present edge again.
    switch (iAction) {
    case 1:
        left += s;
        break;
    case 2:
        left -= s;
        break;
    case 3:
        left += qint64(m_map.i64ViewSpan);
        break;
    case 4:
        left -= qint64(m_map.i64ViewSpan);
        break;
    case 5:
        left = first;
        break;
    case 6:
        left = qint64(m_map.i64DataEnd);
        break;
    default:
        break;
    }
    m_map.i64ViewLeft = clampLeft(quint64(qMax(left, first)));
    m_map.fViewChanged = true;
    m_port.requestRepaint();
}

void WaveformScrollBars::onVScrollTimer() {
    const QWidget* area = m_rows.labelArea();
    const int y = area->mapFromGlobal(QCursor::pos()).y();
    int step = 0;
    if (y < 0)
        step = -20;
    else if (y >= area->height())
        step = 20;
    QScrollBar* v = m_rows.vScrollBar();
    const int next = v->value() + step;
    // A step that would touch or pass an end is dropped whole: from 15, a step of -20 leaves the
    // bar at 15.
    if (step != 0 && next > v->minimum() && next < v->maximum())
        v->setValue(next);
}

void WaveformScrollBars::onVScroll(int iValue) {
    m_map.iVScrollOffset = iValue;
    m_rows.layoutRows();
}

void WaveformScrollBars::scrollRowsBy(int iNotches) {
    QScrollBar* bar = m_rows.vScrollBar();
    bar->setValue(qBound(bar->minimum(), bar->value() + 10 * iNotches, bar->maximum()));
    m_rows.layoutRows();
}
