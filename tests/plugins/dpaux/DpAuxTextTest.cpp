// The DP AUX plug-in's host-facing texts: DataConv over modes, field kinds,
// Request/Reply and I2C bits, long and short texts and radix; the report
// columns per mode and marker; the channel names; the description exports.
#include "DpAuxPlugin.h"

#include "engine/plugins/PluginUtil.h"

#include <cstring>
#include <string>

namespace {

// The four hex digits below the marker tell the modes apart: 0 is AUX, 1 is HPD, 2 is power, and 5
// is a mode the plug-in has no entry for.
constexpr uint32_t kAux = 0x03000000, kHpd = 0x03001000, kPwr = 0x03002000, kPastList = 0x03005000;
constexpr uint32_t kShort = VQ_DISPLAY_NO_ADDRESS_PREFIX;
constexpr int kNone = -1;


// Sets a different colour for each field, one per hex digit from the lowest up, so a wrong colour
// in a result shows which setting was read by mistake.
class DpAuxText : public DpAuxPluginTest {
protected:
    void SetUp() override {
        DpAuxPluginTest::SetUp();
        // Request 2, Reply 3, CMD 4, Address 5, Data 6, Stop 7.
        m_ctx.settingWords[1] = 0x765432;
        // One sample lasts 50 ns at this rate, which is the basis of the IRQ widths expected
        // below.
        m_ctx.sampleRate = 20000000;
    }
};

TEST_F(DpAuxText, DataConvTextsColoursAndResults) {
    // The IRQ cases sit on both sides of each change of unit, which depends on the number of
    // samples: 999 x 50 ns is 49950 ns, and one sample more prints as 50.000 us. Likewise 999999
    // samples are 49999.950 us and 1000000 are 50.000 ms. Codes without a meaning return 0 with
    // the text Idle and no colours. A stored mode past the list returns 1 with an empty text and
    // palette entry 0.
    struct Case {
        const char* name;
        uint32_t option, code, flags, radix;
        const char* text;
        int result, colour; // colour: palette index, kNone for no colours
    } cases[] = {
        {"stop", kAux, 2 | REQ, 0, VQ_RADIX_HEX, "Stop", 1, 0},
        {"stop, short, palette 0 whatever the settings", kAux, 2, kShort, VQ_RADIX_HEX, "P", 1, 0},
        {"sync of a request", kAux, f(3, REQ, 0), 0, VQ_RADIX_HEX, "SYNC: Request", 1, 2},
        {"sync of a reply", kAux, f(3, 0, 0), 0, VQ_RADIX_HEX, "SYNC: Reply", 1, 3},
        {"sync, short", kAux, f(3, 0, 0), kShort, VQ_RADIX_HEX, "SYNC", 1, 3},
        {"PHY wake", kAux, f(3, REQ, 2), 0, VQ_RADIX_HEX, "AUX_PHY_WAKE Signal", 1, 2},
        {"PHY wake, short", kAux, f(3, REQ, 2), kShort, VQ_RADIX_HEX, "PHY_WAKE", 1, 2},
        {"PHY wake acknowledge", kAux, f(3, 0, 1), 0, VQ_RADIX_HEX, "AUX_PHY_WAKE_ACK Signal", 1, 3},
        {"PHY wake acknowledge, short", kAux, f(3, 0, 1), kShort, VQ_RADIX_HEX, "PHY_WAKE_ACK", 1, 3},
        {"sync end of a reply: the Reply colour", kAux, f(4, 0, 0), 0, VQ_RADIX_HEX, "SYNC End", 1, 3},
        {"sync end, short", kAux, f(4, REQ, 0), kShort, VQ_RADIX_HEX, "E", 1, 2},
        {"native write", kAux, f(6, REQ, 8), 0, VQ_RADIX_HEX, "Native Write (8)", 1, 4},
        {"native read, short", kAux, f(6, REQ, 9), kShort, VQ_RADIX_HEX, "9", 1, 4},
        {"I2C read MOT", kAux, f(6, REQ | I2C, 0x5), 0, VQ_RADIX_HEX,
         "I2C Read MOT (5)", 1, 4},
        {"I2C write status request", kAux, f(6, REQ | I2C, 0x2), 0, VQ_RADIX_HEX, "Write Status_Request (2)",
         1, 4},
        {"AUX reply", kAux, f(6, 0, 2), 0, VQ_RADIX_HEX, "AUX DEFER (2)", 1, 4},
        {"I2C reply: I2C NACK", kAux, f(6, I2C, 4), 0, VQ_RADIX_HEX, "I2C NACK (4)", 1, 4},
        {"I2C reply: I2C DEFER", kAux, f(6, I2C, 8), 0, VQ_RADIX_HEX, "I2C DEFER (8)", 1, 4},
        {"I2C reply: AUX NACK under a reserved I2C status", kAux, f(6, I2C, 13), 0, VQ_RADIX_HEX,
         "AUX NACK (D)", 1, 4},
        {"address, five hex digits", kAux, f(7, REQ, 0x00100), 0, VQ_RADIX_HEX, "Addr: 00100", 1, 5},
        {"address, short", kAux, f(7, REQ, 0x00100), kShort, VQ_RADIX_HEX, "00100: ", 1, 5},
        {"address, decimal", kAux, f(7, REQ, 0xFFFFF), 0, VQ_RADIX_DEC, "Addr: 1048575", 1, 5},
        {"length 15 reads 16", kAux, f(8, REQ, 15), 0, VQ_RADIX_HEX, "Len: 16", 1, 6},
        {"length, short", kAux, f(8, REQ, 0), kShort, VQ_RADIX_HEX, "1", 1, 6},
        {"data byte", kAux, byteItem(3, 0x41), 0, VQ_RADIX_HEX, "41", 1, 6},
        {"data byte, ASCII", kAux, byteItem(255, 0x41), 0, VQ_RADIX_ASCII, "'A'", 1, 6},
        {"idle", kAux, 1, 0, VQ_RADIX_HEX, "Idle", 0, kNone},
        {"unknown kind", kAux, 5, 0, VQ_RADIX_HEX, "Idle", 0, kNone},
        {"HPD replug", kHpd, 0xD0000000u, 0, VQ_RADIX_HEX, "Hot Plug/Replug Event", 1, 11},
        {"HPD unplug", kHpd, 0xE0000000u, kShort, VQ_RADIX_HEX, "Hot Unplug Event", 1, 6},
        {"HPD IRQ under 1000 samples: ns", kHpd, 0xF0000000u | 999, 0, VQ_RADIX_HEX,
         "HPD IRQ Event, 49950.000 ns", 1, 5},
        {"HPD IRQ of 1000 samples: us", kHpd, 0xF0000000u | 1000, 0, VQ_RADIX_HEX, "HPD IRQ Event, 50.000 us",
         1, 5},
        {"HPD IRQ under 10^6 samples: us", kHpd, 0xF0000000u | 999999, 0, VQ_RADIX_HEX,
         "HPD IRQ Event, 49999.950 us", 1, 5},
        {"HPD IRQ of 10^6 samples: ms", kHpd, 0xF0000000u | 1000000, 0, VQ_RADIX_HEX,
         "HPD IRQ Event, 50.000 ms", 1, 5},
        {"HPD other", kHpd, 0x12345678, 0, VQ_RADIX_HEX, "Idle", 0, kNone},
        {"power off", kPwr, 0xE0000000u, 0, VQ_RADIX_HEX, "POWER_OFF", 1, 6},
        {"power on", kPwr, 0xF0000000u, 0, VQ_RADIX_HEX, "POWER_ON", 1, 11},
        {"power other", kPwr, 2, 0, VQ_RADIX_HEX, "Idle", 0, kNone},
        {"a stored mode past the list: no text", kPastList, 2 | REQ, 0, VQ_RADIX_HEX, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingWords[0] = int32_t(c.option);
        m_ctx.displayFlags = c.flags;
        m_ctx.displayRadix = c.radix;
        // Neither 0 nor 24, the two values expected afterwards, so the check shows that the call
        // wrote the field in both cases.
        m_ctx.colourValid = 99;
        char text[128];
        // Filling the buffer first means a missing terminator shows up as trailing x characters in
        // the comparison.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(c.result, dataConv(&m_ctx, c.code, text, sizeof text));
        EXPECT_STREQ(c.text, text);
        if (c.colour == kNone) {
            EXPECT_EQ(0u, m_ctx.colourValid);
        } else {
            EXPECT_EQ(24u, m_ctx.colourValid);
            EXPECT_EQ(vqplugin::textColour(c.colour), m_ctx.textColour);
            EXPECT_EQ(vqplugin::backgroundColour(c.colour), m_ctx.backColour);
        }
    }
}

TEST_F(DpAuxText, DataConvTakesTheFirstCodeOfAListAndGuardsTheRate) {
    m_ctx.settingWords[0] = int32_t(kAux);
    // With this flag the code argument is not an item but the address of a code list, passed as an
    // integer. The second code is a stop, so a text built from it would read Stop and not Len: 4.
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    DataConvCodeList list{};
    list.count = 2;
    list.codes[0] = f(8, REQ, 3);
    list.codes[1] = 2;
    char text[64];
    EXPECT_EQ(1, dataConv(&m_ctx, uint64_t(uintptr_t(&list)), text, sizeof text));
    EXPECT_STREQ("Len: 4", text);
    // No sample rate: the IRQ width is not divided by it.
    m_ctx.displayFlags = 0;
    m_ctx.settingWords[0] = int32_t(kHpd);
    m_ctx.sampleRate = 0;
    EXPECT_EQ(1, dataConv(&m_ctx, 0xF0000000u | 500, text, sizeof text));
    EXPECT_STREQ("HPD IRQ Event, no sample rate", text);
    // A short buffer is cut, never overrun.
    char small[5];
    memset(small, 'x', sizeof small);
    m_ctx.settingWords[0] = int32_t(kPwr);
    dataConv(&m_ctx, 0xE0000000u, small, 4);
    EXPECT_STREQ("POW", small);
    EXPECT_EQ('x', small[4]);
}

TEST_F(DpAuxText, ReportColumnsAndChannelNames) {
    struct {
        uint32_t option;
        const char* columns;
        const char* channel;
    } rows[] = {
        {0x00000000, "Clock", "5 Aux"},
        {0x00001000, "Clock", "5 HPD"}, // marker 0: "Clock" alone whatever the mode
        {kAux, "Clock,SYNC,Command,Address(h),Len,Data(h),Description,Data rate,Error", "5 Aux"},
        {0x13000000, "Clock,SYNC,Command,Address(h),Len,Data(h),Description,Data rate,Error", "5 Aux"},
        {kHpd, "Clock,Event,Period", "5 HPD"},
        {kPwr, "Clock,State", "5 POW"},
        {kPastList, "Clock,SYNC,Command,Address(h),Len,Data(h),Description,Data rate,Error", "5 Aux"},
    };
    // The number in front of the name is the channel assigned to the role, here 5, and not the
    // role's own index.
    m_ctx.roleChannels[0] = 5;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.option);
        m_ctx.settingWords[0] = int32_t(r.option);
        char text[256];
        EXPECT_EQ(1, columns(&m_ctx, text, sizeof text));
        EXPECT_STREQ(r.columns, text);
        EXPECT_EQ(1, channelName(&m_ctx, 0, text, sizeof text));
        EXPECT_STREQ(r.channel, text);
    }
    char text[32];
    // The context still holds the last row's setting. A role index out of range gives channel 0
    // and must not be used to read the role table.
    EXPECT_EQ(1, channelName(&m_ctx, 9999, text, sizeof text));
    EXPECT_STREQ("0 Aux", text);
}

