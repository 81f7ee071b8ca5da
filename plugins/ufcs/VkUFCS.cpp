#include "plugins/ufcs/VkUFCS.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace ufcs;

namespace {

enum DecodeState { kStateIdle, kStateStart, kStateData, kStateParity, kStateStop };

inline int levelOf(const uint8_t state[16], int channel) {
    return (state[(channel >> 3) & 15] >> (channel & 7)) & 1;
}

// The byte's sample points before p as a mask (bit k for point k); the
// points rise, so it is the low bits.
inline uint32_t pointsPassed(const double at[8], double p) {
#if defined(__SSE2__)
    const __m128d q = _mm_set1_pd(p);
    const auto below = [&](int k) { return _mm_castpd_ps(_mm_cmplt_pd(_mm_loadu_pd(at + k), q)); };
    const int low = _mm_movemask_ps(_mm_shuffle_ps(below(0), below(2), _MM_SHUFFLE(2, 0, 2, 0)));
    const int high = _mm_movemask_ps(_mm_shuffle_ps(below(4), below(6), _MM_SHUFFLE(2, 0, 2, 0)));
    return uint32_t(low | high << 4);
#else
    uint32_t n = 0;
    for (int k = 0; k < 8; ++k)
        n |= uint32_t(at[k] < p) << k;
    return n;
#endif
}

// How many of a byte's eight sample points lie before p.
inline int pointsBefore(const double at[8], double p) {
#if defined(__SSE2__)
    const __m128d q = _mm_set1_pd(p);
    const auto below = [&](int k) { return _mm_castpd_si128(_mm_cmplt_pd(_mm_loadu_pd(at + k), q)); };
    __m128i sum = _mm_add_epi64(_mm_add_epi64(below(0), below(2)), _mm_add_epi64(below(4), below(6)));
    sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
    return -int(_mm_cvtsi128_si64(sum));
#else
    int n = 0;
    for (int k = 0; k < 8; ++k)
        n += at[k] < p;
    return n;
#endif
}

// No error ratio: the line gave no usable frames.
constexpr double kNoRatio = 4294967295.0;

} // namespace

VkUFCS::VkUFCS() = default;
VkUFCS::~VkUFCS() = default;

double VkUFCS::bitTimeOf(int64_t sampleRate, double bitRate) {
    if (sampleRate <= 0 || !(bitRate > 0) || !std::isfinite(bitRate))
        return 0;
    const int64_t scaled = sampleRate * 104;
    const double v = double(scaled) / 1e6 * 9600.0 / bitRate;
    return std::isfinite(v) && v > 0 ? v : 0;
}

bool VkUFCS::fetchRange(DecodeDataSetting* c) {
    int64_t s = 0, e = 0;
    selectorRangeToLastSample(c, uint32_t(c->settingWords[kWordRange]) & 0xFFu, &s, &e);
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    paSampleCursor probe;
    probe.setRange(c, s, e);
    rangeStart = probe.rangeStart();
    rangeEnd = probe.rangeEnd();
    return rangeStart < rangeEnd;
}

// One trial decode of up to 16 transitions with one frame format.
void VkUFCS::trial(DecodeDataSetting* c, int channel, double v, int dataBits, int parity, int idle,
                   int trialNo, int64_t* framesOut, int64_t* errorsOut) {
    int64_t frames = 0, stopErrors = 0, parityErrors = 0;
    paSampleCursor cur;
    cur.setRange(c, rangeStart, rangeEnd);
    cur.clearChannels();
    cur.addChannel(channel);
    uint8_t st[16] = {};
    cur.readState(rangeStart, st);
    int level = levelOf(st, channel);
    const int frameLength = dataBits + 1 + (parity ? 1 : 0) + 1;
    const bool msbFirst = (c->settingsFlags & 2u) != 0;
    int64_t lastEdge = rangeStart;
    int state = kStateIdle;
    double first = 0, stopPoint = 0;
    uint32_t value = 0;
    int ones = 0, bit = 0;
    const int64_t span = rangeEnd - rangeStart;
    for (int n = 1; n <= 16; ++n) {
        if (abortRequested(c) || span <= 0)
            break;
        int64_t pos = rangeEnd;
        const bool got = cur.nextChange(&pos, st);
        const bool final = !got || pos >= rangeEnd || n == 16;
        if (!got || pos > rangeEnd)
            pos = rangeEnd;
        const int progress = int((pos - rangeStart) * trialNo * 250 / 30 / span);
        if (progress <= 1000)
            setProgressWord(c, progress);
        const int before = level;
        const int after = final ? !before : levelOf(st, channel);
        const double bitsSince = double(pos - lastEdge) / v + 0.5;
        const int sampled = idle ? before : after;
        switch (state) {
        case kStateStart:
            if (double(pos) < first)
                break;
            state = kStateData;
            value = 0;
            ones = 0;
            bit = 0;
            [[fallthrough]];
        case kStateData:
            while (bit < dataBits && first + (bit + 1) * v < double(pos)) {
                ones += sampled;
                value |= uint32_t(sampled) << (msbFirst ? dataBits - 1 - bit : bit);
                ++bit;
            }
            if (bit < dataBits)
                break;
            ++frames;
            state = kStateParity;
            [[fallthrough]];
        case kStateParity:
            if (parity) {
                if (double(pos) < first + (dataBits + 1) * v)
                    break;
                ones += sampled;
                const bool error = parity == 1   ? (ones % 2 == 0)
                                   : parity == 2 ? (ones % 2 == 1)
                                   : parity == 3 ? sampled == 0
                                                 : sampled == 1;
                parityErrors += error;
            }
            state = kStateStop;
            [[fallthrough]];
        case kStateStop:
            if (double(pos) >= stopPoint) {
                const bool error = before != idle;
                if (!(error && value == 0)) {
                    stopErrors += error;
                    state = kStateIdle;
                }
            }
            break;
        default:
            break;
        }
        if (bitsSince >= 1.5 * frameLength)
            state = kStateIdle;
        if (state == kStateIdle && after != idle) {
            first = double(pos) + v / 2;
            stopPoint = double(pos) + (frameLength - 0.2) * v;
            state = kStateStart;
        }
        lastEdge = pos;
        level = after;
        if (final)
            break;
    }
    *framesOut = frames;
    *errorsOut = stopErrors + parityErrors;
}

