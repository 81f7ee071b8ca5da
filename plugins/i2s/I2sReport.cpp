// What the I2S plug-in shows of a decode: the item texts and colours, the
// report of 8 or 16 word columns, its columns and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2s/VkI2S.h"

#include <cstdio>
#include <cstring>

namespace i2s {

namespace {
uint32_t g_i2sColumnWidths[20] = {};
const char* const kI2sColumns16[] = {"D0", "D1",  "D2",  "D3",  "D4",  "D5",  "D6",  "D7",         "D8",
                                     "D9", "D10", "D11", "D12", "D13", "D14", "D15", "Information"};
constexpr int kI2sInfoPair = 7;
// The host's report reader knows pairs 0 to 14.
constexpr int kI2sReportPairs = 15;

const char* i2sPrefix(uint32_t header) {
    return (header & kRightChannel) ? "R:" : "L:";
}
} // namespace

uint32_t* columnWidthTable() {
    return g_i2sColumnWidths;
}

void writeDefaults(DecodeDataSetting* context) {
    if (!context)
        return;
    context->roleCount = 3;
    context->settingsFlags = kSettingsValid;
    context->settingWords[kModeWord] = int32_t(kDefaultMode);
    context->settingWords[kHiddenLengths] = int32_t(kDefaultLengths);
    context->settingWords[kHiddenSize] = int32_t(kDefaultSize);
    context->roleChannels[0] = 0;
    context->roleChannels[1] = 1;
    context->roleChannels[2] = 2;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    text[0] = 0;
    context->colourValid = 24;
    if (isIdle(code))
        return 0;
    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    const int w = wordLength(mode);
    uint32_t header = code, value = code & 0xFFFF;
    bool written = w <= 16;
    if (w > 16) {
        header = 0; // without the group: no text, the left colour
        if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
            const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
            if (list->count >= 2 && (list->codes[0] & 0x04000000u)) {
                header = list->codes[0];
                value = list->codes[1];
                written = true;
            }
        }
    }
    if (written) {
        char digits[40];
        vqplugin::formatValue(context->displayFlags, value, VQ_RADIX_HEX, w, digits, sizeof digits, nullptr);
        snprintf(text, size_t(size), "%s%s", i2sPrefix(header), digits);
    }
    vqplugin::setItemColours(context, (header & kRightChannel) ? rightColour(mode) : leftColour(mode));
    return 1;
}

int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size) {
    const int m = (context->settingsFlags & kSixteenColumns) ? 16 : 8;
    const char* names[18];
    for (int i = 0; i < m; ++i)
        names[i] = kI2sColumns16[i];
    names[m] = "Information";
    return vqplugin::writeColumnText(text, size, names, m + 1) ? 1 : 0;
}

} // namespace i2s

void VkI2S::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items + 2);
}

void VkI2S::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    m_context = context;
    m_mode = uint32_t(context->settingWords[i2s::kModeWord]);
    m_w = i2s::wordLength(m_mode);
    selectorRange(context, i2s::rangeSelectors(m_mode), &m_start, &m_end);
    const int m = (context->settingsFlags & i2s::kSixteenColumns) ? 16 : 8;
    const char* names[18];
    for (int i = 0; i < m; ++i)
        names[i] = i2s::kI2sColumns16[i];
    names[m] = "Information";
    names[m + 1] = nullptr;
    for (int i = 0; i < i2s::kI2sReportPairs; ++i)
        writer->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(writer, names);

    const bool stream = context->streamWord != 0;
    const auto allColumns = [&](int upTo, int pair) {
        for (int c = 0; c <= upTo; ++c)
            writer->setColumnColour(c, pair);
    };
    if (vqplugin::liveModeNoticeNeeded(context, (context->settingsFlags & i2s::kPlayback) != 0,
                                       (context->settingsFlags & i2s::kSaveWav) != 0,
                                       (context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) != 0)) {
        writer->setTime(0);
        allColumns(m, i2s::kI2sInfoPair);
        writer->setCell(m, vqplugin::liveModeNotice());
        writer->writeRow();
    }
    const int64_t count = positions.count();
    if (count <= 1 && !stream)
        return;
    allColumns(m, i2s::kI2sInfoPair);
    char text[160];
    if (stream) {
        snprintf(text, sizeof text, "Sample Rate: not available in Live mode - %d bit", m_w);
    } else {
        double r = double(m_rate);
        const char* unit = "Hz";
        if (r > 1e9) {
            r /= 1e9;
            unit = "GHz";
        } else if (r > 1e6) {
            r /= 1e6;
            unit = "MHz";
        } else if (r > 1000) {
            r /= 1000;
            unit = "KHz";
        }
        snprintf(text, sizeof text, "Sample Rate: %3.2f %s - %d bit", r, unit, m_w);
    }
    writer->setTime(0);
    writer->setCell(m, text);
    writer->writeRow();
    if (!m_audioFailure.empty()) {
        writer->setTime(0);
        writer->setCell(m, m_audioFailure.c_str());
        writer->writeRow();
    }

    const int leftPair = i2s::leftColour(m_mode), rightPair = i2s::rightColour(m_mode);
    int64_t counter = 0;
    char digits[40];
    for (int64_t k = 0; reportContinues(context, k, count); ++k) {
        const int64_t position = positions.at(k);
        if (!updateProgress(position, 1))
            return;
        const uint32_t code = codes.at(k);
        if (i2s::isIdle(code)) {
            if (counter % m != 0)
                writer->writeRow();
            writer->setTime(position);
            allColumns(m - 1, i2s::kI2sInfoPair);
            writer->setCell(m, "IDLE");
            writer->writeRow();
            counter = 0;
            continue;
        }
        const int column = int(counter % m);
        writer->setColumnColour(column, (code & i2s::kRightChannel) ? rightPair : leftPair);
        if (column == 0)
            writer->setTime(position);
        uint32_t value = code & 0xFFFF;
        if (i2s::isWideHeader(code)) {
            if (!reportContinues(context, k + 1, count))
                break;
            value = codes.at(++k);
        }
        vqplugin::formatValue(context->displayFlags, value, VQ_RADIX_HEX, m_w, digits, sizeof digits,
                              nullptr);
        snprintf(text, sizeof text, "%s%s", i2s::i2sPrefix(code), digits);
        writer->setCell(column, text);
        if (column == m - 1)
            writer->writeRow();
        ++counter;
    }
    writer->writeRow();
}
