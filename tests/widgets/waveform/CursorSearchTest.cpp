// Cursor searches by edge, value and pulse width over a capture repeated from
// a VCD fixture, each against a plain sample-by-sample scan written from the
// rules (the oracle), with and without the overview blocks; then the rules'
// own worked examples and the pulse statistics.
#include "engine/waveform/CursorSearch.h"
#include "tests/widgets/waveform/SearchTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using searchkit::Event;
using R = CursorSearchResult;

// The two vectors run in parallel: index u names the same sample in both, and ts must stay
// ascending because lowerBound does a binary search on it.
struct Capture {
    std::vector<quint64> ts;
    std::vector<quint16> v;
};

// Reads the samples back through the store rather than from the fixture's events, so the oracle
// and the search work on the same data. The two-byte buffer limits this to stores with records of
// at most two bytes.
Capture readBack(const cSampleStore& s) {
    Capture c;
    for (quint64 i = 0; i < s.sampleCount(); ++i) {
        c.ts.push_back(*s.timestamps->constAt(i));
        quint8 b[2];
        s.valueAt(i, b);
        // Low byte first, so channel ch is bit ch of the word: bytes 10 01 (hex) become 0x0110,
        // channels 4 and 8 high.
        c.v.push_back(quint16(b[0] | b[1] << 8));
    }
    return c;
}

// Index of the first sample at or after t, or the sample count if there is none. With samples at
// 0, 100 and 200, t = 100 gives 1, 101 gives 2 and 201 gives 3, so callers must check the result
// before indexing.
qint64 lowerBound(const Capture& c, quint64 t) {
    return std::lower_bound(c.ts.begin(), c.ts.end(), t) - c.ts.begin();
}

// ---- the oracle: the rules, one sample at a time ----

R oracleEdges(const Capture& c, quint64 t0, bool right, int ch, int every, int type, int want) {
    R r;
    const qint64 N = qint64(c.ts.size());
    if (N == 0)
        return r;
    auto L = [&](qint64 u) { return (c.v[size_t(u)] >> ch) & 1; };
    const qint64 n = lowerBound(c, t0);
    int countdown = every;
    // Takes one matching edge and returns true only once `want` hits are stored, so the caller can
    // stop. With every = 2 the 1st and 3rd edges are merely counted, and the 2nd and 4th become
    // hits.
    auto found = [&](qint64 at) {
        if (--countdown > 0)
            return false;
        countdown = every;
        r.hits.append(c.ts[size_t(at)]);
        return r.hits.size() >= want;
    };
    if (right) {
        // A start on or past the last sample is refused. A reference just before the last sample
        // gets through, but the loop below then has nothing to visit and the result is RanOut, not
        // AtEnd.
        if (n >= N || (n >= N - 1 && c.ts[size_t(n)] <= t0)) {
            r.status = R::AtEnd;
            return r;
        }
        // Starts at n + 1, so the change into sample n is never tested, even when t0 lies before
        // n. With samples every 100 and t0 = 450, n is 5 and the first edge that can be reported
        // is at 600.
        for (qint64 u = n + 1; u < N; ++u) {
            if (L(u) == L(u - 1))
                continue;
            const bool rising = L(u);
            if ((type == 2 || (type == 0 && rising) || (type == 1 && !rising)) && found(u)) {
                r.status = R::Found;
                return r;
            }
        }
        r.status = R::RanOut;
        return r;
    }
    if (n < N && n == 0) {
        r.status = R::AtBeginning;
        return r;
    }
    // Start index of the nearest run seen so far at each level, low in [0] and high in [1]; -1
    // until one has been met.
    qint64 kept[2] = {-1, -1};
    // The level to compare with if the walk gets down to sample 0, the one run start that has no
    // change before it. Every higher run start is an edge whatever prev holds.
    int prev = n < N ? L(std::min(n + 1, N - 1)) : L(N - 1);
    for (qint64 u = std::min(n, N - 1); u >= 0; --u) {
        const bool runStart = u == 0 || L(u) != L(u - 1);
        if (!runStart)
            continue;
        const int lv = L(u);
        // A run starting exactly on the reference only updates prev. It is left out of kept,
        // because otherwise the edge at t0 itself would be reported once the next run to the left
        // is reached.
        if (u == n) {
            prev = lv;
            continue;
        }
        // Mended: a real change below the reference is always an edge.
        if (u > 0 || lv != prev) {
            // Every rule but the falling one reports the run to the right, which is known to have
            // an edge at its start only when the opposite run below it is reached. A falling
            // search reports the start of the low run itself, so it can land on sample 0.
            qint64 at = -1;
            if (type == 0 && lv == 0)
                at = kept[1];
            else if (type == 1 && lv == 0)
                at = u;
            else if (type == 2)
                at = kept[1 - lv];
            if (at >= 0 && found(at)) {
                r.status = R::Found;
                return r;
            }
        }
        kept[lv] = u;
        prev = lv;
    }
    r.status = R::RanOut;
    return r;
}

