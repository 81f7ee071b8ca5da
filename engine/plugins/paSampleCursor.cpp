#include "engine/plugins/paSampleCursor.h"
#include "engine/plugins/PluginInterface.h"

#include <climits>
#include <cstring>
#include <utility>
#include <map>

paSampleCursor::paSampleCursor() {
    m_list1.reserve(10);
    m_list2.reserve(10);
    m_bytes.reserve(10);
    memset(m_mask, 0, sizeof m_mask);
    memset(m_stored, 0, sizeof m_stored);
    memset(m_allOnes, 0xFF, sizeof m_allOnes);
}

paSampleCursor::~paSampleCursor() = default;

void paSampleCursor::settle() {
    m_aheadActive = false;
    PwmAhead& a = *m_ahead;
    if (a.taken == a.count)
        return; // the batch was taken whole: the walk stands where its last change left it
    // Back to before the batch, and its changes taken so far read again one by one.
    m_current = a.current;
    m_mark = a.mark;
    m_pendingAt = a.pendingAt;
    m_pendingNext = a.pendingNext;
    m_mixedWalk = a.mixedWalk;
    memcpy(m_stored, a.stored, 16);
    uint8_t st[16];
    int64_t p;
    for (int i = 0; i < a.taken; ++i)
        nextChange(&p, st);
}

int paSampleCursor::setRange(DecodeDataSetting* context, int64_t from, int64_t to, uint8_t byteParam,
                             uint32_t wordParam) {
    m_aheadActive = false;
    m_context = context;
    int64_t captureStart = 0;
    int64_t captureEnd = to;
    if (context) {
        captureStart = context->captureStart;
        captureEnd = context->captureEnd != 0 ? context->captureEnd : int64_t(context->PositionTable[0]);
    }
    m_start = from > captureStart ? from : captureStart;
    m_end = to < captureEnd ? to : captureEnd;
    m_current = 0;
    m_mark = 0;
    m_buffer = nullptr;
    m_bufferLength = m_bufferEnd = m_bufferFirst = m_bufferIndex = 0;
    m_bufferDone = false;
    m_byteParam = byteParam;
    m_wordParam = wordParam;
    memset(m_mask, 0xFF, sizeof m_mask);
    m_masking = false;
    m_skipGlitches = false;
    m_glitchMask[0] = m_glitchMask[1] = 0;
    m_mixedWalk = false;
    m_pendingAt = -1;
    resetExtensions();
    return 1;
}

void paSampleCursor::resetExtensions() {
    std::vector<uint8_t>().swap(m_scope);
    std::vector<int64_t>().swap(m_eventPositions);
    std::vector<uint8_t>().swap(m_eventStates);
    m_trackerState = 4;
    minPulseWidth = 1;
    m_lastBitChange = -1;
    m_pwmNext = -1;
}

void paSampleCursor::clearChannels() {
    settled();
    m_pendingAt = -1;
    memset(m_mask, 0, sizeof m_mask);
    m_masking = true;
}

void paSampleCursor::addChannel(int channel) {
    settled();
    if (channel < 0 || channel >= 128)
        return;
    m_pendingAt = -1;
    m_mask[channel / 8] |= uint8_t(1u << (channel % 8));
    m_masking = memcmp(m_mask, m_allOnes, sizeof m_mask) != 0;
}

void paSampleCursor::setGlitchFilter(bool on, int channel) {
    if (m_context && m_context->sampleRate >= 200000000 && channel >= 0 && channel < 128)
        setGlitchSkipping(on, channel);
}

bool paSampleCursor::readState(int64_t position, uint8_t state[16]) {
    if (!state || position > m_end)
        return false;
    if (position < m_start)
        position = m_start;
    if (m_buffer) {
        bufferSeek(position, state);
        return true;
    }
    memset(state, 0, 16);
    fetch(position, state);
    applyMask(state);
    return true;
}

void paSampleCursor::rewind() {
    settled();
    m_pendingAt = -1;
    m_current = m_start;
    if (m_buffer) {
        int64_t i = m_start - m_bufferFirst;
        m_bufferIndex = i < 0 ? 0 : i;
        m_bufferDone = false;
    }
}

