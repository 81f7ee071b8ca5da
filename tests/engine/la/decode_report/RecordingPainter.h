/*
 * Catches the calls of a QPainter so that tests can compare them as data. A painter opened on
 * RecordingDevice is given its RecordingEngine, which remembers the current pen and adds one
 * DrawOp per path, polygon or text, in drawing order. The list and the pen stay in the device
 * after the painter ends and are not cleared between painters, so a test that paints twice on one
 * device sees both drawings.
 */
#pragma once
// A paint device whose engine writes down what a painter draws (paths as
// point lists, polylines, texts, each with the pen in force), so drawings are
// checked by their calls rather than by pixels.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTextItem>

#include <vector>

struct DrawOp {
    enum Kind { Path, Polyline, Text } kind;
    QPolygon points; // path elements or polyline points
    QString text;
    QPointF at;
    QPen pen;
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming the full feature set makes QPainter pass paths and pens on as they are instead of
    // emulating them.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& st) override {
        // Qt reports state changes before the drawing that uses them, so the pen kept here is the
        // one for the next operation.
        if (st.state() & QPaintEngine::DirtyPen)
            pen = st.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override {
        DrawOp op{DrawOp::Path, {}, {}, {}, pen};
        // Coordinates are cut to whole numbers here, while the QPointF polygon below rounds them.
        for (int i = 0; i < path.elementCount(); ++i)
            op.points << QPoint(int(path.elementAt(i).x), int(path.elementAt(i).y));
        ops.push_back(op);
    }
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
        DrawOp op{mode == PolylineMode ? DrawOp::Polyline : DrawOp::Path, {}, {}, {}, pen};
        for (int i = 0; i < n; ++i)
            op.points << p[i].toPoint();
        ops.push_back(op);
    }
    void drawPolygon(const QPoint* p, int n, PolygonDrawMode mode) override {
        DrawOp op{mode == PolylineMode ? DrawOp::Polyline : DrawOp::Path, {}, {}, {}, pen};
        for (int i = 0; i < n; ++i)
            op.points << p[i];
        ops.push_back(op);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        ops.push_back(DrawOp{DrawOp::Text, {}, item.text(), p, pen});
    }
    Type type() const override { return QPaintEngine::User; }

    QPen pen;
    std::vector<DrawOp> ops;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1000;
        case PdmHeight:
            return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio as a fixed-point number, so 1 has to be multiplied by its
            // scale.
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 1;
        }
    }
    // Mutable because paintEngine is const but must hand out a pointer the painter can change.
    mutable RecordingEngine engine;
};
