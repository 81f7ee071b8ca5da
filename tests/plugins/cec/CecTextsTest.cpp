// Item texts, colour indexes and the idle flag of each kind in both report
// formats; names, the column header and widths, the channel name.
#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cec;

// Checks formatItem and dataConv together, since both must agree on the text and on what counts as
// idle.
TEST(CecTexts, ItemTable) {
    struct Case {
        uint32_t code;
        bool advanced;
        const char* text;
        int colour;
        bool idle;
    };
    // Colours of the default word 0x228530: Start 0, header 3, data 5, EOM 8, ACK 2, opcode 1.
    const Case cases[] = {
        {kStart, false, "Start", 0, false},
        {kUnknown | 1, false, "UNKNOWN", 15, false},
        {kIdle, false, "IDLE", 15, true},
        {kAck, false, "ACK OK", 2, false},
        {kAck | 1, false, "NOT ACK", 14, false},
        {kAck | 2, false, "UNKNOW ACK", 14, false},
        {kEom | 1, false, "EOM = 1", 8, false},
        {kEom, true, "EOM = 0", 8, false},
        {kBlock | kHeaderFlag | 0x4F, false, "Header : 4F", 3, false},
        {kBlock | kHeaderFlag | 0x4F, true, "DVD1 (4) -> Broadcast (15)", 3, false},
        {kBlock | kHeaderFlag | 0x0E, true, "TV (0) -> Free Use (14)", 3, false},
        {kBlock | kOpcodeFlag | 0x36, true, "Standby", 1, false},
        {kBlock | kOpcodeFlag | 0x93, true, "Select Digital Service", 1, false},
        {kBlock | kOpcodeFlag | 0xFF, true, "Undefined OPCode (000000000000000000FF)", 1, false},
        {kBlock | kOpcodeFlag | 0x36, false, "Data : 36", 5, false},
        {kBlock | 0x04, true, "Data : 04", 5, false},
        {kTerminator, false, "", 0, true},
        {0x01000000u, false, "", 0, false},
    };
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.displayRadix = 4; // ASCII shows as hexadecimal
    VqCEC_Analysis d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set on the decoder itself, as no decode runs here; formatItem takes the format from this
        // member, not from the default word in the context.
        d.advanced = c.advanced;
        char text[64] = {};
        bool idle = false;
        EXPECT_EQ(d.formatItem(&ctx, c.code, text, sizeof text, &idle), c.colour);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(idle, c.idle);
        // The return value is the idle flag inverted: 0 for IDLE and the terminator, 1 for the
        // rest, even for the unknown code 0x01000000 whose text is empty.
        EXPECT_EQ(d.dataConv(&ctx, c.code, text, sizeof text), c.idle ? 0 : 1);
        EXPECT_EQ(ctx.colourValid, 24u);
    }
    // A short buffer is cut, not overrun.
    char small[6];
    bool idle = false;
    d.advanced = true;
    // Six bytes hold five letters and the closing zero, so Standby ends as Stand.
    d.formatItem(&ctx, kBlock | kOpcodeFlag | 0x36, small, sizeof small, &idle);
    EXPECT_STREQ(small, "Stand");
}

TEST(CecTexts, NamesColumnsAndWidths) {
    EXPECT_STREQ(addressName(9), "Recording Device 3 (9)");
    // Counts the named opcodes over all 256 byte values, so an entry lost from or added to the
    // table shows up even though no case names it.
    int named = 0;
    for (int i = 0; i < 256; ++i)
        named += opcodeName(uint8_t(i)) != nullptr;
    EXPECT_EQ(named, 39);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    EXPECT_EQ(ctx.settingWords[kWordFormat], 0x228530);
    char text[128];
    ASSERT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Header,D0,D1,D2,D3,D4,D5,D6,D7,ASCII");
    // The other bits of the word stay; columns reads the flag at the call, so the text changes
    // without a new decode.
    ctx.settingWords[kWordFormat] |= int32_t(kAdvancedFlag);
    ASSERT_EQ(columns(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Header,OPCode,D0,D1,D2,D3,D4,D5,D6,D7,ASCII");
    // The width table is shared state that setColumnWidths rewrites, so its starting content has
    // to be compared before the first call below.
    const uint32_t before[11] = {60, 1, 50, 50, 50, 50, 50, 50, 50, 50, 130};
    EXPECT_EQ(0, memcmp(columnWidths(), before, sizeof before));
    setColumnWidths(true);
    // The widths start at Header, with none for Clock: 280 Header, 240 OPCode, eight times 50 for
    // D0 to D7, 130 ASCII, then a closing 0.
    const uint32_t adv[12] = {280, 240, 50, 50, 50, 50, 50, 50, 50, 50, 130, 0};
    EXPECT_EQ(0, memcmp(columnWidths(), adv, sizeof adv));
    setColumnWidths(false);
    // Without the opcode column the eight data widths follow Header directly, and ASCII moves up
    // to index 9.
    const uint32_t def[13] = {60, 50, 50, 50, 50, 50, 50, 50, 50, 130, 100, 100, 0};
    EXPECT_EQ(0, memcmp(columnWidths(), def, sizeof def));
}

TEST(CecTexts, ChannelName) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.roleChannels[0] = 3;
    ctx.displayFlags = 0;
    char text[32];
    ASSERT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 3 Data");
    // With this flag channels count from 1, so stored channel 3 reads as DSO 4.
    ctx.displayFlags = 1u << 8;
    channelName(&ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, " DSO 4 Data");
    // Groups of 32 channels: 35 is 32 + 3, the second group's index 3, hence B3.
    ctx.displayFlags = 1u << 12;
    ctx.roleChannels[0] = 35;
    channelName(&ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, " B3 Data");
}
