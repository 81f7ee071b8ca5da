// The UNI/O plug-in's description, defaults, column lists and item texts.
#include "UnioPlugin.h"

#include <cstring>

// GetPluginInfo, DefaultSettings, ChannelName and the column lists and widths
// of both report column modes.
TEST_F(UnioPluginTest, DescriptionDefaultsAndColumns) {
    EXPECT_EQ(pluginInfo(nullptr), 0);
    PluginInfo info;
    // A non-zero filling shows up a field that the call leaves unwritten, which zeroed memory
    // could hide.
    memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(pluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "UNI/O");
    // Before any analysis the table has the 16 data widths, then 150 for ASCII, two further widths
    // and the closing 0, so it equals neither mode's table below.
    const uint32_t initial[24] = {160, 80, 140, 140, 40, 40, 40, 40, 40, 40, 40, 40,
                                  40,  40, 40,  40,  40, 40, 40, 40, 150, 40, 40, 0};
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(memcmp(info.columnWidths, initial, sizeof initial), 0);

    // These values come from the fixture's set-up, as nothing in this test has written the context
    // yet.
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0xA835Cu);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x570D69Bu);
    EXPECT_EQ(m_ctx.dialogResult, 1);

    char buf[512];
    // A channel other than 0 shows that the name carries the assigned channel and not the role
    // number. It is put back afterwards for the analysis below.
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(channelName(&m_ctx, 0, buf, int32_t(sizeof buf)), 1);
    EXPECT_STREQ(buf, "3 SCIO");
    m_ctx.roleChannels[0] = 0;

    const std::string head = "Clock,Device Address,Command,Word Address MSB,Word Address LSB,";
    ASSERT_EQ(columns(&m_ctx, buf, int32_t(sizeof buf)), 1);
    EXPECT_EQ(std::string(buf), head + "D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7)");
    // The column list treats mode 2 like mode 1, whereas the widths further down do not follow
    // mode 2.
    for (int mode : {1, 2}) {
        m_ctx.settingWords[0] = mode << 8;
        ASSERT_EQ(columns(&m_ctx, buf, int32_t(sizeof buf)), 1);
        EXPECT_EQ(std::string(buf),
                  head + "D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII(D0-D15)");
    }

    // Analysis sets the widths of modes 0 and 1 and leaves them for others.
    uniotest::installLine({{0, 0}, {200, 1}, {7200, 0}}, 9000);
    captureChanged();
    // Four leading widths, eight data widths, ASCII and the closing 0. The clock column has no
    // entry.
    const uint32_t mode0[14] = {160, 80, 140, 140, 40, 40, 40, 40, 40, 40, 40, 40, 150, 0};
    m_ctx.settingWords[0] = 0;
    analysis(&m_ctx);
    // info is not fetched again: the analysis rewrites the table behind the pointer handed out
    // earlier.
    EXPECT_EQ(memcmp(info.columnWidths, mode0, sizeof mode0), 0);
    // Mode 2 has to run while the table still holds the widths of mode 0; only then does an
    // unchanged table show that it was left alone.
    m_ctx.settingWords[0] = 2 << 8;
    analysis(&m_ctx);
    EXPECT_EQ(memcmp(info.columnWidths, mode0, sizeof mode0), 0);
    m_ctx.settingWords[0] = 1 << 8;
    analysis(&m_ctx);
    const uint32_t mode1[22] = {160, 80, 140, 140, 40, 40, 40, 40, 40, 40, 40,
                                40,  40, 40,  40,  40, 40, 40, 40, 40, 150, 0};
    EXPECT_EQ(memcmp(info.columnWidths, mode1, sizeof mode1), 0);
}

