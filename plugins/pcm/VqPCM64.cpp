// The exports of the PCM decoder plug-in: the decode with its report and WAV
// output, item texts, the settings dialog, the waveform drawing and the
// stream-mode calls, over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/pcm/CPCMDlg.h"
#include "plugins/pcm/PcmDraw.h"
#include "plugins/pcm/VkPCM.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(VkPCM, g_decoder)

const char* const kPcmRoles[] = {"SCK", "CS", "DATA"};

int32_t pcmAnalysis(DecodeDataSetting* context) {
    return vqplugin::analysisOfflineOnly(g_decoder, context);
}

void pcmDefaults(DecodeDataSetting* context) {
    pcm::writeDefaults(context);
}

bool pcmDrawWave(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                 int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    double gains[8];
    for (int i = 0; i < 8; ++i)
        gains[i] = g_decoder ? g_decoder->gain(i) : 1.0;
    return pcm::drawWaveform(context, gains, codes, positions, count, rec, rect, from, to);
}

uint32_t* pcmColumnWidths() {
    return pcm::columnWidthTable();
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, -1, "PCM", pcmColumnWidths},
    pcmAnalysis,
    {kPcmRoles, 3, nullptr},
    {pcmDefaults, pcm::dataConv, vqplugin::constColumns<pcm::reportColumnText>},
    {3, 1600, 200000000ull}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CPCMDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_AUDIO_EXPORTS(g_decoder, pcmDrawWave, "PCM")
VQ_PLUGIN_STREAM_EXPORTS(VkPCM)
