// The exports of the accelerometer plug-in: decode, item texts, report
// columns and the stream-mode calls over the one decoder made when the
// library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(CGSensorDecoder, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 4, -1, "AccMeter", accmeter::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<accmeter::channelName>},
    {accmeter::writeDefaults, accmeter::dataConv, vqplugin::constColumns<accmeter::reportColumnText>},
    {4, 1600, 10000000ull}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(CGSensorDecoder)
VQ_PLUGIN_COMMON_EXPORTS("AccMeter")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_NO_DIALOG_EXPORT()
