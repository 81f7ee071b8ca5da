#include "plugins/usb_pd/VkUSB_PD.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/usb_pd/UsbPdCodes.h"
#include "plugins/usb_pd/UsbPdSettings.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace usb_pd;

namespace {

constexpr int kPdBatch = 1024;
// Counts of zeros and ones that complete a preamble, and that keep a
// fallback for a preamble that lost its first bits (strict, lenient).
constexpr uint32_t kPreambleFull[2] = {16, 32};
constexpr uint32_t kPreambleFallback[2] = {15, 31};

uint32_t pdReverseBits32(uint32_t v) {
    v = (v >> 1 & 0x55555555u) | (v & 0x55555555u) << 1;
    v = (v >> 2 & 0x33333333u) | (v & 0x33333333u) << 2;
    v = (v >> 4 & 0x0F0F0F0Fu) | (v & 0x0F0F0F0Fu) << 4;
    v = (v >> 8 & 0x00FF00FFu) | (v & 0x00FF00FFu) << 8;
    return v >> 16 | v << 16;
}

inline void pdPushBitStart(PdLineState& s, int64_t position) {
    s.starts[s.startCount++ & 31] = position;
}

// The start of the bit 20 bits back: before 20 since the search began, the
// one the search began with.
inline int64_t pdOrderedSetStart(const PdLineState& s) {
    return s.startCount >= 20 ? s.starts[(s.startCount - 20) & 31] : s.orderedSetStart;
}

// The start of the bit 5 bits back, or of the first since the search began;
// the line's last edge when there is none.
inline int64_t pdEopStart(const PdLineState& s) {
    const uint64_t n = s.startCount;
    return n ? s.starts[(n - (n < 5 ? n : 5)) & 31] : s.prevEdge;
}

// The limits of a bit period ui > 0, in samples: d * 10 < ui is d < shortest,
// d * 1000 against 785, 1510 and 1420 thousandths is d against the others.
struct PdLimits {
    int64_t shortest, atLeast, wholeMost, secondMost;
    explicit PdLimits(int64_t ui)
        : shortest((ui + 9) / 10), atLeast((785 * ui + 999) / 1000), wholeMost(1510 * ui / 1000),
          secondMost(1420 * ui / 1000) {}
};

// The line moves and the other does not (a mask of 0 leaves it aside): with
// both in one byte, one test.
template <bool kOneByte> struct PdLevels {
    const uint8_t (*states)[16];
    int byteL, byteO;
    uint8_t maskL, maskO, wantO, both, want;
    PdLevels(const uint8_t (*st)[16], int bl, uint8_t ml, int bo, uint8_t mo, uint8_t levelO, uint8_t level)
        : states(st), byteL(bl), byteO(bo), maskL(ml), maskO(mo), wantO(levelO ? mo : 0),
          both(kOneByte ? uint8_t(ml | mo) : ml),
          want(uint8_t((level ? 0 : ml) | (kOneByte && levelO ? mo : 0))) {}
    bool edge(int i) const {
        return (states[i][byteL] & both) == want && (kOneByte || (states[i][byteO] & maskO) == wantO);
    }
    void flip() { want ^= maskL; }
    uint8_t level() const { return (want & maskL) ? 0 : 1; }
};

// The bits that eight changes end, by which of them are first halves (bits
// 0..7) and whether the first is a second half (bit 8): their values, the
// first in the highest bit, and their count.
struct PdBitsOfHalves {
    uint8_t value[512], count[512];
    constexpr PdBitsOfHalves() : value(), count() {
        for (uint32_t x = 0; x < 512; ++x) {
            const uint32_t seconds = (x << 1 | x >> 8) & 0xFF;
            uint32_t v = 0, n = 0;
            for (int j = 0; j < 8; ++j)
                if (!(x >> j & 1)) {
                    v = v << 1 | (seconds >> j & 1);
                    ++n;
                }
            value[x] = uint8_t(v);
            count[x] = uint8_t(n);
        }
    }
};
constexpr PdBitsOfHalves kPdBitsOfHalves;

// Five bits reversed: a symbol's first bit is its lowest.
struct PdReversed5 {
    uint8_t of[32];
    constexpr PdReversed5() : of() {
        for (uint32_t v = 0; v < 32; ++v)
            of[v] = uint8_t((v & 1) << 4 | (v & 2) << 2 | (v & 4) | (v & 8) >> 2 | (v & 16) >> 4);
    }
};
constexpr PdReversed5 kPdReversed5;

// The CRC-32 register (0x04C11DB7, first bit the highest) after a byte
// whose first bit is its highest, by the register's top byte xor the byte;
// and bytes reversed.
struct PdCrcTable {
    uint32_t next[256];
    uint8_t reversed[256];
    constexpr PdCrcTable() : next(), reversed() {
        for (uint32_t x = 0; x < 256; ++x) {
            uint32_t c = x << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? c << 1 ^ 0x04C11DB7u : c << 1;
            next[x] = c;
            uint32_t r = 0;
            for (int k = 0; k < 8; ++k)
                r |= (x >> k & 1u) << (7 - k);
            reversed[x] = uint8_t(r);
        }
    }
};
constexpr PdCrcTable kPdCrcTable;

inline int pdCount16(uint32_t x) {
    x = x - (x >> 1 & 0x5555u);
    x = (x & 0x3333u) + (x >> 2 & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x + (x >> 8)) & 0x1Fu);
}

#if defined(__SSE2__)
// Sixteen changes from at[i] on, sorted at once: bit k of each mask for
// change i + k. `edge`: the line moved there and the other did not;
// `badSpan`: its interval lies outside [shortest, wholeMost]; `half`: it is
// below atLeast; `badWhole`: with the interval before it, outside
// [atLeast, secondMost]. Times count from the line's last edge in 32 bits,
// which the caller has checked; `beforeRel` is the edge before that one.
struct PdClasses {
    uint32_t edge, badSpan, half, badWhole;
};

// The run's constants for pdClassify16, set up once.
struct PdVectors {
    __m128i bias, shortest, atLeast, spanD, spanW, both, maskO, wantO, flip;
    // The levels wanted at an even and an odd change from the chunk's first.
    __m128i want;
    PdVectors(const PdLimits& lim, uint8_t both8, uint8_t maskL, uint8_t maskO8, uint8_t wantO8,
              uint8_t want8)
        : bias(_mm_set1_epi32(int32_t(0x80000000u))), shortest(_mm_set1_epi32(int32_t(lim.shortest))),
          atLeast(_mm_set1_epi32(int32_t(lim.atLeast))),
          spanD(_mm_set1_epi32(int32_t(uint32_t(lim.wholeMost - lim.shortest) ^ 0x80000000u))),
          spanW(_mm_set1_epi32(int32_t(uint32_t(lim.secondMost - lim.atLeast) ^ 0x80000000u))),
          both(bytes(both8)), maskO(bytes(maskO8)), wantO(bytes(wantO8)), flip(bytes(maskL)),
          want(_mm_set1_epi32(int32_t((want8 | uint32_t(uint8_t(want8 ^ maskL)) << 8) * 0x10001u))) {}
    // A byte in every lane, from a register: a byte broadcast through
    // memory would stall on its store.
    static __m128i bytes(uint8_t b) { return _mm_set1_epi32(int32_t(b * 0x01010101u)); }
};

