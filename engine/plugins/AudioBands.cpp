/*
 * Records the grid, traces, texts and value scale of one or two stacked sample bands on a
 * VqG_Recorder. begin sets the geometry, pens and extremes that the other methods use. The caller
 * then adds grid, points and tracked values, and finish draws the traces and destroys the point
 * lists, so another drawing needs a new begin. Grid, traces and scale all get their y from
 * bandSampleToY, which keeps them in line. m_ok gathers failed recorder calls until finish returns
 * it.
 */
#include "engine/plugins/AudioBands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vqaudio {

namespace {

// The 16-bit row puts 7 lines from 30000 down to 30000 - 6 * 10000 = -30000.
const BandScale kBandScales[4] = {
    {0xFFFFu, 7, 30000, 10000},
    {0xFFFFFu, 11, 500000, 100000},
    {0xFFFFFFu, 15, 8000000, 1000000},
    {0xFFFFFFFFu, 21, 2000000000, 200000000},
};

int bandScaleIndex(int width) {
    return width == 20 ? 1 : width == 24 ? 2 : width == 32 ? 3 : 0;
}

} // namespace

const BandScale& bandScale(int width) {
    return kBandScales[bandScaleIndex(width)];
}

int32_t bandSampleToY(int64_t v, int width, int32_t drawHeight) {
    const int index = bandScaleIndex(width);
    const double span = double(drawHeight - 2);
    if (index == 3)
        return int32_t(span / 4294967295.0 * double(int64_t(0x7FFFFFFF) - int64_t(int32_t(uint32_t(v)))));
    const uint32_t mask = kBandScales[index].mask;
    const int64_t mid = int64_t(mask) - (int64_t(mask) + 1) / 2;
    const uint32_t top = (mask >> 1) + 1;
    const uint32_t bits = uint32_t(v) & mask;
    const int64_t value = (bits & top) ? int64_t(bits) - int64_t(mask) - 1 : int64_t(bits);
    // For 16 bits mid is 32767. With drawHeight 102 the span is 100: value 32767 gives 0, value 0
    // gives 49, and bits 0x8000, read as -32768, give 100.
    return int32_t(double(mid - value) * span / double(mask));
}

bool AudioBands::begin(VqG_Recorder* rec, const PluginRect& rect, bool stereo, int width) {
    m_rec = rec;
    m_rect = rect;
    m_stereo = stereo;
    m_width = width;
    m_h = rect.bottom - rect.top;
    if (stereo)
        m_h /= 2;
    m_y0 = rect.top;
    // A stereo rect from 0 to 200 gives m_h 100, m_yL 98 and a right band that starts at 100.
    m_yL = m_y0 + m_h - 2;
    m_ok = true;
    for (int b = 0; b < 2; ++b) {
        m_max[b] = kBandNoMaximum;
        m_min[b] = kBandNoMinimum;
    }
    VqG_SetPen(&m_gridPen, VQG_PS_SOLID, 1, kBandGridColour);
    VqG_SetPen(&m_tracePen, VQG_PS_SOLID, 1, kBandTraceColour);
    VqG_SetPen(&m_scalePen, VQG_PS_SOLID, 1, kBandScaleColour);
    const int32_t columns = std::max(1, rect.right - rect.left);
    return m_lists[0].init(columns) && (!stereo || m_lists[1].init(columns));
}

void AudioBands::drawGrid() {
    const BandScale& s = bandScale(m_width);
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_gridPen);
    for (int i = 0; i < s.lines; ++i) {
        const int32_t y = sampleToY(s.first - i * s.step);
        // The call stands before && m_ok so that it is made even after a failure; the other way
        // round, one failed line would suppress the rest.
        m_ok = VqG_RecordLine(m_rec, m_rect.left, m_y0 + y, m_rect.right, m_y0 + y) && m_ok;
        if (m_stereo)
            m_ok = VqG_RecordLine(m_rec, m_rect.left, m_yL + 2 + y, m_rect.right, m_yL + 2 + y) && m_ok;
    }
    VqG_SelectPen(m_rec, &previous);
}

void AudioBands::addPoint(int band, int32_t x, int64_t value) {
    m_lists[band].addPoint(x, bandTop(band) + sampleToY(value));
}

