// The exports of the PECI decoder plug-in: decode, item texts, report columns
// and the settings dialog.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/peci/VkPECI.h"
#include "plugins/peci/VqPECIDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <memory>

namespace {
VQ_PLUGIN_DECODER(VkPECI, g_decoder)

const char* const kRoles[] = {"PECI"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 1, -1, "PECI", peci::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 1, nullptr},
                                           {peci::writeDefaults, peci::dataConv, peci::reportColumnText},
                                           {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(VqPECIDlg)

// Stream mode keeps a third stream, the measured rate, for the report's
// data-rate text.
extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    return vqplugin::initStreams(table, {{2, 8}});
}

namespace {
int32_t streamPass(DecodeDataSetting* context, const HostStreamTable* table, bool reportPass) {
    try {
        std::unique_ptr<VkPECI> d(new VkPECI);
        if (table)
            d->rates.bindStream(table, 2);
        return vqplugin::runStreamDecode(d.get(), context, table, reportPass);
    } catch (...) {
        return 0; // nothing crosses the C boundary
    }
}
} // namespace

extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return streamPass(context, table, false);
}
extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return streamPass(context, table, true);
}
VQ_PLUGIN_MESSAGE_EXPORT()

// No display name, so the host's fall-back applies.
VQ_PLUGIN_NO_DRAWING_EXPORTS()
