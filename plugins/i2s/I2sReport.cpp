// What the I2S plug-in shows of a decode: the item texts and colours, the
// report of 8 or 16 word columns, its columns and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2s/VkI2S.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace i2s {

namespace {
// Shared with the host through columnWidthTable() and refilled by VkI2S::analysisExport(); 16
// words and the information column use 17 of the 20 entries.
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

namespace {

// The length sits in the low byte. Zero or anything above 32 reads as 16, so a stored 40 shows as
// 16 while 24 stays 24.
int32_t readI2sBits(const DecodeDataSetting* c) {
    const int bits = int(uint32_t(c->settingWords[kModeWord]) & 0xFF);
    return bits == 0 || bits > 32 ? 16 : bits;
}
// The hidden frame words no dialog stored (no mark in bits 28-31) read as
// the defaults': 16-bit channels of 8-bit words.
bool i2sHiddenStored(const DecodeDataSetting* c) {
    return (uint32_t(c->settingWords[kHiddenSize]) >> 28) != 0;
}
// The mark in kHiddenSize vouches for both frame words: without it the lengths are replaced too,
// whatever they hold.
uint32_t i2sHidden(const DecodeDataSetting* c, int word) {
    return i2sHiddenStored(c) ? uint32_t(c->settingWords[word])
                              : word == kHiddenSize ? kDefaultSize : kDefaultLengths;
}
// Sizes are stored less one, so 15 in the low ten bits reads as 16, and zero still means a size of
// 1.
int32_t readI2sChannelSize(const DecodeDataSetting* c) {
    return int32_t(i2sHidden(c, kHiddenSize) & 0x3FF) + 1;
}
// The two lengths share one word, the channel in the low half and the word in the high half:
// 0x0007000F reads as a channel of 16 and a word of 8.
int32_t readI2sChannelLength(const DecodeDataSetting* c) {
    return int32_t(i2sHidden(c, kHiddenLengths) & 0xFFFF) + 1;
}
int32_t readI2sWordLength(const DecodeDataSetting* c) {
    return int32_t(i2sHidden(c, kHiddenLengths) >> 16) + 1;
}
// Bit 10 of the size word, just above the ten size bits; a plain choice, so nothing is added.
int32_t readI2sLatch(const DecodeDataSetting* c) {
    return int32_t((i2sHidden(c, kHiddenSize) >> 10) & 1);
}

// A frame setting: shown counting from 1, written by the dialog alone (the
// defaults write the words whole).
constexpr vqplugin::Setting i2sFrame(vqplugin::Setting s, int32_t (*read)(const DecodeDataSetting*),
                                     int32_t offset = 1) {
    // The offset must match what the reader adds, or a value would drift by one whenever the
    // dialog loads and stores it. The latch passes 0 for that reason.
    return vqplugin::writtenBy(
        vqplugin::inGroup(vqplugin::storedLess(vqplugin::readBy(s, read), offset), "TDM Settings"),
        vqplugin::kWrittenByDialog);
}
constexpr vqplugin::Setting i2sSound(vqplugin::Setting s) {
    return vqplugin::inGroup(s, "Sound reduction");
}

const vqplugin::SettingChoice kI2sModes[] = {
    {"I2S Mode", nullptr}, {"Left Justified Mode", nullptr}, {"Right Justified Mode", nullptr}};
const vqplugin::SettingChoice kI2sReports[] = {{"8 Column", nullptr}, {"16 Column", nullptr}};
const vqplugin::SettingChoice kI2sLatches[] = {{"Rising", nullptr}, {"Falling", nullptr}};
// The first three rows follow the order in which VkI2S::decode() reads its channels: clock, word
// select, data. Many rows share kModeWord: the data bits take bits 0-7, the mode 24-27, full scale
// bit 29 and rate alignment bit 30. The decoder tests these bits through its own constants, so a
// row moved here has to move there as well.
const vqplugin::Setting kI2sSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sckChannel", "Clock Channel (SCK)", 0, 0), "sckLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("wsChannel", "Word Select Channel (WS)", 1, 1), "wsLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("dataChannel", "Data Channel (SD)", 2, 2), "dataLabel"),
    vqplugin::readBy(vqplugin::numberSetting("dataBits", "Data bits", vqplugin::wordBits(kModeWord, 0, 8), 16, 1,
                                             32, nullptr, vqplugin::SettingSlot::Left),
                     readI2sBits),
    vqplugin::choiceSetting("mode", "Mode", vqplugin::wordBits(kModeWord, 24, 4), kI2S, kI2sModes, 3,
                            vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("report", "Report", vqplugin::flagBits(3), 0, kI2sReports, 2,
                            vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("fullScale", "Enable meet full scale", vqplugin::wordBits(kModeWord, 29, 1), false,
                           vqplugin::SettingSlot::Left),
    i2sSound(vqplugin::checkSetting("waveform", "Display the audio waveform", vqplugin::flagBits(4), false,
                                    vqplugin::SettingSlot::Left)),
    i2sSound(vqplugin::checkSetting("saveWav", "Save as WAV file", vqplugin::flagBits(6), false,
                                    vqplugin::SettingSlot::Left)),
    i2sSound(vqplugin::checkSetting("playback", "Playback", vqplugin::flagBits(5), false,
                                    vqplugin::SettingSlot::Left)),
    i2sSound(vqplugin::checkSetting("align", "Align common sampling rate", vqplugin::wordBits(kModeWord, 30, 1), false,
                                    vqplugin::SettingSlot::Left)),
    i2sFrame(vqplugin::numberSetting("channelSize", "Channel Size", vqplugin::wordBits(kHiddenSize, 0, 10), 16, 1, 32,
                                     nullptr, vqplugin::SettingSlot::Left),
             readI2sChannelSize),
    i2sFrame(vqplugin::numberSetting("channelLength", "Channel Length", vqplugin::wordBits(kHiddenLengths, 0, 16),
                                     16, 8, 32, nullptr, vqplugin::SettingSlot::Left),
             readI2sChannelLength),
    i2sFrame(vqplugin::numberSetting("wordLength", "Word Length", vqplugin::wordBits(kHiddenLengths, 16, 16), 16, 8,
                                     32, nullptr, vqplugin::SettingSlot::Left),
             readI2sWordLength),
    i2sFrame(vqplugin::choiceSetting("latch", "Latch", vqplugin::wordBits(kHiddenSize, 10, 1), 0, kI2sLatches, 2,
                                     vqplugin::SettingSlot::Left),
             readI2sLatch, 0),
    vqplugin::colourSetting("colourRight", "R. Channel", kModeWord, 4, kDefaultMode),
    vqplugin::colourSetting("colourLeft", "L. Channel", kModeWord, 5, kDefaultMode),
    vqplugin::rangeFromSetting(kModeWord, 8),
    vqplugin::rangeToSetting(kModeWord, 12),
    // The defaults write the frame words whole; OK marks its own stored.
    vqplugin::fixedSetting(vqplugin::wordBits(kHiddenLengths), int32_t(kDefaultLengths), vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kHiddenSize), int32_t(kDefaultSize), vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kHiddenSize, 28, 4), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"I2S Settings",
                                                 kI2sSettingRows,
                                                 int(std::size(kI2sSettingRows)),
                                                 0,
                                                 kSettingsValid,
                                                 1u << kModeWord | 1u << kHiddenLengths | 1u << kHiddenSize,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 3, 1, 3},
                                                 "Channel"});

