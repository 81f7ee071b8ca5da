/*
 * Splits a rectangle into stacked lanes, maps sample values to heights inside them and records
 * grid, traces, texts and scale. A drawing runs in a fixed order: the layout first, then the
 * readying of traces and extremes, then the plug-in's own walk that fills them, and last the
 * recording. Grid lines and scale labels go through the same value-to-y mapping, so they stay
 * aligned. All y offsets count from a lane's top.
 */
#include "engine/plugins/AudioLanes.h"

#include <cstdio>
#include <cstring>

namespace {

// Each row is the line count, the highest value and the step down. The 16-bit row runs from 30000
// to -30000 in 7 lines; the 8-bit row stays positive, 250 to 50, because 8-bit samples are drawn
// unsigned.
constexpr AudioGrid kAudioGrids[5] = {{5, 250, 50},
                                      {7, 30000, 10000},
                                      {11, 500000, 100000},
                                      {15, 8000000, 1000000},
                                      {21, 2000000000, 200000000}};
constexpr uint32_t kLaneGridPen = 0x006000, kLaneTracePen = 0xA8FF30, kLaneLabelText = 0x00FFFF;
constexpr uint32_t kLaneSeparatorPen = 0xC8C8C8, kLaneScalePen = 0xFFFFFF;

// The quotient is cut toward zero: 1000 with a divisor of 2.5 shows 400.
int64_t laneShown(int64_t v, double divisor) {
    return divisor != 0 ? int64_t(double(v) / divisor) : v;
}

int32_t laneText(VqG_Recorder* rec, int32_t x, int32_t y, const char* t) {
    return VqG_RecordTextOut(rec, x, y, t, int32_t(strlen(t)));
}

} // namespace

const AudioGrid& audioGrid(int w) {
    // Widths without a row of their own fall back to the 8-bit grid.
    return kAudioGrids[w == 16 ? 1 : w == 20 ? 2 : w == 24 ? 3 : w == 32 ? 4 : 0];
}

bool AudioLanes::layout(const PluginRect& rect, int lanes, int sampleWidth) {
    // A refused layout leaves the count at 0, which the recording takes as nothing to draw.
    count = 0;
    if (lanes < 1 || lanes > kMaxLanes)
        return false;
    count = lanes;
    width = sampleWidth;
    // The tops lie `height` apart, so the last lane takes what is left over. For a rectangle from
    // 0 to 200 with 2 lanes, height is 96, the tops are 2 and 98, and the last lane ends at 200.
    height = (rect.bottom - rect.top) / lanes - 4;
    for (int i = 0; i < lanes; ++i)
        top[i] = rect.top + 2 + i * height;
    top[lanes] = rect.bottom;
    return true;
}

int32_t AudioLanes::sampleToY(int64_t value) const {
    const double span = double(height - 2);
    // The unsigned subtraction wraps on purpose: 0x7FFFFFFF gives 0, and 0x80000000 gives
    // 0xFFFFFFFF, the bottom of the span.
    if (width == 32)
        return int32_t(span / 4294967295.0 * double(uint32_t(0x7FFFFFFFu - uint32_t(value))));
    // Taken as unsigned, 255 is at the top and 0 at the bottom.
    if (width == 8)
        return int32_t(span / 255.0 * double(255 - (value & 0xFF)));
    int64_t m = 255, v = value;
    if (width == 16 || width == 20 || width == 24) {
        m = (int64_t(1) << width) - 1;
        // Sign-extends from the sample width, so a 16-bit 0xFFFF becomes -1 whatever the bits
        // above it held.
        const int64_t low = value & m;
        v = (low >> (width - 1)) & 1 ? low - (m + 1) : low;
    }
    // Multiplied first, so that the most negative value lands on height - 2 exactly.
    return int32_t(double(m - (m + 1) / 2 - v) * span / double(m));
}

