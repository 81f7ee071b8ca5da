// The exports of the LCD1602 display decoder plug-in around LCD1602_Analysis.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/lcd1602/LCD1602Dlg.h"
#include "plugins/lcd1602/VqLCD1602Analysis.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The analysis entry is bound to this object, while the column widths come from a module-wide
// array in the report code, which the decoder's updateColumnWidths() rewrites.
VQ_PLUGIN_DECODER(LCD1602_Analysis, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 11, 64, "LCD1602", lcd1602::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, lcd1602::channelName},
    {lcd1602::writeDefaults, lcd1602::dataConv, vqplugin::constColumns<lcd1602::columns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_STREAM_EXPORTS(LCD1602_Analysis)
VQ_PLUGIN_DIALOG_EXPORT(LCD1602Dlg)