void writeDefaults(DecodeDataSetting* context) {
    if (context)
        vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Gives the text and colour of one item. The result is 0 for an idle item or when dataConvCode()
// yields no code, and 1 otherwise, even if a wide word arrives without its header and gets a
// colour but an empty text.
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
    // Up to 16 bits the item is complete in itself: flags above, value in the low half. A longer
    // word needs its second item before anything can be written.
    bool written = w <= 16;
    if (w > 16) {
        header = 0; // without the group: no text, the left colour
        if (context->displayFlags & VQ_DISPLAY_CODE_LIST) {
            // With this flag the argument is the address of a code list, not a code. Two entries
            // and the header bit in the first are required, as the channel comes from one and the
            // full value from the other.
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

// Names the same columns as writeReport(), 9 or 17 of them, and the two must agree in number and
// order.
int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size) {
    const int m = (context->settingsFlags & kSixteenColumns) ? 16 : 8;
    const char* names[18];
    for (int i = 0; i < m; ++i)
        names[i] = kI2sColumns16[i];
    // Set separately because with 8 columns the ninth entry of the name table is D8.
    names[m] = "Information";
    return vqplugin::writeColumnText(text, size, names, m + 1) ? 1 : 0;
}

} // namespace i2s

void VkI2S::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items + 2);
}

