// The exports of the SENT decoder plug-in: the second-generation adapters over
// one SentDecoder made when the library loads.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"
#include "plugins/sent/cVqSENTDlg.h"

#include <new>

namespace {

// analysis, report and text below each take this object's address as a template argument, so the
// three calls meet in one decoder and share the state it keeps between them.
VQ_PLUGIN_DECODER(sent::SentDecoder, g_decoder)
uint32_t g_widths[8] = {100, 100, 150, 150, 100, 150, 200, 0};

constexpr auto dialog = vqplugin::gen2Dialog<cVqSENTDlg>;

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "SENT", g_widths, 1);
}

// The dialog's "Default" without a dialog: the same defaults and result.
constexpr auto defaults = vqplugin::gen2AcceptedDefaults<sent::loadDefaults>;

const char* const kRoles[] = {"SENT"};
// The 1 is the length of kRoles, given by hand, so a second role needs both changed.
constexpr auto channelName = vqplugin::gen2RoleNames<kRoles, 1>;

constexpr auto analysis = vqplugin::gen2Decode<&g_decoder>;
constexpr auto report = vqplugin::gen2Report<&g_decoder>;
constexpr auto text = vqplugin::gen2FirstCodeText<&g_decoder>;

constexpr auto quickSet = vqplugin::gen2QuickSet<1, 1600, 10000000>;

// The names follow the message kind read from the settings at each call: six for the fast channel,
// four for any other kind.
bool columns(vqplugin::DecodeParams* b, char* out, int32_t size) {
    if (sent::messageKind(b) == sent::kFastChannel)
        return vqplugin::gen2ColumnList(out, size,
                                        {"Sync Width", "S & C", "Data", "CRC", "Pause Ticks", "Information"});
    return vqplugin::gen2ColumnList(out, size, {"ID", "Data", "CRC", "Information"});
}

// Filled by position: the two nullptr entries hold their places so that columns lands in its own.
const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("SENT")
