// The mini-LED item texts per model and bit order, the columns, and the
// report's rows: commands, 16 words a row, the delay row and the idle that
// ends a burst.
#include "MiniLedWave.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mini_led/VkMiniLED.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace miniled;
using namespace miniledtest;

namespace {

// No wave is needed here: the text functions work from an item code and the settings in the
// context. They also write the item's colour back to the context, which the tests read after each
// call.
class MiniLedText : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.displayRadix = VQ_RADIX_HEX;
    }
    // The text is returned even when the result is 0, as it is for idle items. Pass a pointer only
    // where the result matters.
    std::string text(uint32_t code, int32_t* result = nullptr) {
        char out[128];
        const int32_t r = dataConv(&m_ctx, code, out, sizeof out);
        if (result)
            *result = r;
        return out;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

// The digits in brackets are the edge count in hex, so 37 shows as 25 and 63 as 3F. 300 is 0x12C,
// of which only 2C is shown.
TEST_F(MiniLedText, NamesCommandsPerModel) {
    struct Case {
        int model;
        uint32_t count;
        const char* text;
    } const cases[] = {
        {kIcnd, 5, "WR_CFG(05)"},
        {kIcnd, 20, "Reserved(14)"},
        {kIcnd, 1, "DATA_LATCH(01)"},
        {kMbi, 37, "Compulsory Open Error Detection(25)"},
        {kMbi, 8, "Reserved(08)"},
        {kMbi, 2, "VSYNC (02)"},
        {kMbi, 63, "Hardware Reset(3F)"},
        {kUserDefined, 3, "3(03)"},
        {kUserDefined, 300, "300(2C)"}, // the value text shows the low byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The default colour word has 0 in the CMD colour digit and in the model bits, so OR is
        // enough to put colour 9 and the model in.
        m_ctx.settingWords[kWordColour] = int32_t(kDefaultColour | 9u << 20 | uint32_t(c.model));
        int32_t r = 0;
        EXPECT_EQ(text(miniled::kCommand | c.count, &r), c.text);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(m_ctx.colourValid, 24u);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(9)) << "the CMD colour";
    }
}

// The size field at bit 20 counts up from 8 bits, so 4 means 12. LSB First mirrors the word within
// its own width: 0x0001 in 13 bits moves to bit 12 and reads 1000. The number of hex digits is the
// width divided by 4, rounded up.
TEST_F(MiniLedText, ShowsWordsInTheirOrderAndWidth) {
    struct Case {
        uint32_t range, word;
        const char* text;
    } const cases[] = {
        {kDefaultRange, 0x01, "80"},                    // "LSB First": the first sampled bit is bit 0
        {kDefaultRange | kMsbFirst, 0x01, "01"},
        {kDefaultRange | 4u << 20, 0x001, "800"},       // 12 bits
        {kDefaultRange | 4u << 20 | kMsbFirst, 0x9A5, "9A5"},
        {kDefaultRange | 1u << 20 | kMsbFirst, 0x101, "101"}, // 9 bits shown in 12
        {kDefaultRange | 5u << 20, 0x0001, "1000"},     // 13 bits shown in 16
        {kDefaultRange | 8u << 20, 0x8001, "8001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.settingWords[kWordRange] = int32_t(c.range);
        EXPECT_EQ(text(kData | c.word), c.text);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(2)) << "Data line 1";
    }
    // Starting at 1 makes sure that the 0 expected next was really written by the call.
    int32_t r = 1;
    EXPECT_EQ(text(kIdle, &r), "Idle");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(m_ctx.colourValid, 0u);
    // A delay item reads as plain idle here. Its length in time appears only in the report,
    // through delayText.
    EXPECT_EQ(text(kDelay | 5, &r), "Idle");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(text(kSettingsError, &r), settingsErrorText());
    EXPECT_EQ(r, 1);

    char cols[256];
    ASSERT_EQ(columns(&m_ctx, cols, sizeof cols), 1);
    EXPECT_STREQ(cols, "Clock,Offset,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,Information");
    m_ctx.settingWords[kWordRange] = int32_t(kDefaultRange | kCommandMode);
    ASSERT_EQ(columns(&m_ctx, cols, sizeof cols), 1);
    EXPECT_STREQ(cols, "Clock,Command");
}

