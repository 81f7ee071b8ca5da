// The item texts and colours of DataConv by code, addressing mode and radix,
// and the small exports.
#include "ApmlPlugin.h"

#include "engine/plugins/PluginUtil.h"

#include <cstring>

namespace {

using apmltest::Rd;
using apmltest::RMI;
using apmltest::TSI;
using apmltest::TSIDATA;
using apmltest::Wr;

// No state of its own: the name only groups these tests, and the context and export wrappers they
// use come from the base fixture.
class ApmlTexts : public ApmlPluginTest {};

// Runs one code at a time through DataConv and checks all it leaves behind: text, return value,
// the colour-valid word and both colours.
TEST_F(ApmlTexts, TextsAndColoursByCode) {
    // Each colour nibble n holds palette index 8 + n, so the index shows the nibble.
    m_ctx.settingWords[1] = int32_t(0xEDCBA98u);
    const struct {
        // The low byte is the value shown; higher bits choose the label. For data the next byte is
        // an index counted from 0, so 0x00020755 with RMI and Rd gives "RdData8:(55)". On counts
        // 0x200, and on a PEC 0x100, adds "Invalid".
        uint32_t code;
        // Matters for addresses: 0x79 prints whole as 79 when set, while 0x78 prints shifted right
        // by one, as 3C, when clear.
        bool eightBit;
        const char* text;
        // With the setting above, 8 to 14 name the nibble used, so 13 means nibble 5. Index 15
        // lies outside that range: Unknown and Idle take their colour from no nibble.
        int palette;
        // Idle alone expects 0, yet its text and colours are still checked like the others.
        int result;
    } cases[] = {
        {0x00000000, false, "Unknown", 15, 1},
        {0x00000200, false, "Idle", 15, 0},
        {0x00001000, false, "A", 12, 1},
        {0x00002000, false, "N", 12, 1},
        {0x00080000, false, "Sr", 11, 1},
        {0x40000000, false, "S", 11, 1},
        {0x10000000, false, "Wr", 10, 1},
        {0x20000000, false, "Rd", 10, 1},
        {0x80000000u | 887, false, "P", 11, 1},
        {0xF0000000, false, "", 11, 1}, // the gap before a repeated START is no STOP
        // Addresses: 7-bit shows the address, 8-bit the wire byte.
        {0x02000078, false, "Addr:SB_RMI(3C)", 9, 1},
        {0x02000079, true, "Rd:SB_RMI(79)", 9, 1},
        {0x02000098, false, "Addr:SB_TSI(4C)", 9, 1},
        {0x02000098, true, "Wr:SB_TSI(98)", 9, 1},
        {0x0200009F, true, "Rd:SB_TSI(9F)", 9, 1},
        {0x020000A0, false, "Addr:(50)", 9, 1},
        {0x020000A3, true, "Rd:A3)", 9, 1},
        {0x020000A2, true, "Wr: A2)", 9, 1},
        // Commands by interface.
        {0x01000001 | TSI, false, "Cmd:SBTSI_x01(01)", 8, 1},
        {0x010000FF | TSI, false, "Cmd:SBTSI_xFF(FF)", 8, 1},
        {0x01000005 | TSI, false, "Cmd:(05)", 8, 1},
        {0x01000073 | RMI, false, "Cmd:Rd CPUID/Reg. Cmd Fmt.(73)", 8, 1},
        {0x01000071 | RMI, false, "Cmd:Wr Reg./Load Addr Cmd Fmt.(71)", 8, 1},
        {0x01000000 | RMI, false, "Cmd:x00 Interface Rev. Reg.(00)", 8, 1},
        {0x0100001F | RMI, false, "Cmd:x1F Alert Stat Reg.(1F)", 8, 1},
        {0x0100003C | RMI, false, "Cmd:x3C Inbound Mess Reg.(3C)", 8, 1},
        {0x01000041 | RMI, false, "Cmd:x41 RMI Core Number(41)", 8, 1},
        {0x01000042 | RMI, false, "Cmd:(42)", 8, 1},
        {0x01000001, false, "Cmd:(01)", 8, 1},
        // Counts, words and PEC: label and value, no parenthesis.
        {0x00800003, false, "ByteCount:03", 13, 1},
        {0x00800203, false, "Invalid ByteCount:03", 13, 1},
        {0x00800003 | Wr, false, "WrDataLen:03", 13, 1},
        {0x00800203 | Rd, false, "Invalid RdDataLen:03", 13, 1},
        {0x00014034, false, "Byte_L: 34", 13, 1},
        {0x00018012, false, "Byte_H: 12", 13, 1},
        {0x0400005A, false, "PEC: 5A", 13, 1},
        {0x0400015A, false, "Invalid PEC: 5A", 13, 1},
        // Data by interface and direction.
        {0x00020055, false, "Data:(55)", 14, 1},
        {0x00020101 | TSIDATA, false, "Data:CpuTempInt(01)", 14, 1},
        {0x00020355 | TSIDATA, false, "Data:Register Value(55)", 14, 1},
        {0x00020555 | TSIDATA, false, "Data:(55)", 14, 1},
        {0x00020001 | TSI, false, "Data:SBTSI_x01(01)", 14, 1},
        {0x00020355 | RMI, false, "Data Byte3(55)", 14, 1},
        {0x00020055 | RMI | Rd, false, "RdData1:(55)", 14, 1},
        {0x00020755 | RMI | Rd, false, "RdData8:(55)", 14, 1},
        {0x00020855 | RMI | Rd, false, "Status:(55)", 14, 1},
        {0x00020955 | RMI | Rd, false, "55)", 14, 1},
        {0x00020055 | RMI | Wr, false, "WrData1:(55)", 14, 1},
        {0x00020955 | RMI | Wr, false, "WrData10:(55)", 14, 1},
        {0x00020A55 | RMI | Wr, false, "55)", 14, 1},
    };
    for (const auto& c : cases) {
        // The trace prints the code in decimal, so a failure at 0x200 reads 512.
        SCOPED_TRACE(std::to_string(c.code));
        m_ctx.settingWords[2] = c.eightBit ? 1 : 0;
        // Cleared for each case so that the 24 checked below must come from this call and not from
        // the one before.
        m_ctx.colourValid = 0;
        // Neither 0 nor 1, so a result that was never stored fails the comparison.
        int32_t result = -1;
        // Has to come before the colour checks, which read what this conversion wrote into the
        // context.
        EXPECT_EQ(c.text, text(c.code, &result));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(24u, m_ctx.colourValid);
        // Expected colours go through the same palette helpers, so these two checks pin the index
        // chosen for a code, not particular colour values.
        EXPECT_EQ(vqplugin::backgroundColour(c.palette), m_ctx.backColour);
        EXPECT_EQ(vqplugin::textColour(c.palette), m_ctx.textColour);
    }
}

TEST_F(ApmlTexts, RadixAndShortBuffers) {
    // The radix applies after the address shift: 0x78 becomes 0x3C, shown as 60. Binary is padded
    // to eight digits.
    const struct {
        uint32_t radix;
        uint32_t code;
        const char* text;
    } cases[] = {
        {VQ_RADIX_DEC, 0x02000078, "Addr:SB_RMI(60)"},
        {VQ_RADIX_ASCII, 0x02000078, "Addr:SB_RMI(3C)"}, // ASCII shows hexadecimal
        {VQ_RADIX_BIN, 0x00020005, "Data:(00000101)"},
        {VQ_RADIX_DEC, 0x0400005A, "PEC: 90"},
    };
    for (const auto& c : cases) {
        m_ctx.displayRadix = c.radix;
        EXPECT_EQ(c.text, text(c.code)) << c.radix;
    }
    // The loop leaves its last radix in the context.
    m_ctx.displayRadix = VQ_RADIX_HEX;
    char small[6];
    // The filler makes a missing terminator visible: five characters fit, and the sixth byte must
    // become the zero.
    std::memset(small, 'x', sizeof small);
    // A cut text still counts as success.
    EXPECT_EQ(1, dataConv(&m_ctx, 0x01000073 | RMI, small, sizeof small));
    EXPECT_STREQ("Cmd:R", small);
    // A null buffer gives 0 even with a nonzero size.
    EXPECT_EQ(0, dataConv(&m_ctx, 0x01000073, nullptr, 10));
}

TEST_F(ApmlTexts, SmallExports) {
    PluginInfo info;
    ASSERT_EQ(1, getPluginInfo(&info));
    EXPECT_STREQ("APML", info.name);
    EXPECT_EQ(0x400000DCu, info.flags);
    EXPECT_EQ(0, getPluginInfo(nullptr));

    // A separate context, so the defaults are seen without the fixture's settings.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.dialogResult = 0;
    ASSERT_EQ(1, defaultSettings(&ctx));
    EXPECT_EQ(2, ctx.roleCount);
    EXPECT_EQ(0, ctx.roleChannels[0]);
    EXPECT_EQ(1, ctx.roleChannels[1]);
    EXPECT_EQ(0, ctx.settingWords[0]);
    // Seven colour nibbles, lowest first: commands 1, addresses 2, Wr and Rd 3, START and STOP 4,
    // acknowledge bits 5, counts 6, data 10.
    EXPECT_EQ(0xA654321, ctx.settingWords[1]);
    EXPECT_EQ(0, ctx.settingWords[2]);
    EXPECT_EQ(VQ_DIALOG_ACCEPTED, ctx.dialogResult);

    char buf[64];
    ASSERT_EQ(1, channelName(&ctx, 1, buf, sizeof buf));
    EXPECT_STREQ("1 SDA", buf);
    ASSERT_EQ(1, columns(&ctx, buf, sizeof buf));
    EXPECT_STREQ("Clock,Address,Value,Description", buf);
    // This export takes no size, so the array must be large enough for the name and its
    // terminator.
    char name[32] = {};
    ASSERT_EQ(1, displayName(name));
    EXPECT_STREQ("APML", name);
}

} // namespace
