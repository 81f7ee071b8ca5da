// The exports of the NEC infrared decoder plug-in around its decoder
// VqNECAnalysis and its dialog NECDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/nec_ir/NECDlg.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VqNECAnalysis, g_decoder)

const char* const kNecRoles[] = {"NEC IR"};

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "NEC IR", nec::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kNecRoles, 1, nullptr},
    {NECDlg::loadDefaults, nec::dataConv, vqplugin::constColumns<nec::columns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VqNECAnalysis)
VQ_PLUGIN_DIALOG_EXPORT(NECDlg)
// No display name: the host shows the plug-in's name.
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray() {
    vqplugin::clearDataArray(g_decoder);
}
