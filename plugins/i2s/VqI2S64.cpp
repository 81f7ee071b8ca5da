// The exports of the I2S decoder plug-in: the decode with its rate, audio
// output and report, item texts, the settings dialog and the waveform drawing,
// over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/i2s/CI2sDlg.h"
#include "plugins/i2s/VkI2S.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkI2S, g_decoder)

int32_t analysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    return g_decoder->analysisExport(context);
}

const char* const kI2sRoles[] = {"SCK", "WS", "SD"};

void writeDefaults(DecodeDataSetting* context) {
    const int32_t result = context->dialogResult;
    i2s::writeDefaults(context);
    // Only a record of the interface's size takes the accepted result.
    if (context->size != VQ_DECODE_DATA_SETTING_SIZE)
        context->dialogResult = result;
}

bool drawWave(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
              int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    return g_decoder && g_decoder->drawWaveform(context, codes, positions, count, rec, rect, from, to);
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 3, -1, "I2S", i2s::columnWidthTable},
    analysis,
    {kI2sRoles, 3, nullptr},
    {writeDefaults, i2s::dataConv, vqplugin::constColumns<i2s::reportColumns>},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CI2sDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()
VQ_PLUGIN_AUDIO_DRAW_EXPORTS(g_decoder, drawWave)

extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}
