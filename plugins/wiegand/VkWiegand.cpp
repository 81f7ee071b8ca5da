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
    // Times in picoseconds: 80 us, 120 us, 800 us, 2.4 ms.
    const int64_t times[4] = {80000000, 120000000, 800000000, 2400000000};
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
    if (level == kLevelInvalid || d < l.s80 || d > l.s120)
        return kSegInvalid;
    return kSegBit | (level & 1u);
}

uint32_t checkParity(int n, const uint32_t* store) {
    if (n & 1)
        return 3;
    auto bit = [store](int i) { return (store[i >> 5] >> (i & 31)) & 1u; };
    uint32_t first = 0, second = 0;
    for (int i = 0; i < n / 2; ++i)
        first += bit(i);
    for (int i = n / 2; i < n; ++i)
        second += bit(i);
    return ((first & 1u) ? 1u : 0u) | ((second & 1u) ? 0u : 2u);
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
    paSampleCursor c;
    cursor = &c;
    c.setRange(context, rangeStart, rangeEnd, 0, 0);
    rangeStart = c.rangeStart();
    rangeEnd = c.rangeEnd();
    c.clearChannels();
    for (int ch : {data0Channel, data1Channel})
        if (ch >= 0 && ch < 128)
            c.addChannel(ch);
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
    memset(bitStore, 0, sizeof bitStore);
}

namespace {

// A channel outside the capture reads as an idle (high) line.
inline int wiegandLevel(const uint8_t* state, int channel) {
    if (channel < 0 || channel >= 128)
        return 1;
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
    segmentClass = kSegShortGap;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    const int b0 = data0Channel >= 0 && data0Channel < 128 ? data0Channel >> 3 : 0;
    const int b1 = data1Channel >= 0 && data1Channel < 128 ? data1Channel >> 3 : 0;
    const uint8_t m0 = data0Channel >= 0 && data0Channel < 128 ? uint8_t(1u << (data0Channel & 7)) : 0;
    const uint8_t m1 = data1Channel >= 0 && data1Channel < 128 ? uint8_t(1u << (data1Channel & 7)) : 0;
    const Limits l = limits;
    int64_t pos[256];
    uint8_t states[256][16];
    for (;;) {
        const int got = c.nextChanges(pos, states, 256);
        if (got <= 0)
            break;
        if (!progress.update(pos[got - 1]))
            return false;
        for (int i = 0; i < got; ++i) {
            const int64_t d = pos[i] - segmentStart;
            if (d0 & d1) {
                // Idle: a gap inside a frame goes by; a long one ends it.
                if (d > l.s2400) {
                    segmentClass = kSegFrameEnd;
                    onOther(kSegFrameEnd, segmentStart);
                } else {
                    segmentClass = d >= l.s800 ? kSegGap : kSegShortGap;
                }
            } else if ((d0 | d1) && d >= l.s80 && d <= l.s120) {
                segmentClass = kSegBit | uint32_t(d0);
                onBit(segmentStart, uint32_t(d0));
            } else {
                segmentClass = kSegInvalid;
                onOther(kSegInvalid, segmentStart);
            }
            segmentStart = pos[i];
            d0 = m0 ? (states[i][b0] & m0) != 0 : 1;
            d1 = m1 ? (states[i][b1] & m1) != 0 : 1;
        }
    }
    // The last segment runs to the range end.
    segmentClass = wiegand::segmentClass(levelClass(d0, d1), rangeEnd - segmentStart, l);
    if (segmentClass & kSegBit)
        onBit(segmentStart, segmentClass & 1u);
    else if (segmentClass == kSegFrameEnd || segmentClass == kSegInvalid)
        onOther(segmentClass, segmentStart);
    if (bitCount == 0) {
        addItem(rangeEnd, kIdle);
    } else {
        const int n = bitCount;
        emitBrokenFrame();
        addItem(rangeEnd, (n - 1) % 8 == 0 || n < 2 ? segmentClass : kInvalid);
        clearFrame();
    }
    return true;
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
    bitStore[n >> 5] |= value << (n & 31);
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
    auto bit = [this](int i) { return (bitStore[i >> 5] >> (i & 31)) & 1u; };
    addItem(nextPosition(), kLeadingParity | bit(0) | ((f & 1u) ? kParityFailed : 0u));
    emitDataBytes(n);
    addItem(nextPosition(), kTrailingParity | bit(n - 1) | ((f & 2u) ? kParityFailed : 0u));
}

void VkWiegand::emitBrokenFrame() {
    positionReadIndex = 0;
    addItem(nextPosition(), kLeadingParity | kParityFailed | (bitStore[0] & 1u));
    emitDataBytes(bitCount + 1);
}

void VkWiegand::emitDataBytes(int m) {
    const int dataBits = m - 2;
    if (dataBits <= 0)
        return;
    auto bit = [this](int i) { return (bitStore[i >> 5] >> (i & 31)) & 1u; };
    const int whole = dataBits / 8, rest = dataBits % 8;
    int b = 1;
    for (int j = 0; j < whole; ++j) {
        uint32_t v = 0;
        for (int k = 0; k < 8; ++k)
            v = v << 1 | bit(b++);
        addItem(nextPosition(), kDataByte | uint32_t(j % 255) << 8 | v);
    }
    if (rest) {
        uint32_t v = 0;
        for (int k = 0; k < rest; ++k)
            v = v << 1 | bit(b++);
        addItem(nextPosition(), kDataByte | uint32_t(whole % 255) << 8 | v);
    }
}
