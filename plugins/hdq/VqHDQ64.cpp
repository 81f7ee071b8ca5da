// The exports of the HDQ decoder plug-in: decode, item texts, report columns
// and defaults over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/hdq/HDQDlg.h"
#include "plugins/hdq/HdqAnalysis.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(HDQ_Analysis, g_decoder)

const char* const kRoles[] = {"HDQ"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, 64, "HDQ", hdq::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 1, hdq::channelName},
                                           {hdq::loadDefaults, hdq::dataConv, hdq::reportColumnText},
                                           {0, 0, 0}};

// A decode refused for its settings is told to the user on the GUI thread;
// the decode's own thread goes on at once.
void hdqNotice(const char* text) {
    vqplugin::queueMessageBox(QStringLiteral("HDQ"), QString::fromUtf8(text));
}
__attribute__((constructor)) void hdqInstallNotice() {
    hdq::setNoticeHook(hdqNotice);
}
__attribute__((destructor)) void hdqDropNotices() {
    hdq::setNoticeHook(nullptr);
    vqplugin::dropQueuedMessageBoxes();
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(HDQ_Analysis)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(HDQDlg)
