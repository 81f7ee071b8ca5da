// The exports of the Microwire EEPROM decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/microwire/CMicrowireDlg.h"
#include "plugins/microwire/VkMicrowire.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkMicrowire, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, microwire::kRoleCount, 64, "MICROWIRE", microwire::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {microwire::kRoleNames, microwire::kRoleCount, nullptr},
    {CMicrowireDlg::loadDefaults, microwire::dataConv, vqplugin::constColumns<microwire::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkMicrowire)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()

VQ_PLUGIN_DIALOG_EXPORT(CMicrowireDlg)
