// The PCM reports (a row a frame of up to eight slots, or rows of sixteen
// slots without a slot limit), the item texts, the column header and widths,
// and the settings DefaultSettings writes.
#include "engine/plugins/PluginUtil.h"
#include "plugins/pcm/VkPCM.h"

#include <cstdio>

namespace pcm {

const char* const kSlotColumns[] = {"CH 1", "CH 2", "CH 3", "CH 4",        "CH 5",
                                    "CH 6", "CH 7", "CH 8", "Information", nullptr};
const char* const kUnlimitedColumns[] = {"D1",  "D2",  "D3",  "D4",  "D5",          "D6",
                                         "D7",  "D8",  "D9",  "D10", "D11",         "D12",
                                         "D13", "D14", "D15", "D16", "Information", nullptr};

int writeDefaults(DecodeDataSetting* c) {
    if (!c)
        return 0;
    c->roleCount = 3;
    c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | kSettingsValid | kPlayback);
    c->settingWords[kFormatWord] = int32_t(kDefaultFormat);
    c->settingWords[kColourWord] = int32_t(kDefaultColour);
    c->settingWords[kOptionWord] = 0;
    for (int r = 0; r < 3; ++r)
        c->roleChannels[r] = r;
    if (c->size == VQ_DECODE_DATA_SETTING_SIZE)
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    return 1;
}

uint32_t* columnWidthTable() {
    static uint32_t table[20] = {};
    return table;
}

void sampleRateText(int64_t rate, int width, char* text, int size) {
    char scaled[48];
    vqplugin::audioRateText(rate, scaled, sizeof scaled);
    snprintf(text, size_t(size), "Sample Rate: %s - %d bit", scaled, width);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const uint32_t format = uint32_t(context->settingWords[kFormatWord]);
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    const bool unlimited = unlimitedFormat(format);
    const int width = int(format & 0xFF);
    const bool noPrefix = context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX;
    const bool list = context->displayFlags & VQ_DISPLAY_CODE_LIST;
    const DataConvCodeList* group =
        list ? reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument)) : nullptr;
    if (list && (!group || group->count < 1))
        return 0;
    const uint32_t header = list ? group->codes[0] : uint32_t(argument);
    char buf[160];
    int colour = 15;
    if (headerKind(header) == int(kKindBlank)) {
        snprintf(buf, sizeof buf, "None");
    } else {
        const int slot = headerSlot(header, unlimited);
        colour = unlimited ? (slot % 2 ? 3 : 1) : slotColour(colours, slot);
        int n = noPrefix ? 0 : snprintf(buf, sizeof buf, "CH%d:", slot + 1);
        if (!list) {
            snprintf(buf + n, sizeof buf - size_t(n), "%02Xh", header);
        } else {
            // A group gives no more values than it holds, whatever its header counts.
            const int held = int(group->count) - 1;
            const int values = headerCount(header) < held ? headerCount(header) : held;
            const int digits = width == 8 ? 2 : width == 16 ? 4 : width == 24 ? 6 : width == 32 ? 8 : 0;
            for (int k = 0; k < values && n < int(sizeof buf) - 12; ++k) {
                if (!unlimited)
                    n += snprintf(buf + n, sizeof buf - size_t(n), "%2X", group->codes[1 + k]);
                else if (digits)
                    n += snprintf(buf + n, sizeof buf - size_t(n), "%0*X", digits, group->codes[1 + k]);
            }
            snprintf(buf + n, sizeof buf - size_t(n), "h");
        }
    }
    vqplugin::putValueText(text, size, buf);
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    const bool unlimited = context && unlimitedFormat(uint32_t(context->settingWords[kFormatWord]));
    vqplugin::writeColumnText(text, size, unlimited ? kUnlimitedColumns : kSlotColumns, unlimited ? 17 : 9);
    return 1;
}

} // namespace pcm

void VkPCM::updateColumnWidths(DecodeDataSetting* context) {
    uint32_t* t = pcm::columnWidthTable();
    const int columns = pcm::unlimitedFormat(uint32_t(context->settingWords[pcm::kFormatWord])) ? 16 : 8;
    for (int c = 0; c < 20; ++c)
        t[c] = c < columns ? 70u : c == columns ? 240u : 0u;
}

void VkPCM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (!writer || !context)
        return;
    m_context = context;
    selectorRange(context, uint32_t(context->settingWords[pcm::kFormatWord]) >> 16 & 0xFF, &m_start, &m_end);
    if (pcm::unlimitedFormat(uint32_t(context->settingWords[pcm::kFormatWord])))
        writeUnlimitedReport(writer, context);
    else
        writeSlotReport(writer, context);
}

