// The exports of the SSI decoder plug-in around its decoder SSI_Analysis.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/ssi/SSIDlg.h"
#include "plugins/ssi/SSI_Analysis.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The table below takes the address of g_decoder as a template argument, so this line has to come
// before g_exports.
VQ_PLUGIN_DECODER(SSI_Analysis, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, 3, "SSI", nullptr},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<ssi::channelName>},
    {ssi::writeDefaults, ssi::dataConv, vqplugin::constColumns<ssi::reportColumnText>},
    {0, 0, 0}};
} // namespace

// Stands after g_exports and outside the unnamed namespace: it takes the table by name, which has
// to be defined by then.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(SSI_Analysis)
VQ_PLUGIN_DIALOG_EXPORT(SSIDlg)
VQ_PLUGIN_MESSAGE_EXPORT()

VQ_PLUGIN_NO_DRAWING_EXPORTS()
