// The cursor bar of the waveform view (the flags and the intervals between
// cursors) and the time ruler.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/waveform/TimeBase.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRuler.h"
#include "widgets/waveform/WaveformHost.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

// Computes where cursor flags, interval labels and ruler labels go, and paints them with two
// painters, one for the background and one for the overlay. cursorFlags feeds both
// cursorIntervalLabels and drawCursorBar, and rulerLabels feeds drawTimeRuler, so geometry is
// worked out apart from painting. All of it reads the shared time mapping afresh on each call and
// keeps no results. Ruler times count from the trigger when there is a valid one, otherwise from
// 0.
WaveformRuler::WaveformRuler(WaveformArea* pView)
    : m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_map(pView->mapping()),
      m_pmCursorTag(QStringLiteral("://icon//res//CsrTag.png")) {}

QVector<WaveformRuler::CursorFlag> WaveformRuler::cursorFlags(int W) const {
    const int x0 = m_map.rcWave.left(), x1 = m_map.rcWave.right();
    int xs[kCursorCount];
    for (int j = 0; j < kCursorCount; ++j) {
        // Negative positions count as 0. The test against the left edge has to precede the
        // subtraction below, which is unsigned and would wrap. Cursors outside the view are pinned
        // to its left or right edge, where several may share one x.
        const quint64 t = quint64(qMax<qint64>(0, m_session.cursorInfo.i64Pos[j]));
        if (t < m_map.i64ViewLeft)
            xs[j] = x0;
        else if (m_map.i64ViewSpan == 0 || t - m_map.i64ViewLeft > m_map.i64ViewSpan)
            xs[j] = x1;
        else
            xs[j] = x0 + int(double(t - m_map.i64ViewLeft) * W / double(m_map.i64ViewSpan) + 0.99);
    }
    QVector<CursorFlag> out;
    for (int j = kCursorCount - 1; j >= 0; --j) {
        if (!m_session.cursorInfo.fShown[j])
            continue;
        // l counts the shown cursors at this x, and p those of them with a lower index. p == 0
        // therefore marks the one that gets the line and the letter.
        int l = 0, p = 0;
        for (int k = 0; k < kCursorCount; ++k)
            if (m_session.cursorInfo.fShown[k] && xs[k] == xs[j]) {
                ++l;
                if (k < j)
                    ++p;
            }
        int h = 0;
        if (p < 9) {
            const int v = qMin(l, 9);
            // Flags at one x are drawn over each other, highest index first, each shorter than the
            // one before, so a strip of each stays visible. Three cursors get heights 18, 12 and 6
            // for p = 2, 1 and 0. At most nine pieces share the 18 pixels; from p = 9 on the
            // height stays 0.
            h = l < 2 ? 18 : 18 + (2 * 9 * (p - v + 1)) / v;
        }
        out.append({j, xs[j], h, p == 0});
    }
    return out;
}

QVector<WaveformRuler::CursorIntervalLabel> WaveformRuler::cursorIntervalLabels(int W,
                                                                              const QFontMetrics& fm) const {
    QVector<CursorIntervalLabel> labels;
    QVector<QPair<quint64, int>> shown;
    for (const CursorFlag& f : cursorFlags(W))
        shown.append({quint64(qMax<qint64>(0, m_session.cursorInfo.i64Pos[f.iCursor])), f.x});
    // Sorted by time, so neighbours in the list are neighbours in time whatever their letters. The
    // times are not clamped to the view, so an interval to a cursor outside it still shows the
    // real difference.
    std::sort(shown.begin(), shown.end());
    const int B = m_map.rcHeader.bottom();
    // Between the flags' top and y 18, but never below the strip: the ruler's
    // labels begin right under it.
    const int top = qMin(B - 18, 18), bottom = qMin(qMax(B - 18, 18), B);
    const int minW = fm.horizontalAdvance(QStringLiteral("-0s-"));
    for (int k = 1; k < shown.size(); ++k) {
        const int xa = shown[k - 1].second, xb = shown[k].second;
        // This is exactly the width of the box built below, from xa + 7 to xb - 5 inclusive. The
        // test against minW spares formatting a text that could not fit anyway.
        const int room = xb - xa - 11;
        if (xa >= xb || room < minW)
            continue;
        const QString text = formatTime(double(shown[k].first - shown[k - 1].first), 3, false);
        if (room < fm.horizontalAdvance(text))
            continue;
        labels.append({QRect(QPoint(xa + 7, top), QPoint(xb - 5, bottom)), text});
    }
    return labels;
}

