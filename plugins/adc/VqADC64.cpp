// The exports of the A/D converter plug-in around its decoder CVqADCAnalysis:
// the decode with its stream mode, the texts, the report, the value curve
// and the settings dialog behind ConfigDialog and DefaultSettings.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/adc/CVqADCAnalysis.h"
#include "plugins/adc/CVqADCDlg.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <memory>

namespace {
VQ_PLUGIN_DECODER(CVqADCAnalysis, g_decoder)

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 10, 64, "A/D Converter", adc::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, vqplugin::constChannelName<adc::channelName>},
    {CVqADCDlg::loadDefaults, adc::dataConv, vqplugin::constColumns<adc::columns>},
    {0, 0, 0}};

// A decoder of the call's own, its clocked pair on streams 0 and 1 and its
// unclocked pair on streams 3 and 4.
int32_t adcStreamPass(DecodeDataSetting* context, const HostStreamTable* table, bool reportPass) {
    if (!context || !table)
        return 0;
    try {
        std::unique_ptr<CVqADCAnalysis> d(new CVqADCAnalysis);
        d->positions.bindStream(table, 0);
        d->codes.bindStream(table, 1);
        d->unclockedPositions.bindStream(table, 3);
        d->unclockedCodes.bindStream(table, 4);
        if (reportPass) {
            d->buildReport(context, 0);
            return 1;
        }
        if (context->stopCheckCallback && (context->stopCheckCallback(d.get(), context, 1) & 1))
            return 0;
        return d->decodeRun(context);
    } catch (...) {
        return 0; // nothing crosses the C boundary
    }
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CVqADCDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, true, adc::drawCurves)

extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    return vqplugin::initStreams(table, {{3, 8}, {4, 4}});
}

extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return adcStreamPass(context, table, false);
}

extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return adcStreamPass(context, table, true);
}

// DeleteNotify and SearchPattern: nothing to do.
extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}
extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