template <bool kOneByte>
inline PdClasses pdClassify16(const int64_t* at, const uint8_t (*states)[16], int i, int byteL, int byteO,
                              const PdVectors& v, int64_t base, int32_t beforeRel) {
    PdClasses c;
    // The line flips at every change it takes: the levels wanted alternate.
    uint64_t lo = 0, hi = 0;
    for (int k = 0; k < 8; ++k) {
        lo |= uint64_t(states[i + k][byteL]) << (8 * k);
        hi |= uint64_t(states[i + 8 + k][byteL]) << (8 * k);
    }
    __m128i x = _mm_and_si128(_mm_set_epi64x(int64_t(hi), int64_t(lo)), v.both);
    c.edge = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(x, v.want)));
    if (!kOneByte) {
        lo = hi = 0;
        for (int k = 0; k < 8; ++k) {
            lo |= uint64_t(states[i + k][byteO]) << (8 * k);
            hi |= uint64_t(states[i + 8 + k][byteO]) << (8 * k);
        }
        x = _mm_and_si128(_mm_set_epi64x(int64_t(hi), int64_t(lo)), v.maskO);
        c.edge &= uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(x, v.wantO)));
    }
    const __m128i b = _mm_set1_epi64x(base);
    const auto rel4 = [&](int k) {
        const __m128i a0 = _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + k)), b);
        const __m128i a1 =
            _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + k + 2)), b);
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a0), _mm_castsi128_ps(a1), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    const __m128i r[5] = {_mm_set_epi32(0, beforeRel, 0, 0), rel4(0), rel4(4), rel4(8), rel4(12)};
    __m128i badSpan[4], half[4], badWhole[4];
    for (int q = 0; q < 4; ++q) {
        const __m128i cur = r[q + 1], prev = r[q];
        const __m128i d = _mm_sub_epi32(cur, _mm_or_si128(_mm_slli_si128(cur, 4), _mm_srli_si128(prev, 12)));
        const __m128i whole =
            _mm_sub_epi32(cur, _mm_or_si128(_mm_slli_si128(cur, 8), _mm_srli_si128(prev, 8)));
        // Unsigned ranges as signed compares.
        badSpan[q] = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(d, v.shortest), v.bias), v.spanD);
        half[q] = _mm_cmpgt_epi32(v.atLeast, d);
        badWhole[q] = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(whole, v.atLeast), v.bias), v.spanW);
    }
    const auto bitsOf = [](const __m128i* m) {
        return uint32_t(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_packs_epi32(m[0], m[1]), _mm_packs_epi32(m[2], m[3]))));
    };
    c.badSpan = bitsOf(badSpan);
    c.half = bitsOf(half);
    c.badWhole = bitsOf(badWhole);
    return c;
}
#endif

// The line as the handler leaves it after a field run's changes from
// `start` to i, `taken` bits in `bits` (the last in bit 0). Out of line and
// by value: the run's locals stay in registers.
__attribute__((noinline)) void pdFieldWriteBack(PdLineState& s, const int64_t* at, int i, int start,
                                                int64_t startEdge, int64_t prevEdge, int64_t before,
                                                uint64_t second, uint64_t bits, int taken, uint8_t level,
                                                uint64_t started) {
    s.lastInterval = prevEdge - (i - start > 1 ? at[i - 2] : startEdge);
    s.curEdge = s.lastEdgeSeen = s.prevEdge = prevEdge;
    s.level = s.prevLevel = level;
    // The last half taken: this run's last change, or the one before
    // the last 1's second half, bits after it being 0s of a change each.
    if (second) {
        s.firstHalf = prevEdge - before;
        s.lastResult = 2;
    } else {
        if (bits) {
            const int k = i - 2 - __builtin_ctzll(bits);
            if (k >= start)
                s.firstHalf = at[k] - (k > start ? at[k - 1] : startEdge);
        }
        s.lastResult = int(bits & 1);
    }
    uint32_t symbol = s.symbol, value = s.value;
    int symbolBits = s.symbolBits, nibbles = s.nibbles;
    bool invalid = s.invalidSymbol;
    // A symbol's bits at a time, the first taken the highest in `bits`.
    for (int k = taken; k > 0;) {
        const int r = 5 - symbolBits < k ? 5 - symbolBits : k;
        k -= r;
        const uint32_t v = uint32_t(bits >> k) & ((1u << r) - 1);
        symbol |= uint32_t(kPdReversed5.of[v] >> (5 - r)) << symbolBits;
        symbolBits += r;
        if (symbolBits == 5) {
            uint8_t nibble = kNibbleOfSymbol[symbol & 31];
            invalid |= nibble == 0xFF;
            nibble = nibble == 0xFF ? 0 : nibble;
            value |= uint32_t(nibble) << (4 * nibbles);
            ++nibbles;
            symbol = 0;
            symbolBits = 0;
        }
    }
    s.symbol = symbol;
    s.symbolBits = symbolBits;
    s.value = value;
    s.nibbles = nibbles;
    s.invalidSymbol = invalid;
    s.startCount = started;
}

// A line that pdFieldRun may take on.
inline bool pdInField(const PdLineState& s) {
    return s.ui > 0 && s.stage >= PdLineState::Header && s.stage <= PdLineState::Eop && !s.resync && !s.restart &&
           s.lastResult <= 2;
}

// The bits a field run may take before the field's last one: a data
// symbol has 5, a field 4 nibbles (an extended message's byte 2), the EOP
// is one symbol.
inline int pdFieldRoom(const PdLineState& s) {
    const int needed = s.stage == PdLineState::Payload && s.extended ? 2
                       : s.stage == PdLineState::Eop                 ? 1
                                                                     : 4;
    const int left = needed - s.nibbles;
    return 5 * (left > 1 ? left : 1) - s.symbolBits - 1;
}

