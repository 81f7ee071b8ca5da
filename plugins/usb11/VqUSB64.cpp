// The exports of the USB 1.1 decoder plug-in over the one decoder made when
// the library loads. Item texts, the report columns and the settings dialog
// come with their own change; meanwhile an item has no text.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/usb11/CVkUsb.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <cstring>

namespace {
VQ_PLUGIN_DECODER(CVkUsb, g_decoder)

void usbDefaults(DecodeDataSetting* context) {
    vqplugin::storeDefaults(context, 2,
                            {{usb11::kWordRange, 0},
                             {usb11::kWordColour, int32_t(usb11::kDefaultColourWord)},
                             {usb11::kWordOption, int32_t(usb11::kDefaultOptionWord)}});
    context->settingsFlags = usb11::kSpeedAuto;
}

int32_t usbDataConv(DecodeDataSetting* context, uint64_t, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    text[0] = 0;
    return 0;
}

int32_t usbColumns(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, nullptr, 0) ? 1 : 0;
}

const char* const kUsbRoles[] = {"D+", "D-"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 2, 64, "USB1.1", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kUsbRoles, 2, nullptr},
                                           {usbDefaults, usbDataConv, usbColumns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(CVkUsb)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
// The settings dialog comes with its own change.
VQ_PLUGIN_NO_DIALOG_EXPORT()
