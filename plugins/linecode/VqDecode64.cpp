// The exports of the line-code decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "plugins/linecode/DecodeDlg.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/linecode/VkDecode.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkDecode, g_decoder)

int32_t columns(DecodeDataSetting*, char* text, int32_t size) {
    // The names, the count given to writeColumnText and the count returned have to agree, so a
    // second column means changing all three.
    static const char* const names[] = {"Data"};
    vqplugin::writeColumnText(text, size, names, 1);
    return 1;
}

// Codes and positions are all the trace needs, so the context goes unused. drawTrace's last
// argument is left at its default here.
bool drawItems(const DecodeDataSetting*, const uint32_t* codes, const int64_t* positions, int64_t count,
               VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale) {
    return linecode::drawTrace(codes, positions, count, recorder, rect, first, last, scale);
}

// The entries are matched by position, so their order must follow the fields of PluginExports.
// decoderAnalysis takes the decoder's address as a template argument, which needs an object of
// static storage such as g_decoder.
const vqplugin::PluginExports g_exports = {{0x400000DCu, 1, -1, "Line Decoding", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 0, linecode::dataChannelName},
                                           {linecode::writeDecodeDefaults, linecode::dataConv, columns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(DecodeDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, true, drawItems)

extern "C" VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    // Answers 1 without touching its context, and leaves g_decoder as it is.
    return 1;
}
