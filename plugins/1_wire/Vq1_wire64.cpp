// The exports of the 1-Wire decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/1_wire/OneWireAnalysis.h"
#include "plugins/1_wire/OneWireDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(OneWire_Analysis, g_decoder)

int32_t oneWireChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return onewire::channelName(context, role, text, size);
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, 64, "1-Wire", onewire::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, oneWireChannelName},
    {onewire::writeDefaults, onewire::dataConv, vqplugin::constColumns<onewire::reportColumnText>},
    {0, 0, 0}};
} // namespace

// A decode that cannot run is told to the user on the GUI thread.
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(OneWire_Analysis)
VQ_PLUGIN_DIALOG_EXPORT(OneWireDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
