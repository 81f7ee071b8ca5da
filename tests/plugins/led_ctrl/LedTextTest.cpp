// Item texts and colours, the report's columns and the report itself.
#include "LedCtrlPlugin.h"
#include "engine/plugins/PluginUtil.h"

using namespace ledtest;

namespace {

// Shows a value as a percentage of its field's full range: 0x80 of 0xFF reads 50 and 0x3 of 0xF
// reads 20.
constexpr uint32_t kPercent = 1u << 25;
// The colour order starts at bit 20. Orders up to 31 stay below kPercent, so the two can be
// combined; the highest used here is 23, W-B-G-R.
uint32_t order(uint32_t o) {
    return 0x00010000u | o << 20;
}

// A data code names its colour by position, looked up through the order: position 1 is R under
// order 2 (G-R-B), position 2 is B under order 0. Codes made with 0xF or 0xE as last argument read
// C1 or C2 instead of D and the word number.
TEST_F(LedCtrlPluginTest, ValueDisplayTexts) {
    const struct {
        uint32_t range, chip, code;
        const char* text;
        int colour; // palette index, -1 for an idle item
    } cases[] = {
        {order(2), kChip24, data(3, 1, 0x80), "D3_R:80", 10}, // odd word: the Data colour
        {order(2) | kPercent, kChip24, data(3, 1, 0x80), "D3_R:50", 10},
        {order(0), kChip24, data(2, 2, 0x0F), "D2_B:0F", 9}, // even word: Data2
        {order(0), kChip48, field48(0, 1, 0xFFF), "OUTR0:FFF", 5},
        {order(0) | kPercent, kChip48, field48(0, 1, 0xFFF), "OUTR0:100", 5},
        {order(5), kChip48, field48(0, 0, 0xF), "CGR0:F", 3}, // named by the field, not the order
        {order(0) | kPercent, kChip48, field48(7, 4, 0x3), "CGB7:20", 3},
        {order(0), kChip32, data(0, 3, 0x3F, 0xF), "C1_W:3F", 3},
        {order(23), kChip32, data(1, 0, 0xC0, 0xE), "C2_W:C0", 5},
        {order(0), kChip24, IDLE, "Idle", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(c.chip);
        // Start values that no case expects, so an idle item passes only if the call itself writes
        // 0 to both.
        m_ctx.colourValid = 99;
        int32_t result = -1;
        EXPECT_EQ(text(c.code, &result), c.text);
        EXPECT_EQ(result, c.colour < 0 ? 0 : 1);
        EXPECT_EQ(m_ctx.colourValid, c.colour < 0 ? 0u : 24u);
        if (c.colour >= 0) {
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
        }
    }
}

// Bit 4 of word 1 selects the colour display. The packed colour holds its fields in sent order
// from the top byte down; the background has blue on top and red at the bottom, and the text is
// its complement. 0x112233 sent as G-R-B gives background 0x331122 and text 0xFFFFFF - 0x331122 =
// 0xCCEEDD. A lit white byte gives white text on black instead.
TEST_F(LedCtrlPluginTest, ColourDisplayShowsTheLedsOwnColour) {
    m_ctx.settingWords[1] |= 1 << 4;
    const struct {
        uint32_t range, chip, packed;
        const char* text;
        uint32_t textColour, back;
    } cases[] = {
        {order(0), kChip32, 0xFF800000u, "FF800000", 0xFF7F00, 0x0080FF},
        {order(0), kChip32, 0xFF800001u, "FF800001", 0xFFFFFF, 0},      // white lit
        {order(2), kChip24, 0x11223300u, "112233", 0xCCEEDD, 0x331122}, // G-R-B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(c.chip);
        int32_t result = 0;
        EXPECT_EQ(groupText({data(0, 3, c.packed & 0xFF), c.packed}, &result), c.text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m_ctx.textColour, c.textColour);
        EXPECT_EQ(m_ctx.backColour, c.back);
        EXPECT_EQ(m_ctx.colourValid, 24u);
    }
    // Set to 1 so that the idle group has to clear it; colourValid is still 24 from the last case
    // and has to fall to 0.
    int32_t result = 1;
    EXPECT_EQ(groupText({IDLE, IDLE}, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_ctx.colourValid, 0u);
    // A lone code (no group) gets no text but counts as shown.
    EXPECT_EQ(text(data(0, 3, 0), &result), "");
    EXPECT_EQ(result, 1);
}

// The chip word sets which value columns there are, the order their sequence. With 48-bit words
// the order moves each CG and OUT pair together, although an item's text keeps its field's own
// name.
TEST_F(LedCtrlPluginTest, ReportColumnsFollowModeAndOrder) {
    const struct {
        uint32_t range, chip;
        const char* text;
    } cases[] = {
        {order(0), kChip24, "Clock,Command,R,G,B,Information"},
        {order(2), kChip24, "Clock,Command,G,R,B,Information"},
        {order(23), kChip32, "Clock,Command,W,B,G,R,Information"},
        {order(0), kChip48, "Clock,Command,CGR,OUTR,CGG,OUTG,CGB,OUTB,Information"},
        {order(5), kChip48, "Clock,Command,CGB,OUTB,CGG,OUTG,CGR,OUTR,Information"},
    };
    for (const auto& c : cases) {
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(c.chip);
        char buf[256] = {};
        EXPECT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
        EXPECT_STREQ(buf, c.text);
    }
}

using Cells = std::vector<std::string>;

// C2 is checked as the bitwise inverse of C1: EF, DF and BF match 10, 20 and 40, but 3F needs C0,
// so 00 is an error. Within C1, 3F passes and 40 does not. The second frame stops after two bytes
// and still gets a row, with Error! in the two fields that never came.
TEST_F(LedCtrlPluginTest, ValueReportChecksC1AndC2AndMarksMissingFields) {
    m_ctx.settingWords[2] = int32_t(kChip32);
    LedLine line;
    line.rest(kReset).bytes({0x10, 0x20, 0x40, 0x3F, 0xEF, 0xDF, 0xBF, 0x00, 1, 2, 3, 4});
    line.rest(kReset).bytes({0x05, 0x06}).install();
    decodeAll();
    EXPECT_EQ(header().substr(0, 14), "||000000FFFFFF");
    EXPECT_NE(header().find("||Clock,Command,R,G,B,W,Information\r\n"), std::string::npos);
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 4u);
    const auto& rises = line.rises;
    EXPECT_EQ(r[0].time, rises[0]);
    EXPECT_EQ(r[0].cells, (Cells{"C1", "10", "20", "40 (Error!)", "3F", ""}));
    // C1 takes four bytes of eight pulses, so the second word starts at rise 32.
    EXPECT_EQ(r[1].time, rises[32]);
    EXPECT_EQ(r[1].cells, (Cells{"C2", "EF", "DF", "BF", "00 (Error!)", ""}));
    EXPECT_EQ(r[2].cells, (Cells{"D2", "01", "02", "03", "04", ""}));
    EXPECT_EQ(r[3].cells, (Cells{"C1", "05", "06", "Error!", "Error!", ""}));
    // Column colours: C1 pair 0, the bad cell pair 5, the others pair 4.
    EXPECT_EQ(r[0].colours, "01"
                            "23"
                            "AB"
                            "AB"
                            "CD"
                            "AB"
                            "AB");
}

TEST_F(LedCtrlPluginTest, ValueReportOf48BitWords) {
    m_ctx.settingWords[2] = int32_t(kChip48);
    m_ctx.settingWords[0] = int32_t(order(0) | kPercent);
    LedLine line;
    // Each colour is a 4-bit CG field followed by a 12-bit OUT field, so these 48 bits make one
    // word. 0x800 is 2048 of 4095, shown as 50.
    line.rest(kReset).bits(0xF, 4).bits(0xFFF, 12).bits(0, 4).bits(0, 12).bits(0xF, 4).bits(0x800, 12);
    line.install();
    decodeAll();
    const std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cells, (Cells{"D0", "100", "100", "0", "0", "100", "50", ""}));
}

TEST_F(LedCtrlPluginTest, ColourReportHasOneRowPerWord) {
    m_ctx.settingWords[1] |= 1 << 4;
    LedLine line;
    line.rest(kReset).bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66}).rest(kReset).install();
    decodeAll();
    std::vector<ReportRow> r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].time, line.rises[0]);
    EXPECT_EQ(r[0].cells, (Cells{"D0", "11", "22", "33", ""}));
    EXPECT_EQ(r[1].cells, (Cells{"D1", "44", "55", "66", ""}));

    m_ctx.settingWords[2] = int32_t(kChip32);
    // Starts from an empty line; otherwise the new bytes would follow the two words above.
    line = LedLine();
    line.rest(kReset).bytes({0x3F, 0, 0, 0, 0xC0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}).rest(kReset).install();
    decodeAll();
    r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].cells, (Cells{"C1", "3F", "00", "00", "00", ""}));
    EXPECT_EQ(r[1].cells[0], "C2");
    // The word after the C1 and C2 pair is D0 here, while the value report numbers it D2.
    EXPECT_EQ(r[2].cells, (Cells{"D0", "01", "02", "03", "04", ""}));
}

