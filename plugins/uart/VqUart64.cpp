// The exports of the UART (RS232) decoder plug-in.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/uart/CUartDlg.h"
#include "plugins/uart/VkUart.h"

#include <QApplication>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

namespace {
// The plug-in's one decoder: made when the library loads, deleted (its report
// section closed, its spill files removed) when it unloads.
VQ_PLUGIN_DECODER(VkUart, g_decoder)

void resetDirections(VkUart* d) {
    for (int k = 0; k < 2; ++k) {
        d->codes[k].reset();
        d->positions[k].reset();
    }
}

int32_t analysis(VkUart* d, DecodeDataSetting* c) {
    c->resultCodes = nullptr;
    c->resultPositions = nullptr;
    resetDirections(d);
    uart::updateColumnWidths(c);
    UartFrameParams params = uart::paramsFromSettings(c);
    d->autoDetect(c, &params, !(c->settingsFlags & uart::kFlagNoAutoDetect));

    resetDirections(d);
    for (int k = 0; k < 2; ++k) {
        d->spareGroupA[k].reset();
        d->spareGroupB[k].reset();
    }
    if (!(c->stopCheckCallback && (c->stopCheckCallback(d, c, 1) & 1))) {
        d->cursor = new (std::nothrow) paSampleCursor;
        if (d->cursor) {
            d->decodeFrames(c, &params);
            if (params.baud > 0 && std::isfinite(params.baud) && !(c->settingsFlags & uart::kFlagNoScale)) {
                const double spb = double(c->sampleRate) / params.baud;
                c->reserved252 = spb < double(INT32_MAX) ? int32_t(spb) : INT32_MAX;
            }
            delete d->cursor;
            d->cursor = nullptr;
        }
    }
    for (int k = 0; k < 2; ++k) {
        d->codes[k].finish();
        d->positions[k].finish();
    }
    int64_t n = d->codes[0].count() < d->positions[0].count() ? d->codes[0].count() : d->positions[0].count();
    // Items the spill file could not hold: none rather than a short view.
    if (d->codes[0].failed() || d->positions[0].failed() || !d->codes[0].isMapped() ||
        !d->positions[0].isMapped())
        n = 0;
    if (n > 0) {
        c->resultCodes = d->codes[0].view();
        c->resultPositions = d->positions[0].view();
    }
    d->buildReport(c, &params);
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

} // namespace

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x4000009Cu, 2, 2, "UART(RS232)", uart::columnWidthTable());
}

VQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(QuickSetInfo* info) {
    if (!info)
        return 0;
    info->channelCount = 1;
    info->level = 1600;
    info->sampleRate = 50000000;
    return 1;
}

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "UART(RS232)");
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    const bool rxShown = (context->settingsFlags & uart::kFlagTwoDirections) &&
                         (uint32_t(context->settingWords[uart::kOptionWord]) & uart::kShownIsRx);
    const char* name = (role == 0) != rxShown ? "Tx" : "Rx";
    snprintf(text, size_t(size), "%d %s", context->roleChannels[role], name);
    return 1;
}

VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (context->size == VQ_DECODE_DATA_SETTING_SIZE)
            context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
        return;
    }
    CUartDlg dialog(context, QApplication::activeWindow());
    dialog.exec();
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    if (!context)
        return 0;
    uart::writeDefaults(context);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    try {
        return analysis(g_decoder, context);
    } catch (...) {
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0; // nothing crosses the C boundary
    }
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    return uart::dataConv(context, code, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting* context, char* text, int32_t size) {
    return uart::reportColumnText(context, text, size);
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
