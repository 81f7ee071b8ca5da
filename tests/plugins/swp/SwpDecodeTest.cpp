// Decoding SWP traffic into result codes: the encoder's cases against what it
// sent, the bit decision and the frame check, a stop, and the exports.
#include "SwpTestKit.h"
#include "plugins/swp/VkSWP.h"

using namespace swptest;

namespace {

// One encoder case to decode; the name is its key in generatedCases.
struct SwpTrafficCase {
    const char* name;
    bool s2; // S2 captured (role count 2)
};

const SwpTrafficCase kSwpTraffic[] = {
    {"good", false},         {"s1_high_start", false}, {"flipped_crc", false}, {"stuffing", false},
    {"two_frames", false},   {"window", false},        {"s2_frame", true},     {"s2_while_s1_low", true},
    {"short_frames", false}, {"forty_bytes", false},   {"inner_flag", false},
};

} // namespace

// Every item the encoder's frames should give, at its position, between the
// end marks at position 0 and at the range's end.
TEST_F(SwpPluginTest, EncoderTrafficDecodesIntoWhatWasSent) {
    for (const SwpTrafficCase& c : kSwpTraffic) {
        SCOPED_TRACE(c.name);
        useCase(c.name);
        // The assertions inside useCase return from useCase alone, so the test has to look for
        // their failure itself or it would decode the capture of the previous case.
        ASSERT_FALSE(HasFatalFailure());
        // Set for each case, since the role count would otherwise carry over from the one before.
        useS2(c.s2);
        int32_t count = -1;
        std::vector<SwpItem> got = decodeAll(&count);
        // Must hold before front, back, erase and pop_back below, which need both end marks to be
        // there.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(count, int32_t(got.size()));
        EXPECT_EQ(got.front(), (SwpItem{0, kMark}));
        EXPECT_EQ(got.back().code, kMark);
        // The tail is one past the last sample, so the closing mark sits at tail - 1.
        EXPECT_EQ(got.back().pos, fakehost::capture().tail - 1);
        // The encoder lists what it sent, without the end marks, so these go before the
        // comparison.
        got.erase(got.begin());
        got.pop_back();
        std::string why;
        EXPECT_EQ(got, generatedCases(&why).at(c.name).items);
    }
}

// S2 is read only with a role count of 2: the S2 frame's line alone gives
// nothing on S1.
TEST_F(SwpPluginTest, S2IsReadOnlyWhenItsRoleIsUsed) {
    useCase("s2_frame");
    ASSERT_FALSE(HasFatalFailure());
    useS2(false);
    const std::vector<SwpItem> got = decodeAll();
    // Two items are the end marks alone.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, kMark);
    EXPECT_EQ(got[1].code, kMark);
}

// With period m, the result is 1 when the high part is longer, 2 when the low part is, and 0 for
// no bit. High plus low must also lie near the period: for 50, sums of 36 and 65 are taken while
// 35 and 66 are refused. Equal parts, a missing part and a period of 0 give 0 as well.
TEST(SwpBits, ClassifyBitByHighLowAndPeriod) {
    struct {
        int64_t h, l, m;
        int bit;
    } const cases[] = {
        {37, 13, 50, 1}, {13, 37, 50, 2}, {25, 25, 50, 0}, {0, 50, 50, 0},  {50, 0, 50, 0},
        {30, 10, 0, 0},  {40, 25, 50, 1}, {40, 26, 50, 0}, {20, 15, 50, 0}, {16, 20, 50, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swpdec::classifyBit(c.h, c.l, c.m), c.bit) << c.h << " " << c.l << " " << c.m;
}

TEST(SwpBits, CheckCrcOverBitsAndBytes) {
    // Spreads bytes into one element per bit, highest bit first: 0x12 becomes 0,0,0,1,0,0,1,0.
    // checkCrc takes its payload length in these bits, so two bytes count as 16.
    auto bitsOf = [](std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> bits;
        for (uint8_t b : bytes)
            for (int i = 7; i >= 0; --i)
                bits.push_back((b >> i) & 1u);
        return bits;
    };
    const std::vector<uint8_t> payload = bitsOf({0x12, 0x34});
    std::vector<uint8_t> crc = bitsOf({0x13, 0xC6});
    EXPECT_TRUE(swpdec::checkCrc(payload.data(), int(payload.size()), crc.data()));
    // Element 11 is bit 4 of the checksum, so 0x13C6 turns into 0x13D6: one wrong bit must fail
    // the check.
    crc[11] ^= 1;
    EXPECT_FALSE(swpdec::checkCrc(payload.data(), int(payload.size()), crc.data()));
    // The bytewise update, started at 0 and chained, has to agree with the check over bits.
    EXPECT_EQ(swpdec::crcUpdate(swpdec::crcUpdate(0, 0x12), 0x34), 0x13C6);
    // "123456789" of the catalogue
    uint16_t c = 0;
    for (char ch : std::string("123456789"))
        c = swpdec::crcUpdate(c, uint8_t(ch));
    // The published check value of CRC-16/XMODEM, which uses polynomial 0x1021 and starts at 0.
    EXPECT_EQ(c, 0x31C3);
}

// A host stop before the walk gives no items; a capture without S1 bits none either.
TEST_F(SwpPluginTest, StopAndEmptyLinesGiveNoItems) {
    useCase("good");
    ASSERT_FALSE(HasFatalFailure());
    // Raised before the decode starts, so that not even the end marks are expected.
    m_abort = 1;
    int32_t count = -1;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
    // Cleared again, or the empty results below would come from the stop and prove nothing about
    // the lines.
    m_abort = 0;
    // A single entry at position 0 and no later change: the line stays low for all 1000 samples.
    fakehost::capture().changes = {{0, 0}};
    fakehost::capture().tail = 1000;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
    // rising edges two samples apart: no bit period
    fakehost::capture().changes = {{0, 0}, {10, 1}, {11, 0}, {12, 1}, {13, 0}, {14, 1}};
    EXPECT_TRUE(decodeAll(&count).empty());
}

TEST_F(SwpPluginTest, PluginInfoDefaultsAndChannelNames) {
    PluginInfo info;
    // The fill keeps an unwritten field from looking like a zero the plug-in set.
    memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "SWP");
    EXPECT_EQ(getPluginInfo(nullptr), 0);
    // The plug-in is expected to lack these two exports, so the fixture's pointers are null here
    // and must not be called.
    EXPECT_EQ(quickSet, nullptr);
    EXPECT_EQ(displayName, nullptr);

    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    // A leftover value, so that the 0 expected below shows the word being overwritten.
    ctx.settingWords[0] = 0x77;
    ASSERT_EQ(defaultSettings(&ctx), 1);
    EXPECT_EQ(ctx.settingsFlags, 3);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.settingWords[0], 0);
    // One hexadecimal digit per colour, the lowest first: 0x210 holds the palette indexes 0, 1 and
    // 2.
    EXPECT_EQ(ctx.settingWords[1], 0x210);
    EXPECT_EQ(ctx.dialogResult, 1);

    // Channels 3 and 5 cannot be mistaken for the role indexes 0 and 1.
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 5;
    char text[64];
    ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 S1");
    ASSERT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 S2");
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Type,Payload,CRC16,Information");
}

