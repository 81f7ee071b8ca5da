// The PWM plug-in's words: DataConv texts and colour slots in each view, the
// role names and column header, and the report rows of both report writers.
#include "PwmLine.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/pwm/VkPWM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace pwm;
using namespace pwmtest;

namespace {

// The shift binds tighter than the OR, so this packs the whole duty percent, 25, into the low byte
// and the frequency, 1000 Hz, from bit 8 up.
constexpr uint32_t kTextsK1 = 25 | 1000 << 8;

// What one conversion left behind: its return value, the text buffer and the palette slot its
// colours match.
struct ConvResult {
    int32_t result;
    std::string text;
    int index; // palette index the colours came from, -1 for none
};

// Runs dataConv once on a context rebuilt from the defaults, so the static object carries no
// setting from one case to the next. `setup` runs last and can override the defaults as well as
// displayFlags. With `lone` the code itself is passed as the item; otherwise the item is the
// address of a group record.
ConvResult conv(const std::function<void(DecodeDataSetting&)>& setup, std::vector<uint32_t> group,
                bool lone = false) {
    static DecodeDataSetting c;
    memset(&c, 0, sizeof c);
    writeDefaults(&c);
    c.displayFlags = lone ? 0 : VQ_DISPLAY_CODE_LIST;
    if (setup)
        setup(c);
    // The record is a count in byte 0 and the words from byte 4 on. It has room for eight words,
    // so `group` must not be longer.
    uint8_t rec[4 + 4 * 8] = {};
    rec[0] = uint8_t(group.size());
    memcpy(rec + 4, group.data(), 4 * group.size());
    // A marker text: it survives when dataConv writes nothing, which tells "no text written" from
    // "empty text written".
    char text[128] = "unchanged";
    const uint64_t item = lone ? (group.empty() ? 0 : group[0]) : uint64_t(uintptr_t(rec));
    // Braced initialisers are evaluated left to right, so dataConv has filled `text` before it is
    // copied into the result. With parentheses or swapped members that order would be lost.
    ConvResult r{dataConv(&c, item, text, sizeof text), text, -1};
    // Finds the slot by comparing both colours with the palette. The index stays -1 when
    // colourValid is not 24 or no slot matches, and the lowest slot wins if two look the same.
    for (int i = 0; i < 16 && c.colourValid == 24; ++i)
        if (c.textColour == vqplugin::textColour(i) && c.backColour == vqplugin::backgroundColour(i)) {
            r.index = i;
            break;
        }
    return r;
}

// Clears before it sets, so a bit named in both masks ends up set. The work is done unsigned
// because the setting words are signed.
void modeBits(DecodeDataSetting& c, uint32_t set, uint32_t clear = 0) {
    c.settingWords[kWordMode] = int32_t((uint32_t(c.settingWords[kWordMode]) & ~clear) | set);
}

} // namespace