bool drawAudioLanes(VqG_Recorder* rec, const PluginRect& rect, const AudioLanes& lanes,
                    const AudioLaneData& data) {
    // Nothing to draw counts as success.
    if (!rec || lanes.count < 1)
        return true;
    // Held so that it can be put back at the end, since the pens selected below live only as long
    // as this call.
    const uint64_t previousPen = rec->pluginData;
    const int n = lanes.count;
    const AudioGrid& grid = audioGrid(lanes.width);
    // The recording calls stand to the left of `&& ok`, so they still run after an earlier
    // failure; the other order would skip the rest of the drawing.
    bool ok = true;
    VqG_CPen gridPen, tracePen, separatorPen, scalePen;
    VqG_SetPen(&gridPen, VQG_PS_SOLID, 1, kLaneGridPen);
    VqG_SetPen(&tracePen, VQG_PS_SOLID, 1, kLaneTracePen);
    VqG_SetPen(&separatorPen, VQG_PS_SOLID, 1, kLaneSeparatorPen);
    VqG_SetPen(&scalePen, VQG_PS_SOLID, 1, kLaneScalePen);

    VqG_SelectPen(rec, &gridPen);
    for (int g = 0; g < grid.lines; ++g) {
        const int32_t y = lanes.sampleToY(grid.first - g * grid.step);
        for (int i = 0; i < n; ++i)
            ok = VqG_RecordLine(rec, rect.left, lanes.top[i] + y, rect.right, lanes.top[i] + y) && ok;
    }

    VqG_SelectPen(rec, &tracePen);
    if (data.traces)
        for (int i = 0; i < n; ++i)
            if (data.traces[i].count() > 1)
                ok = VqG_AddPolyline(rec, data.traces[i].points(), data.traces[i].count()) && ok;

    ok = VqG_RecordTextColor(rec, kLaneLabelText) && ok;
    char t[96];
    // Lane 1 gets its Max text whatever its height; the other lanes need more than 20 pixels for
    // theirs, and a Min text needs more than 35.
    snprintf(t, sizeof t, "Max: %lld(CH%d)", (long long)laneShown(data.largest[0], data.maxDivisor[0]), 1);
    ok = laneText(rec, rect.left, rect.top, t) && ok;
    for (int i = 0; i < n; ++i) {
        const int32_t high = lanes.top[i + 1] - lanes.top[i];
        if (high > 20 && i > 0) {
            snprintf(t, sizeof t, "Max: %lld(CH%d)",
                     (long long)laneShown(data.largest[i], data.maxDivisor[i]), i + 1);
            ok = laneText(rec, rect.left, lanes.top[i], t) && ok;
        }
        if (high > 35) {
            snprintf(t, sizeof t, "Min: %lld(CH%d)",
                     (long long)laneShown(data.smallest[i], data.minDivisor[i]), i + 1);
            ok = laneText(rec, rect.left, lanes.top[i + 1] - 15, t) && ok;
        }
    }
    ok = VqG_RecordTextColor(rec, kLaneScalePen) && ok;

    VqG_SelectPen(rec, &separatorPen);
    for (int i = 1; i < n; ++i) {
        ok = VqG_RecordLine(rec, rect.left, lanes.top[i], rect.right, lanes.top[i]) && ok;
        ok = VqG_RecordLine(rec, rect.left, lanes.top[i] - 1, rect.right, lanes.top[i] - 1) && ok;
    }

    VqG_SelectPen(rec, &scalePen);
    // A fifth of the pixel distance between two grid lines. For 8 bits and a height of 102, 250
    // lies at 1 and 200 at 21, so the four small ticks follow 4 pixels apart.
    const int32_t minor = (lanes.sampleToY(grid.first - grid.step) - lanes.sampleToY(grid.first)) / 5;
    int32_t labelBottom[AudioLanes::kMaxLanes] = {};
    // The values form the outer loop, so a label is formatted and measured once and then placed in
    // all lanes.
    for (int g = 0; g < grid.lines; ++g) {
        const int64_t value = grid.first - g * grid.step;
        const int32_t y = lanes.sampleToY(value);
        snprintf(t, sizeof t, "%lld", (long long)laneShown(value, data.labelDivisor));
        const int32_t w = VqG_TextWidth(rec, t, int32_t(strlen(t)));
        for (int i = 0; i < n; ++i) {
            const int32_t at = lanes.top[i] + y, bottom = lanes.top[i + 1];
            ok = VqG_RecordLine(rec, rect.right, at, rect.right - 8, at) && ok;
            for (int k = 1; k <= 4; ++k) {
                const int32_t ym = at + k * minor;
                if (ym < bottom)
                    ok = VqG_RecordLine(rec, rect.right, ym, rect.right - 4, ym) && ok;
            }
            // A label that would overlap the one above or pass the lane is left
            // out, but still moves the limit on.
            if (at > labelBottom[i] && at + rec->fontHeight < bottom)
                ok = laneText(rec, rect.right - w - 10, at, t) && ok;
            labelBottom[i] = at + rec->fontHeight;
        }
    }
    // The recorder's pen as before the lanes (nothing recorded for it).
    rec->pluginData = previousPen;
    return ok;
}

bool beginAudioLanes(const AudioLanes& lanes, const PluginRect& rect, const double* gains, bool fullScale,
                     bool divideMin, VqG_PointList* traces, AudioLaneData* data) {
    const int32_t columns = rect.right - rect.left > 1 ? rect.right - rect.left : 1;
    // The traces come first: if one fails, `data` has not been touched.
    for (int i = 0; i < lanes.count; ++i)
        if (!traces[i].init(columns))
            return false;
    data->traces = traces;
    for (int i = 0; i < lanes.count; ++i) {
        // The extremes start crossed, so a value between them replaces both at the first
        // comparison.
        data->largest[i] = -17000000;
        data->smallest[i] = 17000000;
        if (fullScale) {
            data->maxDivisor[i] = gains[i];
            if (divideMin)
                data->minDivisor[i] = gains[i];
        }
    }
    // The scale labels have a single divisor, so the first lane's gain serves all lanes.
    if (fullScale)
        data->labelDivisor = gains[0];
    return true;
}
