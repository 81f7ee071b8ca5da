// The exports of the IO-Link decoder plug-in: one VkIOLink made when the
// library loads, deleted (its report sections closed, its spill files
// removed) when it unloads.
#include "engine/plugins/PluginExports.h"
#include "plugins/iolink/CIOLinkDlg.h"
#include "plugins/iolink/IOLinkTexts.h"
#include "plugins/iolink/VkIOLink.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <new>

namespace {

VQ_PLUGIN_DECODER(VkIOLink, g_decoder)

// A throw leaves no views of the aborted decode behind.
int32_t guardedAnalysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    try {
        return iolink::analysis(g_decoder, context);
    } catch (...) {
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 2, 2, "IOLink", iolink::columnWidthTable},
    guardedAnalysis,
    {nullptr, 0, iolink::channelName},
    {iolink::writeDefaults, iolink::dataConv, iolink::reportColumnText},
    {1, 1600, 50000000}};

} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CIOLinkDlg)
VQ_PLUGIN_COMMON_EXPORTS("IOLink")
