// The exports of the UFCS decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/ufcs/CUFCSDlg.h"
#include "plugins/ufcs/VkUFCS.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The plug-in's one decoder: made when the library loads, deleted (its report
// section closed, its spill files removed) when it unloads.
VQ_PLUGIN_DECODER(VkUFCS, g_decoder)

int32_t ufcsAnalysis(DecodeDataSetting* context) {
    return g_decoder ? g_decoder->run(context) : 0;
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, 2, "UFCS", ufcs::columnWidthTable},
    ufcsAnalysis,
    {nullptr, 0, vqplugin::constChannelName<ufcs::channelName>},
    {ufcs::writeDefaults, ufcs::dataConv, vqplugin::constColumns<ufcs::reportColumnText>},
    {2, 1600, 50000000}};

} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CUFCSDlg)
VQ_PLUGIN_COMMON_EXPORTS("UFCS")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
