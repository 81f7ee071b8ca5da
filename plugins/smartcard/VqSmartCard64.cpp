// The exports of the smart-card (ISO 7816) decoder plug-in over the one
// decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "plugins/smartcard/SmartCardDlg.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {

VQ_PLUGIN_DECODER(VkSmartCard, g_decoder)

// A throw leaves no views of the aborted decode behind.
int32_t guardedAnalysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    try {
        return g_decoder->analysis(context);
    } catch (...) {
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}

void acceptDefaults(DecodeDataSetting* context) {
    smartcard::writeDefaults(context);
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 3, -1, "Smart Card", smartcard::columnWidthTable},
    guardedAnalysis,
    {nullptr, 0, vqplugin::constChannelName<smartcard::channelName>},
    {acceptDefaults, smartcard::dataConv, vqplugin::constColumns<smartcard::reportColumnText>},
    {0, 0, 0}};

} // namespace

// A settings error found by the decode is shown on the GUI thread.
VQ_PLUGIN_QUEUED_DECODE_MESSAGES()

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_COMMON_EXPORTS("Smart Card (ISO7816)")
VQ_PLUGIN_DIALOG_EXPORT(SmartCardDlg)
