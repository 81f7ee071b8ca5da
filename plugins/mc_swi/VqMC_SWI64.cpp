// The exports of the MC single-wire decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mc_swi/MC_SWIDlg.h"
#include "plugins/mc_swi/VkMC_SWI.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkMC_SWI, g_decoder)

// The one role, whatever index is asked for.
int32_t swiChannelName(DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    static const char* const roles[] = {"SWI"};
    return vqplugin::channelNameText(context, 0, roles, 1, text, size);
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "MC_SWI", mcswi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, swiChannelName},
    {mcswi::writeDefaults, mcswi::dataConv, vqplugin::constColumns<mcswi::reportColumnText>},
    {1, 1600, 10000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkMC_SWI)
VQ_PLUGIN_DIALOG_EXPORT(MC_SWIDlg)
VQ_PLUGIN_COMMON_EXPORTS("Microchip SWI")