// A run of the common edges of a field on one line while the other stands
// still: bits and half bits inside a header, payload, CRC or EOP, also the
// bit that ends a field but the EOP, with no error or glitch pending. The
// bits go into one word and become symbols at a field's end and the run's.
// Changes the line as the line handler would; returns the first change it
// left to the handler.
template <bool kOneByte, typename EndField>
__attribute__((noinline)) int pdFieldRun(PdLineState& s, const int64_t* at, const uint8_t (*states)[16], int i,
                                         int n, int byteL, uint8_t maskL, int byteO, uint8_t maskO,
                                         uint8_t levelO, const EndField& endField) {
    const PdLimits lim(s.ui);
    const int64_t atLeast = lim.atLeast, wholeMost = lim.wholeMost, secondMost = lim.secondMost,
                  shortest = lim.shortest;
    // The EOP keeps its bit starts.
    bool eop = s.stage == PdLineState::Eop;
    int64_t* const ring = s.starts;
    uint64_t started = s.startCount;
    // The bit that completes a field's last symbol the run takes too, and
    // endField makes the field's items and goes on to the next stage; the
    // EOP's is the handler's.
    int room = pdFieldRoom(s);
    // d within [shortest, wholeMost], and in a 1's second half the whole
    // bit within [atLeast, secondMost]: each one unsigned test.
    const uint64_t spanD = uint64_t(wholeMost - shortest), spanWhole = uint64_t(secondMost - atLeast);
    // In a 1's second half the whole bit runs from the edge before the last:
    // from `before`, which the first change takes from the half at hand.
    int64_t startEdge = s.prevEdge;
    int64_t prevEdge = startEdge, before = startEdge - s.firstHalf;
    uint64_t second = s.lastResult == 2;
    // The bits taken, the last in bit 0.
    uint64_t bits = 0;
    int spare = room;
    PdLevels<kOneByte> lv(states, byteL, maskL, byteO, maskO, levelO, s.level);
    int start = i;
    bool ended = false;
#if defined(__SSE2__)
    // Sixteen changes at a time while their times fit in 32 bits from the
    // line's last edge; what is left goes one by one below.
    PdVectors v(lim, lv.both, lv.maskL, lv.maskO, lv.wantO, lv.want);
    while (s.ui < (int64_t(1) << 28) && i + 16 <= kPdBatch && i < n) {
        const int last = n - i > 16 ? i + 15 : n - 1;
        const int64_t beforeRel = before - prevEdge;
        if (at[last] - prevEdge > INT32_MAX || (second && (beforeRel < -(1 << 30) || beforeRel > (1 << 30))))
            break;
        const PdClasses c =
            pdClassify16<kOneByte>(at, states, i, byteL, byteO, v, prevEdge, second ? int32_t(beforeRel) : 0);
        // Which changes end a bit: in a run of halves from a fresh start the
        // first halves are every other one, found by the carry of an add
        // that clears the runs starting at even changes.
        const uint32_t h = c.half & ~uint32_t(second);
        const uint32_t runStarts = h & ~(h << 1);
        const uint32_t oddRuns = (h + (runStarts & 0x5555u)) & h;
        const uint32_t firsts = ((h ^ oddRuns) & 0x5555u) | (oddRuns & 0xAAAAu);
        const uint32_t seconds = firsts << 1 | uint32_t(second);
        const uint32_t done = ~firsts & 0xFFFFu;
        uint32_t fail = ~c.edge | c.badSpan | (seconds & c.badWhole);
        if (n - i < 16)
            fail |= ~0u << (n - i);
        uint32_t fieldEnd = 0;
        if (spare < 16) {
            // The bit after the last one the field has room for.
            uint32_t m = done;
            for (int k = spare; k > 0 && m; --k)
                m &= m - 1;
            fieldEnd = m & (0 - m);
        }
        fail &= 0xFFFFu;
        const bool endsHere = !eop && fieldEnd && !(fail & (fieldEnd | (fieldEnd - 1)));
        if (!endsHere)
            fail |= fieldEnd;
        const int stop = endsHere ? __builtin_ctz(fieldEnd) + 1 : fail ? __builtin_ctz(fail) : 16;
        const uint32_t taken = (1u << stop) - 1;
        // The bits of both halves of the chunk, less those past the stop.
        const uint32_t low = (firsts & 0xFFu) | uint32_t(second) << 8;
        const uint32_t high = (firsts >> 8 & 0xFFu) | (firsts >> 7 & 1u) << 8;
        const int excess = pdCount16(done & ~taken);
        const int count = kPdBitsOfHalves.count[low] + kPdBitsOfHalves.count[high] - excess;
        const uint64_t chunkBits = (uint64_t(kPdBitsOfHalves.value[low]) << kPdBitsOfHalves.count[high] |
                                    kPdBitsOfHalves.value[high]) >>
                                   excess;
        bits = bits << count | chunkBits;
        spare -= count;
        if (eop)
            for (uint32_t m = ~seconds & taken; m; m &= m - 1) {
                const int j = __builtin_ctz(m);
                ring[started++ & 31] = j ? at[i + j - 1] : prevEdge;
            }
        if (stop) {
            i += stop;
            before = stop > 1 ? at[i - 2] : prevEdge;
            prevEdge = at[i - 1];
            if (stop & 1) {
                lv.flip();
                v.want = _mm_xor_si128(v.want, v.flip);
            }
        }
        second = seconds >> stop & 1;
        if (endsHere) {
            pdFieldWriteBack(s, at, i, start, startEdge, prevEdge, before, second, bits, room - spare,
                             lv.level(), started);
            endField();
            start = i;
            startEdge = prevEdge;
            bits = 0;
            if (!pdInField(s))
                return i;
            eop = s.stage == PdLineState::Eop;
            room = spare = pdFieldRoom(s);
            continue;
        }
        if (stop < 16) {
            ended = true;
            break;
        }
    }
#endif
    for (; !ended && i < n; ++i) {
        // The data choose between a whole 0, half a 1 and the rest of a 1,
        // at random: each test is made for both cases and the one that
        // holds picked by masks, so the only chain from change to change
        // is whether a 1's second half is due.
        const int64_t t = at[i];
        const int64_t d = t - prevEdge, whole = t - before;
        const uint64_t fits = uint64_t(uint64_t(d - shortest) <= spanD) &
                              (uint64_t(uint64_t(whole - atLeast) <= spanWhole) | (second ^ 1));
        const uint64_t halfNow = d < atLeast;
        const uint64_t done = second | (halfNow ^ 1);
        if (uint64_t(!lv.edge(i)) | (fits ^ 1) | (done & uint64_t(spare <= 0)))
            break;
        spare -= int(done);
        if (eop) {
            ring[started & 31] = prevEdge;
            started += second ^ 1;
        }
        bits += bits & (0 - done);
        bits |= second;
        second = (second ^ 1) & halfNow;
        before = prevEdge;
        prevEdge = t;
        lv.flip();
    }
    if (i != start)
        pdFieldWriteBack(s, at, i, start, startEdge, prevEdge, before, second, bits, room - spare, lv.level(),
                         started);
    return i;
}

// The K-codes, as a set of 5-bit values.
constexpr uint32_t kPdKCodeSet = 1u << kSync1 | 1u << kSync2 | 1u << kSync3 | 1u << kRst1 | 1u << kRst2;

// The K-codes among two 5-bit symbols, by their 10 bits: a 20-bit window
// counts in two looks.
struct PdKCodePairs {
    uint8_t count[1024];
    constexpr PdKCodePairs() : count() {
        for (uint32_t v = 0; v < 1024; ++v)
            count[v] = uint8_t(((kPdKCodeSet >> (v & 31)) & 1) + ((kPdKCodeSet >> (v >> 5)) & 1));
    }
};
constexpr PdKCodePairs kPdKCodePairs;

// The preamble's period once `counted` bits (an even count: the last one a
// 1, ending at `at`) are in: over the bits but the first, which a sender
// often cuts short, and between edges of one direction, so that a duty
// distortion cancels: to the last bit's end when that lies an even number of
// edges after the first bit's end (counts 2, 6, 10, ...), else to its middle.
// `prevEdge` is the edge before the last one.
inline int64_t pdRefinedPeriod(const PdLineState& s, int64_t prevEdge, int64_t at, uint32_t counted) {
    if (counted % 4 == 2)
        return (at - s.firstBitEnd) / int64_t(counted - 1);
    return 2 * (prevEdge - s.firstBitEnd) / (2 * int64_t(counted) - 3);
}

// A run of the common edges of a preamble and an ordered set on one line
// while the other stands still: in the preamble a half bit, or the bit the
// alternation expects that does not complete the preamble (also the one
// that keeps a fallback, and those after it); in the ordered set a bit that
// finishes no K-code (strict) or leaves a window that matches no ordered
// set (lenient). Changes the line as the line handler would; returns the
// first change it left to the handler.
enum PdSearch { kPdPreamble, kPdStrictSet, kPdLenientSet };

// A lenient window of three K-codes or more that matches an ordered set:
// only then the handler's, which without a match would only slide on.
__attribute__((noinline)) bool pdWindowMatches(uint32_t window) {
    const uint8_t k[4] = {uint8_t(window & 31), uint8_t(window >> 5 & 31), uint8_t(window >> 10 & 31),
                          uint8_t(window >> 15 & 31)};
    return classifyOrderedSet(k) != kNoOrderedSet;
}

