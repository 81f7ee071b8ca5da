// Item texts and colours, the report's columns and the report of the LED
// controller decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/led_ctrl/VkLED_Ctrl.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace ledctrl {

namespace {

// The index into either table is the stored colour order. Readers depend on the spelling: one
// letter, one dash, so the letter of field n sits at position 2n and the last letter is followed
// by the terminator.
const char* const kOrders3[] = {"R-G-B", "R-B-G", "G-R-B", "G-B-R", "B-R-G", "B-G-R"};
const char* const kOrders4[] = {"R-G-B-W", "R-G-W-B", "R-B-G-W", "R-B-W-G", "R-W-G-B", "R-W-B-G",
                                "G-R-B-W", "G-R-W-B", "G-B-R-W", "G-B-W-R", "G-W-R-B", "G-W-B-R",
                                "B-R-G-W", "B-R-W-G", "B-G-R-W", "B-G-W-R", "B-W-R-G", "B-W-G-R",
                                "W-R-G-B", "W-R-B-G", "W-G-R-B", "W-G-B-R", "W-B-R-G", "W-B-G-R"};
const char* const kFieldNames48[] = {"CGR", "OUTR", "CGG", "OUTG", "CGB", "OUTB"};

// The unsigned cast makes the right shifts used on these words bring in zeros, even when the top
// bit is set.
uint32_t word(const DecodeDataSetting* context, int i) {
    return uint32_t(context->settingWords[i]);
}
// Five bits can hold 0 to 31, more than either order list has; colourOrderText turns the surplus
// values into its first entry.
uint32_t orderIndex(const DecodeDataSetting* context) {
    return (word(context, kRangeWord) >> 20) & 0x1F;
}
bool percent(const DecodeDataSetting* context) {
    return (word(context, kRangeWord) & kPercentDisplay) != 0;
}
// Each item colour is a 4-bit palette index. The callers pass shift 24 for C1, 20 for C2, 12 for
// even data words and 16 for odd ones.
int colourOf(const DecodeDataSetting* context, int shift) {
    return int((word(context, kColourWord) >> shift) & 0xF);
}

// The component letter of byte `index` under the order ('?' past the word).
char componentLetter(WordMode mode, uint32_t order, uint32_t index) {
    const char* text = colourOrderText(mode == k48Bit ? k24Bit : mode, order);
    // Doubling the index skips the dashes: in "G-R-B", byte 2 is at position 4, the B, while byte
    // 3 would be at 6, past the five characters, and gives '?'.
    const size_t at = size_t(index) * 2;
    return at < strlen(text) ? text[at] : '?';
}

int putText(char* text, int32_t size, const char* value) {
    if (!text || size <= 0)
        return 0;
    // snprintf cuts a text that is too long and still terminates it, so a short buffer yields a
    // shortened text and the result is still 1.
    snprintf(text, size_t(size), "%s", value);
    return 1;
}

} // namespace

// An index past the list falls back to entry 0, so callers may pass the raw five bits and get a
// valid string. The strings are static and need no freeing.
const char* colourOrderText(WordMode mode, uint32_t order) {
    if (mode == k32Bit)
        return kOrders4[order < 24 ? order : 0];
    return kOrders3[order < 6 ? order : 0];
}

// These counts are the sizes of the two tables and the limits tested in colourOrderText; all three
// have to change together.
int colourOrderCount(WordMode mode) {
    return mode == k32Bit ? 24 : 6;
}

const char* settingsErrorText() {
    return "Settings error: the sample rate is too low for the pulse timings";
}

uint32_t* columnWidthTable() {
    // One table is shared by all callers, and updateColumnWidths overwrites it in place. Nine
    // entries are the least that fit its 48-bit layout: eight widths and the closing 0.
    static uint32_t widths[9] = {120, 100, 100, 100, 100, 300, 0};
    return widths;
}

