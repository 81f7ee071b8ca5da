// The pixel index and the sample searches against the view's own search rule
// written out plainly, over stores with and without (and with stale) activity
// blocks.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/waveform/PixelIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

void fill(cSampleStore& s, const std::vector<quint64>& times) {
    s.timestamps->clear();
    s.values->clear();
    for (size_t i = 0; i < times.size(); ++i) {
        const unsigned long long t = times[i];
        const unsigned char v[2] = {uchar(i & 1), uchar(i >> 8)};
        s.timestamps->append(&t);
        s.values->appendMany(v, 2);
    }
}

// The rule as the view states it: a binary search per column between the
// previous column's index and the last visible one, decremented when the
// sample found is not exactly at the column's time.
std::vector<qint64> reference(const std::vector<quint64>& ts, quint64 left, quint64 span, int W) {
    const qint64 n = qint64(ts.size());
    auto find = [&](qint64 lo, qint64 hi, quint64 t) {
        while (lo + 1 < hi) {
            const qint64 mid = (lo + hi) / 2;
            if (t < ts[size_t(mid)])
                hi = mid;
            else if (t == ts[size_t(mid)])
                return mid;
            else
                lo = mid;
        }
        return ts[size_t(lo)] < t ? hi : lo;
    };
    qint64 first = find(0, n - 1, left);
    const qint64 last = find(0, n - 1, left + span);
    if (ts[size_t(first)] != left && first > 0)
        --first;
    std::vector<qint64> out(size_t(W) + 1);
    qint64 prev = first;
    for (int j = 0; j < W; ++j) {
        const quint64 t = left + quint64(double(span) * j / W);
        if (t < ts.back()) {
            qint64 e = find(prev, last, t);
            if (ts[size_t(e)] != t && e > 0)
                --e;
            out[size_t(j)] = prev = e;
        } else {
            out[size_t(j)] = n - 1;
        }
    }
    out[size_t(W)] = n;
    return out;
}

std::vector<qint64> build(const cSampleStore& s, const cSampleOverview* a, const std::vector<quint64>& ts,
                          quint64 left, quint64 span, int W) {
    const SampleLocator loc(s, a);
    const qint64 n = loc.count();
    qint64 first = loc.findSampleIndex(0, n - 1, left);
    const qint64 last = loc.findSampleIndex(0, n - 1, left + span);
    if (ts[size_t(first)] != left && first > 0)
        --first;
    std::vector<qint64> out;
    buildPixelIndex(loc, left, span, ts.back(), first, last, W, out);
    return out;
}

// Strictly increasing times with gaps of 1..gap, a long quiet stretch in the
// middle.
std::vector<quint64> randomTimes(size_t n, int gap, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<quint64> t(n);
    quint64 now = 1000;
    for (size_t i = 0; i < n; ++i) {
        now += 1 + rng() % unsigned(gap) + (i == n / 2 ? 5000000 : 0);
        t[i] = now;
    }
    return t;
}

} // namespace

TEST(PixelIndex, MatchesTheSearchRuleAtEveryZoom) {
    const std::vector<quint64> ts = randomTimes(35003, 40, 7);
    cSampleStore store;
    fill(store, ts);
    cSampleOverview activity;
    activity.rebuild(store);
    ASSERT_EQ(activity.timestamps->count(), 4u);
    ASSERT_TRUE(SampleLocator(store, &activity).usesBlocks());
    const quint64 total = ts.back() - ts.front();
    struct View {
        quint64 left, span;
        int W;
    } views[] = {
        {ts.front(), total, 997},            // whole capture, many samples per column
        {ts.front(), total * 3, 640},        // data ends inside the view
        {ts[100], 500, 800},                 // columns share samples
        {ts[17000], total / 3, 1},           // one column
        {ts[17500] + 1, 6000000, 1200},      // across the quiet stretch
        {ts[34000], total, 300},             // the last block
        {ts[9999], ts[10001] - ts[9999], 7}, // across a block edge
    };
    for (const View& v : views) {
        const auto want = reference(ts, v.left, v.span, v.W);
        EXPECT_EQ(build(store, &activity, ts, v.left, v.span, v.W), want) << v.left << " " << v.span;
        EXPECT_EQ(build(store, nullptr, ts, v.left, v.span, v.W), want) << "no activity";
    }
}

TEST(PixelIndex, StaleActivityBlocksCannotMisplaceColumns) {
    const std::vector<quint64> old = randomTimes(25000, 40, 1);
    const std::vector<quint64> now = randomTimes(25000, 90, 2);
    cSampleStore store;
    fill(store, old);
    cSampleOverview activity;
    activity.rebuild(store); // same block count, other times
    fill(store, now);
    const quint64 total = now.back() - now.front();
    EXPECT_EQ(build(store, &activity, now, now.front(), total, 1000),
              reference(now, now.front(), total, 1000));
    EXPECT_EQ(build(store, &activity, now, now[12345], total / 50, 333),
              reference(now, now[12345], total / 50, 333));
}

TEST(PixelIndex, SingleSampleAndEmptyStores) {
    cSampleStore store;
    std::vector<qint64> out{1, 2, 3};
    buildPixelIndex(SampleLocator(store, nullptr), 0, 1000, 0, 0, 0, 10, out);
    EXPECT_TRUE(out.empty());

    fill(store, {500});
    out.clear();
    // Every column before the data end (the one sample) is sample 0.
    buildPixelIndex(SampleLocator(store, nullptr), 500, 1000, 500, 0, 0, 4, out);
    EXPECT_EQ(out, (std::vector<qint64>{0, 0, 0, 0, 1}));
}

TEST(PixelIndex, Searches) {
    cSampleStore store;
    fill(store, {10, 20, 30, 40});
    const SampleLocator loc(store, nullptr);
    struct Case {
        quint64 t;
        qint64 find, last, firstAfter;
    } cases[] = {
        {5, 0, 0, 0},  {10, 0, 0, 0}, {15, 1, 0, 1}, {30, 2, 2, 2},
        {35, 3, 2, 3}, {40, 3, 3, 3}, {45, 3, 3, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loc.findSampleIndex(0, 3, c.t), c.find) << c.t;
        EXPECT_EQ(loc.lastAtOrBefore(0, 3, c.t), c.last) << c.t;
        EXPECT_EQ(loc.firstAtOrAfter(c.t), c.firstAfter) << c.t;
    }
}
