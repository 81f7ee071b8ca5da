// The IrDA decode: the edges of the one channel walked in batches and handed
// to the machine of the mode (SIR, HDLC or 4PPM).
#include "plugins/irda/VkIrDA.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <climits>
#include <new>

namespace irda {

const char* const kRateTooLowText = "Sampling Frequency Should Not Less Than Data Rate.";

int modeOf(uint32_t modeWord) {
    if (modeWord & kModeSir)
        return 1;
    if (modeWord & kModeHdlc)
        return 2;
    if (modeWord & kModeFir)
        return 3;
    return 0;
}

namespace {

// Byte-at-a-time tables of the two reflected CRCs, for a check over every
// byte of each frame.
template <class T, uint32_t Poly> struct CrcTable {
    T v[256];
    constexpr CrcTable() : v() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? (c >> 1) ^ Poly : c >> 1;
            v[i] = T(c);
        }
    }
};
constexpr CrcTable<uint16_t, 0x8408> kFcs16Table;
constexpr CrcTable<uint32_t, 0xEDB88320u> kCrc32Table;

} // namespace

uint16_t fcs16(const uint8_t* bytes, int count) {
    uint32_t crc = 0xFFFF;
    for (int i = 0; i < count; ++i)
        crc = (crc >> 8) ^ kFcs16Table.v[(crc ^ bytes[i]) & 0xFF];
    return uint16_t(~crc);
}

uint32_t crc32(const uint8_t* bytes, int count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i)
        crc = (crc >> 8) ^ kCrc32Table.v[(crc ^ bytes[i]) & 0xFF];
    return ~crc;
}

} // namespace irda

using namespace irda;

