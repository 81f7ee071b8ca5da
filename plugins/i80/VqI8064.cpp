// The exports of the 8080 bus decoder plug-in around its decoder VqI80Analysis.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/i80/VqI80Analysis.h"
#include "plugins/i80/VqI80Dlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Its address is a template argument of decoderAnalysis below, so it has to be a variable with
// static storage, declared ahead of the table.
VQ_PLUGIN_DECODER(VqI80Analysis, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 11, 64, "I80", i80::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, i80::channelName},
    {i80::writeDefaults, i80::dataConv, vqplugin::constColumns<i80::columns>},
    {0, 0, 0}};
} // namespace

// g_exports has internal linkage, so this has to stay in the same source file.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(VqI80Dlg)
