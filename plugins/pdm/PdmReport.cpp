// What the PDM plug-in shows of a decode: the item texts and colours, the
// report (samples, or the bit stream), its columns and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/pdm/VkPDM.h"

#include <cstdio>
#include <cstring>

namespace pdm {

namespace {
uint32_t g_pdmColumnWidths[4] = {};
const char* const kPdmColumns[] = {"L", "R", "Information", nullptr};
constexpr int kPdmPalette[3] = {1, 3, 7};
constexpr int kPdmInfoColumn = 2;
} // namespace

uint32_t* columnWidthTable() {
    return g_pdmColumnWidths;
}

void writeDefaults(DecodeDataSetting* context) {
    if (!context || (context->settingsFlags & kSettingsValid))
        return;
    context->roleChannels[0] = 0;
    context->roleChannels[1] = 1;
    context->settingWords[kModeWord] = int32_t(kDialogMode);
    context->settingWords[kRateWord] = int32_t(kDefaultRate);
    context->settingWords[kSpareWord] = 0;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const uint32_t kind = code & kKindMask;
    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    if (kind != kLeftItem && kind != kRightItem) {
        context->colourValid = 0;
        text[0] = 0;
        return 0;
    }
    const bool left = kind == kLeftItem;
    const char* prefix = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) ? "" : left ? "L:" : "R:";
    snprintf(text, size_t(size), "%s%u", prefix, code & 1u);
    vqplugin::setItemColours(context, left ? leftColour(mode) : rightColour(mode));
    return 1;
}

int32_t reportColumns(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kPdmColumns, 3) ? 1 : 0;
}

} // namespace pdm

void VkPDM::buildReport(DecodeDataSetting* context, int64_t items) {
    // A row an item at most, and the notice and information rows.
    writeSection(context, items + 3);
}

void VkPDM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    m_context = context;
    m_mode = uint32_t(context->settingWords[pdm::kModeWord]);
    selectorRange(context, pdm::rangeSelectors(m_mode), &m_start, &m_end);
    for (int i = 0; i < 3; ++i) {
        writer->setColourPair(i, vqplugin::textColour(pdm::kPdmPalette[i]),
                              vqplugin::backgroundColour(pdm::kPdmPalette[i]));
        writer->setColumnColour(i, i);
    }
    vqplugin::reportDeclareColumns(writer, pdm::kPdmColumns);

    const bool live = vqplugin::liveModeNoticeNeeded(context, (context->settingsFlags & pdm::kPlayback) != 0,
                                                     (context->settingsFlags & pdm::kSaveWav) != 0,
                                                     (context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) != 0);
    const bool stream = context->streamWord != 0;
    if (live) {
        for (int i = 0; i < 3; ++i)
            writer->setColumnColour(i, pdm::kPdmInfoColumn);
        writer->setTime(0);
        writer->setCell(pdm::kPdmInfoColumn, vqplugin::liveModeNotice());
        writer->writeRow();
        for (int i = 0; i < 3; ++i)
            writer->setColumnColour(i, i);
    }
    const int64_t count = positions.count();
    const char* channels = pdm::channelMode(m_mode) != 0 ? "Stereo" : "Mono";
    char text[160];
    if (count != 0 || stream) {
        if (stream)
            snprintf(text, sizeof text,
                     "Baseband Sampling Rate and Decimation Rate are not available in Live mode, %s",
                     channels);
        else
            snprintf(text, sizeof text, "Baseband Sampling Rate:%d KHz, Decimation Rate: %d, %s", m_audioRate,
                     m_ratio, channels);
        writer->setTime(0);
        writer->setCell(pdm::kPdmInfoColumn, text);
        writer->writeRow();
    }
    if (!m_audioFailure.empty()) {
        writer->setTime(0);
        writer->setCell(pdm::kPdmInfoColumn, m_audioFailure.c_str());
        writer->writeRow();
    }

    const bool bitStream = m_mode & pdm::kBitStreamReport;
    for (int64_t k = 0; reportContinues(context, k, count); ++k) {
        const int64_t position = positions.at(k);
        if (!stream && !updateProgress(position, 1))
            break;
        const uint32_t code = codes.at(k);
        const uint32_t kind = code & pdm::kKindMask;
        const int column = kind == pdm::kLeftItem ? 0 : kind == pdm::kRightItem ? 1 : -1;
        if (bitStream) {
            if (column >= 0) {
                snprintf(text, sizeof text, "%u", code & 1u);
                writer->setCell(column, text);
            }
        } else {
            if (!(code & pdm::kHasSample) || column < 0)
                continue;
            snprintf(text, sizeof text, "%d",
                     sampleValue(pdm::sampleField(code), m_mode & pdm::kDisplayFullScale));
            writer->setCell(column, text);
        }
        writer->setTime(position);
        writer->writeRow();
    }
}