// The column widths stay zero until a decode finds items.
TEST_F(SwpPluginTest, ColumnWidthsAfterTheFirstDecodeWithItems) {
    PluginInfo info;
    ASSERT_EQ(getPluginInfo(&info), 1);
    // The pointer is taken once and read after both decodes, so the widths have to change in
    // place, in the array the plug-in first handed out.
    const uint32_t* widths = info.columnWidths;
    ASSERT_NE(widths, nullptr);
    // A flat line decodes to nothing, which must leave the widths at zero.
    fakehost::capture().changes = {{0, 0}};
    fakehost::capture().tail = 100;
    decodeAll();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(widths[i], 0u);
    useCase("good");
    ASSERT_FALSE(HasFatalFailure());
    decodeAll();
    const uint32_t want[5] = {50, 500, 100, 500, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(widths[i], want[i]);
}

// The item texts and colours of DataConv.
TEST_F(SwpPluginTest, DataConvTextsAndStyles) {
    m_ctx.displayRadix = 0; // hexadecimal
    // Three colour digits, lowest first: 3 for the frame marks, 4 for data and 5 for the checksum.
    // The failed checksum expects 14, which is not among them.
    m_ctx.settingWords[1] = 0x543;
    struct {
        uint32_t code;
        const char* text;
        int style;
        int colour; // palette index
    } const cases[] = {
        {0x20000112u, "Data: 12", 24, 4},  {0x01000234u, "Data: 34", 24, 4},
        {0x80000000u, "S1_SOF", 24, 3},    {0x40000000u, "S2_SOF", 24, 3},
        {0x10000000u, "EOF", 24, 3},       {0x04000113u, "CRC16: 13", 24, 5},
        {0x040000C6u, "CRC16: C6", 24, 5}, {0x04800113u, "CRC16_Err: 13", 24, 14},
        {0x08000000u, "unknown", 0, 0},    {0x02000000u, "ERROR", 0, 0},
        {0x00000042u, "unchanged", 24, 0},
    };
    // Codes without a known text still return 1 and take palette entry 0, but their colourValid is
    // 0. The text is searched for and not compared whole, so what surrounds it is left open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t r = 0;
        const std::string text = itemText(c.code, &r);
        EXPECT_EQ(r, 1);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(m_ctx.colourValid, c.style);
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
    }
}

// The stream exports decode on their own decoder into the host's streams.
TEST_F(SwpPluginTest, StreamExportsDecodeIntoTheHostStreams) {
    useCase("good");
    ASSERT_FALSE(HasFatalFailure());
    // The ordinary decode serves as the reference for the streamed one, end marks included.
    const std::vector<SwpItem> analysed = decodeAll();
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    // Stream 0 has elements of eight bytes for the positions, stream 1 of four bytes for the
    // codes; equal indexes in the two make up one item.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<SwpItem> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    // Drops the report text of the earlier decode, so the header found below has to come from
    // reportProc.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Clock,Type,Payload,CRC16,Information"), std::string::npos);
}

// Selectors past the position table (above 6) name the buffer's head and tail.
TEST_F(SwpPluginTest, RangeSelectorsPastTheTableTakeHeadAndTail) {
    useCase("good");
    ASSERT_FALSE(HasFatalFailure());
    m_ctx.settingWords[0] = 0;
    const std::vector<SwpItem> whole = decodeAll();
    // Without real items between the marks, the comparisons below would say little.
    ASSERT_GT(whole.size(), 2u);
    // The low digit selects the start and the next one the end: 0x77 puts both past the table,
    // 0xF9 uses 9 and 15, and 0x80 keeps start 0 with end 8. The result must equal the decode with
    // both selectors at 0.
    for (int32_t word : {0x77, 0xF9, 0x80}) {
        SCOPED_TRACE(word);
        m_ctx.settingWords[0] = word;
        EXPECT_EQ(decodeAll(), whole);
    }
    m_ctx.settingWords[0] = 0;
}
