// The plug-in's records and texts: info, quick set-up, names, defaults,
// report columns and the DataConv texts and colours of every kind.
#include "SwdPlugin.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/swd/VkSWD.h"

#include <cstdio>
#include <cstring>

namespace {

// Checks each record export against exact values. The later cases build on these defaults:
// ItemTexts sets the same option word, 0x02820000, for its cases other than the MEM-AP and JTAG-AP
// ones.
TEST_F(SwdPluginTest, RecordsNamesAndDefaults) {
    PluginInfo info;
    // The 0xAB fill makes a field that getPluginInfo leaves unwritten fail its comparison instead
    // of passing as a lucky zero.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 6u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "SWD");
    ASSERT_NE(info.columnWidths, nullptr);
    const std::vector<uint32_t> widths(info.columnWidths, info.columnWidths + 8);
    // The widths begin at Select, not at clock: index 4 is Data and index 5 Information, as
    // SwdReportTest reads them. That test also sees the array change after a report, through the
    // pointer it already holds.
    EXPECT_EQ(widths, (std::vector<uint32_t>{60, 60, 250, 60, 180, 250, 150, 0}));

    QuickSetInfo q = {};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 10000000u);

    char name[32] = {};
    ASSERT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "SWD(Serial Wire Debug)");

    char text[64];
    // Channels 3 and 4 differ from roles 0 and 1, so a text built from the role number instead of
    // the assigned channel would fail.
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 4;
    ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 3 SWCLK");
    ASSERT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 4 SWDIO");

    DecodeDataSetting d;
    fakehost::initContext(&d, &m_abort);
    // Cleared so that the 2 expected below can only come from defaultSettings.
    d.roleCount = 0;
    ASSERT_EQ(defaultSettings(&d), 1);
    EXPECT_EQ(d.roleCount, 2u);
    EXPECT_EQ(d.settingsFlags, 1u);
    EXPECT_EQ(d.roleChannels[0], 0);
    EXPECT_EQ(d.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(d.settingWords[0]), 0x02820000u);
    // One nibble per item kind, lowest first, so kinds 0 to 7 start with the palette entry of
    // their own number.
    EXPECT_EQ(uint32_t(d.settingWords[1]), 0x76543210u);
    // The low 12 bits continue the colours: kinds 8, 9 and 10 take 8, 9 and A. The upper 20 bits
    // are the register filter, all set, and its 21st bit is bit 25 of the option word, so no
    // register is hidden by default.
    EXPECT_EQ(uint32_t(d.settingWords[2]), 0xFFFFFA98u);
    EXPECT_EQ(d.dialogResult, VQ_DIALOG_ACCEPTED);

    char columnText[128];
    ASSERT_EQ(columns(&m_ctx, columnText, sizeof columnText), 1);
    EXPECT_STREQ(columnText, "clock,Select,RnW,Address (h),ACK,Data,Information,Error Message");
    // The four names kept take 28 characters and a terminator, 29 of the 30 bytes; ",ACK" would
    // need 33.
    ASSERT_EQ(columns(&m_ctx, columnText, 30), 1); // a name that would not fit goes, with all after it
    EXPECT_STREQ(columnText, "clock,Select,RnW,Address (h)");
}