// A hit is the sample where the walk enters a matching run. Moving left, that is the latest sample
// of the run, not the one where the value first appeared.
R oracleValue(const Capture& c, quint64 t0, bool right, quint16 M, quint16 V, int want) {
    R r;
    const qint64 N = qint64(c.ts.size());
    auto mv = [&](qint64 u) { return quint16(c.v[size_t(u)] & M); };
    // Mended rule: the scan starts next to the sample in effect at t0, whose
    // value is the previous one.
    const qint64 n = lowerBound(c, t0);
    // e is the sample in effect at t0. With samples at 0 and 10, t0 = 5 gives 0, t0 = 10 gives 1
    // and t0 = 50 gives 1; a t0 before the first sample gives -1.
    const qint64 e = n < N && c.ts[size_t(n)] == t0 ? n : n - 1;
    if (right ? e >= N - 1 : e <= 0) {
        r.status = right ? R::AtEnd : R::AtBeginning;
        return r;
    }
    // No previous value exists when t0 lies before the first sample. Then the first sample may be
    // a hit itself, as there is no run that it could be continuing.
    bool known = e >= 0;
    quint16 prev = known ? mv(e) : 0;
    for (qint64 u = right ? e + 1 : e - 1; right ? u < N : u >= 0; u += right ? 1 : -1) {
        if (mv(u) == V && (!known || prev != V)) {
            r.hits.append(c.ts[size_t(u)]);
            if (r.hits.size() >= want) {
                r.status = R::Found;
                return r;
            }
        }
        prev = mv(u);
        known = true;
    }
    r.status = R::RanOut;
    return r;
}

// Collects the times where the masked value changes and tests the width between each two
// neighbours. It indexes the capture without an empty check, so c must hold at least one sample;
// SetUp asserts that it does.
R oraclePulse(const Capture& c, quint64 t0, bool right, quint16 M, bool channelRow, int type, int cond,
              qint64 t1, qint64 t2, int want) {
    R r;
    const qint64 N = qint64(c.ts.size());
    auto mv = [&](qint64 u) { return quint16(c.v[size_t(u)] & M); };
    // H and Rf together pick the pulse level from the value beyond the closing change. On a
    // channel row a high pulse must end in low (value != M) and a low pulse in high (value != 0).
    // On a bus H is 0, so the high test becomes 0 != M and passes for every pulse, while the low
    // test becomes 0 != 0 and never passes.
    const quint16 H = channelRow && type != 2 ? M : 0;
    const quint16 Rf = type == 0 ? M : 0;
    const qint64 n = std::min(lowerBound(c, t0), N - 1);
    qint64 start;
    if (right) {
        if (c.ts[size_t(n)] <= t0) {
            if (n >= N - 1) {
                r.status = R::AtEnd;
                return r;
            }
            start = n;
        } else {
            // Between samples the walk starts from the sample before t0, so the change into sample
            // n does open a pulse here, unlike in the edge search, which skips it.
            start = std::max<qint64>(n - 1, 0);
        }
    } else if (c.ts[size_t(n)] < t0) {
        start = n; // mended: past the last sample, from the last one
    } else if (n == 0) {
        r.status = R::AtBeginning;
        return r;
    } else {
        start = n;
    }
    quint16 prev = mv(start);
    std::vector<quint64> bounds;
    for (qint64 u = start; right ? u < N : u >= 0; u += right ? 1 : -1) {
        if (mv(u) != prev) {
            // Moving left, the change lies between u and u + 1 and carries the time of the later
            // sample. Both directions therefore give the same time for the same change.
            const quint64 t = c.ts[size_t(right ? u : u + 1)];
            bounds.push_back(t);
            // A pulse needs both of its ends. The run already under way at the start has only one,
            // so its width is never tested.
            if (bounds.size() >= 2) {
                const quint64 before = bounds[bounds.size() - 2];
                // Times are unsigned and fall when moving left, so the operands swap to keep the
                // width positive.
                const qint64 w = right ? qint64(t - before) : qint64(before - t);
                const bool considered = type == 2 || (mv(u) & H) != Rf;
                bool meets = false;
                // A condition outside 0 to 7 leaves meets false and finds nothing; the case table
                // tries 9 for this. Conditions 6 and 7 both use strict comparisons, so a width
                // equal to t1 or t2 satisfies neither.
                switch (cond) {
                case 0:
                    meets = w > t1;
                    break;
                case 1:
                    meets = w < t1;
                    break;
                case 2:
                    meets = w >= t1;
                    break;
                case 3:
                    meets = w <= t1;
                    break;
                case 4:
                    meets = w == t1;
                    break;
                case 5:
                    meets = w != t1;
                    break;
                case 6:
                    meets = t1 < w && w < t2;
                    break;
                case 7:
                    meets = w < t1 || w > t2;
                    break;
                }
                if (considered && meets) {
                    // Both branches give the earlier end of the pulse, so a hit marks where the
                    // pulse begins in time whichever way the search went.
                    r.hits.append(right ? before : t);
                    if (r.hits.size() >= want) {
                        r.status = R::Found;
                        return r;
                    }
                }
            }
        }
        prev = mv(u);
    }
    r.status = R::RanOut;
    return r;
}

