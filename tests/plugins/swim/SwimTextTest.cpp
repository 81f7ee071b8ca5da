// The SWIM plug-in's item texts and colours and its information exports.
#include "SwimPlugin.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/protocols/swim/SwimRegisters.h"

#include <cstring>

using namespace swimtest;

namespace {

// Colour indexes by the default colour word: Reset 0, pulse (1Khz) 13,
// pulse (2Khz) 12, Header 6, Command 2, Data 4, Parity Error 14, NACK 8.
struct SwimTextCase {
    // The high bits tell what kind of item it is and the lowest byte carries its value: 0x80400702
    // reads WOTF(2) and 0x044007A5 reads A5.
    uint32_t code;
    const char* text;
    int colour; // palette index; -1: colours left as they were
    // What the conversion returns: 0 in the IDLE row, whose colours stay as they were, and 1 in
    // the other rows.
    int32_t result;
};

// The value can change the colour as well as the text: Parity(1) takes palette entry 11, Parity(0)
// entry 14. 0x40400710 shows its value twice, 16 in decimal and 10 in hexadecimal. The last row
// has none of the high bits used above it and still expects result 1 and entry 0.
const SwimTextCase kSwimTexts[] = {
    {0x80000u, "2KHz", 12, 1},          {0x40000u, "1.5KHz", 12, 1},       {0x20000u, "1KHz", 13, 1},
    {0x10000u, "0.75KHz", 13, 1},       {0x01000000u, "IDLE", -1, 0},      {0x80100001u, "ACK(1)", 11, 1},
    {0x04100000u, "NACK(0)", 8, 1},     {0x20200003u, "Parity(1)", 11, 1}, {0x20200000u, "Parity(0)", 14, 1},
    {0x80400001u, "ROTF(1)", 2, 1},     {0x80400702u, "WOTF(2)", 2, 1},    {0x80400000u, "SRST(0)", 2, 1},
    {0x80400005u, "Reserved(5)", 2, 1}, {0x40400710u, "16(10)", 2, 1},     {0x1040007Fu, "7F", 2, 1},
    {0x044007A5u, "A5", 4, 1},          {0x80800000u, "CMD", 6, 1},        {0x40800000u, "Length", 6, 1},
    {0x20800000u, "Address", 6, 1},     {0x08800001u, "Address", 6, 1},    {0x04800001u, "Data", 6, 1},
    {0x00000005u, "unchanged", 0, 1},
};

} // namespace

TEST_F(SwimPluginTest, DataConvTextsAndColours) {
    m_ctx.displayRadix = VQ_RADIX_DEC; // ignored: values are always hexadecimal
    for (const SwimTextCase& c : kSwimTexts) {
        SCOPED_TRACE(c.text);
        // The context outlives a row, so the colours are set again for each one; otherwise a row
        // could pass on what the row before it left behind. 99 is neither 0 nor 24, so both
        // branches below prove that colourValid was written.
        m_ctx.textColour = 0x123456;
        m_ctx.backColour = 0x654321;
        m_ctx.colourValid = 99;
        int32_t result = -1;
        EXPECT_EQ(itemText(c.code, &result), c.text);
        EXPECT_EQ(result, c.result);
        // An item without colours must clear colourValid and leave the text colour at its preset
        // value.
        if (c.colour < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
            EXPECT_EQ(m_ctx.textColour, 0x123456u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
        }
    }
}

TEST_F(SwimPluginTest, InformationExports) {
    PluginInfo info;
    // A non-zero fill makes a field the plug-in does not write show up as garbage instead of
    // passing as zero.
    std::memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 2);
    EXPECT_STREQ(info.name, "SWIM");
    ASSERT_NE(info.columnWidths, nullptr);
    // Seventeen entries with a closing 0, against fifteen titles in the column header further
    // down, so the two lists do not match index for index.
    const uint32_t widths[] = {90, 50, 40, 40, 40, 30, 30, 30, 30, 30, 30, 30, 30, 700, 80, 80, 0};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]) << i;
    EXPECT_EQ(getPluginInfo(nullptr), 0);

    QuickSetInfo q = {};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);

    char name[32] = {};
    ASSERT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "SWIM");

    char text[512] = {};
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Command,Len(Dec),A0,A1,A2,D0,D1,D2,D3,D4,D5,D6,D7,Information");

    // Channel numbers that differ from the role indexes 0 and 1 show that the name is built from
    // the context's channel and not from the role index.
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 7;
    char role[64];
    ASSERT_EQ(channelName(&m_ctx, 0, role, sizeof role), 1);
    EXPECT_STREQ(role, "3 Swim");
    ASSERT_EQ(channelName(&m_ctx, 1, role, sizeof role), 1);
    EXPECT_STREQ(role, "7 Rst");
}

