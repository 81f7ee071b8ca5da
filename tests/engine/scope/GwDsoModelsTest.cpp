// The GW Instek model lookup (the longest name in the reply wins) and the
// timebase steps of the GDS-1000A family.
#include "engine/scope/GwDsoModels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A reply such as GDS-2204E also contains the shorter name GDS-2204, and the two rows differ in
// channels, family and memory depth, so a first-match lookup would give the driver the wrong
// limits. GDS-2000 looks like a family name but matches no row.
TEST(GwDsoModels, TheLongestNameInTheReplyWins) {
    struct Case {
        const char* reply;
        const char* model; // null: none
        int channels, family, length;
    } cases[] = {
        {"GW,GDS-2204,EI1,V1.00", "GDS-2204", 3, 0, 25000},
        {"GW,GDS-2204E,EI1,V1.00", "GDS-2204E", 4, 3, 10000000},
        {"GW,GDS-2102E,EI1,V1.00", "GDS-2102E", 2, 3, 10000000},
        {"GW,GDS-2102,EI1,V1.00", "GDS-2102", 2, 0, 25000},
        {"GW,GDS-1152A,EI1,V1.00", "GDS-1152A", 2, 1, 2000000},
        {"GW,GDS-3354,EI1,V1.00", "GDS-3354", 4, 2, 25000},
        {"GW,GDS-2000,EI1,V1.00", nullptr, 0, 0, 0},
        {"", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int i = gwDsoModelOf(c.reply);
        // A row without a model ends here, because -1 must not reach the table index below.
        if (!c.model) {
            EXPECT_EQ(i, -1) << c.reply;
            continue;
        }
        ASSERT_GE(i, 0) << c.reply;
        const DsoModelRecord& r = gwDsoModels()[i];
        EXPECT_STREQ(r.name, c.model);
        EXPECT_EQ(r.channelCount, c.channels) << c.reply;
        EXPECT_EQ(r.words[0], c.family) << c.reply;
        EXPECT_EQ(r.memoryDepth, c.length) << c.reply;
        EXPECT_EQ(r.driverCode, StackDso::CodeGw);
    }
    EXPECT_EQ(gwDsoModelOf(nullptr), -1);
}

// Steps run 1-2-5, three to a decade: 1e-6 lies three decades above 1e-9, so its index is 9.
TEST(GwDsoModels, TimebaseStepsFromOneNanosecondPerDivision) {
    struct Case {
        double scale;
        int index;
        qint64 rate;
    } cases[] = {
        {1e-9, 0, 25000000000}, {2e-9, 1, 10000000000}, {5e-9, 2, 5000000000}, {1e-8, 3, 2500000000},
        {5e-8, 5, 500000000},   {1e-6, 9, 250000000},   {1e-3, 18, 250000},    {5e-1, 26, 500},
        {1e0, 27, 0},           {1e-10, -1, 0},         {0.0, -1, 0},          {-1e-6, -1, 0},
        {10.0, -1, 0},
    };
    for (const Case& c : cases) {
        const int i = gwDsoTimebaseIndex(c.scale);
        // Index 26 (0.5 s) is the last step; the row marked 27 lies just past it and must give -1,
        // for which the rate is 0.
        EXPECT_EQ(i, c.index < 27 ? c.index : -1) << c.scale;
        EXPECT_EQ(gwDsoTimebaseRate(i), c.rate) << c.scale;
    }
}

} // namespace
