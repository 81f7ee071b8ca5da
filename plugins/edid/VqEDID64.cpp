// The exports of the EDID/DDC decoder plug-in that decode: Analysis, the
// stream-mode trio, the defaults and the plug-in records. The item texts and
// the settings dialog come with the plug-in's face.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/edid/DdcEdidDecoder.h"
#include "widgets/plugins/PluginMessageBox.h"

namespace {
VQ_PLUGIN_DECODER(DdcEdidDecoder, g_decoder)

// Nothing yet: the texts come with the plug-in's face.
int32_t ddcDataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    text[0] = '\0';
    return 1;
}

const char* const kRoles[] = {"SCL", "SDA"};
const vqplugin::PluginExports g_exports = {{0x4000009Cu, 2, -1, "DDC(EDID)", nullptr},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {ddc::writeDefaults, ddcDataConv, nullptr},
                                           {2, 1600, 10000000}};

// The decode and the report run on the host's worker: their boxes are queued
// to the GUI thread, so the decode never waits on one.
void ddcQueueMessage(const char* title, const char* text) {
    vqplugin::queueMessageBox(QString::fromUtf8(title), QString::fromUtf8(text));
}
__attribute__((constructor)) void ddcInstallMessages() {
    ddc::setMessageHook(ddcQueueMessage);
}
__attribute__((destructor)) void ddcDropMessages() {
    ddc::setMessageHook(nullptr);
    vqplugin::dropQueuedMessageBoxes();
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_STREAM_EXPORTS(DdcEdidDecoder)
VQ_PLUGIN_COMMON_EXPORTS("DDC(EDID)")
