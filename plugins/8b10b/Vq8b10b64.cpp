// The exports of the 8b/10b decoder plug-in around its decoder Vk8b10b, with
// the settings dialog behind ConfigDialog and DefaultSettings.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/8b10b/C8b10bDlg.h"
#include "plugins/8b10b/Vk8b10b.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(Vk8b10b, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "8b10b", enc8b10b::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, enc8b10b::channelName},
    {C8b10bDlg::loadDefaults, enc8b10b::dataConv, enc8b10b::reportColumnText},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(C8b10bDlg)
VQ_PLUGIN_COMMON_EXPORTS("8b10b decoding")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

extern "C" VQ_PLUGIN_EXPORT int32_t DrawItQ(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t,
                                            int32_t) {
    return 1;
}
