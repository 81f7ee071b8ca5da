// The exports of the LED controller decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/led_ctrl/LED_CtrlDlg.h"
#include "plugins/led_ctrl/VkLED_Ctrl.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkLED_Ctrl, g_decoder)

// The one role, whatever index is asked for.
int32_t channelName(DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    static const char* const roles[] = {"DATA"};
    return vqplugin::channelNameText(context, 0, roles, 1, text, size);
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "LED_CTRL", ledctrl::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, channelName},
    {ledctrl::writeDefaults, ledctrl::dataConv, vqplugin::constColumns<ledctrl::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkLED_Ctrl)
VQ_PLUGIN_DIALOG_EXPORT(LED_CtrlDlg)
VQ_PLUGIN_COMMON_EXPORTS("LED_CTRL")