namespace {

// Walks the channel's changes from the cursor's start a batch at a time:
// batch(positions, states, count, byte index, bit mask) for each, false
// when it asks to stop; false when the host aborted. The progress word
// follows the batches.
template <class B>
__attribute__((always_inline)) inline bool walkIrdaBatches(paSampleCursor& cursor, int channel, bool* aborted,
                                                           B&& batch) {
    DecodeDataSetting* c = cursor.context();
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    uint8_t state[16];
    *aborted = false;
    if (!cursor.seek(start, state))
        return true;
    const int byteIndex = channel >> 3, mask = 1 << (channel & 7);
    int64_t positions[256];
    uint8_t states[256][16];
    for (;;) {
        if (abortRequested(c)) {
            *aborted = true;
            return false;
        }
        const int n = cursor.nextChanges(positions, states, 256);
        if (n <= 0)
            return true;
        if (end > start)
            setProgressWord(c, int32_t((positions[0] - start) * 1000 / (end - start)));
        if (!batch(positions, states, n, byteIndex, mask))
            return true;
    }
}

// The same edge by edge: f(level after the edge, edge, width of the level it
// ended, previous edge) for each; false when f asked to stop (it returns
// false) or the host aborted.
template <class F>
__attribute__((always_inline)) inline bool walkIrdaEdges(paSampleCursor& cursor, int channel, bool invert,
                                                         bool* aborted, F&& f) {
    int64_t prev = cursor.rangeStart();
    return walkIrdaBatches(
        cursor, channel, aborted,
        [&](const int64_t* positions, const uint8_t(*states)[16], int n, int byteIndex, int mask) {
            for (int i = 0; i < n; ++i) {
                const int level = ((states[i][byteIndex] & mask) != 0) != invert;
                const int64_t e = positions[i];
                if (!f(level, e, e - prev, prev))
                    return false;
                prev = e;
            }
            return true;
        });
}

// What sirEdges measures against: the bit time, the widths a pulse may have
// and a gap needs (the step's limits in quarters as whole samples), the range
// end, and the bits a gap adds by its distance from the last pulse's centre
// plus half a bit (0 .. 10 T - 1 by the table, 10 from there on).
struct SirLimits {
    int64_t T, half, pulseMin, pulseMax, gapMin, end;
    const uint8_t* bitsByGap;
};
// The state of runSir's byte that the step and sirEdges hand each other.
struct SirState {
    int64_t m, frameStart, lastPosition, prev;
    uint32_t data;
    int k;
};

// The edges of whole bytes from edges[i], as runSir's step takes them while
// no frame is broken, with the state in locals; a completed byte's four
// items go to pos and code (room for four a gap). Returns the first edge the
// step must judge (a pulse out of its limits or in the stop bit, a short gap,
// a gap with no byte open), n when none; *items gets the items written.
template <int Flip>
__attribute__((noinline)) int sirEdges(const int64_t* edges, const uint8_t* levels, int shift, int i, int n,
                                       const SirLimits& lim, SirState& st, int64_t* pos, uint32_t* code,
                                       int64_t* items) {
    const int64_t T = lim.T, half = lim.half, tenT = 10 * T, gapMin = lim.gapMin;
    const int64_t pulseMin = lim.pulseMin;
    const uint64_t pulseSpan = uint64_t(lim.pulseMax - lim.pulseMin);
    const uint8_t* const bitsByGap = lim.bitsByGap;
    // The last pulse's centre plus half a bit, and the bound a centre's
    // quadruple must pass: the last item's plus three quarter bits.
    int64_t mh = st.m + half, bound = 4 * st.lastPosition + 3 * half, last = st.lastPosition;
    int64_t frameStart = st.frameStart, prev = st.prev, k = st.k;
    uint32_t data = st.data;
    int64_t* out = pos;
    uint32_t* outCode = code;
    for (; i < n; ++i) {
        const int level = ((levels[16 * i] >> shift) & 1) ^ Flip;
        const int64_t e = edges[i], w = e - prev;
        if (level == 0) {
            if (uint64_t(w - pulseMin) > pulseSpan || k == 9)
                break;
            const int64_t centre = prev + (w >> 1);
            if (!(4 * centre > bound))
                break;
            // The start bit or a 0 data bit.
            frameStart = k == 0 ? centre - half : frameStart;
            ++k;
            mh = centre + half;
        } else {
            if (k == 0 || w < gapMin)
                break;
            const int64_t g = e - mh;
            const int64_t top = std::min<int64_t>(k + bitsByGap[uint64_t(g) < uint64_t(tenT) ? g : tenT], 10);
            data |= ((1u << top) - 1) & ~((1u << k) - 1);
            if (top == 10) {
                const int64_t stopAt = std::min(mh + T * (10 - k), lim.end);
                out[0] = frameStart;
                out[1] = frameStart + T;
                out[2] = stopAt - T;
                out[3] = stopAt;
                outCode[0] = kStart;
                outCode[1] = kData | ((data >> 1) & 0xFF);
                outCode[2] = kStop;
                outCode[3] = kIdle;
                out += 4;
                outCode += 4;
                last = stopAt;
                bound = 4 * stopAt + 3 * half;
                k = 0;
                data = 0;
            } else {
                k = top;
            }
        }
        prev = e;
    }
    st.m = mh - half;
    st.frameStart = frameStart;
    st.lastPosition = last;
    st.prev = prev;
    st.data = data;
    st.k = int(k);
    *items = out - pos;
    return i;
}

// The byte of sixteen 4PPM data chips, the first in time in bit 0: the lowest
// pulsed chip of 0..2 of a symbol gives its bit pair, 0 -> 0, 1 -> 1, 2 -> 2,
// none -> 3 (data bit pair 00 is 1000, 11 is 0001, the first chip first).
struct FirPairTable {
    uint8_t v[256]; // the bit pairs of two symbols' eight chips
    constexpr FirPairTable() : v() {
        const uint8_t symbol[16] = {3, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};
        for (int i = 0; i < 256; ++i)
            v[i] = uint8_t(symbol[i & 0xF] | symbol[i >> 4] << 2);
    }
};
constexpr FirPairTable kFirPairs;

inline uint32_t firByte(uint32_t chips16) {
    return uint32_t(kFirPairs.v[chips16 & 0xFF]) | uint32_t(kFirPairs.v[(chips16 >> 8) & 0xFF]) << 4;
}

// The state of a 4PPM preamble as runFir and firPreambleEdges hand it each
// other: the chips (newest in bit 0), whether a period just ended, whether
// the preamble's start is known, the chips since the last period, the
// rises of the last four pulses.
struct FirPreamble {
    uint32_t history;
    bool periodEnded, preambleKnown;
    int64_t sincePeriod, preambleStart;
    int64_t pulseRises[4];
    int pulseCount;
    int64_t prev;
};

// Preamble edges from edges[i], as runFir's step takes them, with the state
// in locals: pulses of one chip and gaps the table knows (chipsByWidth, as
// for the data). Returns the first edge the step must take (a pulse out of
// its limits, a gap past the table or the one that ends the preamble), n
// when none.
template <int Flip>
__attribute__((noinline)) int firPreambleEdges(const int64_t* edges, const uint8_t* levels, int shift, int i,
                                               int n, const uint8_t* chipsByWidth, int64_t widths,
                                               int64_t pulseMin, int64_t pulseMax, int64_t frameEnd,
                                               FirPreamble& st) {
    // The preamble's chips 13-15 (empty) and 0-12: a period's chip 12 has just been pulsed.
    constexpr uint32_t kSlow = 0xFF, kFirPreambleTail = 0x1015u;
    const uint64_t pulseSpan = uint64_t(pulseMax - pulseMin);
    uint32_t history = st.history;
    bool periodEnded = st.periodEnded, preambleKnown = st.preambleKnown;
    int64_t sincePeriod = st.sincePeriod, preambleStart = st.preambleStart, prev = st.prev;
    int pulseCount = st.pulseCount;
    for (; i < n; ++i) {
        const int level = ((levels[16 * i] >> shift) & 1) ^ Flip;
        const int64_t e = edges[i], w = e - prev;
        if (level == 0) {
            if (uint64_t(w - pulseMin) > pulseSpan)
                break;
            st.pulseRises[pulseCount++ & 3] = prev;
            history = history << 1 | 1;
            ++sincePeriod;
            periodEnded = (history & 0xFFFF) == kFirPreambleTail;
            if (periodEnded) {
                if (!preambleKnown || sincePeriod != 16) {
                    preambleStart = std::max(st.pulseRises[pulseCount & 3], frameEnd);
                    preambleKnown = true;
                }
                sincePeriod = 0;
            }
        } else {
            const uint32_t chips = chipsByWidth[widths + std::min(w, widths - 1)];
            if (chips == kSlow || (periodEnded && chips == 7))
                break;
            periodEnded = false;
            history <<= chips;
            sincePeriod += chips;
            if (preambleKnown && sincePeriod > 16)
                preambleKnown = false; // the periods did not go on
        }
        prev = e;
    }
    st.history = history;
    st.periodEnded = periodEnded;
    st.preambleKnown = preambleKnown;
    st.sincePeriod = sincePeriod;
    st.preambleStart = preambleStart;
    st.pulseCount = pulseCount;
    st.prev = prev;
    return i;
}

} // namespace

