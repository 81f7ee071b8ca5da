// What the PDM plug-in shows of a decode: the item texts and colours, the
// report (samples, or the bit stream), its columns and the defaults.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/pdm/VkPDM.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace pdm {

namespace {
// Zero until analysisExport() copies its widths in through columnWidthTable().
uint32_t g_pdmColumnWidths[4] = {};
// The null ends the list for reportDeclareColumns(), which gets no count; reportColumns() passes 3
// and so leaves it out.
const char* const kPdmColumns[] = {"L", "R", "Information", nullptr};
// One palette index a column, in the order of kPdmColumns; writeReport() looks up both the text
// and the background colour by it.
constexpr int kPdmPalette[3] = {1, 3, 7};
constexpr int kPdmInfoColumn = 2;
} // namespace

uint32_t* columnWidthTable() {
    return g_pdmColumnWidths;
}

namespace {

// The mode field is four bits wide and any value but 0 selects the Stereo button, as it does in
// the report's "Stereo" text; decodePass() takes items for values 0 and 1 alone.
int32_t readPdmStereo(const DecodeDataSetting* c) {
    return channelMode(uint32_t(c->settingWords[kModeWord])) != 0 ? 1 : 0;
}

// The flags are the dialog's: the defaults leave them.
constexpr vqplugin::Setting pdmFlag(const char* name, const char* caption, int bit, bool on) {
    return vqplugin::writtenBy(
        vqplugin::inGroup(
            vqplugin::checkSetting(name, caption, vqplugin::flagBits(bit), on, vqplugin::SettingSlot::Right),
            "Sound reduction"),
        vqplugin::kWrittenByDialog);
}
// A check box over a single bit of the mode word.
constexpr vqplugin::Setting pdmModeBit(const char* name, const char* caption, int bit, bool on, const char* group) {
    return vqplugin::inGroup(vqplugin::checkSetting(name, caption, vqplugin::wordBits(kModeWord, bit, 1), on,
                                                    vqplugin::SettingSlot::Left),
                             group);
}
// Radio buttons in a box of their own inside `group`.
constexpr vqplugin::Setting pdmRadios(vqplugin::SettingBits bits, int32_t defaultIndex,
                                      const vqplugin::SettingChoice* choices, int count, const char* group,
                                      vqplugin::SettingSlot slot = vqplugin::SettingSlot::Left) {
    return vqplugin::inGroup(vqplugin::radioSetting("", bits, defaultIndex, choices, count, slot), group);
}
constexpr vqplugin::Setting pdmList(const char* name, vqplugin::SettingBits bits, const vqplugin::SettingChoice* choices,
                                    int count, int32_t defaultIndex, const char* group) {
    return vqplugin::inGroup(vqplugin::choiceSetting(name, nullptr, bits, defaultIndex, choices, count,
                                                     vqplugin::SettingSlot::Left),
                             group);
}

// Without storedAs the index of a choice is the value stored, so the order is part of the record's
// format: 0 mono, 1 stereo, as decodePass() tests it.
const vqplugin::SettingChoice kPdmChannelModes[] = {{"Mono", "mono"}, {"Stereo", "stereo"}};
const vqplugin::SettingChoice kPdmMonoEdges[] = {{"Latch on Rising", nullptr}, {"Latch on Falling", nullptr}};
const vqplugin::SettingChoice kPdmStereoEdges[] = {{"LCH: Rising RCH: Falling", nullptr},
                                                   {"LCH: Falling RCH: Rising", nullptr}};
// Index 0 makes chooseRates() take the ratio from the table and derive the audio rate; index 1
// takes the audio rate and derives the ratio.
const vqplugin::SettingChoice kPdmRateModes[] = {{"Decimation Parameter:", "byRatio"},
                                                 {"Audio Frequence:", "byFrequency"}};
// Must match pdm::kRatios entry for entry, since the index is what gets stored: "x64" is index 4,
// and kRatios[4] is 64. Values in use keep their place, or saved records would change their ratio.
const vqplugin::SettingChoice kPdmRatios[kRatioCount] = {
    {"x16", nullptr},  {"x24", nullptr},  {"x32", nullptr},  {"x48", nullptr},   {"x64", nullptr},
    {"x96", nullptr},  {"x128", nullptr}, {"x192", nullptr}, {"x256", nullptr},  {"x384", nullptr},
    {"x512", nullptr}, {"x1024", nullptr}, {"x2048", nullptr}};
const vqplugin::SettingChoice kPdmLengths[] = {{"All", "playAll"}, {"5 sec", "playFive"}, {"3 sec", "playThree"}};
// Parallel to kPdmLengths: the button's index picks the value stored in the two bits.
const int32_t kPdmLengthValues[] = {kWholeStream, kFiveSeconds, kThreeSeconds};
const vqplugin::SettingChoice kPdmDrawScales[] = {{"Full Scale", "drawFullScale"}, {"Original", "drawOriginal"}};
const vqplugin::SettingChoice kPdmWavScales[] = {{"Full Scale", "wavFullScale"}, {"Original", "wavOriginal"}};
// Full scale sets the bit.
const int32_t kPdmFullScaleBits[] = {1, 0};
// An index into kPdmRatios, not a ratio.
constexpr int kPdmRatioX64 = 4;

// Many rows share two words, so their bit ranges must not overlap. In the rate word, bits 0-15
// hold the PDM clock in kHz, bits 16-23 the audio rate in kHz and bits 24-31 the ratio's index; a
// new row in the mode word has to avoid the bits of the colour and range rows as well. The audio
// rate has eight bits, hence its upper bound of 255.
const vqplugin::Setting kPdmSettingRows[] = {
    vqplugin::channelSetting("clockChannel", "Clk Channel", 0, 0),
    vqplugin::channelSetting("dataChannel", "Data Channel", 1, 1),
    vqplugin::readBy(pdmRadios(vqplugin::wordBits(kModeWord, 20, 4), 0, kPdmChannelModes, 2, "Detail"),
                     readPdmStereo),
    pdmList("monoEdge", vqplugin::wordBits(kModeWord, 8, 1), kPdmMonoEdges, 2, 0, "Detail"),
    pdmList("stereoEdge", vqplugin::wordBits(kModeWord, 9, 1), kPdmStereoEdges, 2, 0, "Detail"),
    pdmModeBit("bitStream", "Show bit stream only", 30, false, "Detail"),
    pdmModeBit("autoDetect", "Auto Detect Sample Rate", 26, true, "Detail"),
    vqplugin::inGroup(vqplugin::numberSetting("pdmRate",
                                              "PDM Sample Rate:", vqplugin::wordBits(kRateWord, 0, 16), 4800,
                                              512, 4800, "kHz", vqplugin::SettingSlot::Left),
                      "Detail"),
    pdmRadios(vqplugin::wordBits(kModeWord, 29, 1), 0, kPdmRateModes, 2, "Audio Information"),
    // The defaults' rate word has ratio x16; the dialog's Default x64.
    vqplugin::writtenBy(pdmList("ratio", vqplugin::wordBits(kRateWord, 24, 8), kPdmRatios, kRatioCount,
                                kPdmRatioX64, "Audio Information"),
                        vqplugin::kWrittenByDialog),
    vqplugin::inGroup(vqplugin::numberSetting("audioRate", nullptr, vqplugin::wordBits(kRateWord, 16, 8), 192,
                                              4, 255, nullptr, vqplugin::SettingSlot::Left),
                      "Audio Information"),
    vqplugin::colourSetting("colourLeft", "L.Channel", kModeWord, 0, kDialogMode),
    vqplugin::colourSetting("colourRight", "R.Channel", kModeWord, 1, kDialogMode),
    vqplugin::rangeFromSetting(kModeWord, 12),
    vqplugin::rangeToSetting(kModeWord, 16),
    pdmFlag("playback", "Playback", 5, true),
    vqplugin::radiosAcross(vqplugin::storedAs(pdmRadios(vqplugin::wordBits(kModeWord, 24, 2), 2, kPdmLengths,
                                                        3, "Sound reduction", vqplugin::SettingSlot::Right),
                                              kPdmLengthValues)),
    pdmFlag("waveform", "Display audio waveform", 4, false),
    vqplugin::radiosAcross(
        vqplugin::storedAs(pdmRadios(vqplugin::wordBits(kModeWord, 27, 1), 1, kPdmDrawScales, 2,
                                     "Sound reduction", vqplugin::SettingSlot::Right),
                           kPdmFullScaleBits)),
    pdmFlag("saveWav", "Save as WAV file", 6, false),
    // The WAV data's scale is kept in the record but not offered.
    vqplugin::radiosAcross(
        vqplugin::storedAs(pdmRadios(vqplugin::wordBits(kModeWord, 28, 1), 1, kPdmWavScales, 2,
                                     "Sound reduction", vqplugin::SettingSlot::Right),
                           kPdmFullScaleBits)),
    // OK writes the flags whole.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 4), kSettingsValid, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(7, 9), 0, vqplugin::kWrittenByDialog),
};

} // namespace

