#include "plugins/led_ctrl/VkLED_Ctrl.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>
#include <cmath>

namespace ledctrl {

WordMode wordMode(uint32_t chipWord) {
    if (chipWord & kChip48Bit)
        return k48Bit; // wins when both are set
    return (chipWord & kChip32Bit) ? k32Bit : k24Bit;
}

int fieldCount(WordMode mode) {
    return mode == k48Bit ? 6 : mode == k32Bit ? 4 : 3;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kRangeWord]) >> 8, start, end);
}

int dataChannel(const DecodeDataSetting* context) {
    if (context->settingsFlags & 2)
        return context->roleChannels[0];
    return int(uint32_t(context->settingWords[kRangeWord]) & 0xFF);
}

bool timing(const DecodeDataSetting* context, Timing* out) {
    if (context->sampleRate <= 0)
        return false;
    const int64_t ps = 1000000000000LL / context->sampleRate; // picoseconds a sample
    if (ps <= 0)
        return false;
    const uint32_t chip = uint32_t(context->settingWords[kChipWord]);
    // The threshold is T1 min on its 100-ns grid; the reset is the stored reset time.
    out->threshold = double(timeOfCode(chip >> 12)) * 1000.0 / double(ps);
    out->resetLimit = double(resetOfCode(chip)) * 1000000.0 / double(ps);
    return std::llround(out->threshold) > 0 && std::llround(out->resetLimit) > 0;
}

} // namespace ledctrl

using namespace ledctrl;

namespace {

// One decode run: the state of the bit, field and word being read.
struct Decoder {
    VkLED_Ctrl* out;
    bool colour;
    bool mode48;
    bool mode32;
    int fields;
    uint32_t kind;
    uint32_t accumulator = 0;
    int bitCount = 0;
    int fieldIndex = 0;
    uint32_t wordIndex = 0;
    uint32_t slotWords[6] = {};
    int slotIndex = 0;
    bool bitValue = false;
    int64_t itemStart = 0;

    int width() const { return mode48 ? ((fieldIndex & 1) ? 12 : 4) : 8; }
    uint32_t fieldCode() const {
        if (kind == kKindField48)
            return 0xB0000000u | (wordIndex & 0xFFF) << 16 | uint32_t(fieldIndex & 0xF) << 12 |
                   (accumulator & 0xFFF);
        return kind << 28 | (wordIndex & 0xFFFF) << 12 | uint32_t(fieldIndex & 0xF) << 8 |
               (accumulator & 0xFF);
    }
    void storeWord() {
        out->addItem(itemStart, 0xD0000000u | (wordIndex & 0xFFFF) << 12 | uint32_t(fieldIndex & 0xF) << 8 |
                                    (accumulator & 0xFF));
        out->addItem(itemStart, (slotWords[0] & 0xFF) << 24 | (slotWords[1] & 0xFF) << 16 |
                                    (slotWords[2] & 0xFF) << 8 | (slotWords[3] & 0xFF));
    }
    void idle(int64_t position) {
        out->addItem(position, kIdleCode);
        if (colour)
            out->addItem(position, kIdleCode);
    }
    void countBit(int64_t p) {
        if (bitCount == 0) {
            accumulator = 0;
            slotWords[slotIndex] = 0;
        }
        // Added, not branched on: the bit values are the data, which a branch mispredicts.
        accumulator += uint32_t(bitValue);
        slotWords[slotIndex] += uint32_t(bitValue);
        if (++bitCount == width()) {
            if (!colour) {
                out->addItem(itemStart, fieldCode());
                itemStart = p;
            }
            bitCount = 0;
            ++fieldIndex;
            ++slotIndex;
        } else {
            accumulator <<= 1;
            slotWords[slotIndex] <<= 1;
        }
        if (fieldIndex >= fields) {
            if (colour) {
                storeWord();
                itemStart = p;
            }
            if (kind == kKindC1)
                kind = kKindC2;
            else if (kind == kKindC2)
                kind = kKindData;
            ++wordIndex;
            for (uint32_t& s : slotWords)
                s = 0;
            accumulator = 0;
            bitCount = fieldIndex = slotIndex = 0;
        }
    }
    // A word cut short: what was read of it, as it stands.
    void storePartial() {
        if (bitCount == 0 && fieldIndex == 0)
            return;
        if (colour)
            storeWord();
        else if (bitCount > 0)
            out->addItem(itemStart, fieldCode());
    }
};

} // namespace

void VkLED_Ctrl::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    ledctrl::decodeRange(context, &start, &end);
    const uint32_t chip = uint32_t(context->settingWords[kChipWord]);
    const WordMode mode = wordMode(chip);
    Decoder d;
    d.out = this;
    d.colour = (uint32_t(context->settingWords[kColourWord]) & kColourDisplay) != 0;
    d.mode48 = mode == k48Bit;
    d.mode32 = mode == k32Bit;
    d.fields = fieldCount(mode);
    d.kind = d.mode48 ? kKindField48 : d.mode32 ? kKindC1 : kKindData;
    d.itemStart = start;

    addItem(0, kIdleCode);
    Timing t;
    if (!timing(context, &t)) {
        // Nothing can be timed: one item tells the user, not a division by 0.
        addItem(start, kErrorCode);
        addItem(end, kIdleCode);
        return;
    }

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    const int channel = dataChannel(context);
    cursor.addChannel(channel);
    const bool inverted = ((chip >> 5) & 3) == 0; // "Reset High": the bits are low pulses
    const int byte = channel >= 0 && channel < 128 ? channel / 8 : 0;
    const uint8_t bit = channel >= 0 && channel < 128 ? uint8_t(1u << (channel % 8)) : 0;

    uint8_t state[16];
    cursor.seek(start, state);
    int previousLevel = 0;
    int64_t previousChange = start;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        for (int k = 0; k < n; ++k) {
            const int64_t p = positions[k];
            const int level = ((states[k][byte] & bit) != 0) != inverted;
            const int64_t length = p - previousChange;
            if (double(length) > t.resetLimit) {
                if (d.bitCount > 0 && level == 1)
                    d.countBit(p); // the long segment was low: it ends the last bit
                d.storePartial();
                d.idle(previousChange);
                d.fieldIndex = 0;
                d.wordIndex = 0;
                d.slotIndex = 0;
                // Every frame opens with C1, also one cut short before its data.
                if (d.mode32)
                    d.kind = kKindC1;
                d.itemStart = p;
                d.bitCount = 0;
            } else if (previousLevel == 1 && level == 0) {
                d.bitValue = double(length) > t.threshold;
            } else if (previousLevel == 0 && level == 1) {
                d.countBit(p);
            }
            previousChange = p;
            previousLevel = level;
            if (!progress.update(p))
                return; // aborted: the host takes what is stored
        }
    }
    // The data ends: the last bit needs no rising edge to end it.
    if (d.bitCount > 0)
        d.countBit(previousChange);
    d.storePartial(); // a word cut off by the capture end is kept as one cut by a reset
    d.idle(d.itemStart);
    addItem(end, kIdleCode);
}

void VkLED_Ctrl::updateColumnWidths(DecodeDataSetting* context) {
    uint32_t* widths = columnWidthTable();
    const uint32_t chip = uint32_t(context->settingWords[kChipWord]);
    static const uint32_t wide[] = {120, 100, 120, 100, 120, 100, 120, 300, 0};
    static const uint32_t narrow[] = {120, 100, 100, 100, 100, 300, 0};
    const uint32_t* from = (chip & kChipPresent) && (chip & kChip48Bit) ? wide : narrow;
    int i = 0;
    do
        widths[i] = from[i];
    while (from[i++] != 0);
}
