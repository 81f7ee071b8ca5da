// The PDM samples drawn in the decode row: one band (mono) or two (left above
// right) on the audio plug-ins' band drawing.
#include "engine/plugins/AudioBands.h"
#include "plugins/pdm/VkPDM.h"

#include <algorithm>

// Returns true when there is nothing to draw; false comes from a failed begin() or from finish().
bool VkPDM::drawWaveform(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                         int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    if (!context || !codes || !positions || count <= 0 || from == to)
        return true;
    const uint32_t mode = uint32_t(context->settingWords[pdm::kModeWord]);
    const bool stereo = pdm::channelMode(mode) == 1;
    const bool fullScale = mode & pdm::kDisplayFullScale;
    const double gain = fullScale ? m_gain : 1.0;
    vqaudio::AudioBands bands;
    if (!bands.begin(rec, rect, stereo, 16))
        return false;
    bands.drawGrid();

    // The closing marker sits at position 0 behind the items.
    int64_t sorted = count;
    // lower_bound needs ascending positions, so that marker is kept out of the search.
    if (sorted > 1 && positions[sorted - 1] < positions[sorted - 2])
        --sorted;
    const int64_t firstAt = std::lower_bound(positions, positions + sorted, from) - positions;
    const bool monoRight = !stereo && (mode & pdm::kLatchFalling);
    const uint32_t kinds[2] = {monoRight ? pdm::kRightItem : pdm::kLeftItem, pdm::kRightItem};
    int64_t start = count;
    // The earliest start among the shown channels wins, one item early: first samples at items 10
    // and 7 give a start of 6.
    for (int c = 0; c < (stereo ? 2 : 1); ++c) {
        int64_t k = firstAt;
        while (k < count && !((codes[k] & pdm::kHasSample) && (codes[k] & pdm::kKindMask) == kinds[c]))
            ++k;
        if (k >= count)
            return true; // a channel without samples in view: the grid alone
        start = std::min(start, k > 0 ? k - 1 : 0);
    }
    // -1 for markers and for items that closed no decimation window, so both loops pass over them.
    auto bandOf = [&](uint32_t code) {
        const uint32_t kind = code & pdm::kKindMask;
        if (!(code & pdm::kHasSample) || (kind != pdm::kLeftItem && kind != pdm::kRightItem))
            return -1;
        return stereo && kind == pdm::kRightItem ? 1 : 0;
    };
    // Tracking comes before the first point and runs past `to` to the last item, so the tracked
    // values do not depend on where the view ends.
    for (int64_t k = start; k < count; ++k) {
        const int band = bandOf(codes[k]);
        if (band >= 0)
            bands.track(band, sampleValue(pdm::sampleField(codes[k]), fullScale));
    }
    const VqG_XScale& scale = VqG_ModuleScale();
    for (int64_t k = start; k < count; ++k) {
        if (positions[k] < from)
            continue;
        if (positions[k] > to)
            break;
        const int band = bandOf(codes[k]);
        // Values are already multiplied by m_gain under full scale; finish() gets the same gain,
        // or 1.0 for original values.
        if (band >= 0)
            bands.addPoint(band, scale.sampleToX(positions[k]),
                           sampleValue(pdm::sampleField(codes[k]), fullScale));
    }
    return bands.finish(gain);
}
