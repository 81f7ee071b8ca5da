// The exports of the SWIM decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/swim/VkSWIM.h"
#include "plugins/swim/VqSWIMDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkSWIM, g_decoder)

const char* const kRoles[] = {"Swim", "Rst"};
const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 2, 2, "SWIM", swimdec::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 2, nullptr},
    {swimdec::writeDefaults, swimdec::dataConv, vqplugin::constColumns<swimdec::reportColumnText>},
    {2, 1600, 50000000}};

// A decode that cannot run is told to the user on the GUI thread.
void swimNotice(const char* text) {
    vqplugin::queueMessageBox(QStringLiteral("SWIM"), QString::fromUtf8(text));
}
__attribute__((constructor)) void swimInstallNotice() {
    swimdec::setNoticeHook(swimNotice);
}
__attribute__((destructor)) void swimDropNotices() {
    swimdec::setNoticeHook(nullptr);
    vqplugin::dropQueuedMessageBoxes();
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkSWIM)
VQ_PLUGIN_DIALOG_EXPORT(VqSWIMDlg)
VQ_PLUGIN_COMMON_EXPORTS("SWIM")
