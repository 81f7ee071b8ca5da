// The exports of the DisplayPort AUX decoder plug-in. The decoder object is
// made when the library loads and deleted, its report section closed, when
// it unloads; the module-state switch of other platforms has no counterpart.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dpaux/VkDPAuxCh.h"
#include "plugins/dpaux/VqDPAuxChDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkDPAuxCh, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "DP_AuxCh", dpaux::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 1, dpaux::channelName},
                                           {dpaux::writeDefaults, dpaux::dataConv, dpaux::reportColumnText},
                                           {1, 1600, 10000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(VqDPAuxChDlg)
VQ_PLUGIN_COMMON_EXPORTS("DP_Aux")
