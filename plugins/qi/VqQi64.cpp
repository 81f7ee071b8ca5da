// The exports of the Qi decoder plug-in around its decoder VkQi and its
// dialog cVqQIDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/qi/VkQi.h"
#include "plugins/qi/cVqQIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkQi, g_decoder)

void qiDefaults(DecodeDataSetting* context) {
    qi::writeDefaults(context);
}

const vqplugin::PluginExports g_exports = {{0x400000DCu, 1, -1, "QI", qi::columnWidths},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, vqplugin::constChannelName<qi::channelName>},
                                           {qiDefaults, qi::dataConv, vqplugin::constColumns<qi::columns>},
                                           {1, 1600, 10000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkQi)
VQ_PLUGIN_DIALOG_EXPORT(cVqQIDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
// No display name, so the host's fall-back applies.
VQ_PLUGIN_NO_DRAWING_EXPORTS()
