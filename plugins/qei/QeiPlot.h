#pragma once
// The chart the quadrature-encoder decoder draws in its decode row: a grid,
// the speed curve (in index mode in the lower half, the angle curve above
// it), time labels along the bottom and value axes along the right edge,
// recorded as drawing primitives.
#include "engine/plugins/VqG_Draw.h"

#include <cstdint>

struct DecodeDataSetting;
struct PluginRect;

class QeiPlot {
public:
    // Draws items [0, n) of the codes and positions over [from, to]; false
    // when the recorder took no more or a point list could not be made.
    bool draw(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions, int64_t n,
              VqG_Recorder* recorder, const PluginRect& rect, int64_t from, int64_t to,
              const VqG_XScale& scale);

    // The largest speed (rpm) of the period codes; 0 when none gives one.
    static int32_t maximumSpeed(const DecodeDataSetting* context, const uint32_t* codes, int64_t n);

private:
    struct Pen {
        int32_t width = 0;
        uint32_t colour = 0;
        bool set = false;
    };
    // Records a solid pen; returns the one before it.
    Pen selectPen(int32_t width, uint32_t colour);
    void restorePen(const Pen& pen);
    void text(int32_t x, int32_t y, const char* s, int32_t length);
    int32_t speedY(int32_t speed, int32_t y0, int32_t y1) const;

    void drawGrid();
    void drawCurves();
    // The first position after p whose pixel lies right of column x (p's).
    int64_t columnEnd(int64_t p, int32_t x) const;
    void drawAxes();
    // `count` labels from `max` down by max / divisor, `step` apart from
    // `first`, with four minor ticks `minor` apart.
    void drawSpeedAxis(int count, int32_t divisor, int32_t minor, int32_t first);

    const DecodeDataSetting* m_context = nullptr;
    const uint32_t* m_codes = nullptr;
    const int64_t* m_positions = nullptr;
    int64_t m_n = 0;
    VqG_Recorder* m_rec = nullptr;
    const VqG_XScale* m_scale = nullptr;
    int32_t m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    int64_t m_from = 0, m_to = 0;
    int32_t m_height = 0; // plot height H
    int32_t m_step = 0;   // H / 10
    int32_t m_y0 = 0, m_y5 = 0, m_y10 = 0;
    bool m_axes = false;
    bool m_index = false;
    int32_t m_max = 0;
    int m_angleColour = 0, m_speedColour = 0;
    Pen m_pen;
    bool m_ok = true;
    VqG_PointList m_angle;
    VqG_PointList m_speed;
};