// Puts status, hits and their order into one string, so a single comparison covers them all and a
// failure prints both sides. "0:[200,400]" is Found with two hits; a leading 1 is RanOut.
QString describe(const R& r) {
    QStringList h;
    for (quint64 t : r.hits)
        h << QString::number(t);
    return QStringLiteral("%1:[%2]").arg(int(r.status)).arg(h.join(','));
}

class CursorSearchOracle : public ::testing::Test {
protected:
    void SetUp() override {
        quint64 period = 0;
        ev = searchkit::readVcd(sxatest::fixturePath("la/waveform/search.vcd"), &period);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // these sizes without checking again.
        ASSERT_EQ(period, 1000000u);
        ASSERT_EQ(ev.size(), 13u);
        // 4000 periods, about 50000 samples: five overview blocks and more;
        // channel 4 only moves in the first, middle and last period.
        searchkit::fillStore(store, ev, period, kRepeats, 4, {0, kRepeats / 2, kRepeats - 1});
        // Must follow fillStore: the tests expect usesBlocks() to be true, and an overview that
        // does not fit the store's samples is refused.
        overview.rebuild(store);
        cap = readBack(store);
        ASSERT_GT(cap.ts.size(), 4 * cSampleOverview::kBlockSamples);
    }

    // Reference times: both ends, on and between samples, inside the quiet
    // stretch of channel 4, past the last sample.
    std::vector<quint64> refTimes() const {
        // The fixed indexes need a capture of more than two blocks, which the last assertion in
        // SetUp guarantees.
        const size_t N = cap.ts.size();
        return {0,
                cap.ts[1],
                cap.ts[7] - 1,
                cap.ts[7],
                cap.ts[7] + 1,
                cap.ts[N / 4],
                cap.ts[N / 2] + 3,
                cap.ts[cSampleOverview::kBlockSamples * 2],
                cap.ts[N - 2],
                cap.ts[N - 1] - 1,
                cap.ts[N - 1],
                cap.ts[N - 1] + 5000};
    }

    static constexpr int kRepeats = 4000;
    std::vector<Event> ev;
    cSampleStore store;
    cSampleOverview overview;
    Capture cap;
};

