/*
 * Turns captured samples of a parallel bus into coded items, and declares the settings that steer
 * this. The small accessors unpack the bus width, bit order, colours and range from the packed
 * settings words, and the decode reads its settings through them. It then walks the changes of the
 * watched channels and stores a bus value wherever a strobe rises while CS is low. Idle items open
 * and close a completed walk and mark each rise of CS.
 */
#include "plugins/i80/VqI80Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"

#include <iterator>

namespace i80 {

// The settings word stores an index into this table, so its order is part of the stored format.
// kI80Widths has to list the same widths in the same order.
const int kBusWidths[kWidthCount] = {4, 8, 9, 12, 16, 18, 20, 24};

namespace {

// An index, not a width: 1 selects 8 bits. The dataBus row below repeats it as a literal 1.
constexpr int kDefaultWidthIndex = 1;

// The watched channels a state holds; a channel outside them is not read.
int channelLimit(const DecodeDataSetting* context) {
    // A state is 16 bytes of 8 channels, hence 128. A count of zero, a negative one or one above
    // 127 also gives 128, so lineOf never indexes past byte 15.
    return context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
}

// A line's place in the state: byte and bit, or a bit of 0 (reads low).
struct Line {
    int byte = 0;
    uint8_t bit = 0;
    int level(const uint8_t* state) const { return (state[byte] & bit) != 0; }
};

// Channel 13 gives byte 1 and bit 0x20. A channel that is negative or at the limit keeps byte 0
// with an empty mask, so reading it stays within the state and gives 0.
Line lineOf(int channel, int limit) {
    Line l;
    if (channel >= 0 && channel < limit) {
        l.byte = channel >> 3;
        l.bit = uint8_t(1u << (channel & 7));
    }
    return l;
}

} // namespace

int widthIndex(const DecodeDataSetting* context) {
    // The bus word packs three nibbles: width index, bit order and report columns. 0x013 means
    // index 3 (12 bits), MSB first and the 8 column report.
    const int index = int(uint32_t(context->settingWords[kWordBus]) & 0xF);
    return index < kWidthCount ? index : kDefaultWidthIndex;
}

int busWidth(const DecodeDataSetting* context) {
    return kBusWidths[widthIndex(context)];
}

bool lsbFirst(const DecodeDataSetting* context) {
    return ((uint32_t(context->settingWords[kWordBus]) >> 4) & 0xF) == 0;
}

bool dcInUse(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagDc) != 0;
}

int colourOf(const DecodeDataSetting* context, int colour) {
    // One nibble a colour, the lowest first: with 0x5320, colour 2 (Read) shifts by 8 and gives 3.
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * colour)) & 0xF);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]), start, end);
}

