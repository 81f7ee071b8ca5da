// The cursor's extensions for the single-wire and differential-line decoders:
// pulse-width set-up, the bit tracker, the differential scan, the position
// stack and the oscilloscope source. None of them is on a per-change path of
// the plain decoders.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int levelOf(const uint8_t* state, int channel) {
    const int c = channel & 127;
    return (state[c >> 3] >> (c & 7)) & 1;
}

// Exact-value histogram whose mode goes to the value seen first on a tie.
class ModeCounter {
public:
    void add(int64_t value) {
        auto it = m_counts.find(value);
        if (it == m_counts.end())
            it = m_counts.emplace(value, Entry{0, m_order++}).first;
        ++it->second.count;
    }
    // 0 when empty.
    int64_t mode() const {
        int64_t best = 0, bestCount = 0, bestOrder = 0;
        for (const auto& [value, e] : m_counts) {
            if (e.count > bestCount || (e.count == bestCount && e.order < bestOrder)) {
                best = value;
                bestCount = e.count;
                bestOrder = e.order;
            }
        }
        return best;
    }
    const auto& counts() const { return m_counts; }

private:
    struct Entry {
        int64_t count;
        int64_t order;
    };
    std::map<int64_t, Entry> m_counts;
    int64_t m_order = 0;
};

} // namespace

uint32_t paSampleCursor::setupPwm(int channel, int dutyPercent, uint8_t startLevel, uint8_t polarity) {
    pwmChannel = channel & 127;
    pwmStartLevel = startLevel ? 1 : 0;
    pwmInvert = (polarity ^ 1) & 1;
    pwmDuty = dutyPercent >= 1 && dutyPercent <= 99 ? dutyPercent : 50;
    pwmBitTime = 0;
    uint8_t st[16];
    if (!seek(m_start, st))
        return 0;
    int level = levelOf(st, pwmChannel);
    auto edge = [&](int64_t* at) {
        while (nextChange(at, st)) {
            const int now = levelOf(st, pwmChannel);
            if (now != level) {
                level = now;
                return true;
            }
        }
        return false;
    };
    int64_t e0;
    if (level == pwmStartLevel && !edge(&e0))
        return 0;
    if (!edge(&e0))
        return 0;
    // Same-direction periods: the first from the range start, then every
    // second edge.
    ModeCounter periods;
    periods.add(e0 - m_start);
    int64_t last = e0, between;
    for (int n = 1; n < 501 && edge(&between); ++n) {
        int64_t e;
        if (!edge(&e))
            break;
        periods.add(e - last);
        last = e;
    }
    const int64_t m = periods.mode();
    int64_t upper = 13 * m / 10;
    if (upper == m)
        ++upper;
    __int128 sum = 0;
    int64_t count = 0;
    for (const auto& [d, e] : periods.counts()) {
        if (d * 10 > 7 * m && d < upper) {
            sum += __int128(d) * e.count;
            count += e.count;
        }
    }
    if (count > 0) {
        const __int128 mean = (2 * sum + count) / (2 * __int128(count));
        pwmBitTime = mean > INT32_MAX ? INT32_MAX : int64_t(mean);
    }
    seek(m_start, st);
    return uint32_t(pwmBitTime);
}

int paSampleCursor::currentBit(const uint8_t state[16]) {
    if (!state)
        return m_trackedBit;
    m_trackedBit = uint8_t(levelOf(state, bitChannel));
    return m_trackedBit;
}

bool paSampleCursor::setIdleLevel(uint8_t level) {
    m_idleLevel = level;
    m_trackedBit = level == 0 ? 1 : 0;
    return level == 0;
}

