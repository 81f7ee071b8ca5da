// The exports of the MDIO decoder plug-in: decode, item texts, report
// columns, the settings dialog and stream mode. The decoder object stands
// for the application object: made when the library loads, deleted when it
// unloads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mdio/CMDIODlg.h"
#include "plugins/mdio/VkMDIO.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkMDIO, g_decoder)

const char* const kRoles[] = {"MDC", "MDIO"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 2, 64, "MDIO", mdio::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {mdio::writeDefaults, mdio::dataConv, mdio::reportColumnText},
                                           {2, 1600, 200000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CMDIODlg)
VQ_PLUGIN_STREAM_EXPORTS(VkMDIO)
VQ_PLUGIN_MESSAGE_EXPORT()
// No display name: the host's fall-back applies.
VQ_PLUGIN_NO_DRAWING_EXPORTS()
extern "C" VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t,
                                            int32_t) {
    return 1;
}
