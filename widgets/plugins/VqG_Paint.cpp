/*
 * Replays a recorder's object table onto a QPainter and measures the painter's font into the
 * recorder. paintRecorder() hands each record's effect to a local Lines object through
 * walkRecords(), while pen selections and text colour act directly on the painter and the
 * recorder. Text boxes take their height from rec->fontHeight, which measureFont() fills and
 * paintRecorder() does not, so it has to be set beforehand.
 */
#include "widgets/plugins/VqG_Paint.h"
#include "engine/plugins/VqG_Recorder.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <cstring>

namespace vqplugin {

Qt::PenStyle penStyle(int windowsStyle) {
    switch (windowsStyle) {
    case VQG_PS_SOLID:
        return Qt::SolidLine;
    case VQG_PS_DASH:
        return Qt::DashLine;
    case VQG_PS_DOT:
        return Qt::DotLine;
    case VQG_PS_DASHDOT:
        return Qt::DashDotLine;
    case VQG_PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    // An unknown style gives no pen, so lines drawn under it leave no mark.
    default:
        return Qt::NoPen;
    }
}

// Red sits in the low byte: 0x00FF8040 gives red 64, green 128, blue 255.
QColor colourOf(uint32_t colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

void selectPen(QPainter* painter, const VqG_Object& selectRecord) {
    const VqG_Object* attached = selectRecord.attached;
    // The kind has to be checked before the cast below, since only a pen object has the VqG_CPen
    // layout. Otherwise the current pen stays.
    if (!attached || attached->kind != VQG_PEN)
        return;
    const auto* pen = reinterpret_cast<const VqG_CPen*>(attached);
    painter->setPen(QPen(QBrush(QColor(pen->red, pen->green, pen->blue)), pen->width, penStyle(pen->style)));
}

int objectCount(const VqG_Recorder* rec) {
    if (!rec || !rec->objects || rec->count <= 0)
        return 0;
    return rec->count > int(VQG_MAX_OBJECTS) ? int(VQG_MAX_OBJECTS) : rec->count;
}

namespace {

QPolygon polygon(const VqG_PointXY* points, int count) {
    QPolygon poly(count);
    for (int k = 0; k < count; ++k)
        poly[k] = QPoint(points[k].x, points[k].y);
    return poly;
}

} // namespace

void measureFont(VqG_Recorder* rec, QPainter* painter) {
    if (!rec || !painter)
        return;
    const QFontMetrics fm(painter->font());
    for (int i = 0; i < 256; ++i) {
        const int w = fm.horizontalAdvance(QChar(i));
        // Each width is stored in one byte, so an advance of 300 is kept as 255.
        rec->glyphWidths[i] = uint8_t(w < 0 ? 0 : w > 255 ? 255 : w);
    }
    rec->fontHeight = fm.height();
}

bool paintRecorder(VqG_Recorder* rec, QPainter* painter) {
    if (!rec || !painter || !rec->objects)
        return false;
    struct Lines {
        VqG_Recorder* rec;
        QPainter* painter;
        QPoint current;
        void moveTo(int x, int y) { current = QPoint(x, y); }
        void lineTo(int x, int y) {
            painter->drawLine(current, QPoint(x, y));
            current = QPoint(x, y);
        }
        // Moves the current point as well, so a following lineTo() continues from the end of this
        // line. Polylines leave the point alone.
        void line(int x1, int y1, int x2, int y2) {
            painter->drawLine(x1, y1, x2, y2);
            current = QPoint(x2, y2);
        }
        void polyline(const VqG_PointXY* points, int count) { painter->drawPolyline(polygon(points, count)); }
        // This pen stays in force for later records until the next pen selection.
        void polyPolylineStarts() { painter->setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine)); }
        void text(int x, int y, const QString& text) {
            // drawText() takes its colour from the pen, so the selected pen is put aside and
            // restored for the lines that follow.
            const QPen pen = painter->pen();
            painter->setPen(colourOf(rec->textColour));
            painter->drawText(QRect(x, y, painter->fontMetrics().horizontalAdvance(text), rec->fontHeight),
                              Qt::AlignLeft | Qt::AlignTop, text);
            painter->setPen(pen);
        }
    } lines{rec, painter, QPoint()};
    const QPen saved = painter->pen();
    walkRecords(rec, painter, lines);
    painter->setPen(saved);
    return true;
}

} // namespace vqplugin
