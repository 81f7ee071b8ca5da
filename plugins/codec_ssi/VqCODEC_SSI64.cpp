// The exports of the codec SSI decoder plug-in: decode, item texts, report
// columns, defaults, the settings dialog and the stream-mode calls over the
// one decoder made when the library loads. It draws no waveform of its own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/codec_ssi/CODEC_SSIDlg.h"
#include "plugins/codec_ssi/VkCODEC_SSI.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkCODEC_SSI, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 2, 2, "CODEC_SSI", codec_ssi::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<codec_ssi::channelName>},
    {codec_ssi::writeDefaults, codec_ssi::dataConv, vqplugin::constColumns<codec_ssi::reportColumnText>},
    {2, 1000, 5000000ull}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkCODEC_SSI)
VQ_PLUGIN_COMMON_EXPORTS("CODEC_SSI")
VQ_PLUGIN_DIALOG_EXPORT(CODEC_SSIDlg)
