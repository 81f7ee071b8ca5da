/*
 * Finds the samples at which masked channels change and turns those changes into edges, value
 * matches, pulses and pulse widths. A search sets the mask, locates its start from a time, calls
 * beginScan and then steps from change to change. Each step either skips a block that the overview
 * proves constant or compares neighbouring records, as machine words where the width allows and as
 * 16-byte keys otherwise. The cached run of the values list, the last judged block and the
 * progress counters are shared state that setMask and beginScan reset, so both must come before
 * the first step.
 */
#include "engine/waveform/CursorSearch.h"

#include "engine/foundation/SampleStore.h"
#include "engine/waveform/PixelIndex.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kBlock = qint64(cSampleOverview::kBlockSamples);
// Samples between two progress questions, and the slice a scan without
// blocks takes at once.
constexpr qint64 kTickSpan = qint64(1) << 24;
// Without blocks a walk calls tick once per slice, so 256 slices of 65536 samples go by before the
// span of 2^24 is full and the callback is asked.
constexpr qint64 kSlice = qint64(1) << 16;

// The record of w bytes at byte `first` of a list as a 16-byte key, also
// across a chunk edge. Where the run allows, 16 bytes are loaded at once:
// the bytes past the record are then left as read, so the key is only ever
// used under a mask that clears them.
bool loadKey(const vQListBase<unsigned char>* list, quint64 first, int w, quint64* lo, quint64* hi) {
    quint64 run = 0;
    const unsigned char* p = list->constRun(first, &run);
    // Even a 1-byte record needs a run of 16 bytes here, because both halves of the key are
    // filled.
    if (Q_LIKELY(p && run >= 16)) {
        std::memcpy(lo, p, 8);
        std::memcpy(hi, p + 8, 8);
        return true;
    }
    // Short of a whole record the bytes read so far are kept and the rest read 0.
    unsigned char buf[16] = {};
    bool whole = true;
    // A record that crosses a chunk edge is gathered byte by byte: with w = 8 and run = 3, bytes 0
    // to 2 come from p and bytes 3 to 7 are looked up one at a time.
    for (int k = 0; k < w && whole; ++k) {
        const unsigned char* b = p && k < qint64(run) ? p + k : list->constAt(first + quint64(k));
        if (b)
            buf[k] = *b;
        else
            whole = false;
    }
    std::memcpy(lo, buf, 8);
    std::memcpy(hi, buf + 8, 8);
    return whole;
}

// Codes 6 and 7 both leave out the limits themselves: with t1 = 10 and t2 = 20, code 6 accepts 11
// to 19 and code 7 accepts 9 or 21, but neither accepts 10 or 20. An unknown code matches nothing,
// so such a search runs out without a hit.
bool widthMeets(int iCondition, qint64 w, qint64 t1, qint64 t2) {
    switch (iCondition) {
    case 0:
        return w > t1;
    case 1:
        return w < t1;
    case 2:
        return w >= t1;
    case 3:
        return w <= t1;
    case 4:
        return w == t1;
    case 5:
        return w != t1;
    case 6:
        return t1 < w && w < t2;
    case 7:
        return w < t1 || w > t2;
    default:
        return false;
    }
}

// words(U()) with the unsigned word type of the record width; generic()
// for any other width.
template <typename Words, typename Generic>
qint64 byRecordWidth(quint64 width, Words words, Generic generic) {
    // The zero passed to words carries a type and no data; the callers read it back with decltype
    // to pick the template instance.
    switch (width) {
    case 1:
        return words(quint8());
    case 2:
        return words(quint16());
    case 4:
        return words(quint32());
    case 8:
        return words(quint64());
    default:
        return generic();
    }
}

} // namespace

