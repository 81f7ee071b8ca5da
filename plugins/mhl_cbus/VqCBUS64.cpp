// The exports of the MHL CBUS decoder plug-in that let the host run a decode;
// the item texts, the report and the settings dialog come with their own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mhl_cbus/VkCBUS.h"

namespace {
VQ_PLUGIN_DECODER(VkCBUS, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "MHL-CBUS", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, nullptr},
                                           {nullptr, nullptr, nullptr},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_INFO_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
