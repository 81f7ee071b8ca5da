// The exports of the DMX512 decoder plug-in around its decoder VkDMX512. In
// stream mode a third host stream carries the baud rate from the decode to
// the report pass.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/dmx512/DMX512Dlg.h"
#include "plugins/dmx512/VkDMX512.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <cstring>
#include <memory>

namespace {
VQ_PLUGIN_DECODER(VkDMX512, g_decoder)

const char* const kRoles[] = {"Data"};

const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 1, -1, "DMX512", dmx512::columnWidths},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 1, nullptr},
    {dmx512::writeDefaults, dmx512::dataConv, vqplugin::constColumns<dmx512::columns>},
    {0, 0, 0}};

// DecodeProc appends to this stream and ReportProc reads from it, so the number has to be the one
// InitProc declares.
constexpr int kBaudStream = 2;

// Builds a new decoder for each call, so m_baud from the decode pass reaches the report pass only
// through the stream. Without a context or table it returns 0 and does nothing.
int32_t streamPass(DecodeDataSetting* context, const HostStreamTable* table, bool reportPass) {
    if (!context || !table)
        return 0;
    try {
        std::unique_ptr<VkDMX512> d(new VkDMX512);
        if (reportPass) {
            // The baud rate the decode left; none when the stream is empty.
            int64_t baud = 0;
            if (table->count && table->last && table->count(table->user, kBaudStream) > 0)
                if (const void* p = table->last(table->user, kBaudStream)) {
                    // Copied bytewise because the host's pointer need not be aligned for a
                    // uint32_t.
                    uint32_t v = 0;
                    memcpy(&v, p, sizeof v);
                    baud = v;
                }
            d->setBaud(baud);
            return vqplugin::runStreamDecode(d.get(), context, table, true);
        }
        // Has to run before baud() is read, which is 0 in a new decoder. Settings that give no bit
        // time also append a 0.
        d->prepareTiming(context);
        const uint32_t baud = uint32_t(d->baud());
        if (table->append)
            table->append(table->user, kBaudStream, &baud);
        return vqplugin::runStreamDecode(d.get(), context, table, false);
    } catch (...) {
        // No exception may leave through the extern "C" exports into the host, so a pass that
        // throws returns 0.
        return 0;
    }
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_DIALOG_EXPORT(DMX512Dlg)

VQ_PLUGIN_NO_DRAWING_EXPORTS()

extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    // The 4 matches the uint32_t that streamPass appends and copies back; change them together.
    return vqplugin::initStreams(table, {{kBaudStream, 4}});
}
extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return streamPass(context, table, false);
}
extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    return streamPass(context, table, true);
}