cCursorSearch::cCursorSearch(const cSampleStore& store, const cSampleOverview* overview)
    : m_store(store), m_overview(overview) {
    m_count = qint64(store.sampleCount());
    m_width = store.recordWidth;
    // Only the compared bytes are capped. Offsets into the values list still use the full
    // recordWidth of the store, or wider records would be read from the wrong place.
    if (m_width > 16) // masks hold 128 channels
        m_width = 16;
    // The overview is used only if its shape fits the store exactly. With 25000 samples of 2
    // bytes, blocks is (25000 + 9999) / 10000 = 3, so it must hold 3 timestamps and 6 bytes in
    // each of the OR and AND lists. Otherwise m_blocks stays 0 and the walks compare all samples
    // in slices.
    if (overview && m_count > 0 && overview->recordWidth == store.recordWidth && overview->timestamps &&
        overview->orValues && overview->andValues) {
        const qint64 blocks = (m_count + kBlock - 1) / kBlock;
        const quint64 w = store.recordWidth;
        if (qint64(overview->timestamps->count()) == blocks &&
            overview->orValues->count() == quint64(blocks) * w &&
            overview->andValues->count() == quint64(blocks) * w)
            m_blocks = blocks;
    }
}

QByteArray cCursorSearch::channelMask(const int* channels, int n, int width) {
    QByteArray mask(qMax(width, 0), '\0');
    for (int k = 0; k < n && channels; ++k) {
        const int ch = channels[k];
        // Channels that do not fit are ignored and repeated ones do no harm, as bits are ORed in.
        // Channel 10 sets bit 2 of byte 1.
        if (ch >= 0 && ch < width * 8)
            mask[ch / 8] = char(uchar(mask[ch / 8]) | (1u << (ch % 8)));
    }
    return mask;
}

// Bytes beyond m_width are dropped and missing ones read 0. For a mask this is what clears the
// surplus bytes that the 16-byte loads bring in. The key is filled by memcpy just as in loadKey,
// so both have the same byte layout and can be compared directly.
cCursorSearch::Key cCursorSearch::keyOf(const QByteArray& bytes) const {
    unsigned char buf[16] = {};
    std::memcpy(buf, bytes.constData(), size_t(qMin<int>(bytes.size(), m_width)));
    Key k;
    std::memcpy(&k.lo, buf, 8);
    std::memcpy(&k.hi, buf + 8, 8);
    return k;
}

void cCursorSearch::setMask(const QByteArray& mask) {
    m_mask = keyOf(mask);
    // The remembered answer about a block holds for one mask only.
    m_knownBlock = -1;
    dropRun();
}

// A sample whose time cannot be read counts as time 0.
quint64 cCursorSearch::timeAt(qint64 i) const {
    const unsigned long long* t = m_store.timestamps->constAt(quint64(i));
    return t ? *t : 0;
}

// Serves reads from the cached run and fetches a new one when byte lies outside it. A new run
// begins at byte itself, so ascending reads reuse it while a step down fetches again; the leftward
// word scan therefore asks for its lowest record first.
inline const unsigned char* cCursorSearch::valuesAt(quint64 byte, quint64* avail) const {
    if (byte < m_runFirst || byte >= m_runEnd) {
        quint64 run = 0;
        m_runBase = m_store.values->constRun(byte, &run);
        if (!m_runBase)
            run = 0;
        // After a failed fetch the range is empty, first and end both being byte, so the next call
        // tries again instead of using a null base.
        m_runFirst = byte;
        m_runEnd = byte + run;
        if (!run) {
            *avail = 0;
            return nullptr;
        }
    }
    *avail = m_runEnd - byte;
    return m_runBase + (byte - m_runFirst);
}

void cCursorSearch::dropRun() const {
    m_runBase = nullptr;
    m_runFirst = m_runEnd = 0;
}