TEST_F(LedCtrlPluginTest, NoReportWhenTheHostAsksForNone) {
    LedLine().rest(kReset).bytes({1, 2, 3}).install();
    m_ctx.displayFlags |= 0x200;
    int32_t n = 0;
    decodeAll(&n);
    // Items still come out, so the empty report is due to the flag and not to a decode that found
    // nothing.
    EXPECT_GT(n, 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST_F(LedCtrlPluginTest, PluginInfoAndNames) {
    PluginInfo info;
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_STREQ(info.name, "LED_CTRL");
    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "LED_CTRL");
    m_ctx.roleChannels[0] = 7;
    EXPECT_EQ(channelName(&m_ctx, 3, name, sizeof name), 1);
    EXPECT_STREQ(name, "7 DATA");
    // 48-bit decodes widen the report's value columns.
    m_ctx.settingWords[2] = int32_t(kChip48);
    // Nothing fetches info again after this decode, so the widths must arrive in the struct passed
    // to getPluginInfo above, which has to stay alive until then.
    LedLine().rest(kReset).bytes({1, 2, 3, 4, 5, 6}).install();
    decodeAll();
    const uint32_t wide[] = {120, 100, 120, 100, 120, 100, 120, 300, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(info.columnWidths[i], wide[i]) << i;
}

} // namespace