bool paSampleCursor::setChannelMask(const uint8_t mask[16]) {
    settled();
    m_pendingAt = -1;
    if (mask)
        memcpy(m_mask, mask, sizeof m_mask);
    m_masking = memcmp(m_mask, m_allOnes, sizeof m_mask) != 0;
    return m_masking;
}

bool paSampleCursor::pwmEdgeTo(int level, int64_t* at) {
    uint8_t st[16];
    int64_t p;
    const int c = pwmChannel & 127;
    const int byte = c >> 3, shift = c & 7;
    // The batch walk where it gives what single steps do; an own buffer or
    // the glitch filter reads a change at a time anyway.
    if (!m_buffer && !m_skipGlitches && m_context && m_context->sampleStateCallback) {
        if (!m_ahead)
            m_ahead.reset(new PwmAhead);
        PwmAhead& a = *m_ahead;
        for (;;) {
            if (!m_aheadActive || a.taken == a.count) {
                m_aheadActive = false;
                a.current = m_current;
                a.mark = m_mark;
                a.pendingAt = m_pendingAt;
                a.pendingNext = m_pendingNext;
                a.mixedWalk = m_mixedWalk;
                memcpy(a.stored, m_stored, 16);
                a.count = nextChanges(a.positions, a.states, PwmAhead::kBatch);
                a.taken = 0;
                if (a.count <= 0) {
                    a.count = 0;
                    return false;
                }
                m_aheadActive = true;
            }
            const int k = a.taken++;
            if (((a.states[k][byte] >> shift) & 1) == level) {
                *at = a.positions[k];
                return true;
            }
        }
    }
    while (nextChange(&p, st)) {
        if (((st[c >> 3] >> (c & 7)) & 1) == level) {
            *at = p;
            return true;
        }
    }
    return false;
}

int paSampleCursor::readFirstPwmBit(int64_t from, int64_t* bitStart) {
    m_pwmNext = -1;
    uint8_t st[16];
    if (pwmBitTime <= 0 || from >= m_end || !seek(from, st))
        return 0;
    const int start = pwmStartLevel ? 1 : 0;
    int64_t r0, f, r1;
    if (!pwmEdgeTo(start, &r0))
        return 0;
    for (;;) {
        if (!pwmEdgeTo(!start, &f) || !pwmEdgeTo(start, &r1))
            return 0;
        if (pwmInWindow(r1 - r0)) {
            if (bitStart)
                *bitStart = r0;
            m_pwmNext = r1;
            return pwmSymbol(f - r0, r1 - r0);
        }
        r0 = r1;
    }
}

// readNextPwmBit past its common bit.
int paSampleCursor::readNextPwmBitStep(int64_t* bitStart) {
    if (m_pwmNext < 0 || pwmBitTime <= 0)
        return 0;
    const int start = pwmStartLevel ? 1 : 0;
    const int inv = pwmInvert & 1;
    int64_t s = m_pwmNext;
    bool broken = false; // a first phase of a whole bit or more was passed
    for (;;) {
        int64_t e1, e2 = -1;
        if (!pwmEdgeTo(!start, &e1)) {
            m_pwmNext = -1;
            return 0;
        }
        const bool more = pwmEdgeTo(start, &e2);
        if (!more) {
            // A line that stays idle to the range end ends its last bit
            // there once the window has passed; before that it is not complete.
            if (broken || (m_end - s) * 10 <= pwmBitTime * 14) {
                m_pwmNext = -1;
                return 0;
            }
            e2 = m_end;
        }
        const int64_t period = e2 - s, high = e1 - s;
        if (more && pwmInWindow(period)) {
            if (broken) {
                // The grid is found again: the next call reads this bit.
                uint8_t st[16];
                seek(s, st);
                m_pwmNext = s;
                return 4;
            }
            if (bitStart)
                *bitStart = s;
            m_pwmNext = e2;
            return pwmSymbol(high, period);
        }
        if (!broken) {
            if (bitStart)
                *bitStart = s;
            if (high * 100 < int64_t(pwmDuty) * pwmBitTime || high < pwmBitTime) {
                m_pwmNext = more ? e2 : -1;
                return (high * 100 < int64_t(pwmDuty) * pwmBitTime ? 2 : 3) ^ (inv + 8);
            }
            broken = true;
        }
        if (!more) {
            m_pwmNext = -1;
            return 0;
        }
        s = e2;
    }
}