template <bool kOneByte, int kSearch>
__attribute__((noinline)) int pdSearchRun(PdLineState& s, const int64_t* at, const uint8_t (*states)[16], int i,
                                          int n, int byteL, uint8_t maskL, int byteO, uint8_t maskO,
                                          uint8_t levelO, int64_t rate, uint32_t full, uint32_t fallback) {
    constexpr bool preamble = kSearch == kPdPreamble, strictMode = kSearch == kPdStrictSet;
    int64_t prevEdge = s.prevEdge, firstHalf = s.firstHalf, interval = s.lastInterval, period = s.period;
    int lastResult = s.lastResult, symbolBits = s.symbolBits, windowBits = s.windowBits;
    uint32_t zeros = s.zeros, ones = s.ones, symbol = s.symbol, window20 = s.window20;
    uint8_t expect = s.expect;
    bool haveFallback = s.haveFallback;
    int64_t fallbackAt = s.fallbackAt, fallbackPeriod = s.fallbackPeriod;
    uint32_t sinceBits = s.bitsSinceFallback, sinceCount = s.sinceFallbackCount;
    // Longer than this is idle: d * 100000 > rate.
    const int64_t idleFrom = rate / 100000;
    const int64_t ui = preamble ? period : s.ui;
    if (ui <= 0)
        return i; // no bit can be timed: the handler takes the edge
    PdLimits lim(ui);
    PdLevels<kOneByte> lv(states, byteL, maskL, byteO, maskO, levelO, s.level);
    int64_t* const ring = s.starts;
    uint64_t started = s.startCount;
    const int start = i;
    for (; i < n; ++i) {
        if (!lv.edge(i))
            break;
        const int64_t d = at[i] - prevEdge;
        if (d < lim.shortest || d > idleFrom)
            break;
        int bit;
        if (lastResult == 2) {
            const int64_t whole = d + firstHalf;
            if (whole < lim.atLeast || whole > lim.secondMost)
                break;
            bit = 1;
        } else {
            if (d > lim.wholeMost)
                break;
            bit = d < lim.atLeast ? 2 : 0;
        }
        if (bit < 2) {
            if (preamble) {
                if (bit != expect)
                    break;
                const uint32_t z = zeros + (bit ^ 1), o1 = ones + uint32_t(bit);
                if (z == o1 && z == full)
                    break;
                zeros = z;
                ones = o1;
                expect ^= 1;
                if (haveFallback) {
                    sinceBits |= uint32_t(bit) << sinceCount;
                    ++sinceCount;
                }
                const uint32_t counted = z + o1;
                if (counted == 2 || (counted & 7) == 0) {
                    period = pdRefinedPeriod(s, prevEdge, at[i], counted);
                    if (period > 0)
                        lim = PdLimits(period);
                }
                if (z == o1 && z == fallback) {
                    // Kept in case the preamble lost its first bits.
                    haveFallback = true;
                    fallbackAt = at[i];
                    fallbackPeriod = period;
                    sinceBits = sinceCount = 0;
                }
            } else if (strictMode) {
                if (symbolBits == 4)
                    break;
                symbol |= uint32_t(bit) << symbolBits++;
            } else {
                const uint32_t window = (window20 >> 1) | uint32_t(bit) << 19;
                if (windowBits + 1 >= 20 &&
                    kPdKCodePairs.count[window & 1023] + kPdKCodePairs.count[window >> 10] >= 3 &&
                    pdWindowMatches(window))
                    break;
                window20 = window;
                ++windowBits;
            }
        }
        ring[started & 31] = prevEdge;
        started += bit != 1;
        firstHalf = bit == 2 ? d : firstHalf;
        lastResult = bit;
        interval = d;
        prevEdge = at[i];
        lv.flip();
        if (period <= 0 && preamble) {
            ++i;
            break;
        }
    }
    if (i != start) {
        s.startCount = started;
        s.curEdge = s.lastEdgeSeen = s.prevEdge = prevEdge;
        s.level = s.prevLevel = lv.level();
        s.lastInterval = interval;
        s.firstHalf = firstHalf;
        s.lastResult = lastResult;
        s.period = period;
        s.zeros = zeros;
        s.ones = ones;
        s.expect = expect;
        if (haveFallback && !s.haveFallback)
            s.fallbackStart = s.start;
        s.haveFallback = haveFallback;
        s.fallbackAt = fallbackAt;
        s.fallbackPeriod = fallbackPeriod;
        s.bitsSinceFallback = sinceBits;
        s.sinceFallbackCount = sinceCount;
        s.symbol = symbol;
        s.symbolBits = symbolBits;
        s.window20 = window20;
        s.windowBits = windowBits;
    }
    return i;
}

// A line that pdSearchRun may take on.
inline bool pdInSearch(const PdLineState& s) {
    return s.stage <= PdLineState::OrderedSet && !s.resync && s.lastResult <= 2 &&
           (s.stage != PdLineState::Preamble || s.candidate);
}

bool pdIsKind(uint32_t code, uint32_t flag) {
    return (code & flag) != 0;
}

const char* pdSampleRateErrorText() {
    return "USB PD: the sample rate is 0, so no bit can be timed. Set the capture's sample rate and "
           "decode again.";
}

} // namespace

VkUSB_PD::VkUSB_PD() {
    initHeaderFields(headerFields);
    for (int l = 0; l < 2; ++l)
        resetLine(l);
}

VkUSB_PD::~VkUSB_PD() {
    bitRates.release();
    for (int l = 0; l < 2; ++l) {
        m_pendingCodes[l].release();
        m_pendingPositions[l].release();
    }
}

void VkUSB_PD::decode(DecodeDataSetting* context) {
    rateMissing = false;
    bitRates.reset();
    int64_t start = 0, end = 0;
    selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFFu, &start, &end);
    if (context->sampleRate <= 0) {
        rateMissing = true;
        vqplugin::showDecodeMessage("USB PD", pdSampleRateErrorText());
    } else if (pass(context)) {
        return;
    }
    // Nothing found: one idle item at the range start.
    resetArrays();
    if (abortRequested(context))
        return;
    addItem(start, kCodeIdle);
}

