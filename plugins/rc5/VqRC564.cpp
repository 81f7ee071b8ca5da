// The exports of the RC-5 decoder plug-in, in the infrared plug-ins' shape:
// one decoder object for Analysis, a fresh one per stream-mode call.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/rc5/RC5Dlg.h"
#include "plugins/rc5/VqRC5Analysis.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VqRC5Analysis, g_decoder)

const char* const kRoles[] = {"RC-5"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "RC-5", rc5::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {rc5::writeDefaults, rc5::dataConv, vqplugin::constColumns<rc5::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CVqPhilipRC5Dlg)
VQ_PLUGIN_STREAM_EXPORTS(VqRC5Analysis)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
