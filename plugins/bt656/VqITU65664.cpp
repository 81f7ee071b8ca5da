// The exports of the ITU-R BT.656 decoder plug-in: decode, item texts,
// report columns and the settings dialog.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/bt656/VkITU656.h"
#include "plugins/bt656/VqITU656Dlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkITU656, g_decoder)

const char* const kRoles[bt656::kRoleCount] = {"Clk",   "Data0", "Data1", "Data2", "Data3", "Data4",
                                               "Data5", "Data6", "Data7", "Data8", "Data9"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, bt656::kRoleCount, -1, "ITU656", bt656::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, bt656::kRoleCount, nullptr},
    {bt656::writeDefaults, bt656::dataConv, vqplugin::constColumns<bt656::reportColumnText>},
    {0, 0, 0}};
} // namespace

// A raw-data file the report could not make: told to the user on the GUI
// thread while the report goes on.
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(VqITU656Dlg)
VQ_PLUGIN_COMMON_EXPORTS("ITU-R BT.656 (CCIR656)")