// Every code of the table: its text under both radix words and address
// widths, and its colour nibble.
TEST_F(UnioPluginTest, DataConvTextsAndColours) {
    // Distinct colour indexes per item, so that each nibble is told apart.
    m_ctx.settingWords[1] = 0x43210;
    // Items 0 to 4 take the nibbles of the first word and 5 to 9 those of the second, lowest
    // first, so here each item's index equals its own number. The bits above the five nibbles stay
    // as in the defaults.
    m_ctx.settingWords[2] = 0x5700000 | 0x98765;
    // Each data bit fills two half-bits, the bit itself in the even one and its inverse in the odd
    // one. In 0x66AA the even bits 10 and 14 are set, which are data bits 5 and 7.
    const uint32_t a0 = 0x66AA;  // 0xA0
    const uint32_t x42 = 0x9AA6; // 0x42
    const struct {
        uint32_t code;
        uint32_t radix, dataRadix;
        bool twelve;
        const char* text;
        int colour;
    } rows[] = {
        {0x10000000u, 0, 0, false, "Unknown", 3},
        {0x40000000u, 0, 0, false, "Standby Pulse", 9},
        {0x80000000u, 0, 0, false, "Start Header", 0},
        {0x01000000u, 0, 0, false, "MAK", 1},
        {0x02000000u, 0, 0, false, "NMAK", 1},
        {0x04000000u, 0, 0, false, "SAK", 2},
        {0x08000000u, 0, 0, false, "NSAK", 2},
        {0x00200000u, 0, 0, false, "Hold", 8},
        {0x00010000u | a0, VQ_RADIX_HEX, 0, false, "Family: A0  Device:00", 4},
        {0x00010000u | a0, VQ_RADIX_HEX, 0, true, "  Device:A0", 4},
        {0x00010000u | a0, VQ_RADIX_DEC, 0, false, "Family: 160  Device:0", 4},
        {0x00400000u | a0, VQ_RADIX_HEX, 0, true, "Family: A0", 4},
        {0x03, VQ_RADIX_HEX, 0, false, "03(READ)", 5},
        {0x05, VQ_RADIX_HEX, 0, false, "05(RDSR)", 5},
        {0x06, VQ_RADIX_HEX, 0, false, "06(CRRD)", 5},
        {0x67, VQ_RADIX_HEX, 0, false, "67(SETAL)", 5},
        {0x6C, VQ_RADIX_HEX, 0, false, "6C(WRITE)", 5},
        {0x6D, VQ_RADIX_HEX, 0, false, "6D(ERAL)", 5},
        {0x6E, VQ_RADIX_HEX, 0, false, "6E(WRSR)", 5},
        {0x91, VQ_RADIX_HEX, 0, false, "91(WRDI)", 5},
        {0x96, VQ_RADIX_DEC, 0, false, "150(WREN)", 5},
        {0x00020000u | x42, VQ_RADIX_HEX, 0, false, "42", 6},
        {0x00040000u | x42, VQ_RADIX_DEC, VQ_RADIX_HEX, false, "66", 6},
        // Data bytes take the radix word at +200, not the display radix.
        {0x00080000u | x42, VQ_RADIX_HEX, VQ_RADIX_DEC, false, "66", 7},
        {0x00080000u | x42, VQ_RADIX_DEC, VQ_RADIX_HEX, false, "42", 7},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        m_ctx.displayRadix = r.radix;
        m_ctx.colourIndex = int32_t(r.dataRadix);
        // Bit 0 selects the twelve-bit address form, in which the device item shows only a device
        // part; bit 1 stays set as in the defaults.
        m_ctx.settingsFlags = uint16_t(2 | (r.twelve ? 1 : 0));
        // Cleared for each row, so that the 24 checked below must come from this call.
        m_ctx.colourValid = 0;
        int32_t result = 0;
        EXPECT_EQ(text(r.code, &result), r.text);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m_ctx.colourValid, 24u);
        const uint32_t textColour = m_ctx.textColour, backColour = m_ctx.backColour;
        // The same colours as the index through the palette of another item.
        m_ctx.settingWords[1] = r.colour * 0x11111;
        m_ctx.settingWords[2] = 0x5700000 | (r.colour * 0x11111);
        text(0x10000000u);
        EXPECT_EQ(m_ctx.textColour, textColour);
        EXPECT_EQ(m_ctx.backColour, backColour);
        // The next row needs the distinct indexes again.
        m_ctx.settingWords[1] = 0x43210;
        m_ctx.settingWords[2] = 0x5700000 | 0x98765;
    }

    // Idle gives 0; a code of no row leaves the text and colours as they were.
    int32_t result = 1;
    EXPECT_EQ(text(0x20000000u, &result), "");
    EXPECT_EQ(result, 0);
    char buf[16];
    strcpy(buf, "keep");
    m_ctx.textColour = 0x1234;
    m_ctx.colourValid = 0;
    // The call still returns 1 for a code that matches no row, so a caller cannot tell from the
    // return value that the buffer was left alone.
    EXPECT_EQ(dataConv(&m_ctx, 0x00300000u, buf, int32_t(sizeof buf)), 1);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(m_ctx.textColour, 0x1234u);
    EXPECT_EQ(m_ctx.colourValid, 0u);
}
