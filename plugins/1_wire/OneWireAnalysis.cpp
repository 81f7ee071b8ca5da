#include "plugins/1_wire/OneWireAnalysis.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>
#include <iterator>

namespace onewire {

constexpr ChipSetRow kChipSets[3] = {{"Raw Data", 2}, {"DS2401", 0}, {"", 0}};

constexpr DefaultTime kDefaultTimes[12] = {
    {kSlotMin, 60000},    {kSlotMax, 120000},    {kIntervalMin, 1000},   {kIntervalMax, 5000},
    {kResetMin, 480000},  {kResetMax, 640000},   {kPresenceMin, 60000},  {kPresenceMax, 240000},
    {kWriteOneMin, 1000}, {kWriteOneMax, 15000}, {kWriteZeroMin, 60000}, {kWriteZeroMax, 120000}};

const char* sampleRateErrorText() {
    return "1-Wire: the sample rate is 0, so no pulse can be timed. Set the capture's sample rate and "
           "decode again.";
}

ChipSet chipSet(const DecodeDataSetting* context) {
    const uint32_t index = uint32_t(context->settingWords[kChipSetWord]) & 0xF;
    return index < uint32_t(kChipSetCount) ? ChipSet(index) : kRawDataSet;
}

uint8_t crc8(const uint8_t* bytes, int count) {
    uint8_t crc = 0;
    for (int i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? uint8_t((crc >> 1) ^ 0x8C) : uint8_t(crc >> 1);
    }
    return crc;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kRangeWord]) & 0xFF, start, end);
}

namespace {

// Formats 1 and 2 hold the bit order, the byte amount and the times; format
// 1 has no chip set. A format past them shows those settings' defaults.
bool knownFormat(const DecodeDataSetting* c) {
    const int format = timingFormat(c->settingsFlags);
    return format == 1 || format == 2;
}
int32_t readBitOrder(const DecodeDataSetting* c) {
    return knownFormat(c) && (c->settingsFlags & kFlagMsbFirst) ? 1 : 0;
}
int32_t readBytesPerRow(const DecodeDataSetting* c) {
    return knownFormat(c) ? int32_t((uint32_t(c->settingWords[kRangeWord]) >> 8) & 0xF) : 0;
}
int32_t readChipSet(const DecodeDataSetting* c) {
    return timingFormat(c->settingsFlags) == 2 ? int32_t(uint32_t(c->settingWords[kChipSetWord]) & 0xF) : 0;
}
template <int Box> int32_t readTime(const DecodeDataSetting* c) {
    return knownFormat(c) ? c->settingWords[kDefaultTimes[Box].word] : kDefaultTimes[Box].ns;
}

// Microseconds in the box, nanoseconds in the word; the dialog lays them out.
template <int Box> constexpr vqplugin::Setting timeSetting(const char* name) {
    return vqplugin::readBy(vqplugin::decimalSetting(name, nullptr, vqplugin::wordBits(kDefaultTimes[Box].word),
                                                     kDefaultTimes[Box].ns, 1000, 2, 0, INT32_MAX,
                                                     vqplugin::SettingSlot::None),
                            readTime<Box>);
}

const vqplugin::SettingChoice kOneWireBitOrders[] = {{"lsb First", "lsbFirst"}, {"msb First", "msbFirst"}};
const vqplugin::SettingChoice kOneWireRowBytes[] = {{"8", nullptr}, {"16", nullptr}, {"32", nullptr}};
const vqplugin::SettingChoice kOneWireChipSets[] = {{kChipSets[0].name, nullptr}, {kChipSets[1].name, nullptr}};
const vqplugin::Setting kOneWireSettingRows[] = {
    vqplugin::channelSetting("channel", "Channel in LA", 0),
    vqplugin::radiosAcross(vqplugin::radioSetting("Bit Order", vqplugin::flagBits(2), 0, kOneWireBitOrders, 2,
                                                  vqplugin::SettingSlot::Left, readBitOrder)),
    vqplugin::inGroup(vqplugin::choiceSetting("bytesPerRow", nullptr, vqplugin::wordBits(kRangeWord, 8, 4), 0,
                                              kOneWireRowBytes, 3, vqplugin::SettingSlot::Left,
                                              readBytesPerRow),
                      "Data Column Byte Amount"),
    timeSetting<0>("slotMin"),
    timeSetting<1>("slotMax"),
    timeSetting<2>("intervalMin"),
    timeSetting<3>("intervalMax"),
    timeSetting<4>("resetMin"),
    timeSetting<5>("resetMax"),
    timeSetting<6>("presenceMin"),
    timeSetting<7>("presenceMax"),
    timeSetting<8>("writeOneMin"),
    timeSetting<9>("writeOneMax"),
    timeSetting<10>("writeZeroMin"),
    timeSetting<11>("writeZeroMax"),
    vqplugin::colourSetting("colourReset", "Reset Pulse", kColourWord, 0, kDefaultColours),
    vqplugin::colourSetting("colourPresence", "Presence Pulse", kColourWord, 1, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kColourWord, 2, kDefaultColours),
    vqplugin::inGroup(vqplugin::choiceSetting("chipSet", nullptr, vqplugin::wordBits(kChipSetWord, 0, 4),
                                              kRawDataSet, kOneWireChipSets, kChipSetCount,
                                              vqplugin::SettingSlot::Right, readChipSet),
                      "Chip Set"),
    vqplugin::rangeFromSetting(kRangeWord, 0),
    vqplugin::rangeToSetting(kRangeWord, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"1-Wire Settings",
                                                 kOneWireSettingRows,
                                                 int(std::size(kOneWireSettingRows)),
                                                 0,
                                                 kDefaultFlags,
                                                 (1u << (kChipSetWord + 1)) - 1u,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 3, 6, 10},
                                                 "Channel"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    static uint32_t widths[5] = {200, 130, 120, 150, 0};
    return widths;
}

} // namespace onewire

