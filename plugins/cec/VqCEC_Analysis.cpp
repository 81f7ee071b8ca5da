#include "plugins/cec/VqCEC_Analysis.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <utility>

using namespace cec;

namespace {

int64_t cecWindow(int64_t rate, int64_t us) {
    return rate > 0 ? rate / 1000000 * us + rate % 1000000 * us / 1000000 : 0;
}

int64_t cecSelector(const DecodeDataSetting* c, int sel, bool end) {
    if (sel == 0)
        return end ? int64_t(c->PositionTable[0]) - 1 : 0;
    return sel < VQ_POS_COUNT ? int64_t(c->PositionTable[sel]) : 0;
}

} // namespace

void VqCEC_Analysis::decode(DecodeDataSetting* context) {
    decodeRun(context);
}

void VqCEC_Analysis::appendItem(int64_t position, uint32_t kind, int32_t value) {
    if (codes.count() > 0 && codes.last() == kind && value != -1)
        return;
    addItem(position, value == -1 ? kTerminator : kind | uint32_t(value));
}

bool VqCEC_Analysis::decodeRun(DecodeDataSetting* context) {
    resetArrays();
    const uint32_t sel = uint32_t(context->settingWords[kWordRange]);
    rangeStart = cecSelector(context, int(sel & 0xF), false);
    rangeEnd = cecSelector(context, int((sel >> 4) & 0xF), true);
    if (rangeStart > rangeEnd)
        std::swap(rangeStart, rangeEnd);
    const int64_t rate = context->sampleRate;
    startLowMin = cecWindow(rate, 3500);
    startLowMax = cecWindow(rate, 3900);
    startPeriodMin = cecWindow(rate, 4300);
    startPeriodMax = cecWindow(rate, 4700);
    bitPeriodMin = cecWindow(rate, 2050);
    bitPeriodMax = cecWindow(rate, 2750);
    advanced = (uint32_t(context->settingWords[kWordFormat]) & kAdvancedFlag) != 0;
    channel = context->roleChannels[0];
    paSampleCursor c;
    cursor = &c;
    c.setRange(context, rangeStart, rangeEnd, 0, 0);
    c.clearChannels();
    if (channel >= 0 && channel < 128)
        c.addChannel(channel);
    const bool done = scan(context);
    cursor = nullptr;
    if (!done)
        resetArrays(); // a stopped decode publishes nothing
    return done;
}

bool VqCEC_Analysis::scan(DecodeDataSetting* context) {
    paSampleCursor& c = *cursor;
    const bool usable = channel >= 0 && channel < 128;
    if (usable)
        c.setupPwm(channel, 55, 0, 0);
    int64_t prev = 0;
    if (!usable || !c.readFirstPwmBit(rangeStart, &prev))
        prev = 0;
    uint8_t st[16];
    bool more = usable && c.seek(rangeStart, st);
    appendItem(0, kIdle, 0);
    bitCount = 0;
    shiftRegister = 0;
    state = 0;
    opcodeNext = advanced;
    headerNext = broadcast = endedWithFrame = false;
    bool lowOpen = false, highMeasured = false;
    int64_t low = 0, high = 0;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    const int byte = channel >> 3, shift = channel & 7;
    int64_t pos = 0;
    while (more && c.nextChange(&pos, st)) {
        if (!progress.update(pos))
            return false;
        const bool level = ((st[byte] >> shift) & 1) != 0;
        if (level && !lowOpen) {
            low = pos - prev;
            lowOpen = true;
        } else if (lowOpen) {
            high = pos - prev;
            highMeasured = true;
            lowOpen = false;
        }
        bool found = false;
        int64_t resumeFloor = 0;
        if (highMeasured) {
            const int64_t start = pos - high - low;
            checkStartBit(low, high, start);
            highMeasured = false;
            found = state == 1;
            if (found) {
                bitType = uint32_t(c.readFirstPwmBit(start, &bitStart));
                if (!bitType)
                    bitStart = pos;
                opcodeNext = advanced;
                // The search resumes no earlier than this start bit's end:
                // a bit that cannot be read must not find the same start bit again.
                resumeFloor = pos - 1;
            }
        }
        prev = pos;
        if (!found)
            continue;
        while (state != 0) {
            nextBitType = uint32_t(c.readNextPwmBit(&nextBitStart));
            if (!nextBitType)
                nextBitStart = bitStart; // no next bit: the current one has no end
            if (bitType == 4 || bitType == 0) {
                const int64_t at = bitCount ? blockStart : bitStart;
                appendItem(at, kUnknown, 2);
                c.seek(std::max(at - 1, resumeFloor), st);
                shiftRegister = 0;
                state = 0;
                bitCount = 0;
                break;
            }
            switch (state) {
            case 1:
                onBlockBit(bitStart, nextBitStart, bitType);
                break;
            case 2:
                onEomBit(bitStart, nextBitStart, bitType);
                break;
            default:
                onAckBit(bitStart, nextBitStart, bitType);
                break;
            }
            bitStart = nextBitStart;
            bitType = nextBitType;
            if (state == 0)
                c.seek(std::max(bitStart - 1, resumeFloor), st);
        }
    }
    if (!endedWithFrame)
        appendItem(prev, kUnknown, 0);
    appendItem(rangeEnd, kUnknown, -1);
    context->progress = 950;
    return true;
}

