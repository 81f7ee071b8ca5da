// The exports of the bus-value-to-text plug-in around its decoder VkCvtTxtTab
// and its dialog CvtTxtTabDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/bus_text/CvtTxtTabDlg.h"
#include "plugins/bus_text/VkCvtTxtTab.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// Declared ahead of g_exports because the analysis entry there takes its address as a template
// argument, which works only for an object with static storage.
VQ_PLUGIN_DECODER(VkCvtTxtTab, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, -1, "CvtTxtTab", bustext::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, bustext::channelName},
    {CvtTxtTabDlg::loadDefaults, bustext::dataConv, vqplugin::constColumns<bustext::columns>},
    {1, 1400, 2000000000}};
} // namespace

// g_exports must be complete by here, since this export and the quick-set one below both take it.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("CvtTxtTab")
VQ_PLUGIN_DIALOG_EXPORT(CvtTxtTabDlg)
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
