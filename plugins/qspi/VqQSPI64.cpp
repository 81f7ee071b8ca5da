// The exports of the QSPI decoder plug-in: one VkQSPI made when the library
// loads and deleted when it unloads (the application object's singleton);
// stream-mode decodes and reports run on a private object each.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/qspi/VkQSPI.h"

namespace {
VQ_PLUGIN_DECODER(VkQSPI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 10, 10, "QSPI", qspi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, qspi::channelName},
    {qspi::writeDefaults, qspi::dataConv, qspi::reportColumnText},
    {10, 1600, 2000000000u}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkQSPI)
VQ_PLUGIN_COMMON_EXPORTS("QSPI")
