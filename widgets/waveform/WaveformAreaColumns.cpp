// The cursor bar of the waveform view: the flags and the intervals between cursors.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformHost.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

// Works out where each shown cursor's flag sits in the strip above the waveform, derives the
// labels between neighbouring flags and paints both. cursorFlags turns cursor times into pixel
// columns and splits the flag height among cursors that share a column; cursorIntervalLabels sorts
// those flags by time, and drawCursorBar calls both with the same width so that flags and
// intervals line up. Flags come out from the highest cursor index to the lowest, and the painting
// relies on that order.
QVector<WaveformArea::CursorFlag> WaveformArea::cursorFlags(int W) const {
    const int x0 = rcWave.left(), x1 = rcWave.right();
    int xs[kCursorCount];
    for (int j = 0; j < kCursorCount; ++j) {
        const quint64 t = quint64(qMax<qint64>(0, cursorInfo.i64Pos[j]));
        if (t < i64ViewLeft)
            xs[j] = x0;
        else if (i64ViewSpan == 0 || t - i64ViewLeft > i64ViewSpan)
            xs[j] = x1;
        else
            xs[j] = x0 + int(double(t - i64ViewLeft) * W / double(i64ViewSpan) + 0.99);
    }
    QVector<CursorFlag> out;
    for (int j = kCursorCount - 1; j >= 0; --j) {
        if (!cursorInfo.fShown[j])
            continue;
        int l = 0, p = 0;
        for (int k = 0; k < kCursorCount; ++k)
            if (cursorInfo.fShown[k] && xs[k] == xs[j]) {
                ++l;
                if (k < j)
                    ++p;
            }
        // Cursors on one column share the 18 pixels as bands. With three of them, p = 0, 1 and 2
        // give heights 6, 12 and 18; the tallest is drawn first and the shorter ones then cover
        // its top. With p of 9 or more the height stays 0 and no tag is drawn.
        int h = 0;
        if (p < 9) {
            const int v = qMin(l, 9);
            h = l < 2 ? 18 : 18 + (2 * 9 * (p - v + 1)) / v;
        }
        out.append({j, xs[j], h, p == 0});
    }
    return out;
}

QVector<WaveformArea::CursorIntervalLabel> WaveformArea::cursorIntervalLabels(int W,
                                                                              const QFontMetrics& fm) const {
    QVector<CursorIntervalLabel> labels;
    QVector<QPair<quint64, int>> shown;
    for (const CursorFlag& f : cursorFlags(W))
        shown.append({quint64(qMax<qint64>(0, cursorInfo.i64Pos[f.iCursor])), f.x});
    // Sorted by time, so the unsigned difference of two neighbours can't wrap.
    std::sort(shown.begin(), shown.end());
    const int B = rcHeader.bottom();
    // Between the flags' top and y 18, but never below the strip: the ruler's
    // labels begin right under it.
    const int top = qMin(B - 18, 18), bottom = qMin(qMax(B - 18, 18), B);
    const int minW = fm.horizontalAdvance(QStringLiteral("-0s-"));
    for (int k = 1; k < shown.size(); ++k) {
        const int xa = shown[k - 1].second, xb = shown[k].second;
        // Exactly the width of the box made below: with flags at 100 and 200 the box runs from 107
        // to 195, which is 89 pixels.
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

void WaveformArea::drawCursorBar(QPainter* pBg, QPainter* pOv, int W) {
    const QColor back = palette().color(QPalette::Window);
    pBg->fillRect(rcHeader, back);
    pOv->fillRect(QRect(rcHeader.left(), rcHeader.top(), rcHeader.width(), 19), back);
    const int B = rcHeader.bottom();
    pOv->setFont(fontSmall);
    for (const CursorFlag& f : cursorFlags(W)) {
        const int color = CURSOR_COLOR[f.iCursor];
        if (f.fLine) {
            pOv->setPen(labelColor(color));
            pOv->drawLine(f.x, rcRuler.top() - 2, f.x, rcWave.bottom());
        }
        if (f.iHeight > 0 && !pmCursorTag.isNull()) {
            const QPoint at(f.x - 4, B - 18);
            // XOR, AND, XOR with a mask cuts out the tag: where the mask bits are set the two XORs
            // cancel and the old pixels return, where they are clear the tag's own pixels remain.
            // The mask starts at row 288, below sixteen tags of 18 rows.
            pOv->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            pOv->drawPixmap(at, pmCursorTag, QRect(0, 18 * color, 11, f.iHeight));
            pOv->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            pOv->drawPixmap(at, pmCursorTag, QRect(0, 288, 11, f.iHeight));
            pOv->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            pOv->drawPixmap(at, pmCursorTag, QRect(0, 18 * color, 11, f.iHeight));
            pOv->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (f.fLine) {
            const int textColor = CURSOR_TEXT_COLOR[color & 15];
            pOv->setPen(labelColor(textColor));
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
            // Arrowheads are left out when the line beside the text is too short for them.
            if (tl - L > 5) {
                pOv->drawLine(L, y + 1, L + 2, y - 1);
                pOv->drawLine(L, y, L + 2, y + 2);
                pOv->drawLine(R, y, R - 2, y - 2);
                pOv->drawLine(R, y + 1, R - 2, y + 3);
            }
        }
    }
    pOv->setPen(Qt::black);
}
