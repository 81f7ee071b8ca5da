// The exports of the PSI5 decoder plug-in: the second-generation adapters over
// one Psi5Decoder made when the library loads.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginExports.h"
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

VQ_PLUGIN_DECODER(psi5::Psi5Decoder, g_decoder)
uint32_t g_noWidths[4] = {150, 120, 200, 0};

constexpr auto dialog = vqplugin::gen2Dialog<cVqPSI5Dlg>;

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "PSI5", g_decoder ? g_decoder->columnWidths : g_noWidths, 1);
}

// The dialog's "Default" without a dialog: the same defaults and result.
constexpr auto defaults = vqplugin::gen2AcceptedDefaults<psi5::loadDefaults>;

const char* const kRoles[] = {"PSI5"};
constexpr auto channelName = vqplugin::gen2RoleNames<kRoles, 1>;

constexpr auto analysis = vqplugin::gen2Decode<&g_decoder>;
constexpr auto report = vqplugin::gen2Report<&g_decoder>;
constexpr auto text = vqplugin::gen2FirstCodeText<&g_decoder>;

constexpr auto quickSet = vqplugin::gen2QuickSet<1, 1600, 10000000>;

// The same names whatever the region split.
bool columns(vqplugin::DecodeParams*, char* out, int32_t size) {
    return vqplugin::copyTextField(out, size_t(size), "Data,CRC/Parity,Information") > 0;
}

const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("PSI5")
