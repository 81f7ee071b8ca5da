#include "plugins/ist/VkIST.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <emmintrin.h>
#include <cmath>
#include <limits>

namespace ist {

uint32_t crc3(const uint8_t* bits, int count) {
    uint32_t r = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t feedback = (bits[i] & 1u) ^ ((r >> 2) & 1u);
        r = ((r << 1) & 7u) ^ (3u & (0u - feedback));
    }
    return r;
}

uint32_t expectedCrc(bool read, uint32_t address, uint32_t data) {
    uint8_t bits[16];
    bits[0] = uint8_t(read);
    for (int i = 0; i < 7; ++i)
        bits[1 + i] = uint8_t((address >> (6 - i)) & 1);
    for (int i = 0; i < 8; ++i)
        bits[8 + i] = uint8_t((data >> (7 - i)) & 1);
    return crc3(bits, 16);
}

namespace {

// crc3 over a byte's 8 bits, first bit on top, from a zero register: a
// register r before them acts as r's bits added to the first three.
struct CrcTable {
    uint8_t of[256];
    constexpr CrcTable() : of() {
        for (uint32_t x = 0; x < 256; ++x) {
            uint32_t r = 0;
            for (int i = 7; i >= 0; --i) {
                const uint32_t feedback = ((x >> i) & 1u) ^ ((r >> 2) & 1u);
                r = ((r << 1) & 7u) ^ (3u & (0u - feedback));
            }
            of[x] = uint8_t(r);
        }
    }
};
constexpr CrcTable kCrcTable;

// Bits 0, 2, 4, .. of x as bits 0, 1, 2, ..
inline uint32_t evenBits(uint64_t x) {
    x &= 0x5555555555555555ull;
    x = (x | x >> 1) & 0x3333333333333333ull;
    x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return uint32_t(x | x >> 16);
}

// The low `count` bits of x (count <= 8), bit 0 the value's top bit.
inline uint32_t bitsFirstOnTop(uint32_t x, int count) {
    x &= 0xFF;
    x = (x & 0xF0) >> 4 | (x & 0x0F) << 4;
    x = (x & 0xCC) >> 2 | (x & 0x33) << 2;
    x = (x & 0xAA) >> 1 | (x & 0x55) << 1;
    return x >> (8 - count);
}

// crc3 over the 16 bits of `word`, its top bit first.
inline uint32_t crcOfWord(uint32_t word) {
    const uint32_t r = kCrcTable.of[(word >> 8) & 0xFF];
    return kCrcTable.of[(word & 0xFF) ^ (r << 5)];
}

} // namespace

int colourOf(const DecodeDataSetting* context, ColourSlot slot) {
    return int((uint32_t(context->settingWords[kColourWord]) >> (4 * int(slot))) & 0xF);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    const uint32_t word = uint32_t(context->settingWords[kRangeWord]);
    uint32_t from = (word >> 8) & 0xF, to = (word >> 12) & 0xF;
    // A selector the position table has no entry for is read as 0.
    if (from >= VQ_POS_COUNT)
        from = 0;
    if (to >= VQ_POS_COUNT)
        to = 0;
    int64_t s = from ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = int64_t(context->PositionTable[to]);
    if (e <= s)
        std::swap(s, e);
    *start = s;
    *end = e;
}

