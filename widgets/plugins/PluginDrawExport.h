#pragma once
// The DrawItQ and DrawIt exports of a plug-in that draws its items: the
// plug-in gives its drawing routine, these give the recorder, the context
// copy and the replay.
//
// DrawItQ: with a context, the routine draws the first `itemCount` items of
// the host's copies the context carries into the host's recorder at the linear
// scale of [first, last] over the rectangle; without a context the host ends
// its drawing and the recorder is only emptied. DrawIt: the routine draws the
// decoder's own items into a recorder of its own, measured on the painter,
// which is replayed onto the painter; only while the context carries that
// decoder's last decode.
#include "engine/plugins/AudioDrawFrame.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/VqG_Paint.h"

#include <QPainter>

namespace vqplugin {

typedef bool (*DrawItems)(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                          int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first,
                          int64_t last, const VqG_XScale& scale);

inline int32_t drawItQ(DecodeDataSetting* context, void* recorder, const PluginRect* rect, int64_t first,
                       int64_t last, int32_t itemCount, DrawItems draw) {
    auto* rec = static_cast<VqG_Recorder*>(recorder);
    if (!context) {
        VqG_RecorderClear(rec); // the host's end of a drawing
        return 1;
    }
    if (!rec || !rect)
        return 0;
    try {
        // The host's copies are lent for the call and only read: the drawing
        // walks them in place (a copy of a long capture's items cost more than
        // the drawing itself).
        const int64_t n =
            itemCount > 0 && context->hostResultCodes && context->hostResultPositions ? itemCount : 0;
        VqG_XScale& scale = VqG_ModuleScale();
        scale.set(first, last, rect->left, rect->right - rect->left);
        return draw(context, context->hostResultCodes, context->hostResultPositions, n, rec, *rect, first,
                    last, scale)
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

// A fresh recorder, its font measured on `painter`, filled by `fill` and
// replayed onto the painter: 1 where both went well, 0 on any failure.
template <class Fill> int32_t recordAndPaint(QPainter* painter, Fill fill) {
    try {
        VqG_Recorder rec;
        if (!VqG_RecorderInit(&rec))
            return 0;
        measureFont(&rec, painter);
        bool ok = fill(&rec);
        ok = paintRecorder(&rec, painter) && ok;
        VqG_RecorderRelease(&rec);
        return ok ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// pow2Scale: the sample-to-pixel scale rounded to a power of two. Both keep
// the scale in the module's (VqG_ModuleScale), which the drawing routines and
// the time ruler read.
inline int32_t drawIt(paBuildReport* decoder, DecodeDataSetting* context, void* deviceContext,
                      const PluginRect* rect, int64_t first, int64_t last, bool pow2Scale, DrawItems draw) {
    auto* painter = static_cast<QPainter*>(deviceContext);
    if (!context || !painter || !rect || !decoder)
        return 0;
    const uint32_t* codes = decoder->codes.view();
    const int64_t* positions = decoder->positions.view();
    if (!codes || context->resultCodes != codes || context->resultPositions != positions)
        return 0;
    return recordAndPaint(painter, [&](VqG_Recorder* rec) {
        VqG_XScale& scale = VqG_ModuleScale();
        scale.scale = 0; // a recorder of the plug-in's own starts the scale afresh
        if (pow2Scale)
            scale.setPow2(first, last, rect->left, rect->right - rect->left);
        else
            scale.set(first, last, rect->left, rect->right - rect->left);
        return draw(context, codes, positions, decoder->itemCount(), rec, *rect, first, last, scale);
    });
}

// DrawIt of an audio plug-in: the frame of AudioDrawFrame.h over the
// decoder's last decode, replayed onto the painter.
inline int32_t audioDrawIt(paBuildReport* decoder, DecodeDataSetting* context, void* deviceContext,
                           const PluginRect* rect, int64_t first, int64_t last, AudioWaveformDraw draw) {
    auto* painter = static_cast<QPainter*>(deviceContext);
    if (!context || !painter || !rect || !decoder)
        return 0;
    if (!context->resultCodes || !context->resultPositions || context->resultCodes != decoder->codes.view() ||
        context->resultPositions != decoder->positions.view())
        return 0;
    return recordAndPaint(painter, [&](VqG_Recorder* rec) {
        return audioDrawInto(context, decoder->itemCount(), rec, *rect, first, last, draw);
    });
}

} // namespace vqplugin

// DrawItQ and DrawIt of an audio plug-in over its decoder and waveform routine.
#define VQ_PLUGIN_AUDIO_DRAW_EXPORTS(decoder, draw)                                                          \
    extern "C" VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting* context, void* recorder,                  \
                                                const PluginRect* rect, int64_t first, int64_t last,         \
                                                int32_t itemCount) {                                         \
        return audioDrawItQ(context, recorder, rect, first, last, itemCount, draw);                          \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting* context, void* deviceContext,              \
                                               const PluginRect* rect, int64_t first, int64_t last) {        \
        return vqplugin::audioDrawIt(decoder, context, deviceContext, rect, first, last, draw);              \
    }

// The drawing exports of an audio plug-in with its display name and a
// DeleteNotify that keeps nothing to delete.
#define VQ_PLUGIN_AUDIO_EXPORTS(decoder, draw, displayName)                                                  \
    VQ_PLUGIN_AUDIO_DRAW_EXPORTS(decoder, draw)                                                              \
    extern "C" VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {                                      \
        return vqplugin::exportDisplayName(displayName, name);                                               \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {                                   \
        return 1;                                                                                            \
    }

// DrawItQ and DrawIt over the plug-in's decoder object and drawing routine.
#define VQ_PLUGIN_DRAW_EXPORTS(decoder, pow2Scale, draw)                                                     \
    extern "C" VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting* context, void* recorder,                  \
                                                const PluginRect* rect, int64_t first, int64_t last,         \
                                                int32_t itemCount) {                                         \
        return vqplugin::drawItQ(context, recorder, rect, first, last, itemCount, draw);                     \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting* context, void* deviceContext,              \
                                               const PluginRect* rect, int64_t first, int64_t last) {        \
        return vqplugin::drawIt(decoder, context, deviceContext, rect, first, last, pow2Scale, draw);        \
    }
