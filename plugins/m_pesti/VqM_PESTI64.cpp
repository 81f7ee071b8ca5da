// The exports of the M-PESTI decoder plug-in: one VkMPESTI made when the
// library loads and deleted when it unloads; stream-mode decodes run on a
// private object each.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/m_pesti/VkMPESTI.h"

namespace {

VQ_PLUGIN_DECODER(VkMPESTI, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, 64, "M-PESTI", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, nullptr},
                                           {nullptr, nullptr, nullptr},
                                           {1, 1600, 5000000}};

} // namespace

VQ_PLUGIN_INFO_EXPORTS(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("M-PESTI")

extern "C" {

VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    return vqplugin::initStreams(table);
}

VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return paDecodeProc<VkMPESTI>(context, table, false);
}

} // extern "C"