int paSampleCursor::stepBit(const uint8_t state[16], int64_t position) {
    if (!state)
        return m_trackerState;
    const uint8_t b = uint8_t(levelOf(state, bitChannel));
    // The tracked level holds: a fresh change settles.
    auto held = [this] {
        if (m_trackerState == 2)
            m_trackerState = 0;
        else if (m_trackerState == 3)
            m_trackerState = 1;
        return m_trackerState;
    };
    if (b == m_trackedBit)
        return held();
    if (b == m_idleLevel) {
        if (position - m_lastBitChange < minPulseWidth)
            return m_trackerState;
        m_lastBitChange = position;
        m_trackedBit = b;
        m_trackerState = 2;
        return 2;
    }
    // The active level: accepted only when it lasts the minimum width.
    uint8_t st[16];
    int64_t p = 0, endOfPulse = -1;
    while (nextChange(&p, st)) {
        if (levelOf(st, bitChannel) != b) {
            endOfPulse = p;
            break;
        }
    }
    seek(position, st);
    if (endOfPulse < 0 || endOfPulse - position >= minPulseWidth) {
        m_lastBitChange = position;
        m_trackedBit = b;
        m_trackerState = endOfPulse >= 0 && m_trackerState == 4 ? 1 : 3;
        return m_trackerState;
    }
    return held();
}

uint32_t paSampleCursor::typicalPulseWidth(int channelA, int channelB) {
    const int a = channelA & 127, b = channelB & 127;
    uint8_t savedMask[16];
    memcpy(savedMask, m_mask, sizeof savedMask);
    const bool savedMasking = m_masking;
    uint8_t pair[16] = {};
    pair[a >> 3] |= uint8_t(1u << (a & 7));
    pair[b >> 3] |= uint8_t(1u << (b & 7));
    setChannelMask(pair);
    ModeCounter widths;
    uint8_t st[16];
    if (seek(m_start, st)) {
        int previous = -1;
        int64_t last = 0, p = 0;
        while (nextChange(&p, st)) {
            const int la = levelOf(st, a);
            if (la == levelOf(st, b) || la == previous)
                continue;
            if (previous >= 0 && p > last)
                widths.add(p - last);
            previous = la;
            last = p;
        }
    }
    memcpy(m_mask, savedMask, sizeof m_mask);
    m_masking = savedMasking;
    seek(m_start, st);
    const int64_t w = widths.mode();
    return w > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(w);
}

int64_t paSampleCursor::scanDifferentialLine(int channelA, int channelB) {
    if (!m_context || m_context->sampleRate <= 0)
        return 0;
    const int64_t sampleRate = m_context->sampleRate;
    const int a = channelA & 127, b = channelB & 127;
    uint8_t savedMask[16];
    memcpy(savedMask, m_mask, sizeof savedMask);
    const bool savedMasking = m_masking;
    auto restore = [&] {
        memcpy(m_mask, savedMask, sizeof m_mask);
        m_masking = savedMasking;
    };
    uint8_t st[16];
    // The typical pulse width of one line alone and its number of changes.
    auto measure = [&](int channel, int64_t* changes) {
        uint8_t only[16] = {};
        only[channel >> 3] = uint8_t(1u << (channel & 7));
        setChannelMask(only);
        ModeCounter widths;
        *changes = 0;
        if (!seek(m_start, st))
            return int64_t(0);
        int level = levelOf(st, channel);
        int64_t last = m_start, p = 0;
        while (nextChange(&p, st)) {
            const int now = levelOf(st, channel);
            if (now == level)
                continue;
            level = now;
            ++*changes;
            if (p - last >= 1)
                widths.add(p - last);
            last = p;
        }
        return widths.mode();
    };
    int64_t changesA = 0, changesB = 0;
    const int64_t wa = measure(a, &changesA);
    const int64_t wb = measure(b, &changesB);
    // Widths summing below 4 give no quarter to divide by.
    if (wa <= 0 || wb <= 0 || (wa + wb) / 4 == 0) {
        restore();
        return 0;
    }
    int64_t rate = sampleRate / ((wa + wb) / 4);
    if (rate > 480000000)
        rate = 480000000;
    else if (rate >= 12000001 && rate <= 12999999)
        rate = 12000000;
    else if (rate >= 1500001 && rate <= 1599999)
        rate = 1500000;

    uint8_t pair[16] = {};
    pair[a >> 3] |= uint8_t(1u << (a & 7));
    pair[b >> 3] |= uint8_t(1u << (b & 7));
    setChannelMask(pair);
    m_eventChannels[0] = a;
    m_eventChannels[1] = b;
    std::vector<int64_t>().swap(m_eventPositions);
    std::vector<uint8_t>().swap(m_eventStates);
    const size_t capacity = size_t(2 * (changesA > changesB ? changesA : changesB) + 4);
    m_eventPositions.reserve(capacity);
    m_eventStates.reserve(capacity);
    auto lineState = [&] { return uint8_t(levelOf(st, b) * 2 + levelOf(st, a)); };
    const bool any = seek(m_start, st);
    m_eventPositions.push_back(m_start);
    m_eventStates.push_back(lineState());
    const double w = double(sampleRate) / double(rate);
    int64_t last = m_start, p = 0;
    while (any && m_eventPositions.size() + 1 < capacity && nextChange(&p, st) && p < m_end) {
        const double d = double(p - last);
        const int la = levelOf(st, a), lb = levelOf(st, b);
        int64_t at = p;
        if (la != lb) {
            if (d > 0.55 * w && d < w)
                at = p + 1;
        } else if (!(d > 8 * w)) {
            continue;
        }
        m_eventPositions.push_back(at);
        m_eventStates.push_back(lineState());
        last = at;
    }
    m_eventPositions.push_back(m_end);
    m_eventStates.push_back(0);
    restore();
    return rate;
}