void paSampleCursor::setGlitchSkipping(bool on, int channel) {
    settled();
    m_pendingAt = -1;
    if (channel >= 0 && channel < 128) {
        const uint64_t bit = uint64_t(1) << (channel % 64);
        uint64_t& word = m_glitchMask[channel / 64];
        word = on ? word | bit : word & ~bit;
    }
    m_skipGlitches = (m_glitchMask[0] | m_glitchMask[1]) != 0;
}

void paSampleCursor::setSampleBuffer(const uint8_t* bytes, int64_t length, int64_t firstPosition) {
    settled();
    m_pendingAt = -1;
    m_buffer = bytes;
    m_bufferLength = bytes ? length : 0;
    m_bufferEnd = m_bufferLength;
    m_bufferFirst = firstPosition;
    m_bufferIndex = 0;
    m_bufferDone = false;
}

int64_t paSampleCursor::fetch(int64_t position, uint8_t state[16]) {
    if (!m_context || !m_context->sampleStateCallback) {
        memset(state, 0, 8);
        return -1;
    }
    return m_context->sampleStateCallback(position, state);
}

void paSampleCursor::applyMask(uint8_t state[16]) const {
    if (!m_masking)
        return;
    for (int i = 0; i < 16; ++i)
        state[i] &= m_mask[i];
}

bool paSampleCursor::equalsStored(const uint8_t state[16]) const {
    return memcmp(state, m_stored, 16) == 0;
}

bool paSampleCursor::seek(int64_t position, uint8_t state[16]) {
    if (!state)
        return false;
    m_aheadActive = false; // the walk starts anew
    if (m_buffer)
        return bufferSeek(position, state);
    if (position > m_end)
        return false;
    if (position < m_start)
        position = m_start;
    m_pendingAt = -1;
    memset(state, 0, 16);
    const int64_t next = fetch(position, state);
    m_current = next;
    m_mark = next;
    memcpy(m_stored, state, 16);
    applyMask(m_stored);
    return next != -1;
}

bool paSampleCursor::nextChange(int64_t* position, uint8_t state[16]) {
    settled();
    if (!state || m_current == -1 || m_current >= m_end) {
        if (position)
            *position = m_current;
        return false;
    }
    if (m_buffer)
        return bufferNext(position, state);
    if (SampleChangeCallback source = changeSource()) {
        // One step of the batch walk is one nextChange.
        int64_t at;
        uint8_t one[1][16];
        if (walkWatched(source, &at, one, 1) == 0) {
            if (position)
                *position = m_current;
            return false;
        }
        memcpy(state, one[0], 16);
        if (position)
            *position = at;
        return true;
    }

    // The states are compared as two 64-bit words: this runs once per change.
    uint64_t mask[2] = {~uint64_t(0), ~uint64_t(0)}, stored[2], masked[2];
    if (m_masking)
        memcpy(mask, m_mask, 16);
    memcpy(stored, m_stored, 16);
    // Two 8-byte loads: the host has just written the state, and a load that
    // spans two of its stores would wait for both (no store forwarding).
    auto load = [&](const uint8_t* from) {
        uint64_t lo, hi;
        memcpy(&lo, from, 8);
        asm("" : "+r"(lo)); // keeps the compiler from merging the two loads
        memcpy(&hi, from + 8, 8);
        masked[0] = lo & mask[0];
        masked[1] = hi & mask[1];
    };
    m_mark = m_current;
    m_current = fetch(m_mark, state);
    const bool endedAtOnce = m_current == -1;
    load(state);
    while (m_current != -1) {
        if (masked[0] == stored[0] && masked[1] == stored[1]) {
            // Only unwatched channels changed here.
            m_mark = m_current;
            m_current = fetch(m_current, state);
            load(state);
            continue;
        }
        if (!m_skipGlitches || m_current - m_mark > 1)
            break;
        uint8_t after[16] = {};
        fetch(m_current, after);
        applyMask(after);
        uint64_t moved[2];
        memcpy(moved, after, 16);
        if ((((moved[0] ^ masked[0]) & m_glitchMask[0]) | ((moved[1] ^ masked[1]) & m_glitchMask[1])) == 0)
            break; // the change persists
        // A one-sample pulse of a glitch channel: step over it.
        m_mark = m_current;
        stored[0] = masked[0];
        stored[1] = masked[1];
        m_current = fetch(m_current, state);
        load(state);
    }
    if (!endedAtOnce) {
        // Word by word, for the same reason as the loads.
        uint64_t lo = masked[0], hi = masked[1];
        asm("" : "+r"(lo), "+r"(hi));
        memcpy(m_stored, &lo, 8);
        memcpy(m_stored + 8, &hi, 8);
        memcpy(state, &lo, 8);
        memcpy(state + 8, &hi, 8);
    }
    if (m_current == -1)
        m_current = m_end;
    if (position)
        *position = m_mark;
    return true;
}