LineParameters VkUFCS::detectForRole(DecodeDataSetting* c, int slot) {
    const int channel = c->roleChannels[slot & 1];
    LineParameters none = {0, 0, 0, 0, 0, kNoRatio};
    paSampleCursor cur;
    cur.setRange(c, rangeStart, rangeEnd);
    cur.clearChannels();
    cur.addChannel(channel);
    const double period = estimateBitPeriodAtSampleRate(&cur, channel);
    // A quiet line has no period: no rate rather than an infinite one.
    none.bitRate = period > 0 ? double(c->sampleRate) / period : 0;
    int transitions = 0;
    {
        paSampleCursor count;
        count.setRange(c, rangeStart, rangeEnd);
        count.clearChannels();
        count.addChannel(channel);
        int64_t pos;
        uint8_t st[16];
        while (transitions < 3 && count.nextChange(&pos, st) && pos < rangeEnd)
            ++transitions;
    }
    const double v = bitTimeOf(c->sampleRate, none.bitRate);
    if (transitions < 3 || v <= 0)
        return none;
    static const int kDataBits[5] = {8, 9, 7, 10, 6};
    LineParameters best = none;
    double bestRatio = -1;
    int trialNo = 0;
    for (int db : kDataBits) {
        for (int parity = 0; parity < 3; ++parity) {
            for (int idle = 1; idle >= 0; --idle) {
                ++trialNo;
                if (abortRequested(c))
                    return best;
                int64_t frames = 0, errors = 0;
                trial(c, channel, v, db, parity, idle, trialNo, &frames, &errors);
                if (frames == 0)
                    continue;
                const double ratio = double(errors) / double(frames);
                const LineParameters found = {none.bitRate,   double(idle), double(db),
                                              double(parity), 1.0,          ratio};
                if (ratio == 0)
                    return found;
                if (bestRatio < 0 || ratio < bestRatio) {
                    bestRatio = ratio;
                    best = found;
                }
            }
        }
    }
    return best;
}

LineParameters VkUFCS::detectLineParameters(DecodeDataSetting* c) {
    LineParameters p = detectForRole(c, 0);
    if (p.acceptance <= 100.0) {
        p.acceptance = 0.0;
        return p;
    }
    LineParameters q = detectForRole(c, 1);
    if (q.acceptance <= 100.0) {
        q.acceptance = 0.0;
        return q;
    }
    // Neither line gave a format: slot 0's estimate stands.
    p.acceptance = 1.0;
    return p;
}

void VkUFCS::appendCode(int slot, int64_t position, uint32_t code) {
    slotPositions(slot).append(position);
    slotCodes(slot).append(code);
}

bool VkUFCS::assembleMessages(DecodeDataSetting* c, bool lastPass) {
    if (abortRequested(c))
        return false;
    assembleSlot(0, lastPass);
    assembleSlot(1, lastPass);
    return true;
}