void VkIrDA::decode(DecodeDataSetting* context) {
    m_bytes.clear();
    m_bytePositions.clear();
    channel = context->roleChannels[0];
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, &rangeStart,
                              &rangeEnd);
    if (channel < 0 || channel >= 128)
        return;
    const uint32_t modeWord = uint32_t(context->settingWords[kWordMode]);
    mode = modeOf(modeWord);
    bitRate = context->settingWords[kWordRate] != 0 ? context->settingWords[kWordRate] : kFirRate;
    bitTime = bitRate > 0 && context->sampleRate > 0 ? context->sampleRate / bitRate : 0;
    if (mode == 1)
        unit = int32_t(float(bitTime) * 3 * 0.0625f);
    else
        unit = int32_t(double(bitTime) * 0.25);
    if (mode != 0 && (bitTime <= 0 || unit <= 0 || bitTime > INT32_MAX)) {
        // A pulse of no sample: nothing to measure against.
        vqplugin::showDecodeMessage("IrDA", kRateTooLowText);
        return;
    }
    const std::unique_ptr<paSampleCursor> cursor =
        vqplugin::lineCursor(context, rangeStart, rangeEnd, channel);
    if (!cursor)
        return;
    addItem(rangeStart, kIdle);
    const bool invert = (uint32_t(context->settingWords[kWordColour]) & kInvertBit) != 0;
    bool closing = false;
    m_noClosing = false;
    if (mode == 1)
        closing = runSir(*cursor, invert);
    else if (mode == 2)
        closing = runHdlc(*cursor, invert);
    else if (mode == 3)
        runFir(*cursor, invert);
    if (closing && !m_noClosing)
        addItem(rangeEnd, kIdle);
    setProgressWord(context, 900);
}

