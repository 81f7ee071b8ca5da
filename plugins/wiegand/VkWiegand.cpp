#include "plugins/wiegand/VkWiegand.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstring>

using namespace wiegand;

namespace wiegand {

bool computeLimits(int64_t rate, Limits* out) {
    if (rate <= 0)
        return false;
    const int64_t periodPs = 1000000000 / rate * 1000;
    // Times in picoseconds: 16 us, 480 us, 800 us, 2.4 ms.
    const int64_t times[4] = {16000000, 480000000, 800000000, 2400000000};
    int64_t v[4];
    for (int i = 0; i < 4; ++i) {
        if (periodPs > 0)
            v[i] = times[i] / periodPs;
        else // above 1 GHz the whole-nanosecond period is 0: count from the rate
            v[i] = int64_t((__int128)times[i] * rate / 1000000000000);
    }
    *out = {v[0], v[1], v[2], v[3]};
    return true;
}

uint32_t levelClass(int data0, int data1) {
    static const uint32_t kWiegandLevels[4] = {kLevelInvalid, kLevelBit1, kLevelBit0, kLevelIdle};
    return kWiegandLevels[(data1 & 1) * 2 + (data0 & 1)];
}

uint32_t segmentClass(uint32_t level, int64_t d, const Limits& l) {
    if (level == kLevelIdle)
        return d > l.s2400 ? kSegFrameEnd : d >= l.s800 ? kSegGap : kSegShortGap;
    if (level == kLevelInvalid || d < l.pulseMin || d > l.pulseMax)
        return kSegInvalid;
    return kSegBit | (level & 1u);
}

namespace {

int wiegandOnes(const uint8_t* store, int from, int to) {
    int ones = 0;
    for (int i = from; i < to; ++i)
        ones += store[i];
    return ones;
}

// `count` (1 to 8) bits of the store from bit `from` on, the first the most significant.
uint32_t wiegandBitsMsbFirst(const uint8_t* store, int from, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = v << 1 | store[from + i];
    return v;
}

} // namespace

uint32_t checkParity(int n, const uint8_t* store) {
    if (n & 1)
        return 3;
    const int first = wiegandOnes(store, 0, n / 2), second = wiegandOnes(store, n / 2, n);
    return ((first & 1) ? 1u : 0u) | ((second & 1) ? 0u : 2u);
}

const char* channelErrorText() {
    return "Wiegand: the channel of Data 0 or Data 1 is not a channel of the capture. Choose the channels in "
           "the settings and decode again.";
}

const char* sampleRateErrorText() {
    return "Wiegand: the sample rate is 0, so no pulse can be timed. Set the capture's sample rate and "
           "decode again.";
}

} // namespace wiegand

void VkWiegand::decode(DecodeDataSetting* context) {
    if (decodeRun(context))
        setProgressWord(context, context->reportName[0] ? 750 : 1000);
}

bool VkWiegand::decodeRun(DecodeDataSetting* context) {
    resetArrays();
    if (!computeLimits(context->sampleRate, &limits)) {
        vqplugin::showDecodeMessage("Wiegand", sampleRateErrorText());
        return false;
    }
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]) & 0xFFu, &rangeStart,
                              &rangeEnd);
    data0Channel = context->roleChannels[0];
    data1Channel = context->roleChannels[1];
    if (data0Channel < 0 || data0Channel >= 128 || data1Channel < 0 || data1Channel >= 128) {
        vqplugin::showDecodeMessage("Wiegand", channelErrorText());
        return false;
    }
    paSampleCursor c;
    cursor = &c;
    c.setRange(context, rangeStart, rangeEnd, 0, 0);
    rangeStart = c.rangeStart();
    rangeEnd = c.rangeEnd();
    c.clearChannels();
    c.addChannel(data0Channel);
    c.addChannel(data1Channel);
    const bool done = scanFrames(context);
    cursor = nullptr;
    if (!done)
        resetArrays(); // a stopped decode publishes nothing
    return done;
}

void VkWiegand::clearFrame() {
    bitCount = 0;
    positionIndex = 0;
    positionsWritten = 0;
    // The store needs no clearing: nothing reads past the frame's bits.
}