bool paSampleCursor::pushPosition() {
    settled();
    m_list1.push_back(m_mark);
    m_list2.push_back(m_current);
    m_bytes.insert(m_bytes.end(), m_stored, m_stored + 16);
    return true;
}

bool paSampleCursor::popPosition() {
    if (m_list1.empty() || m_list2.empty() || m_bytes.size() < 16)
        return false;
    m_aheadActive = false; // the saved walk replaces it
    m_mark = m_list1.back();
    m_current = m_list2.back();
    m_pendingAt = -1;
    m_list1.pop_back();
    m_list2.pop_back();
    memcpy(m_stored, m_bytes.data() + m_bytes.size() - 16, 16);
    m_bytes.resize(m_bytes.size() - 16);
    if (m_buffer) {
        const int64_t i = m_current - m_bufferFirst;
        m_bufferIndex = m_current == -1 || i > m_bufferEnd ? m_bufferEnd : (i < 0 ? 0 : i);
        m_bufferDone = false;
    }
    return true;
}

namespace {

// A raw sample of one channel in volts, by the record's format and kind.
struct ScopeChannel {
    const uint8_t* bytes;
    double o, k, z;
};

struct UnsignedByteKind2 {
    static constexpr bool signedRaw = false;
    static double volts(const ScopeChannel& c, int64_t i) { return (double(c.bytes[i]) - 128.0) * c.k + c.o; }
};
struct SignedByteKind1 {
    static constexpr bool signedRaw = true;
    static double volts(const ScopeChannel& c, int64_t i) { return (double(int8_t(c.bytes[i])) - c.o) * c.k; }
};
struct TwoBytes {
    static double volts(const ScopeChannel& c, int64_t i) {
        int16_t v;
        memcpy(&v, c.bytes + 2 * i, 2);
        return double(v) * c.k + c.o;
    }
};
struct TwoBytesKind0 {
    static double volts(const ScopeChannel& c, int64_t i) {
        int16_t v;
        memcpy(&v, c.bytes + 2 * i, 2);
        return ((double(v) - c.o) * c.k + c.z) * 1000.0;
    }
};
struct Doubles {
    static double volts(const ScopeChannel& c, int64_t i) {
        double v;
        memcpy(&v, c.bytes + 8 * i, 8);
        return v;
    }
};

// One-byte samples by a table of every pair of raw values, each entry made
// by the conversion itself, so the result is the same bit for bit. Where the
// table's bits are those of the raw difference against a cut but for a narrow
// band (equal scales: only rounding blurs the cut), the difference is compared
// sixteen samples at once and only the pairs in the band are looked up.
template <class F> struct BytePairs {
    uint8_t bits[65536];
    const uint8_t *a, *b;
    // Every pair whose raw difference is below `low` has bit 0, every pair
    // above `high` bit 1; only those between need the table.
    int low = 256, high = -256;
    BytePairs(const ScopeChannel& ca, const ScopeChannel& cb, double threshold) : a(ca.bytes), b(cb.bytes) {
        double va[256], vb[256];
        uint8_t raw[256];
        for (int i = 0; i < 256; ++i)
            raw[i] = uint8_t(i);
        const ScopeChannel ta{raw, ca.o, ca.k, ca.z}, tb{raw, cb.o, cb.k, cb.z};
        for (int i = 0; i < 256; ++i) {
            va[i] = F::volts(ta, i);
            vb[i] = F::volts(tb, i);
        }
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) {
                const uint8_t bit = threshold < va[i] - vb[j] ? 1 : 0;
                bits[i << 8 | j] = bit;
                const int d = key(i) - key(j);
                if (bit)
                    low = d < low ? d : low;
                else
                    high = d > high ? d : high;
            }
    }
    // The raw value in the order its volts grow with a positive scale.
    static int key(int raw) { return F::signedRaw ? raw ^ 0x80 : raw; }
    uint8_t at(int64_t i) const { return bits[unsigned(a[i]) << 8 | b[i]]; }
    void fill(uint8_t* out, int64_t count) const {
        int64_t j = 0;
#if defined(__SSE2__)
        if (high - low < 16)
            j = low >= 1 || high <= -1 ? fillBySaturation(out, count) : fillByDifference(out, count);
        else
            j = fillByTable(out, count);
#endif
        for (; j < count; ++j)
            out[j] = at(j);
    }
#if defined(__SSE2__)
    // Sixteen samples a step: the pairs' table indices made by interleaving
    // the two channels' bytes, not a sample at a time.
    int64_t fillByTable(uint8_t* out, int64_t count) const {
        int64_t j = 0;
        alignas(16) uint16_t index[16];
        for (; j + 16 <= count; j += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j));
            _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(vb, va));
            _mm_store_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(vb, va));
            for (int k = 0; k < 16; ++k)
                out[j + k] = bits[index[k]];
        }
        return j;
    }
    // A cut on one side of 0: the difference saturated to bytes on that
    // side, x = max(a - b, 0) or max(b - a, 0), tells every pair apart, and
    // "x <= c" is a saturated subtraction of c that leaves 0.
    int64_t fillBySaturation(uint8_t* out, int64_t count) const {
        const bool above = low >= 1; // else high <= -1
        const __m128i flip = _mm_set1_epi8(F::signedRaw ? char(0x80) : 0);
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
        // above: bit where x > high, the band low <= x <= high;
        // below: bit where x <= -high - 1, the band -high <= x <= -low.
        const __m128i cutBit = _mm_set1_epi8(char(uint8_t(above ? high : -high - 1)));
        const __m128i bandFrom = _mm_set1_epi8(char(uint8_t(above ? low - 1 : -high - 1)));
        const __m128i bandTo = _mm_set1_epi8(char(uint8_t(above ? high : -low)));
        const __m128i invert = above ? one : zero;
        const uint8_t *const ra = above ? a : b, *const rb = above ? b : a;
        int64_t j = 0;
        for (; j + 16 <= count; j += 16) {
            const __m128i va = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + j)), flip);
            const __m128i vb = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + j)), flip);
            const __m128i x = _mm_subs_epu8(va, vb);
            const __m128i atMostCut = _mm_cmpeq_epi8(_mm_subs_epu8(x, cutBit), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_xor_si128(_mm_and_si128(atMostCut, one), invert));
            const __m128i band = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_subs_epu8(x, bandFrom), zero),
                                                  _mm_cmpeq_epi8(_mm_subs_epu8(x, bandTo), zero));
            for (unsigned m = unsigned(_mm_movemask_epi8(band)); m; m &= m - 1) {
                const int k = __builtin_ctz(m);
                out[j + k] = at(j + k);
            }
        }
        return j;
    }
    int64_t fillByDifference(uint8_t* out, int64_t count) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i flip = _mm_set1_epi8(F::signedRaw ? char(0x80) : 0);
        const __m128i one = _mm_set1_epi8(1);
        const __m128i cut = _mm_set1_epi16(int16_t(high));
        const __m128i bandLow = _mm_set1_epi16(int16_t(low - 1)), bandHigh = _mm_set1_epi16(int16_t(high + 1));
        // In locals: the stores through `out` could otherwise reach them.
        const uint8_t *const ra = a, *const rb = b;
        int64_t j = 0;
        for (; j + 16 <= count; j += 16) {
            const __m128i va = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + j)), flip);
            const __m128i vb = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + j)), flip);
            const __m128i dl = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
            const __m128i dh = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
            const __m128i bit = _mm_packs_epi16(_mm_cmpgt_epi16(dl, cut), _mm_cmpgt_epi16(dh, cut));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_and_si128(bit, one));
            const __m128i inl = _mm_and_si128(_mm_cmpgt_epi16(dl, bandLow), _mm_cmpgt_epi16(bandHigh, dl));
            const __m128i inh = _mm_and_si128(_mm_cmpgt_epi16(dh, bandLow), _mm_cmpgt_epi16(bandHigh, dh));
            for (unsigned m = unsigned(_mm_movemask_epi8(_mm_packs_epi16(inl, inh))); m; m &= m - 1) {
                const int k = __builtin_ctz(m);
                out[j + k] = at(j + k);
            }
        }
        return j;
    }
