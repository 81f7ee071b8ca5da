// The exports of the MHL CBUS decoder plug-in that let the host run a decode
// and label its items; the report and the settings dialog come with their own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mhl_cbus/VkCBUS.h"

namespace {
VQ_PLUGIN_DECODER(VkCBUS, g_decoder)

const char* const kRoles[] = {"MHL-CBUS"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "MHL-CBUS", cbus::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {cbus::writeDefaults, cbus::dataConv, vqplugin::constColumns<cbus::reportColumns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
