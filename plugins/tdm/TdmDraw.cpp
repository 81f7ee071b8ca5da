/*
 * Turns the decoded word list into audio lanes in two passes. The first walks the whole list and
 * records each lane's largest and smallest signed value; the second starts at the first visible
 * position and adds points, putting the channels of a frame at the x of its channel-0 sample. Both
 * passes step from header to header by the same word count and apply the same gain step.
 */
#include "plugins/tdm/TdmDraw.h"

#include "engine/plugins/AudioLanes.h"
#include "plugins/tdm/VkTDM.h"

#include <algorithm>

namespace tdm {

uint32_t drawnValue(uint32_t word, bool fullScale, double gain) {
    if (!fullScale)
        return word;
    const double v = double(word) * gain;
    // The two bounds keep the conversion to a 64-bit integer defined; after it only the low 32
    // bits remain. 0xC0000000 with gain 2 gives 0x180000000 and so 0x80000000.
    return v <= 0 ? 0u : v >= 18446744073709551615.0 ? 0xFFFFFFFFu : uint32_t(uint64_t(v));
}

int64_t signedValue(uint32_t v, int a) {
    if (a < 1 || a > 32)
        return int64_t(v);
    const uint32_t low = a >= 32 ? 0x7FFFFFFFu : (uint32_t(1) << (a - 1)) - 1;
    if (a == 8 || !((v >> (a - 1)) & 1))
        return int64_t(v & low);
    // Two's complement by hand: for 16 bits and 0xFFFE, low is 0x7FFF, the inverted bits under it
    // are 1, and the result is -1 - 1 = -2.
    return -int64_t(~v & low) - 1;
}

bool drawWaveform(const DecodeDataSetting* context, const double gains[8], const uint32_t* codes,
                  const int64_t* positions, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                  int64_t from, int64_t to) {
    if (!context || !codes || !positions || from == to || count <= 0)
        return true;
    const Settings s = readSettings(context);
    AudioLanes lanes;
    if (!lanes.layout(rect, s.channels, s.audioWidth))
        return true; // more than eight channels: the dialog offers no waveform then
    const int n = lanes.count;
    VqG_PointList traces[AudioLanes::kMaxLanes];
    AudioLaneData data;
    // The Min texts show the values as they are.
    if (!beginAudioLanes(lanes, rect, gains, s.fullScale, false, traces, &data))
        return false;

    // Only samples and partial tails carry values; a marker's filler word is none.
    auto words = [&](int64_t i) {
        const uint32_t h = codes[i];
        return headerKind(h) == 0                         ? int64_t(headerCount(h))
               : headerKind(h) == 15 && h != kRangeMarker ? 1
                                                          : 0;
    };
    for (int64_t i = 0; i < count;) {
        const uint32_t h = codes[i];
        const int64_t k = words(i);
        if (headerKind(h) == 0)
            for (int64_t j = 0; j < k && i + 1 + j < count; ++j) {
                const int c = headerChannel(h) + int(j);
                if (c >= n)
                    break;
                const int64_t v =
                    signedValue(drawnValue(codes[i + 1 + j], s.fullScale, gains[c]), s.audioWidth);
                data.largest[c] = std::max(data.largest[c], v);
                data.smallest[c] = std::min(data.smallest[c], v);
            }
        // Steps over all value words even when the lane loop stopped early, so that no value is
        // read as a header: a header at i with 4 words leads to i + 5.
        i += 1 + k;
    }

    // Items start at their headers, which come first at a position.
    int64_t i = std::lower_bound(positions, positions + count, from) - positions;
    // Items before the range's first channel-0 sample stand at their own x.
    bool haveFrame = false;
    int64_t frameAt = 0;
    const VqG_XScale& scale = VqG_ModuleScale();
    while (i < count) {
        const uint32_t h = codes[i];
        const int64_t k = words(i);
        if (headerKind(h) == 0) {
            if (headerChannel(h) == 0) {
                frameAt = positions[i];
                haveFrame = true;
                // Among sample items only a channel-0 one past the range ends the pass, so the
                // later channels of the last visible frame still get their points.
                if (frameAt > to)
                    break;
            }
            const int32_t x = scale.sampleToX(haveFrame ? frameAt : positions[i]);
            for (int64_t j = 0; j < k && i + 1 + j < count; ++j) {
                const int c = headerChannel(h) + int(j);
                if (c >= n)
                    break;
                const uint32_t v = drawnValue(codes[i + 1 + j], s.fullScale, gains[c]);
                traces[c].addPoint(x, lanes.top[c] + lanes.sampleToY(v));
            }
        } else if (positions[i] > to) {
            break;
        }
        i += 1 + k;
    }
    return drawAudioLanes(rec, rect, lanes, data);
}

} // namespace tdm
