// The exports of the LED controller decoder plug-in.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/led_ctrl/LED_CtrlDlg.h"
#include "plugins/led_ctrl/VkLED_Ctrl.h"

#include <QApplication>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkLED_Ctrl, g_decoder)
} // namespace

VQ_PLUGIN_STREAM_EXPORTS(VkLED_Ctrl)

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x400000DCu, 1, 1, "LED_CTRL", ledctrl::columnWidthTable());
}

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "LED_CTRL");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t, char* text, int32_t size) {
    // The one role, whatever index is asked for.
    static const char* const roles[] = {"DATA"};
    return vqplugin::channelNameText(context, 0, roles, 1, text, size);
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
        return;
    }
    LED_CtrlDlg dialog(context, QApplication::activeWindow());
    dialog.exec();
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    ledctrl::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return g_decoder ? g_decoder->runAnalysis(context) : 0;
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return ledctrl::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text, int32_t size) {
    return ledctrl::reportColumnText(context, text, size);
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

// DeleteNotify and DrawIt: one function without effect.
static int32_t noEffect() {
    return 1;
}
VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return noEffect();
}
VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t) {
    return noEffect();
}

} // extern "C"