void VkUFCS::assembleSlot(int slot, bool lastPass) {
    // The assembly's state in locals: the arrays' stores cannot then be
    // taken for stores to it.
    Assembly& a = m_slots[slot];
    paPositionArray& positions = slotPositions(slot);
    paCodeArray& codes = slotCodes(slot);
    Entry* const buffer = a.buffer;
    const Intermediate* const items = a.items.data();
    const size_t n = a.items.size();
    // All items on the last pass, else those with two more behind them.
    const size_t stop = lastPass ? n : n > 2 ? n - 2 : 0;
    const int64_t gap = m_gapSamples;
    size_t next = a.next;
    int count = a.count, written = a.written, control = a.control, data = a.data, user = a.user;
    bool inMessage = a.inMessage;
    const auto flush = [&](int k) {
        appendItems(
            positions, codes, k, [buffer](int64_t i) { return buffer[i].position; },
            [buffer](int64_t i) { return buffer[i].code; });
    };
    for (; next < stop; ++next) {
        const Intermediate& it = items[next];
        if (it.kind == kByteItem) {
            const uint32_t b = (it.value >> 4) & 0xFFu; // bit 0: stop error
            uint32_t entry = 0;
            if (count >= kMaxMessageBytes) {
                // A message longer than the buffer goes on: its entries but
                // the last, which may yet be its CRC, are final.
                flush(count - 1);
                written += count - 1;
                buffer[0] = buffer[count - 1];
                count = 1;
            }
            if (count == 0) {
                if (b == 0xAAu) {
                    inMessage = true;
                    buffer[0] = {it.position, kSync};
                    count = 1;
                }
            } else {
                const int index = written + count; // the byte's place in the message
                if (index <= 2) {
                    entry = kHeader | uint32_t(index) << 8 | b;
                    if (index == 2) {
                        switch (b & 7u) {
                        case 0:
                            control = 1;
                            break;
                        case 1:
                            data = kMaxMessageBytes;
                            break;
                        case 2:
                            user = kMaxMessageBytes;
                            break;
                        default:
                            break;
                        }
                    }
                } else {
                    const uint32_t i = uint32_t(index - 3);
                    uint32_t kind = kOther;
                    if (control) {
                        kind = kControl;
                        --control;
                    } else if (data) {
                        kind = kData;
                        --data;
                    } else if (user) {
                        kind = kUser;
                        --user;
                    }
                    entry = kind | i << 8 | b; // the host reads i modulo 256
                }
                buffer[count] = {it.position, entry};
                if (inMessage)
                    ++count;
            }
        } else if (count > 0) {
            const bool closes = (it.kind == kEndMarker && lastPass) ||
                                (next + 1 < n && items[next + 1].position - buffer[count - 1].position >= gap);
            if (closes) {
                if (written + count > 2)
                    buffer[count - 1].code = kCrc | (buffer[count - 1].code & 0xFFu);
                flush(count);
                count = 0;
                written = 0;
                control = data = user = 0;
                inMessage = false;
                appendCode(slot, it.position, kIdle);
            }
        } else {
            appendCode(slot, it.position, kIdle);
        }
    }
    a.next = next;
    a.count = count;
    a.written = written;
    a.control = control;
    a.data = data;
    a.user = user;
    a.inMessage = inMessage;
    // Items already assembled go, so the list stays short.
    if (a.next >= 4096) {
        a.items.erase(a.items.begin(), a.items.begin() + ptrdiff_t(a.next));
        a.next = 0;
    }
}

