/*
 * Turns the decoded PCM codes into one waveform lane a slot. drawWaveform walks the codes twice,
 * stepping from header to header: first over the whole decode to find the smallest and largest
 * value of each lane, then over the visible range to add the points. Both passes put a code
 * through drawnValue, so the gain is the same for measuring and drawing. Calls with nothing to
 * draw return true.
 */
#include "plugins/pcm/PcmDraw.h"

#include "engine/plugins/AudioLanes.h"
#include "plugins/pcm/VkPCM.h"

#include <algorithm>

namespace pcm {

uint32_t drawnValue(uint32_t code, bool fullScale, double gain) {
    if (!fullScale)
        return code;
    // Converting a double outside the 64-bit range is undefined, so such products give 0; the
    // negated comparison catches NaN as well.
    const double v = double(code) * gain;
    return v <= 0 || !(v < 18446744073709551616.0) ? 0u : uint32_t(uint64_t(v));
}

int64_t signedValue(uint32_t v, int w) {
    // Widths of 32 and more are handled here because the shift below is undefined for them.
    if (w == 8 || w < 1 || w >= 32)
        return w >= 32 ? int64_t(int32_t(v)) : int64_t(v);
    // For 16 bits, 0xFFFE has its top bit set and gives 65534 - 65536 = -2; 0x7FFF stays 32767.
    const uint32_t mask = (uint32_t(1) << w) - 1;
    return (v >> (w - 1)) & 1 ? int64_t(v & mask) - (int64_t(1) << w) : int64_t(v & mask);
}

bool drawWaveform(const DecodeDataSetting* context, const double gains[8], const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to) {
    if (!context || !codes || !positions || from == to || count <= 0)
        return true;
    const uint32_t format = uint32_t(context->settingWords[kFormatWord]);
    if (unlimitedFormat(format))
        return true; // the dialog offers the waveform for one to eight slots only
    const int width = int(format & 0xFF);
    const bool fullScale = uint32_t(context->settingWords[kOptionWord]) & kMeetFullScale;
    AudioLanes lanes;
    // The format word stores the slot count less one: a nibble of 1 means two lanes.
    if (!lanes.layout(rect, int(format >> 12 & 0xF) + 1, width))
        return true;
    const int n = lanes.count;
    VqG_PointList traces[AudioLanes::kMaxLanes];
    AudioLaneData data;
    if (!beginAudioLanes(lanes, rect, gains, fullScale, true, traces, &data))
        return false;

    // Every value code of every item, blanks with their 0 too.
    for (int64_t i = 0; i < count;) {
        const uint32_t h = codes[i];
        const int k = headerCount(h), s = headerSlot(h, false);
        // The second condition stops at the end of the codes when the last group holds fewer
        // values than its header counts.
        for (int j = 0; j < k && i + 1 + j < count; ++j)
            if (s < n) {
                const int64_t v = signedValue(drawnValue(codes[i + 1 + j], fullScale, gains[s]), width);
                data.largest[s] = std::max(data.largest[s], v);
                data.smallest[s] = std::min(data.smallest[s], v);
            }
        i += 1 + k;
    }

    // Items start at their headers, which come first at a position.
    int64_t i = std::lower_bound(positions, positions + count, from) - positions;
    // Slots before the range's first slot-0 item stand at their own x.
    bool haveFrame = false;
    int64_t frameAt = 0;
    const VqG_XScale& scale = VqG_ModuleScale();
    while (i < count) {
        const uint32_t h = codes[i];
        const int k = headerCount(h), s = headerSlot(h, false);
        if (s == 0) {
            frameAt = positions[i];
            haveFrame = true;
            // A frame that starts beyond the range ends the drawing.
            if (frameAt > to)
                break;
        } else if (positions[i] > to) {
            break;
        }
        const int32_t x = scale.sampleToX(haveFrame ? frameAt : positions[i]);
        for (int j = 0; j < k && i + 1 + j < count; ++j)
            if (s < n)
                traces[s].addPoint(x, lanes.top[s] +
                                          lanes.sampleToY(drawnValue(codes[i + 1 + j], fullScale, gains[s])));
        i += 1 + k;
    }
    return drawAudioLanes(rec, rect, lanes, data);
}

} // namespace pcm