TEST_F(CursorSearchOracle, EdgesMatchThePlainScan) {
    // Channel 4 is nearly still, so blocks can be passed over for it, while channels 0 and 1 move
    // in every period. The limit 1 << 30 is more than the capture can give, so those runs go to
    // the end and compare every hit.
    struct Case {
        int ch, every, type;
    } cases[] = {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 2, 2}, {1, 3, 0},
                 {4, 1, 0}, {4, 1, 1}, {4, 1, 2}, {4, 2, 2}};
    // Shows that the nested loops did run: 9 cases, 12 times, 2 directions, 3 limits and 2 block
    // settings make 1296 comparisons.
    int checked = 0;
    for (bool blocks : {true, false}) {
        cCursorSearch s(store, blocks ? &overview : nullptr);
        // Without this check a search that silently dropped its overview would pass both rounds on
        // the plain path alone.
        EXPECT_EQ(s.usesBlocks(), blocks);
        for (const Case& k : cases)
            for (quint64 t0 : refTimes())
                for (bool right : {true, false})
                    for (int want : {1, 3, 1 << 30}) {
                        const R got = s.edges(t0, right, k.ch, k.every, k.type, want);
                        const R exp = oracleEdges(cap, t0, right, k.ch, k.every, k.type, want);
                        ASSERT_EQ(describe(got), describe(exp))
                            << "ch " << k.ch << " type " << k.type << " every " << k.every << " t0 " << t0
                            << " right " << right << " want " << want << " blocks " << blocks;
                        ++checked;
                    }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CursorSearchOracle, ValuesMatchThePlainScan) {
    // The last pair asks for bit 1 while the mask keeps only bit 0. No masked sample can equal it,
    // so both sides must run out with no hits.
    struct Case {
        quint16 mask, value;
    } cases[] = {{0x0c, 0x04}, {0x0c, 0x0c}, {0x03, 0x03}, {0x10, 0x10},
                 {0x11, 0x11}, {0x0c, 0x00}, {0x01, 0x02}};
    for (bool blocks : {true, false}) {
        cCursorSearch s(store, blocks ? &overview : nullptr);
        for (const Case& k : cases)
            for (quint64 t0 : refTimes())
                for (bool right : {true, false})
                    for (int want : {1, 3, 1 << 30}) {
                        // Copies the word's bytes as they lie in memory. This matches the
                        // low-byte-first records on a little-endian host, where 0x0c becomes the
                        // bytes 0c 00.
                        const QByteArray m(reinterpret_cast<const char*>(&k.mask), 2);
                        const QByteArray v(reinterpret_cast<const char*>(&k.value), 2);
                        const R got = s.valueMatch(t0, right, m, v, want);
                        const R exp = oracleValue(cap, t0, right, k.mask, k.value, want);
                        ASSERT_EQ(describe(got), describe(exp))
                            << "mask " << k.mask << " value " << k.value << " t0 " << t0 << " right " << right
                            << " want " << want;
                    }
    }
}

TEST_F(CursorSearchOracle, PulsesMatchThePlainScan) {
    struct Case {
        quint16 mask;
        bool channelRow;
        int type, cond;
        qint64 t1, t2;
    } cases[] = {
        {0x01, true, 0, 1, 100000, 0}, {0x01, true, 1, 0, 100000, 0},      {0x01, true, 2, 6, 30000, 150000},
        {0x01, true, 0, 4, 40000, 0},  {0x01, true, 1, 7, 100000, 200000}, {0x0c, false, 0, 2, 100000, 0},
        {0x0c, false, 1, 2, 0, 0},     {0x0c, false, 2, 5, 150000, 0},     {0x10, true, 0, 3, 300000, 0},
        {0x10, true, 2, 0, 0, 0},      {0x01, true, 0, 9, 0, 0},
    };
    for (bool blocks : {true, false}) {
        cCursorSearch s(store, blocks ? &overview : nullptr);
        for (const Case& k : cases)
            for (quint64 t0 : refTimes())
                for (bool right : {true, false})
                    for (int want : {1, 3, 1 << 30}) {
                        const QByteArray m(reinterpret_cast<const char*>(&k.mask), 2);
                        const R got = s.pulses(t0, right, m, k.channelRow, k.type, k.cond, k.t1, k.t2, want);
                        const R exp = oraclePulse(cap, t0, right, k.mask, k.channelRow, k.type, k.cond, k.t1,
                                                  k.t2, want);
                        ASSERT_EQ(describe(got), describe(exp))
                            << "mask " << k.mask << " type " << k.type << " cond " << k.cond << " t0 " << t0
                            << " right " << right;
                    }
    }
}

TEST_F(CursorSearchOracle, NothingInTheQuietStretchIsReportedAsRunningOut) {
    // Channel 4 is low from the end of the first period to the middle one.
    cCursorSearch s(store, &overview);
    const quint64 t0 = 2 * 1000000; // third period
    const R r = s.edges(t0, true, 4, 1, CM_EDGE_RISING, 1);
    ASSERT_EQ(r.status, R::Found);
    // 4000 / 2 = 2000 periods of 1000000 ps, plus 500000 into the period: 2000500000.
    EXPECT_EQ(r.hits[0], quint64(kRepeats / 2) * 1000000 + 500000);
    // Starting after the middle period leaves one rising edge, in the last period. Two are asked
    // for, so the search runs out but still returns the hit it has.
    const R none = s.edges(quint64(kRepeats / 2 + 1) * 1000000, true, 4, 1, CM_EDGE_RISING, 2);
    EXPECT_EQ(none.status, R::RanOut);
    EXPECT_EQ(none.hits.size(), 1);
}

