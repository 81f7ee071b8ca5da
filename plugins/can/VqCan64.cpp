// The exports of the CAN decoder plug-in: what loads it, decodes and reports;
// the settings dialog and the item texts come with the plug-in's own layer.
#include "plugins/can/VkCan.h"
#include "plugins/framework/PluginInterface.h"
#include "plugins/framework/PluginUtil.h"
#include "plugins/framework/paBuildReport.h"

namespace {
VQ_PLUGIN_DECODER(VkCan, g_decoder)
uint32_t g_columnWidths[2] = {100, 0};
} // namespace

VQ_PLUGIN_STREAM_EXPORTS(VkCan)

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x40000000u, 2, 2, "CAN", g_columnWidths);
}

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "CAN 2.0B/FD");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return can::channelName(context, role, text, size);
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
    return can::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, can::kReportColumns, 8) ? 1 : 0;
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

} // extern "C"
