// The exports of the line-code decoder plug-in.
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/VqG_Paint.h"
#include "plugins/linecode/DecodeDlg.h"
#include "plugins/linecode/VkDecode.h"

#include <QPainter>
#include <cstdio>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDecode, g_decoder)

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const int32_t channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d %s", channel, "Data");
    return 1;
}

int32_t columns(DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[] = {"Data"};
    vqplugin::writeColumnText(text, size, names, 1);
    return 1;
}

const vqplugin::PluginExports g_exports = {{0x400000DCu, 1, -1, "Line Decoding", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, channelName},
                                           {linecode::writeDefaults, linecode::dataConv, columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(DecodeDlg)
VQ_PLUGIN_MESSAGE_EXPORT()

extern "C" {

VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}

VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting* context, void* recorder, const PluginRect* rect,
                                 int64_t first, int64_t last, int32_t itemCount) {
    auto* rec = static_cast<VqG_Recorder*>(recorder);
    if (!context) {
        // The host's end of a drawing.
        VqG_RecorderClear(rec);
        return 1;
    }
    if (!rec || !rect)
        return 0;
    try {
        const int64_t n = itemCount > 0 ? itemCount : 0;
        DecodeDataSetting* copy = vqplugin::cloneContext(context, n);
        if (!copy)
            return 0;
        VqG_XScale scale;
        scale.set(first, last, rect->left, rect->right - rect->left);
        const bool ok = linecode::drawTrace(copy->hostResultCodes, copy->hostResultPositions, n, rec, *rect,
                                            first, last, scale);
        vqplugin::freeContextClone(copy);
        return ok ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting* context, void* deviceContext, const PluginRect* rect,
                                int64_t first, int64_t last) {
    auto* painter = static_cast<QPainter*>(deviceContext);
    if (!context || !painter || !rect || !g_decoder)
        return 0;
    // Only the items of this plug-in's last decode, which the context carries.
    const uint32_t* codes = g_decoder->codes.view();
    const int64_t* positions = g_decoder->positions.view();
    if (!codes || context->resultCodes != codes || context->resultPositions != positions)
        return 0;
    try {
        VqG_Recorder rec;
        if (!VqG_RecorderInit(&rec))
            return 0;
        vqplugin::measureFont(&rec, painter);
        VqG_XScale scale;
        scale.setPow2(first, last, rect->left, rect->right - rect->left);
        bool ok =
            linecode::drawTrace(codes, positions, g_decoder->itemCount(), &rec, *rect, first, last, scale);
        ok = vqplugin::paintRecorder(&rec, painter) && ok;
        VqG_RecorderRelease(&rec);
        return ok ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
