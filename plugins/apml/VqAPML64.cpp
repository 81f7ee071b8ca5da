// The exports of the APML decoder plug-in: enough for the host to set it up
// and run a decode.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/apml/VqAPMLAnalysis.h"

namespace {
VQ_PLUGIN_DECODER(VqAPMLAnalysis, g_decoder)

const char* const kRoles[] = {"SCL", "SDA"};
const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, 64, "APML", apml::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {apml::writeDefaults, apml::dataConv, apml::reportColumnText},
                                           {2, 1600, 50000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("APML")
