// The exports of the digital LED decoder plug-in around its decoder VkDigitalLED.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/digital_led/DigitalLEDDlg.h"
#include "plugins/digital_led/VkDigitalLED.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkDigitalLED, g_decoder)

const char* const kDigitalLedRoles[] = {"DATA"};

// The one role, whatever index is asked for.
int32_t channelName(DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    return vqplugin::channelNameText(context, 0, kDigitalLedRoles, 1, text, size);
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "Digital LED", digitalled::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, channelName},
    {digitalled::writeDefaults, digitalled::dataConv, vqplugin::constColumns<digitalled::columns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkDigitalLED)
VQ_PLUGIN_DIALOG_EXPORT(DigitalLEDDlg)
VQ_PLUGIN_COMMON_EXPORTS("ISELED Digital RGB LED")
