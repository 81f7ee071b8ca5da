/*
 * Finds samples by time in an ascending store and maps pixel columns to sample indices. The
 * locator's constructor decides once whether the block start times fit the store. After that,
 * lastAtOrBefore picks a block from them and searchBlock confirms it against the samples, with
 * plain halving as the fallback. buildPixelIndex runs one such search per column and feeds each
 * result into the next as its lower bound, so column times must not decrease.
 */
#include "engine/waveform/PixelIndex.h"

#include "engine/foundation/SampleStore.h"

#include <algorithm>

namespace {
constexpr qint64 kOverviewBlock = qint64(cSampleOverview::kBlockSamples);
}

SampleLocator::SampleLocator(const cSampleStore& store, const cSampleOverview* activity) : m_store(store) {
    m_count = qint64(store.sampleCount());
    if (!activity || m_count == 0 || !activity->timestamps)
        return;
    const qint64 blocks = qint64(activity->timestamps->count());
    // A count that is not the rounded-up quotient marks a stale activity store. With blocks of
    // 10000, 25000 samples need 34999 / 10000 = 3 blocks.
    if (blocks != (m_count + kOverviewBlock - 1) / kOverviewBlock)
        return;
    quint64 run = 0;
    const unsigned long long* p = activity->timestamps->constRun(0, &run);
    // One contiguous run serves up to 2^20 blocks (10^10 samples).
    if (p && qint64(run) >= blocks) {
        m_blockTimes = p;
        m_blocks = blocks;
    }
}

quint64 SampleLocator::timeAt(qint64 i) const {
    const unsigned long long* t = m_store.timestamps->constAt(quint64(i));
    return t ? *t : 0;
}

qint64 SampleLocator::findSampleIndex(qint64 lo, qint64 hi, quint64 t) const {
    while (lo + 1 < hi) {
        const qint64 mid = (lo + hi) / 2;
        const quint64 m = timeAt(mid);
        if (t < m)
            hi = mid;
        else if (t == m)
            return mid;
        else
            lo = mid;
    }
    // The loop never tests the sample at hi, so a t past the whole range also ends at hi.
    return timeAt(lo) < t ? hi : lo;
}

qint64 SampleLocator::plainLastAtOrBefore(qint64 lo, qint64 hi, quint64 t) const {
    // Largest i in [lo, hi] with time <= t, by halving; lo when none.
    qint64 a = lo, b = hi + 1; // answer in [a, b)
    if (timeAt(lo) > t)
        return lo;
    // Invariant: the sample at a is at or before t, and b is either hi + 1 or a sample after t.
    while (b - a > 1) {
        const qint64 mid = a + (b - a) / 2;
        if (timeAt(mid) <= t)
            a = mid;
        else
            b = mid;
    }
    return a;
}

qint64 SampleLocator::searchBlock(qint64 b, qint64 lo, qint64 hi, quint64 t) const {
    // Trust the block only when the samples confirm it holds t's sample.
    const qint64 s = b * kOverviewBlock;
    const qint64 e = std::min(s + kOverviewBlock, m_count); // exclusive
    // A block that starts after t, or whose successor starts at or before t, cannot hold the
    // answer. This also catches a t beyond hi's block, where halving then gives hi.
    if (timeAt(s) > t || (e < m_count && timeAt(e) <= t))
        return plainLastAtOrBefore(lo, hi, t);
    const qint64 a = std::max(s, lo), z = std::min(e - 1, hi);
    if (a > z)
        return plainLastAtOrBefore(lo, hi, t);
    quint64 run = 0;
    const unsigned long long* p = m_store.timestamps->constRun(quint64(a), &run);
    if (p && qint64(run) >= z - a + 1) {
        const unsigned long long* q = std::upper_bound(p, p + (z - a + 1), t);
        return q == p ? lo : a + (q - p) - 1;
    }
    return plainLastAtOrBefore(a, z, t);
}

qint64 SampleLocator::lastAtOrBefore(qint64 lo, qint64 hi, quint64 t) const {
    if (lo >= hi || timeAt(lo) > t)
        return lo;
    if (timeAt(lo + 1) > t) // zoomed in: many columns share a sample
        return lo;
    if (!m_blockTimes)
        return plainLastAtOrBefore(lo, hi, t);
    // Only blocks touching [lo, hi] count: lo 12000 and hi 34000 give blocks 1 to 3.
    const qint64 b0 = lo / kOverviewBlock, b1 = std::min(hi / kOverviewBlock, m_blocks - 1);
    const unsigned long long* q = std::upper_bound(m_blockTimes + b0, m_blockTimes + b1 + 1, t);
    const qint64 b = q == m_blockTimes + b0 ? b0 : (q - m_blockTimes) - 1;
    return searchBlock(b, lo, hi, t);
}

qint64 SampleLocator::firstAtOrAfter(quint64 t) const {
    if (m_count == 0)
        return 0;
    if (timeAt(0) >= t)
        return 0;
    const qint64 i = lastAtOrBefore(0, m_count - 1, t);
    // When t lies after the last sample, i + 1 equals count().
    return timeAt(i) == t ? i : i + 1;
}

void buildPixelIndex(const SampleLocator& loc, quint64 left, quint64 span, quint64 dataEnd, qint64 first,
                     qint64 last, int width, std::vector<qint64>& out) {
    const qint64 n = loc.count();
    if (n == 0 || width < 1) {
        out.clear();
        return;
    }
    out.resize(size_t(width) + 1);
    qint64 prev = std::max<qint64>(0, std::min(first, n - 1));
    const qint64 hi = std::max(prev, std::min(last, n - 1));
    for (int j = 0; j < width; ++j) {
        // The product is formed in double because span * j could overflow 64 bits. With left 1000,
        // span 500 and width 10, column 3 is at 1150.
        const quint64 t = left + quint64(double(span) * double(j) / double(width));
        if (t < dataEnd) {
            prev = loc.lastAtOrBefore(prev, hi, t);
            out[size_t(j)] = prev;
        } else {
            out[size_t(j)] = n - 1;
        }
    }
    out[size_t(width)] = n;
}
