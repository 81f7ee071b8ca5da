// The exports of the DisplayPort AUX decoder plug-in that run a decode; its
// texts, report and settings dialog come with their own exports.
#include "plugins/dpaux/VkDPAuxCh.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDPAuxCh, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "DP_AuxCh", dpaux::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, nullptr},
                                           {nullptr, nullptr, nullptr},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_INFO_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
