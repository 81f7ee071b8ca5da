// The exports of the PWM decoder plug-in around its decoder VkPWM, with the
// stream-mode exports for hosts that take the results as streams and the
// trend views drawn into the host's recorder or onto a painter.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/pwm/CPWMDlg.h"
#include "plugins/pwm/VkPWM.h"
#include "widgets/plugins/PluginDrawExport.h"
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

// The host's copies are walked in place, never the decoder's arrays, so a
// drawing does not meet a decode that is running.
bool drawItems(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
               int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale) {
    return g_decoder &&
           g_decoder->drawView(context, codes, positions, count, recorder, rect, first, last, scale);
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CPWMDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_STREAM_EXPORTS(VkPWM)
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, true, drawItems)

extern "C" VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    return vqplugin::exportDisplayName("PWM", name);
}
extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}
extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