namespace {

// The cluster choice on the distinct durations `value` (ascending) with their
// counts, `total` durations in all.
double clusterMean(const int64_t* value, const int64_t* count, size_t k, int64_t total) {
    if (k == 0)
        return 0;
    const int64_t need = std::max<int64_t>(2, total / 6);
    // Among equal durations the first holds the largest cluster, so only the
    // first of each value can be the first to qualify.
    size_t hi = 0, chosen = 0, chosenHi = 0;
    int64_t inHi = 0, before = 0;
    bool found = false;
    for (size_t i = 0; i < k; ++i) {
        const int64_t limit = value[i] + value[i] / 2; // d <= 1.5 v for whole d
        if (hi < i) {
            hi = i;
            inHi = before;
        }
        while (hi < k && value[hi] <= limit)
            inHi += count[hi++];
        if (inHi - before >= need) {
            chosen = i;
            chosenHi = hi;
            found = true;
            break;
        }
        before += count[i];
    }
    if (!found) {
        chosen = 0;
        chosenHi = 0;
        const int64_t limit = value[0] + value[0] / 2;
        while (chosenHi < k && value[chosenHi] <= limit)
            ++chosenHi;
    }
    long double sum = 0;
    int64_t n = 0;
    for (size_t j = chosen; j < chosenHi; ++j) {
        sum += static_cast<long double>(value[j]) * count[j];
        n += count[j];
    }
    return n > 0 ? double(sum / n) : 0;
}

// estimateHalfBit over `count` durations given by dur(i). Short lists are
// sorted; long ones (a whole capture) are counted in a table of the short
// durations and only the long ones sorted, which picks the same cluster.
template <class Dur> double estimateFrom(int64_t count, Dur dur) {
    std::vector<int64_t> value, number;
    int64_t total = 0;
    constexpr int64_t kSortLimit = 4096;
    constexpr int64_t kTable = 1 << 16;
    if (count <= kSortLimit) {
        int64_t d[kSortLimit];
        for (int64_t i = 0; i < count; ++i) {
            const int64_t x = dur(i);
            if (x > 0)
                d[total++] = x;
        }
        std::sort(d, d + total);
        for (int64_t i = 0; i < total; ++i) {
            if (!value.empty() && value.back() == d[i])
                ++number.back();
            else {
                value.push_back(d[i]);
                number.push_back(1);
            }
        }
    } else {
        std::vector<uint32_t> table(size_t(kTable), 0);
        std::vector<int64_t> longer;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t x = dur(i);
            if (x <= 0)
                continue;
            ++total;
            if (x < kTable)
                ++table[size_t(x)];
            else
                longer.push_back(x);
        }
        for (int64_t x = 1; x < kTable; ++x)
            if (table[size_t(x)]) {
                value.push_back(x);
                number.push_back(table[size_t(x)]);
            }
        std::sort(longer.begin(), longer.end());
        for (int64_t x : longer) {
            if (!value.empty() && value.back() == x)
                ++number.back();
            else {
                value.push_back(x);
                number.push_back(1);
            }
        }
    }
    return clusterMean(value.data(), number.data(), value.size(), total);
}

// A frame's few durations: their distinct values are counted as they come
// (a frame has two or three of them) and put in order at the end.
constexpr int64_t kShortList = 64;
template <class Dur> double estimateShort(int64_t count, Dur dur) {
    int64_t value[kShortList], number[kShortList];
    size_t k = 0;
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t x = dur(i);
        if (x <= 0)
            continue;
        ++total;
        int64_t hit = 0;
        for (size_t j = 0; j < k; ++j) {
            const int64_t same = value[j] == x;
            number[j] += same;
            hit |= same;
        }
        if (!hit) {
            value[k] = x;
            number[k++] = 1;
        }
    }
    for (size_t i = 1; i < k; ++i) {
        const int64_t v = value[i], c = number[i];
        size_t j = i;
        for (; j > 0 && value[j - 1] > v; --j) {
            value[j] = value[j - 1];
            number[j] = number[j - 1];
        }
        value[j] = v;
        number[j] = c;
    }
    return clusterMean(value, number, k, total);
}

// The common case in one plain pass, `m` the shortest of the durations:
// the cluster from m holds enough of them, as a Manchester line's
// half-bits do. False where the choice needs the ordered values (or the
// sum could overflow).
template <class Dur> bool shortestCluster(int64_t count, Dur dur, int64_t m, double* t) {
    if (count <= 0 || m <= 0 || m > (int64_t(1) << 61) / (count + 1))
        return false;
    const int64_t limit = m + m / 2;
    int64_t in = 0, sum = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t d = dur(i);
        const bool near = d <= limit;
        in += near;
        sum += near ? d : 0;
    }
    if (in < std::max<int64_t>(2, count / 6))
        return false;
    *t = double(static_cast<long double>(sum) / in);
    return true;
}

