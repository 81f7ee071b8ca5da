// The exports of the SoundWire decoder plug-in: the decode with its report,
// item texts, the settings dialog, the audio waveform drawing and the
// stream-mode calls, over the one decoder made when the library loads.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/soundwire/SoundWireDlg.h"
#include "plugins/soundwire/SoundWireDraw.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "widgets/plugins/PluginDrawExport.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// The application object's one decoder, for as long as the library is loaded.
VQ_PLUGIN_DECODER(VkSoundWire, g_decoder)

uint32_t g_columnWidths[10] = {};
constexpr uint32_t kColumnWidths[10] = {80, 50, 280, 200, 250, 250, 250, 0, 0, 0};
uint32_t* columnWidths() {
    return g_columnWidths;
}

int32_t analysis(DecodeDataSetting* context) {
    if (!context || !g_decoder)
        return 0;
    try {
        if (context->streamWord != 0) {
            // A live host takes nothing from here: the arrays stay unpublished.
            g_decoder->codes.unmap();
            g_decoder->positions.unmap();
            context->resultCodes = nullptr;
            context->resultPositions = nullptr;
            g_decoder->decodeRange(context);
            return 0;
        }
        // The idle item at the range end is not counted.
        const int32_t n = g_decoder->analysis(context);
        if (n > 0)
            memcpy(g_columnWidths, kColumnWidths, sizeof g_columnWidths);
        return n;
    } catch (...) {
        return 0;
    }
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    if (role == 0 || role == 1)
        snprintf(text, size_t(size), "%d %s", context->roleChannels[role], role == 0 ? "Clock" : "Data");
    return 1;
}

// What building the dialog writes, without a window: a host without widgets
// asks for the defaults too.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDefaultsUnlessStored(soundwire::kSettings, context);
    if (context->size == VQ_DECODE_DATA_SETTING_SIZE)
        context->dialogResult = VQ_DIALOG_ACCEPTED;
}

bool drawWave(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
              int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    uint32_t drawInfo = uint32_t(context->settingWords[soundwire::kDrawInfo]);
    if (drawInfo == 0 && g_decoder)
        drawInfo = g_decoder->lastDrawInfo;
    return soundwire::drawWaveform(context, drawInfo, codes, positions, count, rec, rect, from, to);
}

const vqplugin::PluginExports g_exports = {
    {0x400000DCu, 2, 2, "Soundwire", columnWidths},
    analysis,
    {nullptr, 0, channelName},
    {writeDefaults, soundwire::dataConv, vqplugin::constColumns<soundwire::reportColumns>},
    {2, 1000, 200000000ull}};

// A decoder of one stream-mode call, its main and detail arrays on the host's
// streams 0 and 1, 3 and 4.
std::unique_ptr<VkSoundWire> streamDecoder(const HostStreamTable* table) {
    std::unique_ptr<VkSoundWire> d(new VkSoundWire);
    d->positions.bindStream(table, 0);
    d->codes.bindStream(table, 1);
    d->detailPositions.bindStream(table, 3);
    d->detailCodes.bindStream(table, 4);
    return d;
}
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(SoundWireDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_AUDIO_EXPORTS(g_decoder, drawWave, "MIPI SoundWire")

extern "C" {

VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {
    if (!table)
        return 0;
    if (table->declare) {
        table->declare(table->user, 0, 8);
        table->declare(table->user, 1, 4);
        table->declare(table->user, 3, 8);
        table->declare(table->user, 4, 4);
    }
    if (table->streamCall)
        for (int s : {0, 3, 1, 4})
            table->streamCall(table->user, s);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context, const HostStreamTable* table) {
    if (!context || !table)
        return 0;
    try {
        return streamDecoder(table)->decodeRange(context) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context, const HostStreamTable* table) {
    if (!context || !table)
        return 0;
    try {
        std::unique_ptr<VkSoundWire> d = streamDecoder(table);
        paReportWriter writer;
        if (writer.open(context, d->detailPositions.count() - 1, false))
            d->buildReportRows(&writer, context);
        d->section = writer.finish();
    } catch (...) {
    }
    return 1;
}

} // extern "C"