namespace {

// Room that resize leaves as it is, for the cursor to write into.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) {}
    template <class U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

// The changes of both lines read ahead of the decode, so that a pause's bit
// time is measured from them rather than by walking the window again.
struct UfcsChanges {
    std::vector<int64_t, UnsetAllocator<int64_t>> pos;
    std::vector<uint8_t, UnsetAllocator<uint8_t>> lv; // bit 0 slot 0's level, bit 1 slot 1's, kRangeEnd
    size_t head = 0;
    bool exhausted = false;
};
constexpr uint8_t kRangeEnd = 4; // the end of the range, not a change
constexpr int kInHandClusters = 32;
// Items wait for the assembly in batches of this many: it takes each once
// either way, only the calls are fewer.
constexpr size_t kAssembledAtOnce = 256;
constexpr double kNotInHand = -1, kNeedMore = -2;

// One batch more into `b`; false on an abort.
bool readChanges(DecodeDataSetting* c, paSampleCursor* cur, const int channels[2], int64_t start, int64_t end,
                 UfcsChanges& b) {
    if (abortRequested(c))
        return false;
    constexpr int kBatch = 256;
    uint8_t states[kBatch][16];
    // The positions go straight in.
    const size_t n0 = b.pos.size();
    b.pos.resize(n0 + kBatch);
    int64_t* const pos = b.pos.data() + n0;
    const int got = cur->nextChanges(pos, states, kBatch);
    b.pos.resize(n0 + size_t(got > 0 ? got : 0));
    if (got > 0) {
        const int64_t p = pos[got - 1] < end ? pos[got - 1] : end;
        const int64_t progress = (p - start) * 5000 / (end - start);
        setProgressWord(c, progress > 1000 ? 1000 : int32_t(progress));
    }
    b.lv.resize(n0 + size_t(got > 0 ? got : 0));
    uint8_t* const lv = b.lv.data() + n0;
    const int byte0 = (channels[0] >> 3) & 15, byte1 = (channels[1] >> 3) & 15;
    const int bit0 = channels[0] & 7, bit1 = channels[1] & 7;
    if (byte0 == byte1 && bit1 == bit0 + 1) {
        // Two neighbouring channels, as the usual set-up has them: one shift.
        for (int k = 0; k < got; ++k)
            lv[k] = uint8_t((states[k][byte0] >> bit0) & 3);
    } else {
        for (int k = 0; k < got; ++k)
            lv[k] = uint8_t(((states[k][byte0] >> bit0) & 1) | ((states[k][byte1] >> bit1) & 1) << 1);
    }
    if (got < kBatch) {
        b.pos.push_back(end);
        b.lv.push_back(kRangeEnd);
        b.exhausted = true;
    }
    return true;
}

// The cluster each distance below its size joins, by distance: 1 + the
// first cluster whose seed lies within 1, 0 for none. The seeds' entries go
// back to 0 after each measuring.
struct ClusterTable {
    std::vector<uint8_t> of;
    int64_t seeds[kInHandClusters];
    int clusters = 0;
    void clear() {
        const int64_t size = int64_t(of.size());
        for (int i = 0; i < clusters; ++i)
            for (int64_t x = seeds[i] - 1; x <= seeds[i] + 1; ++x)
                if (x >= 0 && x < size)
                    of[size_t(x)] = 0;
        clusters = 0;
    }
};

// periodInHand's walk; the table's entries are left for it to clear.
double periodOfChanges(DecodeDataSetting* c, const UfcsChanges& b, size_t from, int64_t pos, int level, int s,
                       int64_t limit, int64_t end, ClusterTable& t) {
    int64_t budget = c->sampleRate / 8192;
    if (budget < 0x3000)
        budget = 0x3000;
    int64_t* const seeds = t.seeds;
    int64_t sums[kInHandClusters], counts[kInHandClusters];
    int& clusters = t.clusters;
    uint8_t* const of = t.of.data();
    const int64_t size = int64_t(t.of.size());
    int64_t counted = 0, last = pos;
    // The first cluster whose seed lies within 1 of distance d (1 or more), -1 for none.
    const auto clusterOf = [&](int64_t d) {
        if (d < size)
            return int(of[d]) - 1;
        for (int i = 0; i < clusters; ++i)
            if (seeds[i] - 1 <= d && d <= seeds[i] + 1)
                return i;
        return -1;
    };
    // Distances of 1 sample or more count; a cluster takes those within 1 of its seed.
    const auto take = [&](int64_t p) {
        --budget;
        const int64_t d = p - last;
        last = p;
        if (d < 1)
            return true;
        ++counted;
        if (const int i = clusterOf(d); i >= 0) {
            sums[i] += d;
            ++counts[i];
            return true;
        }
        if (clusters == kInHandClusters)
            return false;
        seeds[clusters] = sums[clusters] = d;
        counts[clusters++] = 1;
        // Earlier seeds keep the entries they hold: theirs come first.
        for (int64_t x = d - 1; x <= d + 1; ++x)
            if (x < size && !of[x])
                of[x] = uint8_t(clusters);
        return true;
    };
    const size_t n = b.pos.size();
    size_t j = from;
    int64_t lastBelow = pos;
    bool lastFlips = false;
    // The line's flips below the limit while no other change comes between,
    // as both walks below take them; most distances join a cluster the table
    // already knows.
    {
        // The budget and the count are settled once the loop ends (or a
        // new cluster opens), and the walk's state is in locals: in memory,
        // each change waited for the last one's stores.
        const int64_t* const at = b.pos.data();
        const uint8_t* const lv = b.lv.data();
        const auto stopOf = [&](size_t from) {
            return budget <= 0 ? from : int64_t(n - from) > budget ? from + size_t(budget) : n;
        };
        size_t settled = j, stop = stopOf(j);
        int64_t at0 = last;
        int lineLevel = level;
        for (; j < stop; ++j) {
            const int64_t p = at[j];
            if (p >= limit || int((lv[j] >> s) & 1) == lineLevel)
                break;
            lineLevel ^= 1;
            const int64_t d = p - at0;
            const int i = d >= 1 && d < size ? int(of[d]) - 1 : -1;
            if (i >= 0) {
                sums[i] += d;
                ++counts[i];
                at0 = p;
            } else {
                budget -= int64_t(j - settled);
                counted += int64_t(j - settled);
                last = at0;
                if (!take(p))
                    return kNotInHand;
                at0 = p;
                settled = j + 1;
                stop = stopOf(settled);
            }
        }
        budget -= int64_t(j - settled);
        counted += int64_t(j - settled);
        last = at0;
        level = lineLevel;
        if (j > from) {
            lastFlips = true;
            lastBelow = at[j - 1];
        }
    }
    // The changes below the limit in hand and too few to spend the budget:
    // none is the range's end, and only the flips need a look.
    size_t below = j;
    while (below < n && b.pos[below] < limit)
        ++below;
    if (below < n && int64_t(below - j) < budget) {
        for (; j < below; ++j) {
            const int now = (b.lv[j] >> s) & 1;
            lastFlips = now != level;
            if (lastFlips) {
                level = now;
                if (!take(b.pos[j]))
                    return kNotInHand;
            }
        }
        if (below > from)
            lastBelow = b.pos[below - 1];
    }
    for (; j < n && budget > 0; ++j) {
        const int64_t p = b.pos[j];
        if ((b.lv[j] & kRangeEnd) || p >= end)
            return kNotInHand;
        if (p >= limit)
            break;
        lastBelow = p;
        lastFlips = ((b.lv[j] >> s) & 1) != level;
        if (lastFlips) {
            level ^= 1;
            if (!take(p))
                return kNotInHand;
        }
    }
    // The period the clusters give, with one more distance where `at` is
    // the cluster that would take it (`clusters` for a new one).
    const auto periodWith = [&](int at, int64_t extra) {
        if (counted + (at >= 0) < 2)
            return 0.0;
        const int count = clusters + (at == clusters);
        const auto sumOf = [&](int i) { return i == at ? (i == clusters ? 0 : sums[i]) + extra : sums[i]; };
        const auto countOf = [&](int i) { return i == at ? (i == clusters ? 0 : counts[i]) + 1 : counts[i]; };
        int64_t reference = 0;
        for (int i = 1; i < count; ++i)
            reference += countOf(i);
        double result = double(sumOf(0)) / double(countOf(0));
        bool found = false;
        for (int i = 0; i < count; ++i) {
            const double mean = double(sumOf(i)) / double(countOf(i));
            if (mean > 3.0 && countOf(i) * 100 > reference && (!found || mean < result)) {
                result = mean;
                found = true;
            }
        }
        return result;
    };
    if (budget > 0) {
        if (j == n)
            return kNeedMore;
        if (!c->sampleStateCallback)
            return kNotInHand;
        // The host's next change after lastBelow says whether the walk
        // takes the line's first flip past the limit. A change is in hand
        // after lastBelow, so the host has one; where that flip leaves the
        // period as it is, the host need not be asked.
        size_t flip = j;
        while (flip < n && !(b.lv[flip] & kRangeEnd) && b.pos[flip] < end && ((b.lv[flip] >> s) & 1) == level)
            ++flip;
        bool passes = lastBelow != pos && !lastFlips;
        if (!passes && flip < n && !(b.lv[flip] & kRangeEnd) && b.pos[flip] < end) {
            const int64_t d = b.pos[flip] - last;
            int at = -1;
            if (d >= 1) {
                at = clusterOf(d);
                if (at < 0 && clusters < kInHandClusters)
                    at = clusters;
            }
            const double without = periodWith(-1, 0);
            if (d < 1 || at >= 0) {
                const double with = d < 1 ? without : periodWith(at, d);
                if (with == without)
                    return without;
            }
        }
        if (!passes) {
            uint8_t st[16];
            const int64_t next = c->sampleStateCallback(lastBelow, st);
            if (next == -1)
                return kNotInHand;
            passes = next < limit;
        }
        if (passes) {
            if (flip == n)
                return kNeedMore;
            if ((b.lv[flip] & kRangeEnd) || b.pos[flip] >= end)
                return kNotInHand;
            if (!take(b.pos[flip]))
                return kNotInHand;
        }
    }
    return periodWith(-1, 0);
}

// The bit time estimateBitPeriodAtSampleRate finds on line `s` over a cursor
// set to [pos, limit) (limit below the range end), from the changes in hand
// after `from`: the line's flips below the limit and, where that walk's last
// step passes the limit (the last host change below it is no flip of the
// line), the first flip past it. kNeedMore when more changes must be read,
// kNotInHand where only the walk can tell (the range's end comes first, a
// line too busy for the small table).
double periodInHand(DecodeDataSetting* c, const UfcsChanges& b, size_t from, int64_t pos, int level, int s,
                    int64_t limit, int64_t end, ClusterTable& t) {
    const double period = periodOfChanges(c, b, from, pos, level, s, limit, end, t);
    t.clear();
    return period;
}

} // namespace

