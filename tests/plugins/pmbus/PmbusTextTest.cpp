// DataConv texts and colours, the report columns and the plug-in's identity.
#include "PmbusPlugin.h"
#include "engine/plugins/PluginUtil.h"

using namespace pmbustest;

namespace {

// Checks the texts and colours given for single item codes, the report's column names and widths,
// and the identity and defaults the plug-in hands its host. The item tests need no bus: a code,
// the settings flags and the display options go straight to text(). The width table is the
// exception, as it follows the last decode and so needs traffic first. Tests set the whole flag
// word themselves because several texts and columns depend on it.
class PmbusText : public PmbusPluginTest {};

TEST_F(PmbusText, ItemTextsAndColours) {
    struct Case {
        const char* name;
        // The low byte is the item type, the next byte its value and the bits above an index or
        // count: 0x2D03 is type 3 with address 0x2D.
        uint32_t code;
        uint32_t radix;
        bool noPrefix;
        // These flags change how a code is read. Under 0x80 the code of a START has no text, while
        // 0x40000000 reads as clock stretching.
        uint16_t flags; // or-ed into the settings flags
        const char* text;
        int32_t result;
        int colour; // palette index, -1 none set
    };
    // Defaults: Start 0, Address 1, Write 2, Read 3, Command 5, PEC 12, Sr 10, Stop 11.
    const Case cases[] = {
        {"7-bit address", 0x00002D03, 0, false, 0, "Addr(7b):2D", 1, 1},
        {"7-bit address without prefix", 0x00002D03, 0, true, 0, "2D", 1, 1},
        {"8-bit address is hexadecimal in any radix", 0x0000B404, 1, false, 0, "Addr(8b):B4", 1, 1},
        {"start", S, 0, false, 0, "S", 1, 0},
        {"repeated start", Sr, 0, false, 0, "Sr", 1, 10},
        {"read", Rd, 0, false, 0, "Rd", 1, 3},
        {"write", Wr, 0, false, 0, "Wr", 1, 2},
        {"ack", ack(3), 0, false, 0, "A", 1, 10},
        {"nak", nak(), 0, false, 0, "N", 1, 14},
        {"read data is hexadecimal", byteItem(11, 0x41, 0), 1, false, 0, "41", 1, 3},
        {"write data", byteItem(12, 0x0F, 2), 0, false, 0, "0F", 1, 2},
        {"command in decimal", byteItem(13, 0x8B, 0), 1, false, 0, "Cmd:139", 1, 5},
        {"command in the ASCII radix shows hexadecimal", byteItem(13, 0x8B, 0), 4, false, 0, "Cmd:8B", 1, 5},
        {"extended prefix", byteItem(14, 0xFE, 0), 0, false, 0, "Extended Cmd:FE", 1, 5},
        {"good PEC", byteItem(15, 0xA7, 3), 0, false, 0, "PEC:A7", 1, 12},
        {"bad PEC", byteItem(16, 0xA7, 3), 0, false, 0, "PEC:A7-Error", 1, 12},
        {"bad PEC without prefix", byteItem(16, 0xA7, 3), 0, true, 0, "A7", 1, 12},
        {"stop", P, 0, false, 0, "P", 1, 11},
        {"unknown", 18, 0, false, 0, "UNKNOWN", 1, 0},
        {"overlong", 19 | 46 << 8, 0, false, 0, "Overlong:46 bytes skipped", 1, 14},
        {"idle", IDLE, 0, false, 0, "Idle", 0, -1},
        {"a type without text", 5, 0, false, 0, "", 1, -1},
        {"clock stretching code", 0x40000000u, 0, false, 0x80, "Clock stretching", 1, 1},
        {"clock stretching code, short", 0x40000001u, 0, true, 0x80, "Stretching", 1, 14},
        {"with clock stretching other codes have no text", S, 0, false, 0x80, "", 1, -1},
        {"a stretch length under timeout check is no item type", 0x0000012Cu, 0, false, 0x08, "", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the default colours for each case; it also clears the low flag byte, so the
        // flags have to be set after it.
        defaultSettings(&m_ctx);
        m_ctx.settingsFlags = uint16_t(1 | c.flags);
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = c.noPrefix ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        // A marker that is no expected colour, so the checks below can tell a colour that was
        // written from one left alone.
        m_ctx.textColour = m_ctx.backColour = 0xDEADBEEF;
        // Neither of the two expected results, so a call that leaves it unwritten fails.
        int32_t result = -1;
        EXPECT_EQ(text(c.code, &result), c.text);
        EXPECT_EQ(result, c.result);
        // This follows the result and not the colours: type 5 returns 1 and sets 24 although the
        // text colour keeps its marker. Idle returns 0 and gives 0.
        EXPECT_EQ(m_ctx.colourValid, c.result ? 24u : 0u);
        if (c.colour >= 0) {
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
        } else {
            EXPECT_EQ(m_ctx.textColour, 0xDEADBEEFu);
        }
    }
}

TEST_F(PmbusText, ColumnsFollowThePecAndAddressFlags) {
    char buf[512];
    // PEC adds the two columns before Stop, and the 8-bit flag changes "Address(7b)" to
    // "Address(8b)".
    m_ctx.settingsFlags = 1 | 0x02 | 0x04;
    ASSERT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
    EXPECT_STREQ(buf,
                 "Clock,Status,Address(8b),Read/Write,Ack,Command/Status Mask,CMD Ack,D0,D0 Ack,D1,D1 Ack,"
                 "D2,D2 Ack,D3,D3 Ack,PEC,PEC Ack,Stop,ASCII,Information");
    m_ctx.settingsFlags = 1;
    ASSERT_EQ(columns(&m_ctx, buf, sizeof buf), 1);
    EXPECT_STREQ(buf,
                 "Clock,Status,Address(7b),Read/Write,Ack,Command/Status Mask,CMD Ack,D0,D0 Ack,D1,D1 Ack,"
                 "D2,D2 Ack,D3,D3 Ack,Stop,ASCII,Information");

    // The width table: zero before a decode, then the layout of the mode decoded.
    PluginInfo info;
    // Asked once: the same columnWidths pointer is read again after each decode, so the plug-in
    // must update the table in place.
    ASSERT_EQ(getPluginInfo(&info), 1);
    ASSERT_NE(info.columnWidths, nullptr);
    I2cBus bus;
    bus.start().byte(0xB4, 0).byte(0x01, 0).stop();
    bus.install();
    m_ctx.settingsFlags = 1 | 0x02;
    ASSERT_FALSE(decode().empty());
    // 19 widths and a 0 after them. Clock has no entry, so the first 70 belongs to Status and the
    // 70 after the run of 50s to PEC.
    const std::vector<uint32_t> withPec = {70, 90, 90, 40, 180, 50, 50, 50, 50,  50,
                                           50, 50, 50, 50, 70,  50, 50, 70, 200, 0};
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 20), withPec);
    m_ctx.settingsFlags = 1;
    ASSERT_FALSE(decode().empty());
    // Two entries shorter than before. Entry 17 held the ASCII width 70 in the PEC layout and must
    // now be the 0 after the last width.
    const std::vector<uint32_t> plain = {70, 90, 90, 40, 180, 50, 50, 50,  50,
                                         50, 50, 50, 50, 50,  50, 70, 200, 0};
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 18), plain);
}