namespace {

// The batch walk of nextChanges without glitch skipping. The host's callback
// is a call through a pointer that clobbers every scratch register, so little
// stays live across it: the host writes into one scratch state, and the
// state is compared as one or two 64-bit words (the high one only when a
// channel of 64 or above is watched). In the common loop a change of
// unwatched channels only is passed over by a branch: between a decoder's
// lines other channels may move many times (a counter at every sample
// record), and where nearly all changes are kept or nearly all passed over
// (I2C, 2 or 16 watched of 16 lines) that costs fewer instructions,
// mispredictions counted in, than storing every change. Where the two mix
// (4 of 16 lines) the branch follows the data and misses often; there the
// common loop, as the full loop always does, writes every change to the
// next free slot and keeps the slot (the count raised) only when the
// watched state differs from the stored one. Which of the two a walk takes
// is chosen from the share of changes the last one kept (`mixed`; `seen`
// counts the changes the common loop read). A step that starts at or
// past the range end stops the walk; the capture's last change is always
// reported, and unmasked when it opens a step, as nextChange gives it.
struct BatchWalk {
    int64_t current, mark;
    uint64_t stored0, stored1;
    bool mixed;
    int64_t seen;
};

template <bool kHighWord>
inline int walkBatch(SampleStateCallback fetchState, int64_t end, uint64_t mask0, uint64_t mask1,
                     BatchWalk& w, int64_t* positions, uint8_t (*states)[16], int max) {
    if (max <= 0)
        return 0;
    const uint64_t limit = end > 0 ? uint64_t(end) : 0;
    uint64_t stored0 = w.stored0, stored1 = w.stored1;
    int64_t current = w.current;
    int n = 0;
    bool fresh = true; // the next change opens a step
    alignas(16) uint8_t scratch[16];
    // The host's state masked into lo and hi (two 8-byte loads: a load
    // spanning two of the host's stores would wait for both, no store
    // forwarding); nonzero when a watched channel moved against the stored
    // state.
    auto look = [&](uint64_t & lo, uint64_t & hi) __attribute__((always_inline)) {
        hi = 0;
        memcpy(&lo, scratch, 8);
        lo &= mask0;
        if (kHighWord) {
            asm("" : "+r"(lo));
            memcpy(&hi, scratch + 8, 8);
            hi &= mask1;
        }
        return kHighWord ? (lo ^ stored0) | (hi ^ stored1) : lo ^ stored0;
    };
    // That state written to `slot` and stored.
    auto store = [&](uint8_t * slot, uint64_t lo, uint64_t hi) __attribute__((always_inline)) {
        memcpy(slot, &lo, 8);
        memcpy(slot + 8, &hi, 8);
        stored0 = lo;
        stored1 = hi;
    };
    // The common case first, in as few instructions as the call allows: the
    // step starts below the range end and the next change lies below it too,
    // so neither the end nor a step's opening needs a test. A change past that
    // leaves to the full loop below, which asks the host for it again.
    // The slots are written through pointers that only move on, a change's
    // position before the call (the slot is taken only when the change is
    // kept), and a run of passed-over changes is a loop of its own, so that
    // what lives across the call fits the registers the call leaves.
    if (uint64_t(current) < limit && w.mixed) {
        int64_t* at = positions;
        uint8_t(*slot)[16] = states;
        int64_t* const atEnd = positions + max;
        int64_t seen = 0;
        for (;;) {
            *at = current;
            const int64_t next = fetchState(current, scratch);
            if (uint64_t(next) >= limit)
                break;
            uint64_t lo, hi;
            fresh = look(lo, hi) != 0;
            store(*slot, lo, hi); // a change passed over stores what is stored
            at += fresh;
            slot += fresh;
            ++seen;
            current = next;
            if (at == atEnd)
                break;
        }
        n = int(at - positions);
        w.seen = seen;
    } else if (uint64_t(current) < limit) {
        int64_t* at = positions;
        uint8_t(*slot)[16] = states;
        int64_t* const atEnd = positions + max;
        int64_t passed = 0;
        for (;;) {
            *at = current;
            int64_t next = fetchState(current, scratch);
            if (uint64_t(next) >= limit)
                break;
            uint64_t lo, hi;
            if (look(lo, hi) == 0) { // only unwatched channels moved
                for (;;) {
                    ++passed;
                    current = next;
                    *at = current;
                    next = fetchState(current, scratch);
                    if (uint64_t(next) >= limit) {
                        fresh = false;
                        break;
                    }
                    if (look(lo, hi) != 0)
                        break;
                }
                if (!fresh)
                    break;
            }
            store(*slot, lo, hi);
            current = next;
            ++slot;
            if (++at == atEnd)
                break;
        }
        n = int(at - positions);
        w.seen = n + passed;
    }
    while (n < max) {
        if (fresh && uint64_t(current) >= limit)
            break; // -1 (no more changes) is above every limit
        const int64_t at = current;
        const int64_t next = fetchState(current, scratch);
        positions[n] = at;
        if (next == -1 && fresh) {
            memcpy(states[n], scratch, 16);
            ++n; // reported as the host gave it
            current = end;
            break;
        }
        uint64_t lo, hi;
        const uint64_t moved = look(lo, hi);
        store(states[n], lo, hi);
        if (next == -1) {
            ++n;
            current = end;
            break;
        }
        current = next;
        fresh = moved != 0;
        n += int(fresh);
    }
    if (n > 0)
        w.mark = positions[n - 1];
    w.current = current;
    w.stored0 = stored0;
    w.stored1 = stored1;
    return n;
}

} // namespace