// estimateHalfBit, `m` the shortest of the durations.
template <class Dur> double estimate(int64_t count, Dur dur, int64_t m) {
    double t;
    if (shortestCluster(count, dur, m, &t))
        return t;
    return count <= kShortList ? estimateShort(count, dur) : estimateFrom(count, dur);
}

} // namespace

double estimateHalfBit(int64_t* d, int64_t n) {
    int64_t m = std::numeric_limits<int64_t>::max();
    for (int64_t i = 0; i < n; ++i)
        m = std::min(m, d[i]);
    return estimate(n, [d](int64_t i) { return d[i]; }, m);
}

} // namespace ist

using namespace ist;

double VkIST::halfBitOf(const Segments& s, int64_t a, int64_t b, int64_t shortest) {
    if (a < 0 || b < a)
        return 0;
    const int64_t* st = s.starts.get() + a;
    return estimate(b - a + 1, [st](int64_t i) { return st[i + 1] - st[i]; }, shortest);
}

void VkIST::Segments::reserve(int64_t more) {
    if (n + more <= capacity)
        return;
    const int64_t room = std::max(n + more, std::max<int64_t>(8192, capacity * 2));
    std::unique_ptr<int64_t[]> grown(new int64_t[size_t(room)]);
    if (n > 0)
        std::copy(starts.get(), starts.get() + n, grown.get());
    starts = std::move(grown);
    capacity = room;
}