namespace {

using vqplugin::wordBits;

uint32_t ledWord(const DecodeDataSetting* c, int w) {
    return uint32_t(c->settingWords[w]);
}
bool ledChipStored(const DecodeDataSetting* c) {
    return (ledWord(c, kChipWord) & kChipPresent) != 0;
}
// A record the dialog stored keeps its channel in role 0 (flag bit 1), an
// older one only in the range word.
int32_t ledShownChannel(const DecodeDataSetting* c) {
    return (c->settingsFlags & 2) ? c->roleChannels[0] : int32_t(ledWord(c, kRangeWord) & 0xFF);
}
// Without a stored chip word: model "Custom", values, no percentages.
int32_t ledShownModel(const DecodeDataSetting* c) {
    // The four bits can hold 6 to 15, which have no entry in the model list; those show as entry 0
    // as well.
    const int32_t m = int32_t(ledWord(c, kColourWord) & 0xF);
    return ledChipStored(c) && m < 6 ? m : 0;
}
int32_t ledShownColourFlag(const DecodeDataSetting* c) {
    return ledChipStored(c) && (ledWord(c, kColourWord) & kColourDisplay) ? 1 : 0;
}
int32_t ledShownDisplay(const DecodeDataSetting* c) {
    return ledChipStored(c) && (ledWord(c, kRangeWord) & kPercentDisplay) ? 1 : 0;
}
// A stored 2 reads "Reset Low".
int32_t ledShownResetLevel(const DecodeDataSetting* c) {
    // Any nonzero value of the two bits counts as low, which agrees with the decoder: it inverts
    // the signal for 0 alone.
    return ((ledWord(c, kChipWord) >> 5) & 3) == 0 ? 0 : 1;
}
int32_t ledShownBitSize(const DecodeDataSetting* c) {
    const uint32_t chip = ledWord(c, kChipWord);
    // Each size has its own flag, so the list index is worked out here instead of being read as a
    // number. The 48-bit flag is tested first, as in wordMode, so a word with both flags shows the
    // size that is decoded.
    return chip & kChip48Bit ? 2 : chip & kChip32Bit ? 1 : 0;
}

const vqplugin::SettingChoice kLedDisplayItems[] = {{"Value", nullptr}, {"Percentage", nullptr}};
const vqplugin::SettingChoice kLedWaveformItems[] = {{"Value", "valueRadio"}, {"Color", "colorRadio"}};
const vqplugin::SettingChoice kLedModelItems[] = {{"Custom", nullptr}, {"TM1814", nullptr}, {"WS2811", nullptr},
                                                  {"WS2812", nullptr}, {"RT7905", nullptr}, {"HZ0028", nullptr}};
const vqplugin::SettingChoice kLedResetItems[] = {{"Reset High", nullptr}, {"Reset Low", nullptr}};
const vqplugin::SettingChoice kLedBitSizeItems[] = {{"24-bit", nullptr}, {"32-bit", nullptr}, {"48-bit", nullptr}};

// The pulse times as their 5-bit codes: 200 ns + 100 ns a step, the reset
// 50 us + 10 us a step; the dialog shows and takes them in ns and us.
constexpr vqplugin::Setting ledTime(const char* name, const char* caption, int shift) {
    // The default is cut out of kDefaultChipWord with the shift that also places the field, so the
    // two cannot drift apart. The limits 0 to 31 are codes, not times: code 5 is 200 + 5 * 100 =
    // 700 ns, or 50 + 5 * 10 = 100 us for the reset.
    return vqplugin::numberSetting(name, caption, wordBits(kChipWord, shift, 5),
                                   int32_t((kDefaultChipWord >> shift) & 0x1F), 0, 31, "ns");
}

// The position of a row matters: the kRow constants index this array, so inserting or moving a row
// means adjusting them too. The bit ranges given here must also match the masks and shifts with
// which the decoder and the report read the same words.
constexpr vqplugin::Setting kLedSettingRows[] = {
    vqplugin::asChannelList(vqplugin::readBy(vqplugin::channelSetting("channel", "Data", 0, 0), ledShownChannel)),
    vqplugin::copySetting(0, wordBits(kRangeWord, 0, 8)),
    vqplugin::rangeFromSetting(kRangeWord, 8, "From", "from"),
    vqplugin::rangeToSetting(kRangeWord, 12, "To", nullptr, "to"),
    vqplugin::fixedSetting(wordBits(kRangeWord, 16, 4), int32_t(kRangeStored >> 16)),
    // its list follows the bit size
    vqplugin::choiceSetting("rgbOrder", "RGB Order:", wordBits(kRangeWord, 20, 5), 0, nullptr, 0),
    vqplugin::choiceSetting("display", "Display:", wordBits(kRangeWord, 25, 1), 0, kLedDisplayItems, 2,
                            vqplugin::SettingSlot::ChannelBox, ledShownDisplay),
    vqplugin::radioSetting("Waveform display", wordBits(kColourWord, 4, 1), 0, kLedWaveformItems, 2,
                           vqplugin::SettingSlot::Left, ledShownColourFlag),
    vqplugin::choiceSetting("model", "Model:", wordBits(kColourWord, 0, 4), 0, kLedModelItems, 6,
                            vqplugin::SettingSlot::ChannelBox, ledShownModel),
    vqplugin::colourSetting("colourC1", "C1", kColourWord, 6, kDefaultColourWord),
    vqplugin::colourSetting("colourC2", "C2", kColourWord, 5, kDefaultColourWord),
    vqplugin::colourSetting("colourData", "Data", kColourWord, 4, kDefaultColourWord),
    vqplugin::colourSetting("colourData2", "Data2", kColourWord, 3, kDefaultColourWord),
    vqplugin::fixedSetting(wordBits(kChipWord, 30, 1), 1),
    // 48-bit stored as bit 28, 32-bit as bit 29
    vqplugin::choiceSetting("bitSize", "Bit Size:", wordBits(kChipWord, 28, 2), 0, kLedBitSizeItems, 3,
                            vqplugin::SettingSlot::ChannelBox, ledShownBitSize),
    ledTime("t0Min", "T0 min:", 22),
    ledTime("t0Max", "T0 Max:", 17),
    ledTime("t1Min", "T1 min:", 12),
    ledTime("t1Max", "T1 Max:", 7),
    vqplugin::choiceSetting("resetLevel", "Reset:", wordBits(kChipWord, 5, 2), 1, kLedResetItems, 2,
                            vqplugin::SettingSlot::ChannelBox, ledShownResetLevel),
    ledTime("resetTime", "Reset:", 0),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 3, vqplugin::kWrittenByDialog),
};

