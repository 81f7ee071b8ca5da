// The HDQ item texts and colours, the defaults, the channel name and the
// report columns, on a fake host's context.
#include "plugins/hdq/HdqAnalysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the functions that turn item codes into display text and colours, and those that supply
// the defaults, the channel name and the report's column titles. They work on a context alone, so
// no line is built and no decode runs. The settings words link them: loadDefaults fills the colour
// word that dataConv reads, and the option word decides which columns reportColumnText gives.
struct HdqTextCase {
    uint32_t code;
    uint32_t flags;
    const char* text;
    int32_t result;
};

TEST(HdqText, DataConvTable) {
    // Flag 0x400 selects the short form of a text. Error, idle and unknown codes give result 0 and
    // an empty text.
    const HdqTextCase cases[] = {
        {hdq::kBreak, 0, "Break", 1},
        {hdq::kBreak, 0x400, "B", 1},
        {hdq::kBreakRecovery, 0, "Break Recovery", 1},
        {hdq::kBreakRecovery, 0x400, "BR", 1},
        {hdq::kCommand | 0x45, 0, "Address:45", 1},
        {hdq::kCommand | 0x45, 0x400, "45", 1},
        {hdq::kRead, 0, "R", 1},
        {hdq::kWrite, 0x400, "W", 1},
        {hdq::kData | 0xA6, 0, "A6", 1},
        {hdq::kRwError, 0, "", 0},
        {hdq::kDataError, 0, "", 0},
        {hdq::kIdle, 0, "", 0},
        {0x03000000u, 0, "", 0},
    };
    for (const HdqTextCase& c : cases) {
        SCOPED_TRACE(c.code);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        hdq::loadDefaults(&ctx);
        ctx.displayRadix = VQ_RADIX_HEX;
        ctx.displayFlags = c.flags;
        // This colour and the "junk" text below are there to be overwritten: they show that a code
        // without a text clears both instead of leaving them alone.
        ctx.backColour = 0x12345678u;
        char text[64] = "junk";
        EXPECT_EQ(hdq::dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_EQ(std::string(text), c.text);
        if (!c.result) {
            EXPECT_EQ(ctx.backColour, 0u);
            EXPECT_EQ(ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(ctx.colourValid, 24u);
        }
    }
}

// Each item takes its colour from its own nibble of the colour word.
TEST(HdqText, ColoursFollowTheColourWord) {
    DecodeDataSetting a, b;
    int32_t abortWord = 0;
    fakehost::initContext(&a, &abortWord);
    fakehost::initContext(&b, &abortWord);
    a.settingWords[hdq::kWordColour] = 0x000000;
    // The words differ in bits 8 to 11 alone, so the address colour has to change while the break
    // colour stays equal.
    b.settingWords[hdq::kWordColour] = 0x000F00; // Address only
    char text[32];
    hdq::dataConv(&a, hdq::kCommand | 1, text, sizeof text);
    hdq::dataConv(&b, hdq::kCommand | 1, text, sizeof text);
    EXPECT_NE(a.backColour, b.backColour);
    hdq::dataConv(&a, hdq::kBreak, text, sizeof text);
    hdq::dataConv(&b, hdq::kBreak, text, sizeof text);
    EXPECT_EQ(a.backColour, b.backColour);
}

TEST(HdqText, DefaultsChannelNameAndColumns) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Starts from 0 so that the 1 expected below must come from loadDefaults.
    ctx.roleCount = 0;
    hdq::loadDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(uint32_t(ctx.settingWords[hdq::kWordColour]), 0x653210u);
    EXPECT_EQ(ctx.settingWords[hdq::kWordOption], 0);
    // The name is built from the channel assigned to the role, so role 3 on channel 9 reads "9
    // HDQ".
    ctx.roleChannels[3] = 9;
    char text[256];
    ASSERT_EQ(hdq::channelName(&ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "9 HDQ");
    ASSERT_EQ(hdq::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Address/Command Code,Write/Read,Data/Content,Units,Information");
    // Model 3 with battery information has its own, shorter column set; model 4 goes back to the
    // one that the defaults give.
    ctx.settingWords[hdq::kWordOption] = int32_t(hdq::kOptionBattery | 3u << 1);
    hdq::reportColumnText(&ctx, text, sizeof text);
    EXPECT_STREQ(text, "Clock,Address/Command Code,Write/Read,Content,Units");
    ctx.settingWords[hdq::kWordOption] = int32_t(hdq::kOptionBattery | 4u << 1);
    hdq::reportColumnText(&ctx, text, sizeof text);
    EXPECT_STREQ(text, "Clock,Address/Command Code,Write/Read,Data/Content,Units,Information");
}

} // namespace