void VkIST::decode(DecodeDataSetting* context) {
    m_context = context;
    ist::decodeRange(context, &m_start, &m_end);
    Segments& segs = m_segments;
    segs.n = 0;

    paSampleCursor cursor;
    cursor.setRange(context, m_start, m_end);
    cursor.clearChannels();
    const int channel = context->roleChannels[0];
    const bool known = channel >= 0 && channel < 128;
    cursor.addChannel(known ? channel : 0);
    const int byte = known ? channel / 8 : 0;
    const uint8_t mask = known ? uint8_t(1u << (channel % 8)) : 0;

    uint8_t state[16];
    cursor.seek(m_start, state);
    int level = (state[byte] & mask) != 0;
    segs.firstLevel = level;
    paProgress progress(context, m_start, m_end, 0);
    constexpr int kBatch = 256;
    uint8_t states[kBatch][16];
    segs.reserve(kBatch + 2);
    segs.starts[0] = m_start;
    int64_t n = 1;
    // The segments closed by the first batch that closes any: the shortest
    // of them starts the line's quick estimate.
    int64_t firstTo = 0;
    for (;;) {
        segs.n = n;
        segs.reserve(kBatch + 2);
        int64_t* out = segs.starts.get();
        const int got = cursor.nextChanges(out + n, states, kBatch);
        if (got <= 0)
            break;
        const int64_t reached = out[n + got - 1];
        // The changes read are the watched channel's, so its level moves at
        // nearly each: the batch is kept whole where it does, else packed.
        int still = 0, now = level;
        for (int k = 0; k < got; ++k) {
            const int next = (states[k][byte] & mask) != 0;
            still |= next == now;
            now = next;
        }
        if (!still) {
            n += got;
            level = now;
        } else {
            const int64_t from = n;
            for (int k = 0; k < got; ++k) {
                const int next = (states[k][byte] & mask) != 0;
                out[n] = out[from + k];
                n += next != level;
                level = next;
            }
        }
        firstTo = firstTo ? firstTo : n - 1;
        if (!progress.update(reached)) {
            segs.n = 0;
            resetArrays(); // aborted, or a change in an empty range: nothing decoded
            return;
        }
    }
    segs.n = n;
    segs.starts[n] = m_end;

    addItem(m_start, kIdleCode);
    if (n > 3) {
        const int64_t* st = segs.starts.get();
        // The frames are sought on a gap and an idle level guessed from the
        // first segments, the line's lengths folded on the way. Where the
        // line's own gap sorts a length the search compared otherwise, or its
        // idle level would change a frame, they are sought again.
        LineFold line;
        line.first = std::numeric_limits<int64_t>::max();
        for (int64_t k = 0; k < firstTo; ++k)
            line.first = std::min(line.first, st[k + 1] - st[k]);
        line.limit = line.first + line.first / 2;
        int64_t guessMost = -1, guessLongest = 0, in = 0;
        uint64_t sum = 0;
        for (int64_t k = 0; k < firstTo; ++k) {
            const int64_t d = st[k + 1] - st[k];
            guessLongest = d > guessMost ? k : guessLongest;
            guessMost = std::max(guessMost, d);
            in += d <= line.limit;
            sum += d <= line.limit ? uint64_t(d) : 0;
        }
        const double guess = double(static_cast<long double>(int64_t(sum)) / std::max<int64_t>(in, 1));
        FrameScan scan;
        scan.gap = guess > 0 ? int64_t(guess * 3) : 0;
        scan.idleLevel = segs.level(guessLongest);
        m_idleUsed = 0;
        if (!frames(segs, scan, &line))
            return;
        const int64_t shortest = line.shortest;
        const int idleLevel = segs.level(line.longest);
        double t;
        if (shortest != line.first || shortest <= 0 || shortest > (int64_t(1) << 61) / (n + 1) ||
            line.near < std::max<int64_t>(2, n / 6))
            t = halfBitOf(segs, 0, n - 1, shortest);
        else
            t = double(static_cast<long double>(int64_t(line.nearSum)) / line.near);
        const int64_t gap = t > 0 ? int64_t(t * 3) : 0;
        if (scan.below >= gap || gap > scan.from || (m_idleUsed & ~(1u << idleLevel))) {
            resetArrays();
            addItem(m_start, kIdleCode);
            FrameScan again;
            again.gap = gap;
            again.idleLevel = idleLevel;
            if (!frames(segs, again, nullptr))
                return;
        }
    }
    addItem(m_end, kIdleCode);
}

void VkIST::LineFold::add(const int64_t* st, int64_t a, int64_t b) {
    for (int64_t k = a; k < b; ++k) {
        const int64_t d = st[k + 1] - st[k];
        if (d > most) {
            most = d;
            longest = k;
        }
        shortest = std::min(shortest, d);
        const bool in = d <= limit;
        near += in;
        nearSum += in ? uint64_t(d) : 0;
    }
}

bool VkIST::frames(const Segments& segs, FrameScan& f, LineFold* line) {
    const int64_t n = segs.count();
    const int64_t* st = segs.starts.get();
    const int64_t gap = f.gap;
    const auto note = [&f, gap](int64_t d) {
        if (d < gap)
            f.below = std::max(f.below, d);
        else
            f.from = std::min(f.from, d);
    };
    int64_t i = 0, folded = 0;
    while (i < n) {
        if (abortRequested(m_context)) {
            resetArrays();
            return false;
        }
        int64_t s = i;
        for (; s < n; ++s) {
            const int64_t d = st[s + 1] - st[s];
            if (d <= 0)
                continue;
            note(d);
            if (d >= gap)
                continue;
            if (s == 0)
                break;
            const int64_t before = st[s] - st[s - 1];
            note(before);
            if (before >= gap)
                break;
        }
        if (s >= n)
            break;
        int64_t smallest = 0;
        for (int64_t k = s; k < n && k <= s + 5; ++k) {
            const int64_t d = st[k + 1] - st[k];
            if (d > 0 && (smallest == 0 || d < smallest))
                smallest = d;
        }
        const int64_t limit = smallest ? smallest * 4 : gap;
        FrameRun r;
        const int64_t e = frameRun(segs, s, limit, smallest, &r);
        if (line) {
            line->add(st, folded, s);
            // The frame's lengths are below `limit`, so none is the longest;
            // its near ones are those not long where both take one bound.
            if (e > s && line->most >= limit && smallest + smallest / 2 == line->limit &&
                r.longMin > line->limit) {
                line->shortest = std::min(line->shortest, r.upTo);
                line->near += e - s - r.longs;
                line->nearSum += uint64_t(st[e] - st[s]) - r.longSum;
            } else
                line->add(st, s, e);
            folded = std::max(e, s);
        }
        // The shortest of the frame's segments but its last, which the
        // estimate leaves out where there are two or more.
        const int64_t shortest = e - s >= 2 ? r.before : r.upTo;
        if (e <= s || shortest != smallest || !plainFrame(segs, s, e, f.idleLevel, r))
            decodeFrame(segs, s, e, f.idleLevel, shortest);
        if (e + 1 >= n)
            break;
        i = e + 1;
    }
    if (line)
        line->add(st, folded, n);
    return true;
}

