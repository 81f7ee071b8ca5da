// The exports of the RC-6 decoder plug-in, in the infrared plug-ins' shape:
// one decoder object for Analysis, a fresh one per stream-mode call.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/rc6/RC6Dlg.h"
#include "plugins/rc6/VkRC6.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkRC6, g_decoder)

const char* const kRoles[] = {"RC-6"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "RC-6", rc6::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {rc6::writeDefaults, rc6::dataConv, vqplugin::constColumns<rc6::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(RC6Dlg)
VQ_PLUGIN_STREAM_EXPORTS(VkRC6)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
