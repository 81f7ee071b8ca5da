// The exports of the PDM decoder plug-in: the decode with its audio output
// and report, item texts, the settings dialog, the waveform drawing and the
// stream-mode calls, over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/pdm/PDMDlg.h"
#include "plugins/pdm/VkPDM.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <cstdio>
#include <memory>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkPDM, g_decoder)

int32_t analysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    return g_decoder->analysisExport(context);
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    if (role == 0 || role == 1)
        snprintf(text, size_t(size), "%d %s", context->roleChannels[role], role == 0 ? "CLK" : "DATA");
    else
        text[0] = 0;
    return 1;
}

// What building the settings dialog writes, without a window.
void writeDefaults(DecodeDataSetting* context) {
    const int32_t result = context->dialogResult;
    pdm::writeDefaults(context);
    // Only a record of the interface's size takes the accepted result.
    context->dialogResult = context->size == VQ_DECODE_DATA_SETTING_SIZE ? VQ_DIALOG_ACCEPTED : result;
}

bool drawWave(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
              int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    return g_decoder && g_decoder->drawWaveform(context, codes, positions, count, rec, rect, from, to);
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 2, 2, "PDM", pdm::columnWidthTable},
    analysis,
    {nullptr, 0, channelName},
    {writeDefaults, pdm::dataConv, vqplugin::constColumns<pdm::reportColumns>},
    {2, 900, 50000000ull}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(PDMDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_AUDIO_EXPORTS(g_decoder, drawWave, "PDM")
VQ_PLUGIN_STREAM_EXPORTS(VkPDM)