namespace {

// The lengths of c segments from st: their minimum, and the count, sum and
// minimum of those from longFrom on (INT32_MAX where none). Four a step in
// 32-bit lanes: every length must lie below 2^20 and c below 2^13, so that
// no lane's sum passes 2^32.
struct Lengths {
    int32_t least, longLeast;
    uint32_t longs, longSum;
};
Lengths foldLengths(const int64_t* st, int64_t c, int32_t longFrom) {
    constexpr int32_t kNone = std::numeric_limits<int32_t>::max();
    const __m128i none = _mm_set1_epi32(kNone), fromBelow = _mm_set1_epi32(longFrom - 1);
    __m128i least = none, longLeast = none, longs = _mm_setzero_si128(), longSum = longs;
    const auto lesser = [](__m128i a, __m128i b) {
        const __m128i more = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(more, b), _mm_andnot_si128(more, a));
    };
    int64_t k = 0;
    for (; k + 4 <= c; k += 4) {
        const __m128i lo = _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(st + k + 1)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(st + k)));
        const __m128i hi = _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(st + k + 3)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(st + k + 2)));
        // The low halves of the four 64-bit lengths, in order.
        const __m128i d = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), _MM_SHUFFLE(2, 0, 2, 0)));
        least = lesser(least, d);
        const __m128i two = _mm_cmpgt_epi32(d, fromBelow);
        longs = _mm_sub_epi32(longs, two);
        const __m128i kept = _mm_and_si128(d, two);
        longSum = _mm_add_epi32(longSum, kept);
        longLeast = lesser(longLeast, _mm_or_si128(kept, _mm_andnot_si128(two, none)));
    }
    alignas(16) int32_t l[4], ll[4];
    alignas(16) uint32_t n[4], sum[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), least);
    _mm_store_si128(reinterpret_cast<__m128i*>(ll), longLeast);
    _mm_store_si128(reinterpret_cast<__m128i*>(n), longs);
    _mm_store_si128(reinterpret_cast<__m128i*>(sum), longSum);
    Lengths r = {std::min(std::min(l[0], l[1]), std::min(l[2], l[3])),
                 std::min(std::min(ll[0], ll[1]), std::min(ll[2], ll[3])), n[0] + n[1] + n[2] + n[3],
                 sum[0] + sum[1] + sum[2] + sum[3]};
    for (; k < c; ++k) {
        const int32_t d = int32_t(st[k + 1] - st[k]);
        r.least = std::min(r.least, d);
        if (d >= longFrom) {
            ++r.longs;
            r.longSum += uint32_t(d);
            r.longLeast = std::min(r.longLeast, d);
        }
    }
    return r;
}

} // namespace