inline cCursorSearch::Key cCursorSearch::masked(qint64 i) const {
    Key k;
    const quint64 byte = quint64(i) * m_store.recordWidth;
    quint64 avail = 0;
    const unsigned char* p = valuesAt(byte, &avail);
    // Near the end of a run fewer than 16 bytes may follow although the record itself is complete;
    // loadKey then gathers it, also across the chunk edge.
    if (Q_LIKELY(avail >= 16)) {
        std::memcpy(&k.lo, p, 8);
        std::memcpy(&k.hi, p + 8, 8);
    } else {
        loadKey(m_store.values, byte, m_width, &k.lo, &k.hi);
    }
    k.lo &= m_mask.lo;
    k.hi &= m_mask.hi;
    return k;
}

bool cCursorSearch::blockConstant(qint64 b) const {
    // A walk through a busy block asks for it once per change: keep the last answer.
    if (b != m_knownBlock) {
        m_knownBlock = b;
        m_knownConstant = judgeBlock(b);
    }
    return m_knownConstant;
}

// A bit is constant in a block when its OR and its AND agree. For values 0101 and 0111 the OR is
// 0111, the AND 0101 and their difference 0010: the block is constant under mask 0101 but not
// under 0010. When it is constant, the AND is also the value that all samples share under the
// mask.
bool cCursorSearch::judgeBlock(qint64 b) const {
    const quint64 w = m_store.recordWidth;
    Key o, a;
    if (!loadKey(m_overview->orValues, quint64(b) * w, m_width, &o.lo, &o.hi) ||
        !loadKey(m_overview->andValues, quint64(b) * w, m_width, &a.lo, &a.hi))
        return false;
    if (((o.lo ^ a.lo) & m_mask.lo) | ((o.hi ^ a.hi) & m_mask.hi))
        return false;
    // A stale overview must not hide a change: both ends must agree with it.
    const Key c{a.lo & m_mask.lo, a.hi & m_mask.hi};
    // The last block may be short: with 25000 samples, block 2 runs from 20000 to 24999.
    const qint64 s = b * kBlock, e = std::min(s + kBlock, m_count) - 1;
    return masked(s) == c && masked(e) == c;
}

// Must run before the first step of a search. m_cancelled is sticky, so without this reset one
// cancelled search would make tick refuse all later ones.
void cCursorSearch::beginScan(qint64 origin, bool fRight) {
    m_tickOrigin = origin;
    m_tickRight = fRight;
    m_nextTick = kTickSpan;
    m_cancelled = false;
    m_knownBlock = -1;
    dropRun();
}

inline bool cCursorSearch::tick(qint64 i) {
    if (m_cancelled)
        return false;
    if (!m_progress)
        return true;
    // The distance from the origin grows in both directions, so one threshold serves left and
    // right. Walks that skip blocks land on block starts: from origin 0 the first question comes
    // at 16780000, the first multiple of 10000 not below 2^24.
    const qint64 done = m_tickRight ? i - m_tickOrigin : m_tickOrigin - i;
    if (done < m_nextTick)
        return true;
    m_nextTick = done + kTickSpan;
    const qint64 total = m_tickRight ? m_count - m_tickOrigin : m_tickOrigin + 1;
    const double f = total > 0 ? qBound(0.0, double(done) / double(total), 1.0) : 1.0;
    if (!m_progress->keepGoing(f))
        m_cancelled = true;
    return !m_cancelled;
}