TEST_F(CursorSearchOracle, AnOverviewOfOtherSamplesIsNotUsed) {
    cSampleStore other;
    // Half as many periods, and none in which channel 4 moves. If these blocks were consulted,
    // channel 4 would look still throughout and the edge expected below would be passed over.
    searchkit::fillStore(other, ev, 1000000, kRepeats / 2, 4, {});
    cSampleOverview foreign;
    foreign.rebuild(other);
    cCursorSearch s(store, &foreign);
    EXPECT_FALSE(s.usesBlocks());
    const R r = s.edges(2 * 1000000, true, 4, 1, CM_EDGE_RISING, 1);
    ASSERT_EQ(r.status, R::Found);
    EXPECT_EQ(r.hits[0], quint64(kRepeats / 2) * 1000000 + 500000);
}

class ProgressCounter : public cScanProgress {
public:
    int calls = 0;
    // calls is raised before the comparison and so starts at 1; -1 is never met and the scan runs
    // to its end.
    int stopAfter = -1;
    bool keepGoing(double f) override {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
        return ++calls != stopAfter;
    }
};

TEST(CursorSearchProgress, ALongScanAsksAndCanBeCancelled) {
    // 40 M samples toggling channel 0 only; a search on channel 0's value that
    // never matches must read them all.
    cSampleStore s;
    // 40 << 20 is 41943040 samples, appended in 40 batches of 1 << 20.
    const qint64 n = 40 << 20;
    std::vector<unsigned long long> ts(1 << 20);
    std::vector<unsigned char> v(2 << 20);
    for (qint64 base = 0; base < n; base += 1 << 20) {
        for (int k = 0; k < 1 << 20; ++k) {
            ts[size_t(k)] = quint64(base + k) * 1000;
            v[size_t(2 * k)] = uchar((base + k) & 1);
            v[size_t(2 * k + 1)] = 0;
        }
        s.timestamps->appendMany(ts.data(), 1 << 20);
        // The value list counts bytes, not records, so each batch appends twice as many entries
        // here as it does timestamps.
        s.values->appendMany(v.data(), 2 << 20);
    }
    cSampleOverview o;
    o.rebuild(s);
    cCursorSearch search(s, &o);
    ProgressCounter p;
    search.setProgress(&p);
    // The explicit length is needed because the literals contain zero bytes, at which a plain C
    // string would end. The value's set bit lies in the byte that the mask clears.
    const QByteArray mask("\x01\x00", 2), value("\x00\x01", 2); // never matches
    EXPECT_EQ(search.valueMatch(0, true, mask, value, 1).status, R::RanOut);
    EXPECT_GE(p.calls, 2);
    // Without this reset the next call would already count past 1, never equal stopAfter, and the
    // cancel would not happen.
    p.calls = 0;
    p.stopAfter = 1;
    const R r = search.valueMatch(0, true, mask, value, 1);
    EXPECT_EQ(r.status, R::Cancelled);
    EXPECT_TRUE(r.hits.isEmpty());
}

// ---- the change walk against a plain scan, for every record width ----

// Records of w bytes, over two list chunks for the narrow ones: byte 0 bit 0
// toggles every third sample only near the chunk edges (so never between the
// two records on either side of an edge, a chunk holding 2^k bytes), bit 1 every 3001
// samples; the last byte's bit 7 moves exactly at block starts; the middle
// bytes move slowly; bytes past the sixteenth (no search sees them) are noise.
struct WideCapture {
    cSampleStore s;
    cSampleOverview o;
    qint64 n = 0;
    explicit WideCapture(int w) {
        s.allocateRamLists();
        s.recordWidth = quint16(w);
        s.channelBits = quint16(8 * w);
        const qint64 chunk = qint64(kVqListChunkSize);
        // Two chunks' worth of bytes plus 25000 records. The surplus leaves room for the toggles
        // every 3001 and 10000 records even where wide records make the first part short.
        n = (2 * chunk) / w + 25000;
        std::vector<unsigned char> rec(static_cast<size_t>(w));
        for (qint64 i = 0; i < n; ++i) {
            // Byte offset of the record within its chunk. Widths 3 and 20 do not divide a power of
            // two, so with them some records straddle a chunk edge.
            const qint64 pos = (i * w) % chunk;
            const bool nearEdge = pos < 40 * w || pos > chunk - 40 * w;
            std::fill(rec.begin(), rec.end(), 0);
            rec[0] = uchar((nearEdge ? (i / 3) & 1 : 0) | ((i / 3001) & 1) << 1);
            for (int j = 1; j < w; ++j)
                rec[size_t(j)] = j >= 16 ? uchar(i * 37) : uchar(i / (12345 + j));
            if (w > 1)
                rec[size_t(w - 1)] = uchar(rec[size_t(w - 1)] | ((i / 10000) & 1) << 7);
            const unsigned long long t = quint64(i) * 10;
            s.timestamps->append(&t);
            s.values->appendMany(rec.data(), w);
        }
        s.finishAndMap();
        o.rebuild(s);
    }
    // Lists each index whose record differs from the one before it under the mask. It looks at no
    // more than the first 16 bytes, and bytes beyond the end of a shorter mask count as masked
    // out.
    std::vector<qint64> plainChanges(const QByteArray& mask) const {
        const int w = qMin<int>(s.recordWidth, 16);
        std::vector<unsigned char> a(s.recordWidth), b(s.recordWidth);
        std::vector<qint64> out;
        s.valueAt(0, a.data());
        for (qint64 i = 1; i < n; ++i) {
            s.valueAt(quint64(i), b.data());
            for (int j = 0; j < w && j < mask.size(); ++j)
                if ((a[size_t(j)] ^ b[size_t(j)]) & uchar(mask[j])) {
                    out.push_back(i);
                    break;
                }
            // The current record becomes the previous one by exchanging buffers; the old contents
            // are overwritten by the next read.
            a.swap(b);
        }
        return out;
    }
};

