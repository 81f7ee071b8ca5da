// The frame painter of the waveform view: background, row stripes, rows,
// column titles, the time ruler and the time-per-division caption, the
// highlight shading; column-edge drags and entering and leaving the view.
#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/FontSettings.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/TimeBase.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformRuler.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformReadout.h"
#include "widgets/waveform/WaveformNotes.h"
#include "ui_WaveformArea.h"

#include <QAction>
#include <QDateTime>
#include <QPainter>
#include <QScrollBar>

namespace {
// The order matches the indexes 0 to 3 of fInfoShown, rcInfo and rcInfoStrip, so it decides which
// title goes with which column. QT_TRANSLATE_NOOP just marks the texts for extraction; tr()
// translates them when they are drawn.
const char* const kColumnTitles[4] = {
    QT_TRANSLATE_NOOP("WaveformArea", "Channel"), QT_TRANSLATE_NOOP("WaveformArea", "Value"),
    QT_TRANSLATE_NOOP("WaveformArea", "Trigger"), QT_TRANSLATE_NOOP("WaveformArea", "Activity")};
} // namespace

// Opens one painter per image for a single frame. Both are locals, so painting on the images ends
// when the method returns.
void WaveformArea::drawLayers(QImage& background, QImage& overlay) {
    QPainter bg(&background);
    QPainter ov(&overlay);
    drawWaveformLayers(&bg, &ov);
}