// The word mask includes the spare word although no row lies in it; decode() likewise clears that
// word when it fills in settings.
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"PDM Settings",
                                                 kPdmSettingRows,
                                                 int(std::size(kPdmSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kModeWord | 1u << kRateWord | 1u << kSpareWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {1, 3, 1, 3},
                                                 "Parameter Settings"});

// A null record or one already marked valid is left as it is, so choices the user has confirmed
// are not overwritten.
void writeDefaults(DecodeDataSetting* context) {
    if (!context || (context->settingsFlags & kSettingsValid))
        return;
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// The text of one item in the decode row, such as "L:1". Returns 1 when there is a text and 0 when
// there is none.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const uint32_t kind = code & kKindMask;
    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    // The markers at the two ends of the items are neither left nor right: they get an empty text,
    // and the colours are marked as not valid so that those of an earlier item do not stay in
    // force.
    if (kind != kLeftItem && kind != kRightItem) {
        context->colourValid = 0;
        text[0] = 0;
        return 0;
    }
    const bool left = kind == kLeftItem;
    // Bit 0 of the code is the data line's level at the clock edge, as decodePass() stored it.
    const char* prefix = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) ? "" : left ? "L:" : "R:";
    snprintf(text, size_t(size), "%s%u", prefix, code & 1u);
    vqplugin::setItemColours(context, left ? leftColour(mode) : rightColour(mode));
    return 1;
}

