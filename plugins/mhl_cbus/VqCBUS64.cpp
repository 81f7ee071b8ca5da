// The exports of the MHL CBUS decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mhl_cbus/CBUSDlg.h"
#include "plugins/mhl_cbus/VkCBUS.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// decoderAnalysis takes the address of g_decoder as a template argument, so the object needs
// static storage and has to be declared before g_exports.
VQ_PLUGIN_DECODER(VkCBUS, g_decoder)

const char* const kRoles[] = {"MHL-CBUS"};
// The 1 after kRoles equals the number of names in that array; change the two together.
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "MHL-CBUS", cbus::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {cbus::writeDefaults, cbus::dataConv, vqplugin::constColumns<cbus::reportColumns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CBUSDlg)
VQ_PLUGIN_STREAM_EXPORTS(VkCBUS)
VQ_PLUGIN_MESSAGE_EXPORT()

VQ_PLUGIN_NO_DRAWING_EXPORTS()
