// The exports of the 3-wire decoder plug-in: decode, item texts, report
// columns, defaults, the settings dialog and the stream-mode calls over the
// one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/three_wire/Vq3WireAnalysis.h"
#include "plugins/three_wire/Vq3WireDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(Vq3WireAnalysis, g_decoder)

// A decode with items ends at full progress.
int32_t threeWireAnalysis(DecodeDataSetting* context) {
    const int32_t n = vqplugin::analysis(g_decoder, context);
    if (n > 0)
        setProgressWord(context, 1000);
    return n;
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 4, 64, "3-Wire", threewire::columnWidthTable},
    threeWireAnalysis,
    {nullptr, 0, vqplugin::constChannelName<threewire::channelName>},
    {threewire::writeDefaults, threewire::dataConv, vqplugin::constColumns<threewire::reportColumnText>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(Vq3WireAnalysis)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()
VQ_PLUGIN_DIALOG_EXPORT(Vq3WireDlg)

extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
