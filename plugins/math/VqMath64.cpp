// The exports of the math channel plug-in over its one CVkMath and its
// settings dialog CMathDlg.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/math/CMathDlg.h"
#include "plugins/math/CVkMath.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// decoderAnalysis takes this object's address as a template argument, so it must have static
// storage.
VQ_PLUGIN_DECODER(CVkMath, g_decoder)

const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, 64, "Math", vqmath::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {nullptr, 2, vqmath::channelName},
                                           {CMathDlg::loadDefaults, vqmath::dataConv, vqmath::reportColumns},
                                           {0, 0, 0}};
} // namespace

// Refers to the table above, which must therefore be defined before this line.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CMathDlg)
VQ_PLUGIN_COMMON_EXPORTS("Math")

extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    // Looks at no setting and reports 1 on every call.
    return 1;
}
