/*
 * Turns the samples of one table group's channels into a list of bus values and shows them with
 * the texts and colours of the user's table. decode() loads the table, takes the range and group
 * from the packed group word, repairs an invalid record and puts the values that pass the gap test
 * into positions and codes, which run in parallel. writeReport() prints those entries with the
 * table that decode() kept, while dataConv() labels a single value from the newest loaded table.
 * The declared rows and the helpers selectedGroup() and slotPalette() read the same setting words,
 * so their bit layouts must agree.
 */
#include "plugins/bus_text/VkCvtTxtTab.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace bustext {

namespace {

const char* const kBusTextColumns[] = {"Value", "Decode"};
// Shared by all callers: updateColumnWidths() rewrites it in place and columnWidthTable() hands
// out the array itself, so a pointer taken earlier sees later widths.
uint32_t g_busTextWidths[9] = {};
// The report's plain pair; palette index 15 has no pair and shows it too.
constexpr int kBusTextPlainPair = 7;

} // namespace

// The top five bits must read 00001. A zeroed word gives 0 and a word of all ones gives 31, so
// both are refused and decode() repairs them.
bool validGroupWord(uint32_t word) {
    return (word >> 27) == 1;
}

// The mask keeps the result within 0 to 15 for any word, even an invalid one, so it can index the
// table's 16 groups unchecked.
int selectedGroup(const DecodeDataSetting* context) {
    return int(uint32_t(context->settingWords[kWordGroup]) & 0xF);
}

// Maps a colour slot to its palette index, 0 to 15. The table hands on the slot number as the file
// gave it, so one outside 0 to 15 is read as slot 0. Slot 11 lies in the high word at bits 12 to
// 15, since 4 * (11 & 7) is 12.
int slotPalette(const DecodeDataSetting* context, int32_t slot) {
    if (slot < 0 || slot > 15)
        slot = 0;
    const uint32_t word = uint32_t(context->settingWords[slot < 8 ? kWordSlotsLow : kWordSlotsHigh]);
    return int((word >> (4 * (slot & 7))) & 0xF);
}

// Converts the gap to nanoseconds and divides by the length of a sample. 5 us at 100 MHz is 5 *
// 1e3 / 10, so 500 samples; a fraction is cut off towards zero.
int64_t gapSamples(int32_t value, int unit, int64_t sampleRate) {
    static const double kScale[4] = {1e9, 1e6, 1e3, 1};
    const double g = double(value) * kScale[unit & 3] / (1e9 / double(sampleRate));
    // Converting a double outside the int64_t range is undefined, so it is clamped first. The
    // limit lies just under 2^63, about 9.223e18, and the negated test would catch a NaN as well.
    if (!(g < 9.2e18))
        return INT64_MAX;
    if (!(g > -9.2e18))
        return INT64_MIN;
    return int64_t(g);
}

const char* sampleRateErrorText() {
    return "CvtTxtTab: the sample rate is 0, so no gap time can be measured. Set the capture's sample "
           "rate and decode again.";
}

