// The exports of the RT_SWI decoder plug-in around its decoder VkRT_SWI.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/rt_swi/VkRT_SWI.h"
#include "plugins/rt_swi/RT_SWIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkRT_SWI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "RT_SWI", rt_swi::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<rt_swi::channelName>},
    {rt_swi::writeDefaults, rt_swi::dataConv, vqplugin::constColumns<rt_swi::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkRT_SWI)
VQ_PLUGIN_COMMON_EXPORTS("RT_SWI")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DIALOG_EXPORT(RT_SWIDlg)