struct VkUFCS::ByteSlot {
    int level;
    int state = kStateIdle;
    int64_t lastEdge;
    double first = 0, stopPoint = 0;
    // The data bits' sample points, first + k v for k = 1 .. 8.
    double at[8] = {};
    uint32_t value = 0;
    int bit = 0;
    void place(double v) {
        for (int k = 0; k < 8; ++k)
            at[k] = first + (k + 1) * v;
    }
};

// A byte's eight sample points held in registers, and which of them lie
// before a position.
struct SamplePoints {
#if defined(__SSE2__)
    __m128d at[4];
    void load(const double* from) {
        for (int k = 0; k < 4; ++k)
            at[k] = _mm_loadu_pd(from + 2 * k);
    }
    void store(double* to) const {
        for (int k = 0; k < 4; ++k)
            _mm_storeu_pd(to + 2 * k, at[k]);
    }
    // first + steps[k], as ByteSlot::place adds them.
    void place(double first, const __m128d steps[4]) {
        const __m128d f = _mm_set1_pd(first);
        for (int k = 0; k < 4; ++k)
            at[k] = _mm_add_pd(f, steps[k]);
    }
    uint32_t passed(double p) const {
        const __m128d q = _mm_set1_pd(p);
        const auto below = [&](int k) { return _mm_castpd_ps(_mm_cmplt_pd(at[k], q)); };
        const int low = _mm_movemask_ps(_mm_shuffle_ps(below(0), below(1), _MM_SHUFFLE(2, 0, 2, 0)));
        const int high = _mm_movemask_ps(_mm_shuffle_ps(below(2), below(3), _MM_SHUFFLE(2, 0, 2, 0)));
        return uint32_t(low | high << 4);
    }
#else
    double at[8];
    void load(const double* from) { std::copy(from, from + 8, at); }
    void store(double* to) const { std::copy(at, at + 8, to); }
    void place(double first, const double steps[8]) {
        for (int k = 0; k < 8; ++k)
            at[k] = first + steps[k];
    }
    uint32_t passed(double p) const { return pointsPassed(at, p); }
#endif
};

