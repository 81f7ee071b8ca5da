// The I2S words drawn in the decode row: left above right on the audio
// plug-ins' band drawing, at the word length's scale.
#include "engine/plugins/AudioBands.h"
#include "plugins/i2s/VkI2S.h"

#include <algorithm>

// Works in two passes over the items: the first hands the word values to track(), the second adds
// the points between from and to. Having nothing to draw counts as success; false comes from
// begin() or finish().
bool VkI2S::drawWaveform(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                         int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    if (!context || !codes || !positions || count <= 0 || from == to)
        return true;
    const int w = i2s::wordLength(uint32_t(context->settingWords[i2s::kModeWord]));
    const int64_t firstAt = std::lower_bound(positions, positions + count, from) - positions;
    if (firstAt >= count)
        return true;
    // Steps back one item when the first one found lies after the left edge, since the item before
    // it still reaches into the view.
    const int64_t start = positions[firstAt] > from && firstAt > 0 ? firstAt - 1 : firstAt;
    vqaudio::AudioBands bands;
    if (!bands.begin(rec, rect, true, w))
        return false;
    bands.drawGrid();
    const auto isWord = [](uint32_t c) { return !i2s::isIdle(c) && (c & 0x06000000u) == i2s::kWord; };
    for (int64_t k = start; k < count; ++k) {
        const uint32_t c = codes[k];
        if (i2s::isIdle(c))
            continue;
        if (isWord(c)) {
            bands.track((c & i2s::kRightChannel) ? 1 : 0, i2s::wordValue(c, w));
        } else if (i2s::isWideHeader(c) && k + 1 < count) {
            bands.track((c & i2s::kRightChannel) ? 1 : 0, i2s::wordValue(codes[k + 1], w));
            // A wide word is two items, so its value is consumed here and not taken for a word of
            // its own.
            ++k;
        }
    }
    const VqG_XScale& scale = VqG_ModuleScale();
    int band = -1;
    for (int64_t k = firstAt; k < count && positions[k] <= to; ++k) {
        const uint32_t c = codes[k];
        if (i2s::isIdle(c))
            continue;
        // band outlives the iteration: an item without a header of its own goes to the channel of
        // the last word seen.
        uint32_t value = c;
        if (isWord(c) || i2s::isWideHeader(c)) {
            band = (c & i2s::kRightChannel) ? 1 : 0;
            if (i2s::isWideHeader(c)) {
                if (k + 1 >= count)
                    break;
                value = codes[++k];
            }
        } else if (band < 0) {
            continue; // a value before any word
        }
        bands.addPoint(band, scale.sampleToX(positions[k]), i2s::wordValue(value, w));
    }
    return bands.finish(1.0);
}
