// The exports of the PWM decoder plug-in around its decoder VkPWM, with the
// stream-mode exports for hosts that take the results as streams.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/pwm/CPWMDlg.h"
#include "plugins/pwm/VkPWM.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkPWM, g_decoder)

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, 64, "PWM", pwm::columnWidths},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, pwm::channelName},
                                           {CPWMDlg::loadDefaults, pwm::dataConv, pwm::columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CPWMDlg)
VQ_PLUGIN_COMMON_EXPORTS("PWM")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_STREAM_EXPORTS(VkPWM)

extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
extern "C" VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t,
                                            int32_t) {
    return 1;
}