#endif
};

template <class F> struct Computed {
    const ScopeChannel &a, &b;
    double threshold;
    uint8_t at(int64_t i) const { return threshold < F::volts(a, i) - F::volts(b, i) ? 1 : 0; }
    void fill(uint8_t* out, int64_t count) const {
        for (int64_t j = 0; j < count; ++j)
            out[j] = at(j);
    }
};

// Writes the compared samples into `out`; returns how many.
template <class S>
int64_t compareWalk(const S& source, int64_t length, double r, int64_t repeat, uint8_t* out, int64_t size) {
    int64_t n = 0;
    if (r <= 1.0 && repeat == 1) {
        const int64_t count = length < size ? length : size;
        source.fill(out, count);
        return count;
    }
    if (r <= 1.0) {
        // A short repeat in eight-byte stores rather than a library call a
        // sample; each store's overrun is overwritten by the next sample's.
        int64_t j = 0;
        if (repeat <= 32) {
            for (; j < length && n + repeat + 8 <= size; ++j) {
                const uint64_t word = uint64_t(source.at(j)) * 0x0101010101010101u;
                for (int64_t k = 0; k < repeat; k += 8)
                    memcpy(out + n + k, &word, 8);
                n += repeat;
            }
        }
        for (; j < length && n + repeat <= size; ++j) {
            memset(out + n, source.at(j), size_t(repeat));
            n += repeat;
        }
        return n;
    }
    const int64_t step = int64_t(r);
    double fraction = r - double(step);
    if (fraction != 0)
        fraction += 0.5;
    double carry = 0;
    for (int64_t j = 0; j < length && n < size;) {
        out[n++] = source.at(j);
        j += step;
        carry += fraction;
        if (carry > 1.0) {
            ++j;
            carry = 0;
        }
    }
    return n;
}

} // namespace