TEST(PwmTexts, DataConvInEachView) {
    // Default colour slots: 0 -> 4, 2 -> 5, 9 -> 9.
    const auto freqView = [](DecodeDataSetting& c) { modeBits(c, kModeDraw | kModeFreqView); };
    // The frequency bit is cleared here so that it cannot stay set beside the RPM bit.
    const auto rpmView = [](DecodeDataSetting& c) { modeBits(c, kModeDraw | kModeRpmView, kModeFreqView); };
    struct Case {
        const char* name;
        std::function<void(DecodeDataSetting&)> setup;
        std::vector<uint32_t> group;
        ConvResult expected;
        bool lone;
    };
    // The second word is the duty in thousandths of a percent: 25000 reads 25.000%. RPM is the
    // frequency times 60, so 1000 Hz gives 60000. With kKiloHertz the frequency field counts
    // kilohertz, and 2000 reads 2.000 MHz.
    const std::vector<Case> cases = {
        {"duty view", nullptr, {kTextsK1, 25000}, {1, "Duty: 25.000%", 5}, false},
        {"full duty in slot 9", nullptr, {100, 100000}, {1, "Duty: 100.000%", 9}, false},
        {"frequency view", freqView, {kTextsK1, 25000}, {1, "Freq.: 1.000 KHz", 4}, false},
        {"frequency view in MHz",
         freqView,
         {2000 << 8 | kKiloHertz | 50, 50000},
         {1, "Freq.: 2.000 MHz", 4},
         false},
        {"frequency view in Hz", freqView, {50 << 8 | 50, 50000}, {1, "Freq.: 50.000 Hz", 4}, false},
        {"RPM view", rpmView, {kTextsK1, 25000}, {1, "RPM: 60000", 4}, false},
        {"encoder lines",
         [&](DecodeDataSetting& c) {
             freqView(c);
             c.settingWords[kWordOptions] |= int32_t(kOptionEncoder);
             // The expected 234.375 is 1000 Hz * 60 / 256 lines, printed without a label.
             c.settingWords[kWordLines] = 256;
         },
         {kTextsK1, 25000},
         {1, "234.375", 4},
         false},
        {"encoder without lines falls back to the frequency",
         [&](DecodeDataSetting& c) {
             freqView(c);
             c.settingWords[kWordOptions] |= int32_t(kOptionEncoder);
             // A line count of 0 cannot be divided by, so the encoder option has no effect on the
             // text here.
             c.settingWords[kWordLines] = 0;
         },
         {kTextsK1, 25000},
         {1, "Freq.: 1.000 KHz", 4},
         false},
        {"speed layout in the frequency view",
         [&](DecodeDataSetting& c) {
             // Under the speed option the first word is a speed entry: the frequency sits in the
             // low bits, not from bit 8, with curve and direction marks above it.
             freqView(c);
             c.settingWords[kWordOptions] |= int32_t(kOptionSpeed);
         },
         {1500 | kCurveMarks[0] | kPositive, 0},
         {1, "Freq.: 1.500 KHz", 4},
         false},
        {"idle pair", nullptr, {kIdle, kIdle}, {0, "unchanged", -1}, false},
        {"not a pair", nullptr, {kTextsK1, 25000, 1}, {0, "unchanged", -1}, false},
        {"lone code: colours, no text", nullptr, {kTextsK1}, {1, "", 4}, true},
    };
    for (const Case& c : cases) {
        const ConvResult r = conv(c.setup, c.group, c.lone);
        EXPECT_EQ(r.result, c.expected.result) << c.name;
        EXPECT_EQ(r.text, c.expected.text) << c.name;
        EXPECT_EQ(r.index, c.expected.index) << c.name;
    }
}