TEST(CursorSearchWalk, ChangesMatchAPlainScanForEveryRecordWidth) {
    for (int w : {1, 2, 3, 4, 8, 16, 20}) {
        WideCapture c(w);
        QByteArray all(w, char(0xff)), lastTop(w, '\0');
        lastTop[w - 1] = char(0x80);
        // One-byte masks are shorter than most records, and the zero mask must never show a
        // change. At width 20 the lastTop mask touches only byte 19, beyond the sixteenth, so no
        // change is expected there either.
        const QByteArray masks[] = {QByteArray(1, '\x01'), QByteArray(1, '\x02'), lastTop, all,
                                    QByteArray(w, '\0')};
        std::vector<std::vector<qint64>> plain;
        for (const QByteArray& m : masks)
            plain.push_back(c.plainChanges(m));
        for (bool blocks : {true, false}) {
            cCursorSearch search(c.s, blocks ? &c.o : nullptr);
            ASSERT_EQ(search.usesBlocks(), blocks) << "width " << w;
            for (size_t k = 0; k < plain.size(); ++k) {
                const QByteArray& m = masks[k];
                const std::vector<qint64>& exp = plain[k];
                // nextChange and prevChange take no mask of their own, so this must come before
                // the walks.
                search.setMask(m);
                std::vector<qint64> right, left;
                // nextChange looks strictly after u, so the walk can go on from the change it just
                // found.
                for (qint64 u = 0;;) {
                    const qint64 ch = search.nextChange(u, c.n - 1);
                    if (ch < 0)
                        break;
                    right.push_back(ch);
                    u = ch;
                }
                // prevChange may return u itself, so the walk has to step to ch - 1 or it would
                // find the same change forever. The bound is 1 because sample 0 has no predecessor
                // to differ from.
                for (qint64 u = c.n - 1;;) {
                    const qint64 ch = search.prevChange(u, 1);
                    if (ch < 0)
                        break;
                    left.push_back(ch);
                    u = ch - 1;
                }
                std::reverse(left.begin(), left.end());
                ASSERT_EQ(right, exp) << "width " << w << " mask " << m.toHex().constData() << " blocks " << blocks;
                ASSERT_EQ(left, exp) << "width " << w << " mask " << m.toHex().constData() << " blocks " << blocks;
                // Bounded walks stop at their bound, also inside a busy stretch.
                if (exp.size() >= 2) {
                    const qint64 c0 = exp[exp.size() / 2];
                    // The lower end is excluded and the bound included: from c0 - 1 a bound of c0
                    // - 1 finds nothing, while a bound of c0 finds c0.
                    EXPECT_EQ(search.nextChange(c0 - 1, c0 - 1), -1);
                    EXPECT_EQ(search.nextChange(c0 - 1, c0), c0);
                    EXPECT_EQ(search.prevChange(c0, c0), c0);
                    EXPECT_EQ(search.prevChange(c0 - 1, c0), -1);
                }
            }
            // A search walks many changes in one call: every edge of a channel.
            for (int ch : {0, 1, 8 * qMin(w, 16) - 1}) {
                // The channels tried are the two lowest and the highest one a search can see,
                // which is 7 for one byte and 127 for both 16 and 20 bytes.
                const int bit[1] = {ch};
                const std::vector<qint64> chExp = c.plainChanges(cCursorSearch::channelMask(bit, 1, w));
                QVector<quint64> times;
                for (qint64 i : chExp)
                    times.append(quint64(i) * 10);
                const R r = search.edges(0, true, ch, 1, CM_EDGE_EITHER, 1 << 30);
                ASSERT_EQ(r.hits, times) << "width " << w << " channel " << ch << " blocks " << blocks;
                std::reverse(times.begin(), times.end());
                // The last sample is at (n - 1) * 10, so n * 10 lies just past it. Starting on the
                // last sample instead would leave out a change into it.
                const R l = search.edges(quint64(c.n) * 10, false, ch, 1, CM_EDGE_EITHER, 1 << 30);
                ASSERT_EQ(l.hits, times) << "width " << w << " channel " << ch << " blocks " << blocks;
            }
        }
    }
}

