#include "widgets/waveform/VqGReplay.h"

#include "engine/plugins/VqG_Recorder.h"
#include "widgets/plugins/VqG_Paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace vqg {

namespace {

int correctX(int x, int left, double xScale, double xOffset) {
    return int(std::trunc(double(x - left) * xScale + xOffset + left));
}

template <typename F> bool guarded(F&& f, QString* error) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("Decoder Exception(") + QString::fromUtf8(e.what()) + QLatin1Char(')');
    } catch (...) {
        if (error)
            *error = QStringLiteral("Decoder Exception(Unknown)");
    }
    return false;
}

} // namespace

Qt::PenStyle penStyle(int windowsStyle) {
    return vqplugin::penStyle(windowsStyle);
}

bool init(VqG_Recorder* rec) {
    std::memset(rec, 0, sizeof *rec);
    rec->objects = static_cast<VqG_Object**>(std::calloc(1, VQG_TABLE_BYTES));
    if (!rec->objects)
        return false;
    rec->textColour = 0xFFFFFF;
    for (int& v : rec->lastLine)
        v = -1;
    std::memset(rec->glyphWidths, 8, sizeof rec->glyphWidths);
    rec->fontHeight = 18;
    return true;
}

void measureGlyphs(VqG_Recorder* rec, QPainter* painter) {
    vqplugin::measureFont(rec, painter);
}

void replay(VqG_Recorder* rec, QPainter* painter, int left, double xScale, double xOffset) {
    const int n = vqplugin::objectCount(rec);
    QPainterPath path;
    QPolygon poly;
    for (int i = 0; i < n; ++i) {
        const VqG_Object* o = rec->objects[i];
        if (!o)
            continue;
        switch (o->kind) {
        case VQG_SELECT_PEN:
            vqplugin::selectPen(painter, *o);
            break;
        case VQG_MOVE_TO: {
            auto* p = reinterpret_cast<const VqG_Point*>(o);
            path.moveTo(p->x, p->y);
            break;
        }
        case VQG_LINE_TO: {
            auto* p = reinterpret_cast<const VqG_Point*>(o);
            path.lineTo(p->x, p->y);
            painter->drawPath(path);
            // The next path goes on from here, as a current point does.
            path = QPainterPath();
            path.moveTo(p->x, p->y);
            break;
        }
        case VQG_DRAW_LINE: {
            auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
            path.moveTo(l->x1, l->y1);
            path.lineTo(l->x2, l->y2);
            painter->drawPath(path);
            path = QPainterPath();
            break;
        }
        case VQG_POLYLINE: {
            auto* p = reinterpret_cast<const VqG_Polyline*>(o);
            if (p->count <= 0 || !p->points)
                break;
            poly.resize(p->count);
            for (int k = 0; k < p->count; ++k)
                poly[k] = QPoint(correctX(p->points[k].x, left, xScale, xOffset), p->points[k].y);
            painter->drawPolyline(poly);
            break;
        }
        case VQG_POLYPOLYLINE: {
            auto* p = reinterpret_cast<const VqG_PolyPolyline*>(o);
            if (p->lines <= 0 || !p->counts || !p->points)
                break;
            const VqG_PointXY* pt = p->points;
            for (int k = 0; k < p->lines; ++k) {
                const int m = p->counts[k];
                if (m < 0)
                    break;
                poly.resize(m);
                for (int j = 0; j < m; ++j)
                    poly[j] = QPoint(correctX(pt[j].x, left, xScale, xOffset), pt[j].y);
                if (m > 0)
                    painter->drawPolyline(poly);
                pt += m;
            }
            break;
        }
        case VQG_TEXT_OUT: {
            auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            const int len = qBound(0, t->length, VQG_TEXT_BYTES);
            const QString text = QString::fromUtf8(t->text, int(strnlen(t->text, size_t(len))));
            painter->setPen(QPen(QBrush(vqplugin::colourOf(rec->textColour)), 1, Qt::SolidLine));
            const int w = painter->fontMetrics().horizontalAdvance(text);
            painter->drawText(QRect(t->x, t->y, w, rec->fontHeight), Qt::AlignLeft | Qt::AlignTop, text);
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

void clear(VqG_Recorder* rec) {
    const int n = vqplugin::objectCount(rec);
    for (int i = 0; i < n; ++i) {
        VqG_Object* o = rec->objects[i];
        rec->objects[i] = nullptr;
        if (o && o->ops && o->ops->destroy)
            guarded([&] { o->ops->destroy(o, 1); }, nullptr);
    }
    if (rec)
        rec->count = 0;
}

void release(VqG_Recorder* rec) {
    if (!rec)
        return;
    clear(rec);
    std::free(rec->objects);
    rec->objects = nullptr;
}

bool drawPluginItems(PFN_DrawItQ drawItQ, DecodeDataSetting* setting, QPainter* painter, int x, int y,
                     int width, int height, quint64 from, quint64 to, quint64 psPerSample,
                     quint32 resultCount, QString* error) {
    if (!drawItQ || !painter)
        return false;
    const quint64 ps = psPerSample ? psPerSample : 1;
    const quint64 span = to > from ? to - from : 0;
    const quint64 first = from / ps;
    const quint64 last = first + span / ps;
    const double xScale = span ? double(span / ps * ps) / double(span) : 1.0;
    const double xOffset = span ? -std::trunc(double(from - first * ps) * width / double(span)) : 0.0;
    const PluginRect frame = {x, y, width ? x + width : x + 1, y + height};

    VqG_Recorder rec;
    if (!init(&rec)) {
        if (error)
            *error = QStringLiteral("Out of memory");
        return false;
    }
    measureGlyphs(&rec, painter);
    bool ok = guarded(
        [&] { drawItQ(setting, &rec, &frame, qint64(first), qint64(last), qint32(resultCount)); }, error);
    if (ok) {
        painter->save();
        replay(&rec, painter, x, xScale, xOffset);
        painter->restore();
    }
    ok = guarded([&] { drawItQ(nullptr, &rec, nullptr, 0, 0, 0); }, ok ? error : nullptr) && ok;
    release(&rec);
    return ok;
}

} // namespace vqg
