// The exports of the MCTP over I2C/SMBus (and I3C) decoder plug-in: the
// second-generation adapters over one cVqMCTPAnalysis made when the library
// loads.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"
#include "plugins/mctp/cVqMCTPDlg.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// The functions below test g_decoder for null before using it, so each export has a defined result
// without a decoder.
VQ_PLUGIN_DECODER(cVqMCTPAnalysis, g_decoder)

uint32_t g_widths[] = {60, 70, 70, 70, 70, 40, 40, 40, 40, 50, 40, 50, 40, 170, 410, 100, 0};

constexpr auto dialog = vqplugin::gen2Dialog<cVqMCTPDlg>;

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "MCTPoverI2C", g_widths, 2);
}

// The defaults stand as accepted settings, as after the dialog's OK.
void defaults(vqplugin::DecodeParams* b) {
    mctp::MctpSettingsView(b).loadDefaults();
    b->dialogAccepted = 1;
}

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    // Without a decoder the result is 0 and the two output pointers are left unset.
    if (!g_decoder)
        return 0;
    return g_decoder->analysis(b, positions, codes);
}

// The positions, codes and count handed in are not used; the report runs from the decode
// parameters and the decoder object.
void report(vqplugin::DecodeParams* b, int64_t*, uint32_t*, int32_t) {
    if (g_decoder)
        g_decoder->runReport(b);
}

int32_t text(vqplugin::DecodeParams* b, const DataConvCodeList* list, char* out, int32_t size,
             int32_t* colour) {
    // The result is 1 even without a decoder; the text and the colour then keep what the caller
    // put there.
    if (g_decoder)
        g_decoder->itemText(b, list, out, size, colour);
    return 1;
}

// The order is the role index: SCL is role 0 and SDA role 1. Swapping the names would mislabel the
// channels.
const char* const kRoles[] = {"SCL", "SDA"};
constexpr auto channelName = vqplugin::gen2RoleNames<kRoles, 2>;
constexpr auto quickSet = vqplugin::gen2QuickSet<2, 900, 100000000>;

bool columns(vqplugin::DecodeParams*, char* out, int32_t size) {
    return vqplugin::gen2ColumnList(out, size,
                                    {std::begin(mctp::kReportColumns), std::end(mctp::kReportColumns)});
}

// The entries are matched by position, so the two null slots have to stay in place to keep
// `columns` in its own slot.
const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("MCTP over I2C")

extern "C" VQ_PLUGIN_EXPORT void ClearDataArray(void) {
    if (g_decoder)
        g_decoder->clearDataArrays();
}
