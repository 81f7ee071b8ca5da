// The exports of the USB 1.1 decoder plug-in over the one decoder made when
// the library loads.
#include "engine/plugins/DsoSource.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/usb11/CUsbDlg.h"
#include "plugins/usb11/CVkUsb.h"
#include "plugins/usb11/UsbDso.h"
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

// The oscilloscope-source exports decode on the same decoder object: a scope
// decode replaces the logic-analyzer results, and its report goes to the
// section the request names.
namespace {
const vqplugin::DsoHooks g_dsoHooks = {usb11::dsoSourceName,
                                       [](DecodeDataSetting* context, uint8_t* request) {
                                           return usb11::dsoSettings(context, request,
                                                                     usb11::columnWidthTable());
                                       },
                                       usb11::dsoPackResults, DefaultSettings, Analysis};
} // namespace

VQ_PLUGIN_DSO_EXPORTS(g_dsoHooks)

extern "C" VQ_PLUGIN_EXPORT int32_t DsoDataConv(uint32_t code, char* text, int32_t size) {
    return usb11::dsoDataConv(vqplugin::dsoContext(), code, text, size);
}
