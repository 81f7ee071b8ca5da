// The exports of the humidity/temperature sensor plug-in: decode, item
// texts, report columns, the settings dialog and the stream-mode calls over
// the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/htsensor/HTSensorDlg.h"
#include "plugins/htsensor/VkHTSensor.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkHTSensor, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 1, 1, "HTSensor", htsensor::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<htsensor::channelName>},
    {htsensor::writeDefaults, htsensor::dataConv, vqplugin::constColumns<htsensor::reportColumnText>},
    {1, 1000, 500000ull}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkHTSensor)
VQ_PLUGIN_COMMON_EXPORTS("HTSensor")
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DIALOG_EXPORT(HTSensorDlg)
