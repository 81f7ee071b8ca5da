// The exports of the IST Manchester decoder plug-in around its decoder VkIST.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/ist/ISTDlg.h"
#include "plugins/ist/VkIST.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The table below takes the address of g_decoder as a template argument, which needs an object of
// static storage duration declared before it.
VQ_PLUGIN_DECODER(VkIST, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, -1, "IST", ist::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<ist::channelName>},
    {ist::writeDefaults, ist::dataConv, vqplugin::constColumns<ist::reportColumnText>},
    {0, 0, 0}};
} // namespace

// g_exports has internal linkage, so this macro must stay in the same source file, after the
// table.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(ISTDlg)
VQ_PLUGIN_COMMON_EXPORTS("IST Manchester")