bool VkUSB_PD::pass(DecodeDataSetting* context) {
    context->settingsFlags |= kFlagDecoded;
    resetArrays();
    bitRates.reset();
    const UsbPdSettings settings(context);
    strict = settings.strict();
    m_channel[0] = int(settings.cc1Channel());
    m_channel[1] = int(settings.cc2Channel());
    m_sampleRate = context->sampleRate;
    if (m_sampleRate <= 0)
        return false;
    m_tick = 1000000000000 / m_sampleRate;
    if (m_tick <= 0)
        m_tick = 1;
    for (int l = 0; l < 2; ++l)
        if (m_channel[l] < 0 || m_channel[l] >= 128)
            return false;
    selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFFu, &rangeStart, &rangeEnd);

    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(m_channel[0]);
    cursor.addChannel(m_channel[1]);
    uint8_t state[16];
    memset(state, 0, sizeof state);
    const bool any = cursor.seek(rangeStart, state);
    const int64_t first = rangeStart;
    const int byte0 = m_channel[0] >> 3, byte1 = m_channel[1] >> 3;
    const uint8_t mask0 = uint8_t(1u << (m_channel[0] & 7)), mask1 = uint8_t(1u << (m_channel[1] & 7));
    for (int l = 0; l < 2; ++l) {
        resetLine(l);
        m_pendingCodes[l].reset();
        m_pendingPositions[l].reset();
        m_state[l].curEdge = m_state[l].prevEdge = first;
        m_lastCode[l] = kCodeIdle;
    }
    m_state[0].prevLevel = m_state[0].level = (state[byte0] & mask0) ? 1 : 0;
    m_state[1].prevLevel = m_state[1].level = (state[byte1] & mask1) ? 1 : 0;
    if (!any)
        return false;

    paProgress progress(context, rangeStart, rangeEnd, 0);
    // Cleared: the field run sorts sixteen changes at a time and drops those
    // past a batch's end, which it reads all the same.
    std::vector<int64_t> atBuffer(kPdBatch);
    std::vector<std::array<uint8_t, 16>> stateBuffer(kPdBatch);
    int64_t* const at = atBuffer.data();
    uint8_t(*const states)[16] = reinterpret_cast<uint8_t(*)[16]>(stateBuffer.data());
    // Scalars, not an array: the levels stay in registers through the batch.
    uint8_t level0 = m_state[0].level, level1 = m_state[1].level;
    const uint32_t full = kPreambleFull[strict], fallback = kPreambleFallback[strict];
    // The search run made for the stage, the strictness and whether both lines share a byte.
    const auto searchRun = [&](auto oneByte, PdLineState& s, int i, int n, int byteL, uint8_t maskL, int byteO,
                               uint8_t maskO, uint8_t levelO) {
        constexpr bool kOne = decltype(oneByte)::value;
        const auto* st = states;
        if (s.stage == PdLineState::Preamble)
            return pdSearchRun<kOne, kPdPreamble>(s, at, st, i, n, byteL, maskL, byteO, maskO, levelO,
                                                  m_sampleRate, full, fallback);
        if (strict)
            return pdSearchRun<kOne, kPdStrictSet>(s, at, st, i, n, byteL, maskL, byteO, maskO, levelO,
                                                   m_sampleRate, full, fallback);
        return pdSearchRun<kOne, kPdLenientSet>(s, at, st, i, n, byteL, maskL, byteO, maskO, levelO,
                                                m_sampleRate, full, fallback);
    };
    // The common edges of a line from change i on, before n, while the other
    // line (byteO, maskO) stands at levelO, a mask of 0 leaving it aside;
    // the first change left to the line handler.
    const auto lineRun = [&](int line, int i, int n, int byteO, uint8_t maskO, uint8_t levelO) {
        PdLineState& s = m_state[line];
        const int byteL = line ? byte1 : byte0;
        const uint8_t maskL = line ? mask1 : mask0;
        const auto endField = [this, line] { takeFieldEnd(line); };
        if (pdInField(s))
            return byteL == byteO
                       ? pdFieldRun<true>(s, at, states, i, n, byteL, maskL, byteO, maskO, levelO, endField)
                       : pdFieldRun<false>(s, at, states, i, n, byteL, maskL, byteO, maskO, levelO, endField);
        if (pdInSearch(s))
            return byteL == byteO ? searchRun(std::true_type(), s, i, n, byteL, maskL, byteO, maskO, levelO)
                                  : searchRun(std::false_type(), s, i, n, byteL, maskL, byteO, maskO, levelO);
        return i;
    };
    for (;;) {
        const int n = cursor.nextChanges(at, states, kPdBatch);
        if (n <= 0)
            break;
        if (!progress.update(at[0]))
            return false;
        for (int i = 0; i < n; ++i) {
            // A packet runs on one line while the other stands still; where
            // the other moves alone, its own run goes on. A run that stopped
            // at its own line's edge would refuse it again: its state is the
            // one it stopped with.
            int stopped = -1;
            for (;;) {
                const bool move0 = ((states[i][byte0] & mask0) ? 1 : 0) != level0;
                const bool move1 = ((states[i][byte1] & mask1) ? 1 : 0) != level1;
                if (move0 == move1)
                    break;
                const int line = move0 ? 0 : 1;
                if (line == stopped)
                    break;
                const int next =
                    line ? lineRun(1, i, n, byte0, mask0, level0) : lineRun(0, i, n, byte1, mask1, level1);
                (line ? level1 : level0) = m_state[line].level;
                if (next == i)
                    break;
                i = next;
                stopped = line;
                if (i == n)
                    break;
            }
            if (i == n)
                break;
            // A run stopped at a line's edge that is none of its own, or
            // both lines move: this change's edge each, that alone.
            const uint8_t l0 = (states[i][byte0] & mask0) ? 1 : 0;
            const uint8_t l1 = (states[i][byte1] & mask1) ? 1 : 0;
            const bool both = l0 != level0 && l1 != level1;
            if (l0 != level0) {
                level0 = l0;
                if (!both || lineRun(0, i, i + 1, byte0, 0, 0) == i) {
                    m_state[0].curEdge = at[i];
                    m_state[0].level = l0;
                    onLineEdge(0);
                }
            }
            if (l1 != level1) {
                level1 = l1;
                if (!both || lineRun(1, i, i + 1, byte1, 0, 0) == i) {
                    m_state[1].curEdge = at[i];
                    m_state[1].level = l1;
                    onLineEdge(1);
                }
            }
            if (m_state[0].complete)
                commit(0);
            else if (m_state[1].complete)
                commit(1);
        }
    }
    const int64_t count = codes.count();
    return count == positions.count() && count != 0 && !codes.failed() && !positions.failed();
}

void VkUSB_PD::buildReport(DecodeDataSetting* context, int64_t items) {
    // A decode that found nothing leaves its one idle item and no report.
    if (items > 1)
        paBuildReport::buildReport(context, items);
}

void VkUSB_PD::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    buildReport(writer, context);
}

// --- pending items ---

void VkUSB_PD::pendCode(int line, uint32_t code) {
    m_pendingCodes[line].append(code);
    m_lastCode[line] = code;
}

void VkUSB_PD::pendPosition(int line, int64_t position) {
    m_pendingPositions[line].append(position);
}

int64_t VkUSB_PD::waitingBoundaries(int line) const {
    return m_pendingPositions[line].count() - m_pendingCodes[line].count();
}

void VkUSB_PD::pendMark(int line, uint32_t code, int64_t position) {
    // A zero-width carrier's boundary left behind would pair the mark with
    // the wrong start: one boundary waits at most.
    while (waitingBoundaries(line) > 1)
        m_pendingPositions[line].dropLast();
    if (waitingBoundaries(line) <= 0)
        pendPosition(line, position);
    pendCode(line, code);
}

void VkUSB_PD::commit(int line) {
    PdLineState& s = m_state[line];
    paCodeArray& pc = m_pendingCodes[line];
    paPositionArray& pp = m_pendingPositions[line];
    if (pc.count() > 0 && pp.count() > 0) {
        if (!s.resetSeen) {
            // The EOP item runs from its symbol's first bit to the packet's end.
            const int drop = pp.count() == pc.count() + 1 ? 2 : 3;
            for (int i = 0; i < drop && pp.count() > 0; ++i)
                pp.dropLast();
            pp.append(pdEopStart(s));
            pp.append(s.curEdge);
        }
        while (pp.count() > pc.count())
            pc.append(kCodeIdle);
        const int64_t n = pp.count();
        positions.appendEach(n, [&pp](int64_t i) { return pp.at(i); });
        codes.appendEach(n, [&pc](int64_t i) { return pc.at(i); });
    }
    for (int l = 0; l < 2; ++l) {
        m_pendingCodes[l].reset();
        m_pendingPositions[l].reset();
        const int64_t edge = m_state[l].curEdge;
        const uint8_t level = m_state[l].level;
        resetLine(l);
        // The line goes on from where it is: its next edge is timed from here.
        m_state[l].curEdge = m_state[l].prevEdge = edge;
        m_state[l].prevLevel = m_state[l].level = level;
        m_lastCode[l] = kCodeIdle;
    }
}

void VkUSB_PD::resetLine(int line) {
    // A copy of one kept fresh state: no temporary to clear first.
    static const PdLineState kFresh;
    m_state[line] = kFresh;
}

// --- bits ---

void VkUSB_PD::advanceEdge(int line) {
    PdLineState& s = m_state[line];
    s.lastInterval = s.curEdge - s.prevEdge;
    s.prevLevel = s.level;
    if (s.curEdge > s.prevEdge)
        s.prevEdge = s.curEdge;
}

void VkUSB_PD::pushBitStart(PdLineState& s, int64_t position) {
    pdPushBitStart(s, position);
}

