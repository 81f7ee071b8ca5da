#include "plugins/i80/VqI80Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"


namespace i80 {

const int kBusWidths[kWidthCount] = {4, 8, 9, 12, 16, 18, 20, 24};

namespace {

constexpr int kDefaultWidthIndex = 1;

// The watched channels a state holds; a channel outside them is not read.
int channelLimit(const DecodeDataSetting* context) {
    return context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
}

// A line's place in the state: byte and bit, or a bit of 0 (reads low).
struct Line {
    int byte = 0;
    uint8_t bit = 0;
    int level(const uint8_t* state) const { return (state[byte] & bit) != 0; }
};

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
    return int((uint32_t(context->settingWords[kWordColour]) >> (4 * colour)) & 0xF);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]), start, end);
}

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::storeDefaults(context, 11, {{kWordRange, 0}, {kWordColour, 0x5320}, {kWordBus, 1}});
    for (int i = 0; i < kSlots; ++i)
        context->roleChannels[i] = i;
    context->settingsFlags = kFlagStored;
}

} // namespace i80

using namespace i80;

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
    for (int slot = 0; slot < kSlots; ++slot) {
        const int c = context->roleChannels[slot];
        if (c >= 0 && c < limit)
            cursor.addChannel(c);
    }
    // Channels outside the capture read as low lines.
    int lines[kMaxLines];
    for (int i = 0; i < width; ++i) {
        const int c = context->roleChannels[kSlotData + i];
        lines[i] = c >= 0 && c < limit ? c : -1;
    }
    const Line wr = lineOf(context->roleChannels[kSlotWr], limit);
    const Line rd = lineOf(context->roleChannels[kSlotRd], limit);
    const Line cs = lineOf(context->roleChannels[kSlotCs], limit);
    const Line dcLine = lineOf(dc ? context->roleChannels[kSlotData + width] : -1, limit);

    const paLineGather bus(lines, width, lsb);

    uint8_t state[16] = {};
    cursor.seek(cursor.rangeStart(), state);
    addItem(cursor.rangeStart(), kIdle);

    paProgress progress(context, cursor.rangeStart(), cursor.rangeEnd(), 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    // Control lines: bit 0 WR, 1 RD, 2 CS, 3 D/C (high when not in use).
    const int wrByte = wr.byte, rdByte = rd.byte, csByte = cs.byte, dcByte = dcLine.byte;
    const unsigned wrBit = wr.bit, rdBit = rd.bit, csBit = cs.bit, dcBit = dc ? dcLine.bit : 0;
    auto control = [=](const uint8_t* st) {
        return unsigned((st[wrByte] & wrBit) != 0) | unsigned((st[rdByte] & rdBit) != 0) << 1 |
               unsigned((st[csByte] & csBit) != 0) << 2 | unsigned(!dc || (st[dcByte] & dcBit) != 0) << 3;
    };
    unsigned prev = control(state);
    int n;
    // The host's abort and the progress word are looked at once a batch.
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0) {
        if (!progress.update(changes[0]) && abortRequested(context))
            return; // aborted: the host takes what is stored
        for (int k = 0; k < n; ++k) {
            const uint8_t* st = states[k];
            const unsigned now = control(st);
            const unsigned rise = ~prev & now & 7;
            prev = now;
            if (__builtin_expect(rise == 0, 1))
                continue;
            if (rise & 4) {
                addItem(changes[k], kIdle); // CS high: nothing latches
                continue;
            }
            if (now & 4)
                continue;
            // A rising WR wins over a rising RD at the same sample.
            const uint32_t strobe = (rise & 1) ? kWrite : kRead;
            addItem(changes[k], bus.value(st) | strobe | ((now & 8) ? kData : kCommand));
        }
    }
    addItem(end, kIdle);
    setProgressWord(context, 500);
}
