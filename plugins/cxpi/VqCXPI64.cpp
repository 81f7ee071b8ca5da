// The exports of the CXPI decoder plug-in: the second-generation adapters over
// one CxpiDecoder made when the library loads.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiReport.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "plugins/cxpi/CxpiWidths.h"
#include "plugins/cxpi/cVqCXPIDlg.h"
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <string>

namespace {

VQ_PLUGIN_DECODER(cxpi::CxpiDecoder, g_decoder)
uint32_t g_widths[cxpi::kWidthSlots];

// Runs at library load, so the table holds the 8-column widths before the first Analysis instead
// of zeros.
__attribute__((constructor)) void fillWidths() {
    cxpi::fillColumnWidths(g_widths, false);
}

constexpr auto dialog = vqplugin::gen2Dialog<cVqCXPIDlg>;

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "CXPI", g_widths, 1);
}

// The dialog's "Default" without a dialog: the same defaults and result.
constexpr auto defaults = vqplugin::gen2AcceptedDefaults<cxpi::loadDefaults>;

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    // Redone before each decode, because the Data Column setting may have changed: 8 columns give
    // 3 + 8 + 3 = 14 widths, 16 give 22, and the other slots are zeroed. The table is one global,
    // so the latest call decides the widths for whoever holds the pointer.
    cxpi::fillColumnWidths(g_widths, cxpi::sixteenColumns(b));
    return vqplugin::gen2Decode<&g_decoder>(b, positions, codes);
}

const char* const kRoles[] = {"CXPI"};
constexpr auto channelName = vqplugin::gen2RoleNames<kRoles, 1>;

constexpr auto report = vqplugin::gen2Report<&g_decoder>;
constexpr auto text = vqplugin::gen2FirstCodeText<&g_decoder>;

constexpr auto quickSet = vqplugin::gen2QuickSet<1, 6000, 10000000>;

bool columns(vqplugin::DecodeParams* b, char* out, int32_t size) {
    return vqplugin::gen2ColumnList(out, size, cxpi::reportColumns(b));
}

// Entries are matched by position, so their order must follow the members of Gen2Decoder; the two
// nullptr entries hold the places of functions this plug-in does not supply.
const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("CXPI")
