// The exports of the QSPI decoder plug-in: one VkQSPI made when the library
// loads and deleted when it unloads (the application object's singleton);
// stream-mode decodes and reports run on a private object each.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/qspi/QSPIDlg.h"
#include "plugins/qspi/VkQSPI.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <memory>

namespace {
VQ_PLUGIN_DECODER(VkQSPI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 10, 10, "QSPI", qspi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, qspi::channelName},
    {qspi::writeDefaults, qspi::dataConv, qspi::reportColumnText},
    {10, 1600, 2000000000u}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)

// Stream mode; InitProc also refuses a missing context.
extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return context ? vqplugin::initStreams(table) : 0;
}
// DecodeProc answers the decode's own result: a failed one (roles, abort)
// is 0 even when its first markers reached the streams.
extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    try {
        std::unique_ptr<VkQSPI> d(new VkQSPI);
        const int32_t r = vqplugin::runStreamDecode(d.get(), context, table, false);
        return r && !d->failed() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return paDecodeProc<VkQSPI>(context, table, true);
}
VQ_PLUGIN_COMMON_EXPORTS("QSPI")

VQ_PLUGIN_DIALOG_EXPORT(QSPIDlg)
