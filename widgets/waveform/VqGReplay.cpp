/*
 * Runs one paint of a plug-in's own row: drawItQ records objects into a VqG_Recorder on the stack,
 * and replay then draws them with the view's painter. The recorder has to pass init before use and
 * release at the end, which frees the object table. Calls into the plug-in go through guarded, so
 * a C++ exception becomes a false result and an error text instead of leaving the paint.
 */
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

// Scales the distance from left, then shifts it. With left 100, scale 0.8 and offset -100, x = 350
// gives 250 * 0.8 - 100 + 100 = 200.
int correctX(int x, int left, double xScale, double xOffset) {
    return int(std::trunc(double(x - left) * xScale + xOffset + left));
}

// Returns true when f ran to its end. error may be null, in which case the exception is still
// swallowed but no text is kept.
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
    // Lines go as paths, the next path on from where the last ended, as a
    // current point does; polylines take the view's x correction.
    struct Paths {
        VqG_Recorder* rec;
        QPainter* painter;
        int left;
        double xScale, xOffset;
        QPainterPath path;
        QPolygon poly;
        void moveTo(int x, int y) { path.moveTo(x, y); }
        void lineTo(int x, int y) {
            path.lineTo(x, y);
            painter->drawPath(path);
            // Starts a fresh path at the end point, so the segment just drawn is not drawn again
            // with the next one.
            path = QPainterPath();
            path.moveTo(x, y);
        }
        void line(int x1, int y1, int x2, int y2) {
            path.moveTo(x1, y1);
            path.lineTo(x2, y2);
            painter->drawPath(path);
            path = QPainterPath();
        }
        void polyline(const VqG_PointXY* points, int count) {
            poly.resize(count);
            for (int k = 0; k < count; ++k)
                poly[k] = QPoint(correctX(points[k].x, left, xScale, xOffset), points[k].y);
            painter->drawPolyline(poly);
        }
        void polyPolylineStarts() {}
        void text(int x, int y, const QString& text) {
            painter->setPen(QPen(QBrush(vqplugin::colourOf(rec->textColour)), 1, Qt::SolidLine));
            const int w = painter->fontMetrics().horizontalAdvance(text);
            painter->drawText(QRect(x, y, w, rec->fontHeight), Qt::AlignLeft | Qt::AlignTop, text);
        }
    } paths{rec, painter, left, xScale, xOffset, QPainterPath(), QPolygon()};
    vqplugin::walkRecords(rec, painter, paths);
}

void clear(VqG_Recorder* rec) {
    const int n = vqplugin::objectCount(rec);
    for (int i = 0; i < n; ++i) {
        VqG_Object* o = rec->objects[i];
        // The slot is emptied before the object is destroyed, so the table never holds a pointer
        // to a destroyed object, even if destroy throws.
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
    // Turns the time range into whole samples and a correction for the part cut off. With 100 ps
    // per sample, from 1050 and to 1300, first is 10 and last 12; the scale is 200 / 250 = 0.8,
    // and in a width of 500 the offset is -(50 * 500 / 250) = -100. An empty or reversed range
    // gives scale 1 and offset 0.
    const quint64 first = from / ps;
    const quint64 last = first + span / ps;
    const double xScale = span ? double(span / ps * ps) / double(span) : 1.0;
    const double xOffset = span ? -std::trunc(double(from - first * ps) * width / double(span)) : 0.0;
    // A width of 0 still gives the plug-in a frame one pixel wide.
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
    // This call with null setting and frame is made even after the first one threw, hence guarded
    // stands left of the &&. The error pointer is passed on only if the first call succeeded, so
    // an earlier message is not overwritten. It has to come before release, which destroys the
    // recorded objects.
    ok = guarded([&] { drawItQ(nullptr, &rec, nullptr, 0, 0, 0); }, ok ? error : nullptr) && ok;
    release(&rec);
    return ok;
}

} // namespace vqg