// The batch loop is a few cache lines around the host's call, and where it
// falls in them moved every decode by 5-10 % from one build of a plug-in to
// the next; on a line start it falls the same in every plug-in.
__attribute__((aligned(64))) int paSampleCursor::nextChanges(int64_t* positions, uint8_t (*states)[16],
                                                             int max) {
    settled();
    int n = 0;
    if (!positions || !states)
        return 0;
    if (m_buffer || m_skipGlitches || !m_context || !m_context->sampleStateCallback) {
        while (n < max && nextChange(&positions[n], states[n]))
            ++n;
        return n;
    }
    if (SampleChangeCallback source = changeSource())
        return walkWatched(source, positions, states, max);
    uint64_t mask0 = ~uint64_t(0), mask1 = ~uint64_t(0);
    if (m_masking) {
        memcpy(&mask0, m_mask, 8);
        memcpy(&mask1, m_mask + 8, 8);
    }
    BatchWalk w{m_current, m_mark, 0, 0, m_mixedWalk, 0};
    memcpy(&w.stored0, m_stored, 8);
    memcpy(&w.stored1, m_stored + 8, 8);
    // Nothing watched above channel 63 (and so nothing stored there): the
    // high word is 0 in every state reported, and only the low one compared.
    if (mask1 == 0 && w.stored1 == 0)
        n = walkBatch<false>(m_context->sampleStateCallback, m_end, mask0, 0, w, positions, states, max);
    else
        n = walkBatch<true>(m_context->sampleStateCallback, m_end, mask0, mask1, w, positions, states, max);
    // Mixed: between a sixth and five sixths of a long enough walk kept.
    if (w.seen >= 64)
        m_mixedWalk = n * 6 >= w.seen && n * 6 <= w.seen * 5;
    m_current = w.current;
    m_mark = w.mark;
    memcpy(m_stored, &w.stored0, 8);
    memcpy(m_stored + 8, &w.stored1, 8);
    return n;
}

SampleChangeCallback paSampleCursor::changeSource() const {
    // Without a mask every change is watched: nothing to skip.
    if (!m_masking || m_buffer || m_skipGlitches || !m_context || !m_context->sampleStateCallback)
        return nullptr;
    return m_context->sampleChangeCallback;
}

