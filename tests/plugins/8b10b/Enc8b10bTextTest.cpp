// The 8b/10b item texts and colours, the report after a decode, the
// defaults, and the plug-in's own exports loaded as the host loads them.
#include "Enc8b10bLine.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace enc8b10b;
using namespace enc8b10btest;

namespace {

TEST(Enc8b10bText, DataConvTextsAndColours) {
    // The top hex digit of a code is its kind, the mark starts at bit 16, and the low bits hold a
    // table row for K, the byte for D or the ten cells for an error. 0x200200B5 is a data symbol
    // with mark 2 and byte B5h: the low five bits are 21 and the high three are 5, so it reads
    // D21.5-. Mark 3 reads + on a K symbol but - on a D symbol.
    const struct {
        uint32_t code;
        uint32_t displayFlags;
        int32_t result;
        const char* text;
        int colour; // palette index, -1 none
    } cases[] = {
        {0x10020005u, 0, 1, "K28.5-", 2},
        {0x10040005u, 0, 1, "K28.5+", 2},
        {0x10030005u, 0, 1, "K28.5+", 2}, // unknown reads +
        {0x1002000Bu, 0, 1, "K30.7-", 2},
        {0x200200B5u, 0, 1, "D21.5-(B5h)", 4},
        {0x200000B5u, 0, 1, "D21.5+(B5h)", 4},
        {0x2003004Au, 0, 1, "D10.2-(4Ah)", 4}, // unknown reads -
        {0xE0030000u, 0, 1, "Not In Table Error(000h)", 14},
        {0xE00203FFu, VQ_DISPLAY_NO_ADDRESS_PREFIX, 1, "3FFh", 14},
        {0xF0000000u, 0, 1, "Unknown", 1},
        {0x00000000u, 0, 0, "", -1},
        {0x50000000u, 0, 0, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        defaultContext(&ctx, &abortWord);
        ctx.displayFlags = c.displayFlags;
        // The "x" shows that a code without a text still empties the buffer.
        char text[64] = "x";
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.colour >= 0) {
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.colourValid, 24u);
        } else {
            // A code that gives no text sets no colours either, so only the valid word is checked.
            EXPECT_EQ(ctx.colourValid, 0u);
        }
    }
    // The colours come from the settings; a text too long for the buffer is cut.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    defaultContext(&ctx, &abortWord);
    // K symbols take entry 9 and D symbols entry 11, the two hex digits of 0x9B.
    ctx.settingWords[kWordColours] = int32_t(0x9Bu << 24);
    // Six bytes hold five characters and the terminator, so "D21.5-(B5h)" ends after "D21.5" and
    // the result is still 1.
    char small[6];
    EXPECT_EQ(dataConv(&ctx, 0x200200B5u, small, sizeof small), 1);
    EXPECT_STREQ(small, "D21.5");
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(11));
    EXPECT_EQ(dataConv(&ctx, 0x10020005u, small, sizeof small), 1);
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(9));
    // A null context or a null buffer gives 0 before anything is written.
    EXPECT_EQ(dataConv(nullptr, 0x10020005u, small, sizeof small), 0);
    EXPECT_EQ(dataConv(&ctx, 0x10020005u, nullptr, 0), 0);
}

TEST(Enc8b10bText, ReportRowsOfADecode) {
    // K28.5 (searched, one idle cell before it), D21.5, a symbol in no row, K28.5 again.
    installCells("1"
                 "0011111010"
                 "1010101010"
                 "0010010011"
                 "1100000101"
                 "0",
                 10);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    defaultContext(&ctx, &abortWord);
    // Without Auto the rate word sets the cell length: 100 MHz / 10,000,000 = 10 samples, the same
    // as installCells used. The default sync word stays, so the decoder searches for its first
    // symbol.
    ctx.settingWords[kWordOptions] = 0;
    ctx.settingWords[kWordRate] = 10000000;
    // The report is written during the analysis, so the callback and the name must be in place
    // before decodeWith.
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "8B10BTEST");
    // The pieces are shared by all tests in the process, and rows left by another one would be
    // counted here.
    fakehost::reportPieces().clear();
    Vk8b10b d;
    const Decoded r = decodeWith(d, ctx);
    // The count is one less than the number of items: one idle item and four symbols. The idle
    // item gets no report row.
    EXPECT_EQ(r.count, 4);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("||Clock,Character,Symbol,Data(hex),Error"), std::string::npos) << lines[0];
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // Times are in cells and are multiplied by 10 samples below. A symbol in no row leaves the
    // character and the data empty but still shows the cells received.
    const struct {
        int64_t time;
        std::vector<std::string> cells;
        int pair;
    } want[] = {
        {1, {"K28.5-", "0011111010", "BC", ""}, 2},
        {11, {"D21.5-", "1010101010", "B5", ""}, 4},
        {21, {"", "0010010011", "", "Not In Table"}, 14},
        // The tracker's mark, not the form received, chooses the form shown.
        {31, {"K28.5-", "0011111010", "BC", ""}, 2},
    };
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].time, want[i].time * 10);
        EXPECT_EQ(rows[i].cells, want[i].cells);
        // All four cells of a row carry the same palette entry: 2 for K, 4 for D and 14 for a
        // symbol not in the table.
        EXPECT_EQ(rows[i].pairs, std::vector<int>(4, want[i].pair));
    }
    EXPECT_GT(ctx.progress, 500);
}

TEST(Enc8b10bText, DefaultsAndColumns) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Any channel but 0 will do; it shows that writeDefaults resets it.
    ctx.roleChannels[0] = 5;
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x400u);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x24000000u);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x1FFFu);
    EXPECT_EQ(ctx.settingWords[3], 400000000);
    char text[128];
    EXPECT_EQ(reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Character,Symbol,Data(hex),Error");
    // The number in the name is the role's channel, not its index. With one role, role 0 is the
    // data line.
    ctx.roleChannels[0] = 3;
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 DATA");
    // With two roles, role 0 becomes SCK and DATA moves to role 1, so the same index has another
    // name.
    ctx.roleCount = 2;
    ctx.roleChannels[0] = 4;
    ctx.roleChannels[1] = 6;
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "4 SCK");
    EXPECT_EQ(channelName(&ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "6 DATA");
}

TEST(Enc8b10bText, PluginExports) {
    PluginLibrary lib("Vq8b10b64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto name = lib.fn<PFN_GetDisplayName>("GetDisplayName");
    auto drawQ = lib.fn<PFN_DrawItQ>("DrawItQ");
    auto draw = lib.fn<PFN_DrawIt>("DrawIt");
    ASSERT_TRUE(info && name && drawQ && draw);
    PluginInfo pi;
    // The filler makes a field that GetPluginInfo leaves unwritten fail the checks below.
    memset(&pi, 0xAB, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "8b10b");
    ASSERT_NE(pi.columnWidths, nullptr);
    // The widths come as a bare pointer without a length, so the plug-in must provide at least
    // these five entries.
    EXPECT_EQ(std::vector<uint32_t>(pi.columnWidths, pi.columnWidths + 5),
              (std::vector<uint32_t>{70, 100, 70, 100, 0}));
    char display[32];
    EXPECT_EQ(name(display), 1);
    EXPECT_STREQ(display, "8b10b decoding");
    // Both draw exports must take null pointers and still answer 1.
    EXPECT_EQ(drawQ(nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(draw(nullptr, nullptr, nullptr, 0, 0), 1);
    // This export must stay absent from the library.
    EXPECT_EQ(lib.resolve("GetQuickSetInfo"), nullptr);
}

} // namespace
