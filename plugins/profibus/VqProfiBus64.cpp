// The exports of the PROFIBUS decoder plug-in around its decoder
// cVqProfiBusAnalysis: enough for the host to set it up and run a decode.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"

namespace {
VQ_PLUGIN_DECODER(cVqProfiBusAnalysis, g_decoder)

uint32_t* columnWidths() {
    static uint32_t widths[12] = {110, 500, 250, 400, 50, 180, 188, 35, 110, 200, 160, 800};
    return widths;
}

const char* const kRoles[] = {"ProfiBus"};
const vqplugin::PluginExports g_exports = {{0x400000DCu, 1, 64, "ProfiBus", columnWidths},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 1, nullptr},
                                           {profibus::writeDefaults, nullptr, nullptr},
                                           {1, 1600, 200000000}};
} // namespace

VQ_PLUGIN_INFO_EXPORTS(g_exports)

extern "C" VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    return vqplugin::exportDefaultSettings(g_exports, context);
}
