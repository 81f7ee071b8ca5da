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
    default:
        return Qt::NoPen;
    }
}

QColor colourOf(uint32_t colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

void selectPen(QPainter* painter, const VqG_Object& selectRecord) {
    const VqG_Object* attached = selectRecord.attached;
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
        rec->glyphWidths[i] = uint8_t(w < 0 ? 0 : w > 255 ? 255 : w);
    }
    rec->fontHeight = fm.height();
}

bool paintRecorder(VqG_Recorder* rec, QPainter* painter) {
    if (!rec || !painter || !rec->objects)
        return false;
    const int n = objectCount(rec);
    const QPen saved = painter->pen();
    QPoint current;
    for (int i = 0; i < n; ++i) {
        const VqG_Object* o = rec->objects[i];
        if (!o)
            continue;
        switch (o->kind) {
        case VQG_SELECT_PEN:
            selectPen(painter, *o);
            break;
        case VQG_MOVE_TO: {
            auto* p = reinterpret_cast<const VqG_Point*>(o);
            current = QPoint(p->x, p->y);
            break;
        }
        case VQG_LINE_TO: {
            auto* p = reinterpret_cast<const VqG_Point*>(o);
            painter->drawLine(current, QPoint(p->x, p->y));
            current = QPoint(p->x, p->y);
            break;
        }
        case VQG_DRAW_LINE: {
            auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            painter->drawLine(l->x1, l->y1, l->x2, l->y2);
            current = QPoint(l->x2, l->y2);
            break;
        }
        case VQG_POLYLINE: {
            auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            if (p->count > 0 && p->points)
                painter->drawPolyline(polygon(p->points, p->count));
            break;
        }
        case VQG_POLYPOLYLINE: {
            auto* p = reinterpret_cast<const VqG_PolyPolyline*>(o);
            if (p->lines <= 0 || !p->counts || !p->points)
                break;
            painter->setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
            const VqG_PointXY* pt = p->points;
            for (int k = 0; k < p->lines && p->counts[k] >= 0; ++k) {
                if (p->counts[k] > 0)
                    painter->drawPolyline(polygon(pt, p->counts[k]));
                pt += p->counts[k];
            }
            break;
        }
        case VQG_TEXT_OUT: {
            auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            const int len = t->length < 0 ? 0 : t->length > VQG_TEXT_BYTES ? VQG_TEXT_BYTES : t->length;
            const QString text = QString::fromUtf8(t->text, int(strnlen(t->text, size_t(len))));
            const QPen pen = painter->pen();
            painter->setPen(colourOf(rec->textColour));
            painter->drawText(
                QRect(t->x, t->y, painter->fontMetrics().horizontalAdvance(text), rec->fontHeight),
                Qt::AlignLeft | Qt::AlignTop, text);
            painter->setPen(pen);
            break;
        }
        case VQG_SET_TEXT_COLOR:
            rec->textColour = reinterpret_cast<const VqG_SetTextColor*>(o)->colour;
            break;
        default:
            break;
        }
    }
    painter->setPen(saved);
    return true;
}

} // namespace vqplugin
