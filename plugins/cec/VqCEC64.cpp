// The exports of the HDMI-CEC decoder plug-in around its decoder VqCEC_Analysis
// and its dialog CECDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/cec/CECDlg.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VqCEC_Analysis, g_decoder)

int32_t cecDataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    // Without a decoder the result is 0 and `text` is left unwritten.
    return g_decoder ? g_decoder->dataConv(context, code, text, size) : 0;
}

// The initialisers are positional, so their order must follow PluginExports. The analysis entry
// takes the address of g_decoder, not its value, and therefore sees whichever decoder is current
// at the call.
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "HDMI-CEC", cec::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<cec::channelName>},
    {cec::writeDefaults, cecDataConv, vqplugin::constColumns<cec::columns>},
    {0, 0, 0}};
} // namespace

// The macros below refer to g_exports, the decoder class and the dialog, so they follow their
// definitions.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VqCEC_Analysis)
VQ_PLUGIN_DIALOG_EXPORT(CECDlg)
VQ_PLUGIN_COMMON_EXPORTS("CEC")

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray() {
    vqplugin::clearDataArray(g_decoder);
}
