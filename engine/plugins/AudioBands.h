#pragma once
// The two-band sample drawing of the PDM and I2S plug-ins: one band (mono) or
// two (left above right) with a scale grid, the traces, Max/Min texts and the
// value scale at the right edge. The plug-in picks the items and their values;
// this draws them at a sample width's scale.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Draw.h"

#include <cstdint>

namespace vqaudio {

// The grid of a sample width: 20, 24 and 32 bits have their own, every other
// width the 16-bit one.
struct BandScale {
    uint32_t mask;
    int lines;
    int64_t first; // the top line's value; the others `step` apart below it
    int64_t step;
};
const BandScale& bandScale(int width);

// The y offset inside a band of drawing height `drawHeight` (band height less
// 4) of value v at the width's scale: v is read as a signed number of the
// mask's width, the largest value near 0.
int32_t bandSampleToY(int64_t v, int width, int32_t drawHeight);

constexpr uint32_t kBandGridColour = 0x006000;
constexpr uint32_t kBandTraceColour = 0xA8FF30;
constexpr uint32_t kBandExtremeColour = 0x00FFFF;
constexpr uint32_t kBandScaleColour = 0xFFFFFF;
constexpr int64_t kBandNoMaximum = -17000000;
constexpr int64_t kBandNoMinimum = 17000000;

class AudioBands {
public:
    // Lays out the bands in `rect`; false without memory for the traces.
    bool begin(VqG_Recorder* rec, const PluginRect& rect, bool stereo, int width);
    // The grid lines of every band.
    void drawGrid();
    // A value of band 0 or 1 counted in that band's Max and Min.
    void track(int band, int64_t value) {
        if (value > m_max[band])
            m_max[band] = value;
        if (value < m_min[band])
            m_min[band] = value;
    }
    // A trace point of band 0 or 1 at x.
    void addPoint(int band, int32_t x, int64_t value);
    // The traces, the Max/Min texts and the scale labels divided by `gain`
    // (truncated), the band divider and the scale. False when an object could
    // not be recorded.
    bool finish(double gain);

    int32_t bandHeight() const { return m_h; }
    int32_t dividerY() const { return m_yL; }
    int32_t bandTop(int band) const { return band == 0 ? m_y0 : m_yL + 2; }
    int32_t sampleToY(int64_t value) const { return bandSampleToY(value, m_width, m_h - 4); }

private:
    void text(int32_t x, int32_t y, const char* format, int64_t value, double gain);
    void drawScale(double gain);

    VqG_Recorder* m_rec = nullptr;
    PluginRect m_rect = {};
    bool m_stereo = false;
    int m_width = 16;
    int32_t m_h = 0, m_y0 = 0, m_yL = 0;
    VqG_PointList m_lists[2];
    int64_t m_max[2] = {kBandNoMaximum, kBandNoMaximum};
    int64_t m_min[2] = {kBandNoMinimum, kBandNoMinimum};
    VqG_CPen m_gridPen = {}, m_tracePen = {}, m_scalePen = {};
    bool m_ok = true;
};

} // namespace vqaudio