// Returns the first u in [a, b] whose masked record differs from record u - 1, or -1. Since a - 1
// is read too, a must be at least 1. prev is carried from run to run, so a change exactly on a
// chunk edge is seen.
template <typename U> qint64 cCursorSearch::scanRightWords(qint64 a, qint64 b) const {
    // Records of sizeof(U) bytes divide the lists' chunks: runs hold whole
    // records. Record a - 1 is read from the same run where it can be.
    const U m = U(m_mask.lo);
    U prev = 0;
    bool havePrev = false;
    qint64 u = a - 1; // the next record to read
    while (u <= b) {
        quint64 run = 0;
        const unsigned char* p = valuesAt(quint64(u) * sizeof(U), &run);
        const qint64 recs = qint64(run / sizeof(U));
        // No whole record can be read here, so the rest goes to the key scan. It reads the record
        // before its start again, which keeps the comparison across this point.
        if (recs == 0)
            return scanRightGeneric(std::max(u, a), b);
        const qint64 n = std::min(recs, b - u + 1);
        qint64 k = 0;
        if (!havePrev) {
            std::memcpy(&prev, p, sizeof(U));
            prev &= m;
            havePrev = true;
            // The very first record has no predecessor in this scan and serves only as prev.
            k = 1;
        }
        for (; k < n; ++k) {
            U v;
            std::memcpy(&v, p + size_t(k) * sizeof(U), sizeof(U));
            v &= m;
            if (v != prev)
                return u + k;
        }
        u += n;
    }
    return -1;
}

qint64 cCursorSearch::scanRightGeneric(qint64 a, qint64 b) const {
    Key prev = masked(a - 1);
    for (qint64 u = a; u <= b; ++u) {
        const Key k = masked(u);
        if (k != prev)
            return u;
        prev = k;
    }
    return -1;
}

qint64 cCursorSearch::scanRight(qint64 a, qint64 b) const {
    return byRecordWidth(
        m_store.recordWidth, [&](auto word) { return scanRightWords<decltype(word)>(a, b); },
        [&] { return scanRightGeneric(a, b); });
}

// Returns the last u in [a, b] whose masked record differs from record u - 1, or -1. Runs extend
// only upwards, so each round finds the lowest wanted record of the chunk that holds p - 1, takes
// the run from there and compares downwards within it.
template <typename U> qint64 cCursorSearch::scanLeftWords(qint64 a, qint64 b) const {
    // Backwards through the chunks: compare each record with the one after it.
    // Record b is read from the first run where it can be.
    const U m = U(m_mask.lo);
    U cur = 0;
    bool haveCur = false;
    qint64 p = b; // cur is the masked record p
    while (p > a - 1) {
        const qint64 hi = p - 1;
        const qint64 chunkStart = qint64(((quint64(hi) * sizeof(U)) & ~kVqListChunkMask) / sizeof(U));
        const qint64 lo = std::max(a - 1, chunkStart);
        quint64 run = 0;
        const unsigned char* ptr = valuesAt(quint64(lo) * sizeof(U), &run);
        const qint64 recs = qint64(run / sizeof(U));
        if (!haveCur) {
            // Record p may already belong to the next chunk, out of reach of this run; it is then
            // read on its own.
            if (recs > p - lo) {
                std::memcpy(&cur, ptr + size_t(p - lo) * sizeof(U), sizeof(U));
                cur &= m;
            } else {
                cur = U(masked(p).lo);
            }
            haveCur = true;
        }
        // The run does not reach up to hi, so a single record is compared through masked and the
        // loop tries again one lower.
        if (recs < hi - lo + 1) {
            const U v = U(masked(hi).lo);
            if (v != cur)
                return p;
            p = hi;
            continue;
        }
        // cur needs no update in this loop, because the loop goes on only while the records equal
        // it. A mismatch at q means that the change is at q + 1.
        for (qint64 q = hi; q >= lo; --q) {
            U v;
            std::memcpy(&v, ptr + size_t(q - lo) * sizeof(U), sizeof(U));
            v &= m;
            if (v != cur)
                return q + 1;
        }
        // Record lo equals cur and becomes the new p; if lo is a - 1 the range is done.
        p = lo;
    }
    return -1;
}

qint64 cCursorSearch::scanLeftGeneric(qint64 a, qint64 b) const {
    Key cur = masked(b);
    for (qint64 q = b - 1; q >= a - 1; --q) {
        const Key k = masked(q);
        if (k != cur)
            return q + 1;
    }
    return -1;
}

