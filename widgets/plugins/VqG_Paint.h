#pragma once
// Replays a plug-in's own recorder onto a painter, for the DrawIt export of a
// host that hands the plug-in its device context instead of a recorder.
#include "engine/plugins/VqG_Recorder.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <cstring>

class QColor;
class QPainter;

namespace vqplugin {

// What the recorder's records mean on a painter, for the plug-ins and the
// host's replay alike: a Windows pen style, a COLORREF, a select-pen record
// (its attached pen, when it is one, onto the painter), and the number of
// records to walk (the plug-in wrote the count: never past the table).
Qt::PenStyle penStyle(int windowsStyle);
QColor colourOf(uint32_t colorRef);
void selectPen(QPainter* painter, const VqG_Object& selectRecord);
int objectCount(const VqG_Recorder* rec);

// The glyph widths of characters 0..255 and the line height of the painter's font.
void measureFont(VqG_Recorder* rec, QPainter* painter);
// Draws the objects in order: pens, moves and lines, polylines, texts in the
// text colour, poly-polylines with a white pen of width 1. The painter's pen
// is restored at the end.
bool paintRecorder(VqG_Recorder* rec, QPainter* painter);

// Walks the records in order as every painter reads them: pen selections and
// the text colour are taken here; `draw` gets the rest through
// moveTo(x, y), lineTo(x, y), line(x1, y1, x2, y2), polyline(points, count)
// for each non-empty line (a poly-polyline's after polyPolylineStarts(), up to
// a negative count) and text(x, y, text).
template <typename Draw> void walkRecords(VqG_Recorder* rec, QPainter* painter, Draw& draw) {
    const int n = objectCount(rec);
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
            draw.moveTo(p->x, p->y);
            break;
        }
        case VQG_LINE_TO: {
            auto* p = reinterpret_cast<const VqG_Point*>(o);
            draw.lineTo(p->x, p->y);
            break;
        }
        case VQG_DRAW_LINE: {
            auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            draw.line(l->x1, l->y1, l->x2, l->y2);
            break;
        }
        case VQG_POLYLINE: {
            auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            if (p->count > 0 && p->points)
                draw.polyline(p->points, p->count);
            break;
        }
        case VQG_POLYPOLYLINE: {
            auto* p = reinterpret_cast<const VqG_PolyPolyline*>(o);
            if (p->lines <= 0 || !p->counts || !p->points)
                break;
            draw.polyPolylineStarts();
            const VqG_PointXY* pt = p->points;
            for (int k = 0; k < p->lines && p->counts[k] >= 0; ++k) {
                if (p->counts[k] > 0)
                    draw.polyline(pt, p->counts[k]);
                pt += p->counts[k];
            }
            break;
        }
        case VQG_TEXT_OUT: {
            auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            const int len = t->length < 0 ? 0 : t->length > VQG_TEXT_BYTES ? VQG_TEXT_BYTES : t->length;
            draw.text(t->x, t->y, QString::fromUtf8(t->text, int(strnlen(t->text, size_t(len)))));
            break;
        }
        case VQG_SET_TEXT_COLOR:
            rec->textColour = reinterpret_cast<const VqG_SetTextColor*>(o)->colour;
            break;
        default:
            break;
        }
    }
}

} // namespace vqplugin
