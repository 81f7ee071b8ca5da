// The exports of the TDM decoder plug-in: the decode with its report, WAV
// output and value files, item texts, the settings dialog, the waveform
// drawing and the stream-mode calls, over the one decoder made when the
// library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/tdm/CTDMDlg.h"
#include "plugins/tdm/TdmDraw.h"
#include "plugins/tdm/VkTDM.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <memory>

namespace {
VQ_PLUGIN_DECODER(VkTDM, g_decoder)

const char* const kTdmRoles[] = {"SCK", "WS", "DATA"};

int32_t tdmAnalysis(DecodeDataSetting* context) {
    return vqplugin::analysisOfflineOnly(g_decoder, context);
}

void tdmDefaults(DecodeDataSetting* context) {
    tdm::writeDefaultSettings(context);
}

bool tdmDrawWave(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                 int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    double gains[8];
    for (int i = 0; i < 8; ++i)
        gains[i] = g_decoder ? g_decoder->gain(i) : 1.0;
    return tdm::drawWaveform(context, gains, codes, positions, count, rec, rect, from, to);
}

uint32_t* tdmColumnWidths() {
    return tdm::columnWidthTable();
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, -1, "TDM", tdmColumnWidths},
    tdmAnalysis,
    {kTdmRoles, 3, nullptr},
    {tdmDefaults, tdm::dataConv, vqplugin::constColumns<tdm::reportColumnText>},
    {3, 1600, 200000000ull}};

// A decoder of one stream-mode call: positions on stream 0, codes on 1.
std::unique_ptr<VkTDM> tdmStreamDecoder(const HostStreamTable* table) {
    std::unique_ptr<VkTDM> d(new VkTDM);
    d->positions.bindStream(table, 0);
    d->codes.bindStream(table, 1);
    return d;
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CTDMDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_AUDIO_EXPORTS(g_decoder, tdmDrawWave, "TDM")

extern "C" {

VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    return vqplugin::initStreams(table, {{2, 8}}); // stream 2: the detected rate
}

VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    if (!context || !table)
        return 0;
    try {
        std::unique_ptr<VkTDM> d = tdmStreamDecoder(table);
        paPositionArray rate;
        rate.bindStream(table, 2);
        const int64_t r = d->detectSampleRate(context);
        rate.append(r);
        return d->runAnalysis(context, r) & 0xFF;
    } catch (...) {
        return 0;
    }
}

VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    if (!context || !table)
        return 0;
    try {
        std::unique_ptr<VkTDM> d = tdmStreamDecoder(table);
        paPositionArray rate;
        rate.bindStream(table, 2);
        // An empty rate stream reads as no rate, never past its end.
        d->setReportRate(rate.count() > 0 ? rate.at(0) : 0);
        paReportWriter writer;
        const int64_t items = d->itemCount();
        if (writer.open(context, items > 1 ? items - 1 : 0, false))
            d->writeReport(&writer, context);
        d->section = writer.finish();
    } catch (...) {
    }
    return 1;
}

} // extern "C"