TEST_F(PmbusText, IdentityAndDefaults) {
    PluginInfo info;
    // Fills the struct with a pattern, so a checked field that the plug-in leaves unwritten shows
    // up instead of passing as zero.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "PMBus");
    EXPECT_EQ(getPluginInfo(nullptr), 0);

    QuickSetInfo q = {};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    char name[32];
    ASSERT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "PMBus");

    char buf[64];
    // The label joins the channel assigned to the role with the role's name, so channels other
    // than the defaults show that the number is looked up.
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 5;
    ASSERT_EQ(channelName(&m_ctx, 0, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "4 SCK");
    ASSERT_EQ(channelName(&m_ctx, 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "5 SDA");

    // Starts with the whole low byte set: the defaults must clear it, the valid bit included. The
    // dialog test relies on this to open in the default state.
    m_ctx.settingsFlags = 0xFF;
    m_ctx.dialogResult = 0;
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 0);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.settingWords[1], 0x13210);
    // From the low nibble up, 5 is Command, C is PEC, A is the acknowledge and B is Stop. The top
    // nibble 0 means filter width 1, which is off.
    EXPECT_EQ(m_ctx.settingWords[2], 0xBAC65);
    EXPECT_EQ(m_ctx.dialogResult, 1);
}

} // namespace
