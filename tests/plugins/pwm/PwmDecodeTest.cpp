// The PWM decoder over lines built in the tests: the period measurement with
// its start-pulse and duty settings, the end cases of constant lines and the
// range; the speed curves with their direction, composed block and the
// entry moved back into time order.
#include "PwmLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/pwm/VkPWM.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace pwm;
using namespace pwmtest;

namespace {

// One result of the decoder: the sample position and its code word. Comparing both fields lets a
// whole decode be checked against a list in one expectation.
struct PwmItem {
    int64_t at;
    uint32_t code;
    bool operator==(const PwmItem& o) const { return at == o.at && code == o.code; }
};
// Used by gtest to print a failed comparison. Codes appear in hex because they are packed fields;
// the stream is set back to decimal for the positions that follow.
std::ostream& operator<<(std::ostream& os, const PwmItem& i) {
    return os << "{" << i.at << ", 0x" << std::hex << i.code << std::dec << "}";
}
using PwmItems = std::vector<PwmItem>;

constexpr uint32_t I = kIdle;
constexpr uint32_t kHz = kKiloHertz;

// Runs Analysis on `lines` (tail `tail`) after the defaults and `setup`.
PwmItems pwmDecode(const Lines& lines, int64_t tail, const std::function<void(DecodeDataSetting&)>& setup,
                   VkPWM* dec = nullptr) {
    // The capture has to be in place before the decoder runs, as analysis receives only the
    // context.
    lines.install(tail);
    // Static like the context, which holds this word's address. Both are reset on entry, so an
    // abort or setting from one call does not reach the next.
    static int32_t abortWord;
    abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    // Defaults come before the setup, because several setups only OR bits into the words.
    writeDefaults(&ctx);
    if (setup)
        setup(ctx);
    VkPWM own;
    // A caller that wants to question the decoder after the run, for instance about its composed
    // block, passes its own; otherwise a local one serves.
    VkPWM& d = dec ? *dec : own;
    const int32_t n = d.analysis(&ctx);
    PwmItems out;
    // Copied out because the next call starts over with the same static context.
    for (int32_t i = 0; i < n; ++i)
        out.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return out;
}

// Pairs (position, code, fine) between the leading idle pair at `start` and
// the end entry at `endEntry`.
PwmItems pwmExpect(int64_t start, std::vector<std::array<int64_t, 3>> pairs, int64_t endEntry) {
    // A measured period takes two entries at the same position: the first packs whole percent and
    // frequency, the second holds the duty in thousandths of a percent, so 25 % gives 25 and
    // 25000. The closing idle entry stands alone.
    PwmItems v{{start, I}, {start, I}};
    for (const auto& p : pairs) {
        v.push_back({p[0], uint32_t(p[1])});
        v.push_back({p[0], uint32_t(p[2])});
    }
    v.push_back({endEntry, I});
    return v;
}

// Bit 31 selects the edge that starts a period (1 rising, 0 falling), bit 30 the phase whose duty
// is reported. The whole word is replaced.
void setEdge(DecodeDataSetting& c, int startHigh, int dutyHigh) {
    c.settingWords[kWordEdge] = int32_t((uint32_t(startHigh) << 31) | (uint32_t(dutyHigh) << 30));
}
void setExtremes(DecodeDataSetting& c) {
    c.settingWords[kWordMode] |= int32_t(kModeExtremes);
}

// 1 kHz at 100 MHz, 25 % high, four rising edges from 1000.
Lines kiloHertzLine() {
    // 25000 + 75000 samples are 1 ms. The four rising edges enclose three complete periods; the
    // last edge only opens one, so it yields no entry.
    return Lines().train(0, 1000, 25000, 75000, 4);
}
// Whole percent in the low 8 bits, frequency from bit 8 up. The shift binds tighter than the OR.
constexpr uint32_t k1k25 = 25 | 1000 << 8;

} // namespace