// Paints one frame back to front: stripes, rows, info columns, strips, highlight, notes, ruler,
// caption, titles, then the rubber band, the readouts and the frame. fPainting is set for the
// whole run and cleared at the very end, so an early return added in between would leave it set.
void WaveformArea::drawWaveformLayers(QPainter* pBg, QPainter* pOv) {
    m_map.fPainting = true;
    const bool frozen = m_map.fFrozen;
    const QColor back = m_fEmbedded ? QColor(203, 230, 230) : QColor(200, 229, 255);
    if (!frozen)
        onDataUpdate();
    pOv->setFont(getFontSetting(FONT_PERIOD_AND_VALUE));

    const int vw = m_map.rcVScroll.isValid() ? m_map.rcVScroll.width() : 0;
    const int hb = m_map.rcHScroll.isValid() ? m_map.rcHScroll.height() : 0;
    pBg->fillRect(rect(), back);
    // Both corner points are inclusive, hence the 2: with a width of 800 and a 16-pixel scroll bar
    // the black ends at x = 782, which leaves 17 columns in the back colour.
    pBg->fillRect(QRect(QPoint(0, 0), QPoint(width() - vw - 2, height() - hb - 2)), Qt::black);
    pOv->setClipRect(QRect(QPoint(0, m_map.rcLabel.top()), QPoint(width() - 1, m_map.rcLabel.bottom())));

    const int x0 = m_map.rcWave.left(), x1 = m_map.rcWave.right(), y0 = m_map.rcWave.top();
    const int W = m_map.rcWave.width();
    const int bandBottom = m_map.rcRowBand.bottom();
    // Row stripes of all 250 slots.
    int y = y0 - m_map.iVScrollOffset;
    for (int i = 0; i < LaLabelTable::kMaxLabels && y < bandBottom; ++i) {
        const int h = qMax(0, m_pSession->labels().records()[i].iHeight);
        // A slot fills h lines and the next begins one line further on. With y0 = 40, a scroll
        // offset of 30 and heights of 20, slot 0 covers 10 to 29 and is skipped, while slot 1
        // covers 31 to 50 and is drawn.
        if (y + h - 1 >= y0)
            pBg->fillRect(QRect(x0, y, W, h), (i & 1) ? QColor(64, 64, 64) : QColor(Qt::black));
        y += h + 1;
    }
    // Rows.
    y = y0 - m_map.iVScrollOffset;
    // Repeats the walk of the stripe loop with the same start and the same h + 1 step; if one
    // changes without the other, traces slide off their stripes.
    for (int i = 0; i < m_pSession->labels().count() && y < bandBottom; ++i) {
        const CHINFO& r = m_pSession->labels().row(i);
        const int h = r.iHeight;
        if (y + h - 1 >= y0) {
            if (rowHasData(r, i)) {
                pOv->setPen(labelColor(r.iColorIdx));
                pBg->setClipRect(QRect(QPoint(x0, y), QPoint(x1, y + h - 2)));
                switch (r.iLabelType) {
                case LABEL_CHANNEL:
                    // 3 is the least height that leaves a line to draw in, because h - 2 is passed
                    // on.
                    if (W > 0 && h >= 3 && m_map.i64LastVisible >= m_map.i64FirstVisible && r.piChList &&
                        r.iChCount > 0)
                        m_pRowPainter->drawChannelTrace(pBg, pOv, r, x0, y, W, h - 2, 0);
                    break;
                case LABEL_BUS:
                    if (r.dwFlags & CHF_EXPANDED)
                        m_pRowPainter->drawExpandedBusRow(pBg, pOv, r, x0, y, W, h - 2);
                    else
                        m_pRowPainter->drawBusRow(pBg, pOv, r, x0, y, W, h - 2);
                    break;
                case LABEL_PROTOCOL:
                    if (r.dwFlags & CHF_EXPANDED)
                        m_pRowPainter->drawExpandedDecodeRow(pBg, pOv, r, x0, y, W, h - 2, i);
                    else
                        m_pRowPainter->drawDecodeRow(pBg, pOv, r, x0, y, W, h - 2, i);
                    break;
                case LABEL_EXT_SCOPE:
                    m_pScopeRows->drawScopeRow(pBg, pOv, r, x0, y, W, h - 2);
                    break;
                default: // stacked scope rows come with the stacked scope
                    break;
                }
                // Without this the clip of the last row drawn would also cut off the columns and
                // strips painted further down.
                pBg->setClipping(false);
            } else if (!m_map.fFrozen && sampleCount() > 0 && !isScopeKind(r.iLabelType)) {
                pOv->setPen(labelColor(r.iColorIdx));
                if (r.iLabelType == LABEL_PROTOCOL && !m_pSession->labels().decoder(i))
                    m_pRowPainter->drawDecodeRow(pBg, pOv, r, x0, y, W, h - 2, i); // not decoded yet
                else
                    m_pRowPainter->drawUnavailableRow(pBg, pOv, r, x0, y, W, h - 2);
            }
        }
        y += h + 1;
    }

    m_pInfoColumns->drawChannelColumn(pBg, pOv);
    m_pInfoColumns->drawValueColumn(pBg, pOv);
    m_pInfoColumns->drawTriggerColumn(pBg, pOv);
    m_pInfoColumns->drawActivityColumn(pBg, pOv);

    // Strips after the columns and the column-title line.
    pBg->fillRect(m_map.rcLabelStrip, back);
    for (int k = 0; k < 4; ++k)
        if (m_map.fInfoShown[k])
            pBg->fillRect(m_map.rcInfoStrip[k], back);
    if (m_map.rcHScroll.isValid()) {
        pBg->fillRect(QRect(QPoint(0, m_map.rcHScroll.top()),
                            QPoint(m_map.rcHScroll.left() - 1, m_map.rcHScroll.bottom())),
                      back);
        pBg->setPen(Qt::black);
        pBg->drawLine(0, m_map.rcHScroll.top() - 1, width() - 1, m_map.rcHScroll.top() - 1);
    }

    // Highlight: darken all but a 100-pixel band around the highlighted time.
    if (!frozen && m_state.fHighlightShown && sampleCount() > 0 && m_state.i64HighlightTS >= m_map.i64ViewLeft &&
        m_map.i64ViewSpan > 0) {
        // The >= test above keeps the subtraction from going below zero, and double avoids an
        // overflow in the product. With a left edge of 1000, a span of 2000, W = 800 and a
        // highlight at 1500, xh is x0 + 200, so x0 + 150 to x0 + 249 stays unshaded.
        const int xh = x0 + int(double(m_state.i64HighlightTS - m_map.i64ViewLeft) * W / double(m_map.i64ViewSpan));
        // XOR with 50 turns black into 50 and the stripe grey 64 into 114. The mode has to go back
        // to SourceOver afterwards, since the outer frame is drawn with the same painter.
        pBg->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor mask(50, 50, 50);
        const int leftEnd = qMax(x0, xh - 50) - 1;
        if (leftEnd >= x0)
            pBg->fillRect(QRect(QPoint(x0, m_map.rcWave.top()), QPoint(leftEnd, m_map.rcWave.bottom())),
                          mask);
        const int rightStart = qMin(x0 + W, xh + 50);
        if (rightStart <= x1)
            pBg->fillRect(QRect(QPoint(rightStart, m_map.rcWave.top()), QPoint(x1, m_map.rcWave.bottom())),
                          mask);
        pBg->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!frozen && sampleCount() > 0) {
        pBg->save();
        pBg->setClipRect(m_map.rcWave);
        m_pNotes->drawNoteAnchors(pBg, x0, y0, W, m_map.rcWave.height(), m_map.i64ViewLeft,
                                  m_map.i64ViewLeft + m_map.i64ViewSpan, -m_map.iVScrollOffset);
        pBg->restore();
    }

    // Ends the row clip, so that the ruler, caption and titles are not held to the height of the
    // label column.
    pOv->setClipping(false);
    pOv->setPen(Qt::black);
    m_pRuler->drawCursorBar(pBg, pOv, W);
    m_pRuler->drawTimeRuler(pBg, pOv);

    // Time-per-division caption with its menu indicator.
    pOv->setFont(m_state.fontMain);
    const QString caption =
        tr("Time/Div = ") +
        formatRulerTime(TimeDivTable[qBound(0, m_map.iTimeDivIdx, kTimeDivCount - 1)], false, false, false);
    const int L = m_map.rcLabel.left();
    pOv->drawText(QRect(QPoint(L, m_map.rcHeader.top()), QPoint(x0 - 1, m_map.rcHeader.bottom())),
                  Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (!frozen) {
        const int w = pOv->fontMetrics().horizontalAdvance(caption);
        const int R = m_map.rcRuler.top();
        const QPointF tri[3] = {QPointF(L + w + 6, R - 6), QPointF(L + w + 6, R), QPointF(L + w, R)};
        pOv->setBrush(Qt::black);
        pOv->setPen(Qt::black);
        pOv->drawPolygon(tri, 3);
        pOv->setBrush(Qt::NoBrush);
    }

    // Column titles.
    pOv->setPen(isEnabled() ? QColor(Qt::black) : QColor(160, 160, 164));
    // The titles share the height of the horizontal scroll bar, so without a valid scroll bar
    // rectangle none are drawn.
    if (m_map.rcHScroll.isValid()) {
        const int top = m_map.rcHScroll.top(), bottom = m_map.rcHScroll.bottom();
        auto title = [&](const QRect& col, const QString& text) {
            pOv->drawText(QRect(QPoint(col.left() + 5, top), QPoint(col.right() + 5, bottom)),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        title(m_map.rcLabel, tr("Label"));
        for (int k = 0; k < 4; ++k)
            if (m_map.fInfoShown[k])
                title(m_map.rcInfo[k], tr(kColumnTitles[k]));
    }

    m_pNotes->drawRubberBand(pBg);
    m_pReadout->drawRangeMeasurement(pBg, pOv);
    m_pReadout->drawMouseReadout(pOv);

    pBg->setPen(QColor(140, 140, 140));
    pBg->setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect reach one pixel past the given size, so 1 is taken off to
    // keep the right and bottom edges visible.
    pBg->drawRect(QRect(0, 0, width() - 1, height() - 1));
    m_map.fPainting = false;
}

// Column -1 is the label column and 0 to 3 are the info columns; another index changes nothing and
// skips the relayout.
void WaveformArea::dragColumnEdge(int iColumn, int dx) {
    if (iColumn == -1) {
        m_map.iLabelWidth = qBound(75, m_map.iLabelWidth + dx, 500);
        m_rows.setLabelWidth(m_map.iLabelWidth, m_map.rcLabel);
    } else if (iColumn >= 0 && iColumn < 4) {
        // The label width is clamped at its low end, but here a result under 35 is dropped and the
        // old width stays: 60 with dx = -30 stays 60, while 240 with dx = 30 becomes 250.
        const int w = m_map.iInfoWidth[iColumn] + dx;
        if (w > 250)
            m_map.iInfoWidth[iColumn] = 250;
        else if (w >= 35)
            m_map.iInfoWidth[iColumn] = w;
    } else {
        return;
    }
    relayout(true);
    update();
}

void WaveformArea::enterEvent(QEvent* event) {
    if (!m_map.fFrozen)
        setMouseTracking(true);
    QWidget::enterEvent(event);
}

void WaveformArea::leaveEvent(QEvent* event) {
    if (m_pInput->iDragCursor < 0)
        unsetCursor();
    // With this attribute set, Qt passes mouse events over the scroll bar to what lies beneath it.
    ui->wdHScrollBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(false);
    QWidget::leaveEvent(event);
}
