// The exports of the accelerometer plug-in: decode, item texts, report
// columns, the acceleration curve, the settings dialog and the stream-mode
// calls over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/accmeter/AccCurve.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "plugins/accmeter/CGsensorDlg.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
VQ_PLUGIN_DECODER(CGSensorDecoder, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 4, -1, "AccMeter", accmeter::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<accmeter::channelName>},
    {accmeter::writeDefaults, accmeter::dataConv, vqplugin::constColumns<accmeter::reportColumnText>},
    {4, 1600, 10000000ull}};

// The screen the scale must stay on; wide enough for any row without one.
int accScreenWidth() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->geometry().width() : 1 << 20;
}

bool accDrawCurve(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                  int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
                  const VqG_XScale& scale) {
    return accmeter::drawCurve(g_decoder, context, codes, positions, count, recorder, rect, first, last,
                               scale, accScreenWidth());
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(CGSensorDecoder)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, true, accDrawCurve)

extern "C" VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    return vqplugin::exportDisplayName("AccMeter", name);
}

extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}

extern "C" VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    CGsensorDlg::configDialog(context);
}
