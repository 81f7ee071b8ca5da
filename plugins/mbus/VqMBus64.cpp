// The exports of the M-Bus decoder plug-in around its decoder VkMBus.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mbus/MBusReport.h"
#include "plugins/mbus/ProtocolDlg.h"
#include "plugins/mbus/VkMBus.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
VQ_PLUGIN_DECODER(VkMBus, g_decoder)

// The widths follow the report mode whatever the decode found; the progress
// ends at 1000.
int32_t analysis(DecodeDataSetting* context) {
    if (!context)
        return 0;
    mbus::updateColumnWidths(context);
    const int32_t n = vqplugin::analysis(g_decoder, context);
    setProgressWord(context, VQ_PROGRESS_MAX);
    return n;
}

int32_t columns(DecodeDataSetting* context, char* text, int32_t size) {
    return mbus::columns(context, text, size);
}

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "MBus", mbus::columnWidths},
                                           analysis,
                                           {nullptr, 0, vqplugin::constChannelName<mbus::channelName>},
                                           {mbus::writeDefaults, mbus::dataConv, columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkMBus)
VQ_PLUGIN_DIALOG_EXPORT(ProtocolDlg)
VQ_PLUGIN_MESSAGE_EXPORT()

VQ_PLUGIN_NO_DRAWING_EXPORTS()
