// The exports of the CXPI decoder plug-in: the second-generation adapters over
// one CxpiDecoder made when the library loads.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiReport.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "plugins/cxpi/CxpiWidths.h"
#include "plugins/cxpi/cVqCXPIDlg.h"
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <string>

namespace {

cxpi::CxpiDecoder* g_decoder = nullptr;
uint32_t g_widths[cxpi::kWidthSlots];

__attribute__((constructor)) void createDecoder() {
    g_decoder = new (std::nothrow) cxpi::CxpiDecoder;
    cxpi::fillColumnWidths(g_widths, false);
}
__attribute__((destructor)) void destroyDecoder() {
    delete g_decoder;
    g_decoder = nullptr;
}

int32_t pluginInfo(PluginInfo* info) {
    info->channelCount2 = -1;
    vqplugin::copyTextField(info->name, sizeof info->name, "CXPI");
    info->columnWidths = g_widths;
    return 1;
}

void dialog(vqplugin::DecodeParams* b) {
    cVqCXPIDlg dlg(b);
    dlg.exec();
}

// The dialog's "Default" without a dialog: the same defaults and result,
// and safe on a thread without widgets.
void defaults(vqplugin::DecodeParams* b) {
    cxpi::loadDefaults(b);
    b->dialogAccepted = 1;
}

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    cxpi::fillColumnWidths(g_widths, cxpi::sixteenColumns(b));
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
        vqplugin::copyTextField(out, size_t(size), "CXPI");
    else if (role > 0 && role < 256)
        snprintf(out, size_t(size), "%d", b->roles[role]);
    return 1;
}

void quickSet(uint32_t* channels, uint32_t* level, uint64_t* rate) {
    *channels = 1;
    *level = 6000;
    *rate = 10000000;
}

bool columns(vqplugin::DecodeParams* b, char* out, int32_t size) {
    std::string all;
    for (const std::string& c : cxpi::reportColumns(b))
        all += (all.empty() ? "" : ",") + c;
    if (all.size() >= size_t(size))
        return false;
    vqplugin::copyTextField(out, size_t(size), all.c_str());
    return true;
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
    vqplugin::copyTextField(name, 32, "CXPI");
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
