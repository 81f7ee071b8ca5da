// The TDM report (one row a frame, a channel a cell), the item texts and the
// column header.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/tdm/VkTDM.h"

#include <cstdio>

namespace tdm {

const char* const kReportColumns[] = {"D1",  "D2",  "D3",  "D4",  "D5",          "D6",
                                      "D7",  "D8",  "D9",  "D10", "D11",         "D12",
                                      "D13", "D14", "D15", "D16", "Information", nullptr};

uint32_t dataColumnWidth(int slotWidth) {
    switch (slotWidth) {
    case 8:
        return 70;
    case 16:
        return 81;
    case 24:
        return 91;
    case 32:
        return 110;
    default:
        return 0;
    }
}

uint32_t* columnWidthTable() {
    static uint32_t table[kReportColumnCount + 1] = {};
    return table;
}

void sampleRateText(int64_t rate, int slotWidth, int audioWidth, char* text, int size) {
    char scaled[48];
    vqplugin::audioRateText(rate, scaled, sizeof scaled);
    snprintf(text, size_t(size), "Sample Rate: %s - Slot %d bit - Audio %d bit ", scaled, slotWidth,
             audioWidth);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool noPrefix = context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX;
    char buf[64];
    int colour = 15;
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST)) {
        const uint32_t code = uint32_t(argument);
        if (headerKind(code) == 15) {
            snprintf(buf, sizeof buf, "None");
        } else {
            const int ch = headerChannel(code);
            colour = ch % 2 ? 3 : 1;
            snprintf(buf, sizeof buf, noPrefix ? "%02Xh" : "CH%d:%02Xh", noPrefix ? code : uint32_t(ch + 1),
                     code);
        }
    } else {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
        if (!list || list->count < 1)
            return 0;
        const uint32_t header = list->codes[0];
        if (headerKind(header) != 0) {
            snprintf(buf, sizeof buf, "None");
        } else {
            const int ch = headerChannel(header);
            colour = ch % 2 ? 3 : 1;
            int n = noPrefix ? 0 : snprintf(buf, sizeof buf, "CH%d:", ch + 1);
            // A record holds no more words than its count, whatever the header announces.
            const int words =
                int(list->count) - 1 < headerCount(header) ? int(list->count) - 1 : headerCount(header);
            const uint32_t s = headerWidth(header);
            if (words >= 1 && (s == 8 || s == 16 || s == 24 || s == 32))
                n += snprintf(buf + n, sizeof buf - size_t(n), "%0*X", int(s / 4), list->codes[1]);
            snprintf(buf + n, sizeof buf - size_t(n), "h");
        }
    }
    vqplugin::putValueText(text, size, buf);
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kReportColumns, kReportColumnCount);
    return 1;
}

} // namespace tdm

void VkTDM::updateColumnWidths(DecodeDataSetting*) {
    // Other slot widths keep the widths of the last decode that had its own.
    const uint32_t w = tdm::dataColumnWidth(m_set.slotWidth);
    if (w == 0)
        return;
    uint32_t* t = tdm::columnWidthTable();
    for (int c = 0; c < 16; ++c)
        t[c] = w;
    t[16] = 240;
    t[17] = 0;
}

void VkTDM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (!writer || !context)
        return;
    m_context = context;
    selectRange(context, &m_start, &m_end);
    writeReportRows(writer, context);
}

void VkTDM::writeReportRows(paReportWriter* w, DecodeDataSetting* context) {
    using namespace tdm;
    for (int i = 0; i < paReportWriter::kMaxPairs; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(w, kReportColumns);
    const Settings set = readSettings(context);

    auto allColumns = [w](int pair) {
        for (int c = 0; c < kReportColumnCount; ++c)
            w->setColumnColour(c, pair);
    };
    // The requests as the user made them: the decode cleared them in live mode.
    const bool playback = context->settingsFlags & kPlayback, save = context->settingsFlags & kSaveWav;
    const bool wave = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    if (vqplugin::liveModeNoticeNeeded(context, playback, save, wave)) {
        allColumns(7);
        w->setTime(0);
        w->setCell(kInformationColumn, vqplugin::liveModeNotice());
        w->writeRow();
    }
    char text[300];
    allColumns(7);
    w->setTime(0);
    sampleRateText(m_rate, set.slotWidth, set.audioWidth, text, sizeof text);
    w->setCell(kInformationColumn, text);
    w->writeRow();
    if (!m_audioProblem.empty()) {
        allColumns(7);
        w->setColumnColour(kInformationColumn, 14);
        w->setTime(0);
        w->setCell(kInformationColumn, m_audioProblem.c_str());
        w->writeRow();
    }

    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    const int64_t last = context->streamWord != 0 ? INT64_MAX : total - 1;
    int column = 0;
    const int n = set.channels;
    for (int64_t i = 0; i < last && reportContinues(context, i, last);) {
        const int64_t position = positions.at(i);
        if (!updateProgress(position, 1))
            break;
        const uint32_t header = codes.at(i++);
        const int count = headerCount(header);
        if (headerKind(header) != 0) {
            // Markers and the range's ends name the next row written.
            w->setTime(position);
            w->setColumnColour(kInformationColumn, 7);
            w->setCell(kInformationColumn, "Blank");
            i += count;
            continue;
        }
        if (header & kIncomplete) {
            w->setColumnColour(kInformationColumn, 14);
            w->setCell(kInformationColumn, "Invalid TDM Data");
        } else {
            w->setColumnColour(kInformationColumn, 7);
        }
        const int width = int(headerWidth(header));
        const int first = headerChannel(header);
        const int64_t end = i + count;
        for (int k = 0; i < end; ++k, ++i) {
            if (i >= total)
                return; // an item cut short by the end of the arrays
            char value[48];
            vqplugin::formatValueAscii(flags, codes.at(i), VQ_RADIX_HEX, width, value, sizeof value);
            const int c = first + 1 + k;
            snprintf(text, sizeof text, "CH%d: %s", c, value);
            w->setCell(column, text);
            w->setColumnColour(column, column % 2 ? 3 : 1);
            if (++column == 16 || c == n) {
                w->setTime(position);
                w->writeRow();
                column = 0;
                if (c == n) {
                    i = end; // the words past the last channel
                    break;
                }
            }
        }
    }
}
