#include "plugins/cec/VqCEC_Analysis.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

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
    // No kind equals the terminator: it stands for "no item yet" too.
    lastCode = codes.count() > 0 ? codes.last() : kTerminator;
    const bool done = scan(context);
    cursor = nullptr;
    if (!done)
        resetArrays(); // a stopped decode publishes nothing
    return done;
}

namespace {

// The CEC line's changes read from the cursor in batches, each with the
// line's level after it. The decode steps back to a frame's start when it
// gives up a frame, so the changes since the held one stay kept; a step back
// before them seeks the cursor, which gives the same changes again.
class CecEdges {
public:
    CecEdges(paSampleCursor& c, int channel) : m_c(c), m_byte(channel >> 3), m_shift(channel & 7) {}

    bool next(int64_t* at, int* level) {
        if (m_next == m_size && !refill())
            return false;
        *at = m_pos[m_next];
        *level = m_lvl[m_next];
        ++m_next;
        return true;
    }
    // The next change to `level`.
    bool nextTo(int level, int64_t* at) {
        for (;;) {
            if (m_next == m_size && !refill())
                return false;
            const size_t i = m_next++;
            if (m_lvl[i] == level) {
                *at = m_pos[i];
                return true;
            }
        }
    }
    // As the cursor's seek: the changes after `position` come next.
    void seek(int64_t position) {
        position = std::max(position, m_c.rangeStart());
        const int64_t last = m_size == 0 ? m_base : m_pos[m_size - 1];
        if (position >= m_base && position <= last) {
            // A step back lands a few changes behind the read one: a walk
            // from there beats a search whose branches guess wrong.
            const int64_t* kept = m_pos.data();
            size_t i = std::min(m_next, m_size);
            while (i > 0 && kept[i - 1] > position)
                --i;
            while (i < m_size && kept[i] <= position)
                ++i;
            m_next = i;
            return;
        }
        uint8_t st[16];
        m_c.seek(position, st);
        m_size = 0;
        m_next = 0;
        m_hold = kNoHold;
        m_base = position;
    }
    // The next two changes where both are kept and are a rise then a fall:
    // what nextTo(1) and nextTo(0) would give; takePair() reads them.
    bool plainPair(int64_t* rise, int64_t* fall) const {
        if (m_next + 1 >= m_size || m_lvl[m_next] != 1 || m_lvl[m_next + 1] != 0)
            return false;
        *rise = m_pos[m_next];
        *fall = m_pos[m_next + 1];
        return true;
    }
    void takePair() { m_next += 2; }
    // The kept changes for a reader that walks them itself: positions,
    // levels, the count kept and the index of the next to read.
    const int64_t* keptPositions() const { return m_pos.data(); }
    const uint8_t* keptLevels() const { return m_lvl.data(); }
    size_t keptCount() const { return m_size; }
    size_t& nextIndex() { return m_next; }
    // Keeps the changes from the third last read on (a start bit's).
    void hold() { m_hold = m_next >= 3 ? m_next - 3 : 0; }
    void release() { m_hold = kNoHold; }

private:
    static constexpr size_t kNoHold = ~size_t(0);
    enum { kBatch = 256, kMostKept = 1 << 16 };

    bool refill() {
        size_t first = std::min(m_hold, m_next >= 3 ? m_next - 3 : 0);
        if (m_next - first > kMostKept)
            first = m_next - 3; // a runaway frame: a step back seeks instead
        if (first > 0) {
            m_base = m_pos[first - 1];
            std::copy(m_pos.begin() + ptrdiff_t(first), m_pos.begin() + ptrdiff_t(m_size), m_pos.begin());
            std::copy(m_lvl.begin() + ptrdiff_t(first), m_lvl.begin() + ptrdiff_t(m_size), m_lvl.begin());
            m_size -= first;
            m_next -= first;
            if (m_hold != kNoHold)
                m_hold -= std::min(m_hold, first);
        }
        // The vectors are room: they grow, never shrink, and are not cleared.
        const size_t have = m_size;
        if (m_pos.size() < have + kBatch) {
            m_pos.resize(std::max(2 * m_pos.size(), have + kBatch));
            m_lvl.resize(m_pos.size());
        }
        const int n = m_c.nextChanges(m_pos.data() + have, m_states, kBatch);
        if (n <= 0)
            return false;
        // Locals: a store through the byte pointer could alias the members.
        uint8_t* const lvl = m_lvl.data() + have;
        const int byte = m_byte, shift = m_shift;
        for (int i = 0; i < n; ++i)
            lvl[i] = uint8_t((m_states[i][byte] >> shift) & 1);
        m_size = have + size_t(n);
        return true;
    }

