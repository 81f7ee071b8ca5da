/*
 * Binds the settings dialog's rows to bit fields of the settings words and reads those words back
 * for the decoder and the report. One constant table of rows feeds kSettings, through which words
 * 0 to 2 get their defaults. The format block from word 3 on stands apart: it is filled by its own
 * function, closed with a checksum and tested by recomputing that sum. The functions keep no state
 * and work on the words or context passed to them. Two marker selectors are turned into an ordered
 * range of positions.
 */
#include "plugins/qspi/QspiSettings.h"
#include "engine/plugins/PluginInterface.h"

#include <iterator>

namespace qspi {

namespace {

using vqplugin::SettingChoice;
using vqplugin::SettingSlot;
using vqplugin::wordBits;

constexpr vqplugin::Setting qspiOption(const char* name, const char* label, int shift, int width,
                                       int32_t value, const SettingChoice* choices = nullptr, int count = 0) {
    return vqplugin::choiceSetting(name, label, wordBits(kOptionWord, shift, width), value, choices, count,
                                   SettingSlot::Own);
}

// Image restoration wins over a user-defined format where both bits are set.
int32_t qspiShownFormat(const DecodeDataSetting* c) {
    // The result indexes kQspiFormats. Bits 20 and 21 are stored as one two-bit field whose value
    // 3 has no entry there, so this folds it to 1.
    const uint32_t o = optionWord(c);
    return (o & kImageRestoration) ? 1 : (o & kUserDefineFormat) ? 2 : 0;
}

const SettingChoice kQspiPolarities[] = {{"Low Active", nullptr}, {"High Active", nullptr}};
const SettingChoice kQspiModes[] = {{"CMD+ADDR", nullptr}, {"CMD", nullptr}, {"DATA", nullptr}};
const SettingChoice kQspiOrders[] = {{"MSB", nullptr}, {"LSB", nullptr}};
const SettingChoice kQspiLatches[] = {{"Rising", nullptr}, {"Falling", nullptr}, {"Both", nullptr}};
const SettingChoice kQspiWidths[] = {{"1", nullptr}, {"2", nullptr}, {"4", nullptr}, {"8", nullptr}};
const SettingChoice kQspiColumns[] = {{"8", nullptr}, {"16", nullptr}};
// Bits 20 and 21: image restoration, a user-defined format.
const SettingChoice kQspiFormats[] = {{"General Settings", "generalSettings"},
                                      {"Image Restoration", "imageRestoration"},
                                      {"User Define Analysis", "userDefine"}};

// Row order matters: kRowFormat and the channel row numbers in the header are plain indexes into
// this table. A row inserted before the format radios moves them off index 26, and kRowFormat has
// to change with it.
constexpr vqplugin::Setting kQspiRows[] = {
    vqplugin::channelSetting("csChannel", "CS", 0, 0),
    vqplugin::channelSetting("clkChannel", "CLK", 1, 1),
    vqplugin::channelSetting("d0Channel", "D0", 2, 2),
    vqplugin::channelSetting("d1Channel", "D1", 3, 3),
    vqplugin::channelSetting("d2Channel", "D2", 4, 4),
    vqplugin::channelSetting("d3Channel", "D3", 5, 5),
    vqplugin::channelSetting("d4Channel", "D4", 6, 6),
    vqplugin::channelSetting("d5Channel", "D5", 7, 7),
    vqplugin::channelSetting("d6Channel", "D6", 8, 8),
    vqplugin::channelSetting("d7Channel", "D7", 9, 9),
    vqplugin::rangeFromSetting(kRangeWord, 16),
    vqplugin::rangeToSetting(kRangeWord, 20),
    vqplugin::fixedSetting(wordBits(kRangeWord, 27, 5), 1),
    qspiOption("latchEdge", "Latch Edge", 0, 4, 0, kQspiLatches, 3),
    qspiOption("busWidth", "Bus Width", 4, 4, 2, kQspiWidths, 4),
    qspiOption("dataOrder", "Significant Bit (D0)", 8, 1, 0, kQspiOrders, 2),
    vqplugin::checkSetting("cs", "CS", wordBits(kOptionWord, 9, 1), true, SettingSlot::Own),
    qspiOption("csPolarity", nullptr, 10, 1, 0, kQspiPolarities, 2),
    qspiOption("reportColumn", "Report Column", 11, 1, 0, kQspiColumns, 2),
    // Kept in the words, not offered.
    vqplugin::keptByDefault(vqplugin::checkSetting("commandMode", "Command Mode",
                                                   wordBits(kOptionWord, 12, 1), true, SettingSlot::Own)),
    qspiOption("commandOrder", nullptr, 13, 1, 0, kQspiOrders, 2),
    qspiOption("mode", "Mode", 16, 4, 0, kQspiModes, 3),
    qspiOption("profile", nullptr, 22, 4, 0),
    vqplugin::colourSetting("colourCmd", "CMD", kColourWord, 0, kDefaultColourWord),
    vqplugin::colourSetting("colourAddress", "Address", kColourWord, 1, kDefaultColourWord),
    vqplugin::colourSetting("colourData", "Data", kColourWord, 2, kDefaultColourWord),
    vqplugin::radioSetting(nullptr, wordBits(kOptionWord, 20, 2), 0, kQspiFormats, 3, SettingSlot::Own,
                           qspiShownFormat),
    // OK sets the role count by the bus width and CS.
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 10, vqplugin::kWrittenByDefaults),
};

static_assert(kQspiRows[kRowFormat].radios && kQspiRows[kChannelRows - 1].bits.index == 9, "the hooked rows");
// The default option word is the sum of the rows that start nonzero: width index 2 gives 0x20, CS
// 0x200 and command mode 0x1000, together 0x1220.
static_assert(kDefaultOptionWord == (2u << 4 | kUseCS | kCommandMode) && kDefaultRangeWord == 1u << 27,
              "the declared defaults");

} // namespace

