// The exports of the DALI decoder plug-in around its decoder VkDALI.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/dali/DALIDlg.h"
#include "plugins/dali/DaliTexts.h"
#include "plugins/dali/VkDALI.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDALI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, -1, "DALI2", dali::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, dali::channelName},
    {dali::writeDefaults, dali::dataConv, vqplugin::constColumns<dali::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkDALI)
VQ_PLUGIN_DIALOG_EXPORT(DALIDlg)
VQ_PLUGIN_COMMON_EXPORTS("DALI")
