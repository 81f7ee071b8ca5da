// The exports of the PECI decoder plug-in that let the host run a decode and
// label its items; the report and the settings dialog come with their own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/peci/VkPECI.h"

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
VQ_PLUGIN_MESSAGE_EXPORT()
