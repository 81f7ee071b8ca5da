// The exports of the MIPI CSI plug-in: the DSI plug-in's, with the CSI core,
// its item texts and dialog, and a display name.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/csi_lp/VkMipiCSI.h"
#include "plugins/csi_lp/cMipiCSIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkMipiCSI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 7, -1, "MIPI CSI", dsi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, dsi::channelName},
    {dsi::writeDefaults, csi::dataConv, vqplugin::constColumns<dsi::reportColumnText>},
    {2, 600, 200000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(cMipiCSIDlg)

VQ_PLUGIN_COMMON_EXPORTS("MIPI CSI(C/D-PHY LP)")
