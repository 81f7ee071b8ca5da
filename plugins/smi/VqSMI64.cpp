// The exports of the SMI decoder plug-in: one VkSMI made when the library
// loads and deleted when it unloads; stream-mode decodes and reports run on a
// private object each.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/smi/SmiDlg.h"
#include "plugins/smi/VkSMI.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkSMI, g_decoder)

const char* const kRoles[] = {"Clk", "Data"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 2, 2, "SMI", smi::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {smi::writeDefaults, smi::dataConv, smi::reportColumnText},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(SmiDlg)
VQ_PLUGIN_STREAM_EXPORTS(VkSMI)
VQ_PLUGIN_MESSAGE_EXPORT()

// No quick set-up and no display name: the host's fall-backs apply.
VQ_PLUGIN_NO_DRAWING_EXPORTS()
