// The exports of the USB PD decoder plug-in: the decode of both CC lines,
// item texts, report columns, the settings dialog and its defaults.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/VkUSB_PD.h"
#include "plugins/usb_pd/cVqUSB_PDDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkUSB_PD, g_decoder)

const char* const kRoles[] = {"CC1", "CC2"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, 64, "USB PD 2.0", usb_pd::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 2, nullptr},
    {cVqUSB_PDDlg::setDefaults, usb_pd::dataConv, usb_pd::reportColumnText},
    {2, 500, 50000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(cVqUSB_PDDlg)
VQ_PLUGIN_COMMON_EXPORTS("USB PD")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray() {
    vqplugin::clearDataArray(g_decoder);
}