using namespace onewire;

namespace {

// A window of low times or periods in samples, both ends included.
struct SampleWindow {
    uint64_t lo = ~uint64_t(0), span = 0; // an empty window lies beyond every count
    SampleWindow() = default;
    SampleWindow(int64_t first, int64_t last)
        : lo(last >= first ? uint64_t(first) : ~uint64_t(0)),
          span(last >= first ? uint64_t(last - first) : 0) {}
    // One compare, no branch: the data decide which window a slot falls in.
    bool has(int64_t samples) const { return uint64_t(samples) - lo <= span; }
    bool empty() const { return lo == ~uint64_t(0) && span == 0; }
};

// The counts that lie in a or b, as one window where they join; else an
// empty window (the caller then asks each on its own).
SampleWindow joined(const SampleWindow& a, const SampleWindow& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int64_t aFirst = int64_t(a.lo), aLast = int64_t(a.lo + a.span);
    const int64_t bFirst = int64_t(b.lo), bLast = int64_t(b.lo + b.span);
    if (bFirst > aLast && bFirst - aLast > 1)
        return SampleWindow();
    if (aFirst > bLast && aFirst - bLast > 1)
        return SampleWindow();
    return SampleWindow(aFirst < bFirst ? aFirst : bFirst, aLast > bLast ? aLast : bLast);
}

// [loTenths/10 x min, hiTenths/10 x max] ns as sample counts, exactly: a
// time at a tolerance's edge lies inside.
SampleWindow windowOf(int64_t rate, uint32_t minNs, uint32_t maxNs, int loTenths, int hiTenths) {
    using u128 = unsigned __int128;
    const u128 scale = u128(10000000000ull); // tenths x ns per second
    const u128 lo = u128(uint64_t(loTenths)) * minNs * uint64_t(rate);
    const u128 hi = u128(uint64_t(hiTenths)) * maxNs * uint64_t(rate);
    return SampleWindow(int64_t((lo + scale - 1) / scale), int64_t(hi / scale));
}

// Nanoseconds as samples, rounded down (or up).
int64_t samplesOf(int64_t rate, uint64_t ns, bool up = false) {
    const unsigned __int128 scaled = (unsigned __int128)ns * uint64_t(rate);
    return int64_t((scaled + (up ? 999999999u : 0u)) / 1000000000u);
}

uint32_t word(const DecodeDataSetting* c, int i) {
    return uint32_t(c->settingWords[i]);
}

// One decode: the windows, the state machine, the bit assembler.
struct SlotWalk {
    OneWire_Analysis* out;
    bool ds2401;
    bool lsbFirst;
    SampleWindow reset, presence, period, one, zero;
    int64_t slotMax, intervalMax; // samples
    int64_t slotRising = 0;       // the rising edge of the slot in hand
    uint32_t resetCode, presenceCode;
    int state = 0;
    // The bit assembler.
    int bits = 0;
    uint32_t value = 0;
    int64_t bytePosition = 0;
    // DS2401 counters.
    int serialCount = 0;
    int matchCount = 0;
    int matchSum = 0;
    uint8_t kept[8] = {};
    int keptCount = 0;