int VkUSB_PD::classifyInterval(int line) {
    PdLineState& s = m_state[line];
    int64_t d = s.curEdge - s.prevEdge;
    const int64_t ui = s.ui > 0 ? s.ui : 1;
    int last = s.lastResult;
    if (d * 10 < ui) {
        if (last == 2) {
            s.savedHalf = s.firstHalf;
            s.halfSaved = true;
        }
        s.lastResult = 3;
        return 3;
    }
    if (last == 3 && s.halfSaved) {
        last = 2;
        s.firstHalf = s.savedHalf;
        s.halfSaved = false;
    }
    if (last == 2)
        d += s.firstHalf;
    // d / ui against the limits, in thousandths of a bit and without a division.
    const int64_t r = d * 1000;
    int result;
    if (d > ui) {
        if (last == 2)
            result = r > 1420 * ui ? -1 : 1;
        else
            result = r > 1510 * ui ? -1 : 0;
    } else if (last == 2) {
        result = r < 785 * ui ? -1 : 1;
    } else if (r >= 785 * ui) {
        result = 0;
    } else {
        s.firstHalf = d;
        result = 2;
    }
    // Bit starts are read by the ordered set and the EOP only.
    if ((result == 0 || result == 2) && (s.stage <= PdLineState::OrderedSet || s.stage == PdLineState::Eop))
        pushBitStart(s, s.prevEdge);
    s.lastResult = result;
    return result;
}

bool VkUSB_PD::elapsedOver(int64_t samples, int64_t perSecondDivisor) const {
    // samples / rate > 1 / divisor seconds
    return samples * perSecondDivisor > m_sampleRate;
}

void VkUSB_PD::crcUpdate(PdLineState& s, uint32_t value, int bits) {
    uint32_t c = s.crc;
    // A byte at a time: its bits go in first bit first, so reversed.
    for (; bits >= 8; bits -= 8, value >>= 8)
        c = c << 8 ^ kPdCrcTable.next[(c >> 24) ^ kPdCrcTable.reversed[value & 0xFFu]];
    for (int i = 0; i < bits; ++i) {
        const uint32_t f = ((value >> i) & 1u) ^ (c >> 31);
        c = (c << 1) ^ (f ? 0x04C11DB7u : 0u);
    }
    s.crc = c;
}

bool VkUSB_PD::takeBit(PdLineState& s, int bit) {
    s.symbol |= uint32_t(bit) << s.symbolBits;
    if (++s.symbolBits < 5)
        return false;
    return true;
}

bool VkUSB_PD::takeDataSymbol(PdLineState& s, int nibbles) {
    uint8_t nibble = kNibbleOfSymbol[s.symbol & 31];
    if (nibble == 0xFF) {
        // No data symbol: the field is shown as unknown, not as a value.
        s.invalidSymbol = true;
        nibble = 0;
    }
    s.value |= uint32_t(nibble) << (4 * s.nibbles);
    s.symbol = 0;
    s.symbolBits = 0;
    return ++s.nibbles == nibbles;
}

void VkUSB_PD::clearMessage(PdLineState& s) {
    s.symbol = 0;
    s.symbolBits = 0;
    s.kcodeCount = 0;
    s.window20 = 0;
    s.windowBits = 0;
    s.value = 0;
    s.nibbles = 0;
    s.invalidSymbol = false;
    s.dataObjects = 0;
    s.extended = s.revision3 = false;
    s.extendedSize = s.chunk = s.expectedBytes = 0;
    s.objectCount = s.halves = s.byteCount = 0;
    s.crc = 0xFFFFFFFFu;
    s.crcLow = 0;
    s.resetSeen = false;
}

// --- the line handler ---

void VkUSB_PD::onLineEdge(int line) {
    PdLineState& s = m_state[line];
    if (s.lastEdgeSeen && s.stage >= PdLineState::Header && elapsedOver(s.curEdge - s.lastEdgeSeen, 20000)) {
        // A pause inside a packet ends it; the search starts again here.
        if (!pdIsKind(m_lastCode[line], kCodeError))
            pendMark(line, kCodeError, s.lastEdgeSeen);
        clearMessage(s);
        s.stage = PdLineState::Preamble;
        s.resync = false;
        s.candidate = false;
    }
    s.lastEdgeSeen = s.curEdge;
    if (s.level == s.prevLevel)
        return;
    for (int round = 0; round < 2; ++round) {
        int done = 0;
        const uint8_t stage = s.stage;
        switch (stage) {
        case PdLineState::Preamble:
            done = detectPreamble(line);
            break;
        case PdLineState::OrderedSet:
            done = readOrderedSet(line);
            break;
        case PdLineState::Header:
            done = readHeader(line);
            break;
        case PdLineState::ExtendedHeader:
            done = readExtendedHeader(line);
            break;
        case PdLineState::Payload:
            done = s.extended ? readExtendedData(line) : readDataObjects(line);
            break;
        case PdLineState::Crc:
            done = readCrc(line);
            break;
        case PdLineState::Eop:
            done = readEop(line);
            break;
        }
        if (done) {
            nextStage(line, stage);
            advanceEdge(line);
            return;
        }
        if (!s.restart)
            return;
        // Idle was found: the search for the next preamble takes this edge.
        s.restart = false;
        s.stage = PdLineState::Preamble;
    }
}

// The stage after `stage` once it completed.
void VkUSB_PD::nextStage(int line, uint8_t stage) {
    PdLineState& s = m_state[line];
    switch (stage) {
    case PdLineState::Preamble:
        s.stage = PdLineState::OrderedSet;
        break;
    case PdLineState::OrderedSet:
        if (s.resetSeen)
            s.complete = true;
        else
            s.stage = PdLineState::Header;
        break;
    case PdLineState::Header:
        s.stage = s.extended      ? PdLineState::ExtendedHeader
                  : s.dataObjects ? PdLineState::Payload
                                  : PdLineState::Crc;
        break;
    case PdLineState::ExtendedHeader:
        if (s.dataObjects || s.extendedSize) {
            s.expectedBytes = s.dataObjects ? s.dataObjects * 4 - 2 : s.extendedSize;
            s.stage = PdLineState::Payload;
        } else {
            s.stage = PdLineState::Crc;
        }
        break;
    case PdLineState::Payload:
        s.stage = PdLineState::Crc;
        break;
    case PdLineState::Crc:
        s.stage = PdLineState::Eop;
        break;
    case PdLineState::Eop:
        s.complete = true;
        break;
    }
}

// --- preamble ---