// The walk of walkBatch with the host skipping the changes of unwatched
// channels: it names the next watched change and the first change passed
// over before it, which is all the plain walk would have made of those
// changes (they are kept by none; the first decides whether a step opens
// past the range end, and whether the capture's last change opens one).
int paSampleCursor::walkWatched(SampleChangeCallback source, int64_t* positions, uint8_t (*states)[16],
                                int max) {
    const uint64_t limit = m_end > 0 ? uint64_t(m_end) : 0;
    uint64_t mask0, mask1, stored0, stored1;
    memcpy(&mask0, m_mask, 8);
    memcpy(&mask1, m_mask + 8, 8);
    memcpy(&stored0, m_stored, 8);
    memcpy(&stored1, m_stored + 8, 8);
    int64_t current = m_current;
    bool fresh = true; // the next change opens a step
    int n = 0;
    alignas(16) uint8_t scratch[16];
    while (n < max) {
        if (fresh && uint64_t(current) >= limit)
            break; // -1 (no more changes) is above every limit
        if (m_pendingAt >= 0 && current == m_pendingAt) {
            // A change of unwatched channels only: kept by none.
            m_pendingAt = -1;
            current = m_pendingNext;
            fresh = false;
            continue;
        }
        int64_t passed = -1;
        const int64_t next = source(current, m_mask, scratch, &passed);
        positions[n] = current;
        if (next == -1 && fresh) {
            memcpy(states[n], scratch, 16);
            ++n; // reported as the host gave it
            current = m_end;
            break;
        }
        uint64_t lo, hi;
        memcpy(&lo, scratch, 8);
        memcpy(&hi, scratch + 8, 8);
        lo &= mask0;
        hi &= mask1;
        const bool moved = ((lo ^ stored0) | (hi ^ stored1)) != 0;
        memcpy(states[n], &lo, 8);
        memcpy(states[n] + 8, &hi, 8);
        stored0 = lo;
        stored1 = hi;
        if (next == -1) {
            ++n;
            current = m_end;
            break;
        }
        n += int(moved);
        fresh = moved;
        if (passed != -1) {
            if (fresh && (uint64_t(passed) >= limit || n == max)) {
                // The plain walk stops on the first change passed over.
                m_pendingAt = passed;
                m_pendingNext = next;
                current = passed;
                break;
            }
            fresh = false;
        }
        current = next;
    }
    if (n > 0)
        m_mark = positions[n - 1];
    m_current = current;
    memcpy(m_stored, &stored0, 8);
    memcpy(m_stored + 8, &stored1, 8);
    return n;
}

bool paSampleCursor::bufferSeek(int64_t position, uint8_t state[16]) {
    memset(state, 0, 16);
    if (m_bufferLength <= 0)
        return false;
    int64_t i = position - m_bufferFirst;
    if (i < 0)
        i = 0;
    if (i >= m_bufferLength)
        i = m_bufferLength - 1;
    state[0] = m_buffer[i];
    int64_t k = i + 1;
    while (k < m_bufferEnd && m_buffer[k] == m_buffer[i])
        ++k;
    m_bufferIndex = k;
    m_bufferDone = false;
    m_current = m_bufferFirst + k;
    m_mark = m_bufferFirst + i;
    return k < m_bufferEnd;
}

bool paSampleCursor::bufferNext(int64_t* position, uint8_t state[16]) {
    memset(state, 0, 16);
    if (m_bufferIndex >= m_bufferEnd) {
        if (m_bufferDone)
            return false;
        m_bufferDone = true;
        if (m_bufferEnd > 0)
            state[0] = m_buffer[m_bufferEnd - 1];
        m_mark = m_end;
        m_current = -1;
        if (position)
            *position = m_end;
        return true;
    }
    const int64_t i = m_bufferIndex;
    state[0] = m_buffer[i];
    int64_t k = i + 1;
    while (k < m_bufferEnd && m_buffer[k] == m_buffer[i])
        ++k;
    m_bufferIndex = k;
    m_mark = m_bufferFirst + i;
    m_current = m_bufferFirst + k;
    if (position)
        *position = m_mark;
    return true;
}

int64_t rangeStartPosition(const DecodeDataSetting* context) {
    const int sel = context->settingWords[0] & 0xF;
    return sel != 0 && sel < VQ_POS_COUNT ? int64_t(context->PositionTable[sel]) : 0;
}