namespace {

constexpr uint32_t kI80DefaultColours = 0x5320; // Command 0, Data 2, Read 3, Write 5
constexpr vqplugin::Setting i80Channel(const char* name, const char* text, const char* caption, int slot) {
    return vqplugin::withTextName(vqplugin::channelSetting(name, caption, slot, slot), text);
}
const vqplugin::SettingChoice kI80Widths[kWidthCount] = {{"4 Bit", nullptr},  {"8 Bit", nullptr},
                                                         {"9 Bit", nullptr},  {"12 Bit", nullptr},
                                                         {"16 Bit", nullptr}, {"18 Bit", nullptr},
                                                         {"20 Bit", nullptr}, {"24 Bit", nullptr}};
// The position is the stored value: lsbFirst tests for 0, so "LSB First" has to stay the first
// entry.
const vqplugin::SettingChoice kI80Orders[] = {{"LSB First", nullptr}, {"MSB First", nullptr}};
const vqplugin::SettingChoice kI80Reports[] = {{"8 Column", nullptr}, {"16 Column", nullptr}};

// The dialog indexes this table by role slot, so the channel rows come first and in slot order,
// with D/C at 27. The fixed role count in the last row is 11: WR, RD, CS and the eight data lines
// of the default width.
const vqplugin::Setting kI80SettingRows[] = {
    i80Channel("channelWR", "labelWR", "WR", kSlotWr),
    i80Channel("channelRD", "labelRD", "RD", kSlotRd),
    i80Channel("channelCS", "labelCS", "CS", kSlotCs),
    i80Channel("channelD0", "labelD0", "D0", kSlotData + 0),
    i80Channel("channelD1", "labelD1", "D1", kSlotData + 1),
    i80Channel("channelD2", "labelD2", "D2", kSlotData + 2),
    i80Channel("channelD3", "labelD3", "D3", kSlotData + 3),
    i80Channel("channelD4", "labelD4", "D4", kSlotData + 4),
    i80Channel("channelD5", "labelD5", "D5", kSlotData + 5),
    i80Channel("channelD6", "labelD6", "D6", kSlotData + 6),
    i80Channel("channelD7", "labelD7", "D7", kSlotData + 7),
    i80Channel("channelD8", "labelD8", "D8", kSlotData + 8),
    i80Channel("channelD9", "labelD9", "D9", kSlotData + 9),
    i80Channel("channelD10", "labelD10", "D10", kSlotData + 10),
    i80Channel("channelD11", "labelD11", "D11", kSlotData + 11),
    i80Channel("channelD12", "labelD12", "D12", kSlotData + 12),
    i80Channel("channelD13", "labelD13", "D13", kSlotData + 13),
    i80Channel("channelD14", "labelD14", "D14", kSlotData + 14),
    i80Channel("channelD15", "labelD15", "D15", kSlotData + 15),
    i80Channel("channelD16", "labelD16", "D16", kSlotData + 16),
    i80Channel("channelD17", "labelD17", "D17", kSlotData + 17),
    i80Channel("channelD18", "labelD18", "D18", kSlotData + 18),
    i80Channel("channelD19", "labelD19", "D19", kSlotData + 19),
    i80Channel("channelD20", "labelD20", "D20", kSlotData + 20),
    i80Channel("channelD21", "labelD21", "D21", kSlotData + 21),
    i80Channel("channelD22", "labelD22", "D22", kSlotData + 22),
    i80Channel("channelD23", "labelD23", "D23", kSlotData + 23),
    // D/C's selector: its caption is the "On D/C" box.
    i80Channel("channelDC", "labelDC", "", kSlotDcKeep),
    vqplugin::checkSetting("dcInUse", "On D/C", vqplugin::flagBits(1), false),
    vqplugin::choiceSetting("dataBus", "Data Bus", vqplugin::wordBits(kWordBus, 0, 4), 1, kI80Widths, kWidthCount,
                            vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("bitOrder", "Bit Order", vqplugin::wordBits(kWordBus, 4, 4), 0, kI80Orders, 2,
                            vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("reportData", "Report Data", vqplugin::wordBits(kWordBus, 8, 4), 0, kI80Reports, 2,
                            vqplugin::SettingSlot::Left),
    vqplugin::colourSetting("colourCommand", "Command", kWordColour, kColourCommand, kI80DefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, kColourData, kI80DefaultColours),
    vqplugin::colourSetting("colourRead", "Read", kWordColour, kColourRead, kI80DefaultColours),
    vqplugin::colourSetting("colourWrite", "Write", kWordColour, kColourWrite, kI80DefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), kSlotData + 8, vqplugin::kWrittenByDefaults),
};
// 28 channel rows and 11 others. This catches a missing or extra row, but not two rows that
// changed places.
static_assert(std::size(kI80SettingRows) == kSlots + 11, "a row a slot");

} // namespace

// The list 0, 2, 3, 5 holds the same colours as the nibbles of kI80DefaultColours, lowest nibble
// first.
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"I80 Settings",
                                                 kI80SettingRows,
                                                 int(std::size(kI80SettingRows)),
                                                 0,
                                                 kFlagStored,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordBus,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 2, 3, 5},
                                                 "Channel", nullptr,
                                                 "Select Channel"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace i80

using namespace i80;

