// Item texts and colours of each kind, the column header and widths, the
// channel names and the defaults.
#include "WiegandKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/wiegand/VkWiegand.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace wiegand;

TEST(WiegandTexts, DataConvTable) {
    struct Case {
        uint32_t code;
        uint32_t radix;
        const char* text;
        int colour; // -1: idle, colours untouched
    };
    // Colours of the word 0x53: Data 3, Parity 5.
    const Case cases[] = {
        {kInvalid, VQ_RADIX_HEX, "UNKNOWN", 14},
        {kIdle, VQ_RADIX_HEX, "IDLE", -1},
        {kDataByte | 2u << 8 | 0x5A, VQ_RADIX_HEX, "5A", 3},
        {kDataByte | 0x07, VQ_RADIX_BIN, "00000111", 3},
        {kDataByte | 0xC8, VQ_RADIX_DEC, "200", 3},
        {kLeadingParity, VQ_RADIX_HEX, "P(0): OK", 5},
        {kLeadingParity | 1, VQ_RADIX_HEX, "P(1): OK", 5},
        {kLeadingParity | kParityFailed | 1, VQ_RADIX_HEX, "P(1): Err", 14},
        {kTrailingParity | 1, VQ_RADIX_HEX, "P(1): OK", 5},
        {kTrailingParity | kParityFailed, VQ_RADIX_HEX, "P(0): Err", 14},
        // Invalid wins over every other bit; an unknown code has no text.
        {kInvalid | kDataByte | 0x12, VQ_RADIX_HEX, "UNKNOWN", 14},
        {0x00200000u, VQ_RADIX_HEX, "", 0},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.settingWords[kWordColours] = 0x53;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.displayRadix = c.radix;
        ctx.textColour = 0xABCDEF;
        ctx.backColour = 0x123456;
        ctx.colourValid = 0;
        char text[64] = "junk";
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.colour < 0 ? 0 : 1);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.colourValid, 24u);
        if (c.colour < 0) {
            EXPECT_EQ(ctx.textColour, 0xABCDEFu);
            EXPECT_EQ(ctx.backColour, 0x123456u);
        } else {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.colour));
        }
    }
    // A short buffer is cut, not overrun; no buffer, no text.
    char small[5];
    EXPECT_EQ(dataConv(&ctx, kLeadingParity | kParityFailed, small, sizeof small), 1);
    EXPECT_STREQ(small, "P(0)");
    EXPECT_EQ(dataConv(&ctx, kInvalid, nullptr, 16), 0);
}

TEST(WiegandTexts, ColumnsNamesAndDefaults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    char text[128];
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,D0,D1,D2,D3,D4,D5,D6,D7,Even parity,Odd parity,Information");
    char cut[12];
    EXPECT_EQ(columns(&ctx, cut, sizeof cut), 1);
    EXPECT_LT(strlen(cut), sizeof cut);

    ctx.roleChannels[0] = 2;
    ctx.roleChannels[1] = 5;
    EXPECT_EQ(channelName(&ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 Data 1");
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "2 Data 0");

    ctx.settingWords[kWordRange] = 0x21;
    ctx.settingWords[kWordSpare] = 7;
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.settingWords[kWordColours], 0x10);
    EXPECT_EQ(ctx.settingWords[kWordSpare], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}
