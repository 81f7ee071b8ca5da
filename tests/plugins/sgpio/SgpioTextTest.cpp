// The SGPIO item texts, channel labels, report columns and width table
// through the plug-in's exports.
#include "SgpioKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/sgpio/VkSGPIO.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The plug-in library is loaded and called only through its exported functions. SetUp resolves
// them, lays a clock on the fake host and fills the context; the tests then write setting words
// and flags into m_ctx and read back texts, colours and widths. DataConv works on ready-made codes
// without a decode, while the width table needs an Analysis first, so the column test runs one per
// layout.
class SgpioText : public PluginLibraryTest {
protected:
    SgpioText() : PluginLibraryTest("VqSGPIO64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lookups would go on after a failed load.
        if (HasFatalFailure())
            return;
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        // Checked once here, because the tests call these pointers without looking at them again.
        ASSERT_TRUE(dataConv && channelName && columns && info && analysis);
        // A clock under a low SLoad: items in either mode (the closing codes of
        // the driver mode, a one-bit word cut at every packet start).
        fakehost::squareWave(0, 40, 10);
        sgpiotest::sgpioContext(&m_ctx, &m_abort, 0, sgpio::kDefaultColours, sgpio::kDefaultMode);
    }

    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetPluginInfo info = nullptr;
    PFN_Analysis analysis = nullptr;
};

// With VQ_DISPLAY_CODE_LIST in flags the first entry of codes is a count, not a code: {2,
// 0x40000000, 0x0A} is one user word of kind and value. When result is 0, text and colour are not
// compared.
struct SgpioTextCase {
    const char* name;
    uint32_t range, mode, flags;
    std::vector<uint32_t> codes; // one code, or the code list with VQ_DISPLAY_CODE_LIST
    int32_t result;
    const char* text;
    int colour; // palette index; -1: the style word is 0
};

TEST_F(SgpioText, DataConvByMode) {
    const uint32_t driver = sgpio::kDefaultMode, user8 = 8 | sgpio::kUserData, list = VQ_DISPLAY_CODE_LIST;
    // Drive 1 with three SDataOut bits, the first one lowest. Bits 1, 1, 0 give 1 + 2 = 3 and, MSB
    // first, 4 + 2 = 6. Bits 1, 0, 1 give 5 either way, so only drive110 can show that the bit
    // order is followed.
    const uint32_t drive101 = 0x40001000u | 5, drive110 = 0x40001000u | 3;
    // In the user mode the text comes from the pair of the displayed line: with SDataIn shown, {4,
    // 0x40000001, 0x01, 0x80000001, 0xC2} passes over 0x01 and gives C2h. With SDataOut shown, a
    // lone SDataIn pair still returns 1, with an empty text. A cut word has palette 0 when it
    // comes in a list, but a style word of 0 as a single code.
    const SgpioTextCase cases[] = {
        {"drive bits 1, 0, 1", 0, driver, 0, {drive101}, 1, "DO: 5", 1},
        {"a palindrome MSB first", sgpio::kMsbFirst, driver, 0, {drive101}, 1, "DO: 5", 1},
        {"drive bits 1, 1, 0", 0, driver, 0, {drive110}, 1, "DO: 3", 1},
        {"the same MSB first", sgpio::kMsbFirst, driver, 0, {drive110}, 1, "DO: 6", 1},
        {"drive 0 on SDataIn", 0, driver | sgpio::kDisplayIn, 0, {0xC0000B60u}, 1, "DI: 6", 4},
        {"SDataIn alone shows SDataIn", sgpio::kSelectIn, driver, 0, {0x40002060u}, 1, "DI: 6", 4},
        {"the first code of a list", 0, driver, list, {2, drive110, 0x20000000u}, 1, "DO: 3", 1},
        {"gap", 0, driver, 0, {sgpio::kGap}, 1, "unknown", -1},
        {"end of the data", 0, driver, 0, {sgpio::kEnd}, 0, "", 0},
        {"other codes", 0, driver, 0, {0x01000000u}, 1, "", 0},
        {"a later SDataOut word", 0, user8, list, {2, 0x40000000u, 0x0A}, 1, "DO: 0Ah", 1},
        {"a packet's first word", 0, user8, list, {2, 0x40000001u, 0x0A}, 1, "Start DO: 0Ah", 3},
        {"short texts", 0, user8, list | VQ_DISPLAY_NO_ADDRESS_PREFIX, {2, 0x40000001u, 0x0A}, 1, "0Ah", 3},
        {"a bits-per-word byte other than 16 counts as 8",
         0,
         12 | sgpio::kUserData,
         list,
         {2, 0x40000000u, 0xA},
         1,
         "DO: 0Ah",
         1},
        {"16-bit words keep four digits",
         0,
         16 | sgpio::kUserData,
         list,
         {2, 0x40000000u, 0xA},
         1,
         "DO: 000Ah",
         1},
        {"the displayed stream's word past the other",
         0,
         user8 | sgpio::kDisplayIn,
         list,
         {4, 0x40000001u, 0x01, 0x80000001u, 0xC2},
         1,
         "Start DI: C2h",
         3},
        {"SDataIn's word, SDataOut shown", 0, user8, list, {2, 0x80000000u, 0x0A}, 1, "", 0},
        {"a word cut short",
         0,
         user8,
         list,
         {4, 0x20000000u, 0x40000000u, 0x20000000u, 0x80000000u},
         1,
         "Unknown",
         0},
        {"a count below one pair", 0, user8, list, {1, 0x40000000u, 0x0A}, 1, "", 0},
        {"a single cut code", 0, user8, 0, {0x20000000u}, 1, "Unknown", -1},
        {"a single word code", 0, user8, 0, {0x40000001u}, 1, "", 0},
    };
    for (const SgpioTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(c.mode);
        m_ctx.displayFlags = c.flags;
        m_ctx.displayRadix = VQ_RADIX_HEX;
        // Marker values that let the checks below tell a field that was written from one left
        // alone.
        m_ctx.colourValid = 99;
        m_ctx.backColour = 0x12345678;
        DataConvCodeList codeList = {};
        uint64_t argument = c.codes[0];
        if (c.flags & list) {
            codeList.count = int32_t(c.codes[0]);
            // The count sits in codes[0], so code i goes to slot i - 1.
            for (size_t i = 1; i < c.codes.size(); ++i)
                codeList.codes[i - 1] = c.codes[i];
            // With the list flag the argument carries the address of codeList, which has to
            // outlive the call.
            argument = uint64_t(uintptr_t(&codeList));
        }
        char text[64] = "untouched";
        EXPECT_EQ(dataConv(&m_ctx, argument, text, sizeof text), c.result);
        if (c.result == 0) {
            EXPECT_EQ(m_ctx.colourValid, 99u); // nothing set
            continue;
        }
        EXPECT_STREQ(text, c.text);
        // Palette 0 and -1 expect the same background, so the style word, 24 against 0, is what
        // tells them apart.
        EXPECT_EQ(m_ctx.colourValid, c.colour < 0 ? 0u : 24u);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour < 0 ? 0 : c.colour));
    }
    char text[8];
    EXPECT_EQ(dataConv(nullptr, 0, text, sizeof text), 0);
    EXPECT_EQ(dataConv(&m_ctx, 0, nullptr, 8), 0);
}

