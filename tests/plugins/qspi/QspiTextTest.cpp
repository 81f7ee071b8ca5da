// Item texts and colours (single codes and groups), channel names with and
// without CS, the report column list and the column widths.
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/VkQSPI.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qspi {
namespace {

// Checks the texts that the host shows for decoded items, channels and report columns. SetUp()
// gives each test a context with the default settings, and the tests then change the option word,
// whose mode and flags decide which kinds of code are visible, whether there is a CS role and
// which columns exist. Text buffers are often filled with junk first, so that a refused call must
// be seen to empty them. The column widths live in one table shared by the calls, so there the
// order of the cases matters.
class QspiText : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // Puts the mode into bits 16 to 19. The word is rebuilt from the default each time, so flags
    // that an earlier case added are dropped.
    void mode(uint32_t m) {
        m_ctx.settingWords[kOptionWord] = int32_t((kDefaultOptionWord & ~0xF0000u) | m << 16);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(QspiText, CodesByKindAndMode) {
    // The top four bits give the kind: D command, C address, E data, B display command byte, F
    // idle. The text is made from the low byte alone, so 0xE0012307 reads 07.
    struct Case {
        const char* name;
        uint32_t mode;
        uint32_t code;
        int32_t result;
        const char* text;
        int colour; // palette index, -1: no colours (third word 0 for Idle, 24 otherwise)
    } const cases[] = {
        {"command", kCmdAddr, 0xD00000EB, 1, "EB", 2},
        {"address", kCmdAddr, 0xC0000010, 1, "10", 5},
        {"data", kCmdAddr, 0xE0000041, 1, "41", 4},
        {"data with an index", kData, 0xE0012307, 1, "07", 4},
        {"display command byte", kCmd, 0xB0010302, 1, "02", 2},
        {"command hidden in DATA", kData, 0xD00000EB, 0, "", -1},
        {"display byte hidden in DATA", kData, 0xB0000000, 0, "", -1},
        {"address hidden in CMD", kCmd, 0xC0000010, 0, "", -1},
        {"address hidden in DATA", kData, 0xC0000010, 0, "", -1},
        {"idle marker", kCmdAddr, 0xF0000000, 0, "Idle", -1},
        {"an unknown kind reads as idle", kCmdAddr, 0x30000055, 0, "Idle", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.mode);
        char text[32] = "junk";
        // 99 is none of the expected values, so each case proves that the call writes the field.
        m_ctx.colourValid = 99;
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.colour >= 0) {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
        } else {
            // Idle clears the field, while a code hidden by the mode still sets 24 although its
            // text is empty.
            EXPECT_EQ(m_ctx.colourValid, std::string(c.text) == "Idle" ? 0u : 24u);
        }
    }
}

TEST_F(QspiText, RefusesMissingPointersAndShortBuffers) {
    char text[8];
    EXPECT_EQ(dataConv(nullptr, 0xE0000001, text, 8), 0);
    EXPECT_EQ(dataConv(&m_ctx, 0xE0000001, nullptr, 8), 0);
    // Two digits and the terminator need three bytes, so 2 is refused and 3 is just enough.
    EXPECT_EQ(dataConv(&m_ctx, 0xE0000001, text, 2), 0);
    EXPECT_EQ(dataConv(&m_ctx, 0xE0000001, text, 3), 1);
    EXPECT_STREQ(text, "01");
}

TEST_F(QspiText, Groups) {
    // With this flag the value passed is the address of an int32_t array: a count, then that many
    // codes.
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    // Room for the count and 1025 codes, so even the refused count describes memory that exists.
    // 1024 is the largest count taken.
    std::vector<int32_t> group(1 + 1025, int32_t(0xE0000077u));
    char text[64];
    group[0] = 0;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(group.data())), text, sizeof text), 0);
    group[0] = 1025;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(group.data())), text, sizeof text), 0);
    EXPECT_EQ(dataConv(&m_ctx, 0, text, sizeof text), 0); // no group at all
    group[0] = 1024;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(group.data())), text, sizeof text), 1);
    EXPECT_STREQ(text, "77"); // the standard texts read the first code only

    // The user-defined format lists the leading codes of the first code's kind.
    m_ctx.settingWords[kOptionWord] |= int32_t(kUserDefineFormat);
    // The list ends at the first code of another kind: AA and BB are taken, CC stops it, and DD is
    // not reached although its kind matches again.
    const int32_t mixed[] = {5, int32_t(0x1A3000AAu), int32_t(0x1A3000BBu), int32_t(0x2A3000CCu),
                             int32_t(0x1A3000DDu), 0};
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(mixed)), text, sizeof text), 1);
    EXPECT_STREQ(text, "AA BB");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(3));
    // Pieces that would not fit are left off whole.
    const int32_t same[] = {4, int32_t(0x01000011u), int32_t(0x01000022u), int32_t(0x01000033u),
                            int32_t(0x01000044u)};
    // "11 22 33" needs 9 bytes with its terminator. With 8 the third piece is dropped and the call
    // still succeeds.
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(same)), text, 8), 1);
    EXPECT_STREQ(text, "11 22");
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(same)), text, 9), 1);
    EXPECT_STREQ(text, "11 22 33");
    // An idle code at the front gives the same answer as a single idle code: the text is written,
    // but the result is 0.
    const int32_t idle[] = {1, int32_t(0xF0000000u)};
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(idle)), text, sizeof text), 0);
    EXPECT_STREQ(text, "Idle");
    EXPECT_EQ(m_ctx.colourValid, 0u);
}

