// The exports of the USB 1.1 decoder plug-in over the one decoder made when
// the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/usb11/CUsbDlg.h"
#include "plugins/usb11/CVkUsb.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(CVkUsb, g_decoder)

void usbDefaults(DecodeDataSetting* context) {
    usb11::writeDefaults(context);
}

const char* const kUsbRoles[] = {"D+", "D-"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, 64, "USB1.1", usb11::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kUsbRoles, 2, nullptr},
    {usbDefaults, usb11::dataConv, vqplugin::constColumns<usb11::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(CVkUsb)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DIALOG_EXPORT(CUsbDlg)
