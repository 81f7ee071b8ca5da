// The exports of the PMBus decoder plug-in.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/pmbus/AnalysisPM.h"
#include "plugins/pmbus/PMDlg.h"

#include <QApplication>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(AnalysisPM, g_decoder)
} // namespace

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x400000DCu, 2, 64, "PMBus", pmbus::columnWidthTable());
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
    vqplugin::copyTextField(name, 32, "PMBus");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const roles[] = {"SCK", "SDA"};
    return vqplugin::channelNameText(context, role, roles, 2, text, size);
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
        return;
    }
    PMDlg dialog(context, QApplication::activeWindow());
    dialog.exec();
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    pmbus::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return vqplugin::analysis(g_decoder, context);
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return pmbus::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text, int32_t size) {
    return pmbus::reportColumnText(context, text, size);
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
