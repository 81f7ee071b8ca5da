// The pulse under the mouse at the capture's ends and across overview blocks,
// and the range box's transitions, lines and place on small captures.
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/waveform/CursorSearch.h"
#include "engine/waveform/RangeMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct S {
    quint64 t;
    quint8 v;
};

void fillRange(cSampleStore& s, const std::vector<S>& samples) {
    s.allocateRamLists();
    s.channelBits = 8;
    s.recordWidth = 1;
    for (const S& x : samples) {
        const unsigned long long t = x.t;
        s.timestamps->append(&t);
        s.values->appendMany(&x.v, 1);
    }
    s.finishAndMap();
}

TEST(RangeMeasure, PulseAtTimeAtTheEndsOfTheCapture) {
    // Channel 0: low 0..100, high 100..300, low 300..400 (the last sample).
    cSampleStore s;
    fillRange(s, {{0, 0}, {50, 2}, {100, 1}, {200, 3}, {300, 0}, {400, 2}});
    struct Case {
        quint64 t;
        bool found;
        quint64 start, end;
        int level;
    };
    const Case cases[] = {
        {0, true, 0, 100, 0},                            // the first run starts at sample 0
        {150, true, 100, 300, 1},                        // other channels' changes are not edges
        {299, true, 100, 300, 1}, {300, false, 0, 0, 0}, // the last run lasts to the end
        {5000, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PulseAtTime p = pulseAtTime(s, nullptr, c.t, 0);
        EXPECT_EQ(p.found, c.found) << c.t;
        if (c.found) {
            EXPECT_EQ(p.start, c.start) << c.t;
            EXPECT_EQ(p.end, c.end) << c.t;
            EXPECT_EQ(p.level, c.level) << c.t;
        }
    }
    // A run that reaches the second-to-last sample's successor at the very
    // last sample is not a whole pulse either.
    cSampleStore e;
    fillRange(e, {{0, 1}, {10, 1}, {20, 0}});
    EXPECT_FALSE(pulseAtTime(e, nullptr, 5, 0).found);
    cSampleStore empty;
    fillRange(empty, {});
    EXPECT_FALSE(pulseAtTime(empty, nullptr, 5, 0).found);
    EXPECT_FALSE(pulseAtTime(s, nullptr, 5, 8).found);
}

TEST(RangeMeasure, PulseAcrossOverviewBlocksMatchesThePlainScan) {
    // Channel 0 high from sample 3 to 54321 while channel 1 toggles.
    std::vector<S> v;
    for (quint64 i = 0; i < 60000; ++i)
        v.push_back({i * 10, quint8(((i >= 3 && i < 54321) ? 1 : 0) | ((i & 1) << 1))});
    cSampleStore s;
    fillRange(s, v);
    cSampleOverview ov;
    ov.rebuild(s);
    for (quint64 t : {30ull, 200000ull, 543199ull}) {
        const PulseAtTime a = pulseAtTime(s, &ov, t, 0);
        const PulseAtTime b = pulseAtTime(s, nullptr, t, 0);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.start, 30u);
        EXPECT_EQ(a.end, 543210u);
        EXPECT_EQ(a.level, 1);
        EXPECT_EQ(b.start, a.start);
        EXPECT_EQ(b.end, a.end);
    }
}

TEST(RangeMeasure, TransitionsLinesAndFrequency) {
    // Channel 0 changes at 1, 2, 3, 4 and 5 us; channel 1 only at 1.5 and 2.5 us.
    cSampleStore s;
    fillRange(s, {{0, 0},
             {1000000, 1},
             {1500000, 3},
             {2000000, 2},
             {2500000, 0},
             {3000000, 1},
             {4000000, 0},
             {5000000, 1},
             {9000000, 1}});
    const QByteArray ch0("\x01", 1), ch1("\x02", 1);

    const RangeTransitions five = rangeTransitions(s, nullptr, ch0, 500000, 6000000);
    EXPECT_EQ(five.count, 5);
    EXPECT_EQ(five.interval, 4000000u);
    EXPECT_EQ(rangeLines("CLK", "CH0", true, five, 500000, 6000000),
              QStringList({"CLK(CH0)", "Transition=5", "Interval=" + formatTime(5500000, 3, false),
                           "Freq.(avg)=" + formatFrequency(500000, 2)}));

    const RangeTransitions two = rangeTransitions(s, nullptr, ch1, 0, 9000000);
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(rangeLines("BUS", "CH1", true, two, 0, 9000000).size(), 3);
    EXPECT_EQ(rangeLines("BUS", "", false, two, 0, 9000000).at(1), "Transition=N/A");
    EXPECT_EQ(rangeLines("BUS", "", false, five, 0, 9000000).at(1), "Transition=5");

    // The range starts at the sample in effect at t1 and ends at the first
    // sample at or after t2: a range inside one run holds no transition.
    EXPECT_EQ(rangeTransitions(s, nullptr, ch0, 1100000, 1400000).count, 0);
    EXPECT_EQ(rangeTransitions(s, nullptr, ch0, 1100000, 1900000).count, 1);

    // Transitions 1 ps apart: the average period truncates to 0, no frequency.
    cSampleStore fast;
    fillRange(fast, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 1}});
    const RangeTransitions f = rangeTransitions(fast, nullptr, ch0, 0, 4);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(rangeLines("A", "CH0", true, f, 0, 4).size(), 4);
    const RangeTransitions g{4, 2};
    EXPECT_EQ(rangeLines("A", "CH0", true, g, 0, 4).size(), 3);
}

TEST(RangeMeasure, BoxBesideOrUnderTheSelection) {
    const QRect sel(QPoint(100, 50), QPoint(300, 80));
    EXPECT_EQ(rangeBoxRect(sel, {300, 80}, 120, 45, 1000), QRect(QPoint(301, 50), QPoint(422, 95)));
    // Near the right edge the box goes under the selection.
    EXPECT_EQ(rangeBoxRect(sel, {900, 80}, 120, 45, 1000), QRect(QPoint(100, 81), QPoint(221, 126)));
}

} // namespace
