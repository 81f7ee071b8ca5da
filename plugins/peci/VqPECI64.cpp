// The exports of the PECI decoder plug-in: decode, item texts, report columns
// and the settings dialog.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/peci/VkPECI.h"
#include "plugins/peci/VqPECIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkPECI, g_decoder)

const char* const kRoles[] = {"PECI"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "PECI", peci::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 1, nullptr},
                                           {peci::writeDefaults, peci::dataConv, peci::reportColumnText},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(VqPECIDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