bool paSampleCursor::loadOscilloscopeChannels(int channelA, int channelB, double threshold) {
    settled();
    if (!m_context || m_context->sampleRate <= 0)
        return false;
    const StackDsoTable* t = reinterpret_cast<const StackDsoTable*>(uintptr_t(m_context->scopeTable));
    if (!t || !t->sampleInterval || !t->channelSamples || !t->recordLength || !t->timeToSampleIndex ||
        !t->channelOffset || !t->channelScale || !t->channelZeroLevel || !t->sampleFormat ||
        !t->channelEnabled)
        return false;
    void* o = t->object;
    const double sampleRate = double(m_context->sampleRate);
    uint64_t words[4] = {};
    vqplugin::getMsgInfo(VQ_MSG_FOUR_VALUES, words);
    const int32_t kind = int32_t(uint32_t(words[0] >> 32));
    const int64_t origin = int64_t(words[1]);
    const double originTime = double(words[2]) + double(words[3]) / 1e12;
    auto timeOf = [&](int64_t p) { return double(p - origin) / sampleRate + originTime; };
    const int64_t i0 = t->timeToSampleIndex(o, timeOf(m_start));
    const int64_t i1 = t->timeToSampleIndex(o, timeOf(m_end));
    if (!t->channelEnabled(o, channelA) || !t->channelEnabled(o, channelB))
        return false;
    const int64_t length = t->recordLength(o, 1);
    const double interval = t->sampleInterval(o);
    // The whole range on one oscilloscope sample has no offset to give.
    if (length <= 0 || !(interval > 0) || i1 == i0)
        return false;
    double r = (1.0 / interval) / sampleRate;
    if (!std::isfinite(r) || !(r > 0))
        return false;
    // A ratio that is a whole number but for rounding (10 ns over 100 MHz)
    // is that number: a hair above it would skip samples by the fraction
    // rule, a hair below 1/n would repeat each one time too few.
    auto whole = [](double x) {
        const double n = std::round(x);
        return n >= 1 && std::fabs(x - n) <= 1e-9 * n ? n : x;
    };
    double inverse = 1.0 / r;
    if (r >= 1)
        r = whole(r);
    else
        inverse = whole(inverse);
    if (inverse <= 1)
        r = 1.0 / inverse; // r snapped to 1 from below
    const double repeatD = r <= 1.0 ? std::trunc(inverse) : 1.0;
    // The buffer's size in samples is a 32-bit number: checked before any
    // allocation.
    if (!(repeatD >= 1) || repeatD * double(length) > double(INT32_MAX))
        return false;
    const int64_t repeat = int64_t(repeatD);
    const int64_t size = length * repeat;
    const __int128 shift = (__int128(m_end) - m_start) * i0 / (__int128(i1) - i0);
    const __int128 offset = __int128(m_start) - shift;
    if (offset > INT64_MAX || offset < INT64_MIN)
        return false;
    const uint8_t* sa = static_cast<const uint8_t*>(t->channelSamples(o, channelA));
    const uint8_t* sb = static_cast<const uint8_t*>(t->channelSamples(o, channelB));
    if (!sa || !sb)
        return false;
    const ScopeChannel a{sa, t->channelOffset(o, channelA), t->channelScale(o, channelA),
                         t->channelZeroLevel(o, channelA)};
    const ScopeChannel b{sb, t->channelOffset(o, channelB), t->channelScale(o, channelB),
                         t->channelZeroLevel(o, channelB)};
    // The last load's buffer is reused when it holds this one; a failed
    // allocation leaves it as it was.
    try {
        m_scope.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int32_t format = t->sampleFormat(o);
    int64_t valid = 0;
    uint8_t* out = m_scope.data();
    if (format == 1 && (kind == 1 || kind == 2)) {
        // 64 KiB of table: on the heap, not on the decode thread's stack.
        if (kind == 2) {
            const auto pairs = std::make_unique<BytePairs<UnsignedByteKind2>>(a, b, threshold);
            valid = compareWalk(*pairs, length, r, repeat, out, size);
        } else {
            const auto pairs = std::make_unique<BytePairs<SignedByteKind1>>(a, b, threshold);
            valid = compareWalk(*pairs, length, r, repeat, out, size);
        }
    } else if (format == 2 && kind != 0) {
        valid = compareWalk(Computed<TwoBytes>{a, b, threshold}, length, r, repeat, out, size);
    } else if (format == 2) {
        valid = compareWalk(Computed<TwoBytesKind0>{a, b, threshold}, length, r, repeat, out, size);
    } else if (format != 1) {
        valid = compareWalk(Computed<Doubles>{a, b, threshold}, length, r, repeat, out, size);
    }
    // One-byte samples of another kind are not converted: no changes.
    const int64_t first = int64_t(offset);
    const int64_t end = m_end;
    setSampleBuffer(m_scope.data(), valid, first);
    const int64_t last = first + size - 1;
    m_end = end < last ? end : last;
    m_current = m_start;
    return true;
}

int32_t hostChannelValue(int channel) {
    if (channel < 0 || channel > 0xFFFF)
        return -1;
    int32_t v = 0;
    return vqplugin::getMsgInfo(uint32_t(channel) * 0x10000u + VQ_MSG_CHANNEL_VALUE, &v) ? v : -1;
}

int32_t hostIntegerValue() {
    int32_t v = 0;
    return vqplugin::getMsgInfo(VQ_MSG_VALUE, &v) ? v : -1;
}