void VqCEC_Analysis::checkStartBit(int64_t low, int64_t high, int64_t start) {
    headerNext = true;
    if (low >= startLowMin && low <= startLowMax && low + high >= startPeriodMin &&
        low + high <= startPeriodMax) {
        state = 1;
        appendItem(start, kStart, 0);
    }
}

void VqCEC_Analysis::onBlockBit(int64_t start, int64_t next, uint32_t type) {
    if (!inBitWindow(next - start)) {
        if (bitCount)
            appendItem(blockStart, kUnknown, 2);
        else
            appendItem(start, kUnknown, 1);
        shiftRegister = 0;
        state = 0;
        bitCount = 0;
        return;
    }
    shiftRegister = shiftRegister * 2 + (type == 3 ? 1u : 0u);
    if (bitCount == 0)
        blockStart = start;
    if (++bitCount < 8)
        return;
    state = 2;
    const uint32_t b = shiftRegister & 0xFFu;
    if (headerNext) {
        broadcast = advanced && ((b & 0xF) == 0xF || (b >> 4) == 0xF);
        appendItem(blockStart, kBlock, int32_t(b | kHeaderFlag));
        headerNext = false;
    } else if (opcodeNext) {
        appendItem(blockStart, kBlock, int32_t(b | kOpcodeFlag));
        opcodeNext = false;
    } else {
        appendItem(blockStart, kBlock, int32_t(b));
    }
    shiftRegister = 0;
    bitCount = 0;
}

void VqCEC_Analysis::onEomBit(int64_t start, int64_t next, uint32_t type) {
    if (inBitWindow(next - start)) {
        state = 3;
        eomValue = type == 3 ? 1 : 0;
        appendItem(start, kEom, eomValue);
    } else {
        appendItem(start, kUnknown, 1);
        state = 0;
    }
}

void VqCEC_Analysis::onAckBit(int64_t start, int64_t next, uint32_t type) {
    const int64_t period = next - start;
    const int b = broadcast ? 1 : 0;
    if (period >= bitPeriodMin) {
        appendItem(start, kAck, b ^ (type == 3 || type == 11 ? 1 : 0));
        state = eomValue == 1 ? 0 : 1;
        if (period > bitPeriodMax) {
            appendItem(start + bitPeriodMax, kIdle, 0);
            state = 0;
        }
        return;
    }
    if (period == 0 && (type == 10 || type == 11)) {
        appendItem(start, kAck, b ^ (type == 11 ? 1 : 0));
        appendItem(start + bitPeriodMax, kIdle, 0);
        endedWithFrame = true;
    } else {
        appendItem(start, kUnknown, 1);
    }
    state = 0;
}
