// The exports of the PROFIBUS decoder plug-in around its decoder
// cVqProfiBusAnalysis.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "plugins/profibus/cVqProfiBusDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(cVqProfiBusAnalysis, g_decoder)

uint32_t* columnWidths() {
    static uint32_t widths[12] = {110, 500, 250, 400, 50, 180, 188, 35, 110, 200, 160, 800};
    return widths;
}

// The report follows every decode with items, named by the host or not.
int32_t analysis(DecodeDataSetting* context) {
    if (!g_decoder)
        return 0;
    const int32_t n = g_decoder->analysis(context);
    if (n > 0 && !context->reportName[0])
        g_decoder->buildReport(context, n);
    return n;
}

const char* const kRoles[] = {"ProfiBus"};
const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 64, "ProfiBus", columnWidths},
    analysis,
    {kRoles, 1, nullptr},
    {profibus::writeDefaults, profibus::dataConv, profibus::reportColumnText},
    {1, 1600, 200000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("Profibus")
VQ_PLUGIN_DIALOG_EXPORT(cVqProfiBusDlg)

extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