namespace {

inline int wiegandLevel(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

} // namespace

bool VkWiegand::scanFrames(DecodeDataSetting* context) {
    paSampleCursor& c = *cursor;
    uint8_t st[16] = {};
    c.seek(rangeStart, st);
    int d0 = wiegandLevel(st, data0Channel), d1 = wiegandLevel(st, data1Channel);
    clearFrame();
    addItem(0, kIdle);
    int64_t segmentStart = rangeStart;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    const int b0 = data0Channel >> 3, b1 = data1Channel >> 3;
    const uint8_t m0 = uint8_t(1u << (data0Channel & 7)), m1 = uint8_t(1u << (data1Channel & 7));
    const int64_t pulseMin = limits.pulseMin, s2400 = limits.s2400;
    // A pulse's width in the window, as one unsigned compare.
    const uint64_t pulseSpan = uint64_t(limits.pulseMax - limits.pulseMin);
    int64_t pos[256];
    uint8_t states[256][16];
    // The frame's bit count in a local while the batch runs; the position
    // list's indexes follow from it.
    int n = 0;
    for (;;) {
        const int got = c.nextChanges(pos, states, 256);
        if (got <= 0)
            break;
        if (!progress.update(pos[got - 1]))
            return false;
        // The cursor names the change at the buffer tail, one past the last
        // sample: it opens no segment of the range.
        int inRange = got;
        while (inRange > 0 && pos[inRange - 1] > rangeEnd)
            --inRange;
        for (int i = 0; i < inRange; ++i) {
            const int64_t d = pos[i] - segmentStart;
            if (d0 & d1) {
                // Idle: a gap inside a frame goes by; a long one ends it.
                if (d > s2400) {
                    holdFrame(n);
                    onOther(kSegFrameEnd, segmentStart);
                    n = 0;
                }
            } else if ((d0 | d1) && uint64_t(d - pulseMin) <= pulseSpan) {
                if (n < kBitStoreBits) {
                    // Bit 0 in entry 0, bits 1, 9, 17, ... each open the next entry.
                    positionList[n ? (n + 14) >> 3 : 0] = segmentStart;
                    bitStore[n] = uint8_t(d0);
                    ++n;
                } else {
                    holdFrame(n);
                    onBit(segmentStart, uint32_t(d0));
                    n = bitCount;
                }
            } else {
                holdFrame(n);
                onOther(kSegInvalid, segmentStart);
                n = 0;
            }
            segmentStart = pos[i];
            d0 = (states[i][b0] & m0) != 0;
            d1 = (states[i][b1] & m1) != 0;
        }
        if (inRange < got)
            break;
    }
    holdFrame(n);
    // The last segment runs to the range end.
    segmentClass = wiegand::segmentClass(levelClass(d0, d1), rangeEnd - segmentStart, limits);
    if (segmentClass & kSegBit)
        onBit(segmentStart, segmentClass & 1u);
    else if (segmentClass == kSegFrameEnd || segmentClass == kSegInvalid)
        onOther(segmentClass, segmentStart);
    if (bitCount == 0) {
        addItem(rangeEnd, kIdle);
    } else {
        const int n = bitCount;
        emitBrokenFrame();
        // A frame cut at a whole byte (8k + 1 bits) ends with the line's
        // idle item; the segment class itself is no item code.
        addItem(rangeEnd, (n - 1) % 8 == 0 || n < 2 ? kIdle : kInvalid);
        clearFrame();
    }
    return true;
}

void VkWiegand::holdFrame(int n) {
    bitCount = n;
    positionIndex = n ? (n + 14) >> 3 : 0;
    positionsWritten = n ? (n > 1 ? (n + 13) >> 3 : 0) + 1 : 0;
}

void VkWiegand::onBit(int64_t start, uint32_t value) {
    if (bitCount == kBitStoreBits) {
        // A train longer than the store: what it holds is a broken frame,
        // and this bit starts the next one.
        emitBrokenFrame();
        addItem(start, kInvalid);
        clearFrame();
    }
    const int n = bitCount;
    positionList[positionIndex] = start;
    if (positionIndex >= positionsWritten)
        positionsWritten = positionIndex + 1;
    if (n == 0 || n % 8 == 1)
        ++positionIndex;
    bitStore[n] = uint8_t(value);
    bitCount = n + 1;
}

void VkWiegand::appendOnce(uint32_t code, int64_t position) {
    if (codes.last() != code)
        addItem(position, code);
}

void VkWiegand::onOther(uint32_t cls, int64_t start) {
    if (bitCount == 0) {
        appendOnce(cls == kSegFrameEnd ? kIdle : kInvalid, start);
        return;
    }
    if (cls == kSegFrameEnd) {
        emitFrame();
        addItem(start, kIdle);
    } else {
        emitBrokenFrame();
        addItem(start, kInvalid);
    }
    clearFrame();
}

int64_t VkWiegand::nextPosition() {
    // A one-bit frame's trailing item has no entry of its own: it takes the
    // latest bit's.
    int i = positionReadIndex++;
    if (i >= positionsWritten)
        i = positionsWritten - 1;
    return i >= 0 ? positionList[i] : 0;
}

void VkWiegand::emitFrame() {
    const int n = bitCount;
    positionReadIndex = 0;
    const uint32_t f = checkParity(n, bitStore);
    addItem(nextPosition(), kLeadingParity | bitStore[0] | ((f & 1u) ? kParityFailed : 0u));
    emitDataBytes(n);
    addItem(nextPosition(), kTrailingParity | bitStore[n - 1] | ((f & 2u) ? kParityFailed : 0u));
}

void VkWiegand::emitBrokenFrame() {
    positionReadIndex = 0;
    addItem(nextPosition(), kLeadingParity | kParityFailed | bitStore[0]);
    emitDataBytes(bitCount + 1);
}

void VkWiegand::emitDataBytes(int m) {
    const int dataBits = m - 2;
    if (dataBits <= 0)
        return;
    const int whole = dataBits / 8, rest = dataBits % 8;
    int b = 1;
    for (int j = 0; j < whole; ++j, b += 8)
        addItem(nextPosition(), kDataByte | uint32_t(j % 255) << 8 | wiegandBitsMsbFirst(bitStore, b, 8));
    if (rest)
        addItem(nextPosition(),
                kDataByte | uint32_t(whole % 255) << 8 | wiegandBitsMsbFirst(bitStore, b, rest));
}
