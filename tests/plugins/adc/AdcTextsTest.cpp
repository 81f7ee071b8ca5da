// The role names, item texts and colours, column text and defaults of the
// ADC plug-in, and its report rows byte-exact.
#include "AdcKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace adc;
using namespace adctest;

TEST(AdcTexts, ChannelNames) {
    struct Case {
        const char* name;
        uint32_t input;
        int width;
        std::vector<std::string> roles;
    };
    const Case cases[] = {
        {"CLK and CS, MSB first",
         kDefaultInput | kMsbFirst,
         8,
         {"0 CLK", "1 CS(OE)", "2 DB0(MSB)", "3 DB1", "4 DB2", "5 DB3", "6 DB4", "7 DB5", "8 DB6",
          "9 DB7(LSB)"}},
        {"CLK only, LSB first",
         (kDefaultInput & ~3u) | kClock,
         4,
         {"0 CLK", "1 DB0(LSB)", "2 DB1", "3 DB2", "4 DB3(MSB)"}},
        {"unclocked", kDefaultInput & ~3u, 4, {"0 DB0(LSB)", "1 DB1", "2 DB2", "3 DB3(MSB)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initAdcContext(&ctx, &abortWord);
        ctx.settingWords[kWordInput] = int32_t(c.input);
        ctx.settingWords[kWordWidth] = c.width;
        for (size_t r = 0; r < c.roles.size(); ++r) {
            char text[32];
            ASSERT_EQ(channelName(&ctx, int(r), text, sizeof text), 1);
            EXPECT_EQ(std::string(text), c.roles[r]);
        }
    }
}

TEST(AdcTexts, DataConvTable) {
    struct Case {
        const char* name;
        int width;
        uint32_t range;
        uint32_t radix;
        uint32_t code;
        const char* text;
        int palette;
        int32_t result;
        uint32_t radixAfter;
    };
    const Case cases[] = {
        {"unsigned hex", 8, kDefaultRange, VQ_RADIX_HEX, 0x5A, "5A", 5, 1, VQ_RADIX_HEX},
        {"unsigned decimal", 8, kDefaultRange, VQ_RADIX_DEC, 0x5A, "90", 5, 1, VQ_RADIX_DEC},
        {"ASCII is rewritten to hex", 12, kDefaultRange, VQ_RADIX_ASCII, 0x41, "041", 5, 1, VQ_RADIX_HEX},
        {"an unknown radix is rewritten to hex", 8, kDefaultRange, 9, 0x41, "41", 5, 1, VQ_RADIX_HEX},
        {"unsigned idle", 8, kDefaultRange, VQ_RADIX_HEX, 0xFFFFFFFFu, "IDLE", 15, 0, VQ_RADIX_HEX},
        {"32-bit all ones reads as idle", 32, kDefaultRange, VQ_RADIX_HEX, 0xFFFFFFFFu, "IDLE", 15, 0,
         VQ_RADIX_HEX},
        {"12-bit signed negative", 12, kDefaultRange | kSigned, VQ_RADIX_HEX, 0xFFFFF800u, "-2048", 5, 1,
         VQ_RADIX_HEX},
        {"12-bit signed positive", 12, kDefaultRange | kSigned, VQ_RADIX_HEX, 0x7FF, "2047", 5, 1,
         VQ_RADIX_HEX},
        {"signed idle", 12, kDefaultRange | kSigned, VQ_RADIX_HEX, 0x7FFFFFFFu, "IDLE", 15, 0, VQ_RADIX_HEX},
        {"signed, all ones is -1", 32, kDefaultRange | kSigned, VQ_RADIX_HEX, 0xFFFFFFFFu, "-1", 5, 1,
         VQ_RADIX_HEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initAdcContext(&ctx, &abortWord);
        ctx.settingWords[kWordWidth] = c.width;
        ctx.settingWords[kWordRange] = int32_t(c.range);
        ctx.displayRadix = c.radix;
        char text[64];
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(ctx.colourValid, 24u);
        EXPECT_EQ(ctx.displayRadix, c.radixAfter);
    }
}

TEST(AdcTexts, ColumnsAndDefaults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.roleCount, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ctx.roleChannels[i], i);
    EXPECT_EQ(ctx.settingWords[0], 8);
    EXPECT_EQ(ctx.settingWords[1], 3155);
    EXPECT_EQ(ctx.settingWords[2], 0xE000);
    EXPECT_EQ(ctx.settingWords[3], 255);
    EXPECT_EQ(ctx.settingWords[4], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    char text[64];
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,DATA(Unsigned Mode)");
    ctx.settingWords[kWordRange] |= int32_t(kSigned);
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,DATA (Signed Mode)");
    const uint32_t* w = columnWidths();
    EXPECT_EQ(std::vector<uint32_t>(w, w + 10),
              (std::vector<uint32_t>{250, 300, 40, 40, 40, 40, 40, 40, 40, 0}));
}

namespace {

std::vector<std::string> adcReport(uint32_t range, uint32_t radix) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initAdcContext(&ctx, &abortWord);
    ctx.settingWords[kWordWidth] = 12;
    ctx.settingWords[kWordInput] = int32_t((kDefaultInput & ~3u) | kClock);
    ctx.settingWords[kWordRange] = int32_t(range);
    ctx.roleChannels[1] = 2;
    ctx.displayRadix = radix;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ADCTEST");
    fakehost::reportPieces().clear();
    CVqADCAnalysis d;
    EXPECT_EQ(d.analysis(&ctx), 3);
    EXPECT_EQ(ctx.progress, 1000);
    return fakehost::reportLines();
}

} // namespace

// One row a value, the idle entry left out, in DATA colour 5; the values as
// the item texts.
TEST(AdcTexts, ReportRows) {
    AdcLines l(2, 12, 1u << kClk);
    l.clocked(0x800).clocked(0x7FF);
    l.install();
    const std::vector<std::string> hex = adcReport(kDefaultRange, VQ_RADIX_HEX);
    const std::vector<std::string> expectedHex = {"||000000FFFFFF000000FFCC99||Clock,DATA(Unsigned Mode)",
                                                  R"x(|@0123|@5,"800")x", R"x(|@0123|@15,"7FF")x"};
    EXPECT_EQ(hex, expectedHex);
    const std::vector<std::string> signedRows = adcReport(kDefaultRange | kSigned, VQ_RADIX_ASCII);
    const std::vector<std::string> expectedSigned = {"||000000FFFFFF000000FFCC99||Clock,DATA (Signed Mode)",
                                                     R"x(|@0123|@5,"-2048")x", R"x(|@0123|@15,"2047")x"};
    EXPECT_EQ(signedRows, expectedSigned);
}