qint64 cCursorSearch::scanLeft(qint64 a, qint64 b) const {
    return byRecordWidth(
        m_store.recordWidth, [&](auto word) { return scanLeftWords<decltype(word)>(a, b); },
        [&] { return scanLeftGeneric(a, b); });
}

qint64 cCursorSearch::nextChange(qint64 from, qint64 last) {
    dropRun();
    return walkNext(from, last);
}

qint64 cCursorSearch::prevChange(qint64 from, qint64 first) {
    dropRun();
    return walkPrev(from, first);
}

// Loads 16 bytes from each of two neighbouring records, so w + 16 bytes must lie in the run: 18
// for 2-byte records. Needs u >= 1. It never fetches a run, so false sends the caller on to the
// full walk.
inline bool cCursorSearch::changesAt(qint64 u) const {
    const quint64 w = m_store.recordWidth;
    const quint64 byte = quint64(u - 1) * w;
    if (byte < m_runFirst || byte + w + 16 > m_runEnd)
        return false;
    const unsigned char* p = m_runBase + (byte - m_runFirst);
    quint64 a[2], b[2];
    std::memcpy(a, p, 16);
    std::memcpy(b, p + w, 16);
    return (((a[0] ^ b[0]) & m_mask.lo) | ((a[1] ^ b[1]) & m_mask.hi)) != 0;
}

qint64 cCursorSearch::walkNext(qint64 from, qint64 last) {
    last = std::min(last, m_count - 1);
    // Sample 0 has no predecessor and can never be a change, hence the lower limit of 1.
    qint64 u = std::max<qint64>(from + 1, 1);
    // In a busy stretch the change is mostly the very next sample: answer
    // that from the run at hand, blocks or not.
    if (u <= last && changesAt(u))
        return tick(u) ? u : -2;
    while (u <= last) {
        if (!tick(u))
            return -2;
        qint64 end;
        if (m_blocks > 0) {
            const qint64 b = u / kBlock, bs = b * kBlock;
            const qint64 be = std::min(bs + kBlock, m_count) - 1;
            // Inside a constant block nothing changes, so the one possible place is its first
            // sample against the last one of the block before. For u past bs that comparison is
            // already behind the walk.
            if (blockConstant(b)) {
                if (u == bs && masked(u) != masked(u - 1))
                    return u;
                u = be + 1;
                continue;
            }
            end = std::min(be, last);
        } else {
            end = std::min(u + kSlice - 1, last);
        }
        const qint64 c = scanRight(u, end);
        if (c >= 0)
            return c;
        u = end + 1;
    }
    return -1;
}

qint64 cCursorSearch::walk(qint64 from, bool fRight) {
    return fRight ? walkNext(from, m_count - 1) : walkPrev(from, 1);
}

// The start is taken by value, so callers may pass the same variable as from and as change.
bool cCursorSearch::walkOn(qint64 from, bool fRight, qint64* change, CursorSearchResult* r) {
    *change = walk(from, fRight);
    if (*change >= 0)
        return true;
    r->status = *change == -2 ? CursorSearchResult::Cancelled : CursorSearchResult::RanOut;
    return false;
}

// The counterpart of walkNext, except that from itself is a candidate here. A caller that goes on
// after a change at c must pass c - 1, or it gets c again.
qint64 cCursorSearch::walkPrev(qint64 from, qint64 first) {
    const qint64 lo = std::max<qint64>(first, 1);
    qint64 u = std::min(from, m_count - 1);
    if (u >= lo && changesAt(u))
        return tick(u) ? u : -2;
    while (u >= lo) {
        if (!tick(u))
            return -2;
        qint64 start;
        if (m_blocks > 0) {
            const qint64 b = u / kBlock, bs = b * kBlock;
            if (blockConstant(b)) {
                // The change into a constant block sits at bs. If bs lies below lo it is out of
                // range, and u = bs - 1 then ends the loop.
                if (bs >= lo && masked(bs) != masked(bs - 1))
                    return bs;
                u = bs - 1;
                continue;
            }
            start = std::max(bs, lo);
        } else {
            start = std::max(u - kSlice + 1, lo);
        }
        const qint64 c = scanLeft(start, u);
        if (c >= 0)
            return c;
        u = start - 1;
    }
    return -1;
}

