// The exports of the DisplayPort AUX decoder plug-in that run a decode; its
// texts, report and settings dialog come with their own exports.
#include "plugins/dpaux/VkDPAuxCh.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDPAuxCh, g_decoder)
} // namespace

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x4000009Cu, 1, -1, "DP_AuxCh", dpaux::columnWidthTable());
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return vqplugin::analysis(g_decoder, context);
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

} // extern "C"