// Out of line, so that the run's state stays in registers.
__attribute__((noinline)) size_t VkUFCS::byteRun(ByteSlot& sl, std::vector<Intermediate>& items,
                                                 const int64_t* positions, const uint8_t* lv, size_t h,
                                                 size_t size, const RunLimits& run, int s, unsigned* levelsOut) {
    const int64_t end = run.end, calm = run.calm;
    const double v = run.v;
    const int I = run.idle;
    const unsigned levels = *levelsOut;
    const unsigned m = 1u << s;
    // Changes at or past the range end only come last: the loop's bound
    // stops before them.
    while (size > h && positions[size - 1] >= end)
        --size;
    // The points' distances from the first, (k + 1) v, as place() takes them.
#if defined(__SSE2__)
    __m128d steps[4];
    for (int k = 0; k < 4; ++k)
        steps[k] = _mm_set_pd(double(2 * k + 2) * v, double(2 * k + 1) * v);
#else
    double steps[8];
    for (int k = 0; k < 8; ++k)
        steps[k] = (k + 1) * v;
#endif
    const double halfBit = v / 2, stopAfter = 9.8 * v;
    SamplePoints points;
    points.load(sl.at);
    double first = sl.first, stopPoint = sl.stopPoint;
    // Start and stop fold into data here: a start edge clears the byte, and
    // the stop is due once all eight points are sampled and the stop point
    // is passed; anything else is one test.
    int state = sl.state;
    // The bits sampled so far as a mask, and all ones while the level
    // before the next change reads as a 1 (it flips at each).
    uint32_t value = sl.value, sampled = (1u << sl.bit) - 1u;
    if (state == kStateStart) {
        state = kStateData;
        value = 0;
        sampled = 0;
    } else if (state == kStateStop) {
        state = kStateData;
    }
    int before = int(levels >> s) & 1;
    uint32_t ones = 0u - uint32_t(before ^ I ^ 1);
    int64_t lastEdge = sl.lastEdge;
    // The levels the next change must bring: this line's flipped and the
    // other's as it is (the range end's entry never does).
    uint8_t want = uint8_t((levels ^ m) & 3u);
    for (; h < size; ++h) {
        const int64_t pos = positions[h];
        if (lv[h] != want || pos - lastEdge >= calm)
            break;
        const double p = double(pos);
        const uint32_t passed = points.passed(p);
        value |= passed & ~sampled & ones;
        sampled |= passed;
        const bool closes = (sampled == 0xFFu) & (p >= stopPoint);
        if ((state != kStateData) | closes) {
            if (state == kStateData) {
                const uint32_t error = before != I ? 1u : 0u;
                const int64_t at = p > stopPoint ? int64_t(stopPoint) : pos - 1;
                pushItem(items, at, value << 4 | error, kByteItem);
                state = kStateIdle;
            }
            if (state == kStateIdle && before == I) { // a start edge
                pushItem(items, pos, 0, kStartMarker);
                first = p + halfBit;
                points.place(first, steps);
                stopPoint = p + stopAfter;
                state = kStateData;
                value = 0;
                sampled = 0;
            }
        }
        before ^= 1;
        ones = ~ones;
        lastEdge = pos;
        want ^= uint8_t(m);
    }
    if (state == kStateData && sampled == 0xFFu)
        state = kStateStop;
    points.store(sl.at);
    sl.first = first;
    sl.stopPoint = stopPoint;
    sl.state = state;
    sl.bit = __builtin_ctz(~sampled);
    sl.value = value;
    sl.lastEdge = lastEdge;
    *levelsOut = unsigned(want) ^ m;
    return h;
}