int64_t rangeEndPosition(const DecodeDataSetting* context) {
    const int sel = (context->settingWords[0] >> 4) & 0xF;
    return sel != 0 && sel < VQ_POS_COUNT ? int64_t(context->PositionTable[sel])
                                          : int64_t(context->PositionTable[0]);
}

namespace {

// The markers' range in order; `none` ends it for an end selector of 0 or past the table.
void markerRange(const DecodeDataSetting* context, uint32_t selectors, int64_t none, int64_t* start,
                 int64_t* end) {
    const uint32_t from = selectors & 0xF, to = (selectors >> 4) & 0xF;
    int64_t s = from != 0 && from < VQ_POS_COUNT ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = to != 0 && to < VQ_POS_COUNT ? int64_t(context->PositionTable[to]) : none;
    if (e < s)
        std::swap(s, e);
    *start = s;
    *end = e;
}

} // namespace

void selectorRange(const DecodeDataSetting* context, uint32_t selectors, int64_t* start, int64_t* end) {
    markerRange(context, selectors, int64_t(context->PositionTable[0]), start, end);
}

void selectorRangeToLastSample(const DecodeDataSetting* context, uint32_t selectors, int64_t* start,
                               int64_t* end) {
    markerRange(context, selectors, int64_t(context->PositionTable[0]) - 1, start, end);
}

int32_t progressWord(const DecodeDataSetting* context) {
    return __atomic_load_n(&context->progress, __ATOMIC_RELAXED);
}

void setProgressWord(DecodeDataSetting* context, int32_t value) {
    // Only the decode thread writes the word, so a load and a store suffice.
    if (value > VQ_PROGRESS_MAX)
        value = VQ_PROGRESS_MAX;
    if (value > __atomic_load_n(&context->progress, __ATOMIC_RELAXED))
        __atomic_store_n(&context->progress, value, __ATOMIC_RELAXED);
}

void finishProgress(DecodeDataSetting* context) {
    if (!abortRequested(context))
        setProgressWord(context, VQ_PROGRESS_MAX);
}

bool updateProgress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t position, int pass) {
    if (abortRequested(context) || start == end)
        return false;
    const __int128 value = __int128(500) * pass + __int128(500) * (position - start) / (end - start);
    if (value > progressWord(context) && value <= VQ_PROGRESS_MAX)
        setProgressWord(context, int32_t(value));
    return true;
}

paProgress::paProgress(DecodeDataSetting* context, int64_t start, int64_t end, int pass)
    : m_context(context), m_abort(context ? context->abortFlag : nullptr), m_start(start), m_end(end),
      m_pass(pass), m_next(INT64_MIN) {}

bool paProgress::slowUpdate(int64_t position) {
    if (!updateProgress(m_context, m_start, m_end, position, m_pass))
        return false;
    // The value at `position` is v; the next one is reached where
    // 500 * (x - start) / (end - start) first equals v - 500 * pass + 1.
    const __int128 span = __int128(m_end) - m_start;
    const __int128 v = __int128(500) * (position - m_start) / span;
    const __int128 next = m_start + ((v + 1) * span + 499) / 500;
    m_next = next > INT64_MAX ? INT64_MAX : int64_t(next);
    if (m_next <= position)
        m_next = position + 1;
    return true;
}