bool VkIrDA::runSir(paSampleCursor& cursor, bool invert) {
    const int64_t T = bitTime, half = T / 2;
    // The limits in quarters, exact for the integer widths: 0.75 u <= w <=
    // 1.25 u, a gap of at least 0.75 x ((T - u) / 2).
    const int64_t u4 = unit, pulseMin4 = 3 * u4, pulseMax4 = 5 * u4, gapMin4 = 3 * ((T - unit) / 2);
    paDivider byBit;
    byBit.set(T);
    int64_t lastPosition = positions.last();
    auto put = [&](int64_t at, uint32_t code) {
        addItem(at, code);
        lastPosition = at;
    };
    int k = 0, stopCount = 0;
    bool broken = false, idleMarked = false, begun = false;
    uint32_t data = 0;
    int64_t frameStart = 0, m = 0;
    const int64_t end = rangeEnd;
    // An error item stands at the broken frame's start, or at the edge that
    // showed the error before any frame began, never before the last item.
    auto markBroken = [&](int64_t edge) {
        data = 0;
        if (idleMarked)
            return;
        put(std::max(begun ? frameStart : edge, lastPosition), kIdle);
        idleMarked = true;
    };
    auto step = [&](int level, int64_t e, int64_t w, int64_t prev) {
        if (level == 0) {
            const int64_t centre = prev + w / 2;
            if (broken) {
                if (k == 10) {
                    broken = false;
                    k = 1;
                    data = 0;
                    idleMarked = false;
                    m = centre;
                    frameStart = m - half;
                    begun = true;
                } else {
                    ++k;
                    markBroken(e);
                }
                return true;
            }
            const bool valid =
                4 * w >= pulseMin4 && 4 * w <= pulseMax4 && 4 * centre - 3 * half > 4 * lastPosition;
            if (!valid) {
                begun = k >= 1;
                broken = true;
                ++k;
                m = centre;
                markBroken(e);
                return true;
            }
            if (__builtin_expect(k == 9, 0)) {
                if (centre - m <= T) { // a pulse in the stop bit
                    broken = true;
                    k = 10;
                    m = centre;
                    markBroken(e);
                    return true;
                }
            } else {
                // The start bit or a 0 data bit, by selects.
                const bool opening = k == 0;
                frameStart = opening ? centre - half : frameStart;
                begun = begun || opening;
                ++k;
            }
            m = centre;
            return true;
        }
        if (k == 0) {
            if (broken)
                markBroken(e);
            return true;
        }
        if (broken) {
            const int64_t d = e - m - half;
            const int64_t n = d > 0 ? byBit.quotient(d) : 0;
            if (n >= 1) {
                k = int(std::min<int64_t>(k + n, 10));
                if (k >= 10) {
                    k = 0;
                    broken = false;
                    idleMarked = false;
                    begun = false;
                    return true;
                }
            }
            markBroken(e);
            return true;
        }
        if (4 * w < gapMin4) {
            broken = true;
            k = 0;
            markBroken(e);
            return true;
        }
        int64_t g = e - m - half;
        g = uint64_t(g) >= uint64_t(1000 * T) ? 1000 * T : g; // negative or far: the line was idle
        // The n 1 bits since the last pulse, by selects: bits k .. top - 1.
        const int64_t kn = k + byBit.quotient(g);
        const int top = kn < 10 ? int(kn) : 10;
        data |= ((1u << top) - 1) & ~((1u << k) - 1);
        stopCount = top == 10 ? 10 - k : stopCount;
        k = top;
        if (k == 10) {
            const int64_t stopAt = std::min(m + half + T * stopCount, end);
            const int64_t at[4] = {frameStart, frameStart + T, stopAt - T, stopAt};
            const uint32_t what[4] = {kStart, kData | ((data >> 1) & 0xFF), kStop, kIdle};
            positions.append(at, 4);
            codes.append(what, 4);
            lastPosition = stopAt;
            k = 0;
            data = 0;
            frameStart = 0;
            broken = idleMarked = begun = false;
        }
        return true;
    };

    // Outside a broken frame the edges run through sirEdges, its bytes
    // written straight into the arrays' room; what it leaves goes to step.
    // A bit time past the table's takes step alone.
    std::vector<uint8_t> bitsByGap;
    const bool tabled = T <= 4096;
    if (tabled) {
        bitsByGap.resize(size_t(10 * T + 1), 10);
        for (int64_t g = 0; g < 10 * T; ++g)
            bitsByGap[size_t(g)] = uint8_t(g / T);
    }
    // The widths in whole samples: 4 w >= x exactly when w >= ceil(x / 4).
    const SirLimits limits{T,
                           half,
                           (pulseMin4 + 3) / 4,
                           pulseMax4 / 4,
                           (gapMin4 + 3) / 4,
                           end,
                           tabled ? bitsByGap.data() : nullptr};
    int64_t prev = cursor.rangeStart();
    bool aborted = false;
    walkIrdaBatches(cursor, channel, &aborted,
                    [&](const int64_t* edges, const uint8_t(*states)[16], int n, int byteIndex, int mask) {
                        const uint8_t* levels = &states[0][byteIndex];
                        const int shift = __builtin_ctz(unsigned(mask));
                        for (int i = 0; i < n;) {
                            if (!broken && limits.bitsByGap) {
                                int64_t* roomPositions = positions.room(4 * (n - i));
                                uint32_t* roomCodes = roomPositions ? codes.room(4 * (n - i)) : nullptr;
                                if (roomCodes) {
                                    SirState st{m, frameStart, lastPosition, prev, data, k};
                                    int64_t items = 0;
                                    i = invert ? sirEdges<1>(edges, levels, shift, i, n, limits, st,
                                                             roomPositions, roomCodes, &items)
                                               : sirEdges<0>(edges, levels, shift, i, n, limits, st,
                                                             roomPositions, roomCodes, &items);
                                    positions.commitTo(roomPositions + items);
                                    codes.commitTo(roomCodes + items);
                                    m = st.m;
                                    frameStart = st.frameStart;
                                    lastPosition = st.lastPosition;
                                    prev = st.prev;
                                    data = st.data;
                                    k = st.k;
                                    begun = k >= 1; // as it always is outside a broken frame
                                    if (i >= n)
                                        break;
                                }
                            }
                            const int level = ((levels[16 * i] >> shift) & 1) ^ int(invert);
                            const int64_t e = edges[i];
                            step(level, e, e - prev, prev);
                            prev = e;
                            ++i;
                        }
                        return true;
                    });
    // A byte still open at the range end: the line stays idle to the end, so
    // its remaining bits are 1s and its stop is cut at the range end.
    if (!aborted && !broken && k >= 1) {
        const int64_t stopAt = std::min(m + half + T * (10 - k), end);
        for (int b = k; b < 10; ++b)
            data |= 1u << b;
        addItem(frameStart, kStart);
        addItem(frameStart + T, kData | ((data >> 1) & 0xFF));
        addItem(std::max(stopAt - T, frameStart + T), kStop);
        addItem(stopAt, kIdle);
    }
    return !aborted;
}

