// The exports of the PSI5 decoder plug-in: the second-generation adapters over
// one Psi5Decoder made when the library loads.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/psi5/Psi5Decoder.h"
#include "plugins/psi5/Psi5Settings.h"
#include "plugins/psi5/cVqPSI5Dlg.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

namespace {

psi5::Psi5Decoder* g_decoder = nullptr;
uint32_t g_noWidths[4] = {150, 120, 200, 0};

__attribute__((constructor)) void createDecoder() {
    g_decoder = new (std::nothrow) psi5::Psi5Decoder;
}
__attribute__((destructor)) void destroyDecoder() {
    delete g_decoder;
    g_decoder = nullptr;
}

int32_t pluginInfo(PluginInfo* info) {
    info->channelCount2 = -1;
    vqplugin::copyTextField(info->name, sizeof info->name, "PSI5");
    info->columnWidths = g_decoder ? g_decoder->columnWidths : g_noWidths;
    return 1;
}

void dialog(vqplugin::DecodeParams* b) {
    cVqPSI5Dlg dlg(b);
    dlg.exec();
}

// The dialog's "Default" without a dialog: the same defaults and result,
// and safe on a thread without widgets.
void defaults(vqplugin::DecodeParams* b) {
    psi5::loadDefaults(b);
    b->dialogAccepted = 1;
}

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    if (!g_decoder)
        return 0;
    g_decoder->codes.reset();
    g_decoder->positions.reset();
    g_decoder->decode(b);
    g_decoder->codes.finish();
    g_decoder->positions.finish();
    if (g_decoder->codes.failed() || g_decoder->positions.failed() || !g_decoder->codes.view() ||
        !g_decoder->positions.view())
        return 0;
    *positions = g_decoder->positions.view();
    *codes = g_decoder->codes.view();
    return int32_t(std::min<int64_t>(g_decoder->positions.count(), INT32_MAX));
}

void report(vqplugin::DecodeParams* b, int64_t*, uint32_t*, int32_t) {
    if (g_decoder)
        g_decoder->buildReport(b);
}

int32_t text(vqplugin::DecodeParams* b, const DataConvCodeList* list, char* out, int32_t size,
             int32_t* colour) {
    if (g_decoder && list->count > 0)
        g_decoder->dataConv(b, list->codes[0], out, size, colour);
    return 1;
}

int32_t channelName(vqplugin::DecodeParams* b, int32_t role, char* out, int32_t size) {
    if (role == 0)
        vqplugin::copyTextField(out, size_t(size), "PSI5");
    else if (role > 0 && role < 256)
        snprintf(out, size_t(size), "%d", b->roles[role]);
    return 1;
}

void quickSet(uint32_t* channels, uint32_t* level, uint64_t* rate) {
    *channels = 1;
    *level = 1600;
    *rate = 10000000;
}

// The same names whatever the region split.
bool columns(vqplugin::DecodeParams*, char* out, int32_t size) {
    return vqplugin::copyTextField(out, size_t(size), "Data,CRC/Parity,Information") > 0;
}

const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

int32_t noEffect() {
    return 1;
}

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetDisplayName(char name[32]) {
    if (!name)
        return 0;
    vqplugin::copyTextField(name, 32, "PSI5");
    return 1;
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return noEffect();
}

VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t) {
    return noEffect();
}
}
