#include "plugins/mbus/VkMBus.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/plugins/paSelect.h"

#include <climits>
#include <type_traits>
#include <utility>

using namespace mbus;

namespace {

int channelOf(const DecodeDataSetting* c, int role) {
    const int ch = c->roleChannels[role];
    return ch >= 0 && ch < 128 ? ch : 0;
}

inline int levelOf(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

uint8_t reversed(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Odd parity of each byte: no popcount instruction in the target's set.
struct ParityTable {
    uint8_t odd[256];
    constexpr ParityTable() : odd() {
        for (int i = 1; i < 256; ++i)
            odd[i] = uint8_t(odd[i >> 1] ^ (i & 1));
    }
};
constexpr ParityTable kParity;

const char* const kRateError =
    "Settings error: the bit rate is 0 or above the sample rate, no character is sampled";

} // namespace

int VkMBus::autoIdleLevel(DecodeDataSetting* context, int channel, int64_t start, int64_t end) {
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    uint8_t state[16] = {};
    cursor.seek(cursor.rangeStart(), state);
    int level = levelOf(state, channel);
    int64_t from = cursor.rangeStart(), at = 0;
    int64_t left = context->sampleRate > 0 ? context->sampleRate / 8196 : 0;
    int sum = 0;
    for (;; --left) {
        // Every run counts, the one that reaches the range end too.
        const bool changed = left > 0 && cursor.nextChange(&at, state);
        if (!changed)
            at = left > 0 ? cursor.rangeEnd() : from;
        if (at - from > 10)
            sum += level ? 1 : -1;
        if (!changed)
            break;
        level = levelOf(state, channel);
        from = at;
    }
    return sum < 0 ? 0 : 1;
}

void VkMBus::decode(DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    const bool twoLines = c->roleCount == 2;
    const int ch[2] = {channelOf(c, 0), channelOf(c, 1)};
    m_telegram.reset();
    m_settingsError = nullptr;
    m_pendCount = 0;
    m_parity = parityMode(mode);
    m_charBits = m_parity ? 11 : 10;
    m_msbFirst = (mode & kModeMsbFirst) != 0;

    // Start selector 0 is position 0, end selector 0 the capture end.
    const uint32_t s = mode & 0xFu, e = (mode >> 4) & 0xFu;
    int64_t start = s >= 1 && s <= 6 ? int64_t(c->PositionTable[s]) : 0;
    int64_t end = e >= 1 && e <= 6 ? int64_t(c->PositionTable[e]) : int64_t(c->PositionTable[0]);
    if (end < start)
        std::swap(start, end);
    paSampleCursor cursor;
    cursor.setRange(c, start, end);
    cursor.clearChannels();
    cursor.addChannel(ch[0]);
    if (twoLines)
        cursor.addChannel(ch[1]);
    start = cursor.rangeStart();
    end = cursor.rangeEnd();

    m_period = 0;
    if (mode & kModeAutoRate) {
        paSampleCursor estimate;
        estimate.setRange(c, start, end);
        estimate.clearChannels();
        estimate.addChannel(ch[0]);
        const double p = estimateBitPeriod(&estimate, ch[0], kHighestRate);
        m_period = p >= 1 && p < double(INT32_MAX) ? int64_t(p) : 0;
        if (c->sampleRate <= 0)
            m_settingsError = kRateError;
    } else {
        // The rate is a divisor: 0, or a rate above the sample rate, gives no period.
        const int64_t rate = int64_t(uint32_t(c->settingWords[kWordRate]));
        m_period = rate > 0 && c->sampleRate > 0 ? c->sampleRate / rate : 0;
        if (m_period <= 0)
            m_settingsError = kRateError;
    }
    c->reserved252 = int32_t(m_period);
    const int64_t period = m_period > 0 ? m_period : 1;
    const bool multiply = period > 1 && (kMaxBits + 2) * period < (int64_t(1) << 32);
    m_runBits = {period, period / 2, (kMaxBits + 1) * period,
                 multiply ? ~uint64_t(0) / uint64_t(period) + 1 : 0};

    push(0, kIdle);
    if (m_period > 0) {
        int idle[2] = {1, 1};
        for (int r = 0; r < 2; ++r) {
            const int pol = polarityOf(mode, r);
            idle[r] = pol == kPolarityIdleLow ? 0 : 1;
        }
        if (polarityOf(mode, 0) == kPolarityAuto)
            idle[0] = autoIdleLevel(c, ch[0], start, end);
        uint8_t state[16] = {};
        cursor.seek(start, state);
        int level[2] = {levelOf(state, ch[0]), levelOf(state, ch[1])};
        int64_t last[2] = {start, start};
        int active = 0;
        // The bit buffer in locals; settle() takes it once a character is full.
        BitBuffer b = {0, 0, 0};
        const int charBits = m_charBits;
        const RunBits runBits = m_runBits;
        // One level run of the active line: [from, to) at bit value `value`.
        auto run = [&](int64_t from, int64_t to, int value, int line) __attribute__((always_inline)) {
            addRun(b, runBits, from, to, value);
            if (b.count >= charBits)
                settle(b, to, line);
        };
        paProgress progress(c, start, end, 0);
        int64_t at[kBatch];
        uint8_t states[kBatch][16];
        bool aborted = false;
        for (int got; !aborted && (got = cursor.nextChanges(at, states, kBatch)) > 0;) {
            if (!progress.update(at[0])) {
                aborted = true;
                break;
            }
            if (!twoLines) {
                // One line: every change the cursor reports is one of it.
                LineScan line{b, last[0], level[0]};
                const uint8_t* state = states[0] + (ch[0] >> 3);
                const uint8_t mask = uint8_t(1u << (ch[0] & 7));
                // The cursor reports a change of the one line only, so the
                // line flips at each but perhaps the capture's last: where the
                // batch's last level says so, no level is read.
                const int lastLevel = (state[16 * (got - 1)] & mask) != 0;
                const bool flips = lastLevel == (level[0] ^ (got & 1));
                if (runBits.reciprocal) {
                    if (flips)
                        scanFlips(line, at, got, idle[0]);
                    else
                        scanLine<true>(line, at, state, got, mask, idle[0]);
                } else {
                    scanLine<false>(line, at, state, got, mask, idle[0]);
                }
                b = line.buffer;
                last[0] = line.last;
                level[0] = line.level;
                continue;
            }
            for (int i = 0; i < got; ++i) {
                const int n0 = levelOf(states[i], ch[0]);
                const int n1 = levelOf(states[i], ch[1]);
                const bool moved0 = n0 != level[0], moved1 = n1 != level[1];
                if (!moved0 && !moved1)
                    continue;
                if (b.count == 0)
                    active = moved0 ? 0 : 1;
                run(last[active], at[i], level[active] == idle[active] ? 1 : 0, active);
                last[active] = at[i];
                if (moved0)
                    last[0] = at[i];
                if (moved1)
                    last[1] = at[i];
                level[0] = n0;
                level[1] = n1;
            }
        }
        // The run that reaches the range end still ends a character.
        if (!aborted)
            run(last[active], end, level[active] == idle[active] ? 1 : 0, active);
    }
    push(end, kIdle);
    release(m_pendCount);
}

inline __attribute__((always_inline)) void VkMBus::addRun(BitBuffer& b, const RunBits& bits, int64_t from,
                                                          int64_t to, int value) {
    if (b.count == 0 && value)
        return; // idle before a start bit
    const int64_t n = bits.of(to - from);
    if (n <= 0)
        return;
    const int room = kMaxBits - b.count;
    const int take = n < room ? int(n) : room;
    b.bits |= ((1u << take) - 1u) << b.count & (0u - uint32_t(value));
    m_runFrom[b.runs] = from;
    m_runBit[b.runs] = b.count;
    ++b.runs;
    b.count += take;
}

template <bool kMultiply>
__attribute__((noinline)) void VkMBus::scanLine(LineScan& s, const int64_t* at, const uint8_t* state, int got,
                                                 uint8_t mask, int idle) {
    // Bits past the buffer are set too and cut off once a character is full:
    // a run adds at most kMaxBits + 1 bits to fewer than 11, in 64 bits.
    uint64_t bits = s.buffer.bits;
    int count = s.buffer.count, runs = s.buffer.runs;
    int level = s.level;
    int64_t last = s.last;
    const int charBits = m_charBits;
    const int64_t period = m_runBits.period, half = m_runBits.half, cap = m_runBits.cap;
    const uint64_t reciprocal = m_runBits.reciprocal;
    for (int i = 0; i < got; ++i, state += 16) {
        const int n = (*state & mask) != 0;
        if (n == level)
            continue;
        const int64_t to = at[i], from = last;
        const bool value = level == idle;
        last = to;
        level = n;
        // Idle before a start bit adds no run. Rare (runs alternate and a
        // character ends on a 1), so a branch keeps it off the count's chain.
        if (__builtin_expect(count == 0 && value, 0))
            continue;
        const int64_t length = to - from;
        int64_t x = length < cap ? length + half : cap;
        x = length > 0 ? x : 0;
        const int64_t take =
            kMultiply ? int64_t((unsigned __int128)uint64_t(x) * reciprocal >> 64) : x / period;
        bits |= ((uint64_t(1) << take) - 1u) << count & (uint64_t(0) - value);
        m_runFrom[runs] = from;
        m_runBit[runs] = count;
        runs += take > 0;
        const int before = count;
        count += int(take);
        if (count < charBits)
            continue;
        BitBuffer b = {uint32_t(bits), count, runs};
        // The stop bit ends in this run when the run reaches past it.
        full(b, bits, to, count > charBits ? from + (charBits - before) * period : to);
        bits = b.bits;
        count = b.count;
        runs = b.runs;
    }
    s = {{uint32_t(bits), count, runs}, last, level};
}

void VkMBus::scanFlips(LineScan& s, const int64_t* at, int got, int idle) {
    uint64_t bits = s.buffer.bits;
    int count = s.buffer.count, runs = s.buffer.runs;
    int64_t last = s.last;
    const int charBits = m_charBits;
    const int64_t period = m_runBits.period, half = m_runBits.half, cap = m_runBits.cap;
    const uint64_t reciprocal = m_runBits.reciprocal;
    // The characters a run of 1s completes, named after the batch: a run of
    // 1s holds the stop bit, so every one is named, and the loop keeps on
    // without a branch on where a character ends.
    enum { kMostCharacters = kBatch / 2 + 1 };
    uint64_t doneBits[kMostCharacters];
    int64_t doneStart[kMostCharacters], doneEnd[kMostCharacters];
    int done = 0;
    // One run [last, at[i]) of bit value kOne, as scanLine takes it.
    const auto step = [&](auto one, int i) __attribute__((always_inline)) {
        constexpr bool kOne = decltype(one)::value;
        const int64_t to = at[i], from = last;
        last = to;
        if (kOne && __builtin_expect(count == 0, 0))
            return; // idle before a start bit
        const int64_t length = to - from;
        int64_t x = length < cap ? length + half : cap;
        x = length > 0 ? x : 0;
        const int64_t take = int64_t((unsigned __int128)uint64_t(x) * reciprocal >> 64);
        if (kOne)
            bits |= ((uint64_t(1) << take) - 1u) << count;
        m_runFrom[runs] = from;
        m_runBit[runs] = count;
        runs += take > 0;
        const int before = count;
        count += int(take);
        if (kOne) {
            // The stop bit ends in this run when the run reaches past it.
            const bool full = count >= charBits;
            doneBits[done] = bits;
            doneStart[done] = m_runFrom[0];
            doneEnd[done] = vqplugin::selectBelow(uint64_t(charBits), uint64_t(count),
                                                  from + (charBits - before) * period, to);
            done += full;
            const uint64_t keep = uint64_t(full) - 1u;
            bits &= keep;
            count &= int(keep);
            runs &= int(keep);
            return;
        }
        // A run of 0s fills a character only on a framing error; the ones
        // queued go first, in order.
        if (__builtin_expect(count < charBits, 1))
            return;
        nameDone(doneBits, doneStart, doneEnd, done);
        done = 0;
        BitBuffer b = {uint32_t(bits), count, runs};
        full(b, bits, to, count > charBits ? from + (charBits - before) * period : to);
        bits = b.bits;
        count = b.count;
        runs = b.runs;
    };
    using Zero = std::integral_constant<bool, false>;
    using One = std::integral_constant<bool, true>;
    // The line flips at every change: the runs' values alternate.
    int i = 0;
    if (got > 0 && s.level == idle) {
        step(One(), 0);
        i = 1;
    }
    for (; i + 1 < got; i += 2) {
        step(Zero(), i);
        step(One(), i + 1);
    }
    if (i < got)
        step(Zero(), i);
    nameDone(doneBits, doneStart, doneEnd, done);
    s = {{uint32_t(bits), count, runs}, last, s.level ^ (got & 1)};
}

__attribute__((noinline)) void VkMBus::nameDone(const uint64_t* bits, const int64_t* start, const int64_t* stopEnd,
                                                 int n) {
    for (int k = 0; k < n; ++k)
        name(uint32_t(bits[k]), start[k], stopEnd[k], 0);
}

__attribute__((noinline)) void VkMBus::full(BitBuffer& b, uint64_t bits, int64_t now, int64_t stopEnd) {
    if (b.count > kMaxBits) {
        b.count = kMaxBits;
        b.bits = uint32_t(bits & ((uint64_t(1) << kMaxBits) - 1u));
    }
    if ((b.bits >> (m_charBits - 1)) & 1u) {
        name(b.bits, m_runFrom[0], stopEnd, 0);
        b = {0, 0, 0};
    } else {
        settle(b, now, 0);
    }
}

int64_t VkMBus::bitPosition(int bit, int runs) const {
    int j = runs - 1;
    while (j > 0 && m_runBit[j] > bit)
        --j;
    return m_runFrom[j] + int64_t(bit - m_runBit[j]) * m_period;
}

__attribute__((noinline)) void VkMBus::settle(BitBuffer& b, int64_t now, int line) {
    while (b.count >= m_charBits) {
        if ((b.bits >> (m_charBits - 1)) & 1u) {
            character(b, now, line);
            b = {0, 0, 0};
            return;
        }
        // Framing error: the next 1-to-0 step in the buffer becomes the start bit.
        int i = 1;
        while (i < b.count && !(((b.bits >> (i - 1)) & 1u) && !((b.bits >> i) & 1u)))
            ++i;
        if (i >= b.count) {
            b = {0, 0, 0};
            return;
        }
        // The bits left each become a run of their own.
        int64_t at[kMaxBits];
        for (int k = i; k < b.count; ++k)
            at[k - i] = bitPosition(k, b.runs);
        b.bits >>= i;
        b.count -= i;
        for (int k = 0; k < b.count; ++k) {
            m_runFrom[k] = at[k];
            m_runBit[k] = k;
        }
        b.runs = b.count;
    }
}

inline void VkMBus::character(const BitBuffer& b, int64_t now, int line) {
    name(b.bits, m_runFrom[0], b.count > m_charBits ? bitPosition(m_charBits, b.runs) : now, line);
}

inline void VkMBus::name(uint32_t bits, int64_t start, int64_t stopEnd, int line) {
    const uint8_t raw = uint8_t(bits >> 1);
    const uint8_t value = m_msbFirst ? reversed(raw) : raw;
    const bool parityWrong = m_parity && ((m_parity + kParity.odd[raw] + int((bits >> 9) & 1u)) & 1);
    const uint32_t field = m_telegram.classify(value);
    if (m_telegram.becameLong())
        relabelLongStart();
    const uint32_t code =
        value | field | (parityWrong ? kParityError : 0u) | (line == 0 ? kMasterLine : kSlaveLine);
    pushNamed(start, code, stopEnd);
}

inline __attribute__((always_inline)) void VkMBus::push(int64_t position, uint32_t code) {
    if (m_pendCount > 0) {
        const int newest = m_pendCount - 1;
        const bool newestIdle = m_pendCode[newest] == kIdle;
        if (code == kIdle && newestIdle)
            return;
        if (position < m_pendPos[newest])
            return;
        if (position == m_pendPos[newest] && newestIdle) {
            m_pendCode[newest] = code;
            return;
        }
    }
    m_pendCode[m_pendCount] = code;
    m_pendPos[m_pendCount] = position;
    if (++m_pendCount == kPending)
        release(kBlock);
}

inline __attribute__((always_inline)) void VkMBus::pushCharacter(int64_t position, uint32_t code) {
    int k = m_pendCount;
    if (k > 0) {
        const int newest = k - 1;
        if (position < m_pendPos[newest])
            return;
        // An idle item at the same position gives way, by a select: a start
        // right at the stop's end is as common as one after a gap.
        k -= int(position == m_pendPos[newest]) & int(m_pendCode[newest] == kIdle);
    }
    m_pendCode[k] = code;
    m_pendPos[k] = position;
    m_pendCount = k + 1;
    if (m_pendCount == kPending)
        release(kBlock);
}

inline __attribute__((always_inline)) void VkMBus::pushNamed(int64_t position, uint32_t code, int64_t stopEnd) {
    const int k = m_pendCount, newest = k - 1;
    // The common case, the newest item an idle one not behind the character
    // and the stop's end past its start, writes both at once: the idle item
    // at the same position gives way, and the stop's idle item always goes in.
    if (__builtin_expect(k > 0 && m_pendCode[newest] == kIdle && position >= m_pendPos[newest] && stopEnd > position,
                         1)) {
        const int at = k - int(position == m_pendPos[newest]);
        // Hidden from the compiler, which would write both positions in one
        // 16-byte store that the next character's load of the newest cannot
        // take its value from.
        int next = at + 1;
        asm("" : "+r"(next));
        m_pendCode[at] = code;
        m_pendPos[at] = position;
        m_pendCode[next] = kIdle;
        m_pendPos[next] = stopEnd;
        m_pendCount = next + 1;
        // Released one item early at worst: the window stays whole.
        if (m_pendCount >= kPending - 1)
            release(kBlock);
        return;
    }
    pushCharacter(position, code);
    push(stopEnd, kIdle);
}

void VkMBus::release(int count) {
    appendItems(
        positions, codes, count, [this](int64_t i) { return m_pendPos[i]; },
        [this](int64_t i) { return m_pendCode[i]; });
    m_pendCount -= count;
    for (int k = 0; k < m_pendCount; ++k) {
        m_pendPos[k] = m_pendPos[count + k];
        m_pendCode[k] = m_pendCode[count + k];
    }
}

void VkMBus::relabelLongStart() {
    // Only the items of the window are still open.
    const int open = m_pendCount < kWindow - 1 ? m_pendCount : kWindow - 1;
    for (int k = m_pendCount - 1; k >= m_pendCount - open; --k) {
        uint32_t& code = m_pendCode[k];
        if (code != kIdle && fieldOf(code) == kFieldControlStart) {
            code = (code & ~0x00F00000u) | fieldCode(kFieldLongStart);
            return;
        }
    }
}
