// The texts and colours of the math channel's results, and the exports' own
// answers (info, role names, defaults).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/math/CVkMath.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vqmath;

namespace {

// Checks the texts and colours dataConv gives for a table of codes, formatValue against snprintf,
// and the small exports with their default values. A table case gets a fresh context and a group
// of status, high and low word, and its return value, text and colours are compared together.
// Where a call might leave something unwritten, the buffer or field first gets a marker value, so
// a pass shows that the call wrote it.
constexpr uint32_t kCodeList = VQ_DISPLAY_CODE_LIST;

struct MathTextCase {
    const char* name;
    uint32_t flags;   // settings flags (the radix)
    uint32_t display; // display flags
    int count;        // codes in the group
    uint32_t status, high, low;
    const char* text;
    int palette; // -1: colours untouched
    int32_t result;
};

// A value's status is kStatusValid plus its width in bits, and only that many low bits are shown:
// 511 is 0x1FF, so width 8 gives 0xFF, width 9 the whole 0x1FF and width 0 just 0. Display flag
// 0x400 shortens the failure texts.
TEST(MathResultText, DataConvTable) {
    const uint32_t v = kStatusValid;
    const MathTextCase cases[] = {
        {"hex width 8", 0x04, kCodeList, 3, v + 8, 0, 511, "0xFFh", 4, 1},
        {"hex width 9", 0x04, kCodeList, 3, v + 9, 0, 511, "0x1FFh", 4, 1},
        {"hex width 0", 0x04, kCodeList, 3, v + 0, 0, 511, "0x0h", 4, 1},
        {"hex width 64", 0x04, kCodeList, 3, v + 64, 0xFFFFFFFF, 0xFFFFFFFF, "0xFFFFFFFFFFFFFFFFh", 4, 1},
        {"no flags: hex", 0, kCodeList, 3, v + 4, 0, 0xAB, "0xBh", 4, 1},
        {"decimal of -1", 0x08, kCodeList, 3, v + 64, 0xFFFFFFFF, 0xFFFFFFFF, "18446744073709551615", 4, 1},
        {"decimal before hex", 0x0C, kCodeList, 3, v + 8, 0, 200, "200", 4, 1},
        {"binary width 4", 0x10, kCodeList, 3, v + 4, 0, 5, "0101b", 4, 1},
        {"binary width 0", 0x10, kCodeList, 3, v + 0, 0, 5, "b", 4, 1},
        {"binary width 64", 0x20, kCodeList, 3, v + 64, 0x80000000, 1,
         "1000000000000000000000000000000000000000000000000000000000000001b", 4, 1},
        {"condition colour", 0x08, kCodeList, 3, v + kStatusConditionMet + 8, 0, 7, "7", 6, 1},
        {"division by zero", 0x08, kCodeList, 3, kStatusDivisionByZero, 0, 0, "Error: Divided by 0.", 14, 1},
        {"division by zero short", 0x08, kCodeList | 0x400, 3, kStatusDivisionByZero, 0, 0, "Err", 14, 1},
        {"overflow", 0x08, kCodeList, 3, kStatusOverflow, 0, 0, "Warning: Overflow", 10, 1},
        {"overflow short", 0x08, kCodeList | 0x400, 3, kStatusOverflow, 0, 0, "OF", 10, 1},
        {"underflow", 0x08, kCodeList, 3, kStatusUnderflow, 0, 0, "Warning: Underflow.", 10, 1},
        {"underflow short", 0x08, kCodeList | 0x400, 3, kStatusUnderflow, 0, 0, "UF", 10, 1},
        {"end code in a group", 0x08, kCodeList, 1, kEndCode, 0, 0, "", 0, 1},
        {"single idle code", 0x08, 0, 1, kEndCode, 0, 0, "Idle", -1, 0},
        {"single other code", 0x08, 0, 1, v + 4, 0, 0, "", 0, 1},
    };
    for (const MathTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        ctx.settingsFlags = uint16_t(c.flags);
        ctx.displayFlags = c.display;
        // Two palette numbers packed as nibbles: 4 for an ordinary value, 6 for one whose status
        // has kStatusConditionMet.
        ctx.settingWords[kWordColours] = 4 | 6 << 4;
        ctx.textColour = 0x12345678;
        ctx.colourValid = 0;
        DataConvCodeList list{};
        list.count = c.count;
        list.codes[0] = c.status;
        list.codes[1] = c.high;
        list.codes[2] = c.low;
        // With kCodeList set the argument is the address of the group, otherwise the status code
        // itself.
        const uint64_t argument = c.display & kCodeList ? uint64_t(uintptr_t(&list)) : c.status;
        char text[128];
        // No zero byte is left in the buffer, so the empty text of the end code passes only if the
        // call writes the terminator.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(dataConv(&ctx, argument, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        // The idle case returns 0 and must leave the text colour alone; the other cases must
        // replace both colours and turn colourValid from 0 to 24.
        if (c.palette < 0) {
            EXPECT_EQ(ctx.textColour, 0x12345678u);
        } else {
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
            EXPECT_EQ(ctx.colourValid, 24);
        }
    }
}

// Decimal texts at each digit count's edges, against the C library's.
TEST(MathResultText, DecimalAtDigitCountEdges) {
    std::vector<uint64_t> values = {0, ~uint64_t(0), uint64_t(1) << 63};
    // The loop's own condition cannot end it: 10^19 times 10 wraps in 64 bits to
    // 7766279631452241920, which is below the limit again. The break stops at 10^19, the last
    // power of ten that fits, before the multiplication.
    for (uint64_t p = 10; p <= 10000000000000000000ull; p *= 10) {
        values.push_back(p - 1);
        values.push_back(p);
        values.push_back(p + 1);
        if (p > ~uint64_t(0) / 10)
            break;
    }
    for (uint64_t v : values) {
        char text[kValueTextSize];
        char expected[32];
        snprintf(expected, sizeof expected, "%llu", (unsigned long long)v);
        // The returned length leaves out the terminator, as strlen does.
        EXPECT_EQ(formatValue(v, 64, kDecimal, text), int(strlen(expected))) << expected;
        EXPECT_STREQ(text, expected);
    }
}

TEST(MathResultText, RolesColumnsAndDefaults) {
    char text[16];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(channelName(nullptr, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "Label-B");
    EXPECT_EQ(channelName(nullptr, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "Label-A");
    EXPECT_EQ(reportColumns(nullptr, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock");
    EXPECT_EQ(columnWidthTable()[0], 150u);
    EXPECT_EQ(columnWidthTable()[1], 0u);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Bit 0x01 must survive and 0x08, the decimal radix, must be added, which gives 0x09.
    ctx.settingsFlags = 0x01;
    // -7 is none of the wanted values, so loadDefaults has to write all five words, the zeros
    // included.
    for (int w = 0; w < 5; ++w)
        ctx.settingWords[w] = -7;
    loadDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 0x09);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    const int32_t want[5] = {0, 100, 1, 0, 0};
    for (int w = 0; w < 5; ++w)
        EXPECT_EQ(ctx.settingWords[w], want[w]) << w;
}

} // namespace