namespace {

const vqplugin::SettingChoice kBusTextGroups[kGroups] = {
    {"1", nullptr},  {"2", nullptr},  {"3", nullptr},  {"4", nullptr},  {"5", nullptr},  {"6", nullptr},
    {"7", nullptr},  {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr}, {"12", nullptr},
    {"13", nullptr}, {"14", nullptr}, {"15", nullptr}, {"16", nullptr}};
// The row is 16 bits wide but the list has 16 items, so only the low four bits choose the one
// shown, whatever bits 4 to 15 hold.
int32_t busTextShownGroup(const DecodeDataSetting* c) {
    return selectedGroup(c);
}

// Colour slot k: a nibble of the low or the high slot word; the dialog
// captions it with its number.
constexpr vqplugin::Setting slotSetting(int k, const char* name) {
    // The word choice and the nibble number k & 7 mirror slotPalette(); changing one side alone
    // would store colours where the decode does not look for them.
    return vqplugin::colourSetting(name, nullptr, k < 8 ? kWordSlotsLow : kWordSlotsHigh, k & 7,
                                   k < 8 ? kDefaultSlotsLow : kDefaultSlotsHigh);
}
// The order matters, as the dialog picks rows by index and expects the 16 colour rows together in
// slot order. The numbers in their names do not follow that order.
const vqplugin::Setting kBusTextSettingRows[] = {
    // Bits 4-15 go with the group: a typed group writes them all ones.
    vqplugin::choiceSetting("group2086", "Group", vqplugin::wordBits(kWordGroup, 0, 16), 0, kBusTextGroups,
                            kGroups, vqplugin::SettingSlot::ChannelBox, busTextShownGroup),
    slotSetting(0, "colour2109"),
    slotSetting(1, "colour2110"),
    slotSetting(2, "colour2111"),
    slotSetting(3, "colour2112"),
    slotSetting(4, "colour2113"),
    slotSetting(5, "colour2114"),
    slotSetting(6, "colour2104"),
    slotSetting(7, "colour2102"),
    slotSetting(8, "colour2115"),
    slotSetting(9, "colour2116"),
    slotSetting(10, "colour2117"),
    slotSetting(11, "colour2118"),
    slotSetting(12, "colour2119"),
    slotSetting(13, "colour2121"),
    slotSetting(14, "colour2122"),
    slotSetting(15, "colour2123"),
    vqplugin::rangeFromSetting(kWordGroup, 16, "Start", "start4006"),
    vqplugin::rangeToSetting(kWordGroup, 20, "End", nullptr, "end4007"),
    // The block's mark, 00001 in bits 27-31.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordGroup, 24, 8), int32_t(kDefaultGroupWord >> 24)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleChannel(0), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// The five bits from bit 27 with the value 1 are the same mark that validGroupWord() tests, so the
// two must change together.
const vqplugin::SettingsDeclaration kSettings = {"CvtTxtTab Settings",
                                                 kBusTextSettingRows,
                                                 int(std::size(kBusTextSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordGroup | 1u << kWordSlotsLow |
                                                     1u << kWordSlotsHigh,
                                                 vqplugin::wordBits(kWordGroup, 27, 5),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    // The table knows 16-bit values only, so higher bits of the code are dropped for both the text
    // and the number.
    const uint32_t k = code & 0xFFFF;
    const int g = selectedGroup(context);
    context->colourValid = 24;
    // Holding the pointer keeps the value text alive until it is formatted, even if a load
    // publishes another table in between. This is the newest table, which may differ from the one
    // the last decode used.
    const std::shared_ptr<const BusTable> table = currentBusTable();
    char value[256];
    vqplugin::formatValueAscii(context->displayFlags, k, context->displayRadix, table->channelCount(g), value,
                               sizeof value);
    // A value without a text still shows its number: the empty text leaves " (" and the number in
    // brackets.
    const std::string item = vqplugin::formatText("%s (%s)", table->valueText(g, k), value);
    vqplugin::putValueText(text, size, item.c_str());
    vqplugin::setItemColours(context, slotPalette(context, table->colourSlot(g, k)));
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    // Gives the capture channel and then the bus bit, so role 2 on channel 9 reads "9 D2". A
    // longer name is cut to the buffer and still terminated.
    snprintf(text, size_t(size), "%d D%d", context->roleChannels[role], role);
    return 1;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kBusTextColumns, 2);
    return 1;
}

uint32_t* columnWidthTable() {
    return g_busTextWidths;
}

} // namespace bustext

using namespace bustext;

void VkCvtTxtTab::updateColumnWidths(DecodeDataSetting* context) {
    static const uint32_t kNarrow[8] = {60, 110, 110, 60, 160, 80, 200, 0};
    static const uint32_t kWide[8] = {110, 110, 300, 110, 160, 80, 200, 0};
    static const uint32_t kShort[6] = {110, 110, 160, 80, 200, 0};
    const uint32_t word = uint32_t(context->settingWords[kWordGroup]);
    // Bit 26 wins over bit 25. The short set replaces six entries only: after the wide set the
    // table reads 110, 110, 160, 80, 200, 0, 200, 0.
    if (word & (1u << 26))
        memcpy(g_busTextWidths, kShort, sizeof kShort); // the entries after it stay
    else
        memcpy(g_busTextWidths, word & (1u << 25) ? kWide : kNarrow, sizeof kNarrow);
}

void VkCvtTxtTab::decode(DecodeDataSetting* context) {
    // Dropped before the load, so that after a failed one writeReport() finds no table and writes
    // no rows.
    m_table.reset();
    if (loadBusTable() < 0)
        return; // no table: nothing to decode
    // Kept as a member so that the report uses the table this decode used, even if the dialog
    // loads another one before it is written.
    m_table = currentBusTable();
    const BusTable& table = *m_table;

    // Taken before the repair below, which overwrites the whole word including the range in bits
    // 16 to 23.
    selectorRange(context, (uint32_t(context->settingWords[kWordGroup]) >> 16) & 0xFF, &m_start, &m_end);
    if (!validGroupWord(uint32_t(context->settingWords[kWordGroup]))) {
        // The range already taken stays; the decode then reads group 1.
        context->settingWords[kWordGroup] = int32_t(kRepairGroupWord);
        context->settingWords[kWordSlotsLow] = int32_t(kRepairSlotsLow);
        context->settingWords[kWordSlotsHigh] = int32_t(kRepairSlotsHigh);
    }
    // Must come before gapSamples(), which divides by the rate.
    if (context->sampleRate <= 0) {
        vqplugin::showDecodeMessage("CvtTxtTab", sampleRateErrorText());
        return;
    }
    const int g = selectedGroup(context);
    const int64_t gap = gapSamples(table.gapValue(g), table.gapUnit(g), context->sampleRate);
    const int count = table.channelCount(g);
    // The record's roles become the group's own channels, bus bit i as role i, which is what
    // channelName() reads.
    context->roleCount = count;
    for (int i = 0; i < count; ++i)
        context->roleChannels[i] = table.channel(g, i);

    paSampleCursor cursor;
    cursor.setRange(context, m_start, m_end);
    cursor.clearChannels();
    // The bus value of a state gathered by one lookup for each byte of the
    // state that holds a bus channel. A channel outside the 128-channel state
    // reads as level 0.
    int lines[kGroupChannels];
    // Only channels within the state are watched. The others stay in lines, so the remaining
    // channels keep their bit positions.
    for (int i = 0; i < count; ++i) {
        lines[i] = table.channel(g, i);
        if (lines[i] >= 0 && lines[i] < 128)
            cursor.addChannel(lines[i]);
    }
    const paLineGather gather(lines, count, false);
    auto valueOf = [&](const uint8_t* state) { return gather.value(state); };

    // The first value is the one the bus holds at the range start.
    uint8_t state[16] = {};
    // Reads the levels at the range start, so the first held value is right before any change has
    // been seen.
    cursor.seek(m_start, state);
    uint32_t held = valueOf(state);
    int64_t lastEmitted = m_start; // the change that wrote the last entry
    int64_t previous = m_start;    // where the held value began
    uint32_t lastValue = 0;
    paProgress progress(context, m_start, m_end, 0);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    int n;
    // A change writes out the value held before it if more than the gap has passed since the last
    // change that did so. With start 0, gap 5 and changes at 10, 12 and 20: 10 writes the start
    // value, 12 writes nothing as 12 - 10 is 2, and 20 writes the value that began at 12. The
    // value from 10 to 12 is dropped.
    while ((n = cursor.nextChanges(at, states, kBatch)) > 0) {
        // Progress and abort are checked once a batch, so at most 256 changes are handled between
        // two checks.
        if (!progress.update(at[0]))
            return; // aborted: no closing entry
        int64_t* toPosition = positions.room(n);
        uint32_t* toCode = toPosition ? codes.room(n) : nullptr;
        if (!toCode) {
            // No room to write into (a host stream): one item at a time.
            for (int k = 0; k < n; ++k) {
                const int64_t x = at[k];
                // The same rule as in the loop below. The two must stay alike, or the result would
                // depend on which kind of storage is in use.
                if (x - lastEmitted > gap) {
                    addItem(previous, held);
                    lastValue = held;
                    lastEmitted = x;
                }
                held = valueOf(states[k]);
                previous = x;
            }
            continue;
        }
        // Every slot is written and kept only where a value is emitted, so
        // the loop has no branch on the data.
        int64_t* p = toPosition;
        uint32_t* q = toCode;
        // The pointers move on by one for an emitted value and stay put otherwise, so the next
        // write replaces a rejected one. They advance at most once per change, so the room for n
        // entries is enough.
        for (int k = 0; k < n; ++k) {
            const int64_t x = at[k];
            const bool emit = x - lastEmitted > gap;
            *p = previous;
            *q = held;
            p += emit;
            q += emit;
            lastValue = emit ? held : lastValue;
            lastEmitted = emit ? x : lastEmitted;
            held = valueOf(states[k]);
            previous = x;
        }
        // Ends both lists just past the last kept entry. p and q have moved by the same amount, so
        // entry i of one still belongs to entry i of the other.
        positions.commitTo(p);
        codes.commitTo(q);
    }
    // The closing entry lies at the last change seen, or at the range start if there was none, and
    // repeats the code of the last emitted value.
    addItem(previous, lastValue);
}

void VkCvtTxtTab::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    w->setColumnName(0, kBusTextColumns[0]);
    w->setColumnName(1, kBusTextColumns[1]);
    for (int i = 0; i < paReportWriter::kMaxPairs; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    w->writeHeader();
    const int64_t n = itemCount();
    // The header is already out, so a decode without values still gives a report with its column
    // names. A single entry is just the closing one.
    if (n <= 1 || !m_table)
        return;
    const BusTable& table = *m_table;
    const int g = selectedGroup(c);
    const int width = table.channelCount(g);
    w->setColumnColour(0, kBusTextPlainPair);
    w->setColumnColour(1, kBusTextPlainPair);
    // A span of 0 would reach the progress division below as its divisor.
    if (m_start == m_end)
        return;
    // A value's texts and pair, found once a pass: the values are 16 bits.
    struct Slot {
        const char* decode;
        int32_t decodeLength;
        int8_t pair;
        uint8_t valueLength; // kUncached: formatted for every row
        bool filled;
        char value[17];
    };
    constexpr uint8_t kUncached = 0xFF;
    // The trailing parentheses zero the array, so every slot starts with filled false. At 32 bytes
    // a slot with 64-bit pointers it takes 2 MiB, too much for a stack frame.
    std::unique_ptr<Slot[]> slots(new Slot[0x10000]());
    // The progress word only rises: it is set where 500 + (position - start)
    // * 500 / span grows, which the scaled position shows without a division.
    const int64_t span = m_end - m_start;
    // The products below reach about 501 times the span, so this limit keeps them from
    // overflowing.
    const bool scaledProgress = span > 0 && span < INT64_MAX / 1024;
    int64_t nextScaled = 0;
    const bool live = c->streamWord != 0;
    // With the stream word set no views are taken and each row is read through at(). The same
    // happens if either view is null.
    const uint32_t* codeView = live ? nullptr : codes.view();
    const int64_t* positionView = live ? nullptr : positions.view();
    const bool direct = codeView && positionView;
    constexpr int64_t kAhead = 8;
    char cell[128];
    // The limit passed is n - 1, which leaves out the closing entry.
    for (int64_t i = 0; reportContinues(c, i, n - 1); ++i) {
        const int64_t position = direct ? positionView[i] : positions.at(i);
        if (!scaledProgress) {
            setProgressWord(c, int32_t(500 + (position - m_start) * 500 / span));
        } else if ((position - m_start) * 500 >= nextScaled) {
            // With a span of 1000, offset 0 sets 500 and the next mark 1000. Offset 1 scales to
            // 500 and is skipped; offset 2 scales to 1000, sets 501 and moves the mark to 2000.
            const int64_t part = (position - m_start) * 500 / span;
            setProgressWord(c, int32_t(500 + part));
            nextScaled = (part + 1) * span;
        }
        const uint32_t k = (direct ? codeView[i] : codes.at(i)) & 0xFFFF;
        // The slots of a wide bus miss the cache: the one a few rows on is fetched ahead.
        if (direct && i + kAhead < n)
            __builtin_prefetch(&slots[codeView[i + kAhead] & 0xFFFF]);
        Slot& slot = slots[k];
        if (!slot.filled) {
            const int length = vqplugin::formatValueAscii(c->displayFlags, k, c->displayRadix, width, cell,
                                                          sizeof cell);
            // The slot has room for 16 characters and the terminator, enough for a 16-digit binary
            // number. A longer text, or a negative length, is marked and formatted again for each
            // row.
            if (length >= 0 && length < int(sizeof slot.value)) {
                memcpy(slot.value, cell, size_t(length) + 1);
                slot.valueLength = uint8_t(length);
            } else {
                slot.valueLength = kUncached;
            }
            // Only the pointer is stored. It stays valid through the loop because m_table keeps
            // the table and its text pages alive.
            slot.decode = table.valueText(g, k);
            slot.decodeLength = int32_t(strlen(slot.decode));
            const int pair = slotPalette(c, table.colourSlot(g, k));
            slot.pair = int8_t(pair < paReportWriter::kMaxPairs ? pair : kBusTextPlainPair);
            slot.filled = true;
        }
        w->setTime(position);
        if (slot.valueLength != kUncached) {
            w->setCell(0, slot.value, slot.valueLength);
        } else {
            vqplugin::formatValueAscii(c->displayFlags, k, c->displayRadix, width, cell, sizeof cell);
            w->setCell(0, cell);
        }
        w->setCell(1, slot.decode, slot.decodeLength);
        // Colours change from value to value, so both columns are set again before each row is
        // written.
        w->setColumnColour(0, slot.pair);
        w->setColumnColour(1, slot.pair);
        w->writeRow();
    }
}
