// The exports of the line-code decoder plug-in.
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/VqG_Paint.h"
#include "plugins/linecode/DecodeDlg.h"
#include "plugins/linecode/VkDecode.h"

#include <QApplication>
#include <QPainter>
#include <cstdio>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDecode, g_decoder)
} // namespace

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x400000DCu, 1, -1, "Line Decoding", nullptr);
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const int32_t channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    snprintf(text, size_t(size), "%d %s", channel, "Data");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[] = {"Data"};
    vqplugin::writeColumnText(text, size, names, 1);
    return 1;
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
        return;
    }
    DecodeDlg dialog(context, QApplication::activeWindow());
    dialog.exec();
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    linecode::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return g_decoder ? g_decoder->runAnalysis(context) : 0;
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return linecode::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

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