qint64 cCursorSearch::startIndex(quint64 t0) const {
    return SampleLocator(m_store, m_overview).firstAtOrAfter(t0);
}

// Every iEdgeCount-th matching edge becomes a hit: with 3, the third, sixth and ninth. The mask
// holds one channel, so a non-zero key means high and a change to high is a rising edge.
CursorSearchResult cCursorSearch::edges(quint64 t0, bool fRight, int iChannel, int iEdgeCount, int iEdgeType,
                                        int iWant) {
    CursorSearchResult r;
    const qint64 N = m_count;
    if (N == 0)
        return r;
    const int every = qMax(iEdgeCount, 1);
    const int bit[1] = {iChannel};
    setMask(channelMask(bit, 1, m_width));
    const qint64 n = startIndex(t0);
    int countdown = every;
    auto edgeFound = [&](qint64 at) {
        if (--countdown > 0)
            return false;
        countdown = every;
        r.hits.append(timeAt(at));
        return r.hits.size() >= iWant;
    };
    if (fRight) {
        if (n >= N || (n >= N - 1 && timeAt(n) <= t0)) {
            r.status = CursorSearchResult::AtEnd;
            return r;
        }
        beginScan(n, true);
        qint64 c = n;
        while (walkOn(c, true, &c, &r)) {
            const bool rising = !masked(c).isZero();
            if ((iEdgeType == CM_EDGE_EITHER || (iEdgeType == CM_EDGE_RISING) == rising) &&
                (iEdgeType >= 0 && iEdgeType <= 2) && edgeFound(c)) {
                r.status = CursorSearchResult::Found;
                return r;
            }
        }
        return r;
    }

    // Leftward: run starts from n down; a rising edge shows once the low run
    // before it is reached, a falling edge at the start of its low run.
    if (n < N && n == 0) {
        r.status = CursorSearchResult::AtBeginning;
        return r;
    }
    beginScan(std::min(n, N - 1), false);
    auto level = [&](qint64 u) { return masked(u).isZero() ? 0 : 1; };
    // The latest run start met for each level, -1 before the first. For levels 0 0 1 1 0 0 1 and
    // t0 on the last sample, the walk meets runs at 4, 2 and 0: falling reports 4 at once, rising
    // reports 2 when the low run at 0 is reached, and either reports 4 and then 2.
    qint64 kept[2] = {-1, -1};
    int prevLevel;
    qint64 next; // run starts at or below this one are walked
    if (n < N) {
        prevLevel = level(std::min(n + 1, N - 1));
        if (level(n) != level(n - 1))
            prevLevel = level(n); // sample n is a run start, never an edge
        next = n - 1;
    } else {
        // Past the last sample the last one is in effect at t0 and can be an edge.
        prevLevel = level(N - 1);
        next = N - 1;
    }
    while (next >= 0) {
        qint64 rs = 0;
        if (next >= 1) {
            // walkPrev is called directly because -1 does not end this search: the run that begins
            // at sample 0 still has to be handled.
            const qint64 c = walkPrev(next, 1);
            if (c == -2) {
                r.status = CursorSearchResult::Cancelled;
                return r;
            }
            rs = qMax<qint64>(c, 0);
        }
        const int lv = level(rs);
        // A real change is always an edge. Sample 0 is a run start by
        // definition and counts only when it differs from the run after it.
        if (rs > 0 || lv != prevLevel) {
            qint64 at = -1;
            if (iEdgeType == CM_EDGE_RISING && lv == 0)
                at = kept[1];
            else if (iEdgeType == CM_EDGE_FALLING && lv == 0)
                at = rs;
            else if (iEdgeType == CM_EDGE_EITHER)
                at = kept[1 - lv];
            if (at >= 0 && edgeFound(at)) {
                r.status = CursorSearchResult::Found;
                return r;
            }
        }
        kept[lv] = rs;
        prevLevel = lv;
        next = rs - 1;
    }
    r.status = CursorSearchResult::RanOut;
    return r;
}

