// The TDM report (one row a frame, a channel a cell), the item texts and the
// column header.
#include "engine/plugins/AudioSettings.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/tdm/VkTDM.h"

#include <cstdio>
#include <iterator>

namespace tdm {

namespace {

int32_t shownSlotBits(const DecodeDataSetting* c) {
    return vqplugin::shownAudioWidth(uint32_t(c->settingWords[kFrameWord]) & 0xFF);
}
int32_t shownAudioBits(const DecodeDataSetting* c) {
    return vqplugin::shownAudioWidth(uint32_t(c->settingWords[kAudioWord]) >> 24);
}

// The position of a name is the mode value stored in bits 8 to 11 of the frame word, so the order
// has to follow the mode constants; the assertion below checks the number of names, not their
// order.
constexpr vqplugin::SettingChoice kTdmModes[] = {{"Slot Width Mode", nullptr},
                                                 {"Bit Width Mode(Left Align)", nullptr},
                                                 {"Bit Width Mode(Right Align)", nullptr},
                                                 {"Bit Width Mode(Middle Align)", nullptr},
                                                 {"I2S Mode(Standard)", nullptr},
                                                 {"I2S Mode(Left Align)", nullptr},
                                                 {"I2S Mode(Right Align)", nullptr}};
static_assert(std::size(kTdmModes) == kModeCount, "a name a mode");
// The stored value is the index, one less than the count shown: "4" is stored as 3. The field has
// four bits, so "16" with index 15 is the last entry that fits; the dialog disables OK for the
// sixteen after it.
constexpr vqplugin::SettingChoice kTdmChannelCounts[] = {
    {"1", nullptr},  {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},  {"6", nullptr},
    {"7", nullptr},  {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr}, {"12", nullptr},
    {"13", nullptr}, {"14", nullptr}, {"15", nullptr}, {"16", nullptr}, {"17", nullptr}, {"18", nullptr},
    {"19", nullptr}, {"20", nullptr}, {"21", nullptr}, {"22", nullptr}, {"23", nullptr}, {"24", nullptr},
    {"25", nullptr}, {"26", nullptr}, {"27", nullptr}, {"28", nullptr}, {"29", nullptr}, {"30", nullptr},
    {"31", nullptr}, {"32", nullptr}};
constexpr vqplugin::SettingChoice kTdmStartPulses[] = {{"Low", nullptr}, {"High", nullptr}};

// The row order matters: the kRow constants index this table, and CTDMDlg finds its widgets and
// the width it adjusts through them. In the frame word the slot width takes bits 0 to 7, the mode
// 8 to 11, the channel count 12 to 15 and the data offset 28 to 31.
constexpr vqplugin::Setting kTdmSettingRows[] = {
    vqplugin::audioClockSetting(),
    vqplugin::audioRoleSetting("wsChannel", "Chip Select (CS)", "wsLabel", 1),
    vqplugin::audioDataSetting(),
    vqplugin::choiceSetting("mode", nullptr, vqplugin::wordBits(kFrameWord, 8, 4), kSlotWidth, kTdmModes,
                            kModeCount, vqplugin::SettingSlot::Left),
    // The Default button's 8 bits; the defaults' 16 below. OK stores the
    // larger of the two widths as the slot width.
    vqplugin::audioWidthSetting("slotBits", "Slot bits", vqplugin::wordBits(kFrameWord, 0, 8), 8,
                                shownSlotBits),
    vqplugin::audioWidthSetting("audioBits", "Audio bits", vqplugin::wordBits(kAudioWord, 24, 8), 8,
                                shownAudioBits),
    vqplugin::choiceSetting("channelCount", "Channel Count", vqplugin::wordBits(kFrameWord, 12, 4), 1,
                            kTdmChannelCounts, int(std::size(kTdmChannelCounts)),
                            vqplugin::SettingSlot::Left),
    vqplugin::audioLatchEdgeSetting(kOptionWord),
    vqplugin::choiceSetting("startPulse", "Start Pulse", vqplugin::wordBits(kOptionWord, 28, 1), 1,
                            kTdmStartPulses, 2, vqplugin::SettingSlot::Left),
    vqplugin::withSpinText(vqplugin::numberSetting("dataOffset", "Data Offset",
                                                   vqplugin::wordBits(kFrameWord, 28, 4), 0, 0, 15, nullptr,
                                                   vqplugin::SettingSlot::Left),
                           " ", ""),
    vqplugin::audioLsbFirstSetting(kOptionWord),
    vqplugin::audioWaveformSetting("Display the audio waveform(Only support <= 8 Audio Ch)",
                                   vqplugin::SettingSlot::Right),
    vqplugin::audioFullScaleSetting(kOptionWord, vqplugin::SettingSlot::Right),
    vqplugin::checkSetting("saveCsv", "Save as CSV file", vqplugin::wordBits(kOptionWord, 22, 1), false,
                           vqplugin::SettingSlot::Own),
    vqplugin::audioSaveWavSetting(),
    vqplugin::audioAlignSetting(kOptionWord),
    vqplugin::audioPlaybackSetting(false),
    vqplugin::audioPlayLengthSetting(kOptionWord),
    // From is read from bits 16-23.
    vqplugin::storedAt(vqplugin::rangeFromSetting(kFrameWord, 16), vqplugin::wordBits(kFrameWord, 16, 8)),
    vqplugin::rangeToSetting(kFrameWord, 24),
    vqplugin::fixedSetting(vqplugin::wordBits(kFrameWord, 0, 8), int32_t(kDefaultFrameWord & 0xFF),
                           vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kAudioWord, 24, 8), int32_t(kDefaultAudioWord >> 24),
                           vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3, vqplugin::kWrittenByDefaults),
    // The defaults leave the settings unchosen (flags 0); OK marks them valid.
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
};
// Ties the row constants to the rows by comparing field shifts, so that moving one of these rows
// without updating its constant stops the build. The play length row is recognised by its radios
// instead of a shift.
static_assert(kTdmSettingRows[kRowMode].bits.shift == 8 && kTdmSettingRows[kRowSlotBits].bits.shift == 0 &&
                  kTdmSettingRows[kRowAudioBits].bits.shift == 24 &&
                  kTdmSettingRows[kRowChannelCount].bits.shift == 12 &&
                  kTdmSettingRows[kRowWaveform].bits.shift == 2 &&
                  kTdmSettingRows[kRowFullScale].bits.shift == 31 &&
                  kTdmSettingRows[kRowSaveCsv].bits.shift == 22 &&
                  kTdmSettingRows[kRowSaveWav].bits.shift == 3 &&
                  kTdmSettingRows[kRowAlign].bits.shift == 30 &&
                  kTdmSettingRows[kRowPlayback].bits.shift == 1 && kTdmSettingRows[kRowPlayLength].radios,
              "the rows the dialog finds");
// The rows built by the shared audio helpers and this plug-in's own code name the same flag bits
// separately; a change on one side alone stops the build here.
static_assert(kPlayback == vqplugin::kAudioPlayback && kDisplayWave == vqplugin::kAudioDisplayWave &&
                  kSaveWav == vqplugin::kAudioSaveWav,
              "the audio flags");
// Spells out the defaults. Above the slot width byte the frame word holds only a 1 at bit 12,
// which is channel index 1 or two channels, and leaves mode, range start and data offset at 0. The
// audio word holds only its width byte, the option word only the high start pulse.
static_assert((kDefaultFrameWord & ~0xFFu) == 1u << 12 && (kDefaultAudioWord & 0xFFFFFFu) == 0 &&
                  kDefaultOptionWord == kStartPulseHigh,
              "the defaults' words are the declared fields");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"TDM Settings",
                                                 kTdmSettingRows,
                                                 int(std::size(kTdmSettingRows)),
                                                 0,
                                                 0,
                                                 1u << kFrameWord | 1u << kAudioWord | 1u << kOptionWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 3, 7, 14},
                                                 "Channel"};