int VkUSB_PD::detectPreamble(int line) {
    PdLineState& s = m_state[line];
    const int64_t d = s.curEdge - s.prevEdge;
    const bool lenient = !strict;
    if (s.resync) {
        if (m_pendingCodes[line].count() == 0) {
            s.resync = false;
        } else if (s.lastInterval > 0 && d / s.lastInterval >= 4) {
            if (m_lastCode[line] != kCodeIdle)
                pendMark(line, kCodeIdle, s.prevEdge);
            s.resync = false;
            s.restart = true;
            return 0;
        } else {
            advanceEdge(line);
            return 0;
        }
    }
    // A level held longer than any bit is idle: the edge that ends it may
    // open a preamble.
    const bool idleBefore = elapsedOver(d, 100000);
    if (idleBefore || !s.candidate) {
        if (idleBefore) {
            s.candidate = true;
            s.start = s.curEdge;
            s.period = 0;
            s.zeros = s.ones = 0;
            s.expect = 0;
            s.haveFallback = false;
            s.lastResult = 0;
            s.halfSaved = false;
            s.orderedSetStart = pdOrderedSetStart(s);
            s.startCount = 0;
        }
        advanceEdge(line);
        return 0;
    }
    int bit = -1;
    if (s.zeros == 0 && s.ones == 0 && s.period == 0) {
        // The first interval is the preamble's first bit, a 0.
        const int64_t low = 2030000 / m_tick, high = 3030000 / m_tick;
        // Longer than 1.51 of the slowest bit: a level the sender drove
        // before its first edge, which opens the preamble instead.
        const int64_t longest = 5590000 / m_tick;
        // A quarter of the fastest bit: below it no half bit.
        const int64_t shortest = 760000 / m_tick;
        const int64_t seed = (3700000 / m_tick + high) / 2;
        if (d > longest) {
            s.start = s.curEdge;
            advanceEdge(line);
            return 0;
        }
        if (d <= low && d > shortest) {
            // The line waited at the first bit's level: its first edge ends
            // that bit, and this interval is the first half of the 1 after it.
            s.period = 2 * d < high ? seed : 2 * d;
            s.ui = s.period;
            s.firstBitEnd = s.prevEdge;
            s.start = s.prevEdge - s.period;
            pushBitStart(s, s.start);
            pushBitStart(s, s.prevEdge);
            s.firstHalf = d;
            s.lastResult = 2;
            ++s.zeros;
            s.expect = 1;
            advanceEdge(line);
            return 0;
        }
        if (d <= low) {
            failPreamble(line);
            advanceEdge(line);
            return 0;
        }
        s.period = d < high ? seed : d;
        if (s.period <= 0)
            s.period = d;
        s.ui = s.period;
        s.lastResult = 0;
        s.firstBitEnd = s.curEdge;
        pushBitStart(s, s.prevEdge);
        bit = 0;
    } else {
        s.ui = s.period;
        const int r = classifyInterval(line);
        if (r == 2 || r == 3) {
            advanceEdge(line);
            return 0;
        }
        bit = r;
    }
    if (bit < 0 || bit != s.expect) {
        if (s.haveFallback) {
            // The preamble lost its first bits: the zeros past the fallback
            // open the ordered set.
            uint32_t bits = s.bitsSinceFallback;
            uint32_t count = s.sinceFallbackCount;
            if (bit >= 0)
                bits |= uint32_t(bit) << count++;
            const int64_t at = s.fallbackAt, start = s.fallbackStart, period = s.fallbackPeriod;
            completePreamble(line, start, at, period);
            s.ui = period;
            for (uint32_t i = 0; i < count; ++i) {
                const int b = (bits >> i) & 1;
                if (strict) {
                    s.symbol |= uint32_t(b) << s.symbolBits++;
                } else {
                    s.window20 = (s.window20 >> 1) | uint32_t(b) << 19;
                    ++s.windowBits;
                }
            }
            return 1;
        }
        failPreamble(line);
        advanceEdge(line);
        return 0;
    }
    if (bit)
        ++s.ones;
    else
        ++s.zeros;
    s.expect ^= 1;
    if (s.haveFallback) {
        s.bitsSinceFallback |= uint32_t(bit) << s.sinceFallbackCount;
        ++s.sinceFallbackCount;
    }
    const uint32_t counted = s.zeros + s.ones;
    // The period follows the bits counted, refined every eight of them.
    if (counted == 2 || (counted & 7) == 0)
        s.period = pdRefinedPeriod(s, s.prevEdge, s.curEdge, counted);
    if (s.zeros == kPreambleFallback[!lenient] && s.ones == s.zeros) {
        s.haveFallback = true;
        s.fallbackAt = s.curEdge;
        s.fallbackStart = s.start;
        s.fallbackPeriod = s.period;
        s.bitsSinceFallback = s.sinceFallbackCount = 0;
    }
    if (s.zeros == kPreambleFull[!lenient] && s.ones == s.zeros) {
        completePreamble(line, s.start, s.curEdge, s.period);
        return 1;
    }
    advanceEdge(line);
    return 0;
}

void VkUSB_PD::failPreamble(int line) {
    PdLineState& s = m_state[line];
    s.candidate = false;
    s.zeros = s.ones = 0;
    s.period = 0;
    s.haveFallback = false;
    s.resync = true;
}

void VkUSB_PD::completePreamble(int line, int64_t start, int64_t end, int64_t period) {
    PdLineState& s = m_state[line];
    pendPosition(line, start);
    pendCode(line, kCodePreamble);
    if (strict)
        pendPosition(line, end);
    s.lastPreamblePeriod = period;
    const int64_t perBit = (end - start) / 64;
    // A preamble of fewer than 64 samples has no rate to show.
    bitRates.appendDouble(perBit > 0 ? double(m_sampleRate / perBit / 1000) : 0.0);
    s.candidate = false;
    s.zeros = s.ones = 0;
    s.period = 0;
    s.haveFallback = false;
    s.ui = period;
    clearMessage(s);
}

// --- symbol stages ---

bool VkUSB_PD::idleWhileResync(int line) {
    PdLineState& s = m_state[line];
    const int64_t d = s.curEdge - s.prevEdge;
    if (s.lastInterval > 0 && d / s.lastInterval >= 4) {
        pendMark(line, kCodeIdle, s.prevEdge);
        s.resync = false;
        s.restart = true;
        clearMessage(s);
        return true;
    }
    advanceEdge(line);
    return false;
}

bool VkUSB_PD::bmcError(int line) {
    PdLineState& s = m_state[line];
    if (!pdIsKind(m_lastCode[line], kCodeError))
        pendMark(line, kCodeError, s.prevEdge);
    s.symbol = 0;
    s.symbolBits = 0;
    s.resync = true;
    // The interval that broke the packet may be the idle after it: then the
    // search starts on this edge, not after the next idle.
    const int64_t d = s.curEdge - s.prevEdge;
    if (s.lastInterval > 0 && d / s.lastInterval >= 4 && elapsedOver(d, 100000)) {
        endPacketAfterGap(line);
        return true;
    }
    return false;
}

void VkUSB_PD::endPacketAfterGap(int line) {
    // A gap of many bits ends the packet: the error runs to the gap, idle
    // from there, and the search starts again with this edge.
    PdLineState& s = m_state[line];
    pendMark(line, kCodeIdle, s.prevEdge);
    clearMessage(s);
    s.resync = false;
    s.restart = true;
}

int VkUSB_PD::readOrderedSet(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    const int r = classifyInterval(line);
    if (r < 0) {
        if (!bmcError(line))
            advanceEdge(line);
        return 0;
    }
    if (r > 1) {
        advanceEdge(line);
        return 0;
    }
    uint32_t kind = kNoOrderedSet;
    if (strict) {
        if (!takeBit(s, r)) {
            advanceEdge(line);
            return 0;
        }
        s.kcodes[s.kcodeCount++] = uint8_t(s.symbol);
        s.symbol = 0;
        s.symbolBits = 0;
        if (s.kcodeCount < 4) {
            advanceEdge(line);
            return 0;
        }
        kind = classifyOrderedSet(s.kcodes);
        if (kind == kNoOrderedSet) {
            if (!bmcError(line))
                advanceEdge(line);
            return 0;
        }
    } else {
        // The lenient search slides over the last 20 bits until they match.
        s.window20 = (s.window20 >> 1) | uint32_t(r) << 19;
        if (++s.windowBits < 20) {
            advanceEdge(line);
            return 0;
        }
        for (int i = 0; i < 4; ++i)
            s.kcodes[i] = uint8_t((s.window20 >> (5 * i)) & 31);
        kind = classifyOrderedSet(s.kcodes);
        if (kind == kNoOrderedSet) {
            advanceEdge(line);
            return 0;
        }
        pendPosition(line, pdOrderedSetStart(s));
    }
    pendCode(line, kCodeOrderedSet | kind);
    pendPosition(line, s.curEdge);
    s.resetSeen = kind == kHardReset || kind == kCableReset;
    s.symbol = 0;
    s.symbolBits = 0;
    s.crc = 0xFFFFFFFFu;
    return 1;
}

// One edge of a data stage: true once `symbols` data symbols are in
// (s.value holds them). Otherwise the edge is taken care of: passed over, a
// BMC error, or with `gapEnds` a gap of many bits that ends the packet.
bool VkUSB_PD::nextDataSymbols(int line, int symbols, bool gapEnds) {
    PdLineState& s = m_state[line];
    const int r = classifyInterval(line);
    if (r < 0) {
        if (bmcError(line))
            return false;
        if (gapEnds && s.curEdge - s.prevEdge > 10 * s.ui)
            endPacketAfterGap(line);
        else
            advanceEdge(line);
        return false;
    }
    if (r > 1 || !takeBit(s, r) || !takeDataSymbol(s, symbols)) {
        advanceEdge(line);
        return false;
    }
    return true;
}

