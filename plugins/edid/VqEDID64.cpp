// The exports of the EDID/DDC decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/edid/DdcEdidDecoder.h"
#include "plugins/edid/HdmiEdidDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(DdcEdidDecoder, g_decoder)

const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, -1, "DDC(EDID)", ddc::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 2, ddc::channelName},
                                           {ddc::writeDefaults, ddc::dataConv, ddc::reportColumnText},
                                           {2, 1600, 10000000}};
} // namespace

// The decode and the report run on the host's worker: their boxes are queued
// to the GUI thread, so the decode never waits on one.
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(DdcEdidDecoder)
VQ_PLUGIN_COMMON_EXPORTS("DDC(EDID)")
VQ_PLUGIN_DIALOG_EXPORT(HDMI_EDID_DLG)
