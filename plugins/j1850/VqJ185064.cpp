// The exports of the SAE J1850 decoder plug-in around its decoder VkJ1850.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/j1850/J1850Dlg.h"
#include "plugins/j1850/VkJ1850.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// This one file-local object is shared by the analysis entry of the table, which takes its address
// as a template argument, and by ClearDataArray().
VQ_PLUGIN_DECODER(VkJ1850, g_decoder)

int32_t columns(DecodeDataSetting* context, char* text, int32_t size) {
    return j1850::columns(context, text, size);
}

// The nested braces fill the table by position, so an entry moved or left out would shift the ones
// after it in its group.
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, 64, "J1850", j1850::columnWidths},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, vqplugin::constChannelName<j1850::channelName>},
                                           {J1850Dlg::loadDefaults, j1850::dataConv, columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkJ1850)
VQ_PLUGIN_DIALOG_EXPORT(J1850Dlg)
VQ_PLUGIN_COMMON_EXPORTS("SAE J1850")

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray() {
    // Has to name the object the analysis entry is bound to; another decoder instance here would
    // leave that one's results untouched.
    vqplugin::clearDataArray(g_decoder);
}
