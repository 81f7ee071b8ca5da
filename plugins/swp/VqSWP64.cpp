// The exports of the SWP decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/swp/SwpDlg.h"
#include "plugins/swp/VkSWP.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkSWP, g_decoder)

const char* const kRoles[] = {"S1", "S2"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, -1, "SWP", swpdec::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 2, nullptr},
    {swpdec::writeDefaults, swpdec::dataConv, vqplugin::constColumns<swpdec::reportColumnText>},
    {0, 0, 0}};
} // namespace

// No GetDisplayName and no GetQuickSetInfo: the host names the plug-in from
// its info record and offers no quick set-up for it.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkSWP)
VQ_PLUGIN_DIALOG_EXPORT(SwpDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