bool VkUFCS::decodeBytes(DecodeDataSetting* c, double bitRate, double idleLevel) {
    for (Assembly& a : m_slots) {
        a.items.clear();
        a.next = 0;
        a.count = a.written = 0;
        a.inMessage = false;
        a.control = a.data = a.user = 0;
    }
    const int64_t start = rangeStart, end = rangeEnd;
    if (start >= end)
        return false;
    double v = bitTimeOf(c->sampleRate, bitRate);
    if (v <= 0)
        return false; // no bit time: no bytes
    const int64_t rate = c->sampleRate;
    m_gapSamples = rate / 2000;                  // 0.5 ms
    const int64_t window = rate * 624 / 1000000; // 0.624 ms
    const int channels[2] = {c->roleChannels[0], c->roleChannels[1]};
    paSampleCursor* cur = new (std::nothrow) paSampleCursor;
    if (!cur)
        return false;
    cur->setRange(c, start, end);
    cur->clearChannels();
    cur->addChannel(channels[0]);
    cur->addChannel(channels[1]);
    uint8_t st0[16] = {};
    cur->readState(start, st0);
    const int I = idleLevel != 0 ? 1 : 0;
    double quiet = 14.5 * v;

    ByteSlot slots[2];
    for (int s = 0; s < 2; ++s) {
        slots[s].level = levelOf(st0, channels[s]);
        slots[s].lastEdge = start;
    }

    paSampleCursor again; // the window a pause measures the bit time in, where the changes in hand cannot
    UfcsChanges b;
    ClusterTable table;
    // Distances up to the window's, and one past it, by table.
    table.of.assign(size_t(window < 0 ? 0 : window > 0xFFFF ? 0xFFFF : window) + 2, 0);
    b.pos.reserve(4096);
    b.lv.reserve(4096);
    unsigned levels = unsigned(slots[0].level | slots[1].level << 1);
    const int64_t gap = m_gapSamples;
    // Closer than this to its line's last edge a change is neither a pause
    // nor the end of a quiet spell (double(d) >= quiet is d >= ceil(quiet)).
    const auto calmBelow = [gap](double q) {
        constexpr double kExact = 4503599627370496.0; // 2^52
        const int64_t samples = q < kExact ? int64_t(std::ceil(q)) : int64_t(kExact);
        return samples < gap ? samples : gap;
    };
    int64_t calm = calmBelow(quiet);
    RunLimits run{end, calm, v, I};
    bool done = false, ok = true;
    while (!done) {
        if (b.head == b.pos.size()) {
            b.pos.clear();
            b.lv.clear();
            b.head = 0;
            if (b.exhausted || !readChanges(c, cur, channels, start, end, b)) {
                ok = false;
                break;
            }
        }
        {
            // A run of one line's changes, none a pause, a quiet spell's
            // end or the range's: the byte's state in locals, its items
            // pushed as they come. The change that ends the run goes the
            // long way.
            size_t h = b.head;
            const size_t size = b.pos.size();
            const unsigned m = (unsigned(b.lv[h]) ^ levels) & 3u;
            if (m == 1u || m == 2u) {
                const int s = int(m >> 1);
                h = byteRun(slots[s], m_slots[s].items, b.pos.data(), b.lv.data(), h, size, run, s, &levels);
                if (m_slots[s].items.size() - m_slots[s].next >= kAssembledAtOnce)
                    assembleSlot(s, false);
                b.head = h;
                if (h == size)
                    continue;
            }
        }
        const size_t k = b.head++;
        int64_t pos = b.pos[k];
        const uint8_t lv = b.lv[k];
        const bool final = pos >= end; // the range end's entry too
        if (pos > end)
            pos = end;
        // The lines that moved (both at the end), each one's level flips.
        unsigned moved = final ? 3u : unsigned(lv ^ levels) & 3u;
        const unsigned was = levels;
        levels ^= moved;
        for (; moved; moved &= moved - 1) {
            const int s = __builtin_ctz(moved);
            ByteSlot& sl = slots[s];
            const int before = int(was >> s) & 1;
            const int after = before ^ 1;
            bool appended = false;
            switch (sl.state) {
            case kStateStart:
                if (double(pos) < sl.first)
                    break;
                sl.state = kStateData;
                sl.value = 0;
                sl.bit = 0;
                [[fallthrough]];
            case kStateData: {
                // The bits from the last sample point counted to those
                // before pos take the level.
                const int n = pointsBefore(sl.at, double(pos));
                const uint32_t bv = uint32_t(I ? before : after);
                sl.value |= (((1u << n) - 1u) & ~((1u << sl.bit) - 1u)) & (0u - bv);
                sl.bit = n > sl.bit ? n : sl.bit;
                if (sl.bit < 8)
                    break;
                sl.state = kStateStop;
                [[fallthrough]];
            }
            case kStateStop:
                if (double(pos) >= sl.stopPoint) {
                    const uint32_t error = before != I ? 1u : 0u;
                    const int64_t stop = int64_t(sl.stopPoint);
                    const int64_t at = double(pos) > sl.stopPoint ? stop : pos - 1;
                    pushItem(m_slots[s].items, at, sl.value << 4 | error, kByteItem);
                    sl.state = kStateIdle;
                    appended = true;
                }
                break;
            default:
                break;
            }
            if (pos - sl.lastEdge >= gap) {
                // A pause: the bit time is measured again from what follows.
                double period = kNotInHand;
                if (!final && window < end - pos) {
                    for (;;) {
                        period = periodInHand(c, b, k + 1, pos, after, s, pos + window, end, table);
                        if (period != kNeedMore)
                            break;
                        if (b.exhausted || !readChanges(c, cur, channels, start, end, b)) {
                            period = kNotInHand;
                            break;
                        }
                    }
                }
                if (period == kNotInHand) {
                    again.setRange(c, pos, pos + window);
                    again.clearChannels();
                    again.addChannel(channels[s]);
                    period = estimateBitPeriodAtSampleRate(&again, channels[s]);
                }
                if (period != 0) {
                    v = 0.9984 * period;
                    quiet = 14.5 * v;
                    calm = calmBelow(quiet);
                    run.calm = calm;
                    run.v = v;
                    // A byte under way on either line samples its bits at the new time.
                    slots[0].place(v);
                    slots[1].place(v);
                }
                sl.state = kStateIdle;
            }
            // 15 bit times (rounded) since the last edge: (d / v + 0.5 >= 15).
            if (double(pos - sl.lastEdge) >= quiet)
                sl.state = kStateIdle;
            if (sl.state == kStateIdle && after != I) {
                // Near (within 30 bit times of the last stop) or not, a
                // start marker assembles alike.
                pushItem(m_slots[s].items, pos, 0, kStartMarker);
                sl.first = double(pos) + v / 2;
                sl.place(v);
                sl.stopPoint = double(pos) + 9.8 * v;
                sl.state = kStateStart;
                appended = true;
            }
            sl.lastEdge = pos;
            if (appended && m_slots[s].items.size() - m_slots[s].next >= kAssembledAtOnce)
                assembleSlot(s, false);
        }
        if (final)
            done = true;
    }
    delete cur;
    if (!ok) {
        // What an abort leaves is what each item's own assembly left.
        assembleSlot(0, false);
        assembleSlot(1, false);
        return false;
    }
    for (int s = 0; s < 2; ++s)
        m_slots[s].items.push_back({end, 0, kEndMarker});
    assembleMessages(c, true);
    return true;
}

