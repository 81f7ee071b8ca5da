// The exports of the CAN decoder plug-in around the decoder core VkCan. Every
// export keeps what the core may throw on this side: the host gets a failed
// result instead.
#include "plugins/can/VkCan.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"

namespace {
VQ_PLUGIN_DECODER(VkCan, g_decoder)
// Widths of the report columns after the time column.
uint32_t g_columnWidths[9] = {100, 150, 40, 210, 60, 120, 230, 110, 0};

template <class F> int32_t guarded(F f) {
    try {
        return f();
    } catch (...) {
        return 0;
    }
}
} // namespace

VQ_PLUGIN_STREAM_EXPORTS(VkCan)

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x4000009Cu, 1, 64, "CAN", g_columnWidths);
}

VQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(QuickSetInfo* info) {
    if (!info)
        return 0;
    info->channelCount = 1;
    info->level = 1600;
    info->sampleRate = 100000000;
    return 1;
}

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "CAN 2.0B/FD");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return guarded([&] { return can::channelName(context, role, text, size); });
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    can::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return vqplugin::analysis(g_decoder, context);
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return guarded([&] { return can::dataConv(context, code, text, size); });
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, can::kReportColumns, 8) ? 1 : 0;
}

VQ_PLUGIN_EXPORT void ClearDataArray() {
    vqplugin::clearDataArray(g_decoder);
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

// DeleteNotify and DrawIt: one function without effect.
static int32_t noEffect() {
    return 1;
}
VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return noEffect();
}
VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t) {
    return noEffect();
}

} // extern "C"
