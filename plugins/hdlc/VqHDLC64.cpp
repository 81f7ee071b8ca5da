// The exports of the HDLC decoder plug-in: one decoder object for Analysis,
// a fresh one per stream-mode call, the item texts, the report columns, and
// the settings dialog with its defaults.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/hdlc/HDLCDlg.h"
#include "plugins/hdlc/VkHDLC.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkHDLC, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "HDLC", hdlc::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, hdlc::channelName},
    {HDLCDlg::loadDefaults, hdlc::dataConv, vqplugin::constColumns<hdlc::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("HDLC")
VQ_PLUGIN_DIALOG_EXPORT(HDLCDlg)
VQ_PLUGIN_STREAM_EXPORTS(VkHDLC)
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
