// The exports of the MIPI DSI plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dsi_lp/VkMipiDSI.h"
#include "plugins/dsi_lp/cMipiDSIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Declared ahead of g_exports, whose analysis entry takes its address as a template argument; that
// needs an object with static storage.
VQ_PLUGIN_DECODER(VkMipiDSI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 7, -1, "MIPI DSI", dsi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, dsi::channelName},
    {dsi::writeDefaults, dsi::dataConv, vqplugin::constColumns<dsi::reportColumnText>},
    {2, 600, 200000000}};
} // namespace

// These macros stay in this file because g_exports has internal linkage.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DIALOG_EXPORT(cMipiDSIDlg)

VQ_PLUGIN_NO_DRAWING_EXPORTS()
