// The exports of the I2C decoder plug-in.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/i2c/CI2cDlg.h"
#include "plugins/i2c/VkI2C.h"

#include <QApplication>
#include <cstring>

namespace {
VQ_PLUGIN_DECODER(VkI2C, g_decoder)
}

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x400000DCu, 2, 2, "I2C", i2c::columnWidthTable());
}

VQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(QuickSetInfo* info) {
    if (!info)
        return 0;
    info->channelCount = 2;
    info->level = 1600;
    info->sampleRate = 50000000;
    return 1;
}

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "I2C");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const roles[] = {"CLK", "DATA"};
    return vqplugin::channelNameText(context, role, roles, 2, text, size);
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
        return;
    }
    CI2cDlg dialog(context, QApplication::activeWindow());
    dialog.exec();
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    i2c::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return vqplugin::analysis(g_decoder, context);
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return i2c::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text, int32_t size) {
    return i2c::reportColumnText(context, text, size);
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
