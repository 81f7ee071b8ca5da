// The exports of the line-code encoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/lineencode/EncodeDlg.h"
#include "plugins/lineencode/VkEncode.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
// The application object's one encoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkEncode, g_decoder)

int32_t noText(DecodeDataSetting*, uint64_t, char* text, int32_t size) {
    // Gives an empty string and still reports success, since the items are drawn as a trace. A
    // null buffer or a size of zero is left untouched, as there would be no room for the
    // terminator.
    if (text && size > 0)
        text[0] = 0;
    return 1;
}

int32_t columns(DecodeDataSetting*, char* text, int32_t size) {
    vqplugin::writeColumnText(text, size, nullptr, 0);
    return 1;
}

bool drawItems(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
               int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale) {
    // The mode word also carries the manual-rate bit and the label number, so the code must be
    // masked out first. For 0x20105 the mask leaves 5, kAmi, which is drawn with three levels.
    const int code = int(uint32_t(context->settingWords[linecode::kModeWord]) & lineencode::kCodeMask);
    return lineencode::drawTrace(code, codes, positions, count, recorder, rect, first, last, scale);
}

// Initialised by position, so the order of the groups and callbacks must match PluginExports. The
// analysis entry is bound to the same g_decoder that the draw exports below use.
const vqplugin::PluginExports g_exports = {{0x400000DCu, 1, 64, "Line Encoding", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, linecode::dataChannelName},
                                           {lineencode::writeEncodeDefaults, noText, columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(EncodeDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, true, drawItems)
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}