TEST_F(QspiText, ChannelNamesWithAndWithoutCS) {
    // Channel numbers that differ from the role numbers show which of the two ends up in the name.
    for (int r = 0; r < 10; ++r)
        m_ctx.roleChannels[r] = 30 + r;
    char text[16];
    struct Case {
        bool useCS;
        int role;
        int32_t result;
        const char* text;
    } const cases[] = {
        {true, 0, 1, "30 CS"},   {true, 1, 1, "31 CLK"},  {true, 9, 1, "39 D7"},  {true, 10, 0, ""},
        {true, -1, 0, ""},       {false, 0, 1, "30 CLK"}, {false, 1, 1, "31 D0"}, {false, 8, 1, "38 D7"},
        {false, 9, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.role) + (c.useCS ? " with CS" : " without CS"));
        // Without CS the names move down by one role: role 0 is CLK, role 8 is D7 and role 9 has
        // none. The channel is still looked up by the role as passed, hence "30 CLK".
        m_ctx.settingWords[kOptionWord] = int32_t(c.useCS ? kDefaultOptionWord : kDefaultOptionWord & ~kUseCS);
        strcpy(text, "junk");
        EXPECT_EQ(channelName(&m_ctx, c.role, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
    }
    // A text that does not fit fails and leaves the buffer empty.
    m_ctx.settingWords[kOptionWord] = int32_t(kDefaultOptionWord);
    strcpy(text, "junk");
    // "31 CLK" takes 7 bytes with its terminator, so 6 is one too few.
    EXPECT_EQ(channelName(&m_ctx, 1, text, 6), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(channelName(&m_ctx, 1, text, 7), 1);
    EXPECT_EQ(channelName(nullptr, 1, text, 7), 0);
    EXPECT_EQ(channelName(&m_ctx, 1, text, 0), 0);
}

TEST_F(QspiText, ColumnsAndWidthsFollowModeAndColumnCount) {
    const std::string d8 = "D0,D1,D2,D3,D4,D5,D6,D7", d16 = d8 + ",D8,D9,D10,D11,D12,D13,D14,D15";
    // The last case expects a 40 behind its closing 0, which the sixteen-column case before it
    // left there, so the two must stay in this order. Clock has a name in the list but no width in
    // the table.
    struct Case {
        uint32_t mode;
        bool sixteen;
        std::string columns;
        std::vector<uint32_t> widths;
    } const cases[] = {
        {kCmdAddr, false, "Clock,Command,Address," + d8 + ",ASCII,Information",
         {100, 100, 40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0}},
        {kCmd, false, "Clock,Command," + d8 + ",ASCII,Information", {100, 40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0}},
        {kData, true, "Clock," + d16 + ",ASCII,Information",
         {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0}},
        {kCmdAddr, true, "Clock,Command,Address," + d16 + ",ASCII,Information",
         {100, 100, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0}},
        // Shorter after longer: the front is overwritten and ends with its own 0.
        {kData, false, "Clock," + d8 + ",ASCII,Information", {40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        mode(c.mode);
        if (c.sixteen)
            m_ctx.settingWords[kOptionWord] |= int32_t(kSixteenColumns);
        char text[256];
        EXPECT_EQ(reportColumnText(&m_ctx, text, sizeof text), 1);
        EXPECT_EQ(std::string(text), c.columns);
        installColumnWidths(&m_ctx);
        EXPECT_EQ(std::vector<uint32_t>(columnWidthTable(), columnWidthTable() + c.widths.size()), c.widths);
    }
    m_ctx.settingWords[kOptionWord] |= int32_t(kUserDefineFormat);
    installColumnWidths(&m_ctx);
    // Sixteen entries of 80 come first. Those from index 16 on equal what the sixteen-column CMD
    // and address case left there: 40, 40, 120, 150 and 0.
    std::vector<uint32_t> user(16, 80);
    for (uint32_t w : {40u, 40u, 120u, 150u, 0u})
        user.push_back(w);
    EXPECT_EQ(std::vector<uint32_t>(columnWidthTable(), columnWidthTable() + user.size()), user);
    // The user-defined report names one column per stage of the loaded format.
    char text[64];
    EXPECT_EQ(reportColumnText(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,stage_0,stage_1,stage_2,stage_3");
    // The whole list needs 38 bytes with its terminator. A buffer that is too short makes the call
    // fail, and 6 bytes cannot even hold "Clock," and its terminator.
    EXPECT_EQ(reportColumnText(&m_ctx, text, 16), 0);
    EXPECT_EQ(reportColumnText(&m_ctx, text, 6), 0);
}

} // namespace
} // namespace qspi
