// The exports of the MIPI DSI plug-in that let the host run a decode; the
// texts, the report and the settings dialog come with their own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

namespace {
VQ_PLUGIN_DECODER(VkMipiDSI, g_decoder)

const char* const kRoles[] = {"LP-Dp", "LP-Dn", "CLK+", "D0+", "D1+", "D2+", "D3+"};
const vqplugin::PluginExports g_exports = {{0x400000DCu, 7, -1, "MIPI DSI", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 7, nullptr},
                                           {nullptr, nullptr, nullptr},
                                           {2, 600, 200000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