// Writes an information row with the rate, then the words in rows of 8 or 16. The settings are
// read afresh from the context, but m_rate and m_audioFailure are left over from the decode and
// the audio step, so both have to run before the report.
void VkI2S::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    m_context = context;
    m_mode = uint32_t(context->settingWords[i2s::kModeWord]);
    m_w = i2s::wordLength(m_mode);
    selectorRange(context, i2s::rangeSelectors(m_mode), &m_start, &m_end);
    const int m = (context->settingsFlags & i2s::kSixteenColumns) ? 16 : 8;
    // Room for 16 words, the information column and the closing null pointer.
    const char* names[18];
    for (int i = 0; i < m; ++i)
        names[i] = i2s::kI2sColumns16[i];
    names[m] = "Information";
    names[m + 1] = nullptr;
    for (int i = 0; i < i2s::kI2sReportPairs; ++i)
        writer->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(writer, names);

    const bool stream = context->streamWord != 0;
    // upTo is inclusive: m also colours the information column, m - 1 stops at the last word
    // column.
    const auto allColumns = [&](int upTo, int pair) {
        for (int c = 0; c <= upTo; ++c)
            writer->setColumnColour(c, pair);
    };
    // Placed ahead of the count test, so the notice appears even if the decode found nothing.
    if (vqplugin::liveModeNoticeNeeded(context, (context->settingsFlags & i2s::kPlayback) != 0,
                                       (context->settingsFlags & i2s::kSaveWav) != 0,
                                       (context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) != 0)) {
        writer->setTime(0);
        allColumns(m, i2s::kI2sInfoPair);
        writer->setCell(m, vqplugin::liveModeNotice());
        writer->writeRow();
    }
    const int64_t count = positions.count();
    // A recorded capture needs at least two items to be reported; a live stream goes on with
    // fewer, because its rate row is written regardless.
    if (count <= 1 && !stream)
        return;
    allColumns(m, i2s::kI2sInfoPair);
    char text[160];
    if (stream) {
        snprintf(text, sizeof text, "Sample Rate: not available in Live mode - %d bit", m_w);
    } else {
        double r = double(m_rate);
        const char* unit = "Hz";
        // The comparisons are strict: 44100 prints as 44.10 KHz, but exactly 1000 stays 1000.00
        // Hz. A rate that could not be measured prints as 0.00 Hz.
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
    // Left by writeAudio() when the samples or the file could not be made; this row is where the
    // user learns of it.
    if (!m_audioFailure.empty()) {
        writer->setTime(0);
        writer->setCell(m, m_audioFailure.c_str());
        writer->writeRow();
    }

    const int leftPair = i2s::leftColour(m_mode), rightPair = i2s::rightColour(m_mode);
    // Counts words since the last idle item. It cannot be derived from k, because a wide word
    // advances k by two but fills one cell.
    int64_t counter = 0;
    char digits[40];
    for (int64_t k = 0; reportContinues(context, k, count); ++k) {
        const int64_t position = positions.at(k);
        if (!updateProgress(position, 1))
            return;
        const uint32_t code = codes.at(k);
        if (i2s::isIdle(code)) {
            // Closes a row that is partly filled, so the idle item gets its own. After 11 words in
            // 8 columns three cells are waiting; after 16 the last row is already out.
            if (counter % m != 0)
                writer->writeRow();
            writer->setTime(position);
            allColumns(m - 1, i2s::kI2sInfoPair);
            writer->setCell(m, "IDLE");
            writer->writeRow();
            // The next word starts again at D0 and sets a new row time.
            counter = 0;
            continue;
        }
        const int column = int(counter % m);
        // Colours are set word by word, since an idle row has repainted the word columns and left
        // and right words alternate.
        writer->setColumnColour(column, (code & i2s::kRightChannel) ? rightPair : leftPair);
        // A row carries the time of its first word; the following cells add none.
        if (column == 0)
            writer->setTime(position);
        uint32_t value = code & 0xFFFF;
        if (i2s::isWideHeader(code)) {
            // A header whose value lies beyond the reportable items is dropped; the row built so
            // far is still written after the loop.
            if (!reportContinues(context, k + 1, count))
                break;
            // Only the value comes from the second item. code and position stay those of the
            // header, which holds the channel for the prefix and colour.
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
    // Flushes a last row that did not reach its final column. An aborted report returns from
    // inside the loop and skips this.
    writer->writeRow();
}