int writeDefaultSettings(DecodeDataSetting* context) {
    return context ? vqplugin::writeDeclaredDefaults(kSettings, context) : 0;
}

const char* const kReportColumns[] = {"D1",  "D2",  "D3",  "D4",  "D5",          "D6",
                                      "D7",  "D8",  "D9",  "D10", "D11",         "D12",
                                      "D13", "D14", "D15", "D16", "Information", nullptr};

// Gives 0 for a slot width that has no column width of its own; updateColumnWidths then leaves the
// table as it is.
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
    // One table serves all callers, so the pointer stays valid and shows later changes. It starts
    // as zeros and has one entry more than there are columns, for the closing 0.
    static uint32_t table[kReportColumnCount + 1] = {};
    return table;
}

void sampleRateText(int64_t rate, int slotWidth, int audioWidth, char* text, int size) {
    char scaled[48];
    vqplugin::audioRateText(rate, scaled, sizeof scaled);
    snprintf(text, size_t(size), "Sample Rate: %s - Slot %d bit - Audio %d bit ", scaled, slotWidth,
             audioWidth);
}

// VQ_DISPLAY_CODE_LIST decides what the argument is: without the flag one code word, with it the
// address of a list whose first word is the header and whose second is the value. Only the first
// value of an item is shown. Returns 0 and leaves text and colours alone when there is nothing to
// convert, and 1 after writing both.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool noPrefix = context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX;
    char buf[64];
    // Stays 15 for "None"; channel items alternate between 1 and 3, as the report's data columns
    // do.
    int colour = 15;
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST)) {
        const uint32_t code = uint32_t(argument);
        if (headerKind(code) == 15) {
            snprintf(buf, sizeof buf, "None");
        } else {
            const int ch = headerChannel(code);
            colour = ch % 2 ? 3 : 1;
            // The format without the prefix reads only the first argument, so that one switches
            // between code and channel number; the last argument is then left over, which C
            // allows.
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
            // n is the length written so far, 0 without the prefix, and the digits and the closing
            // h are appended there.
            int n = noPrefix ? 0 : snprintf(buf, sizeof buf, "CH%d:", ch + 1);
            // A record holds no more words than its count, whatever the header announces.
            const int words =
                int(list->count) - 1 < headerCount(header) ? int(list->count) - 1 : headerCount(header);
            // Each digit covers four bits of the sample width: 0x1A on the first channel gives
            // CH1:001Ah at 16 bits and CH1:00001Ah at 24 bits.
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
    // The 0 goes into the extra entry behind the Information column and closes the list. The fixed
    // indexes here assume sixteen data columns.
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
    // The settings are read afresh from the context, while the rate, the audio message, the codes
    // and the positions are the decoder's own, so a decode has to come first.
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
    // writeAudio hands this string to the audio output to fill; when it is empty there is no extra
    // row. Colour 7 goes to the whole row first, so that 14 marks the Information cell alone.
    if (!m_audioProblem.empty()) {
        allColumns(7);
        w->setColumnColour(kInformationColumn, 14);
        w->setTime(0);
        w->setCell(kInformationColumn, m_audioProblem.c_str());
        w->writeRow();
    }

    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    // A finished list stops before its last word, because a header there would have no value
    // behind it: with 10 words, headers are read at 0 to 8 at most. With streamWord set this bound
    // is off and reportContinues ends the loop.
    const int64_t last = context->streamWord != 0 ? INT64_MAX : total - 1;
    // Kept outside the loop because a frame may be spread over several items: four channels sent
    // as four items of one value fill D1 to D4, and the fourth item writes the row.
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
            // Sets only the colour, so a "Blank" left by a marker stays in this row; the
            // incomplete case above replaces that text.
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
            // A row ends at sixteen cells or at the last channel, whichever comes first. c counts
            // channels from 1, so with n = 8 the value of channel 8 writes the row, timed at the
            // item that completed it.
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
