// The exports of the SWD decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/swd/VkSWD.h"
#include "plugins/swd/cVqDlgSWD.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <cstdio>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkSWD, g_decoder)

// "<channel label> SWCLK" or "<channel label> SWDIO".
int32_t swdChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    char label[32];
    vqplugin::channelLabel(context->displayFlags, context->roleChannels[role == 1 ? 1 : 0], label, sizeof label);
    snprintf(text, size_t(size), "%s %s", label, role == 1 ? "SWDIO" : role == 0 ? "SWCLK" : "");
    return 1;
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 6, -1, "SWD", swd::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {nullptr, 0, swdChannelName},
    {swd::writeDefaults, swd::dataConv, vqplugin::constColumns<swd::reportColumnText>},
    {2, 1600, 10000000}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(VkSWD)
VQ_PLUGIN_DIALOG_EXPORT(cVqDlgSWD)
VQ_PLUGIN_COMMON_EXPORTS("SWD(Serial Wire Debug)")