bool VkIrDA::runHdlc(paSampleCursor& cursor, bool invert) {
    const int64_t T = bitTime, half = T / 2;
    const int64_t pulseMin = int64_t(0.75 * unit), pulseMax = int64_t(1.25 * unit);
    const int64_t gapMin = int64_t(0.75 * double((T - unit) / 2));
    // Flag hunting: 0 awaits a flag's 0, 1 counts its 1s, 2 awaits its closing 0.
    int hunt = 0, ones = 0, flags = 0;
    bool countFlag = true; // false for the rest of a closing flag
    bool inFrame = false, frameKnown = false, limitHit = false;
    int64_t flagStart = 0, lastFlagStart = 0, frameStart = 0, addressStart = 0;
    int run = 0, bits = 0;
    uint32_t current = 0;
    int64_t bytePosition = 0;
    int64_t m = rangeStart - half;
    m_bytes.clear();
    m_bytePositions.clear();

    auto lastIsIdle = [&] { return codes.count() > 0 && codes.last() == kIdle; };
    auto restart = [&] {
        inFrame = false;
        frameKnown = false;
        hunt = 0;
        ones = 0;
        flags = 0;
        countFlag = true;
        m_bytes.clear();
        m_bytePositions.clear();
    };
    auto fail = [&](int64_t edge) {
        if (!lastIsIdle())
            addItem(std::max(frameKnown ? frameStart : edge, positions.last()), kIdle);
        restart();
    };
    auto enterFrame = [&](int64_t closingCentre) {
        inFrame = true;
        addressStart = closingCentre + half;
        run = bits = 0;
        current = 0;
        m_bytes.clear();
        m_bytePositions.clear();
    };
    auto finishFrame = [&](int64_t closeStart, int64_t edge) {
        const int n = int(m_bytes.size());
        if (n < 2) {
            fail(edge);
            return;
        }
        const uint32_t received = m_bytes[size_t(n - 2)] | uint32_t(m_bytes[size_t(n - 1)]) << 8;
        const int64_t at = std::max(frameStart, positions.last());
        if (fcs16(m_bytes.data(), n - 2) == received) {
            addItem(at, kStart);
            addItem(at + 8 * T, kStart);
            for (int i = 0; i < n - 2; ++i)
                addItem(m_bytePositions[size_t(i)], (i == 0 ? kAddress : kData) | m_bytes[size_t(i)]);
            addItem(m_bytePositions[size_t(n - 2)], kFcs | received);
            addItem(closeStart, kStop);
            addItem(closeStart + 8 * T, kIdle);
        } else {
            if (codes.last() != kFcsError)
                addItem(at, kFcsError);
            addItem(closeStart + 8 * T, kIdle);
        }
        restart();
        // The closing flag's own last 0 follows; it counts for no frame.
        hunt = 2;
        countFlag = false;
    };
    // One bit of a frame at its cell start; false once the frame has ended.
    auto frameBit = [&](int bit, int64_t cell, int64_t edge) {
        if (bit) {
            if (++run == 6) {
                if (bits == 6 && current == 0x3E) {
                    if (m_bytes.empty()) { // one more opening flag
                        inFrame = false;
                        flags = 1;
                        frameStart = lastFlagStart;
                        flagStart = bytePosition;
                        hunt = 2;
                        countFlag = true;
                    } else {
                        finishFrame(bytePosition, edge);
                    }
                    return false;
                }
                fail(edge);
                return false;
            }
        } else {
            if (run == 5) { // stuffed
                run = 0;
                return true;
            }
            run = 0;
        }
        if (bits == 0)
            bytePosition = cell;
        current |= uint32_t(bit) << bits;
        if (++bits == 8) {
            m_bytes.push_back(uint8_t(current));
            m_bytePositions.push_back(bytePosition);
            bits = 0;
            current = 0;
            if (int(m_bytes.size()) >= kHdlcMaxBytes)
                limitHit = true;
        }
        return true;
    };
    // A 0 (a pulse centred at c) while hunting.
    auto huntZero = [&](int64_t c, int64_t edge) {
        for (int pass = 0; pass < 2; ++pass) {
            if (hunt == 0) {
                if (double(c) - 0.75 * double(half) <= double(positions.last())) {
                    fail(edge);
                    return;
                }
                flagStart = c - half;
                if (flags == 0) {
                    frameStart = flagStart;
                    frameKnown = true;
                }
                hunt = 1;
                ones = 0;
                return;
            }
            if (hunt == 1) {
                if (ones == 0)
                    return; // a further pulse: the flag's start stays
                fail(edge);
                continue; // the 0 may open the next flag
            }
            // hunt == 2: the flag is complete.
            hunt = 0;
            if (!countFlag) {
                countFlag = true;
                return;
            }
            lastFlagStart = flagStart;
            if (++flags >= 2)
                enterFrame(c);
            return;
        }
    };

    bool aborted = false;
    walkIrdaEdges(cursor, channel, invert, &aborted, [&](int level, int64_t e, int64_t w, int64_t prev) {
        if (limitHit) {
            m_noClosing = true;
            return false;
        }
        if (inFrame && m_bytes.empty() && bits == 0 && addressStart > e) {
            fail(e);
            return true;
        }
        if (level == 0) {
            const int64_t c = prev + w / 2;
            m = c;
            if (w < pulseMin || w > pulseMax) {
                fail(e);
                return true;
            }
            if (inFrame)
                frameBit(0, c - half, e);
            else
                huntZero(c, e);
            return true;
        }
        if (w < gapMin) {
            fail(e);
            return true;
        }
        int64_t g = e - m - half;
        if (g >= 1000 * T || g < 0)
            g = 1000 * T;
        const int64_t n = g / T;
        for (int64_t i = 0; i < n; ++i) {
            if (inFrame) {
                if (!frameBit(1, m + half + i * T, e))
                    break;
            } else if (hunt == 0) {
                break; // an idle line
            } else if (hunt == 1) {
                if (++ones == 6)
                    hunt = 2;
            } else {
                fail(e); // a seventh 1
                break;
            }
        }
        return true;
    });
    return !aborted;
}

