// The exports of the PMBus decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/pmbus/AnalysisPM.h"
#include "plugins/pmbus/PMDlg.h"

namespace {
// Has to come before g_exports, which takes the address of g_decoder as a template argument and so
// needs an object with static storage.
VQ_PLUGIN_DECODER(AnalysisPM, g_decoder)

const char* const kRoles[] = {"SCK", "SDA"};
// The order in kRoles sets the role numbers, SCK 0 and SDA 1, which have to match the decoder's.
const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, 64, "PMBus", pmbus::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {pmbus::writeDefaults, pmbus::dataConv, pmbus::reportColumnText},
                                           {2, 1600, 50000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(PMDlg)
VQ_PLUGIN_COMMON_EXPORTS("PMBus")
