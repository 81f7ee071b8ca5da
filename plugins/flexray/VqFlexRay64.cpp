// The exports of the FlexRay decoder plug-in around the decoder core
// cFlexRayDecoder. It has no display name of its own.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/flexray/cFlexRayDecoder.h"
#include "plugins/flexray/cVqDlgFlexRaySet.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(cFlexRayDecoder, g_decoder)

int32_t analysis(DecodeDataSetting* context) {
    const int32_t n = vqplugin::analysis(g_decoder, context);
    if (n > 0)
        setProgressWord(context, VQ_PROGRESS_MAX);
    return n;
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, -1, "FlexRay", flexray::columnWidthTable},
    analysis,
    {nullptr, 0, flexray::channelName},
    {cVqDlgFlexRaySet::loadDefaults, flexray::dataConv, flexray::reportColumnText},
    {1, 1600, 100000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(cVqDlgFlexRaySet)
VQ_PLUGIN_STREAM_EXPORTS(cFlexRayDecoder)
VQ_PLUGIN_MESSAGE_EXPORT()

VQ_PLUGIN_NO_DRAWING_EXPORTS()