TEST_F(SwdPluginTest, ItemTexts) {
    // Stand in the second code of an AP address item: -2 when the bank is known, -1 when it is
    // not. DP items carry 1 for a read and 0 for a write there, which tells IDCODE from ABORT at
    // address 0.
    const uint32_t kMinus2 = uint32_t(-2), kMinus1 = uint32_t(-1);
    const struct {
        const char* name;
        uint32_t option; // AP type in bits 16-17
        // The item kind, then two values. An address has the bank in its high nibble and the
        // register in its low one: 0x28 is bank 2, address 8, hence register 2. Data come as two
        // 16-bit halves, upper half first.
        std::vector<uint32_t> codes;
        const char* text;
    } cases[] = {
        {"start", 0x02820000u, {0, 1, 1}, "START"},
        {"select AP", 0x02820000u, {1, 1, 1}, "SELECT : AP"},
        {"select DP", 0x02820000u, {1, 1, 0}, "SELECT : DP"},
        {"read", 0x02820000u, {2, 1, 1}, "MODE : Read"},
        {"write", 0x02820000u, {2, 1, 0}, "MODE : Write"},
        {"DP IDCODE", 0x02820000u, {3, 1, 0x00}, "ADDR : IDCODE Register"},
        {"DP ABORT", 0x02820000u, {3, 0, 0x00}, "ADDR : ABORT Register"},
        {"DP WCR by CTRLSEL", 0x02820000u, {3, 1, 0x04}, "ADDR : WCR Register"},
        {"DP RDBUFF in bank F", 0x02820000u, {3, 1, 0xFC}, "ADDR : RDBUFF Register"},
        {"AP bank unknown", 0x02820000u, {3, kMinus1, 0xFC}, "ADDR : C"},
        {"AP IDR shows nothing more", 0x02800000u, {3, kMinus2, 0xFC}, "ADDR"},
        {"MEM-AP CSW", 0x02800000u, {3, kMinus2, 0x00}, "ADDR : CSW Register"},
        {"MEM-AP BASE", 0x02800000u, {3, kMinus2, 0xF8}, "ADDR : BASE Register"},
        {"MEM-AP reserved", 0x02800000u, {3, kMinus2, 0x28}, "ADDR : Bank 2 Register 2 (8)"},
        {"JTAG-AP PSTA", 0x02810000u, {3, kMinus2, 0x08}, "ADDR : PSTA Register"},
        {"Other AP", 0x02820000u, {3, kMinus2, 0x14}, "ADDR : Bank 1 Register 1 (4)"},
        {"parity", 0x02820000u, {4, 1, 0}, "PARITY"},
        {"ack", 0x02820000u, {7, 1, 4}, "ACK"},
        {"data", 0x02820000u, {8, 0x0BB1, 0x1477}, "DATA : 0B B1 14 77"},
        {"turn", 0x02820000u, {9, 1, 1}, "TURN"},
        {"data parity", 0x02820000u, {10, 1, 2}, "DATA PARITY"},
        {"unknown", 0x02820000u, {11, 1, 0}, "UNKNOWN"},
        {"jtag to swd", 0x02820000u, {13, 1, 1}, "JTAG to SWD"},
        {"line reset", 0x02820000u, {14, 1, 0}, "Line Reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOption(c.option);
        int32_t result = 0;
        EXPECT_EQ(groupText(c.codes, &result), c.text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m_ctx.colourValid, 24u);
    }
}

TEST_F(SwdPluginTest, ItemColoursAndIdleGroups) {
    // Kinds 0-7 from the colour word, 8-10 from the filter word's nibbles, the
    // others fixed.
    m_ctx.settingWords[1] = int32_t(0x89ABCDEFu);
    // Only the low three nibbles matter here: 0x123 gives kind 8 entry 3, kind 9 entry 2 and kind
    // 10 entry 1.
    m_ctx.settingWords[2] = int32_t(0xFFFFF123u);
    const struct {
        uint32_t kind;
        int palette;
    } colours[] = {{0, 0xF}, {3, 0xC}, {7, 0x8}, {8, 3}, {9, 2}, {10, 1}, {11, 15}, {13, 7}, {14, 11}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.kind);
        groupText({c.kind, 1, 0});
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
    }

    // Starts at -1 so that the 0 marking an idle group has to be written by the call.
    int32_t result = -1;
    EXPECT_EQ(groupText({12, 1, 0}, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(groupText({12}, &result), ""); // the closing code
    EXPECT_EQ(result, 0);
    EXPECT_EQ(groupText({99, 1, 0}, &result), ""); // no kind of this decoder: idle
    EXPECT_EQ(result, 0);
    // A group cut short reads no code past its count.
    EXPECT_EQ(groupText({8}, &result), "DATA : 00 00 00 00");
    // The missing third code counts as 0, which reads as DP; with a 1 there the text would be AP.
    EXPECT_EQ(groupText({1, 1}, &result), "SELECT : DP");

    // Without the code-list flag an item is idle.
    char text[32] = "x";
    // The buffer holds "x" beforehand, so the empty text must come from the call itself.
    EXPECT_EQ(dataConv(&m_ctx, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(SwdPluginTest, DataBytesFollowTheRadix) {
    const struct {
        uint32_t radix;
        // Gray encoding works on each byte alone, b ^ (b >> 1): 41 gives 61 and 42 gives 63.
        // Shifting across the whole word would carry a bit from 41 into the next byte and give E3.
        uint32_t flags;
        const char* text;
    } cases[] = {
        {VQ_RADIX_HEX, 0, "DATA : 41 42 00 FF"},
        {VQ_RADIX_DEC, 0, "DATA : 65 66 0 255"},
        {VQ_RADIX_ASCII, 0, "DATA : 41 42 00 FF"}, // ASCII shows hexadecimal
        {VQ_RADIX_HEX, VQ_DISPLAY_GRAY_ENCODE, "DATA : 61 63 00 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = c.flags;
        EXPECT_EQ(groupText({8, 0x4142, 0x00FF}), c.text);
    }
}

// The report's cells are put together as snprintf would: padding, hex
// widths, and the cut where the buffer ends.
TEST(SwdTextOut, AsPrintfPutsIt) {
    struct Case {
        const char* name;
        // Buffer size including the terminator, as snprintf counts it.
        int size;
        uint32_t value;
    };
    // The sizes place the cut at different points: 12 ends inside the padding, 1 leaves room for
    // the terminator alone, and 28 stops right after " (", before the first hex digit. The
    // 27-character name shows that padding to 25 never shortens.
    const Case cases[] = {
        {"CTRL/STAT", 64, 0x50000000u},
        {"CTRL/STAT", 12, 0xFu},
        {"A_NAME_LONGER_THAN_25_CHARS", 64, 0},
        {"IDR", 1, 0x1u},
        {"TAR", 28, 0xABCDEF01u},
        {"", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.size));
        // Both buffers are larger than any size used and filled alike, so the bytes past the cut
        // can be compared too.
        char want[80], got[80];
        memset(want, 'x', sizeof want);
        memset(got, 'x', sizeof got);
        snprintf(want, size_t(c.size), "%-25s (%X) %04X %0*X", c.name, c.value, c.value & 0xFFFF, 3,
                 c.value & 0xF);
        swd::TextOut(got, c.size)
            .padded(c.name, 25)
            .add(" (")
            .hex(c.value)
            .add(") ")
            .hex(c.value & 0xFFFF, 4)
            .spaces(1)
            .hex(c.value & 0xF, 3);
        // Compares all 80 bytes, not just the text: a misplaced terminator or a write beyond
        // c.size shows up as a difference from the 'x' fill.
        EXPECT_EQ(std::string(got, sizeof got), std::string(want, sizeof want));
    }
}

} // namespace