int64_t VkIST::frameRun(const Segments& segs, int64_t s, int64_t limit, int64_t smallest, FrameRun* r) {
    const int64_t* st = segs.starts.get();
    const int64_t longFrom = smallest + (smallest + 1) / 2;
    constexpr int64_t none = std::numeric_limits<int64_t>::max();
    int64_t* halfAt = r->halfAt;
    const int lv = segs.level(s);
    int h = lv ^ 1; // the first SYNC's high half hid in a high idle
    // The bits from h up hold the level of the segment at h: each segment
    // flips them past its halves.
    uint64_t levels = lv ? ~uint64_t(0) << h : 0;
    const int64_t* p = st + s;
    const int64_t* const end = st + segs.count();
    int64_t at = *p;
    // The frame's end and the half-bits it needs first, then the rest of its
    // end; the lengths' folds after.
    for (; p < end && h < kRunHalves; ++p) {
        const int64_t next = p[1], d = next - at;
        if (d >= limit)
            break;
        halfAt[h] = at;
        halfAt[h + 1] = at;
        h += 1 + int(d >= longFrom);
        levels ^= ~uint64_t(0) << h;
        at = next;
    }
    if (h >= kRunHalves)
        for (; p < end && p[1] - p[0] < limit; ++p) {
        }
    const int64_t e = p - st;
    r->levels = levels;
    r->halves = h;
    // The last segment apart: the estimate leaves it out where there are two or more.
    const int64_t c = e - s;
    int64_t upTo = none, before = none, longs = 0, longMin = none;
    uint64_t longSum = 0;
    if (c >= 2 && limit <= (int64_t(1) << 20) && c < (int64_t(1) << 13)) {
        // A length below limit fits the lanes; selects written as masks,
        // since long or short is a coin toss.
        const Lengths f = foldLengths(st + s, c - 1, int32_t(longFrom));
        before = f.least;
        longs = f.longs;
        longSum = f.longSum;
        longMin = f.longLeast == std::numeric_limits<int32_t>::max() ? none : f.longLeast;
        upTo = before;
    } else {
        for (int64_t k = s; k + 1 < e; ++k) {
            const int64_t d = st[k + 1] - st[k];
            upTo = std::min(upTo, d);
            if (d >= longFrom) {
                ++longs;
                longSum += uint64_t(d);
                longMin = std::min(longMin, d);
            }
        }
        before = upTo;
    }
    r->lastLongs = 0;
    r->lastLongSum = 0;
    if (c >= 1) {
        const int64_t d = st[e] - st[e - 1];
        upTo = std::min(upTo, d);
        if (d >= longFrom) {
            ++longs;
            longSum += uint64_t(d);
            longMin = std::min(longMin, d);
            r->lastLongs = c >= 2;
            r->lastLongSum = c >= 2 ? uint64_t(d) : 0;
        }
    }
    r->upTo = upTo;
    r->before = c >= 2 ? before : none;
    r->longs = longs;
    r->longSum = longSum;
    r->longMin = longMin;
    return e;
}

