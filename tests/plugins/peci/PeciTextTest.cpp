// The PECI item labels: DataConv as one table over kinds, command codes and
// byte indexes, short labels, a bad FCS, idle and unknown kinds; the
// description exports and defaults.
#include "PeciCodes.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// With this flag the address row drops its label, so 0xE0000030 gives "30" and not "ADDR:30". A
// command byte keeps its name even so, as the RdIAMSR row shows.
constexpr uint32_t kShort = VQ_DISPLAY_NO_ADDRESS_PREFIX;


// Gives the tests a loaded plugin library, its DataConv entry point and a colour setting. Each
// nibble of that setting word is a palette index, lowest nibble first. Address gets 1 here, where
// DefaultSettings leaves 0, so the kinds in the table can be told apart by colour.
class PeciText : public PluginLibraryTest {
protected:
    PeciText() : PluginLibraryTest("VqPECI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone and not from this
        // one. Without this check the lookup below would go on with a library that failed to load.
        if (HasFatalFailure())
            return;
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        ASSERT_TRUE(dataConv);
        // SYNC 8, Address 1, lengths 2, FCS 3, Data 4.
        m_ctx.settingWords[1] = 0x43218;
    }
    PFN_DataConv dataConv = nullptr;
};

// The top nibble of a code selects the kind of item and the low byte is the value shown, so
// 0xE0000030 is address 0x30, or 48 in decimal. For the FCS kinds bit 8 tells good from bad:
// 0x8000015A reads "FCS:5A", while 0x8000005A reads "FCS:5A(Error)". WB and RB take the byte
// index, the command code that selects the label list, and the value. In the row WB(0, 0xC2, 0xC1)
// the list is that of 0xC2, though the byte on the bus is 0xC1.
TEST_F(PeciText, LabelsValuesAndColours) {
    struct Case {
        const char* name;
        uint32_t code, flags, radix;
        const char* text;
        int colour;
    } cases[] = {
        {"sync", 0x90000000u, 0, VQ_RADIX_HEX, "SYNC", 8},
        {"sync, short: no label, no value", 0x90000000u, kShort, VQ_RADIX_HEX, "", 8},
        {"address", 0xE0000030u, 0, VQ_RADIX_HEX, "ADDR:30", 1},
        {"address, short", 0xE0000030u, kShort, VQ_RADIX_HEX, "30", 1},
        {"address, decimal", 0xE0000030u, 0, VQ_RADIX_DEC, "ADDR:48", 1},
        {"write length", 0xD0000005u, 0, VQ_RADIX_HEX, "WrLenL:05", 2},
        {"read length, binary", 0xC0000005u, 0, VQ_RADIX_BIN, "RdLen:00000101", 2},
        {"ping FCS", 0x6000015Au, 0, VQ_RADIX_HEX, "CMD Ping and FCS:5A", 3},
        {"good write FCS", 0x8000015Au, 0, VQ_RADIX_HEX, "FCS:5A", 3},
        {"bad write FCS: palette 14", 0x8000005Au, 0, VQ_RADIX_HEX, "FCS:5A(Error)", 14},
        {"bad read FCS, short", 0x7000005Au, kShort, VQ_RADIX_HEX, "5A(Error)", 14},
        {"RdPkgConfig command byte", WB(0, 0xA1, 0xA1), 0, VQ_RADIX_HEX, "CMD RdPkgConfig(A1)", 4},
        {"RdIAMSR command byte, short: still named", WB(0, 0xB1, 0xB1), kShort, VQ_RADIX_HEX,
         "CMD RdIAMSR(B1)", 4},
        {"WrPkgConfig data", WB(5, 0xA5, 0x12), 0, VQ_RADIX_HEX, "Data:12", 4},
        {"WrPkgConfig byte 4: no label", WB(4, 0xA5, 0x12), 0, VQ_RADIX_HEX, "12", 4},
        {"RdPkgConfig index, short", WB(2, 0xA1, 0x10), kShort, VQ_RADIX_HEX, "10", 4},
        {"GetDIB command byte", WB(0, 0xF7, 0xF7), 0, VQ_RADIX_HEX, "CMD GetDIB(F7)", 4},
        {"GetTemp command byte (left open: the report's name)", WB(0, 0x01, 0x01), 0, VQ_RADIX_HEX,
         "CMD GetTemp(01)", 4},
        {"0xC1 command byte", WB(0, 0xC1, 0xC1), 0, VQ_RADIX_HEX, "CMD RdEndPointConfig(C1)", 4},
        {"0xC2 field of 0xC1", WB(0, 0xC2, 0xC1), 0, VQ_RADIX_HEX, "CMD RdEndPointConfig(C1)", 4},
        {"0xC5 command byte", WB(0, 0xC5, 0xC5), 0, VQ_RADIX_HEX, "CMD WrEndPointConfig(C5)", 4},
        {"0xC1 RSVD", WB(5, 0xC1, 0), 0, VQ_RADIX_HEX, "RSVD:00", 4},
        {"0xC1 PCI address", WB(10, 0xC1, 0xAB), 0, VQ_RADIX_HEX, "PCI Configuration Address[23:16]:AB", 4},
        {"0xC1 data", WB(15, 0xC1, 0xAB), 0, VQ_RADIX_HEX, "Data[31:24]:AB", 4},
        {"0xC1 past its labels", WB(16, 0xC1, 0xAB), 0, VQ_RADIX_HEX, "AB", 4},
        {"0xC2 address byte", WB(17, 0xC2, 0x01), 0, VQ_RADIX_HEX, "Address[7]:01", 4},
        {"0xC2 device and function", WB(8, 0xC2, 0x01), 0, VQ_RADIX_HEX, "Device[7:3] & Function[2:0]:01", 4},
        {"0xC5 register value", WB(25, 0xC5, 0x01), 0, VQ_RADIX_HEX, "Register Value[63:56]:01", 4},
        {"0xC5 segment", WB(7, 0xC5, 0x01), 0, VQ_RADIX_HEX, "Segment:01", 4},
        {"GetTemp(02) is reserved", WB(0, 0x02, 0x02), 0, VQ_RADIX_HEX, "Reserved:02", 4},
        {"RdPCIConfigLocal bytes are reserved", WB(3, 0xE1, 0x40), 0, VQ_RADIX_HEX, "Reserved:40", 4},
        {"temperature low byte", RB(0, 0x01, 0xC0), 0, VQ_RADIX_HEX, "Temp[7:0]:C0", 4},
        {"temperature high byte", RB(1, 0x01, 0xFF), 0, VQ_RADIX_HEX, "Temp[15:8]:FF", 4},
        {"RdPkgConfig completion code", RB(0, 0xA1, 0x40), 0, VQ_RADIX_HEX, "Completion Code:40", 4},
        {"RdPkgConfig data", RB(4, 0xA1, 0x40), 0, VQ_RADIX_HEX, "Data:40", 4},
        {"RdIAMSR byte 3: the value alone", RB(3, 0xB1, 0x40), 0, VQ_RADIX_HEX, "40", 4},
        {"0xC1 read data", RB(8, 0xC1, 0x40), 0, VQ_RADIX_HEX, "Data[7]:40", 4},
        {"GetDIB revision", RB(1, 0xF7, 0x40), 0, VQ_RADIX_HEX, "Revision Number:40", 4},
        {"GetDIB reserved", RB(7, 0xF7, 0x40), 0, VQ_RADIX_HEX, "Reserved:40", 4},
        {"an unlisted reply byte", RB(0, 0x61, 0x41), 0, VQ_RADIX_ASCII, "'A'", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.displayFlags = c.flags;
        m_ctx.displayRadix = c.radix;
        char text[96];
        // Filler keeps an untouched buffer from passing as empty text. The short SYNC row expects
        // "", which holds only if DataConv writes the terminator itself.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(1, dataConv(&m_ctx, c.code, text, sizeof text));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(24u, m_ctx.colourValid);
        // Palette 14 of the bad FCS rows is in no nibble of the setting word, so the error colour
        // does not depend on the user's colours.
        EXPECT_EQ(vqplugin::textColour(c.colour), m_ctx.textColour);
        EXPECT_EQ(vqplugin::backgroundColour(c.colour), m_ctx.backColour);
    }
}

// Return value 0 goes with text and colours left as they were. Kind 3 has no label either and
// keeps the text, but it returns 1 and takes palette entry 0. The two odd colours set first make
// any write to them visible.
TEST_F(PeciText, IdleLeavesTextAndColoursUnknownKindsKeepTheText) {
    char text[32] = "before";
    m_ctx.textColour = 0x123456;
    m_ctx.backColour = 0x654321;
    EXPECT_EQ(0, dataConv(&m_ctx, 0xF0000000u, text, sizeof text));
    EXPECT_STREQ("before", text);
    EXPECT_EQ(0x123456u, m_ctx.textColour);
    EXPECT_EQ(0x654321u, m_ctx.backColour);
    EXPECT_EQ(1, dataConv(&m_ctx, 0x30000012u, text, sizeof text));
    EXPECT_STREQ("before", text);
    EXPECT_EQ(vqplugin::textColour(0), m_ctx.textColour);
    // A short buffer is cut, never overrun.
    char small[6];
    memset(small, 'x', sizeof small);
    // The size passed is one less than the array. Four characters and the terminator fill the five
    // bytes, and small[5] stays as a guard that must still hold its 'x'.
    dataConv(&m_ctx, WB(0, 0xA1, 0xA1), small, 5);
    EXPECT_STREQ("CMD ", small);
    EXPECT_EQ('x', small[5]);
}

TEST_F(PeciText, DescriptionAndDefaults) {
    auto info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
    ASSERT_TRUE(info && defaults && channelName);
    unsigned char bytes[176];
    // A non-zero fill proves that the zeros expected in the head were written by the plugin and
    // were not there before.
    memset(bytes, 0x55, sizeof bytes);
    ASSERT_EQ(1, info(reinterpret_cast<PluginInfo*>(bytes)));
    // The first four bytes hold 176, the size of the buffer, low byte first. The comparison covers
    // just this head, which ends with the terminated name; the rest of the structure is not
    // checked.
    const unsigned char head[] = {176, 0, 0, 0,    0x00, 0x02, 0,    0,   0x9C, 0,   0,   0x40, 1,
                                  0,   0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'P', 'E',  'C', 'I', 0};
    EXPECT_EQ(0, memcmp(head, bytes, sizeof head));
    // Channel 6 has to show up in the label "6 PECI". It also gives DefaultSettings something to
    // reset, since role 0 must be back on channel 0 afterwards.
    m_ctx.roleChannels[0] = 6;
    char text[32];
    EXPECT_EQ(1, channelName(&m_ctx, 0, text, sizeof text));
    EXPECT_STREQ("6 PECI", text);
    // A stale value, so that the zero expected below proves DefaultSettings clears the word.
    m_ctx.settingWords[0] = 0x777;
    EXPECT_EQ(1, defaults(&m_ctx));
    EXPECT_EQ(1, m_ctx.settingsFlags);
    EXPECT_EQ(1, m_ctx.roleCount);
    EXPECT_EQ(0, m_ctx.roleChannels[0]);
    EXPECT_EQ(0, m_ctx.settingWords[0]);
    // Differs from the fixture's 0x43218 in the second nibble alone: the address colour is 0 by
    // default.
    EXPECT_EQ(0x43208, m_ctx.settingWords[1]);
    EXPECT_EQ(1, m_ctx.dialogResult);
}

} // namespace
