// The item texts and colours of DataConv as one table, the channel name,
// the report's column text in a short buffer, and the defaults.
#include "QiKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qi/VkQi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qi;

TEST(QiTexts, DataConvTable) {
    struct Case {
        const char* name;
        std::vector<uint32_t> codes; // empty: a lone code, no list
        uint32_t radix;
        const char* text;
        // Palette index of both text and background. Under the default colours a good item has the
        // index of its own type code; a bad checksum and a wrong start, parity or stop value take
        // 14, Idle and unknown types 15.
        int palette;
        // What dataConv() returns. Idle gives 0 although its text is written, so the result alone
        // does not tell whether there is text.
        int32_t result;
    };
    const Case cases[] = {
        {"preamble", {0, 0}, VQ_RADIX_HEX, "Preamble", 0, 1},
        {"header", {1, 0x51}, VQ_RADIX_HEX, "Header 51", 1, 1},
        {"message in decimal", {2, 200}, VQ_RADIX_DEC, "Message 200", 2, 1},
        {"ASCII shows as hex", {2, 0x41}, VQ_RADIX_ASCII, "Message 41", 2, 1},
        {"checksum", {3, 0x31}, VQ_RADIX_HEX, "Check Sum 31", 3, 1},
        {"bad checksum", {4, 0x31}, VQ_RADIX_HEX, "Check Sum 31", 14, 1},
        {"start", {5, 0}, VQ_RADIX_HEX, "Start", 5, 1},
        {"wrong start", {5, 1}, VQ_RADIX_HEX, "Start", 14, 1},
        {"parity", {6, 1}, VQ_RADIX_HEX, "Parity", 6, 1},
        {"parity error", {6, 0}, VQ_RADIX_HEX, "Parity", 14, 1},
        {"stop", {7, 1}, VQ_RADIX_HEX, "Stop", 7, 1},
        {"wrong stop", {7, 0}, VQ_RADIX_HEX, "Stop", 14, 1},
        {"idle", {8, 0}, VQ_RADIX_HEX, "Idle", 15, 0},
        {"unknown", {9, 0}, VQ_RADIX_HEX, "Unknown", 15, 1},
        {"a type past the table", {42, 7}, VQ_RADIX_HEX, "Unknown", 15, 1},
        {"a group of one code reads no value", {1}, VQ_RADIX_HEX, "Header 00", 1, 1},
        {"a lone code has no text", {}, VQ_RADIX_HEX, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        ctx.displayRadix = c.radix;
        DataConvCodeList list{};
        list.count = int32_t(c.codes.size());
        for (size_t i = 0; i < c.codes.size(); ++i)
            list.codes[i] = c.codes[i];
        // The argument has two meanings, chosen by VQ_DISPLAY_CODE_LIST: without the flag it is
        // the code itself, with it the address of a list. The list is a local that outlives the
        // call.
        uint64_t argument = 8; // a lone Idle code
        if (!c.codes.empty()) {
            ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
            argument = uint64_t(uintptr_t(&list));
        }
        char text[64];
        // Prefilled so that a missing terminator shows, and so that the empty text of the lone
        // code has to be written by the call.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(dataConv(&ctx, argument, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        EXPECT_EQ(ctx.colourValid, 24u);
    }
}

// Chosen colours follow their nibbles; a short buffer keeps a terminated text.
TEST(QiTexts, ColoursAndShortBuffer) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    // Nibbles from the lowest: preamble 9, header F, message E, checksum D, start C, parity B,
    // stop A. Type 4 has no nibble of its own, so types 5 to 7 sit one nibble below their number:
    // parity is type 6 but nibble 5.
    ctx.settingWords[kWordColours] = int32_t(0x0ABCDEF9u);
    ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    DataConvCodeList list{2, {6, 1}};
    // Room for five characters and the terminator, one short of "Parity".
    char text[6];
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "Parit");
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(0xB));
    // The same list now reads as a preamble, whose colour is the lowest nibble, 9.
    list.codes[0] = 0;
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(9));
    // A null context or a null buffer is refused with 0, whatever size is given.
    EXPECT_EQ(dataConv(nullptr, uint64_t(uintptr_t(&list)), text, sizeof text), 0);
    EXPECT_EQ(dataConv(&ctx, uint64_t(uintptr_t(&list)), nullptr, 8), 0);
}

TEST(QiTexts, ColumnsChannelNameAndDefaults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Cleared first, so that the accepted result below can only come from writeDefaults().
    ctx.dialogResult = 0;
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.settingsFlags & 1, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    // Spelled out rather than compared with kDefaultColours, so a changed constant fails here.
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x07653210u);
    EXPECT_EQ(ctx.settingWords[1], 0);
    EXPECT_EQ(ctx.settingWords[2], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    char text[80];
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "clock,Header(h),Message(h),CheckSum(h),Error");
    // Only the names that fit whole.
    EXPECT_EQ(columns(&ctx, text, 10), 1);
    EXPECT_STREQ(text, "clock");
    // "clock,Header(h)" takes 15 characters; ",Message(h)" would make 26 and a terminator, too
    // many for 25 bytes.
    EXPECT_EQ(columns(&ctx, text, 25), 1);
    EXPECT_STREQ(text, "clock,Header(h)");

    ctx.roleChannels[0] = 5;
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 5 QI");
    // With the flag set, channel 5 is named by group letter and number instead of "CH 5".
    ctx.displayFlags |= VQ_DISPLAY_GROUP_LETTERS;
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " A5 QI");

    const uint32_t* widths = columnWidths();
    EXPECT_EQ(std::vector<uint32_t>(widths, widths + 5), (std::vector<uint32_t>{200, 400, 100, 400, 0}));
}
