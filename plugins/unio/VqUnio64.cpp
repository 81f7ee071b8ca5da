// The exports of the UNI/O decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/unio/CCUnioDlg.h"
#include "plugins/unio/CCVkUnio.h"
#include "plugins/unio/UnioSettings.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(CCVkUnio, g_decoder)

const char* const kUnioRoles[] = {"SCIO"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, 64, "UNI/O", unio::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kUnioRoles, 1, nullptr},
    {unio::writeDefaults, unio::dataConv, vqplugin::constColumns<unio::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(CCVkUnio)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(CCUnioDlg)