// The host keeps settings under an accepted result: the dialog's defaults.
TEST_F(SwimPluginTest, DefaultSettingsAreTheDialogsDefaults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Cleared first, so that the accepted result can come from the call alone.
    ctx.dialogResult = 0;
    ASSERT_EQ(defaultSettings(&ctx), 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x10000000u);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x0DC624E8u);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 2u);
}

// The register vocabulary: which address names which register, and the
// texts of values a table does not hold.
TEST(SwimRegisters, SelectionAndValueTexts) {
    // The three parts of an address and the register number expected for it; -1 means that no
    // register answers to it.
    struct Address {
        uint32_t e, h, l;
        int reg;
    } addresses[] = {{0, 0x7F, 0x90, 16}, {0, 0x7F, 0x99, 25}, {0, 0x7F, 0xB2, 18}, {0, 0x7F, 0xFF, 31},
                     {0, 0x7F, 0x80, 33}, {0, 0x50, 0xCD, 32}, {0, 0x7F, 0x89, -1}, {0, 0x50, 0xCE, -1},
                     {1, 0x7F, 0x99, -1}, {0, 0x7E, 0x99, -1}};
    // The misses differ from hits in one part: with 0x7F, 0x99 naming register 25, changing e to 1
    // or h to 0x7E gives -1, and 0x50, 0xCE lies one past the hit at 0xCD.
    for (const Address& a : addresses)
        EXPECT_EQ(swim::selectRegister(a.e, a.h, a.l), a.reg) << a.h << " " << a.l;
    // 15 and 34 lie just outside the numbers 16 to 33 seen above. Entry 27 lies inside and exists,
    // but its first field has firstByte -1, so a non-null entry does not promise a field with
    // data.
    EXPECT_EQ(swim::registerEntry(15), nullptr);
    EXPECT_EQ(swim::registerEntry(34), nullptr);
    EXPECT_STREQ(swim::registerEntry(27)->name, "Reserved");
    EXPECT_EQ(swim::registerEntry(27)->fields[0].firstByte, -1);

    const swim::RegisterField& safeMask = swim::registerEntry(33)->fields[0];
    EXPECT_STREQ(swim::fieldText(safeMask, 1), "Internal reset sources are masked");
    EXPECT_STREQ(swim::fieldText(safeMask, 2), ""); // past the table
    EXPECT_STREQ(swim::fieldText(safeMask, -1), "");
    const uint8_t data[2] = {0xA0, 0x00};
    EXPECT_EQ(swim::fieldValue(safeMask, data, 2), 1);
    EXPECT_EQ(swim::fieldValue(safeMask, data, 0), 0); // no data: the value 0
    // A copy, because safeMask refers to the register table's own field and the edits below must
    // not reach it.
    swim::RegisterField wide = safeMask;
    wide.lastByte = 1;
    wide.high = 31;
    wide.low = 0;
    // The first byte is the high one: 0xA0 and 0x00 give 0xA000. A bit range up to 31 is wider
    // than the two bytes and still yields just their sixteen bits, while a low bit of -1 makes the
    // value -1.
    EXPECT_EQ(swim::fieldValue(wide, data, 2), 0xA000);
    wide.low = -1;
    EXPECT_EQ(swim::fieldValue(wide, data, 2), -1);
    EXPECT_STREQ(swim::commandName(7), "Reserved");
}
