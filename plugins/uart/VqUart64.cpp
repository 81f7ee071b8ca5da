// The exports of the UART (RS232) decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/uart/CUartDlg.h"
#include "plugins/uart/VkUart.h"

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
            d->framingErrorItems = true;
            // Its steps scale progress past 1000 and skip the last stretch:
            // a decode that ran to the end says so.
            if (d->decodeFrames(c, &params) && !abortRequested(c))
                setProgressWord(c, VQ_PROGRESS_MAX);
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

// A throw leaves no views of the aborted decode behind.
int32_t guardedAnalysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    try {
        return analysis(g_decoder, context);
    } catch (...) {
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    const bool rxShown = (context->settingsFlags & uart::kFlagTwoDirections) &&
                         (uint32_t(context->settingWords[uart::kOptionWord]) & uart::kShownIsRx);
    const char* name = (role == 0) != rxShown ? "Tx" : "Rx";
    snprintf(text, size_t(size), "%d %s", context->roleChannels[role], name);
    return 1;
}

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, 2, "UART(RS232)", uart::columnWidthTable},
    guardedAnalysis,
    {nullptr, 0, channelName},
    {uart::writeDefaults, uart::dataConv, vqplugin::constColumns<uart::reportColumnText>},
    {1, 1600, 50000000}};

} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CUartDlg)
VQ_PLUGIN_COMMON_EXPORTS("UART(RS232)")
