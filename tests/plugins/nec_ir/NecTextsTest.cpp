// What the user sees of the NEC items: DataConv's texts and colours as one
// table, the report's columns and widths of both formats.
#include "NecKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <gtest/gtest.h>

using namespace nec;

// Each row runs on a fresh context, so colours set by one code cannot carry over into the check of
// the next.
TEST(NecTexts, DataConvTable) {
    struct Case {
        const char* name;
        uint32_t code;
        uint16_t flags;
        uint32_t radix;
        const char* text;
        int32_t result;
        // Palette entry that both expected colours are taken from.
        int palette; // -1: the colours stay untouched
        uint32_t colourValid;
        bool red;
    };
    const uint16_t std5 = kValid | kNoIdle;
    const Case cases[] = {
        {"unknown: palette 0, no colour mode", kUnknown, std5, VQ_RADIX_HEX, "Unknown", 1, 0, 0, false},
        {"idle: no colours", kIdle, std5, VQ_RADIX_HEX, "Idle", 0, -1, 0, false},
        {"leader", kLeader, std5, VQ_RADIX_HEX, "Leader", 1, 1, 24, false},
        {"repeat", kRepeat, std5, VQ_RADIX_HEX, "Repeat", 1, 6, 24, false},
        {"stop", kStop, std5, VQ_RADIX_HEX, "Stop", 1, 8, 24, false},
        {"address in hex", kAddress | 0x45, std5, VQ_RADIX_HEX, "Address:45", 1, 2, 24, false},
        {"address in decimal", kAddress | 0x45, std5, VQ_RADIX_DEC, "Address:69", 1, 2, 24, false},
        {"address in ASCII", kAddress | 0x45, std5, VQ_RADIX_ASCII, "Address:'E'", 1, 2, 24, false},
        {"inverted address", kInvAddress | 0xBA, std5, VQ_RADIX_HEX, "/Address:BA", 1, 3, 24, false},
        {"command, 8 bits only", kCommand | 0x1234, std5, VQ_RADIX_HEX, "Command:34", 1, 4, 24, false},
        {"command, extended", kCommand | 0x1234, std5 | kExtended, VQ_RADIX_HEX, "Command:1234", 1, 4, 24,
         false},
        {"failed complement: red text", kInvCommand | kBadComplement | 0x12, std5, VQ_RADIX_HEX,
         "/Command:12", 1, 5, 24, true},
    };
    for (const Case& c : cases) {
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        nectest::initContext(&ctx, &abortWord, c.flags);
        ctx.displayRadix = c.radix;
        // Marker colours that let the Idle row show that dataConv wrote neither of them.
        ctx.textColour = 0x123456;
        ctx.backColour = 0x654321;
        // No row expects 7, so dataConv has to write this field for every code, Idle included.
        ctx.colourValid = 7;
        char text[64] = {};
        EXPECT_EQ(dataConv(&ctx, c.code, text, sizeof text), c.result) << c.name;
        EXPECT_STREQ(text, c.text) << c.name;
        // Idle returns 0 and keeps both colours, yet it still clears colourValid. The palette
        // checks below do not apply to it.
        if (c.palette < 0) {
            EXPECT_EQ(ctx.textColour, 0x123456u) << c.name;
            EXPECT_EQ(ctx.backColour, 0x654321u) << c.name;
            EXPECT_EQ(ctx.colourValid, 0u) << c.name;
            continue;
        }
        EXPECT_EQ(ctx.colourValid, c.colourValid) << c.name;
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette)) << c.name;
        // A failed complement replaces the text colour alone; the background checked above stays
        // that of the item's palette entry.
        EXPECT_EQ(ctx.textColour, c.red ? 0x0000E1u : vqplugin::textColour(c.palette)) << c.name;
    }
    // A bounded buffer: cut, terminated.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    nectest::initContext(&ctx, &abortWord, kValid);
    // Five bytes hold four characters and the terminator, so "Leader" becomes "Lead" while the
    // result stays 1.
    char small[5];
    EXPECT_EQ(dataConv(&ctx, kLeader, small, sizeof small), 1);
    EXPECT_STREQ(small, "Lead");
}

TEST(NecTexts, ColumnsAndWidths) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    nectest::initContext(&ctx, &abortWord, kValid);
    char text[128];
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Status,Address,/Address,Command,/Command,Stop,ASCII");
    // Added to the flags already set, so the same context stays valid and only the format changes:
    // the two inverted columns drop out.
    ctx.settingsFlags |= kExtended;
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Status,Address,Command,Stop,ASCII");

    // Both calls fill the one table that columnWidths returns, with a zero closing the list.
    setColumnWidths(false);
    const uint32_t standard[8] = {65, 70, 70, 70, 70, 45, 50, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(columnWidths()[i], standard[i]) << i;
    // The extended format comes second because its list is shorter. Entry 5 still holds 45 from
    // the standard widths and has to become 0, or the old tail would remain in use.
    setColumnWidths(true);
    const uint32_t ext[6] = {65, 70, 70, 45, 50, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(columnWidths()[i], ext[i]) << i;
}