    paSampleCursor& m_c;
    const int m_byte, m_shift;
    std::vector<int64_t> m_pos; // changes 0 .. m_size - 1 kept
    std::vector<uint8_t> m_lvl;
    size_t m_size = 0;
    size_t m_next = 0;
    size_t m_hold = kNoHold;
    int64_t m_base = INT64_MAX; // every change after it is kept from m_pos[0] on
    uint8_t m_states[kBatch][16];
};

// Pulse-width bits over CecEdges as the cursor's readers read them: a bit
// begins at a falling edge, its low phase shorter than 55 % of the period
// reads 1.
struct CecPwmBits {
    CecEdges& edges;
    int64_t bitTime, end;
    int duty, inv;
    int64_t nextStart = -1; // the edge that begins the next bit

    bool inWindow(int64_t period) const { return period * 10 >= bitTime * 6 && period * 10 <= bitTime * 14; }
    int symbol(int64_t low, int64_t period) const {
        return (low * 100 < int64_t(duty) * period ? 2 : 3) ^ inv;
    }

    int first(int64_t from, int64_t* bitStart) {
        nextStart = -1;
        if (bitTime <= 0 || from >= end)
            return 0;
        edges.seek(from);
        int64_t r0, f, r1;
        if (!edges.nextTo(0, &r0))
            return 0;
        for (;;) {
            if (!edges.nextTo(1, &f) || !edges.nextTo(0, &r1))
                return 0;
            if (inWindow(r1 - r0)) {
                *bitStart = r0;
                nextStart = r1;
                return symbol(f - r0, r1 - r0);
            }
            r0 = r1;
        }
    }

    // next() where the next two kept changes make a bit in the window: the
    // bulk of a frame's bits. 0, and nothing read, otherwise.
    int nextPlain(int64_t* bitStart) {
        int64_t e1, e2;
        if (nextStart < 0 || bitTime <= 0 || !edges.plainPair(&e1, &e2))
            return 0;
        const int64_t period = e2 - nextStart;
        if (!inWindow(period))
            return 0;
        edges.takePair();
        *bitStart = nextStart;
        const int type = symbol(e1 - nextStart, period);
        nextStart = e2;
        return type;
    }

    int next(int64_t* bitStart) {
        if (nextStart < 0 || bitTime <= 0)
            return 0;
        int64_t s = nextStart;
        bool broken = false; // a low phase of a whole bit or more was passed
        for (;;) {
            int64_t e1, e2 = -1;
            if (!edges.nextTo(1, &e1)) {
                nextStart = -1;
                return 0;
            }
            const bool more = edges.nextTo(0, &e2);
            if (!more) {
                // A line idle to the range end ends its last bit there once
                // the window has passed.
                if (broken || (end - s) * 10 <= bitTime * 14) {
                    nextStart = -1;
                    return 0;
                }
                e2 = end;
            }
            const int64_t period = e2 - s, low = e1 - s;
            if (more && inWindow(period)) {
                if (broken) {
                    // The grid is found again: the next call reads this bit.
                    edges.seek(s);
                    nextStart = s;
                    return 4;
                }
                *bitStart = s;
                nextStart = e2;
                return symbol(low, period);
            }
            if (!broken) {
                *bitStart = s;
                if (low * 100 < int64_t(duty) * bitTime || low < bitTime) {
                    nextStart = more ? e2 : -1;
                    return (low * 100 < int64_t(duty) * bitTime ? 2 : 3) ^ (inv + 8);
                }
                broken = true;
            }
            if (!more) {
                nextStart = -1;
                return 0;
            }
            s = e2;
        }
    }
};

} // namespace