TEST(PwmTexts, RoleNamesHeaderAndSpeedValues) {
    DecodeDataSetting c;
    memset(&c, 0, sizeof c);
    writeDefaults(&c);
    char text[128];
    ASSERT_EQ(channelName(&c, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "0 PWM");
    // The option stays on for the rest of the test, so the name of channel 3 and the column header
    // below are both read with speed measurement enabled.
    c.settingWords[kWordOptions] |= int32_t(kOptionSpeed);
    channelName(&c, 3, text, sizeof text);
    EXPECT_STREQ(text, "3 Direction2");
    ASSERT_EQ(columns(&c, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Frequency,Duty Cycle,Period,RPM");
    // The direction mark supplies the minus sign; the value itself is stored without one.
    formatSpeedValue(1500 | kCurveMarks[1] | kNegative, text, sizeof text);
    EXPECT_STREQ(text, "-1.500 KHz");
    // With the kilohertz mark the value 2500 means 2500 kHz, hence 2.500 MHz.
    formatSpeedValue(2500 | kSpeedKiloHertz | kComposed, text, sizeof text);
    EXPECT_STREQ(text, "2.500 MHz");
}

namespace {

// Runs a fresh decoder over the given lines and returns the report rows it produced. The lines
// must be installed before the analysis, and `setup` comes after the defaults so that its changes
// hold.
std::vector<fakehost::ReportRow> pwmReport(const Lines& lines, int64_t tail,
                                           const std::function<void(DecodeDataSetting&)>& setup) {
    lines.install(tail);
    static int32_t abortWord;
    abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "PWMTEST");
    if (setup)
        setup(ctx);
    // Pieces from an earlier run would otherwise be mixed into the rows of this one.
    fakehost::reportPieces().clear();
    VkPWM dec;
    dec.analysis(&ctx);
    return fakehost::takeReportRows();
}

// One expected row. Only the cells listed are compared, so a row may have more columns than are
// named here.
struct RowWant {
    int64_t time;
    std::vector<std::string> cells; // the first cells of the row
    int dutyPair;                   // -1: not checked
};

} // namespace

TEST(PwmTexts, ReportRows) {
    const auto at1MHz = [](DecodeDataSetting& c) { c.sampleRate = 1000000; };
    // Bits 13 and 14 of the mode word choose the period unit: 0 seconds, 1 milliseconds, 2
    // microseconds. Both are cleared first so that the default unit cannot mix with the chosen
    // one.
    const auto unit = [](int u) {
        return [u](DecodeDataSetting& c) {
            c.sampleRate = 1000000;
            modeBits(c, uint32_t(u) << 13, 3u << 13);
        };
    };
    const uint32_t speedOn = kModeDraw | kModeFreqView;
    struct Case {
        const char* name;
        Lines lines;
        int64_t tail;
        std::function<void(DecodeDataSetting&)> setup;
        std::vector<RowWant> rows;
    };
    // A period needs the next rising edge to close it, so a train of two gives one row and a train
    // of six gives five. At 1 MHz, 5000 high and 15000 low samples make 20000 us, 50 Hz and 25 %.
    // The expected duty pair is the duty divided by ten, rounded down: 4.911 gives 0, 49.983 gives
    // 4, 100 gives 10.
    const std::vector<Case> cases = {
        {"50 Hz in us, RPM every period",
         Lines().train(0, 100, 5000, 15000, 2),
         50000,
         unit(2),
         {{100, {"50.000 Hz", "25.000", "20000.000 us", "3000"}, 2}}},
        {"50 Hz in s",
         Lines().train(0, 100, 5000, 15000, 2),
         50000,
         unit(0),
         {{100, {"50.000 Hz", "25.000", "0.020 s", "3000"}, 2}}},
        {"50 Hz in ms",
         Lines().train(0, 100, 5000, 15000, 2),
         50000,
         unit(1),
         {{100, {"50.000 Hz", "25.000", "20.000 ms", "3000"}, 2}}},
        {"2 kHz in s",
         Lines().train(0, 100, 250, 250, 2),
         2000,
         unit(0),
         {{100, {"2.000 KHz", "50.000", "0.000500 s", "120000"}, 5}}},
        {"RPM every fourth period",
         Lines().train(0, 100, 250, 750, 6),
         8000,
         [](DecodeDataSetting& c) {
             c.sampleRate = 1000000;
             // The field holds the periods per revolution less one, so 3 means four. Four periods
             // at 1 kHz take 4 ms, or 15000 RPM; the value stands in the row that completes the
             // group, and the fifth row begins a new one.
             modeBits(c, 3u << 8);
         },
         {{100, {"1.000 KHz", "25.000", "0.001000 s", ""}, 2},
          {1100, {"1.000 KHz", "25.000", "0.001000 s", ""}, 2},
          {2100, {"1.000 KHz", "25.000", "0.001000 s", ""}, 2},
          {3100, {"1.000 KHz", "25.000", "0.001000 s", "15000"}, 2},
          {4100, {"1.000 KHz", "25.000", "0.001000 s", ""}, 2}}},
        // 38462 Hz and 3040 Hz share a slot of the report's text cache.
        {"two frequencies of one cache slot, alternating",
         Lines()
             .train(0, 100, 13, 13, 1)
             .train(0, 126, 100, 229, 1)
             .train(0, 455, 13, 13, 1)
             .train(0, 481, 100, 229, 1)
             .edge(0, 810, 1),
         1000,
         at1MHz,
         {{100, {"38.462 KHz", "50.000", "0.000026 s", "2307720"}, 5},
          {126, {"3.040 KHz", "30.395", "0.000329 s", "182400"}, 3},
          {455, {"38.462 KHz", "50.000", "0.000026 s", "2307720"}, 5},
          {481, {"3.040 KHz", "30.395", "0.000329 s", "182400"}, 3}}},
        // Five frequencies of one home slot of the text cache, twice: the
        // fifth finds the slots after it taken and replaces the first.
        {"five frequencies of one cache slot, twice",
         Lines()
             .train(0, 100, 8, 8, 1)
             .train(0, 116, 25, 484, 1)
             .train(0, 625, 366, 1098, 1)
             .train(0, 2089, 1520, 1521, 1)
             .train(0, 5130, 871, 2613, 1)
             .train(0, 8614, 8, 8, 1)
             .train(0, 8630, 25, 484, 1)
             .train(0, 9139, 366, 1098, 1)
             .train(0, 10603, 1520, 1521, 1)
             .train(0, 13644, 871, 2613, 1)
             .edge(0, 17128, 1),
         17300,
         [](DecodeDataSetting& c) {
             c.sampleRate = 100000000;
             // Unit 0, seconds with six places: the 16-sample period at 100 MHz lasts 160 ns and
             // therefore reads 0.000000 s.
             modeBits(c, 0, 3u << 13);
         },
         {{100, {"6.250 MHz", "50.000", "0.000000 s", "375000000"}, 5},
          {116, {"196.464 KHz", "4.911", "0.000005 s", "11787840"}, 0},
          {625, {"68.306 KHz", "25.000", "0.000015 s", "4098360"}, 2},
          {2089, {"32.884 KHz", "49.983", "0.000030 s", "1973040"}, 4},
          {5130, {"28.703 KHz", "25.000", "0.000035 s", "1722180"}, 2},
          {8614, {"6.250 MHz", "50.000", "0.000000 s", "375000000"}, 5},
          {8630, {"196.464 KHz", "4.911", "0.000005 s", "11787840"}, 0},
          {9139, {"68.306 KHz", "25.000", "0.000015 s", "4098360"}, 2},
          {10603, {"32.884 KHz", "49.983", "0.000030 s", "1973040"}, 4},
          {13644, {"28.703 KHz", "25.000", "0.000035 s", "1722180"}, 2}}},
        {"full duty pair in pair 10",
         Lines().train(0, 100, 250, 750, 1).edge(0, 1100, 1),
         2000,
         [](DecodeDataSetting& c) {
             c.sampleRate = 1000000;
             // With this bit the line staying high after the edge at 1100 gets a row of its own,
             // which has a duty but no frequency, period or RPM.
             modeBits(c, kModeExtremes);
         },
         {{100, {"1.000 KHz", "25.000", "0.001000 s", "60000"}, 2}, {1100, {"", "100.000", "", ""}, 10}}},
        {"idle only: one empty row at the start",
         Lines().level(0, 1),
         1000,
         at1MHz,
         {{0, {"", "", "", ""}, -1}}},
        {"speed columns: curve 3 beside curve 1, negative direction",
         Lines().train(0, 1000, 500, 500, 3).level(1, 1).train(4, 1000, 200, 200, 3).level(5, 0),
         5000,
         [speedOn](DecodeDataSetting& c) {
             // The sample rate is left as initContext set it; the expected values correspond to
             // 100 MHz, where 1000 samples are 100 kHz and 400 samples 250 kHz. The first periods
             // end at 1400, 1800, 2000 and 3000, which is why the row times do not rise steadily.
             modeBits(c, speedOn);
             c.settingWords[kWordOptions] |= int32_t(kOptionSpeed);
             c.settingWords[kWordSpeed] = 0x00100010;
         },
         // Entries in the order their periods end.
         {{1000, {"", "-250.000 KHz"}, -1},
          {1400, {"", "-250.000 KHz"}, -1},
          {1000, {"100.000 KHz", ""}, -1},
          {2000, {"100.000 KHz", ""}, -1}}},
    };
    for (const Case& c : cases) {
        const auto rows = pwmReport(c.lines, c.tail, c.setup);
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // `i`.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].time, c.rows[i].time) << c.name << " row " << i;
            // A cell the row does not have counts as empty, so short rows still satisfy an
            // expected "".
            for (size_t k = 0; k < c.rows[i].cells.size(); ++k)
                EXPECT_EQ(k < rows[i].cells.size() ? rows[i].cells[k] : std::string(), c.rows[i].cells[k])
                    << c.name << " row " << i << " cell " << k;
            // The duty is the second column, hence pair 1. A row with fewer than two pairs is not
            // checked for colour.
            if (c.rows[i].dutyPair >= 0 && rows[i].pairs.size() > 1)
                EXPECT_EQ(rows[i].pairs[1], c.rows[i].dutyPair) << c.name << " row " << i;
        }
    }
}

// The duty cell's digits: one, two and three places before the point, and
// zeros among the thousandths.
TEST(PwmTexts, DutyCellsKeepEveryDigit) {
    // Expected digits are cut off, not rounded: 2 high and 1 low is 66.666, not 66.667. 7 in 10000
    // samples is 0.070, which needs its leading zero kept.
    struct Case {
        int64_t high, low;
        const char* duty;
    } cases[] = {{1, 999, "0.100"},     {7, 9993, "0.070"},     {9, 991, "0.900"},   {1, 2, "33.333"},
                 {123, 877, "12.300"},  {101, 899, "10.100"},   {999, 1, "99.900"},  {2, 1, "66.666"},
                 {4321, 5679, "43.210"}, {10007, 89993, "10.007"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty);
        const auto rows = pwmReport(Lines().train(0, 100, c.high, c.low, 3), 100 + 4 * (c.high + c.low),
                                    [](DecodeDataSetting& ctx) { ctx.sampleRate = 1000000; });
        // Without this an empty report would pass, as the loop would check nothing.
        ASSERT_FALSE(rows.empty());
        for (const auto& r : rows) {
            ASSERT_GE(r.cells.size(), 2u);
            EXPECT_EQ(r.cells[1], c.duty);
        }
    }
}

// The report's own number formatting against printf over many periods, at
// rates and units that reach every branch.
TEST(PwmTexts, ReportCellsReadAsPrintfWritesThem) {
    // A fixed seed and unsigned wrap-around give the same widths on every run. `next` drops the
    // low eight bits, the least random ones of such a generator, and returns a value from lo to hi
    // inclusive.
    uint32_t seed = 99;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    Lines lines;
    int64_t t = 100;
    for (int i = 0; i < 400; ++i) {
        // The first 200 periods are 2 to 80 samples long, the rest up to 80000, so the frequencies
        // span several units. A width is at least 1, which keeps the edges in strictly rising
        // order.
        const int high = next(1, i < 200 ? 40 : 40000), low = next(1, i < 200 ? 40 : 40000);
        lines.edge(0, t, 1).edge(0, t + high, 0);
        t += high + low;
    }
    for (int64_t rate : {int64_t(100000000), int64_t(1000000), int64_t(33333)})
        for (int u = 0; u < 3; ++u) {
            const auto rows = pwmReport(lines, t + 10, [rate, u](DecodeDataSetting& c) {
                c.sampleRate = rate;
                modeBits(c, uint32_t(u) << 13, 3u << 13);
            });
            ASSERT_GT(rows.size(), 300u);
            for (const auto& r : rows) {
                ASSERT_GE(r.cells.size(), 3u);
                char want[64];
                // The frequency as the cell gives it, back to hertz.
                double f = 0;
                // Rows whose first cell is not a number have no frequency to check against.
                if (sscanf(r.cells[0].c_str(), "%lf", &f) != 1)
                    continue;
                const std::string unit = r.cells[0].substr(r.cells[0].find(' ') + 1);
                // Rounding removes the floating-point error of the multiplication. In MHz the
                // three places only reach whole kilohertz, so 2.083 MHz becomes 2083000 Hz
                // whatever the measured period was.
                const int64_t hz = std::llround(f * (unit == "MHz" ? 1e6 : unit == "KHz" ? 1e3 : 1));
                snprintf(want, sizeof want, "%.3f %s",
                         unit == "MHz"   ? hz / 1e6
                         : unit == "KHz" ? hz / 1e3
                                         : hz * 1.0,
                         unit.c_str());
                EXPECT_EQ(r.cells[0], want);
                // The period is expected to follow from the frequency as printed, not from the
                // sample count. In seconds it has six places from 1000 Hz up and three below.
                const double period = 1.0 / double(hz);
                if (u == 1)
                    snprintf(want, sizeof want, "%.3f ms", period * 1e3);
                else if (u == 2)
                    snprintf(want, sizeof want, "%.3f us", period * 1e6);
                else
                    snprintf(want, sizeof want, hz >= 1000 ? "%.6f s" : "%.3f s", period);
                EXPECT_EQ(r.cells[2], want) << r.cells[0];
            }
        }
}
