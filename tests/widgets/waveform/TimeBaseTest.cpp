// The time-per-division table, the span of a scale, the zoom limit and the
// time texts.
#include "engine/waveform/TimeBase.h"

#include <gtest/gtest.h>

TEST(TimeBase, TableRunsOneTwoFiveFromOnePicosecondToFiftyThousandSeconds) {
    EXPECT_EQ(TimeDivTable[0], 1u);
    EXPECT_EQ(TimeDivTable[1], 2u);
    EXPECT_EQ(TimeDivTable[2], 5u);
    EXPECT_EQ(TimeDivTable[25], 200000000u);
    EXPECT_EQ(TimeDivTable[50], 50000000000000000u);
    EXPECT_EQ(TimeDivTable[51], 0u);
    for (int i = 1; i < kTimeDivCount; ++i)
        EXPECT_GT(TimeDivTable[i], TimeDivTable[i - 1]) << i;
}

TEST(TimeBase, IndexAtLeastAndSpanAtTheTableEnds) {
    EXPECT_EQ(timeDivIndexAtLeast(0), 0);
    EXPECT_EQ(timeDivIndexAtLeast(1), 0);
    EXPECT_EQ(timeDivIndexAtLeast(3), 2);
    EXPECT_EQ(timeDivIndexAtLeast(50000000000000000ull), 50);
    EXPECT_EQ(timeDivIndexAtLeast(50000000000000001ull), -1);
    // trunc(W / 100 x value + 0.5)
    EXPECT_EQ(spanForTimeDiv(650, 100, 25), 1300000000u);
    EXPECT_EQ(spanForTimeDiv(650, 100, 0), 7u); // 6.5 rounds up
    EXPECT_EQ(spanForTimeDiv(650, 100, 50), 325000000000000000u);
    EXPECT_EQ(spanForTimeDiv(650, 100, 51), 0u);
    EXPECT_EQ(spanForTimeDiv(0, 100, 25), 0u);
}

TEST(TimeBase, ZoomLimit) {
    EXPECT_EQ(zoomLimitIndex(-1, 100, 1000), -1);
    // 5 ps per division over 10 divisions already covers 50 ps.
    EXPECT_EQ(zoomLimitIndex(1000, 100, 50), 3);
    // 10 divisions: 1 us per division (index 18) is the first to cover 10 us.
    EXPECT_EQ(zoomLimitIndex(1000, 100, 10000000), 19);
    // Past the last scale the limit stops at 52.
    EXPECT_EQ(zoomLimitIndex(100, 100, ~quint64(0)), 52);
}

TEST(TimeBase, FormatRulerTime) {
    struct Case {
        quint64 ps;
        bool noSecond, truncate, noUnit;
        const char* text;
    } cases[] = {
        {1500, false, false, false, "1.5 ns"},
        {1234, false, false, false, "1.23 ns"},
        {1236, false, false, false, "1.24 ns"},
        {1236, false, true, false, "1.23 ns"},
        {1230, false, true, false, "1.23 ns"}, // exact, no floating-point loss
        {1050, false, false, false, "1.05 ns"},
        {200000000, false, false, false, "200 us"},
        {999999, false, false, false, "1000 ns"}, // no change of unit after rounding
        {999999, false, true, false, "999.99 ns"},
        {0, false, false, false, "0 ps"},
        {999, false, false, false, "999 ps"},
        {2500000000000ull, false, false, false, "2.5 s"},
        {1500000, true, false, false, "1.5 u"},
        {1500000, false, false, true, "1.5"},
        {1500000000000000ull, false, false, false, "1500 s"}, // whole seconds only
        {50000000000000000ull, false, false, false, "50000 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRulerTime(c.ps, c.noSecond, c.truncate, c.noUnit), QString(c.text)) << c.ps;
}

// Ruler labels keep the two-decimal text while it tells the steps apart and
// take the decimals a deep zoom far from the reference needs.
TEST(TimeBase, RulerTickTimeResolvesItsStep) {
    struct Case {
        quint64 ps, step;
        const char* text;
    } cases[] = {
        {1500000, 500000, "1.5 us"},                 // two decimals resolve 0.5 us
        {46920000000000ull, 10000000, "46.92 s"},    // 10 us steps at 47 s: the step is resolved...
        {46920010000000ull, 10000000, "46.92001 s"}, // ...by five decimals
        {46920020000000ull, 12500000, "46.92002 s"}, // an uneven step, truncated
        {1500000001000000ull, 1000000, "1500.000001 s"},
        {1500000000000000ull, 1000000000000ull, "1500 s"},
        {999, 1, "999 ps"},
        {1234, 0, "1.23 ns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRulerTickTime(c.ps, c.step), QString(c.text)) << c.ps << " step " << c.step;
    // The deepest zoom at the far end of the table: every neighbour differs.
    for (quint64 t = 49999999999999000ull; t < 49999999999999000ull + 20; ++t)
        EXPECT_NE(formatRulerTickTime(t, 1), formatRulerTickTime(t + 1, 1)) << t;
}
