// The fourteen encoding rules as one table on short bit patterns, 10 samples
// a bit: NRZI both ways, Manchester both ways, differential Manchester, AMI,
// B8ZS after either mark polarity and at the start, HDB3 after odd and even
// marks, pseudoternary, MLT-3, CMI, Biphase Mark, Miller and Modified Miller
// with an idle stretch; then the symbol limit, a line without transitions, a
// swapped range and a rate that gives no bit time.
#include "EncodeKit.h"
#include "plugins/linecode/LineCodeCommon.h"

#include <gtest/gtest.h>

using namespace enctest;
using namespace lineencode;

namespace {

struct EncodeRuleCase {
    const char* name;
    int code;
    const char* bits;
    int64_t idleBefore;
    const char* items;
};

// Each line ends with the opposite of its last bit for three bits (the bits
// after the last transition are not encoded) and 100 samples of tail.
const EncodeRuleCase kEncodeRuleCases[] = {
    {"NrziOne", kNrziOne, "11001", 0, "1@0 0@10 0@20 1@40 U@179"},
    {"NrziZero", kNrziZero, "11001", 0, "1@0 0@20 1@30 1@40 U@179"},
    {"ManchesterIeee", kManchesterIeee, "1", 0, "0@0 1@5 U@139"},
    {"ManchesterThomas", kManchesterThomas, "1", 0, "1@0 0@5 U@139"},
    {"DiffManchester", kDiffManchester, "0110", 0, "0@0 1@5 1@10 0@15 0@20 1@25 0@30 1@35 U@169"},
    {"Ami", kAmi, "10110", 0, "1@0 0@10 2@20 1@30 0@40 U@179"},
    {"Pseudoternary", kPseudoternary, "01001", 0, "1@0 0@10 2@20 1@30 0@40 U@179"},
    {"B8zsAfterPositive", kAmiB8zs, "100000000", 0, "1@0 0@10 0@20 0@30 1@40 2@50 0@60 2@70 1@80 U@219"},
    {"B8zsAfterNegative", kAmiB8zs, "1100000000", 0,
     "1@0 2@10 0@20 0@30 0@40 2@50 1@60 0@70 1@80 2@90 U@229"},
    {"B8zsAtTheStart", kAmiB8zs, "00000000", 0, "0@0 0@10 0@20 1@30 2@40 0@50 2@60 1@70 U@209"},
    {"Hdb3AfterOddMarks", kAmiHdb3, "100001", 0, "1@0 0@10 0@20 0@30 1@40 2@50 U@189"},
    {"Hdb3AfterEvenMarks", kAmiHdb3, "1100001", 0, "1@0 2@10 1@20 0@30 0@40 1@50 2@60 U@199"},
    {"Mlt3", kMlt3, "1111", 0, "1@0 0@10 2@20 0@30 U@169"},
    {"Mlt3HoldsOverZeros", kMlt3, "1001", 0, "1@0 1@10 0@30 U@169"},
    {"Cmi", kCmi, "1101", 0, "0@0 1@10 0@20 1@25 0@30 U@169"},
    {"BiphaseMark", kBiphaseMark, "10", 0, "1@0 0@5 1@10 U@149"},
    {"Miller", kMiller, "1001", 0, "1@5 0@20 1@35 U@169"},
    // 60 idle bits before the data are skipped; the first transition opens it.
    {"ModifiedMillerAfterIdle", kModifiedMiller, "100", 60, "1@600 0@605 1@607 0@620 1@622 U@759"},
    {"NoSuchCode", 14, "1001", 0, "U@169"},
};

class EncodeRules : public ::testing::TestWithParam<EncodeRuleCase> {};

TEST_P(EncodeRules, Items) {
    const EncodeRuleCase& c = GetParam();
    installBits(c.bits, c.idleBefore);
    const Encoded e = encode(c.code);
    EXPECT_EQ(describe(e), c.items);
    EXPECT_EQ(e.count, int32_t(e.codes.size()) - 1); // the end marker is not counted
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeRules, ::testing::ValuesIn(kEncodeRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A limited encoder stops at 256000 symbols and still writes its trailer;
// Biphase Mark is not limited.
TEST(EncodeLimits, SymbolLimit) {
    installBits(std::string(300000, '1'));
    Encoded e = encode(kNrziOne);
    ASSERT_EQ(e.codes.size(), size_t(kSymbolLimit) + 1);
    EXPECT_EQ(e.codes.back(), linecode::kUnknown);
    e = encode(kBiphaseMark);
    EXPECT_EQ(e.codes.size(), 600000u + 1);
}

TEST(EncodeLimits, FramingWithoutDataOrBitTime) {
    lctest::Line l(kUnit, 1);
    l.hold(1, 20);
    l.install();
    EXPECT_EQ(describe(encode(kManchesterIeee)), "U@299");
    EXPECT_EQ(describe(encode(kManchesterIeee, 0, true)), "U@299");
    // A rate of 0 or above the sample rate gives no bit time: a settings
    // error, never a division; the framing items stand.
    installBits("1010");
    EXPECT_EQ(describe(encode(kBiphaseMark, 0)), "U@169");
    EXPECT_EQ(describe(encode(kBiphaseMark, 200000000)), "U@169");
}

// From and To swapped (Cursor A after Cursor B): the range is put in order,
// No Data stands before and after it.
TEST(EncodeLimits, SwappedRange) {
    installBits("11001");
    const Encoded e = encode(kNrziOne, 10000000, false, 2 | 3 << 4, 40, 10);
    // The change at Cursor A ends the range and is not one of its transitions.
    EXPECT_EQ(describe(e), "N@0 1@10 N@40 U@179");
}

// Auto-Detect: the most frequent distance over the largest ratio to the others.
TEST(EncodeLimits, AutoDetectedBitTime) {
    installBits("1010011000111010");
    const Encoded e = encode(kNrziOne, 0, true);
    EXPECT_EQ(describe(e).substr(0, 19), "1@0 1@10 0@20 0@30 ");
}

// Auto-Detect: of distances counted equally often, the one seen first sets
// the bit time (the pairs share no whole ratio). Holds are in units of 10
// samples; the first, from the range start, is no distance.
TEST(EncodeLimits, TiedDistancesGoToTheFirstSeen) {
    struct Case {
        const char* name;
        std::vector<int64_t> holds;
        int64_t bitTime;
    };
    const Case cases[] = {
        {"shorter first", {1, 2, 3, 3, 2, 1}, 20},
        {"longer first", {1, 3, 2, 2, 3, 1}, 30},
        {"range start not counted", {2, 3, 2, 2, 3, 1}, 30},
        {"every distance once", {1, 3, 2, 4, 1}, 30},
        {"long first, both long", {1, 500, 600, 600, 500, 1}, 5000},
        {"long before short", {1, 600, 400, 400, 600, 1}, 6000},
        {"short before long", {1, 400, 600, 600, 400, 1}, 4000},
    };
    for (const Case& c : cases) {
        lctest::Line l(kUnit, 0);
        int level = 0;
        for (const int64_t h : c.holds) {
            l.hold(level, h);
            level ^= 1;
        }
        l.install();
        EXPECT_EQ(encode(kNrziOne, 0, true).bitTime, c.bitTime) << c.name;
    }
}

// A stretch of more than 2^32 samples: every code gives the items of the
// same line at a small unit, scaled.
TEST(EncodeLimits, StretchesPastThirtyTwoBits) {
    const auto run = [](int64_t unit, int code) {
        lctest::Line l(unit, 0);
        l.hold(0).hold(1).hold(0, 2).hold(1, 20).hold(0).hold(1, 2).hold(0).hold(1).hold(0, 3);
        l.install();
        return encode(code, 0, true);
    };
    constexpr int64_t kSmall = 16, kBig = int64_t(1) << 28; // 20 units: 5.4e9 samples
    for (int code = 0; code < kOutputCodes; ++code) {
        const Encoded small = run(kSmall, code), big = run(kBig, code);
        ASSERT_EQ(big.bitTime, kBig) << code;
        ASSERT_EQ(small.codes.size(), big.codes.size()) << code;
        ASSERT_GT(small.codes.size(), 2u) << code;
        for (size_t i = 0; i + 1 < small.codes.size(); ++i) { // the end marker sits behind the tail
            EXPECT_EQ(big.codes[i], small.codes[i]) << code << " item " << i;
            EXPECT_EQ(big.positions[i], small.positions[i] * (kBig / kSmall)) << code << " item " << i;
        }
    }
}

} // namespace

namespace {

// A first transition 0.6 bit after the range start rounds to a whole bit,
// which would start before the range: items never go back.
TEST(EncodeLimits, ItemsNeverGoBack) {
    lctest::Line l(1, 1);
    l.hold(1, 6).hold(0, 10).hold(1, 30);
    l.install();
    EXPECT_EQ(describe(encode(kBiphaseMark)), "1@0 0@1 1@6 U@145");
}

} // namespace
