// The USB PD plug-in's exports so far: its settings dialog and defaults, and
// the host's messages, which name the folder of the definitions file. The
// host lists it as a decoder once the decoding exports join these.
#include "engine/plugins/PluginExports.h"
#include "plugins/usb_pd/UsbPdSettings.h"
#include "plugins/usb_pd/cVqUSB_PDDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DIALOG_EXPORT(cVqUSB_PDDlg)

extern "C" VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    cVqUSB_PDDlg::setDefaults(context);
    return 1;
}
