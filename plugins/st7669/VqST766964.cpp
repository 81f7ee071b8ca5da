// The exports of the ST7669 decoder plug-in around its decoder CVkST7669.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/st7669/CST7669Dlg.h"
#include "plugins/st7669/CVkST7669.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Has to come before g_exports, where decoderAnalysis takes the address of g_decoder as a template
// argument.
VQ_PLUGIN_DECODER(CVkST7669, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, 64, "ST7669", st7669::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, st7669::channelName},
    {st7669::writeDefaults, st7669::dataConv, vqplugin::constColumns<st7669::columns>},
    {0, 0, 0}};
} // namespace

// Takes the table by name. channelName stands in it directly, while columns, whose record is
// const, goes through the constColumns adapter.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(CST7669Dlg)
VQ_PLUGIN_STREAM_EXPORTS(CVkST7669)