bool VkIrDA::runFir(paSampleCursor& cursor, bool invert) {
    const int64_t u = unit;
    const int64_t pulseMin = int64_t(0.75 * double(u)), pulseMax = int64_t(1.25 * double(u));
    const int64_t pulseMax2 = int64_t(2.25 * double(u));
    // Chips lie side by side, so a gap of one chip is a gap as any other.
    const int64_t gapMin = int64_t(0.75 * double(u));
    // The chip patterns of the 4PPM framing, the chip first in time in bit 0:
    // the preamble symbol 1000 0000 1010 1000, the start flag 0000 1100 0000
    // 1100 0110 0000 0110 0000 and the stop flag 0000 1100 0000 1100 0000
    // 0110 0000 0110, as the physical layer sends them.
    constexpr uint32_t kFirStartFlag = 0x06063030u, kFirStopFlag = 0x60603030u;
    // The preamble's chips 13-15 (empty) and 0-12 in a shift register whose
    // newest chip is bit 0: a period's chip 12 has just been pulsed.
    constexpr uint32_t kFirPreambleTail = 0x1015u;
    int phase = 0; // 0 preamble, 1 start flag, 2 data
    uint64_t word = 0;
    int64_t index = 0;
    bool preambleKnown = false, periodEnded = false;
    uint32_t history = 0;    // the preamble phase's chips, newest in bit 0
    int64_t sincePeriod = 0; // chips since the last preamble period ended
    int64_t pulseRises[4] = {};
    int pulseCount = 0;
    int64_t preambleStart = 0, flagStart = 0, bytePosition = 0, frameEnd = rangeStart;
    m_bytes.clear();
    m_bytePositions.clear();
    m_bytes.reserve(kFirMaxBytes);
    m_bytePositions.reserve(kFirMaxBytes);

    // Chips of a level: a quarter chip of slack either way, as a single chip
    // has; a width scaled by 1.25 would read a gap of four chips as five.
    paDivider byChip4;
    byChip4.set(4 * u);
    auto chips = [&](int64_t w) { return byChip4.quotient(4 * w + u); };
    auto restart = [&] {
        phase = 0;
        word = 0;
        index = 0;
        preambleKnown = periodEnded = false;
        history = 0;
        sincePeriod = 0;
        pulseCount = 0;
        m_bytes.clear();
        m_bytePositions.clear();
    };
    auto fail = [&](int64_t edge) {
        if (!(codes.count() > 0 && codes.last() == kIdle))
            addItem(std::max(preambleKnown ? preambleStart : edge, positions.last()), kIdle);
        restart();
    };
    auto setChips = [&](int64_t n) {
        if (n > 0 && n < 32 && index < 32)
            word |= ((uint64_t(1) << n) - 1) << index;
        index += n;
    };
    auto shiftHistory = [&](int64_t n) {
        history = n >= 32 ? 0 : history << n;
        sincePeriod += n;
    };
    auto stopFlag = [&] {
        const int n = int(m_bytes.size());
        const int64_t stopStart = bytePosition;
        bool good = n >= 4;
        uint32_t received = 0;
        if (good) {
            for (int i = 0; i < 4; ++i)
                received |= uint32_t(m_bytes[size_t(n - 4 + i)]) << (8 * i);
            good = crc32(m_bytes.data(), n - 4) == received;
        }
        const int64_t at = std::max(preambleStart, positions.last());
        if (good) {
            addItem(at, kPreamble);
            addItem(flagStart, kStart);
            positions.append(m_bytePositions.data(), n - 4);
            const uint8_t* bytes = m_bytes.data();
            codes.appendEach(n - 4, [bytes](int64_t i) { return kData | bytes[i]; });
            addItem(m_bytePositions[size_t(n - 4)], kFcs);
            addItem(stopStart, kStop);
        } else if (codes.last() != kFcsError) {
            addItem(at, kFcsError);
        }
        addItem(stopStart + 32 * u, kIdle);
        frameEnd = stopStart + 32 * u;
        restart();
    };
    // Data chips into bytes, sixteen at a time, once 32 are at hand: a stop
    // flag may begin at any byte, so chips are held back until they cannot
    // be its start. False after an error.
    auto drainWords = [&](int64_t edge) {
        while (index >= 32) {
            const uint32_t chips16 = uint32_t(word) & 0xFFFF;
            const uint32_t byte = firByte(chips16);
            if (int(m_bytes.size()) >= kFirMaxBytes) {
                fail(edge);
                return false;
            }
            m_bytes.push_back(uint8_t(byte));
            m_bytePositions.push_back(bytePosition);
            bytePosition += 16 * u;
            word >>= 16;
            index -= 16;
        }
        return true;
    };

    auto step = [&](int level, int64_t e, int64_t w, int64_t prev) {
        if (level == 0) { // a pulse ended
            if (w < pulseMin || w > (phase == 0 ? pulseMax : pulseMax2)) {
                fail(e);
                return true;
            }
            if (phase == 0) {
                // The preamble: a period ends with its chip 12 (the last of
                // four pulses) after three empty chips before its chip 0.
                pulseRises[pulseCount++ & 3] = prev;
                shiftHistory(1);
                history |= 1;
                periodEnded = (history & 0xFFFF) == kFirPreambleTail;
                if (periodEnded) {
                    if (!preambleKnown || sincePeriod != 16) {
                        preambleStart = std::max(pulseRises[pulseCount & 3], frameEnd);
                        preambleKnown = true;
                    }
                    sincePeriod = 0;
                }
                return true;
            }
            setChips(chips(w));
            if (phase == 2) {
                // The stop flag's last pulse: the chip after it is empty.
                if (index == 31 && (word & 0x7FFFFFFFu) == kFirStopFlag) {
                    stopFlag();
                    return true;
                }
                drainWords(e);
            }
            return true;
        }
        // A gap ended.
        if (w < gapMin) {
            fail(e);
            return true;
        }
        for (int pass = 0; pass < 2; ++pass) {
            if (phase == 0) {
                const int64_t n = chips(w);
                if (periodEnded && n == 7) {
                    // Chips 13-15 of the last period, then the start flag's four empty chips.
                    phase = 1;
                    flagStart = e - 4 * u;
                    word = 0;
                    index = 4;
                    return true;
                }
                periodEnded = false;
                shiftHistory(n);
                if (preambleKnown && sincePeriod > 16)
                    preambleKnown = false; // the periods did not go on
                return true;
            }
            if (phase == 1) {
                index += chips(w);
                if (index >= 32) {
                    if (uint32_t(word) != kFirStartFlag) {
                        fail(e);
                        continue; // the gap may begin the next preamble
                    }
                    phase = 2;
                    word >>= 32;
                    index -= 32;
                    // The flag's last pulse (chips 25 and 26) ended at prev.
                    bytePosition = prev + 5 * u;
                    m_bytes.clear();
                    m_bytePositions.clear();
                    if (!drainWords(e))
                        continue;
                }
                return true;
            }
            index += chips(w);
            if (!drainWords(e))
                continue;
            return true;
        }
        return true;
    };

    // The edges in batches. Inside a frame's data the common edges (a pulse
    // or gap of a few chips, by a table) run in a loop over locals, their
    // bytes gathered and handed over once a batch; any other edge, and one
    // that ends the frame or fills it, goes through step.
    int64_t prev = cursor.rangeStart();
    uint8_t newBytes[256];
    int64_t newPositions[256];
    const int64_t chipStep = 16 * u;
    // The chips of a pulse (first half) or gap (second) by its width, kSlow
    // where step must judge it; the last entry stands for every wider one.
    constexpr uint8_t kSlow = 0xFF;
    const int64_t widths = 8 * u + 2;
    std::vector<uint8_t> chipsByWidth;
    if (widths <= 4096) {
        chipsByWidth.resize(size_t(2 * widths), kSlow);
        for (int64_t w = 0; w + 1 < widths; ++w) {
            if (w >= pulseMin && w <= pulseMax2)
                chipsByWidth[size_t(w)] = uint8_t(chips(w));
            if (w >= gapMin)
                chipsByWidth[size_t(widths + w)] = uint8_t(chips(w));
        }
    }
    const uint8_t* const byWidth = chipsByWidth.data();
    bool aborted = false;
    walkIrdaBatches(
        cursor, channel, &aborted,
        [&](const int64_t* edges, const uint8_t(*states)[16], int n, int byteIndex, int mask) {
            const uint8_t* levels = &states[0][byteIndex];
            const int shift = __builtin_ctz(unsigned(mask));
            for (int i = 0; i < n;) {
                if (phase == 2 && byWidth) {
                    // index < 32 here, as every drain leaves it, and an edge of
                    // the table adds at most 9 chips: one byte at most.
                    uint64_t wd = word;
                    int64_t ix = index, at = bytePosition, pv = prev;
                    const int room = kFirMaxBytes - int(m_bytes.size());
                    int got = 0;
                    for (; i < n; ++i) {
                        const bool level = ((levels[16 * i] >> shift) & 1) != int(invert);
                        const int64_t e = edges[i];
                        const int64_t w = std::min(e - pv, widths - 1);
                        uint32_t k;
                        uint64_t nw = wd;
                        if (!level) {
                            k = byWidth[w];
                            nw |= ((uint64_t(1) << (k & 31)) - 1) << ix;
                            if (__builtin_expect((k == kSlow) |
                                                     ((ix + k == 31) & ((nw & 0x7FFFFFFFu) == kFirStopFlag)),
                                                 0))
                                break;
                        } else {
                            k = byWidth[widths + w];
                            if (__builtin_expect(k == kSlow, 0))
                                break;
                        }
                        int64_t ni = ix + int64_t(k);
                        if (ni >= 32) {
                            if (got >= room)
                                break;
                            newBytes[got] = uint8_t(firByte(uint32_t(nw) & 0xFFFF));
                            newPositions[got++] = at;
                            at += chipStep;
                            nw >>= 16;
                            ni -= 16;
                        }
                        wd = nw;
                        ix = ni;
                        pv = e;
                    }
                    m_bytes.insert(m_bytes.end(), newBytes, newBytes + got);
                    m_bytePositions.insert(m_bytePositions.end(), newPositions, newPositions + got);
                    word = wd;
                    index = ix;
                    bytePosition = at;
                    prev = pv;
                    if (i >= n)
                        break;
                } else if (phase == 0 && byWidth) {
                    FirPreamble st{
                        history,       periodEnded,
                        preambleKnown, sincePeriod,
                        preambleStart, {pulseRises[0], pulseRises[1], pulseRises[2], pulseRises[3]},
                        pulseCount,    prev};
                    i = invert ? firPreambleEdges<1>(edges, levels, shift, i, n, byWidth, widths, pulseMin,
                                                     pulseMax, frameEnd, st)
                               : firPreambleEdges<0>(edges, levels, shift, i, n, byWidth, widths, pulseMin,
                                                     pulseMax, frameEnd, st);
                    history = st.history;
                    periodEnded = st.periodEnded;
                    preambleKnown = st.preambleKnown;
                    sincePeriod = st.sincePeriod;
                    preambleStart = st.preambleStart;
                    std::copy(st.pulseRises, st.pulseRises + 4, pulseRises);
                    pulseCount = st.pulseCount;
                    prev = st.prev;
                    if (i >= n)
                        break;
                }
                const int level = ((levels[16 * i] >> shift) & 1) ^ int(invert);
                const int64_t e = edges[i];
                step(level, e, e - prev, prev);
                prev = e;
                ++i;
            }
            return true;
        });
    return !aborted;
}