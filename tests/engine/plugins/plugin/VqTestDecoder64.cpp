// A decoder for the framework's tests: one item per level change of role 0's
// channel (code = level, bits 8 and up the change index), then an IDLE item at
// the range end. Its report lists one row per item; in stream mode it runs to
// the last item the host holds and, when asked to draw, first gives the
// live-mode notice.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>

namespace {

// Level items use only bit 0 and bits 8 up, so this value stays distinct from them while the
// change index is below 0xF00000.
constexpr uint32_t kIdle = 0xF0000000u;

// Shared state: GetPluginInfo hands this array on and updateColumnWidths fills its first two
// entries. The third stays 0, as the report has two columns.
uint32_t g_columnWidths[3] = {0, 0, 0};

class VkTest : public paBuildReport {
public:
    // Takes the level at the start of the range as the first item, then walks the changes. A line
    // that is low at the start, rises at 100, falls at 250 and is decoded up to 400 gives the
    // codes 0x000, 0x101, 0x200 and kIdle.
    void decode(DecodeDataSetting* context) override {
        int64_t start, end;
        if (!decodeRange(context, &start, &end))
            return;
        const int channel = context->roleChannels[0];
        paSampleCursor cursor;
        cursor.setRange(context, start, end);
        cursor.clearChannels();
        cursor.addChannel(channel);
        uint8_t state[16];
        cursor.seek(start, state);
        // The state packs eight channels to a byte, so channel 10 is bit 2 of byte 1; the 16 bytes
        // hold 128 channels.
        int level = (state[channel / 8] >> (channel % 8)) & 1;
        uint32_t index = 0;
        addItem(start, uint32_t(level));
        int64_t pos;
        while (cursor.nextChange(&pos, state)) {
            // A false result ends the walk early, yet the IDLE item below is still added at the
            // range end.
            if (!updateProgress(context, start, end, pos, 0))
                break;
            const int now = (state[channel / 8] >> (channel % 8)) & 1;
            // A step that leaves this channel's bit as it was adds no item and must not advance
            // the change index.
            if (now == level)
                continue;
            level = now;
            // The index is raised before use, so the first change carries 1 and index 0 belongs to
            // the start item alone.
            addItem(pos, uint32_t(level) | (++index << 8));
        }
        addItem(end, kIdle);
    }

    void updateColumnWidths(DecodeDataSetting*) override {
        g_columnWidths[0] = 60;
        g_columnWidths[1] = 120;
    }

    void writeReport(paReportWriter* w, DecodeDataSetting* context) override {
        w->setColumnName(0, "Level");
        w->setColumnName(1, "Note");
        for (int p = 0; p < 15; ++p)
            w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
        w->writeHeader();
        // The notice goes out as a row of its own at time 0, ahead of the item rows and with only
        // the Note cell set.
        if (vqplugin::liveModeNoticeNeeded(context, context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, false,
                                           false)) {
            w->setTime(0);
            w->setCell(1, vqplugin::liveModeNotice());
            w->writeRow();
        }
        const int64_t n = itemCount();
        // reportContinues alone decides when the rows end; it is given the last index, which is -1
        // when there are no items.
        for (int64_t i = 0; reportContinues(context, i, n - 1); ++i) {
            const uint32_t code = codes.at(i);
            w->setTime(positions.at(i));
            // The IDLE code has bit 0 clear, so its row reads "0" and takes colour 3 like a low
            // level.
            w->setColumnColour(0, int(code & 1) + 3);
            w->setCell(0, (code & 1) ? "1" : "0");
            // Only the first row has a note. Its quotes and tab put characters that are special in
            // delimited text through the writer.
            if (i == 0)
                w->setCell(1, "first \"edge\"\t");
            w->writeRow();
        }
    }
};

VQ_PLUGIN_DECODER(VkTest, g_decoder)

} // namespace

VQ_PLUGIN_STREAM_EXPORTS(VkTest)

extern "C" {

VQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfo* info) {
    return vqplugin::fillPluginInfo(info, 0x4000009Cu, 1, 1, "TEST", g_columnWidths);
}

VQ_PLUGIN_EXPORT void SetMsgInfo(uint32_t type, const void* payload) {
    vqplugin::setMsgInfo(type, payload);
}

VQ_PLUGIN_EXPORT int32_t DefaultSettings(DecodeDataSetting* context) {
    context->roleCount = 1;
    context->roleChannels[0] = 0;
    context->settingWords[0] = 0;
    // Or-ed in, so the other settings flags the host passed are kept.
    context->settingsFlags |= 1;
    context->dialogResult = VQ_DIALOG_ACCEPTED;
    return 1;
}

// Shows no dialog and reports a cancel, so the settings in the context stay as they were.
VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {
    context->dialogResult = VQ_DIALOG_CANCELLED;
}

VQ_PLUGIN_EXPORT int32_t Analysis(DecodeDataSetting* context) {
    return vqplugin::analysis(g_decoder, context);
}

VQ_PLUGIN_EXPORT int32_t DataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    // Only the low 32 bits matter: the item codes are 32 bits wide and kIdle is compared at that
    // width.
    const uint32_t c = uint32_t(code);
    if (c == kIdle) {
        snprintf(text, size_t(size), "IDLE");
        vqplugin::setItemColours(context, 15);
        return 0;
    }
    // Formats bit 0 as a one-bit value and leaves the change index out, so code 0x101 is shown as
    // 1.
    vqplugin::formatValueAscii(context->displayFlags, c & 1, context->displayRadix, 1, text, size);
    vqplugin::setItemColours(context, int(c & 1) + 3);
    return 1;
}

VQ_PLUGIN_EXPORT int32_t ChannelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const roles[] = {"LINE"};
    return vqplugin::channelNameText(context, role, roles, 1, text, size);
}

VQ_PLUGIN_EXPORT int32_t GetReportColumnStr(DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[] = {"Level", "Note"};
    return vqplugin::writeColumnText(text, size, names, 2) ? 1 : 1;
}

VQ_PLUGIN_EXPORT int32_t DeleteNotify(DecodeDataSetting*) {
    return 1;
}
VQ_PLUGIN_EXPORT int32_t DrawIt(DecodeDataSetting*, void*, const PluginRect*, int64_t, int64_t) {
    return 1;
}
VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
VQ_PLUGIN_EXPORT void ClearDataArray(void) {
    vqplugin::clearDataArray(g_decoder);
}

// Test aid: the message store as the plug-in sees it.
VQ_PLUGIN_EXPORT int32_t TestGetMsgInfo(uint32_t type, void* out) {
    return vqplugin::getMsgInfo(type, out);
}
// Gives the spill path of the codes for 0 and of the positions for other values; before a decoder
// exists the answer is an empty string.
VQ_PLUGIN_EXPORT const char* TestSpillPath(int which) {
    if (!g_decoder)
        return "";
    return which == 0 ? g_decoder->codes.spillPath() : g_decoder->positions.spillPath();
}

} // extern "C"
