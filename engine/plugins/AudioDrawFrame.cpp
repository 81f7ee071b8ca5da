/*
 * Draws one audio row through a shared helper that gives the plug-in's routine the upper part of
 * the row and then puts the time ruler under it. The host's entry works on a clone of the context,
 * while the other entry reads the context's own result arrays. Both set the module-wide x scale
 * before the helper runs, and it stays set afterwards.
 */
#include "engine/plugins/AudioDrawFrame.h"

#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/TimeRuler.h"
#include "engine/plugins/VqG_Draw.h"

#include <memory>

PluginRect audioWaveRect(const PluginRect& rect, bool* withRuler) {
    PluginRect wave = rect;
    *withRuler = rect.bottom - rect.top >= kAudioRulerMinHeight;
    // A row of 60 pixels gives up 30 and keeps 30 for the waveform; one of 59 keeps them all.
    if (*withRuler)
        wave.bottom -= kTimeRulerHeight;
    return wave;
}

namespace {

bool drawFrame(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
               int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to,
               AudioWaveformDraw draw) {
    bool ruler = false;
    const PluginRect wave = audioWaveRect(rect, &ruler);
    bool ok = draw(context, codes, positions, count, rec, wave, from, to);
    // The ruler is drawn even when the waveform routine failed, and only that routine's result is
    // returned.
    if (ruler) {
        PluginRect strip = rect;
        strip.top = rect.bottom - kTimeRulerHeight;
        drawTimeRuler(context, rec, strip, from, to);
    }
    return ok;
}

} // namespace

int32_t audioDrawItQ(DecodeDataSetting* context, void* recorder, const PluginRect* rect, int64_t from,
                     int64_t to, int32_t itemCount, AudioWaveformDraw draw) {
    auto* rec = static_cast<VqG_Recorder*>(recorder);
    if (!context) {
        VqG_RecorderClear(rec); // the host's end of a drawing
        return 1;
    }
    if (!rec || !rect || !draw)
        return 0;
    try {
        // Items count only when both host arrays are there; otherwise, or with a count of zero or
        // less, the row is drawn without items rather than refused.
        const int64_t n =
            itemCount > 0 && context->hostResultCodes && context->hostResultPositions ? itemCount : 0;
        // The deleter frees the clone on each way out, a throw from the drawing included.
        std::unique_ptr<DecodeDataSetting, void (*)(DecodeDataSetting*)> copy(
            vqplugin::cloneContext(context, n), vqplugin::freeContextClone);
        if (!copy)
            return 0;
        VqG_ModuleScale().set(from, to, rect->left, rect->right - rect->left);
        return drawFrame(copy.get(), copy->hostResultCodes, copy->hostResultPositions, n, rec, *rect, from,
                         to, draw)
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

bool audioDrawInto(const DecodeDataSetting* context, int64_t count, VqG_Recorder* rec, const PluginRect& rect,
                   int64_t from, int64_t to, AudioWaveformDraw draw) {
    if (!context || !rec || !draw)
        return false;
    VqG_XScale& scale = VqG_ModuleScale();
    scale.scale = 0; // a recorder of the plug-in's own starts the scale afresh
    scale.setPow2(from, to, rect.left, rect.right - rect.left);
    return drawFrame(context, context->resultCodes, context->resultPositions, count, rec, rect, from, to,
                     draw);
}