TEST_F(SgpioText, ChannelNamesAndColumnsFollowTheSettings) {
    struct SgpioLabelCase {
        uint32_t range, mode;
        const char* roles[4];
        const char* columns;
        std::vector<uint32_t> widths;
    };
    // Each widths list has one width fewer than the layout has columns and ends with the 0 that
    // must follow them: nine columns, eight widths, then 0.
    const SgpioLabelCase cases[] = {
        {0,
         sgpio::kDefaultMode,
         {"0 Clk", "1 Load", "2 DO", "3 DI"},
         "Clock,Device,LOAD,Activity(ODn.0),Locate/Vender Specific(ODn.1),Locate/Vender Specific(ODn.2),"
         "Vender Specific(IDn.0),Vender Specific(IDn.1),Vender Specific(IDn.2)",
         {100, 50, 120, 180, 180, 140, 140, 140, 0}},
        {sgpio::kSelectOut,
         sgpio::kDefaultMode,
         {"0 Clk", "1 Load", "2 DO", "3 DI"},
         "Clock,Device,LOAD,Activity(ODn.0),Locate/Vender Specific(ODn.1),Locate/Vender Specific(ODn.2)",
         {100, 50, 120, 180, 180, 0}},
        {sgpio::kSelectIn,
         sgpio::kDefaultMode,
         {"0 Clk", "1 Load", "2 DI", "3 DI"},
         "Clock,Device,Vender Specific(IDn.0),Vender Specific(IDn.1),Vender Specific(IDn.2)",
         {100, 140, 140, 140, 0}},
        {0,
         sgpio::kDefaultMode | sgpio::kUserData,
         {"0 Clk", "1 Load", "2 DO", "3 DI"},
         "Clock,State,Dir,D_0,D_1,D_2,D_3,D_4,D_5,D_6,D_7",
         {100, 50, 120, 180, 180, 140, 140, 140, 140, 140, 0}},
    };
    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    // Has to run before the loop, whose first analysis fills the table.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(pi.columnWidths[i], 0u) << "no widths before a decode";
    for (const SgpioLabelCase& c : cases) {
        SCOPED_TRACE(c.columns);
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(c.mode);
        char text[512];
        for (int r = 0; r < 4; ++r) {
            ASSERT_EQ(channelName(&m_ctx, r, text, 32), 1);
            EXPECT_STREQ(text, c.roles[r]);
        }
        ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
        EXPECT_STREQ(text, c.columns);
        // A decode with items sets the widths of the report's layout.
        ASSERT_GT(analysis(&m_ctx), 0);
        // pi was filled once, before the loop, so columnWidths has to follow the plug-in's table
        // from decode to decode. The closing 0 shows that the table also shrinks: entry 5 is 140
        // for nine columns and must be 0 for the six that come next.
        EXPECT_EQ(std::vector<uint32_t>(pi.columnWidths, pi.columnWidths + c.widths.size()), c.widths);
    }
}

} // namespace
