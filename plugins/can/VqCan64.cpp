// The exports of the CAN decoder plug-in around the decoder core VkCan. Every
// export keeps what the core may throw on this side: the host gets a failed
// result instead.
#include "plugins/can/VkCan.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/DsoSource.h"
#include "plugins/can/CanDso.h"
#include "plugins/can/cVqCANDlgSet.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkCan, g_decoder)
// Widths of the report columns after the time column.
uint32_t g_columnWidths[9] = {100, 150, 40, 210, 60, 120, 230, 110, 0};

uint32_t* columnWidths() {
    return g_columnWidths;
}
int32_t columns(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, can::kReportColumns, 8) ? 1 : 0;
}

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, 64, "CAN", columnWidths},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, vqplugin::constChannelName<can::channelName>},
                                           {can::writeDefaults, can::dataConv, columns},
                                           {1, 1600, 100000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(cVqCANDlgSet)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkCan)
VQ_PLUGIN_COMMON_EXPORTS("CAN 2.0B/FD")

namespace {
const vqplugin::DsoHooks g_dsoHooks = {can::canDsoSourceName,
                                       [](DecodeDataSetting* context, uint8_t* request) {
                                           return can::canDsoSettings(context, request, g_columnWidths);
                                       },
                                       can::canDsoPackResults, DefaultSettings, Analysis};
} // namespace

VQ_PLUGIN_DSO_EXPORTS(g_dsoHooks)

extern "C" VQ_PLUGIN_EXPORT int32_t DsoDataConv(uint32_t code, char* text, int32_t size) {
    return can::dsoDataConv(code, text, size);
}

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray() {
    vqplugin::clearDataArray(g_decoder);
}