    void resetAssembler() {
        bits = 0;
        value = 0;
    }
    void clearCounters() { serialCount = matchCount = matchSum = keptCount = 0; }
    // The code of the assembled byte or bit at its position, then Idle where the slot ends.
    void store(uint32_t code, int64_t falling, int64_t periodSamples, int64_t nextFalling) {
        out->addItem(bytePosition, code);
        // Never before the slot's own end, whatever interval the settings allow.
        const int64_t idleAt = periodSamples < slotMax ? nextFalling - intervalMax : falling + slotMax;
        out->addItem(idleAt > slotRising ? idleAt : slotRising, kIdleCode);
        resetAssembler();
    }
    void notBit(int64_t falling, int64_t rising, bool isReset) {
        if (bits > 0) {
            out->addItem(bytePosition, kUncompleteCode | value);
            resetAssembler();
        }
        clearCounters();
        if (isReset) {
            out->addItem(falling, resetCode);
            state = 1;
        } else {
            out->addItem(falling, kUnknownCode);
            state = 0;
        }
        out->addItem(rising, kIdleCode);
    }
    void dsByte(uint32_t byte, int64_t falling, int64_t periodSamples, int64_t nextFalling) {
        switch (state) {
        case 2: {
            const uint32_t cls = (byte == 0x33 || byte == 0x0F) ? 0 : byte == 0xF0 ? 1 : 2;
            store(dsCode(kDsRomCommand, byte, cls), falling, periodSamples, nextFalling);
            state = cls == 0 ? 3 : cls == 1 ? 6 : 0;
            clearCounters();
            break;
        }
        case 3:
            store(dsCode(kDsFamily, byte), falling, periodSamples, nextFalling);
            kept[0] = uint8_t(byte);
            keptCount = 1;
            serialCount = 0;
            state = 4;
            break;
        case 4:
            store(dsCode(kDsSerial, byte), falling, periodSamples, nextFalling);
            if (keptCount < 7)
                kept[keptCount++] = uint8_t(byte);
            if (++serialCount == 6)
                state = 5;
            break;
        case 5: {
            const uint32_t ok = crc8(kept, keptCount) == byte ? 1 : 0;
            store(dsCode(kDsCrc, byte, ok), falling, periodSamples, nextFalling);
            clearCounters();
            state = 0;
            break;
        }
        default: // 8
            store(dsCode(kDsMatchByte, byte), falling, periodSamples, nextFalling);
            clearCounters();
            state = 0;
            break;
        }
    }
    // Whether a bit slot now only adds a bit to the byte being assembled.
    bool inByte() const { return state >= 2 && !(ds2401 && (state == 6 || state == 7)); }
    __attribute__((noinline)) void slot(int64_t falling, int64_t rising, int64_t periodSamples,
                                        bool periodCheck, int64_t nextFalling) {
        const int64_t low = rising - falling;
        slotRising = rising;
        if (state == 0) {
            if (reset.has(low)) {
                out->addItem(falling, resetCode);
                out->addItem(rising, kIdleCode);
                resetAssembler();
                clearCounters();
                state = 1;
            }
            return;
        }
        if (state == 1) {
            if (presence.has(low)) {
                out->addItem(falling, presenceCode);
                state = 2;
            } else {
                out->addItem(falling, kUnknownCode);
                state = 0;
            }
            out->addItem(rising, kIdleCode);
            resetAssembler();
            return;
        }
        const int bit = one.has(low) ? 1 : zero.has(low) ? 0 : -1;
        if (bit < 0 || (periodCheck && !period.has(periodSamples))) {
            notBit(falling, rising, reset.has(low));
            return;
        }
        applyBit(bit, falling, periodSamples, nextFalling);
    }
    void applyBit(int bit, int64_t falling, int64_t periodSamples, int64_t nextFalling) {
        if (bits == 0)
            bytePosition = falling;
        value |= uint32_t(bit) << (lsbFirst ? bits : 7 - bits);
        ++bits;
        if (ds2401 && (state == 6 || state == 7)) {
            // Match bits stand alone; the first group expects 0s, the second 1s.
            store(dsCode(uint32_t(state) == 6 ? kDsMatch0 : kDsMatch1, value), falling, periodSamples,
                  nextFalling);
            matchSum += bit;
            if (++matchCount == 3) {
                const bool matched = state == 6 ? matchSum == 0 : matchSum == 3;
                const int next = state == 6 ? 7 : 8;
                clearCounters();
                state = matched ? next : 0;
            }
            return;
        }
        if (bits < 8)
            return;
        const uint32_t byte = value;
        if (ds2401)
            dsByte(byte, falling, periodSamples, nextFalling);
        else
            store(kRawData | byte, falling, periodSamples, nextFalling);
    }
};

} // namespace

