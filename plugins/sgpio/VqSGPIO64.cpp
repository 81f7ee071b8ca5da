// The exports of the SGPIO decoder plug-in: decode, item texts, report
// columns, the settings dialog and the stream-mode passes.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/sgpio/SgpioDlg.h"
#include "plugins/sgpio/VkSGPIO.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkSGPIO, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 4, -1, "SGPIO", sgpio::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, sgpio::channelName},
                                           {sgpio::writeDefaults, sgpio::dataConv, sgpio::reportColumnText},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(SgpioDlg)
VQ_PLUGIN_STREAM_EXPORTS(VkSGPIO)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