TEST_F(DpAuxText, DescriptionExportsAndDefaults) {
    unsigned char bytes[176];
    // The pattern is neither 0 nor a value expected below, so bytes the export leaves unwritten
    // fail the comparisons.
    memset(bytes, 0x55, sizeof bytes);
    ASSERT_EQ(1, getPluginInfo(reinterpret_cast<PluginInfo*>(bytes)));
    EXPECT_EQ(0, getPluginInfo(nullptr));
    const unsigned char head[] = {176, 0, 0,    0,    0x00, 0x02, 0,   0,   0x9C, 0,   0,   0x40, 1,   0,
                                  0,   0, 0xFF, 0xFF, 0xFF, 0xFF, 'D', 'P', '_',  'A', 'u', 'x',  'C', 'h',
                                  0,   0, 0,    0,    0,    0,    0,   0,   0,    0,   0,   0};
    // The first 40 bytes are compared literally, starting with the structure's own size of 176.
    // Bytes 40 to 47 are left out because they hold the column width pointer, whose value depends
    // on where the library is loaded; it is only checked for not being null. The rest must be
    // zero.
    EXPECT_EQ(0, memcmp(head, bytes, sizeof head));
    EXPECT_NE(nullptr, reinterpret_cast<PluginInfo*>(bytes)->columnWidths);
    for (int i = 48; i < 176; ++i)
        EXPECT_EQ(0, bytes[i]) << i;

    char name[32];
    EXPECT_EQ(1, displayName(name));
    EXPECT_STREQ("DP_Aux", name);
    QuickSetInfo q{};
    EXPECT_EQ(1, quickSet(&q));
    EXPECT_EQ(1u, q.channelCount);
    EXPECT_EQ(1600u, q.level);
    EXPECT_EQ(10000000u, q.sampleRate);
    EXPECT_EQ(1, drawIt(&m_ctx, nullptr, nullptr, 0, 0));
    EXPECT_EQ(1, deleteNotify(&m_ctx));

    // Both start with values other than the defaults, so the checks show that the call resets them
    // to one role on channel 0.
    m_ctx.roleCount = 4;
    m_ctx.roleChannels[0] = 7;
    EXPECT_EQ(1, defaultSettings(&m_ctx));
    EXPECT_EQ(1, m_ctx.settingsFlags);
    EXPECT_EQ(1, m_ctx.roleCount);
    EXPECT_EQ(0, m_ctx.roleChannels[0]);
    EXPECT_EQ(0x13020000u, uint32_t(m_ctx.settingWords[0]));
    // The default colours count up from 0 in the lowest digit to 5 in the sixth, in the order the
    // fixture's own setting uses.
    EXPECT_EQ(0x543210u, uint32_t(m_ctx.settingWords[1]));
    EXPECT_EQ(0x664000u, uint32_t(m_ctx.settingWords[2]));
    EXPECT_EQ(1, m_ctx.dialogResult);
}

} // namespace
