// The exports of the M-PESTI decoder plug-in: one VkMPESTI made when the
// library loads and deleted when it unloads; stream-mode decodes and reports
// run on a private object each.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/m_pesti/MPESTIDlg.h"
#include "plugins/m_pesti/MPestiTexts.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {

VQ_PLUGIN_DECODER(VkMPESTI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, 64, "M-PESTI", mpesti::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, mpesti::channelName},
    {mpesti::writeDefaults, mpesti::dataConv, mpesti::reportColumnText},
    {1, 1600, 5000000}};

} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("M-PESTI")
VQ_PLUGIN_STREAM_EXPORTS(VkMPESTI)
VQ_PLUGIN_DIALOG_EXPORT(MPESTIDlg)