namespace {

// The rows before the items, common to both passes: the live-mode notice,
// the sample rate and what the audio output could not do.
void pcmLeadRows(paReportWriter* w, const DecodeDataSetting* context, int columns, int64_t rate,
                 const std::string& audioProblem) {
    for (int i = 0; i < paReportWriter::kMaxPairs; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(w, columns == 16 ? pcm::kUnlimitedColumns : pcm::kSlotColumns);
    auto all7 = [w, columns] {
        for (int c = 0; c <= columns; ++c)
            w->setColumnColour(c, 7);
    };
    all7();
    // The requests as the user made them: the decode cleared them in live mode.
    const bool playback = context->settingsFlags & pcm::kPlayback,
               save = context->settingsFlags & pcm::kSaveWav;
    const bool wave = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    if (vqplugin::liveModeNoticeNeeded(context, playback, save, wave)) {
        w->setTime(0);
        w->setCell(columns, vqplugin::liveModeNotice());
        w->writeRow();
        all7();
    }
    const int width = int(uint32_t(context->settingWords[pcm::kFormatWord]) & 0xFF);
    char text[128];
    if (context->streamWord != 0)
        snprintf(text, sizeof text, "Sample Rate: not available in Live mode - %d bit", width);
    else
        pcm::sampleRateText(rate, width, text, sizeof text);
    w->setTime(0);
    w->setCell(columns, text);
    w->writeRow();
    if (!audioProblem.empty()) {
        all7();
        w->setColumnColour(columns, 14);
        w->setTime(0);
        w->setCell(columns, audioProblem.c_str());
        w->writeRow();
        all7();
    }
}

} // namespace

void VkPCM::writeSlotReport(paReportWriter* w, DecodeDataSetting* context) {
    pcmLeadRows(w, context, 8, m_frameRate, m_audioProblem);
    const uint32_t format = uint32_t(context->settingWords[pcm::kFormatWord]);
    const uint32_t colours = uint32_t(context->settingWords[pcm::kColourWord]);
    const int slots = int(format >> 12 & 0xF) + 1, width = int(format & 0xFF);
    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    const int64_t last = context->streamWord != 0 ? INT64_MAX : total - 1;
    char value[48];
    for (int64_t i = 0; i < last && reportContinues(context, i, last);) {
        const int64_t position = positions.at(i);
        if (!updateProgress(position, 1))
            break;
        const uint32_t h = codes.at(i);
        const int count = pcm::headerCount(h);
        const int s = pcm::headerSlot(h, false);
        if (pcm::headerKind(h) == int(pcm::kKindBlank)) {
            w->setTime(position);
            w->setColumnColour(s, pcm::slotColour(colours, s));
            w->setCell(8, "Blank");
            i += 1 + count;
            continue;
        }
        vqplugin::formatValueAscii(flags, count > 0 ? codes.at(i + 1) : 0, VQ_RADIX_HEX, width, value,
                                   sizeof value);
        i += 1 + count;
        w->setCell(s, value);
        w->setTime(position);
        w->setColumnColour(s, pcm::slotColour(colours, s));
        if (pcm::headerPartial(h)) {
            w->setCell(8, "Invalid PCM Data");
            w->setColumnColour(8, 14);
            w->writeRow();
            continue;
        }
        w->setColumnColour(8, 7);
        if (s + 1 == slots)
            w->writeRow();
    }
}

void VkPCM::writeUnlimitedReport(paReportWriter* w, DecodeDataSetting* context) {
    pcmLeadRows(w, context, 16, m_frameRate, m_audioProblem);
    const int width = int(uint32_t(context->settingWords[pcm::kFormatWord]) & 0xFF);
    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    const int64_t last = context->streamWord != 0 ? INT64_MAX : total - 1;
    char value[48];
    for (int64_t i = 0; i < last && reportContinues(context, i, last);) {
        const int64_t position = positions.at(i);
        if (!updateProgress(position, 1))
            break;
        const uint32_t h = codes.at(i);
        const int count = pcm::headerCount(h);
        if (pcm::headerKind(h) == int(pcm::kKindBlank)) {
            w->setTime(position);
            w->setColumnColour(16, 7);
            w->setCell(16, "Blank");
            i += 1 + count;
            continue;
        }
        const int slot = pcm::headerSlot(h, true), u = slot % 16;
        vqplugin::formatValueAscii(flags, count > 0 ? codes.at(i + 1) : 0, VQ_RADIX_HEX, width, value,
                                   sizeof value);
        i += 1 + count;
        if (u == 0)
            w->writeRow(); // the row before, when one is pending
        w->setCell(u, value);
        w->setTime(position);
        w->setColumnColour(u, slot % 2 ? 3 : 1);
        if (pcm::headerPartial(h)) {
            w->setCell(16, "Invalid PCM Data");
            w->setColumnColour(16, 14);
            w->writeRow();
        } else {
            w->setColumnColour(16, 7);
        }
    }
}
