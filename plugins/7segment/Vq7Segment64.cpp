// The exports of the 7-segment decoder plug-in around its decoder VkSevenSeg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/7segment/SevenSegDlg.h"
#include "plugins/7segment/VkSevenSeg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Ties one decoder object to the plug-in's exports: g_exports routes analysis to g_decoder, while
// names, defaults, item text and column titles come from the sevenseg functions and tables. The
// macros after it publish that table and the remaining entry points.
VQ_PLUGIN_DECODER(VkSevenSeg, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, sevenseg::kRoles, 64, "7-Segment", nullptr},
    vqplugin::decoderAnalysis<&g_decoder>,
    {sevenseg::kRoleNames, sevenseg::kRoles, nullptr},
    {sevenseg::writeDefaults, sevenseg::dataConv, vqplugin::constColumns<sevenseg::columns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(SevenSegDlg)
VQ_PLUGIN_STREAM_EXPORTS(VkSevenSeg)