bool VkIST::plainFrame(const Segments& segs, int64_t s, int64_t e, int idleLevel, FrameRun& r) {
    const int64_t last = e - 1 <= s ? e - 1 : e - 2;
    const int64_t count = last - s + 1;
    const int64_t m = e - s >= 2 ? r.before : r.upTo;
    const int64_t* st = segs.starts.get();
    // The estimate's lengths are those up to 1.5 m, the long ones from its
    // ceiling: no length is both but one of exactly 1.5 m (m even), which
    // leaves this way.
    const int64_t nearLimit = m + m / 2;
    const int64_t in = count - (r.longs - r.lastLongs);
    // m > 2^61 / (count + 1) as a product: no division on every frame.
    if (m <= 0 || __int128(m) * (count + 1) > (__int128(1) << 61) || r.longMin <= nearLimit ||
        in < std::max<int64_t>(2, count / 6))
        return false;
    // The near lengths' sum, exact: it is below 2^62 though the parts may wrap.
    const uint64_t sum = uint64_t(st[last + 1] - st[s]) - (r.longSum - r.lastLongSum);
    // In doubles where both are exact and `in` is below 2^11: no quotient
    // then lies within half an extended ulp of a double midpoint, so the
    // extended division's rounding twice gives the same double.
    const double t = sum < (uint64_t(1) << 53) && in < 2048
                         ? double(sum) / double(in)
                         : double(static_cast<long double>(int64_t(sum)) / in);
    const double longHalf = 1.5 * t;
    if (!(longHalf < 0x1p52))
        return false;
    // The halves were split at the run's guess; it holds where no length lies
    // between the guess and the estimate's threshold. The estimate is no
    // shorter than the shortest length, so the threshold not below the guess.
    int64_t longest = int64_t(longHalf);
    longest += double(longest) < longHalf; // the ceiling, for a positive value below 2^52
    if (r.longMin < longest)
        return false;
    const int64_t ti = int64_t(t);
    int64_t* halfAt = r.halfAt;
    int h = std::min(r.halves, kRunHalves);
    uint64_t levels = r.levels & ((uint64_t(1) << h) - 1);
    if (segs.level(s) == 0) {
        levels |= 1;
        halfAt[0] = std::max(st[s] - ti, m_start);
    }
    // A segment's level differs from the one before it, so a half-bit of
    // the level of the one before is a long segment's second.
    const uint64_t seconds = ~(levels ^ levels << 1) & ((uint64_t(1) << h) - 2);
    frameItems(segs, s, e, idleLevel, t, levels, h, halfAt, seconds);
    return true;
}

void VkIST::frameItems(const Segments& segs, int64_t s, int64_t e, int idleLevel, double t, uint64_t levels,
                       int h, int64_t* halfAt, uint64_t seconds) {
    const int64_t n = segs.count();
    const int64_t ti = int64_t(t);
    const int64_t* st = segs.starts.get();
    const auto half = [&](int lv, int64_t p) {
        if (h < kRunHalves) {
            levels |= uint64_t(lv) << h;
            halfAt[h++] = p;
        }
    };
    int64_t base = m_end;
    if (e < n) {
        half(segs.level(e), st[e]);
        base = st[e];
    }
    // Where this half is the last required bit's second, the idle level
    // decides the frame: noted for the check of a guessed one.
    m_idleUsed |= uint32_t(h == 41 || h == 45) << idleLevel;
    half(idleLevel, base + ti); // the last bit's second half merged into the idle level
    const auto position = [&](int j) { return halfAt[j] + (int64_t(seconds >> j) & 1) * ti; };

    // Bit b as a pair of halves: `high` has the first half's level at b,
    // `broken` where both halves are equal (no Manchester bit).
    const int bits = h / 2;
    const uint32_t kept = uint32_t((uint64_t(1) << bits) - 1);
    const uint32_t high = evenBits(levels) & kept;
    const uint32_t broken = evenBits(~(levels ^ (levels >> 1))) & kept;
    const bool third = bits >= 3 && !(broken & 4);
    const bool read = third && (high & 4);
    const int required = third && !(high & 4) ? 21 : 23;
    const bool valid = bits >= required && (high & 3) == 3 && (broken & ((1u << required) - 1)) == 0;
    if (!valid) {
        addItem(st[s], kFramingErrorCode);
        // Closed where its frame ends, so its row stands alone.
        if (e < n)
            addItem(st[e], kIdleCode);
        return;
    }
    const auto field = [high](int from, int count) { return bitsFirstOnTop(high >> from, count); };
    const uint32_t address = field(3, 7);
    const int dataAt = read ? 12 : 10;
    const int crcAt = dataAt + 8;
    const uint32_t data = field(dataAt, 8);
    const uint32_t received = field(crcAt, 3);
    // Over R/W, address and data; a read's CRC bits after them leave 0 just
    // where they are that CRC, the same test.
    const bool ok = crcOfWord(uint32_t(read) << 15 | address << 8 | data) == received;
    const uint32_t low = frameFields(read, address, data, received);
    const int64_t idleAt = std::min(int64_t(double(position(2 * (crcAt + 2))) + 2 * t), m_end);
    constexpr int kMost = 9;
    int64_t* pos = positions.room(kMost);
    uint32_t* code = pos ? codes.room(kMost) : nullptr;
    if (!code) { // a host stream: one by one
        const auto item = [&](uint32_t type, int b) { addItem(position(2 * b), type << 28 | low); };
        item(kSync, 0);
        item(kSync, 1);
        item(kReadWrite, 2);
        item(kAddress, 3);
        if (read) {
            item(kDummy, 10);
            item(kDummy, 11);
        }
        item(kData, dataAt);
        item(ok ? kCrcOk : kCrcError, crcAt);
        addItem(idleAt, kIdleCode);
        return;
    }
    int k = 0;
    const auto item = [&](uint32_t type, int b) {
        pos[k] = position(2 * b);
        code[k++] = type << 28 | low;
    };
    item(kSync, 0);
    item(kSync, 1);
    item(kReadWrite, 2);
    item(kAddress, 3);
    if (read) {
        item(kDummy, 10);
        item(kDummy, 11);
    }
    item(kData, dataAt);
    item(ok ? kCrcOk : kCrcError, crcAt);
    pos[k] = idleAt;
    code[k++] = kIdleCode;
    positions.commitTo(pos + k);
    codes.commitTo(code + k);
}

