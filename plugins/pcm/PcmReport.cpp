// The PCM reports (a row a frame of up to eight slots, or rows of sixteen
// slots without a slot limit), the item texts, the column header and widths,
// and the settings DefaultSettings writes.
#include "engine/plugins/AudioSettings.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/pcm/VkPCM.h"

#include <cstdio>
#include <iterator>

namespace pcm {

// Information has to stay last: the report methods address it by number, as column 8 here and
// column 16 in the unlimited list.
const char* const kSlotColumns[] = {"CH 1", "CH 2", "CH 3", "CH 4",        "CH 5",
                                    "CH 6", "CH 7", "CH 8", "Information", nullptr};
const char* const kUnlimitedColumns[] = {"D1",  "D2",  "D3",  "D4",  "D5",          "D6",
                                         "D7",  "D8",  "D9",  "D10", "D11",         "D12",
                                         "D13", "D14", "D15", "D16", "Information", nullptr};

namespace {

// Passed to the width row below as a callback, so that row shows the result of shownAudioWidth and
// not the raw low byte of the format word.
int32_t shownDataBits(const DecodeDataSetting* c) {
    return vqplugin::shownAudioWidth(uint32_t(c->settingWords[kFormatWord]) & 0xFF);
}

constexpr vqplugin::SettingChoice kPcmModes[] = {
    {"PCM Mode A", nullptr}, {"PCM Mode B", nullptr}, {"PCM Multiple Mode", nullptr}};
static_assert(std::size(kPcmModes) == kModeCount, "a name a mode");
constexpr vqplugin::SettingChoice kPcmChannelCounts[] = {
    {"1", nullptr}, {"2", nullptr}, {"3", nullptr}, {"4", nullptr},      {"5", nullptr},
    {"6", nullptr}, {"7", nullptr}, {"8", nullptr}, {"Unlimit", nullptr}};
constexpr vqplugin::SettingChoice kPcmStartPulses[] = {{"High", nullptr}, {"Low", nullptr}};

// CH1 in the colour word's top nibble down to CH8 in its lowest.
constexpr vqplugin::Setting slotColour(const char* name, const char* label, int slot) {
    return vqplugin::colourSetting(name, label, kColourWord, 7 - slot, kDefaultColour);
}

// The kRow constants index this array, so a row put in or moved shifts the ones behind it and the
// constants have to follow. The channel count is stored as its place in the list: the default 1
// selects "2", and a stored 8 selects "Unlimit". Two rows write bits 0 to 7 of the format word,
// the width row and the fixed one near the end that only the defaults apply.
constexpr vqplugin::Setting kPcmSettingRows[] = {
    vqplugin::audioClockSetting(),
    vqplugin::audioRoleSetting("csChannel", "Chip Select (CS)", "csLabel", 1),
    vqplugin::audioDataSetting(),
    // The Default button's 16 bits; the defaults' 15 below.
    vqplugin::audioWidthSetting("dataBits", "Data bits", vqplugin::wordBits(kFormatWord, 0, 8), 16,
                                shownDataBits),
    vqplugin::choiceSetting("mode", "Mode", vqplugin::wordBits(kFormatWord, 8, 4), kModeA, kPcmModes,
                            kModeCount, vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("channelCount", "Channel Count", vqplugin::wordBits(kFormatWord, 12, 4), 1,
                            kPcmChannelCounts, int(std::size(kPcmChannelCounts)),
                            vqplugin::SettingSlot::Left),
    vqplugin::audioLatchEdgeSetting(kOptionWord),
    vqplugin::choiceSetting("startPulse", "Start Pulse", vqplugin::wordBits(kOptionWord, 28, 1), 0,
                            kPcmStartPulses, 2, vqplugin::SettingSlot::Left),
    vqplugin::audioFullScaleSetting(kOptionWord, vqplugin::SettingSlot::Left),
    vqplugin::audioLsbFirstSetting(kOptionWord),
    vqplugin::audioWaveformSetting("Display the audio waveform", vqplugin::SettingSlot::Own),
    vqplugin::audioSaveWavSetting(),
    vqplugin::audioAlignSetting(kOptionWord),
    vqplugin::audioPlaybackSetting(true),
    vqplugin::audioPlayLengthSetting(kOptionWord),
    slotColour("colour1", "CH1", 0),
    slotColour("colour2", "CH2", 1),
    slotColour("colour3", "CH3", 2),
    slotColour("colour4", "CH4", 3),
    slotColour("colour5", "CH5", 4),
    slotColour("colour6", "CH6", 5),
    slotColour("colour7", "CH7", 6),
    slotColour("colour8", "CH8", 7),
    vqplugin::rangeFromSetting(kFormatWord, 16),
    vqplugin::rangeToSetting(kFormatWord, 20),
    vqplugin::fixedSetting(vqplugin::wordBits(kFormatWord, 0, 8), int32_t(kDefaultFormat & 0xFF),
                           vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3, vqplugin::kWrittenByDefaults),
};
// Checks by bit position, or by the radios for the play length, that the kRow constants still hit
// the rows they are meant for. A reordered table fails the build instead of giving the dialog the
// wrong controls.
static_assert(kPcmSettingRows[kRowChannelCount].bits.shift == 12 &&
                  kPcmSettingRows[kRowFullScale].bits.shift == 31 &&
                  kPcmSettingRows[kRowWaveform].bits.shift == 2 &&
                  kPcmSettingRows[kRowSaveWav].bits.shift == 3 &&
                  kPcmSettingRows[kRowAlign].bits.shift == 30 &&
                  kPcmSettingRows[kRowPlayback].bits.shift == 1 && kPcmSettingRows[kRowPlayLength].radios,
              "the rows the dialog finds");
// The PCM flags and the shared audio code's flags must be the same bits, because the shared
// setting rows write them and the report reads them under the PCM names.
static_assert(kPlayback == vqplugin::kAudioPlayback && kDisplayWave == vqplugin::kAudioDisplayWave &&
                  kSaveWav == vqplugin::kAudioSaveWav,
              "the audio flags");

} // namespace

// The flags word's high byte is kept.
const vqplugin::SettingsDeclaration kSettings = {"PCM Settings",
                                                 kPcmSettingRows,
                                                 int(std::size(kPcmSettingRows)),
                                                 0xFF00,
                                                 kSettingsValid,
                                                 1u << kFormatWord | 1u << kColourWord | 1u << kOptionWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 3, 2, 4},
                                                 "Channel"};

// Without a context nothing is written and the result is 0.
int writeDefaults(DecodeDataSetting* c) {
    return c ? vqplugin::writeDeclaredDefaults(kSettings, c) : 0;
}

// The same static table is returned on each call: updateColumnWidths fills it and other callers
// read the result through the pointer. It holds zeros until then.
uint32_t* columnWidthTable() {
    static uint32_t table[20] = {};
    return table;
}

void sampleRateText(int64_t rate, int width, char* text, int size) {
    char scaled[48];
    vqplugin::audioRateText(rate, scaled, sizeof scaled);
    snprintf(text, size_t(size), "Sample Rate: %s - %d bit", scaled, width);
}

// The argument has two meanings. With the code-list flag it is a pointer to a group whose codes[0]
// is the header and whose other codes are the values; otherwise it is the header word itself. The
// text is put together in a local buffer and then handed over with the caller's size.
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
    // The header is read from codes[0], so a group needs at least one code.
    if (list && (!group || group->count < 1))
        return 0;
    const uint32_t header = list ? group->codes[0] : uint32_t(argument);
    char buf[160];
    // Colour 15 stays for a blank item; the other branch replaces it.
    int colour = 15;
    if (headerKind(header) == int(kKindBlank)) {
        snprintf(buf, sizeof buf, "None");
    } else {
        const int slot = headerSlot(header, unlimited);
        // Without a slot limit there are more slots than colour nibbles, so odd slots take colour
        // 3 and even ones colour 1.
        colour = unlimited ? (slot % 2 ? 3 : 1) : slotColour(colours, slot);
        // Slots count from 0 and are shown from 1. Without the prefix n is 0 and the later writes
        // start at the beginning of buf.
        int n = noPrefix ? 0 : snprintf(buf, sizeof buf, "CH%d:", slot + 1);
        if (!list) {
            // A single header word carries no value code, so the header itself is shown in hex.
            snprintf(buf + n, sizeof buf - size_t(n), "%02Xh", header);
        } else {
            // A group gives no more values than it holds, whatever its header counts.
            const int held = int(group->count) - 1;
            const int values = headerCount(header) < held ? headerCount(header) : held;
            const int digits = width == 8 ? 2 : width == 16 ? 4 : width == 24 ? 6 : width == 32 ? 8 : 0;
            // snprintf returns the length it wanted, so n must not come near the end of buf. The
            // loop starts a value only below 148; with at most 8 digits n reaches 155, which
            // leaves room for the "h" and the terminator.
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

// Without a context the slot columns are written. The counts 17 and 9 include Information but not
// the closing null.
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
    // The table covers both layouts: with eight slots, entries 0 to 7 get 70, entry 8
    // (Information) gets 240 and the rest 0; without a slot limit the wide entry is 16. Writing
    // all 20 entries leaves nothing behind from the other layout.
    for (int c = 0; c < 20; ++c)
        t[c] = c < columns ? 70u : c == columns ? 240u : 0u;
}

void VkPCM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (!writer || !context)
        return;
    m_context = context;
    // Bits 16 to 23 of the format word hold the two range selectors, "from" in the low nibble and
    // "to" in the high one, as the range rows of the settings store them.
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
    // Pair i is palette colour i, so the report methods can use palette indexes, such as the
    // result of slotColour, directly as column colours.
    for (int i = 0; i < paReportWriter::kMaxPairs; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(w, columns == 16 ? pcm::kUnlimitedColumns : pcm::kSlotColumns);
    // The loop runs up to and including columns, because Information sits behind the slot columns.
    auto all7 = [w, columns] {
        for (int c = 0; c <= columns; ++c)
            w->setColumnColour(c, 7);
    };
    all7();
    // The requests as the user made them: the decode cleared them in live mode.
    const bool playback = context->settingsFlags & pcm::kPlayback,
               save = context->settingsFlags & pcm::kSaveWav;
    const bool wave = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    // The notice and the rows after it are written at time 0, ahead of the items.
    if (vqplugin::liveModeNoticeNeeded(context, playback, save, wave)) {
        w->setTime(0);
        w->setCell(columns, vqplugin::liveModeNotice());
        w->writeRow();
        all7();
    }
    const int width = int(uint32_t(context->settingWords[pcm::kFormatWord]) & 0xFF);
    char text[128];
    // With a stream word set the rate passed in isn't used; the row still tells the width.
    if (context->streamWord != 0)
        snprintf(text, sizeof text, "Sample Rate: not available in Live mode - %d bit", width);
    else
        pcm::sampleRateText(rate, width, text, sizeof text);
    w->setTime(0);
    w->setCell(columns, text);
    w->writeRow();
    // Only this row has Information in colour 14. The reset afterwards keeps that colour from
    // carrying over to the first item row.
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

// Collects a frame in the writer cell by cell and ends the row at the last slot or at a partial
// word. The walk goes from header to header: each header tells how many value codes follow it.
void VkPCM::writeSlotReport(paReportWriter* w, DecodeDataSetting* context) {
    pcmLeadRows(w, context, 8, m_frameRate, m_audioProblem);
    const uint32_t format = uint32_t(context->settingWords[pcm::kFormatWord]);
    const uint32_t colours = uint32_t(context->settingWords[pcm::kColourWord]);
    const int slots = int(format >> 12 & 0xF) + 1, width = int(format & 0xFF);
    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    // In a finished decode the walk stops before the last entry, so codes.at(i + 1) below stays
    // inside the array even if a header stands near the end. With a stream word set there is no
    // fixed end and reportContinues decides when to stop.
    const int64_t last = context->streamWord != 0 ? INT64_MAX : total - 1;
    char value[48];
    for (int64_t i = 0; i < last && reportContinues(context, i, last);) {
        const int64_t position = positions.at(i);
        if (!updateProgress(position, 1))
            break;
        const uint32_t h = codes.at(i);
        const int count = pcm::headerCount(h);
        const int s = pcm::headerSlot(h, false);
        // A blank only marks the row being collected; it has no writeRow of its own. The next item
        // sets the row's time again.
        if (pcm::headerKind(h) == int(pcm::kKindBlank)) {
            w->setTime(position);
            w->setColumnColour(s, pcm::slotColour(colours, s));
            w->setCell(8, "Blank");
            i += 1 + count;
            continue;
        }
        // Only the first value after the header is shown, while the step below passes all of them:
        // a count of 2 moves i by 3. A header without values shows 0.
        vqplugin::formatValueAscii(flags, count > 0 ? codes.at(i + 1) : 0, VQ_RADIX_HEX, width, value,
                                   sizeof value);
        i += 1 + count;
        w->setCell(s, value);
        w->setTime(position);
        w->setColumnColour(s, pcm::slotColour(colours, s));
        // A partial word closes the row at once, whatever its slot, so the slots behind it stay
        // without a value in that row.
        if (pcm::headerPartial(h)) {
            w->setCell(8, "Invalid PCM Data");
            w->setColumnColour(8, 14);
            w->writeRow();
            continue;
        }
        w->setColumnColour(8, 7);
        // With a stored count of 1 there are two slots, and the word of slot 1 completes the row.
        if (s + 1 == slots)
            w->writeRow();
    }
}

// Here the number of slots in a frame isn't known beforehand, so a full row is not recognised by
// its last slot. It is closed when the next word for the first column arrives.
void VkPCM::writeUnlimitedReport(paReportWriter* w, DecodeDataSetting* context) {
    pcmLeadRows(w, context, 16, m_frameRate, m_audioProblem);
    const int width = int(uint32_t(context->settingWords[pcm::kFormatWord]) & 0xFF);
    const uint32_t flags = context->displayFlags & 0xFF;
    const int64_t total = itemCount();
    // The same bound as in writeSlotReport: a header in a finished decode has at least one entry
    // behind it.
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
        // Slots wrap into rows of sixteen: slot 15 goes to D16, slot 16 starts a new row at D1 and
        // slot 17 goes to D2. A frame of 20 slots thus takes two rows.
        const int slot = pcm::headerSlot(h, true), u = slot % 16;
        vqplugin::formatValueAscii(flags, count > 0 ? codes.at(i + 1) : 0, VQ_RADIX_HEX, width, value,
                                   sizeof value);
        i += 1 + count;
        // This has to come before setCell, or the new word would land in the row it is meant to
        // close.
        if (u == 0)
            w->writeRow(); // the row before, when one is pending
        w->setCell(u, value);
        w->setTime(position);
        // The same odd and even colours as in dataConv, so a word looks alike in the report and in
        // its item.
        w->setColumnColour(u, slot % 2 ? 3 : 1);
        // A partial word ends its row immediately; words of later slots then collect in a new one.
        if (pcm::headerPartial(h)) {
            w->setCell(16, "Invalid PCM Data");
            w->setColumnColour(16, 14);
            w->writeRow();
        } else {
            w->setColumnColour(16, 7);
        }
    }
}