void VkUFCS::decode(DecodeDataSetting* c) {
    otherCodes.reset();
    otherPositions.reset();
    fillColumnWidths();
    rateMissing = c->sampleRate <= 0;
    if (rateMissing) {
        vqplugin::showDecodeMessage("UFCS", "The sample rate is 0: the capture cannot be decoded.");
        return;
    }
    if (!fetchRange(c))
        return;
    const LineParameters line = detectLineParameters(c);
    if (abortRequested(c))
        return;
    codes.reset();
    positions.reset();
    otherCodes.reset();
    otherPositions.reset();
    decodeBytes(c, line.bitRate, line.idleLevel);
}

int32_t VkUFCS::run(DecodeDataSetting* c) {
    if (!c)
        return 0;
    try {
        resetArrays();
        otherCodes.reset();
        otherPositions.reset();
        fillColumnWidths();
        const int64_t n = decodeAndPublish(c);
        otherCodes.finish();
        otherPositions.finish();
        if (c->reportName[0])
            buildReport(c, n);
        finishProgress(c);
        return n > INT32_MAX ? INT32_MAX : int32_t(n);
    } catch (...) {
        c->resultCodes = nullptr;
        c->resultPositions = nullptr;
        return 0;
    }
}

void VkUFCS::updateColumnWidths(DecodeDataSetting*) {
    fillColumnWidths();
}
