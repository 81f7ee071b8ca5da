// The exports of the IrDA decoder plug-in: the infrared plug-ins' shape of
// one decoder object for Analysis, a fresh one per stream-mode call, the item
// texts, the report columns and the settings dialog.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/irda/IrDADlg.h"
#include "plugins/irda/VkIrDA.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkIrDA, g_decoder)

const char* const kRoles[] = {"Data"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "IrDA", irda::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {irda::writeDefaults, irda::dataConv, vqplugin::constColumns<irda::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(IrDADlg)
VQ_PLUGIN_STREAM_EXPORTS(VkIrDA)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
