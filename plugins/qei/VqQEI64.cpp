// The exports of the quadrature-encoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"
#include "plugins/qei/cSetQEIDlg.h"
#include "plugins/qei/cVqQEIAnalysis.h"

#include <memory>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(cVqQEIAnalysis, g_decoder)

uint32_t g_columnWidths[4] = {150, 150, 150, 0};
// The array has static storage, so the pointer handed to the host stays valid after the call.
uint32_t* columnWidths() {
    return g_columnWidths;
}

// The order is the role number: decode reads QEA, QEB and INDX through channelOf with roles 0, 1
// and 2.
const char* const kRoleNames[] = {"QEA", "QEB", "INDX"};

int32_t analysis(DecodeDataSetting* context) {
    // Runs on the shared g_decoder, whose items later draws rely on. The progress word goes to
    // 1000 only when items came out, so an empty or failed run leaves it where it was.
    const int32_t n = vqplugin::analysis(g_decoder, context);
    if (n > 0)
        setProgressWord(context, 1000);
    return n;
}

bool drawItems(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
               int64_t count, VqG_Recorder* recorder, const PluginRect& rect, int64_t first, int64_t last,
               const VqG_XScale& scale) {
    // Without a decoder this answers false, while a decoder with nothing to draw answers true.
    return g_decoder &&
           g_decoder->drawCurve(context, codes, positions, count, recorder, rect, first, last, scale);
}

const vqplugin::PluginExports g_exports = {{0x4000009Cu, 3, 3, "QEI", columnWidths},
                                           analysis,
                                           {kRoleNames, 3, nullptr},
                                           {qei::writeDefaults, qei::dataConv, qei::reportColumns},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(cSetQEIDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DRAW_EXPORTS(g_decoder, false, drawItems)

extern "C" {

VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}

VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}

VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    // The context is not looked at; only the stream table matters here.
    return vqplugin::initStreams(table);
}

// A fresh decoder on the host's streams: 1 when its walk ran to the end.
VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    // No exception may cross the extern "C" boundary into the host, so each one becomes a 0, the
    // same answer as an aborted walk.
    try {
        // This decoder is separate from g_decoder, so a stream decode leaves the items shown by
        // the application untouched.
        std::unique_ptr<cVqQEIAnalysis> d(new cVqQEIAnalysis);
        vqplugin::runStreamDecode(d.get(), context, table, false);
        return d->walkSucceeded() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    // Unlike DecodeProc, the answer is 1 whatever the pass did.
    paDecodeProc<cVqQEIAnalysis>(context, table, true);
    return 1;
}
} // extern "C"