// ---- the rules' worked examples on tiny captures ----

struct Tiny {
    cSampleStore s;
    explicit Tiny(const std::vector<Event>& ev) { searchkit::fillPlain(s, ev); }
};

TEST(CursorSearchExamples, HighPulseShorterThan100ns) {
    // High at 0, low at 50 ns, high at 200 ns, low at 260 ns.
    Tiny t({{0, 1}, {50000, 0}, {200000, 1}, {260000, 0}});
    cCursorSearch s(t.s, nullptr);
    // The changes at 50000, 200000 and 260000 bound a low pulse of 150000 and a high one of 60000.
    // Only the second is high and below 100000, and since five were asked for the status is
    // RanOut.
    const R r = s.pulses(0, true, QByteArray("\x01\x00", 2), true, CM_PULSE_HIGH, 1, 100000, 100000, 5);
    EXPECT_EQ(describe(r), QStringLiteral("1:[200000]"));
}

TEST(CursorSearchExamples, LowPulsesOfABusAreNeverFound) {
    // Four changes, at 10, 30, 60 and 100, enclose three pulses of 20, 30 and 40. The stretch from
    // 0 to 10 has no opening change and does not count.
    Tiny t({{0, 0}, {10, 1}, {30, 3}, {60, 2}, {100, 0}});
    cCursorSearch s(t.s, nullptr);
    const QByteArray m("\x03\x00", 2);
    EXPECT_EQ(s.pulses(0, true, m, false, CM_PULSE_LOW, 2, 0, 0, 9).hits.size(), 0);
    EXPECT_EQ(s.pulses(0, true, m, false, CM_PULSE_HIGH, 2, 0, 0, 9).hits.size(), 3);
    EXPECT_EQ(s.pulses(0, true, m, false, CM_PULSE_ALL, 2, 0, 0, 9).hits.size(), 3);
}

TEST(CursorSearchExamples, EveryEdgeCounts) {
    std::vector<Event> ev;
    for (int k = 0; k < 20; ++k)
        ev.push_back({quint64(k) * 100, quint16(k & 1)});
    Tiny t(ev);
    cCursorSearch s(t.s, nullptr);
    // Edge count 2, three cursors: the 2nd, 4th and 6th edge after 0.
    EXPECT_EQ(describe(s.edges(0, true, 0, 2, CM_EDGE_EITHER, 3)), QStringLiteral("0:[200,400,600]"));
    // On an edge: that edge is not reported in either direction.
    EXPECT_EQ(describe(s.edges(500, true, 0, 1, CM_EDGE_EITHER, 1)), QStringLiteral("0:[600]"));
    EXPECT_EQ(describe(s.edges(500, false, 0, 1, CM_EDGE_EITHER, 1)), QStringLiteral("0:[400]"));
    // Between samples the change into sample n is not reported moving right.
    EXPECT_EQ(describe(s.edges(450, true, 0, 1, CM_EDGE_EITHER, 1)), QStringLiteral("0:[600]"));
    // At or past the ends the search cannot start.
    EXPECT_EQ(s.edges(1900, true, 0, 1, 2, 1).status, R::AtEnd);
    EXPECT_EQ(s.edges(0, false, 0, 1, 2, 1).status, R::AtBeginning);
    // Past the last sample, leftward starts from the last sample.
    EXPECT_EQ(describe(s.edges(5000, false, 0, 1, CM_EDGE_FALLING, 1)), QStringLiteral("0:[1800]"));
}

TEST(CursorSearchExamples, FallingEdgeLeftLandsOnTheFirstSample) {
    // Channel 0 starts low and rises once; channel 1 moves later.
    Tiny t({{0, 0}, {100, 1}, {200, 3}, {300, 1}});
    cCursorSearch s(t.s, nullptr);
    // Going left, the high run starts at 100 and the low run below it at sample 0, which is the
    // hit although nothing falls there. No second one exists, hence status 1.
    EXPECT_EQ(describe(s.edges(300, false, 0, 1, CM_EDGE_FALLING, 2)), QStringLiteral("1:[0]"));
}