void WaveformRuler::drawCursorBar(QPainter* pBg, QPainter* pOv, int W) {
    const QColor back = m_port.widget().palette().color(QPalette::Window);
    pBg->fillRect(m_map.rcHeader, back);
    pOv->fillRect(QRect(m_map.rcHeader.left(), m_map.rcHeader.top(), m_map.rcHeader.width(), 19), back);
    const int B = m_map.rcHeader.bottom();
    pOv->setFont(m_state.fontSmall);
    for (const CursorFlag& f : cursorFlags(W)) {
        const int color = CURSOR_COLOR[f.iCursor];
        if (f.fLine) {
            pOv->setPen(labelColor(color));
            pOv->drawLine(f.x, m_map.rcRuler.top() - 2, f.x, m_map.rcWave.bottom());
        }
        if (f.iHeight > 0 && !m_pmCursorTag.isNull()) {
            const QPoint at(f.x - 4, B - 18);
            // XOR, AND, XOR with the same tag strip draws it through a mask: where the mask is
            // white the two XORs cancel and the background returns, where it is black only the tag
            // remains. The mask lies at y 288, right after sixteen strips of 18 rows. Changing the
            // order of the three steps breaks the effect.
            pOv->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            pOv->drawPixmap(at, m_pmCursorTag, QRect(0, 18 * color, 11, f.iHeight));
            pOv->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            pOv->drawPixmap(at, m_pmCursorTag, QRect(0, 288, 11, f.iHeight));
            pOv->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            pOv->drawPixmap(at, m_pmCursorTag, QRect(0, 18 * color, 11, f.iHeight));
            // Back to normal drawing, or the letter and the next cursor's line would be combined
            // with the background as well.
            pOv->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (f.fLine) {
            const int textColor = CURSOR_TEXT_COLOR[color & 15];
            pOv->setPen(labelColor(textColor));
            // B and D get a box two pixels wider, which moves the centred letter one pixel to the
            // right.
            const int right = (f.iCursor == 1 || f.iCursor == 3) ? f.x + 6 : f.x + 4;
            pOv->drawText(QRect(QPoint(f.x - 4, B - 18), QPoint(right, B - 1)),
                          Qt::AlignHCenter | Qt::AlignTop, QString(QChar('A' + f.iCursor)));
        }
    }
    if (getEnvSetting(18).toInt() != 0) {
        const QFontMetrics fm(pOv->font());
        for (const CursorIntervalLabel& l : cursorIntervalLabels(W, fm)) {
            const QRect& box = l.box;
            const int tw = fm.horizontalAdvance(l.text);
            pOv->setPen(QColor(120, 120, 120));
            pOv->drawText(box, Qt::AlignCenter, l.text);
            pOv->setPen(QColor(160, 160, 160));
            const int y = box.center().y();
            const int tl = box.center().x() - tw / 2, tr_ = tl + tw;
            const int L = box.left() + 1, R = box.right() - 1;
            pOv->drawLine(L, y, tl - 1, y);
            pOv->drawLine(tr_ + 1, y, R, y);
            // The arrowheads are drawn only if more than 5 pixels of line remain beside the text.
            if (tl - L > 5) {
                pOv->drawLine(L, y + 1, L + 2, y - 1);
                pOv->drawLine(L, y, L + 2, y + 2);
                pOv->drawLine(R, y, R - 2, y - 2);
                pOv->drawLine(R, y + 1, R - 2, y + 3);
            }
        }
    }
    // drawTimeRuler writes its labels with whatever pen the overlay painter holds, so the grey or
    // cursor colour must not be left behind.
    pOv->setPen(Qt::black);
}

QVector<WaveformRuler::RulerLabel> WaveformRuler::rulerLabels() const {
    QVector<RulerLabel> labels;
    const int x0 = m_map.rcWave.left(), x1 = m_map.rcWave.right();
    const int W = m_map.rcWave.width();
    const int h = m_map.rcRuler.height();
    // The label step f is rounded down to a multiple of 4 so that four tick steps m make up
    // exactly one label step: p = 50 gives m = 12 and f = 48. Below 4 pixels both are 0, and the
    // loops would not advance.
    const int p = m_map.iPixelsPerDiv, f = p / 4 * 4, m = p / 4;
    if (W <= 0 || f <= 0 || m <= 0)
        return labels;
    // Time per label step, multiplied before the division: at the deepest
    // zooms the span is shorter than the area is wide.
    const quint64 g = quint64((unsigned __int128)m_map.i64ViewSpan * unsigned(f) / unsigned(W));
    auto add = [&](int x, const QString& text) {
        labels.append({QRect(x - p / 2, m_map.rcRuler.top() + 1, p, h / 2), text});
    };
    auto text = [g](quint64 t) { return formatRulerTickTime(t, g); };
    const quint64 tT = m_session.i64TrigPos;
    if (m_session.fTrigValid && tT >= m_map.i64ViewLeft && tT <= m_map.i64ViewLeft + m_map.i64ViewSpan) {
        const int xT = x0 + int(double(tT - m_map.i64ViewLeft) * W / double(m_map.i64ViewSpan));
        for (int k = 0; xT + k * f <= x1; ++k)
            add(xT + k * f, text(quint64(k) * g));
        // Starts at 1 because the loop above has already placed the label at the trigger itself.
        for (int k = 1; xT - k * f >= x0; ++k)
            add(xT - k * f, QLatin1Char('-') + text(quint64(k) * g));
    } else {
        const quint64 ref = m_session.fTrigValid ? tT : 0;
        for (int k = 1; x0 + k * f <= x1; ++k) {
            const quint64 t = m_map.i64ViewLeft + quint64(k) * g;
            // The times are unsigned, so the smaller is subtracted from the larger and the sign is
            // written as text.
            add(x0 + k * f, t >= ref ? text(t - ref) : QLatin1Char('-') + text(ref - t));
        }
    }
    return labels;
}

void WaveformRuler::drawTimeRuler(QPainter* pBg, QPainter* pOv) {
    const int x0 = m_map.rcWave.left(), x1 = m_map.rcWave.right();
    const int W = m_map.rcWave.width();
    const int b = m_map.rcRuler.bottom() - 1, h = m_map.rcRuler.height();
    const int p = m_map.iPixelsPerDiv, f = p / 4 * 4, m = p / 4;
    pBg->fillRect(QRect(QPoint(m_map.rcRuler.left(), m_map.rcRuler.top() - 1),
                        QPoint(m_map.rcRuler.right() - 1, m_map.rcRuler.bottom() - 2)),
                  QColor(192, 192, 192));
    if (W <= 0 || f <= 0 || m <= 0)
        return;
    pOv->setFont(m_state.fontSmall);
    const bool gridLines = getEnvSetting(21).toInt() != 0;
    // Tick lengths by number modulo 4: long at 0, medium at 2, short at 1 and 3. For h = 42 that
    // is 14, 6, 8, 6. The long ones fall on the label positions, since four ticks make a label
    // step.
    const int tickFrom[4] = {h / 3, h / 7, h / 5, h / 7};
    auto tick = [&](int x, int number) {
        pBg->setPen(Qt::black);
        pBg->drawLine(x, b - tickFrom[number & 3], x, b);
    };
    for (const RulerLabel& l : rulerLabels()) {
        pOv->drawText(l.box, Qt::AlignCenter, l.text);
        if (gridLines) {
            // Undoes the x - p / 2 with which rulerLabels set the box, so the grid line runs
            // through the label's centre.
            const int x = l.box.left() + p / 2;
            pBg->setPen(WaveformArea::gridPen());
            pBg->drawLine(x, m_map.rcWave.top(), x, m_map.rcWave.bottom());
        }
    }

    const quint64 tT = m_session.i64TrigPos;
    if (m_session.fTrigValid && tT >= m_map.i64ViewLeft && tT <= m_map.i64ViewLeft + m_map.i64ViewSpan) {
        // The same formula as in rulerLabels; the two must stay alike or ticks and labels drift
        // apart.
        const int xT = x0 + int(double(tT - m_map.i64ViewLeft) * W / double(m_map.i64ViewSpan));
        for (int k = 0; xT + k * m <= x1; ++k)
            tick(xT + k * m, k);
        for (int k = 1; xT - k * m >= x0; ++k)
            tick(xT - k * m, k);
        const QPointF tri[3] = {QPointF(xT, b), QPointF(xT - 5, b - 5), QPointF(xT + 4, b - 4)};
        pBg->setPen(Qt::red);
        pBg->setBrush(Qt::red);
        pBg->drawPolygon(tri, 3);
        pBg->setBrush(Qt::NoBrush);
    } else {
        // Tick 0 stands at the left edge, although rulerLabels leaves that position without a
        // label.
        for (int k = 0; x0 + k * m <= x1; ++k)
            tick(x0 + k * m, k);
    }

    // A start time of 0 means there is none to show; otherwise it is in milliseconds since the
    // epoch.
    if (m_session.i64CaptureStartTime != 0) {
        pOv->setFont(m_state.fontMain);
        const QString acquired = WaveformArea::tr("Acquired: ") +
                                 QDateTime::fromMSecsSinceEpoch(qint64(m_session.i64CaptureStartTime))
                                     .toLocalTime()
                                     .toString("hh:mm:ss.zzz");
        pOv->drawText(m_port.acquiredRect(), Qt::AlignLeft | Qt::AlignVCenter, acquired);
    }
}