void OneWire_Analysis::decode(DecodeDataSetting* context) {
    if (timingFormat(context->settingsFlags) < 2) {
        // Settings of older formats time the bits with the built-in windows.
        const int format = timingFormat(context->settingsFlags);
        for (const DefaultTime& t : kDefaultTimes) {
            const bool resetOrPresence = t.word >= kResetMin && t.word <= kPresenceMax;
            if (format == 0 || !resetOrPresence)
                context->settingWords[t.word] = t.ns;
        }
    }
    int64_t start = 0, end = 0;
    onewire::decodeRange(context, &start, &end);
    const int64_t rate = context->sampleRate;
    if (rate <= 0) {
        // Nothing can be timed: a settings error for the user, no items.
        vqplugin::showDecodeMessage("1-Wire", sampleRateErrorText());
        return;
    }

    SlotWalk w;
    w.out = this;
    w.ds2401 = chipSet(context) == kDs2401Set;
    w.lsbFirst = w.ds2401 || !(context->settingsFlags & kFlagMsbFirst);
    w.reset = windowOf(rate, word(context, kResetMin), word(context, kResetMax), 8, 12);
    w.presence = windowOf(rate, word(context, kPresenceMin), word(context, kPresenceMax), 8, 12);
    w.one = windowOf(rate, word(context, kWriteOneMin), word(context, kWriteOneMax), 8, 12);
    w.zero = windowOf(rate, word(context, kWriteZeroMin), word(context, kWriteZeroMax), 8, 12);
    // The master samples a read slot early: a slave's 0 held past the
    // write-one window but short of a write zero is still a 0.
    if (w.one.lo != ~uint64_t(0) && w.zero.lo != ~uint64_t(0) && w.one.lo + w.one.span < w.zero.lo)
        w.zero = SampleWindow(int64_t(w.one.lo + w.one.span + 1), int64_t(w.zero.lo + w.zero.span));
    // A slot ends no sooner than its minimum; the recovery after it has no
    // maximum, so a master may rest between any two slots.
    const uint64_t periodMin = uint64_t(word(context, kSlotMin)) + word(context, kIntervalMin);
    w.period = SampleWindow(samplesOf(rate, periodMin, true), INT64_MAX);
    w.slotMax = samplesOf(rate, word(context, kSlotMax));
    w.intervalMax = samplesOf(rate, word(context, kIntervalMax));
    w.resetCode = w.ds2401 ? dsCode(kDsReset, 0) : kRawReset;
    w.presenceCode = w.ds2401 ? dsCode(kDsPresence, 0) : kRawPresence;

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    const int channel = context->roleChannels[0];
    const bool validChannel = channel >= 0 && channel < 128;
    cursor.addChannel(validChannel ? channel : 0);
    const int byteIndex = validChannel ? channel / 8 : 0;
    const uint8_t mask = validChannel ? uint8_t(1u << (channel % 8)) : 0;

    uint8_t state[16] = {};
    cursor.seek(start, state);
    // The last three changes: two back, the previous one, with their levels
    // (two back in bit 1, the previous in bit 0).
    int64_t p2 = start, p1 = start;
    unsigned levels = (state[byteIndex] & mask) != 0 ? 3u : 0u;
    addItem(start, kIdleCode);

    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    // The common slot, one more bit of a byte, is taken here in locals; the
    // rest (a byte's last bit, resets, anything unexpected) out of line.
    // The fewer locals the loop keeps, the fewer spill: a bit's low time is
    // asked of the joined windows once, a bit's shift is its count XOR 7 for
    // MSB first, and the bits a byte may still take inline are one count.
    const SampleWindow one = w.one, period = w.period;
    const SampleWindow anyBit = joined(w.one, w.zero);
    const int flip = w.lsbFirst ? 0 : 7;
    int bits = w.bits;
    uint32_t value = w.value;
    int64_t bytePosition = w.bytePosition;
    int inlineBits = w.inByte() ? 7 : 0;
    int n;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        for (int k = 0; k < n; ++k) {
            const int64_t p = positions[k];
            const unsigned withLevel = levels << 1 | ((states[k][byteIndex] & mask) != 0);
            if ((withLevel & 5) == 0) { // low now and two changes back
                const int64_t low = p1 - p2;
                const bool isOne = one.has(low);
                const bool plain = (bits < inlineBits) & anyBit.has(low) & period.has(p - p2);
                if (plain) {
                    bytePosition = bits == 0 ? p2 : bytePosition;
                    value |= uint32_t(isOne) << (bits ^ flip);
                    ++bits;
                } else if (w.state == 0 && !w.reset.has(low)) {
                    // Waiting for a reset, as after a command the chip set
                    // does not follow: the slot is passed over.
                } else {
                    w.bits = bits;
                    w.value = value;
                    w.bytePosition = bytePosition;
                    w.slot(p2, p1, p - p2, true, p);
                    bits = w.bits;
                    value = w.value;
                    bytePosition = w.bytePosition;
                    inlineBits = w.inByte() ? 7 : 0;
                }
            }
            levels = withLevel & 3;
            p2 = p1;
            p1 = p;
        }
        if (!progress.update(positions[n - 1]) && abortRequested(context)) {
            resetArrays(); // stopped: no result
            return;
        }
    }
    w.bits = bits;
    w.value = value;
    w.bytePosition = bytePosition;
    // The last low pulse has no falling edge after it: evaluated without the
    // period. A capture that ends low ends inside a pulse, which is no slot.
    if ((levels & 1) && p1 > p2)
        w.slot(p2, p1, end - p2, false, end);
    addItem(end, kIdleCode);
}

void OneWire_Analysis::updateColumnWidths(DecodeDataSetting* context) {
    static const uint32_t widths[3][5] = {
        {150, 170, 80, 120, 0}, {150, 350, 120, 120, 0}, {150, 650, 220, 120, 0}};
    const uint32_t index = (word(context, kRangeWord) >> 8) & 3;
    uint32_t* table = columnWidthTable();
    for (int i = 0; i < 5; ++i)
        table[i] = widths[index < 3 ? index : 0][i];
}