TEST(CursorSearchExamples, FallingEdgeJustLeftOfAnotherChannelsSampleIsFound) {
    // Channel 0 falls at 100; the reference sits on channel 1's sample at 200,
    // inside channel 0's low run, and the run goes on after it.
    Tiny t({{0, 1}, {100, 0}, {200, 2}, {300, 0}, {400, 1}});
    cCursorSearch s(t.s, nullptr);
    // Channel 0 is low on both sides of the reference, so a test that only compared the run's
    // level with the level after t0 would miss this fall.
    EXPECT_EQ(describe(s.edges(200, false, 0, 1, CM_EDGE_FALLING, 1)), QStringLiteral("0:[100]"));
}

TEST(CursorSearchExamples, ValueRunAlreadyMatchingIsNotAHit) {
    // Bus of channels 0 (bit 0) and 1: value 0b01 from 10 to 30 and from 70.
    Tiny t({{0, 0}, {10, 1}, {30, 3}, {50, 0}, {70, 1}, {90, 0}});
    cCursorSearch s(t.s, nullptr);
    const QByteArray m("\x03\x00", 2), v("\x01\x00", 2);
    EXPECT_EQ(describe(s.valueMatch(0, true, m, v, 5)), QStringLiteral("1:[10,70]"));
    // At 20 the sample from 10 is in effect and already matches, so only the next entry into the
    // value, at 70, counts.
    EXPECT_EQ(describe(s.valueMatch(20, true, m, v, 5)), QStringLiteral("1:[70]"));
    // Hits come in the order they are met, so a leftward search lists the later time first.
    EXPECT_EQ(describe(s.valueMatch(95, false, m, v, 5)), QStringLiteral("1:[70,10]"));
}

TEST(CursorSearchExamples, FirstAndLastTransitionOfAChannelSet) {
    Tiny t({{0, 0}, {10, 2}, {30, 3}, {50, 1}, {70, 0}});
    cCursorSearch s(t.s, nullptr);
    EXPECT_EQ(describe(s.firstTransition(QByteArray("\x01\x00", 2))), QStringLiteral("0:[30]"));
    // Bit 0 last changes going into the sample at 70, but the expected time is 50, the last sample
    // that still holds the old level. firstTransition gives the sample after its change instead.
    EXPECT_EQ(describe(s.lastTransition(QByteArray("\x01\x00", 2))), QStringLiteral("0:[50]"));
    EXPECT_EQ(s.firstTransition(QByteArray("\x04\x00", 2)).status, R::AtEnd);
    EXPECT_EQ(s.lastTransition(QByteArray("\x04\x00", 2)).status, R::AtBeginning);
}

TEST(CursorSearchExamples, EmptyStoreAndOutOfRangeChannels) {
    cSampleStore empty;
    cCursorSearch s(empty, nullptr);
    EXPECT_EQ(s.edges(0, true, 0, 1, 2, 1).status, R::Empty);
    const int ch[] = {-1, 3, 16, 200};
    // Two bytes hold channels 0 to 15, so -1, 16 and 200 are dropped and channel 3 alone sets bit
    // 3, 0x08.
    EXPECT_EQ(cCursorSearch::channelMask(ch, 4, 2), QByteArray("\x08\x00", 2));
}

TEST(PulseStatistics, HighPulsesOfThreePeriodsMatchTheFixture) {
    quint64 period = 0;
    const auto ev = searchkit::readVcd(sxatest::fixturePath("la/waveform/search.vcd"), &period);
    cSampleStore s;
    searchkit::fillStore(s, ev, period, 3, 16, {0, 1, 2});
    cCursorSearch search(s, nullptr);
    QVector<PulseWidthCount> widths;
    ASSERT_TRUE(search.pulseWidths(0, 'H', &widths));
    EXPECT_EQ(cCursorSearch::pulseWidthCsv(widths), sxatest::readFixture("la/waveform/Ch0_Calculate_H.csv"));
    // Low runs: 50 (100..150), 60 (200..260), 120 (300..420), 160 (440..600),
    // and 350 (700..1050) across a period's end.
    ASSERT_TRUE(search.pulseWidths(0, 'L', &widths));
    // The 350 run needs the next period's rise to close it, so three periods give only two. The
    // same vector is passed again without clearing, so this holds only if pulseWidths replaces its
    // contents.
    EXPECT_EQ(cCursorSearch::pulseWidthCsv(widths),
              QByteArray("Time(ps),Count\n50000,3\n60000,3\n120000,3\n160000,3\n350000,2\n"));
    ASSERT_TRUE(search.pulseWidths(0, 'A', &widths));
    EXPECT_EQ(widths.size(), 8);
}

} // namespace