// Stored: range word bits 27-31 hold 1; OK sets flag bit 0, defaults leave the flags.
const vqplugin::SettingsDeclaration kSettings = {"QSPI Settings",
                                                 kQspiRows,
                                                 int(std::size(kQspiRows)),
                                                 0xFFFF,
                                                 1,
                                                 1u << kRangeWord | 1u << kOptionWord | 1u << kColourWord,
                                                 wordBits(kRangeWord, 27, 5),
                                                 1,
                                                 {2, 5, 4, 0},
                                                 "Parameter"};

uint32_t optionWord(const DecodeDataSetting* context) {
    return uint32_t(context->settingWords[kOptionWord]);
}

int checksumIndex(const uint32_t* words) {
    // 27 is binary 11011, so of the header's top four bits only bit 30 can alter the result: set,
    // it gives 31, and clear, 27. The index thus stays inside the 32 words whatever the header
    // holds.
    return int((words[kFormatHeaderWord] >> 28) | 27u);
}

// Rotates the running sum left by five bits before mixing in a word, which makes the result depend
// on word order. The sum starts after the magic word and stops before the checksum word, so
// neither is covered.
uint32_t blockChecksum(const uint32_t* words, int checksumWord) {
    uint32_t sum = kChecksumSeed;
    for (int i = kImageFlagsWord; i < checksumWord; ++i)
        sum = ((sum << 5) | (sum >> 27)) ^ words[i];
    return sum;
}

bool blockValid(const uint32_t* words) {
    if (words[kBlockMagicWord] != kBlockMagic)
        return false;
    const int at = checksumIndex(words);
    return words[at] == blockChecksum(words, at);
}

void writeBuiltInBlock(uint32_t* words) {
    static const uint32_t block[] = {kBlockMagic, 0x1190, 368, 448, 2, 50, 4, 0,
                                     0x404004,    0x40C009, 0x40020E, 0xBFC013};
    int i = kBlockMagicWord;
    for (uint32_t w : block)
        words[i++] = w;
    // The zeros must be in place before the checksum is taken, since it runs over words 4 to 26
    // and the caller's array may be uninitialised. The header word here is 4, with bit 30 clear,
    // which puts the checksum in word 27.
    while (i < kWordCount)
        words[i++] = 0;
    words[27] = blockChecksum(words, 27);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    const uint32_t range = uint32_t(context->settingWords[kRangeWord]);
    const uint32_t from = (range >> 16) & 0xF, to = (range >> 20) & 0xF;
    const int64_t tail = int64_t(context->PositionTable[0]);
    // Selector 0 is outside the marker range and stands for the head here and the tail below, so
    // the default range word covers the whole capture.
    int64_t s = from >= 1 && from < VQ_POS_COUNT ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = to >= 1 && to < VQ_POS_COUNT ? int64_t(context->PositionTable[to]) : tail;
    // A marker the host never set may hold anything: keep both ends inside the capture.
    const auto clamp = [tail](int64_t v) { return v < 0 ? 0 : (tail >= 0 && v > tail ? tail : v); };
    s = clamp(s);
    e = clamp(e);
    // Markers may be set in either order: from at 900 and to at 300 come out as 300 to 900, and
    // callers can count on start not exceeding end.
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

} // namespace qspi
