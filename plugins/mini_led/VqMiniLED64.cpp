// The exports of the mini-LED driver decoder plug-in around its decoder VkMiniLED.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/mini_led/MiniLEDDlg.h"
#include "plugins/mini_led/VkMiniLED.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Must stand before g_exports, which takes the address of g_decoder as a template argument.
VQ_PLUGIN_DECODER(VkMiniLED, g_decoder)

const char* const kMiniLedRoles[] = {"DCLK", "LE", "Data"};

// The role names follow miniled::Role (clock 0, latch 1, data 2): reorder one and the other must
// follow. constColumns adapts columns, which takes a const context.
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, 3, "Min-LED", miniled::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kMiniLedRoles, 3, nullptr},
    {miniled::writeDefaults, miniled::dataConv, vqplugin::constColumns<miniled::columns>},
    {3, 1600, 200000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkMiniLED)
VQ_PLUGIN_DIALOG_EXPORT(MiniLEDDlg)
VQ_PLUGIN_COMMON_EXPORTS("Mini/Micro LED")