bool VqCEC_Analysis::scan(DecodeDataSetting* context) {
    paSampleCursor& c = *cursor;
    const bool usable = channel >= 0 && channel < 128;
    if (usable)
        c.setupPwm(channel, 55, 0, 0);
    uint8_t st[16];
    bool more = usable && c.seek(rangeStart, st);
    CecEdges edges(c, usable ? channel : 0);
    CecPwmBits bits{edges, c.pwmBitTime, c.rangeEnd(), c.pwmDuty, c.pwmInvert & 1};
    int64_t prev = 0;
    if (!usable || !bits.first(rangeStart, &prev))
        prev = 0;
    edges.seek(rangeStart);
    appendItem(0, kIdle, 0);
    bitCount = 0;
    shiftRegister = 0;
    state = 0;
    opcodeNext = advanced;
    headerNext = broadcast = endedWithFrame = false;
    bool lowOpen = false;
    int64_t low = 0;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    int64_t pos = 0;
    int level = 0;
    while (more && edges.next(&pos, &level)) {
        if (!progress.update(pos))
            return false;
        // A start bit: its low phase, then its high phase ended by a fall.
        if (level && !lowOpen) {
            low = pos - prev;
            lowOpen = true;
            prev = pos;
            continue;
        }
        if (!lowOpen) {
            prev = pos;
            continue;
        }
        lowOpen = false;
        const int64_t high = pos - prev;
        const int64_t start = pos - high - low;
        prev = pos;
        checkStartBit(low, high, start);
        if (state != 1)
            continue;
        edges.hold();
        bitType = uint32_t(bits.first(start, &bitStart));
        if (!bitType)
            bitStart = pos;
        opcodeNext = advanced;
        // The search resumes no earlier than this start bit's end: a bit
        // that cannot be read must not find the same start bit again.
        const int64_t resumeFloor = pos - 1;
        while (state != 0) {
            if (bitType == 2 || bitType == 3) {
                plainBits(edges, bits, resumeFloor);
                if (state == 0)
                    break;
            }
            nextBitType = uint32_t(bits.nextPlain(&nextBitStart));
            if (!nextBitType)
                nextBitType = uint32_t(bits.next(&nextBitStart));
            if (!nextBitType)
                nextBitStart = bitStart; // no next bit: the current one has no end
            if (bitType == 4 || bitType == 0) {
                const int64_t at = bitCount ? blockStart : bitStart;
                appendItem(at, kUnknown, 2);
                edges.seek(std::max(at - 1, resumeFloor));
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
                edges.seek(std::max(bitStart - 1, resumeFloor));
        }
        edges.release();
    }
    if (!endedWithFrame)
        appendItem(prev, kUnknown, 0);
    appendItem(rangeEnd, kUnknown, -1);
    setProgressWord(context, 950);
    return true;
}

// The frame loop's steps while each bit is followed by one in both windows
// straight in the kept changes, as that loop would take them with
// nextPlain(). A bit taken here is in its window, so each step is what
// onBlockBit, onEomBit and onAckBit do for such a bit, over locals.
template <class Edges, class Bits> void VqCEC_Analysis::plainBits(Edges& edges, Bits& bits, int64_t resumeFloor) {
    if (bits.nextStart < 0 || bits.bitTime <= 0)
        return;
    const int64_t* pos = edges.keptPositions();
    const uint8_t* lvl = edges.keptLevels();
    const size_t kept = edges.keptCount();
    size_t k = edges.nextIndex();
    const int64_t windowLow = bits.bitTime * 6, windowHigh = bits.bitTime * 14, duty = bits.duty;
    const int64_t lengthMin = bitPeriodMin, lengthMax = bitPeriodMax;
    const int inv = bits.inv;
    int64_t s = bitStart, ns = bits.nextStart, bs = blockStart;
    uint32_t t = bitType, sr = shiftRegister;
    int st = state, count = bitCount;
    while (k + 1 < kept && lvl[k] == 1 && lvl[k + 1] == 0) {
        const int64_t rise = pos[k], fall = pos[k + 1], period = fall - ns;
        if (period * 10 < windowLow || period * 10 > windowHigh)
            break;
        const int64_t length = ns - s;
        if (length < lengthMin || length > lengthMax)
            break;
        const uint32_t nt = uint32_t(((rise - ns) * 100 < duty * period ? 2 : 3) ^ inv);
        k += 2;
        if (st == 1) {
            sr = sr * 2 + (t == 3 ? 1u : 0u);
            if (count == 0)
                bs = s;
            if (++count == 8) {
                st = 2;
                const uint32_t b = sr & 0xFFu;
                if (headerNext) {
                    broadcast = (b & 0xF) == 0xF;
                    appendItem(bs, kBlock, int32_t(b | kHeaderFlag));
                    headerNext = false;
                } else if (opcodeNext) {
                    appendItem(bs, kBlock, int32_t(b | kOpcodeFlag));
                    opcodeNext = false;
                } else {
                    appendItem(bs, kBlock, int32_t(b));
                }
                sr = 0;
                count = 0;
            }
        } else if (st == 2) {
            st = 3;
            eomValue = t == 3 ? 1 : 0;
            appendItem(s, kEom, eomValue);
        } else {
            appendItem(s, kAck, (broadcast ? 1 : 0) ^ (t == 3 ? 1 : 0));
            st = eomValue == 1 ? 0 : 1;
        }
        s = ns;
        t = nt;
        ns = fall;
        if (st == 0)
            break;
    }
    edges.nextIndex() = k;
    bits.nextStart = ns;
    bitStart = s;
    bitType = t;
    blockStart = bs;
    shiftRegister = sr;
    state = st;
    bitCount = count;
    if (state == 0)
        edges.seek(std::max(bitStart - 1, resumeFloor));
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
        // Addressed to all: its ACK bit reads inverted in every report format.
        // An initiator of 15 (unregistered) sends to one follower.
        broadcast = (b & 0xF) == 0xF;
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