namespace {

// estimateBitPeriod's body; distances below `minDistance` are not counted,
// and each counted distance goes into `histogram` when one is given.
double bitPeriodOf(paSampleCursor* cursor, int channel, int64_t rate, int64_t minDistance,
                   std::map<int64_t, int64_t>* histogram) {
    if (!cursor || !cursor->context() || channel < 0 || channel >= 128)
        return 0;
    const int64_t sampleRate = cursor->context()->sampleRate;
    // Nothing to measure with: a settings error for the caller, not a division by 0.
    if (sampleRate <= 0 || rate <= 0)
        return 0;
    // A rate above the sample rate gives t = 0: every distance counts and a
    // cluster takes only its own distance.
    const int64_t t = sampleRate / rate;
    int64_t budget = sampleRate / 8192;
    if (budget < 0x3000)
        budget = 0x3000;

    struct Cluster {
        int64_t sum;
        int64_t count;
    };
    std::vector<Cluster> clusters;
    std::vector<int64_t> seeds; // the distance that opened each cluster
    // Seeds by distance, built once there are too many to scan: a noisy
    // line opens thousands.
    constexpr size_t kScanned = 32;
    std::map<int64_t, size_t> bySeed;
    int64_t counted = 0;
    const int64_t start = cursor->rangeStart();
    uint8_t state[16];
    const auto levelOf = [channel](const uint8_t* s) { return (s[channel / 8] >> (channel % 8)) & 1; };
    if (cursor->seek(start, state)) {
        int level = levelOf(state);
        int64_t last = start;
        constexpr int kBatch = 64;
        int64_t positions[kBatch];
        uint8_t states[kBatch][16];
        // An abort ends the measuring too (once a batch's worth of changes);
        // the caller's walk then sees it and stops.
        int64_t read = 0;
        bool more = true;
        while (budget > 0 && more) {
            const int got = cursor->nextChanges(positions, states, kBatch);
            more = got == kBatch;
            if ((read += got) >= 256) {
                read = 0;
                if (abortRequested(cursor->context()))
                    break;
            }
            for (int k = 0; k < got && budget > 0; ++k) {
                const int now = levelOf(states[k]);
                if (now == level)
                    continue; // another watched channel, or the end reported again
                level = now;
                --budget;
                const int64_t position = positions[k];
                const int64_t d = position - last;
                last = position;
                if (d < t || d <= 0 || d < minDistance)
                    continue;
                ++counted;
                if (histogram)
                    ++(*histogram)[d];
                // The cluster opened first among those within t of d takes it.
                size_t first = clusters.size();
                if (clusters.size() <= kScanned) {
                    for (size_t i = 0; i < seeds.size(); ++i)
                        if (seeds[i] - t <= d && d <= seeds[i] + t) {
                            first = i;
                            break;
                        }
                } else {
                    // Seeds lie more than t apart, so at most two are within t of d.
                    for (auto it = bySeed.lower_bound(d - t); it != bySeed.end() && it->first <= d + t; ++it)
                        if (it->second < first)
                            first = it->second;
                }
                if (first == clusters.size()) {
                    seeds.push_back(d);
                    clusters.push_back({d, 1});
                    if (clusters.size() > kScanned) {
                        if (bySeed.empty())
                            for (size_t i = 0; i + 1 < seeds.size(); ++i)
                                bySeed.emplace(seeds[i], i);
                        bySeed.emplace(d, clusters.size() - 1);
                    }
                } else {
                    clusters[first].sum += d;
                    ++clusters[first].count;
                }
            }
        }
    }
    cursor->seek(start, state);
    if (counted < 2)
        return 0;

    int64_t reference = 0;
    for (size_t i = 1; i < clusters.size(); ++i)
        reference += clusters[i].count;
    double result = double(clusters[0].sum) / double(clusters[0].count);
    bool found = false;
    for (const Cluster& c : clusters) {
        const double mean = double(c.sum) / double(c.count);
        if (mean > 3.0 && c.count * 100 > reference && (!found || mean < result)) {
            result = mean;
            found = true;
        }
    }
    return result;
}

} // namespace

double estimateBitPeriod(paSampleCursor* cursor, int channel, int64_t rate) {
    return bitPeriodOf(cursor, channel, rate, 1, nullptr);
}

uint32_t estimateBitPeriodRounded(paSampleCursor* cursor, int channel, int64_t divisor) {
    std::map<int64_t, int64_t> histogram;
    const double mean = bitPeriodOf(cursor, channel, divisor, 3, &histogram);
    if (mean <= 0)
        return 0;
    __int128 sum = 0;
    int64_t count = 0;
    for (const auto& [d, n] : histogram) {
        if (double(d) > 0.7 * mean && double(d) < 1.3 * mean) {
            sum += __int128(d) * n;
            count += n;
        }
    }
    if (count == 0)
        return 0;
    const __int128 rounded = (2 * sum + count) / (2 * __int128(count));
    return rounded > UINT32_MAX ? UINT32_MAX : uint32_t(rounded);
}

double estimateBitPeriodAtSampleRate(paSampleCursor* cursor, int channel) {
    if (!cursor || !cursor->context())
        return 0;
    return estimateBitPeriod(cursor, channel, cursor->context()->sampleRate);
}

int32_t paSampleCursor::labelColour() const {
    return m_context ? m_context->colourIndex : 0;
}