TEST(MiniLedReport, WritesRowsOfSixteenWordsAndTheDelay) {
    // At 2 bits a period: a burst of 20 words and 4 bits, an LE pulse that
    // pauses the sampling (the 4 bits turn idle), a burst of 10 words; the
    // delay 150 ns, 2 samples at 10 MHz.
    constexpr int64_t half = 40, period = 80, second = 40 + period * 83;
    Wave w(second + period * 42);
    w.clock(40, 82, half);
    // The pulse covers 6610 to 6620, after the last clock of the first run and before the second
    // run starts at 6680.
    w.pulse(kLe, 40 + period * 82 + 10, 40 + period * 82 + 20);
    w.clock(second, 41, half);
    // Samples fall at 42, 82, 122 and so on, and only the one at 82 lies in this pulse. The first
    // word is therefore 01000000, or 0x40 with MSB first.
    w.pulse(kDat, 70, 100); // the first word's second bit, sampled at 82
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord, w, writeDefaults);
    // prepareContext sets 100 MHz, so the test's own rate has to be written after it. At 10 MHz a
    // sample lasts 100 ns and the 150 ns delay, 1.5 samples, becomes 2.
    ctx.sampleRate = 10000000;
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.settingWords[kWordRange] = int32_t(kDefaultRange | 1u << 8 | kMsbFirst);
    ctx.settingWords[kWordDelay] = int32_t(kSkipDataBit | 150u << 4);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "MINILED");
    fakehost::reportPieces().clear();
    VkMiniLED dec;
    dec.analysis(&ctx);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("||Clock,Offset,D0,D1,D2"), std::string::npos) << lines[0];
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 4u);
    // The clock column is the row's time, not a cell. The 18 cells are the offset, sixteen words
    // and the information.
    ASSERT_EQ(rows[0].cells.size(), 18u);
    EXPECT_EQ(rows[0].cells[17], "Delay: 200.000ns") << "2 samples of 100 ns";
    for (int col = 0; col <= 17; ++col)
        EXPECT_EQ(rows[0].pairs[size_t(col)], 5) << col;
    EXPECT_EQ(rows[1].cells[0], "D[0:15]");
    EXPECT_EQ(rows[1].time, 42) << "the first sample, 2 after the edge";
    EXPECT_EQ(rows[1].cells[1], "40");
    EXPECT_EQ(rows[1].cells[16], "00");
    EXPECT_EQ(rows[1].pairs[0], 7);
    EXPECT_EQ(rows[1].pairs[1], 2) << "even rows: Data line 1";
    EXPECT_EQ(rows[1].pairs[17], 7);
    EXPECT_EQ(rows[2].cells[0], "D[16:31]");
    EXPECT_EQ(rows[2].pairs[1], 5) << "odd rows: Data line 2";
    // Words 16 to 19 fill cells 1 to 4 of this row, so cell 5 is the first empty one.
    EXPECT_EQ(rows[2].cells[4], "00");
    EXPECT_EQ(rows[2].cells[5], "");
    EXPECT_EQ(rows[2].pairs[4], 5);
    EXPECT_EQ(rows[2].pairs[5], 7) << "past the last word";
    EXPECT_EQ(rows[3].cells[0], "D[0:15]") << "the next burst starts over";
    EXPECT_EQ(rows[3].cells[10], "00");
    EXPECT_EQ(rows[3].cells[11], "");
    EXPECT_EQ(rows[3].pairs[1], 2);

    // No report under the no-report display flag.
    fakehost::reportPieces().clear();
    // The flag is read on each run, so the same decoder and context that just wrote a report now
    // write none.
    ctx.displayFlags = kNoReportFlag;
    dec.analysis(&ctx);
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST(MiniLedReport, NamesCommandsAndWritesTheDelayInItsUnit) {
    Wave w(400);
    // Five pulses: 5 edges counted, 10 with "MBI".
    w.pulse(kLe, 10, 100).clock(20, 5, 5).pulse(kLe, 150, 200);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord, w, writeDefaults);
    ctx.displayRadix = VQ_RADIX_HEX;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "MINICMD");
    ctx.settingWords[kWordRange] = int32_t(kDefaultRange | kCommandMode);
    struct Case {
        int model;
        const char* text;
    } const cases[] = {{kUserDefined, "05"}, {kIcnd, "5(05)"}, {kMbi, "Write Global Configuration 7*(0A)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.settingWords[kWordColour] = int32_t(kDefaultColour | 3u << 20 | uint32_t(c.model));
        fakehost::reportPieces().clear();
        VkMiniLED dec;
        dec.analysis(&ctx);
        EXPECT_NE(fakehost::joinedReport().find("||Clock,Command"), std::string::npos);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        ASSERT_EQ(rows.size(), 2u);
        // The command's time is its first counted clock edge at 20, not the rise of LE at 10.
        EXPECT_EQ(rows[0].time, 20);
        EXPECT_EQ(rows[0].cells[0], c.text);
        EXPECT_EQ(rows[0].pairs[0], 3) << "the CMD colour";
    }

    // The length is samples divided by rate, shown in the unit that fits: 15 at 10 MHz is 1.5 us
    // and 20 at 10 kHz is 2 ms. Bit 16 of the code is the minus sign. Numbers shorter than six
    // characters are padded on the left.
    struct Unit {
        uint32_t code;
        int64_t rate;
        const char* text;
    } const units[] = {{15, 10000000, "Delay:  1.500us"},  {3, 1, "Delay:  3.000s"},
                       {0x10000u | 3, 1, "Delay: -3.000s"}, {20, 10000, "Delay:  2.000ms"},
                       {7, 1000000000, "Delay:  7.000ns"}};
    for (const Unit& u : units) {
        SCOPED_TRACE(u.text);
        EXPECT_EQ(delayText(kDelay | u.code, u.rate), u.text);
    }
    EXPECT_EQ(delayText(kDelay | 3, 0), "") << "no rate, no division";
}
