// The exports of the SDQ decoder plug-in: decode, item texts, report columns,
// defaults and the stream-mode calls over the one decoder made when the
// library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/sdq/SDQDlg.h"
#include "plugins/sdq/VkSDQ.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkSDQ, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "SDQ", sdq::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<sdq::channelName>},
    {sdq::writeDefaults, sdq::dataConv, vqplugin::constColumns<sdq::reportColumnText>},
    {1, 1400, 2000000000ull}};

// A decode that cannot run is told to the user on the GUI thread.
void sdqNotice(const char* text) {
    vqplugin::queueMessageBox(QStringLiteral("SDQ"), QString::fromUtf8(text));
}
__attribute__((constructor)) void sdqInstallNotice() {
    sdq::setNoticeHook(sdqNotice);
}
__attribute__((destructor)) void sdqDropNotices() {
    sdq::setNoticeHook(nullptr);
    vqplugin::dropQueuedMessageBoxes();
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkSDQ)
VQ_PLUGIN_COMMON_EXPORTS("SDQ")
VQ_PLUGIN_DIALOG_EXPORT(SDQDlg)