int VkUSB_PD::readHeader(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    if (!nextDataSymbols(line, 4, false))
        return 0;
    return takeHeader(line);
}

int VkUSB_PD::takeHeader(int line) {
    PdLineState& s = m_state[line];
    const uint32_t h = s.value & 0xFFFFu;
    pendCode(line, s.invalidSymbol ? kCodeError : kCodeHeader | h);
    pendPosition(line, s.curEdge);
    s.invalidSymbol = false;
    crcUpdate(s, h, 16);
    s.dataObjects = (h >> 12) & 7u;
    s.extended = (h >> 15) & 1u;
    s.revision3 = ((h >> 6) & 3u) == 2;
    s.payloadStart = s.curEdge;
    s.value = 0;
    s.nibbles = 0;
    return 1;
}

int VkUSB_PD::readExtendedHeader(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    if (!nextDataSymbols(line, 4, false))
        return 0;
    return takeExtendedHeader(line);
}

int VkUSB_PD::takeExtendedHeader(int line) {
    PdLineState& s = m_state[line];
    const uint32_t h = s.value & 0xFFFFu;
    pendCode(line, s.invalidSymbol ? kCodeError : kCodeExtendedHeader | h);
    pendPosition(line, s.curEdge);
    s.invalidSymbol = false;
    crcUpdate(s, h, 16);
    s.chunk = (h >> 11) & 0xFu;
    s.extendedSize = h & 0x1FFu;
    s.payloadStart = s.curEdge;
    s.value = 0;
    s.nibbles = 0;
    s.firstByteCode = m_pendingCodes[line].count();
    return 1;
}

int VkUSB_PD::readDataObjects(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    if (!nextDataSymbols(line, 4, true))
        return 0;
    if (takeObjectHalf(line))
        return 1;
    advanceEdge(line);
    return 0;
}

int VkUSB_PD::takeObjectHalf(int line) {
    PdLineState& s = m_state[line];
    const uint32_t half = s.value & 0xFFFFu;
    s.value = 0;
    s.nibbles = 0;
    if ((s.halves++ & 1) == 0) {
        if (s.objectCount == 0)
            pendPosition(line, s.payloadStart);
        pendCode(line, kCodeData | half);
        s.objectLow = half;
        return 0;
    }
    const uint32_t n = s.objectCount + 1;
    pendCode(line, s.invalidSymbol ? kCodeError : kCodeData | kUpperHalf | n << kObjectNumberShift | half);
    pendPosition(line, s.curEdge);
    pendPosition(line, s.curEdge);
    s.invalidSymbol = false;
    crcUpdate(s, half << 16 | s.objectLow, 32);
    s.objectCount = n;
    return s.objectCount < s.dataObjects ? 0 : 1;
}

int VkUSB_PD::readExtendedData(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        // A broken payload waits for a gap of many bits.
        if (s.curEdge - s.prevEdge > 10 * s.ui) {
            endPacketAfterGap(line);
            return 0;
        }
        advanceEdge(line);
        return 0;
    }
    if (!nextDataSymbols(line, 2, true))
        return 0;
    if (takeExtendedByte(line))
        return 1;
    advanceEdge(line);
    return 0;
}

int VkUSB_PD::takeExtendedByte(int line) {
    PdLineState& s = m_state[line];
    const uint32_t byte = s.value & 0xFFu;
    s.value = 0;
    s.nibbles = 0;
    pendCode(line, s.invalidSymbol ? kCodeError : kCodeByte | byte);
    pendPosition(line, s.curEdge);
    s.invalidSymbol = false;
    crcUpdate(s, byte, 8);
    if (++s.byteCount < s.expectedBytes)
        return 0;
    // Bytes past the data size fill the last chunk: padding.
    const int64_t chunkBytes = int64_t(s.dataObjects) * 4 - 2;
    if (chunkBytes > int64_t(s.extendedSize)) {
        paCodeArray& pc = m_pendingCodes[line];
        const int64_t pad = chunkBytes - int64_t(s.extendedSize);
        for (int64_t i = pc.count() - pad; i < pc.count(); ++i)
            if (i >= s.firstByteCode) {
                const uint32_t c = pc.at(i);
                if (pdIsKind(c, kCodeByte) && !pdIsKind(c, kCodeError))
                    pc.setAt(i, (c & ~kCodeByte) | kCodePadding);
            }
        m_lastCode[line] = pc.last();
    }
    pendPosition(line, s.curEdge);
    return 1;
}

void VkUSB_PD::takeFieldEnd(int line) {
    PdLineState& s = m_state[line];
    const uint8_t stage = s.stage;
    int done = 0;
    switch (stage) {
    case PdLineState::Header:
        done = takeHeader(line);
        break;
    case PdLineState::ExtendedHeader:
        done = takeExtendedHeader(line);
        break;
    case PdLineState::Payload:
        done = s.extended ? takeExtendedByte(line) : takeObjectHalf(line);
        break;
    case PdLineState::Crc:
        done = takeCrc(line);
        break;
    }
    if (done)
        nextStage(line, stage);
}

int VkUSB_PD::readCrc(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    if (!nextDataSymbols(line, 4, true))
        return 0;
    if (takeCrc(line))
        return 1;
    advanceEdge(line);
    return 0;
}

int VkUSB_PD::takeCrc(int line) {
    PdLineState& s = m_state[line];
    if (s.crcLow == 0) {
        const uint32_t half = s.value & 0xFFFFu;
        s.value = 0;
        s.nibbles = 0;
        pendCode(line, kCodeCrc | half);
        if (s.dataObjects == 0)
            pendPosition(line, s.payloadStart);
        s.crcLow = half | 0x80000000u;
        return 0;
    }
    const uint32_t half = s.value & 0xFFFFu;
    s.value = 0;
    s.nibbles = 0;
    pendCode(line, kCodeCrc | kUpperHalf | half);
    pendPosition(line, s.curEdge);
    const uint32_t received = (s.crcLow & 0xFFFFu) | half << 16;
    const uint32_t expected = pdReverseBits32(~s.crc);
    if (received != expected || s.invalidSymbol) {
        paCodeArray& pc = m_pendingCodes[line];
        for (int64_t i = pc.count() - 2; i < pc.count(); ++i)
            if (i >= 0) {
                const uint32_t c = pc.at(i);
                if (pdIsKind(c, kCodeCrc))
                    pc.setAt(i, (c & ~kCodeCrc) | kCodeBadCrc);
            }
        m_lastCode[line] = pc.last();
    }
    s.invalidSymbol = false;
    s.crc = 0xFFFFFFFFu;
    s.crcLow = 0;
    s.dataObjects = 0;
    s.objectCount = 0;
    return 1;
}

int VkUSB_PD::readEop(int line) {
    PdLineState& s = m_state[line];
    if (s.resync) {
        idleWhileResync(line);
        return 0;
    }
    const int r = classifyInterval(line);
    if (r < 0) {
        if (!bmcError(line))
            advanceEdge(line);
        return 0;
    }
    if (r > 1 || !takeBit(s, r)) {
        advanceEdge(line);
        return 0;
    }
    if ((s.symbol & 31) != kEop) {
        if (!bmcError(line))
            advanceEdge(line);
        return 0;
    }
    s.symbol = 0;
    s.symbolBits = 0;
    pendCode(line, kCodeEop);
    pendPosition(line, pdEopStart(s));
    clearMessage(s);
    return 1;
}
