// The exports of the APML decoder plug-in: decode, item texts, report
// columns, the settings dialog and the stream-mode passes.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/apml/VqAPMLAnalysis.h"
#include "plugins/apml/VqAPMLDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, made when the library loads.
VQ_PLUGIN_DECODER(VqAPMLAnalysis, g_decoder)

const char* const kRoles[] = {"SCL", "SDA"};
const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, 64, "APML", apml::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {apml::writeDefaults, apml::dataConv, apml::reportColumnText},
                                           {2, 1600, 50000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(VqAPMLDlg)

// Stream mode: positions on stream 0, codes on stream 1, both emptied here.
extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    if (!vqplugin::initStreams(table))
        return 0;
    if (table->reset) {
        table->reset(table->user, 0);
        table->reset(table->user, 1);
    }
    return 1;
}
extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return paDecodeProc<VqAPMLAnalysis>(context, table, false);
}
extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return paDecodeProc<VqAPMLAnalysis>(context, table, true);
}
VQ_PLUGIN_COMMON_EXPORTS("APML")

extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