// A sample of the indexed rows is checked at compile time by the bits or kind they should have. A
// moved row that is not in this sample is not noticed here.
static_assert(kLedSettingRows[kRowOrder].bits.shift == 20 && kLedSettingRows[kRowModel].bits.index == kColourWord &&
                  kLedSettingRows[kRowColours + 3].kind == vqplugin::SettingKind::Colour &&
                  kLedSettingRows[kRowBitSize].bits.shift == 28 && kLedSettingRows[kRowT0Min].bits.shift == 22 &&
                  kLedSettingRows[kRowResetTime].bits.shift == 0,
              "the dialog's hooked rows");

} // namespace

// The three words are written whole.
const vqplugin::SettingsDeclaration kSettings = {"LED_CTRL Settings",
                                                 kLedSettingRows,
                                                 int(std::size(kLedSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kRangeWord | 1u << kColourWord | 1u << kChipWord,
                                                 vqplugin::wordBits(kRangeWord, 16, 4),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// The caller's array needs room for eight names, which the 48-bit layout fills: Command, six
// fields, Information. The pointers refer to static strings and stay valid after the return; the
// result is the number of names set.
int columnNames(const DecodeDataSetting* context, const char* names[8]) {
    static const char* const letters[] = {"R", "G", "B", "W"};
    const WordMode mode = wordMode(word(context, kChipWord));
    const char* order = colourOrderText(mode, orderIndex(context));
    int n = 0;
    names[n++] = "Command";
    // The step is two while a dash follows and one after the last letter, so the loop lands on the
    // terminator instead of jumping over it.
    for (const char* c = order; *c; c += (c[1] ? 2 : 1)) {
        const int component = *c == 'R' ? 0 : *c == 'G' ? 1 : *c == 'B' ? 2 : 3;
        if (mode == k48Bit) {
            // Each colour takes two neighbouring names, current gain field first: G is component 1
            // and gives entries 2 and 3, CGG and OUTG.
            names[n++] = kFieldNames48[2 * component];
            names[n++] = kFieldNames48[2 * component + 1];
        } else {
            names[n++] = letters[component];
        }
    }
    names[n++] = "Information";
    return n;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const char* names[8];
    const int n = columnNames(context, names);
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

// The second argument is either an item code or the address of a code list, as the display flag
// tells. A result of 1 means the item was handled, 0 that there is nothing to colour: bad
// arguments, an empty list or an idle item.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool isList = (context->displayFlags & VQ_DISPLAY_CODE_LIST) != 0;
    const DataConvCodeList* list =
        isList ? reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList)) : nullptr;
    if (isList && (!list || list->count < 1)) {
        context->colourValid = 0;
        return 0;
    }
    const uint32_t code = isList ? list->codes[0] : uint32_t(codeOrList);
    // Errors are handled before the colour display, because the decoder stores them as a single
    // item in both displays and no packed colour follows.
    if (code >> 28 == kKindError) {
        putText(text, size, settingsErrorText());
        vqplugin::setItemColours(context, 14);
        return 1;
    }
    const WordMode mode = wordMode(word(context, kChipWord));
    const uint32_t order = orderIndex(context);

    if (word(context, kColourWord) & kColourDisplay) {
        // This is set before the list test, so a call with a single code returns 1 with the 24 in
        // place and the text buffer untouched. The colour itself needs the second item of the
        // pair.
        context->colourValid = 24;
        if (!isList)
            return 1;
        if (code >> 28 == kKindIdle) {
            context->colourValid = 0;
            return 0;
        }
        // In the colour display a word is stored as two items, its kind and index first and its
        // bytes second. A list with the first item alone is treated as all zero bytes.
        const uint32_t packed = list->count > 1 ? list->codes[1] : 0;
        const uint32_t bytes[4] = {packed >> 24, (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF};
        uint32_t r = 0, g = 0, b = 0, w = 0;
        const int received = mode == k32Bit ? 4 : 3;
        for (int i = 0; i < received; ++i) {
            // The bytes are in the order received, and the stored order says which component each
            // one is. With "G-R-B", packed 0x10203000 gives g = 0x10, r = 0x20 and b = 0x30.
            switch (componentLetter(mode, order, uint32_t(i))) {
            case 'R':
                r = bytes[i];
                break;
            case 'G':
                g = bytes[i];
                break;
            case 'B':
                b = bytes[i];
                break;
            default:
                w = bytes[i];
                break;
            }
        }
        if (mode == k32Bit) {
            snprintf(text, size_t(size), "%08X", packed);
            // A lit white component cannot be expressed in the RGB background, so such a word gets
            // white text on black instead of its own colour.
            if (w != 0) {
                context->textColour = 0xFFFFFF;
                context->backColour = 0;
                return 1;
            }
        } else {
            // The lowest byte belongs to the fourth field and is dropped: 0x10203000 is shown as
            // 102030.
            snprintf(text, size_t(size), "%06X", packed >> 8);
        }
        // Red goes into the low byte and blue into the third. The text takes the complement of
        // each component: pure red has the background 0x0000FF and the text 0xFFFF00.
        context->backColour = r | g << 8 | b << 16;
        context->textColour = (255 - r) | (255 - g) << 8 | (255 - b) << 16;
        return 1;
    }

    const uint32_t kind = code >> 28;
    // In a 48-bit item these bits belong to the 12-bit value, so the letter has no meaning there
    // and that case does not use it.
    const char letter = componentLetter(mode, order, (code >> 8) & 0xF);
    const bool pct = percent(context);
    int colour;
    switch (kind) {
    case kKindField48: {
        const uint32_t field = (code >> 12) & 0xF;
        const uint32_t value = code & 0xFFF;
        // Even fields are the 4-bit current gains and odd ones the 12-bit outputs, the same split
        // as Decoder::width. It selects the full scale, 15 or 4095, the number of hex digits and
        // the colour.
        const bool gain = (field % 6) % 2 == 0;
        const unsigned index = (code >> 16) & 0xFFF;
        if (pct)
            snprintf(text, size_t(size), "%s%u:%u", kFieldNames48[field % 6], index,
                     gain ? value * 100 / 15 : value * 100 / 4095);
        else
            snprintf(text, size_t(size), gain ? "%s%u:%01X" : "%s%u:%03X", kFieldNames48[field % 6], index,
                     value);
        colour = colourOf(context, gain ? 24 : 20);
        break;
    }
    case kKindData: {
        // A data code holds the word index in bits 12 to 27, the field in bits 8 to 11 and the
        // value in the low byte, as Decoder::fieldCode packs them.
        const unsigned index = (code >> 12) & 0xFFFF;
        const uint32_t value = code & 0xFF;
        // The integer division rounds down: 0x80 is 12800 / 255 = 50, and just 0xFF reaches 100.
        if (pct)
            snprintf(text, size_t(size), "D%u_%c:%u", index, letter, value * 100 / 255);
        else
            snprintf(text, size_t(size), "D%u_%c:%02X", index, letter, value);
        // Alternating by the parity of the word index makes neighbouring words distinguishable on
        // the waveform.
        colour = colourOf(context, index % 2 == 0 ? 12 : 16);
        break;
    }
    case kKindC2:
        snprintf(text, size_t(size), "C2_%c:%02X", letter, code & 0xFF);
        colour = colourOf(context, 20);
        break;
    case kKindC1:
        snprintf(text, size_t(size), "C1_%c:%02X", letter, code & 0xFF);
        colour = colourOf(context, 24);
        break;
    default:
        putText(text, size, "Idle");
        // The text is filled in although the result is 0; the cleared flag says that no item
        // colours apply.
        context->colourValid = 0;
        return 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

} // namespace ledctrl

using namespace ledctrl;

void VkLED_Ctrl::buildReport(DecodeDataSetting* context, int64_t) {
    if (!context)
        return;
    if (context->displayFlags & 0x200u)
        return; // the host wants no report: none is written and none kept
    // The previous section is closed first, so if the allocation or the opening below fails, no
    // report of an earlier decode is left behind.
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (writer->open(context, positions.count(), false)) {
        // Item 0 is the opening idle, so a timing error is found at item 1. It goes to the value
        // report in either display, since the colour report expects pairs and has no row for
        // errors.
        const bool error = codes.count() > 1 && codes.at(1) >> 28 == kKindError;
        if ((word(context, kColourWord) & kColourDisplay) && !error)
            writeColourReport(writer, context);
        else
            writeValueReport(writer, context);
        // The report functions may return early on an abort; finishing here keeps the rows written
        // up to then.
        section = writer->finish();
    }
    delete writer;
}

namespace {

void setColumns(paReportWriter* writer, const DecodeDataSetting* context) {
    const char* names[8];
    const int n = columnNames(context, names);
    for (int i = 0; i < n; ++i)
        writer->setColumnName(i, names[i]);
}

void allColumns(paReportWriter* writer, int pair) {
    for (int i = 0; i < writer->columnCount(); ++i)
        writer->setColumnColour(i, pair);
}

} // namespace

void VkLED_Ctrl::writeValueReport(paReportWriter* writer, DecodeDataSetting* context) {
    const int64_t stored = codes.count();
    // A lone item is the opening idle. With no stream word set either, the report ends before its
    // header.
    if (stored == 1 && context->streamWord == 0)
        return;
    // The pair numbers used below are positions in this array: 0 for C1, 1 for C2, 2 and 3 for odd
    // and even data rows, 4 for plain cells and 5 for errors.
    const int pairs[6] = {
        colourOf(context, 24), colourOf(context, 20), colourOf(context, 16), colourOf(context, 12), 7, 14};
    for (int i = 0; i < 6; ++i)
        writer->setColourPair(i, vqplugin::textColour(pairs[i]), vqplugin::backgroundColour(pairs[i]));
    setColumns(writer, context);
    writer->writeHeader();
    allColumns(writer, 4);
    const int fields = fieldCount(wordMode(word(context, kChipWord)));
    const bool pct = percent(context);
    int64_t start = 0, end = 0;
    ledctrl::decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    int inRow = 0;      // fields in the row being built
    int lastField = -1; // the highest field index of the row
    int64_t dataRows = 0;
    char cell[64];
    // The colours go back to plain after each row, otherwise an error mark would carry over into
    // the next one. Both counters restart with them, because a zero inRow is what makes the next
    // field open a row.
    auto writeRow = [&] {
        writer->writeRow();
        allColumns(writer, 4);
        inRow = 0;
        lastField = -1;
    };
    auto place = [&](int64_t k, int field, const char* value, bool bad) {
        // A row takes the time of its first field; later fields leave it alone.
        if (inRow == 0)
            writer->setTime(positions.at(k));
        // Column 0 holds the command, so field f goes into column f + 1.
        writer->setCell(field + 1, value);
        if (bad)
            writer->setColumnColour(field + 1, 5);
        ++inRow;
        if (field > lastField)
            lastField = field;
    };
    // The loop has no limit of its own; reportContinues ends it, given the index of the last
    // stored item.
    for (int64_t k = 0;; ++k) {
        if (abortRequested(context)) {
            writer->writeRow(); // the row in hand is kept
            return;
        }
        if (!reportContinues(context, k, stored - 1))
            break;
        if (!progress.update(positions.at(k)))
            return;
        const uint32_t code = codes.at(k);
        switch (code >> 28) {
        case kKindField48: {
            const uint32_t value = code & 0xFFF;
            // The parity of the fields already placed stands for the field type, which holds
            // because rows start at a word's first field: 0 placed means a gain, 1 an output.
            const bool output = inRow % 2 == 1;
            if (inRow == 0) {
                snprintf(cell, sizeof cell, "D%u", (code >> 16) & 0xFFF);
                writer->setCell(0, cell);
                writer->setColumnColour(0, 1);
            }
            if (pct)
                snprintf(cell, sizeof cell, "%u", output ? value * 100 / 4095 : value * 100 / 15);
            else
                snprintf(cell, sizeof cell, output ? "%03X" : "%01X", value);
            place(k, int((code >> 12) & 0xF), cell, false);
            if (inRow >= 6)
                writeRow();
            break;
        }
        case kKindData: {
            const uint32_t value = code & 0xFF;
            if (inRow == 0) {
                snprintf(cell, sizeof cell, "D%u", (code >> 12) & 0xFFFF);
                writer->setCell(0, cell);
                // Colours alternate by completed data rows. The count restarts at an idle item, so
                // the first data row of each frame gets pair 3.
                writer->setColumnColour(0, dataRows % 2 == 0 ? 3 : 2);
            }
            if (pct)
                snprintf(cell, sizeof cell, "%u", value * 100 / 255);
            else
                snprintf(cell, sizeof cell, "%02X", value);
            place(k, int((code >> 8) & 0xF), cell, false);
            if (inRow >= fields) {
                ++dataRows;
                writeRow();
            }
            break;
        }
        case kKindC2:
        case kKindC1: {
            const bool c1 = code >> 28 == kKindC1;
            const uint32_t value = code & 0xFF;
            if (inRow == 0) {
                writer->setCell(0, c1 ? "C1" : "C2");
                writer->setColumnColour(0, c1 ? 0 : 1);
            }
            // C1 limits the current (6 bits); C2 repeats it complemented.
            const bool bad = c1 ? value > 0x3F : (k < 4 || ((value ^ codes.at(k - 4)) & 0xFF) != 0xFF);
            // A word has four fields here, so item k - 4 is the same field of C1. C1 0x15 with C2
            // 0xEA gives 0xFF under XOR and passes; 0xEB gives 0xFE and is marked. The k < 4 test
            // keeps the index from going negative.
            snprintf(cell, sizeof cell, bad ? "%02X (Error!)" : "%02X", value);
            place(k, int((code >> 8) & 0xF), cell, bad);
            if (inRow >= fields)
                writeRow();
            break;
        }
        case kKindError:
            writer->setTime(positions.at(k));
            writer->setCell(0, "Error");
            // The message goes into the last column, Information, whose position depends on the
            // word size.
            writer->setCell(writer->columnCount() - 1, settingsErrorText());
            writer->setColumnColour(0, 5);
            writeRow();
            break;
        default: // idle: a word cut short shows its missing fields
            if (inRow > 0) {
                // Filling starts after the highest field seen: a 24-bit word that stopped after
                // field 0 gets "Error!" in columns 2 and 3. An idle after a complete word finds
                // inRow at 0 and adds no row.
                for (int f = lastField + 1; f < fields; ++f) {
                    writer->setCell(f + 1, "Error!");
                    writer->setColumnColour(f + 1, 5);
                }
                writeRow();
            }
            allColumns(writer, 4);
            dataRows = 0;
            break;
        }
    }
    // The range may end in the middle of a word, with no idle item to close its row, so the row in
    // hand is written here.
    writer->writeRow();
}

void VkLED_Ctrl::writeColourReport(paReportWriter* writer, DecodeDataSetting* context) {
    setColumns(writer, context);
    // All sixteen pairs are loaded one to one, so the pair numbers in this function are palette
    // indexes, unlike in the value report.
    for (int i = 0; i < 16; ++i)
        writer->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    writer->writeHeader();
    const int64_t stored = codes.count();
    if (stored > 1 || context->streamWord != 0)
        for (int c = 0; c < 6; ++c)
            writer->setColumnColour(c, 7);
    const bool mode32 = wordMode(word(context, kChipWord)) == k32Bit;
    int64_t start = 0, end = 0;
    ledctrl::decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    char cell[32];
    // Item 0 is the opening idle and pair i occupies items 2i - 1 and 2i. With three pairs and the
    // closing idle, 8 items are stored and the last index is 2 * (8 / 2 - 1) = 6, which leaves the
    // closing idle out.
    for (int64_t i = 1; reportContinues(context, 2 * i, 2 * (stored / 2 - 1)); ++i) {
        if (!progress.update(positions.at(2 * i)))
            return;
        // The kind is tested on the first item of the pair. The second one is raw colour data,
        // whose top bits could look like any kind.
        const uint32_t kindCode = codes.at(2 * i - 1);
        if (kindCode >> 28 == kKindIdle)
            continue;
        const uint32_t packed = codes.at(2 * i);
        const unsigned index = (kindCode >> 12) & 0xFFFF;
        writer->setTime(positions.at(2 * i));
        // In 32-bit mode the word count includes C1 and C2 as words 0 and 1, so data numbering
        // starts two later: index 5 is shown as D3.
        if (!mode32)
            snprintf(cell, sizeof cell, "D%u", index);
        else if (index < 2)
            snprintf(cell, sizeof cell, "C%u", index + 1);
        else
            snprintf(cell, sizeof cell, "D%u", index - 2);
        writer->setCell(0, cell);
        writer->setColumnColour(0, 2);
        for (int b = 0; b < (mode32 ? 4 : 3); ++b) {
            // The first byte received is the topmost. No reordering is needed, because the column
            // names already follow the stored colour order.
            snprintf(cell, sizeof cell, "%02X", (packed >> (24 - 8 * b)) & 0xFF);
            writer->setCell(b + 1, cell);
        }
        writer->writeRow();
    }
}
