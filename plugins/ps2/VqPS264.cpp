// The exports of the PS/2 decoder plug-in: decode, item texts, report,
// channel names and defaults over the one decoder made when the library
// loads, the stream-mode exports and the settings dialog.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/ps2/PS2Analysis.h"
#include "plugins/ps2/PS2Dlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(PS2_Analysis, g_decoder)

const char* const kRoles[] = {"Clock", "Data"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, -1, "PS/2", ps2dec::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 2, ps2dec::channelName},
    {ps2dec::writeDefaults, ps2dec::dataConv, ps2dec::reportColumnText},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(PS2_Analysis)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DIALOG_EXPORT(PS2Dlg)
