// Biphase Mark over long jittered lines against the rule written item by
// item: stretches that round to start before the last item or to no bit,
// stretches longer than the encoder's batches and chunks, and enough items to
// cross the chunks in which the encoder takes room in the arrays; with
// Auto-Detect over short and long distances, and from either start level.
#include "EncodeKit.h"
#include "plugins/linecode/LineCodeCommon.h"

#include <gtest/gtest.h>

#include <random>

using namespace enctest;
using namespace lineencode;

namespace {

struct BiphaseRunCase {
    const char* name;
    int32_t rate; // bit time 100 MHz / rate
    int64_t bitTime;
    int jitter;       // samples each edge moves at most
    int longEvery;    // one stretch in this many is long (0: none)
    int64_t longBits; // the length of a long stretch
    int stretches;
    bool autoDetect = false; // the bit time found from the line (rate unused)
    int maxBits = 5;         // the most bits of a short stretch
    int startLevel = 0;      // the line's level before its first edge
};

const BiphaseRunCase kBiphaseRunCases[] = {
    {"OddBitTimeJittered", 14285714, 7, 3, 0, 0, 60000},
    {"EvenBitTimeExact", 10000000, 10, 0, 0, 0, 50000},
    {"LongStretches", 10000000, 10, 2, 50, 41000, 400},
    {"MediumStretches", 14285714, 7, 3, 0, 0, 30000, false, 17},
    {"EvenBitTimeAutoDetect", 0, 10, 0, 0, 0, 50000, true},
    {"LongStretchesAutoDetect", 0, 10, 0, 50, 41000, 400, true},
    {"StartsHighJittered", 14285714, 7, 3, 0, 0, 60000, false, 17, 1},
};

class BiphaseRun : public ::testing::TestWithParam<BiphaseRunCase> {};

TEST_P(BiphaseRun, AgreesWithTheRuleItemByItem) {
    const BiphaseRunCase& k = GetParam();
    std::mt19937 rng(91);
    const int64_t P = k.bitTime, H = P / 2;
    lctest::Line line(P, k.startLevel);
    std::vector<int64_t> edges;
    int64_t nominal = 0;
    for (int s = 0; s < k.stretches; ++s) {
        int64_t bits = 1 + int64_t(rng() % uint32_t(k.maxBits));
        if (k.longEvery > 0 && s % k.longEvery == 7)
            bits = k.longBits;
        nominal += bits * P;
        int64_t at = nominal + (k.jitter ? int64_t(rng() % (2 * k.jitter + 1)) - k.jitter : 0);
        if (s % 97 == 13 && k.jitter)
            at = (edges.empty() ? 0 : edges.back()) + 1; // a glitch: a stretch of no bit
        if (at <= (edges.empty() ? 0 : edges.back()))
            at = (edges.empty() ? 0 : edges.back()) + 1;
        edges.push_back(at);
        line.edgeAt(at);
    }
    line.install();

    // The rule: a change at every bit start and, for a 1, in its middle; the
    // first bit of a stretch that rounds to start before the last item
    // starts there.
    std::vector<int64_t> want;
    int d = k.startLevel;
    int64_t e = 0, last = 0;
    for (const int64_t t : edges) {
        const int64_t n = (t - e + H) / P;
        for (int64_t j = 0; j < n; ++j) {
            const int64_t b = t - (n - j) * P;
            want.push_back(j == 0 && b < last ? last : b);
            if (d)
                want.push_back(j == 0 && b + H < last ? last : b + H);
            last = want.back();
        }
        d ^= 1;
        e = t;
    }
    ASSERT_GT(want.size(), size_t(3 << 16));

    const Encoded got = encode(kBiphaseMark, k.rate, k.autoDetect);
    ASSERT_EQ(got.positions.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got.positions[i], want[i]) << "item " << i;
        ASSERT_EQ(got.codes[i], uint32_t(~i & 1)) << "item " << i;
    }
    EXPECT_EQ(got.codes.back(), linecode::kUnknown);
}

INSTANTIATE_TEST_SUITE_P(Cases, BiphaseRun, ::testing::ValuesIn(kBiphaseRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
