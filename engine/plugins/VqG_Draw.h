#pragma once
// What a plug-in's drawing code builds its recordings from: the min/max point
// list of a trace, the sample-to-pixel scale of a drawn span and a polyline
// recorded without repeated points (the context copy a drawing walks is
// cloneContext of Gen2Util.h).
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>

// Points of a trace kept per x column: first, highest, lowest and last y, so
// a span of many items per pixel draws as one vertical stroke.
class VqG_PointList {
public:
    VqG_PointList() = default;
    ~VqG_PointList() { destroy(); }
    VqG_PointList(const VqG_PointList&) = delete;
    VqG_PointList& operator=(const VqG_PointList&) = delete;

    // Room for n columns (4n + 16 points); false without memory.
    bool init(int32_t n);
    void destroy();
    // A point on the column at x: merged into the newest column when it has
    // this x, else a new column of four equal points. A column past the room
    // of init() is dropped.
    void addPoint(int32_t x, int32_t y);
    int32_t count() const { return m_count; }
    const VqG_PointXY* points() const { return m_points; }
    const VqG_PointXY* pointAt(int32_t i) const { return m_points + i; }

private:
    VqG_PointXY* m_points = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

// Sample positions to pixels for one drawing.
struct VqG_XScale {
    double scale = 0;
    int64_t origin = 0;
    int32_t x0 = 0;
    bool linear = false;

    // scale = width / (last - first), the difference taken as unsigned; nothing
    // changes when first equals last.
    void set(int64_t first, int64_t last, int32_t left, int32_t width);
    // A power-of-two scale (2^k pixels a sample, or 1 / 2^e); returns the
    // pixels a sample (1 when a sample is under one pixel, width for an empty span).
    int32_t setPow2(int64_t first, int64_t last, int32_t left, int32_t width);
    // (position - origin) * scale + x0, truncated and held within int32
    // (inline: drawings call it for every item of a span).
    int32_t sampleToX(int64_t position) const {
        const double x = double(position - origin) * scale + double(x0);
        if (!(x > -2147483648.0))
            return INT32_MIN;
        if (x >= 2147483647.0)
            return INT32_MAX;
        return int32_t(x); // truncated toward zero
    }
    double factor() const { return scale; }
    // Set by set() (drawing for the host's painter), cleared by setPow2()
    // (drawing onto a device context): it picks the trace palette.
    bool hostPainterMode() const { return linear; }
};

// The scale every drawing of this module shares: the framework is linked into
// each plug-in module, so each has its own. Drawing calls come from the host's
// GUI thread only, never overlapping.
VqG_XScale& VqG_ModuleScale();

// A pen the caller keeps (on its stack): kind VQG_PEN and the three values.
void VqG_SetPen(VqG_CPen* pen, int32_t style, int32_t width, uint32_t colour);
// Makes the pen the recorder's current one and records its selection; a pen
// of another kind is made current without a record, a null pen changes
// nothing. The recorder keeps the pen's values in its first word, never the
// pointer: the caller may reuse its pen, or return, at once. Returns a copy of
// the pen that was current before (kind 0: none), which selected again
// restores it.
VqG_CPen VqG_SelectPen(VqG_Recorder* rec, const VqG_CPen* pen);

// Records the lines as one poly-polyline, each line dropping every point equal
// to the one kept before it (a line's first point is compared with (-1, -1)),
// at most 32768 points and 16384 lines kept. 1 when recorded.
int32_t VqG_AddPolyPolyline(VqG_Recorder* rec, const VqG_PointXY* points, const int32_t* counts,
                            int32_t lines);

// Trace colour (0x00BBGGRR) of palette entry index: light colours for the
// host's dark waveform background, the 16 standard colours on a device
// context; an index outside 0..15 gives entry 0.
uint32_t waveformPaletteColour(int32_t index, bool hostPainterMode);

// Records the points as one polyline, every point equal to the one kept
// before it dropped (the first is compared with (-1, -1)) and at most 32768
// points kept. 1 when recorded.
int32_t VqG_AddPolyline(VqG_Recorder* rec, const VqG_PointXY* points, int32_t count);