CursorSearchResult cCursorSearch::valueMatch(quint64 t0, bool fRight, const QByteArray& mask,
                                             const QByteArray& value, int iWant) {
    CursorSearchResult r;
    const qint64 N = m_count;
    if (N == 0)
        return r;
    setMask(mask);
    // The value is compared as it is with masked records, so it must not have bits outside the
    // mask.
    const Key V = keyOf(value);
    // The sample in effect at the reference (-1 before the first): its run,
    // matching or not, is never a hit; hits are the first sample of each later
    // matching run moving right, the last sample of each earlier one moving left.
    const qint64 n = startIndex(t0);
    // With times 100, 200 and 300, t0 = 250 gives n = 2 and e = 1, t0 = 200 gives e = 1 and t0 =
    // 50 gives e = -1.
    const qint64 e = n < N && timeAt(n) == t0 ? n : n - 1;
    if (fRight ? e >= N - 1 : e <= 0) {
        r.status = fRight ? CursorSearchResult::AtEnd : CursorSearchResult::AtBeginning;
        return r;
    }
    auto hit = [&](qint64 at) {
        r.hits.append(timeAt(at));
        return r.hits.size() >= iWant;
    };
    qint64 u = e;
    if (fRight) {
        beginScan(e + 1, true);
        // The walk reports changes after e + 1, so this sample is tested by hand. With e = -1 it
        // is sample 0, which counts as the start of a run.
        if (masked(e + 1) == V && (e < 0 || masked(e) != V) && hit(e + 1)) {
            r.status = CursorSearchResult::Found;
            return r;
        }
        u = e + 1;
    } else {
        beginScan(e, false);
    }
    qint64 c;
    while (walkOn(u, fRight, &c, &r)) {
        const qint64 at = fRight ? c : c - 1;
        if (masked(at) == V && hit(at)) {
            r.status = CursorSearchResult::Found;
            return r;
        }
        u = at;
    }
    return r;
}

// A pulse lies between two successive changes. The first change only sets lastT, and each later
// one closes a pulse. The hit is the pulse's earlier edge in both directions: changes at 100, 160
// and 190 give widths 60 and 30, reported at 100 and 160.
CursorSearchResult cCursorSearch::pulses(quint64 t0, bool fRight, const QByteArray& mask, bool fChannelRow,
                                         int iPulseType, int iCondition, qint64 iT1, qint64 iT2, int iWant) {
    CursorSearchResult r;
    const qint64 N = m_count;
    if (N == 0)
        return r;
    setMask(mask);
    const Key M = m_mask;
    // The level outside the pulse decides its type on a channel row. For high pulses R is the
    // mask, so the outer level must be low; for low pulses R is zero, so it must be high. On other
    // rows H is zero, which makes the test true for type 0 and false for type 1.
    const Key H = fChannelRow && iPulseType != CM_PULSE_ALL ? M : Key();
    const Key R = iPulseType == CM_PULSE_HIGH ? M : Key();
    const qint64 n = std::min(startIndex(t0), N - 1);
    qint64 start;
    if (fRight) {
        if (timeAt(n) <= t0) {
            if (n >= N - 1) {
                r.status = CursorSearchResult::AtEnd;
                return r;
            }
            start = n;
        } else {
            // Sample n lies after t0, so starting one earlier lets a change at n itself be the
            // first boundary.
            start = std::max<qint64>(n - 1, 0);
        }
    } else if (timeAt(n) < t0) {
        start = n; // past the last sample: from the last one
    } else if (n == 0) {
        r.status = CursorSearchResult::AtBeginning;
        return r;
    } else {
        start = n;
    }
    beginScan(start, fRight);
    int boundaries = 0;
    quint64 lastT = 0;
    qint64 u = start;
    qint64 c;
    while (walkOn(u, fRight, &c, &r)) {
        const quint64 t = timeAt(c);
        const Key outer = masked(fRight ? c : c - 1);
        if (++boundaries >= 2) {
            const qint64 w = fRight ? qint64(t - lastT) : qint64(lastT - t);
            const bool considered = iPulseType == CM_PULSE_ALL || Key{outer.lo & H.lo, outer.hi & H.hi} != R;
            if (considered && widthMeets(iCondition, w, iT1, iT2)) {
                r.hits.append(fRight ? lastT : t);
                if (r.hits.size() >= iWant) {
                    r.status = CursorSearchResult::Found;
                    return r;
                }
            }
        }
        lastT = t;
        u = fRight ? c : c - 1;
    }
    return r;
}

