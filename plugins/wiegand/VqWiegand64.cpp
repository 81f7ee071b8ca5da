// The exports of the Wiegand decoder plug-in around its decoder VkWiegand
// and its dialog WiegandDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/wiegand/VkWiegand.h"
#include "plugins/wiegand/WiegandDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkWiegand, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, -1, "Wiegand", wiegand::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<wiegand::channelName>},
    {wiegand::writeDefaults, wiegand::dataConv, vqplugin::constColumns<wiegand::columns>},
    {0, 0, 0}};
} // namespace

// A decode that cannot run is told to the user on the GUI thread.
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkWiegand)
VQ_PLUGIN_DIALOG_EXPORT(WiegandDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