// The expected values follow from 100 MHz sampling: 50 samples give 2 MHz, written as 2000 with
// the kilohertz flag, and 100 samples give exactly 1 MHz, which already uses it. 201 samples give
// 497512 in hertz; there 1/201 is 497.5 thousandths of a percent and is expected as 497. A high
// phase of 1 in 200000 samples comes to 0, which counts as idle unless extremes are on.
TEST(PwmMeasure, PeriodsDutiesAndEndCases) {
    struct Case {
        const char* name;
        Lines lines;
        int64_t tail;
        std::function<void(DecodeDataSetting&)> setup;
        PwmItems expected;
    };
    const auto none = [](DecodeDataSetting&) {};
    // Lines without an edge have no period. With extremes on they are reported as 100 % or 0 %
    // duty with frequency 0, otherwise as idle.
    const Lines high = Lines().level(0, 1), low = Lines().level(0, 0);
    const std::vector<Case> cases = {
        {"start high, duty of the high phase", kiloHertzLine(), 400000, none,
         pwmExpect(0, {{1000, k1k25, 25000}, {101000, k1k25, 25000}, {201000, k1k25, 25000}}, 399998)},
        {"duty of the low phase", kiloHertzLine(), 400000, [](DecodeDataSetting& c) { setEdge(c, 1, 0); },
         pwmExpect(0,
                   {{1000, 75 | 1000 << 8, 75000},
                    {101000, 75 | 1000 << 8, 75000},
                    {201000, 75 | 1000 << 8, 75000}},
                   399998)},
        {"start low: falling edge to falling edge", kiloHertzLine(), 400000,
         [](DecodeDataSetting& c) { setEdge(c, 0, 1); },
         pwmExpect(0, {{26000, k1k25, 25000}, {126000, k1k25, 25000}, {226000, k1k25, 25000}}, 399998)},
        {"2 MHz in kilohertz", Lines().train(0, 100, 25, 25, 3), 300, none,
         pwmExpect(0, {{100, 50 | 2000 << 8 | kHz, 50000}, {150, 50 | 2000 << 8 | kHz, 50000}}, 298)},
        {"exactly 1 MHz already in kilohertz", Lines().train(0, 100, 30, 70, 2), 400, none,
         pwmExpect(0, {{100, 30 | 1000 << 8 | kHz, 30000}}, 398)},
        {"just below 1 MHz in hertz, duty rounded halves up", Lines().train(0, 100, 1, 200, 2), 600, none,
         pwmExpect(0, {{100, 0 | 497512 << 8, 497}}, 598)},
        {"constant high, extremes off", high, 1000, none, pwmExpect(0, {}, 998)},
        {"constant high, extremes on", high, 1000, setExtremes, PwmItems{{0, 100}, {0, 100000}, {998, I}}},
        {"constant low, extremes on", low, 1000, setExtremes, PwmItems{{0, 0}, {0, 0}, {998, I}}},
        {"constant line from a later sample",
         high,
         1000,
         [](DecodeDataSetting& c) {
             // Moves the start of the range to cursor A. A constant line then gives no entries,
             // not even the idle pair, whereas the same line from sample 0 does.
             c.PositionTable[VQ_POS_CURSOR_A] = 100;
             c.settingWords[kWordMode] |= 2;
         },
         {}},
        {"constant line from a later sample, extremes on",
         high,
         1000,
         [](DecodeDataSetting& c) {
             // Turning extremes on does not change the empty result of a constant line that is
             // entered at a later sample.
             c.PositionTable[VQ_POS_CURSOR_A] = 100;
             c.settingWords[kWordMode] |= 2;
             setExtremes(c);
         },
         {}},
        {"last edge into the start level, extremes on", Lines().train(0, 100, 25, 75, 1).edge(0, 200, 1), 300,
         setExtremes, pwmExpect(0, {{100, 25 | 1000 << 8 | kHz, 25000}, {200, 100, 100000}}, 298)},
        {"last edge into the start level, extremes off", Lines().train(0, 100, 25, 75, 1).edge(0, 200, 1),
         300, none, pwmExpect(0, {{100, 25 | 1000 << 8 | kHz, 25000}}, 298)},
        {"vanishing duty is idle", Lines().train(0, 100, 1, 199999, 2), 500000, none,
         PwmItems{{0, I}, {0, I}, {100, I}, {100, I}, {499998, I}}},
        {"vanishing duty shown with extremes", Lines().train(0, 100, 1, 199999, 2), 500000, setExtremes,
         pwmExpect(0, {{100, 500 << 8, 0}}, 499998)},
        {"swapped range", kiloHertzLine(), 400000,
         [](DecodeDataSetting& c) {
             // The range start is taken from cursor B (3) and its end from cursor A (2, shifted by
             // 4), so it runs from 300000 back to 100000 and has to be put in order. Within it lie
             // the rising edges 101000 and 201000, which make one period.
             c.PositionTable[VQ_POS_CURSOR_A] = 100000;
             c.PositionTable[VQ_POS_CURSOR_B] = 300000;
             c.settingWords[kWordMode] |= 3 | 2 << 4;
         },
         pwmExpect(100000, {{101000, k1k25, 25000}}, 299999)},
        {"channel above 127 gives nothing",
         kiloHertzLine(),
         400000,
         [](DecodeDataSetting& c) { c.roleChannels[0] = 200; },
         {}},
        {"sample rate 0 gives nothing",
         kiloHertzLine(),
         400000,
         [](DecodeDataSetting& c) { c.sampleRate = 0; },
         {}},
        {"measures its channel alone", Lines().train(0, 1000, 25000, 75000, 3).train(1, 0, 7, 13, 10000),
         300000, none, pwmExpect(0, {{1000, k1k25, 25000}, {101000, k1k25, 25000}}, 299998)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pwmDecode(c.lines, c.tail, c.setup), c.expected) << c.name;
}

TEST(PwmMeasure, AbortKeepsTheCompletePeriodsWithoutEndEntry) {
    // Written through the context's pointer, so the abort is already pending when the analysis
    // begins.
    const PwmItems got = pwmDecode(kiloHertzLine(), 400000, [](DecodeDataSetting& c) { *c.abortFlag = 1; });
    // Stopped before the first change: only the leading idle pair was written.
    EXPECT_EQ(got, (PwmItems{{0, I}, {0, I}}));
}

namespace {

constexpr uint32_t kC1 = kCurveMarks[0], kC2 = kCurveMarks[1];

// Switches from period measurement to speed curves. Judging by the cases below, bits 4 and 12 of
// the speed word bring in curves 1 and 2, bit 5 reverses the sign of curve 1, and bit 24 adds the
// composed block.
void speedMode(DecodeDataSetting& c, uint32_t speedWord) {
    c.settingWords[kWordMode] |= int32_t(kModeDraw | kModeFreqView);
    c.settingWords[kWordOptions] |= int32_t(kOptionSpeed);
    c.settingWords[kWordSpeed] = int32_t(speedWord);
}

} // namespace

// An entry is written when its period completes but carries the period's start. Curve 2's 1100 to
// 1600 therefore precedes curve 1's 1000 to 2000 in the composed case. In the last case the 1 kHz
// period completes long after the 10 MHz ones, and its entry is moved ahead of them.
TEST(PwmSpeed, CurvesComposedBlockAndMovedEntry) {
    struct Case {
        const char* name;
        Lines lines;
        int64_t tail;
        uint32_t speedWord;
        PwmItems expected;
        // Index of the first composed entry, 0 when there is no composed block. In the two-curve
        // case five curve entries come first, so it is 5.
        uint32_t composedStart;
    };
    // Curve 1 at 100 kHz (1000 samples), direction high.
    const Lines c1 = Lines().train(0, 1000, 500, 500, 3).level(1, 1);
    // Curve 2 at 200 kHz from 1100, three rising edges, then it stops.
    const Lines both =
        Lines().train(0, 1000, 500, 500, 4).level(1, 1).train(2, 1100, 100, 400, 3).level(3, 1);
    // Curve 2 at 10 MHz before a slow curve 1 period completes.
    const Lines moved =
        Lines().train(0, 1000, 50000, 50000, 2).level(1, 1).train(2, 2000, 5, 5, 3).level(3, 1);
    // The composed speed is the root of the summed squares: 100000 and 200000 give 223606,
    // fraction dropped. While only one curve has a value, as at 1100 or once curve 2 has ended,
    // that value stands alone.
    const uint32_t v200k = 200000, v100k = 100000, v223k = 223606, v10M = 10000 | kSpeedKiloHertz;
    const std::vector<Case> cases = {
        {"first rising edge starts, H positive",
         c1,
         5000,
         0x10,
         {{1000, v100k | kC1 | kPositive}, {2000, v100k | kC1 | kPositive}},
         0},
        {"L positive", c1, 5000, 0x30, {{1000, v100k | kC1 | kNegative}, {2000, v100k | kC1 | kNegative}}, 0},
        {"composed block with an ended curve",
         both,
         6000,
         0x01001010,
         {{1100, v200k | kC2 | kPositive},
          {1000, v100k | kC1 | kPositive},
          {1600, v200k | kC2 | kPositive},
          {2000, v100k | kC1 | kPositive},
          {3000, v100k | kC1 | kPositive},
          {1100, v200k | kComposed},
          {1000, v223k | kComposed},
          {1600, v223k | kComposed},
          {2000, v100k | kComposed},
          {3000, v100k | kComposed}},
         5},
        {"an entry far slower than the last moves back",
         moved,
         200000,
         0x1010,
         {{1000, 1000 | kC1 | kPositive}, {2000, v10M | kC2 | kPositive}, {2010, v10M | kC2 | kPositive}},
         0},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, handed in so that its composed start can still be read
        // after the run.
        VkPWM dec;
        const uint32_t word = c.speedWord;
        EXPECT_EQ(pwmDecode(
                      c.lines, c.tail, [word](DecodeDataSetting& s) { speedMode(s, word); }, &dec),
                  c.expected)
            << c.name;
        EXPECT_EQ(dec.composedStart(), c.composedStart) << c.name;
    }
}

TEST(PwmStream, DecodeFillsTheHostsStreamsAndTheLiveReportEnds) {
    // The reference result. This call also installs the capture that the stream decodes below read
    // again.
    const PwmItems analysed = pwmDecode(kiloHertzLine(), 400000, nullptr);
    static DecodeDataSetting ctx;
    static int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    // Announces the streams before any decode: stream 0 takes 8-byte positions, stream 1 takes
    // 4-byte codes.
    ASSERT_EQ(vqplugin::initStreams(&table), 1);
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    paDecodeProc<VkPWM>(&ctx, &table, false);
    PwmItems streamed;
    // Positions and codes arrive in separate streams and are paired by index, up to the end of the
    // shorter one.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    // Live: no abort flag is ever set, the walk ends at the streams' items.
    fakehost::reportPieces().clear();
    // Sets the context up for the live run, with the report text collected through the callback.
    // The plug-in drawing flag is set so that the notice about waveform drawing appears in the
    // report.
    ctx.streamWord = 1;
    ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
    ctx.reportTextCallback = fakehost::reportText;
    EXPECT_EQ(paDecodeProc<VkPWM>(&ctx, &table, true), 1);
    const std::string report = fakehost::joinedReport();
    EXPECT_NE(report.find("Clock,Frequency,Duty Cycle,Period,RPM"), std::string::npos);
    EXPECT_NE(report.find("Live mode does not support waveform drawing"), std::string::npos);
}