CursorSearchResult cCursorSearch::firstTransition(const QByteArray& mask) {
    return outerTransition(mask, true);
}

CursorSearchResult cCursorSearch::lastTransition(const QByteArray& mask) {
    return outerTransition(mask, false);
}

CursorSearchResult cCursorSearch::outerTransition(const QByteArray& mask, bool fFirst) {
    CursorSearchResult r;
    if (m_count == 0)
        return r;
    setMask(mask);
    // The origin is also the start of the walk, so progress covers the whole capture.
    beginScan(fFirst ? 0 : m_count - 1, fFirst);
    const qint64 c = walk(fFirst ? 0 : m_count - 1, fFirst);
    if (c == -2)
        r.status = CursorSearchResult::Cancelled;
    else if (c < 0)
        r.status = fFirst ? CursorSearchResult::AtEnd : CursorSearchResult::AtBeginning;
    else {
        r.status = CursorSearchResult::Found;
        // Leftward the change lies between c - 1 and c: its last sample is the target.
        r.hits.append(timeAt(fFirst ? c : c - 1));
    }
    return r;
}

bool cCursorSearch::pulseWidths(int iChannel, char mode, QVector<PulseWidthCount>* out) {
    out->clear();
    if (m_count < 2)
        return true;
    const int bit[1] = {iChannel};
    setMask(channelMask(bit, 1, m_width));
    beginScan(0, true);
    // Maps a width to its index in out, which keeps the order of first appearance. Changes at 100,
    // 150, 300 and 350 ps in mode 'A' give widths 50, 150 and 50, so out becomes {50, 2}, {150,
    // 1}.
    QHash<qint64, int> at;
    // The sample of the last change, -1 before the first. The run in progress at sample 0 has no
    // known start and the last one no end, so neither is counted.
    qint64 w = -1;
    for (qint64 u = 0;;) {
        const qint64 c = walkNext(u, m_count - 1);
        if (c == -2)
            return false;
        if (c < 0)
            break;
        const bool rising = !masked(c).isZero();
        // A run that ends rising was low.
        const bool measured = mode == 'A' || (rising ? mode == 'L' : mode == 'H');
        if (w >= 0 && measured) {
            const qint64 width = qint64(timeAt(c) - timeAt(w));
            auto it = at.constFind(width);
            if (it != at.constEnd()) {
                ++(*out)[*it].count;
            } else {
                at.insert(width, out->size());
                out->append({width, 1});
            }
        }
        w = c;
        u = c;
    }
    return true;
}

QByteArray cCursorSearch::pulseWidthCsv(const QVector<PulseWidthCount>& widths) {
    QByteArray text("Time(ps),Count\n");
    for (const PulseWidthCount& e : widths) {
        text += QByteArray::number(e.width);
        text += ',';
        text += QByteArray::number(e.count);
        text += '\n';
    }
    return text;
}