void AudioBands::text(int32_t x, int32_t y, const char* format, int64_t value, double gain) {
    char t[64];
    const int n = snprintf(t, sizeof t, format, (long long)(double(value) / gain));
    m_ok = VqG_RecordTextOut(m_rec, x, y, t, n) && m_ok;
}

bool AudioBands::finish(double gain) {
    // Written with ! so that NaN is caught along with 0 and negative gains.
    if (!(gain > 0))
        gain = 1.0;
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_tracePen);
    for (int b = 0; b < (m_stereo ? 2 : 1); ++b)
        if (m_lists[b].count() > 1)
            m_ok = VqG_AddPolyline(m_rec, m_lists[b].points(), m_lists[b].count()) && m_ok;

    const int32_t height = m_rect.bottom - m_rect.top;
    m_ok = VqG_RecordTextColor(m_rec, kBandExtremeColour) && m_ok;
    text(m_rect.left, m_y0, "Max: %lld", m_max[0], gain);
    if (!m_stereo) {
        if (height > 70)
            text(m_rect.left, m_rect.bottom - 15, "Min: %lld", m_min[0], gain);
    } else {
        if (height > 70)
            text(m_rect.left, m_yL - 15, "Min: %lld", m_min[0], gain);
        if (height > 40) {
            text(m_rect.left, m_yL, "Max: %lld", m_max[1], gain);
            if (height > 70)
                text(m_rect.left, m_rect.bottom - 15, "Min: %lld", m_min[1], gain);
        }
    }
    // drawScale sets no text colour itself, so its labels depend on this.
    m_ok = VqG_RecordTextColor(m_rec, kBandScaleColour) && m_ok;
    VqG_SelectPen(m_rec, &previous);
    m_lists[0].destroy();
    m_lists[1].destroy();
    // Drawn with the pen that was selected before finish, which is back in place by now.
    if (m_stereo)
        m_ok = VqG_RecordLine(m_rec, m_rect.left, m_yL, m_rect.right, m_yL) && m_ok;
    drawScale(gain);
    return m_ok;
}

void AudioBands::drawScale(double gain) {
    const BandScale& s = bandScale(m_width);
    const VqG_CPen previous = VqG_SelectPen(m_rec, &m_scalePen);
    const int32_t minor = (sampleToY(s.first - s.step) - sampleToY(s.first)) / 5;
    const int32_t right = m_rect.right;
    int32_t labelBottom = 0;
    char t[64];
    for (int i = 0; i < s.lines; ++i) {
        const int64_t g = s.first - i * s.step;
        const int32_t y = sampleToY(g);
        const int n = snprintf(t, sizeof t, "%lld", (long long)(double(g) / gain));
        m_ok = VqG_RecordLine(m_rec, right, m_y0 + y, right - 8, m_y0 + y) && m_ok;
        if (m_stereo)
            m_ok = VqG_RecordLine(m_rec, right, m_yL + 2 + y, right - 8, m_yL + 2 + y) && m_ok;
        for (int k = 1; k <= 4; ++k) {
            const int32_t ym = m_y0 + y + k * minor;
            if (ym >= m_yL)
                break;
            m_ok = VqG_RecordLine(m_rec, right, ym, right - 4, ym) && m_ok;
            if (m_stereo)
                m_ok = VqG_RecordLine(m_rec, right, ym + m_h, right - 4, ym + m_h) && m_ok;
        }
        // A label is left out unless it starts below the bottom of the last one. With the lines at
        // 4 and 19, m_y0 0 and fontHeight 16, the first label ends at 20 and the second is
        // skipped.
        if (m_y0 + y > labelBottom) {
            const int32_t th = m_rec->fontHeight;
            const int32_t x = right - VqG_TextWidth(m_rec, t, n) - 10;
            if (y + th + m_y0 < m_yL)
                m_ok = VqG_RecordTextOut(m_rec, x, m_y0 + y, t, n) && m_ok;
            if (m_stereo && y + th + m_yL < m_rect.bottom)
                m_ok = VqG_RecordTextOut(m_rec, x, m_yL + y, t, n) && m_ok;
            labelBottom = y + th + m_y0;
        }
    }
    VqG_SelectPen(m_rec, &previous);
}

} // namespace vqaudio
