#pragma once
// The acceleration curve of the X, Y and Z axes over time in a decode row:
// the samples of the axes' output registers gathered into the curve data
// file, read back and recorded as grid, curves, time labels, g scale and
// legend on the framework's drawing recorder.
#include "engine/plugins/VqG_Draw.h"

#include <cstdint>
#include <string>

class CGSensorDecoder;
struct DecodeDataSetting;
struct PluginRect;

namespace accmeter {

// One record of the curve data file, 24 bytes little-endian.
struct AccCurveSample {
    int64_t position;
    int32_t axis; // 0 X, 1 Y, 2 Z
    int32_t raw;  // (high << 8) + low as a signed 16-bit value
    int32_t fullScale;
    int32_t unused;
};
static_assert(sizeof(AccCurveSample) == 24, "curve record size");
constexpr int kCurveRecordSize = 24;

// The time label of a sample `difference` samples from the trigger.
void formatCurveTime(int64_t difference, int64_t sampleRate, char* text, int size);

// The curve of one draw call into `recorder`: nothing when the settings do
// not ask for it or there is nothing to draw. `screenWidth` bounds where the
// scale stands. False only without a decoder or context.
bool drawCurve(CGSensorDecoder* decoder, const DecodeDataSetting* context, const uint32_t* codes,
               const int64_t* positions, int64_t count, VqG_Recorder* recorder, const PluginRect& rect,
               int64_t first, int64_t last, const VqG_XScale& scale, int screenWidth);

} // namespace accmeter

// Draws what the curve data file holds; made for one draw call.
class CDigitalValueCurve {
public:
    explicit CDigitalValueCurve(const std::string& path) : m_path(path) {}
    virtual ~CDigitalValueCurve() = default;

    void setChipAndAxes(int chip, uint32_t axes) {
        m_chip = chip;
        m_axes = axes;
    }
    // False (nothing drawn) without the context's result arrays.
    bool setup(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
               VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale, int screenWidth);
    void drawGrid();
    void drawSamples();
    void drawScale();
    int32_t largestFullScale() const { return m_largest; }

private:
    std::string m_path;
    int m_chip = 0;
    uint32_t m_axes = 0;
    const DecodeDataSetting* m_context = nullptr;
    VqG_Recorder* m_rec = nullptr;
    const VqG_XScale* m_scale = nullptr;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int64_t m_first = 0, m_last = 0;
    int32_t m_plotHeight = 0, m_plotTop = 0;
    bool m_withScale = false;
    int32_t m_largest = 0, m_smallest = 0;
    int64_t m_sampleRate = 0;
    int m_screenWidth = 0;
    bool m_ready = false;
};