void VkIST::decodeFrame(const Segments& segs, int64_t s, int64_t e, int idleLevel, int64_t shortest) {
    const int64_t n = segs.count();
    if (e <= s)
        return;
    const int64_t l = std::min(e, n);
    const int64_t last = l - 1 <= s ? l - 1 : l - 2;
    const double t = halfBitOf(segs, s, last, shortest);
    if (t <= 0)
        return;
    const int64_t ti = int64_t(t);

    // A frame needs at most 23 bits: the half-bits past them are not kept.
    // Bit j of `levels` is half-bit j's level.
    constexpr int kHalves = kRunHalves; // as many as frameItems keeps
    int64_t halfAt[kHalves + 1];
    uint64_t levels = 0;
    int h = 0;
    const int64_t* st = segs.starts.get();
    if (segs.level(s) == 0) {
        // The first SYNC's high half hid in a high idle.
        levels = 1;
        halfAt[0] = std::max(st[s] - ti, m_start);
        h = 1;
    }
    // Both halves of a long segment are written, the second kept by its
    // length: the arrays have room for one past the last.
    // Below 2^52 a length is long where it reaches the threshold's ceiling.
    const double longHalf = 1.5 * t;
    const bool whole = longHalf < 0x1p52;
    const int64_t longest = whole ? int64_t(std::ceil(longHalf)) : 0;
    const uint64_t firstLevel = uint64_t(segs.firstLevel);
    for (int64_t k = s; k < l && h < kHalves; ++k) {
        const uint64_t lv = firstLevel ^ uint64_t(k & 1);
        const int64_t at = st[k], d = st[k + 1] - at;
        halfAt[h] = at;
        halfAt[h + 1] = at + ti;
        const int two = int(whole ? d >= longest : double(d) >= longHalf);
        levels |= lv * uint64_t(1 + 2 * two) << h;
        h += 1 + two;
    }
    h = std::min(h, kHalves);
    levels &= (uint64_t(1) << h) - 1;
    // Both halves of each segment were written where they lie.
    frameItems(segs, s, e, idleLevel, t, levels, h, halfAt, 0);
}

void VkIST::updateColumnWidths(DecodeDataSetting*) {
    static const uint32_t widths[] = {90, 130, 130, 90, 150, 0};
    uint32_t* table = columnWidthTable();
    for (int i = 0; i < 6; ++i)
        table[i] = widths[i];
}