// Works in one pass over batches of changes, carrying only the previous control levels from one
// change to the next. Items are added in the order the cursor delivers the changes.
void VqI80Analysis::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    i80::decodeRange(context, &start, &end);
    const int width = busWidth(context);
    const bool lsb = lsbFirst(context);
    const bool dc = dcInUse(context);
    const int limit = channelLimit(context);

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    // Slots beyond the chosen width are watched too. A change on such a line alone raises no
    // control bit and is dropped in the loop.
    for (int slot = 0; slot < kSlots; ++slot) {
        const int c = context->roleChannels[slot];
        if (c >= 0 && c < limit)
            cursor.addChannel(c);
    }
    // Channels outside the capture read as low lines.
    int lines[kMaxLines];
    // Only the first width entries are filled, so the gatherer has to be given the same width.
    for (int i = 0; i < width; ++i) {
        const int c = context->roleChannels[kSlotData + i];
        lines[i] = c >= 0 && c < limit ? c : -1;
    }
    const Line wr = lineOf(context->roleChannels[kSlotWr], limit);
    const Line rd = lineOf(context->roleChannels[kSlotRd], limit);
    const Line cs = lineOf(context->roleChannels[kSlotCs], limit);
    // D/C is read from the slot right after the data lines in use, where the dialog's OK puts it:
    // slot 11 for 8 bits. Only at 24 bits is that slot 27 itself.
    const Line dcLine = lineOf(dc ? context->roleChannels[kSlotData + width] : -1, limit);

    const paLineGather bus(lines, width, lsb);

    // The levels at the range start seed prev below, so a strobe that is already high there does
    // not count as a rising edge.
    uint8_t state[16] = {};
    cursor.seek(cursor.rangeStart(), state);
    addItem(cursor.rangeStart(), kIdle);

    paProgress progress(context, cursor.rangeStart(), cursor.rangeEnd(), 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    // Control lines: bit 0 WR, 1 RD, 2 CS, 3 D/C (high when not in use).
    const int wrByte = wr.byte, rdByte = rd.byte, csByte = cs.byte, dcByte = dcLine.byte;
    // An empty mask reads low: without a valid CS channel the bus counts as selected throughout,
    // and without a valid WR channel no write is found. With D/C in use but its channel invalid,
    // each word is a command.
    const unsigned wrBit = wr.bit, rdBit = rd.bit, csBit = cs.bit, dcBit = dc ? dcLine.bit : 0;
    auto control = [=](const uint8_t* st) {
        return unsigned((st[wrByte] & wrBit) != 0) | unsigned((st[rdByte] & rdBit) != 0) << 1 |
               unsigned((st[csByte] & csBit) != 0) << 2 | unsigned(!dc || (st[dcByte] & dcBit) != 0) << 3;
    };
    unsigned prev = control(state);
    int n;
    // The host's abort and the progress word are looked at once a batch.
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0) {
        // The abort is asked for only when update returns false. Leaving here skips the closing
        // idle item and the final progress word.
        if (!progress.update(changes[0]) && abortRequested(context))
            return; // aborted: the host takes what is stored
        for (int k = 0; k < n; ++k) {
            const uint8_t* st = states[k];
            const unsigned now = control(st);
            // Bits that were 0 and are now 1, limited to WR, RD and CS, so a D/C change alone
            // stores nothing. From 1010 to 1011 (binary) the rise is 1, a write.
            const unsigned rise = ~prev & now & 7;
            // Updated before the skips below, so that an edge ignored while CS is high is not
            // found again at the next change.
            prev = now;
            if (__builtin_expect(rise == 0, 1))
                continue;
            // Tested before the strobes: a WR or RD that rises at the same sample as CS is
            // dropped.
            if (rise & 4) {
                addItem(changes[k], kIdle); // CS high: nothing latches
                continue;
            }
            if (now & 4)
                continue;
            // A rising WR wins over a rising RD at the same sample.
            const uint32_t strobe = (rise & 1) ? kWrite : kRead;
            // Bus and D/C are taken from the state at the strobe's rising edge. An 8-bit 0x5A
            // written with D/C high is stored as 0x0900005A; the flags start at bit 24, above the
            // widest bus.
            addItem(changes[k], bus.value(st) | strobe | ((now & 8) ? kData : kCommand));
        }
    }
    // Added even when no strobe was found, so a completed decode has at least two items.
    addItem(end, kIdle);
    setProgressWord(context, 500);
}
