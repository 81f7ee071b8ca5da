// The exports of the printer port (EPP) plug-in around its decoder LPTDecoder
// and its dialog cVqDlgLPT.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/lpt/LPTDecoder.h"
#include "plugins/lpt/cVqDlgLPT.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(LPTDecoder, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, lpt::kRoles, -1, "LPT", lpt::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, lpt::channelName},
    {lpt::writeDefaults, lpt::dataConv, vqplugin::constColumns<lpt::columns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(cVqDlgLPT)
VQ_PLUGIN_STREAM_EXPORTS(LPTDecoder)
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