int32_t reportColumns(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kPdmColumns, 3) ? 1 : 0;
}

} // namespace pdm

namespace {

// "%d" of v; its length.
int putInteger(char* out, int v) {
    // Ten digits are the most a 32-bit value needs. `out` must hold twelve characters: a sign, ten
    // digits and the closing zero.
    char digits[12];
    int d = 0;
    // Negated as unsigned, because -INT_MIN does not fit an int.
    uint32_t u = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    // The body runs once before the test, so 0 gives "0" and not an empty text.
    do
        digits[d++] = char('0' + u % 10);
    while (u /= 10);
    int n = 0;
    if (v < 0)
        out[n++] = '-';
    // The digits were gathered lowest first and are written back in reverse: -305 is stored as 5,
    // 0, 3, comes out as "-305" and returns 4.
    while (d)
        out[n++] = digits[--d];
    out[n] = 0;
    return n;
}

} // namespace

// The three extra rows are the live notice, the line with the rates and the audio failure.
void VkPDM::buildReport(DecodeDataSetting* context, int64_t items) {
    // A row an item at most, and the notice and information rows.
    writeSection(context, items + 3);
}

// Reads what earlier steps left in the members: the rates and the gain of decodePass(), and the
// failure text of writeAudio(). Those must have run first, as analysisExport() arranges.
void VkPDM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    m_context = context;
    m_mode = uint32_t(context->settingWords[pdm::kModeWord]);
    selectorRange(context, pdm::rangeSelectors(m_mode), &m_start, &m_end);
    // Colour pair i belongs to column i; the live notice departs from this for one row and then
    // puts it back.
    for (int i = 0; i < 3; ++i) {
        writer->setColourPair(i, vqplugin::textColour(pdm::kPdmPalette[i]),
                              vqplugin::backgroundColour(pdm::kPdmPalette[i]));
        writer->setColumnColour(i, i);
    }
    vqplugin::reportDeclareColumns(writer, pdm::kPdmColumns);

    // The test goes by the record's own flags, not by m_play, m_save and m_draw, which
    // takePendingFlags() was given to change during decode().
    const bool live = vqplugin::liveModeNoticeNeeded(context, (context->settingsFlags & pdm::kPlayback) != 0,
                                                     (context->settingsFlags & pdm::kSaveWav) != 0,
                                                     (context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) != 0);
    const bool stream = context->streamWord != 0;
    if (live) {
        // The whole row takes the information column's colour while the notice is written.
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
    // A decode without items gets no line of rates, except for a stream, whose line is written in
    // any case.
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
    // Written after the rates and ahead of the items, at time 0 like the other information rows.
    if (!m_audioFailure.empty()) {
        writer->setTime(0);
        writer->setCell(pdm::kPdmInfoColumn, m_audioFailure.c_str());
        writer->writeRow();
    }

    const bool bitStream = m_mode & pdm::kBitStreamReport;
    const ReportItems items = reportItems(context);
    paProgress progress(context, m_start, m_end, 1);
    for (int64_t k = 0; reportContinues(context, k, count); ++k) {
        const int64_t position = items.position(k);
        // A stream goes without progress. Otherwise a refused update ends the report here, and the
        // rows already written stay.
        if (!stream && !progress.update(position))
            break;
        const uint32_t code = items.code(k);
        const uint32_t kind = code & pdm::kKindMask;
        // -1 stands for a marker, which belongs to neither channel column.
        const int column = kind == pdm::kLeftItem ? 0 : kind == pdm::kRightItem ? 1 : -1;
        if (bitStream) {
            if (column >= 0)
                writer->setCell(column, (code & 1u) ? "1" : "0", 1);
        } else {
            // Just the item that closed a decimation window carries a sample, so mono at x64 gives
            // one row for 64 items.
            if (!(code & pdm::kHasSample) || column < 0)
                continue;
            // putInteger() fills `text` while the arguments are evaluated and returns the length.
            // The rates line in the same buffer has been written by then, so it may be
            // overwritten.
            writer->setCell(column, text,
                            putInteger(text, sampleValue(pdm::sampleField(code), m_mode & pdm::kDisplayFullScale)));
        }
        writer->setTime(position);
        writer->writeRow();
    }
}
