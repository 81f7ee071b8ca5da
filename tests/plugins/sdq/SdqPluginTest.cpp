// The SDQ plug-in through its exports, loaded from plugin/x64 as the host
// loads it: what it tells the host, its defaults, item texts and colours,
// column texts and widths, and the stream-mode calls.
#include "SdqTestKit.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"


namespace {

using sdqtest::Traffic;
using namespace sdq;

// Every test reaches the plug-in through its exported functions, looked up by name with fn<>(),
// and works on the fixture's m_ctx as the host's record. The tests that decode install a written
// line first, then call captureChanged(), then Analysis.
class SdqPluginTest : public PluginLibraryTest {
protected:
    // The traffic lines in these tests are built with the same 100000000, so a change to one needs
    // a change to the other.
    SdqPluginTest() : PluginLibraryTest("VqSDQ64.so", 100000000) {}
};

TEST_F(SdqPluginTest, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // The record is filled with 0xAB first, so a field the plug-in fails to write reads as garbage
    // instead of passing as a plausible zero.
    memset(&p, 0xAB, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 1u);
    EXPECT_EQ(p.channelCount2, 1);
    EXPECT_STREQ(p.name, "SDQ");
    ASSERT_TRUE(p.columnWidths);
    for (int i = 0; i < kWidthSlots; ++i)
        EXPECT_EQ(p.columnWidths[i], 0u) << "no widths before a decode";

    QuickSetInfo q{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1400u);
    EXPECT_EQ(q.sampleRate, 2000000000ull);
    char name[32];
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "SDQ");
    // The name is built from the channel assigned to the role, not from the role's index: role 0
    // on channel 3 reads "3 SDQ".
    m_ctx.roleChannels[0] = 3;
    char text[64];
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 SDQ");
    // These two names must stay unexported, and a lookup of either gives null.
    EXPECT_EQ(m_lib.resolve("SearchPattern"), nullptr);
    EXPECT_EQ(m_lib.resolve("DrawItQ"), nullptr);
    // A host without widgets gets the dialog cancelled: the settings stay as they are.
    m_ctx.dialogResult = 0;
    fn<PFN_ConfigDialog>("ConfigDialog")(&m_ctx);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

TEST_F(SdqPluginTest, DefaultsAndColumnTexts) {
    // Every field starts at a value that differs from its default, so the checks below prove a
    // write. The flags byte is the exception and must come through unchanged.
    m_ctx.settingsFlags = 0x40;
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleCount = 0;
    for (int w = 0; w < 3; ++w)
        m_ctx.settingWords[w] = -1;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0x40) << "the flags byte is the dialog's";
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingWords[kWordMode], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordUnused], 0);
    // The colour word holds one palette index per nibble. From the lowest up, 0xEB1052 gives 2 for
    // commands, 5 for data, 0 for reset, 1 for presence, 11 for a CRC and 14 for a CRC error,
    // which are the palette numbers in the item table of the next test.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0xEB1052u);

    auto columns = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    char text[256];
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Cmd(h),D0,D1,D2,D3,D4,D5,D6,D7,CRC");
    // The model number sits in the mode word from bit 12 up, and the column texts follow it at the
    // next call without a decode in between.
    m_ctx.settingWords[kWordMode] = int32_t(sdqtest::kModelBQ2025);
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Cmd(h),Length,Data(h),ASCII");
}

TEST_F(SdqPluginTest, ItemTextsAndColours) {
    auto dataConv = fn<PFN_DataConv>("DataConv");
    ASSERT_TRUE(dataConv);
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    const uint32_t b2025 = sdqtest::kModelBQ2025;
    struct Row {
        uint32_t mode, code;
        const char* text; // null: nothing shown
        int palette;      // of the default colour word 0xEB1052
    };
    // byteCode() takes the byte count of the transaction, the index of the byte and its value.
    // Index 0 reads as the command even when it is also the last byte, as in byteCode(1, 0, 0xCC),
    // while index 2 of 3 is the CRC. In the BQ2025 rows, tags FE and EE share one colour and FF
    // and EF the other, so data is coloured like its command.
    const Row rows[] = {
        {0, kPresence, "PRESENCE", 1},
        {0, kReset, "Reset", 0},
        {0, byteCode(3, 0, 0x33), "CMD: 33", 2},
        {0, byteCode(3, 1, 0x12), "DAT: 12", 5},
        {0, byteCode(3, 2, 0x8C), "CRC: 8C", 11},
        {0, byteCode(3, 2, 0x8C) & ~kCrcValid, "CRC ERR: 8C", 14},
        {0, byteCode(1, 0, 0xCC), "CMD: CC", 2},
        {sdqtest::kModelBQ2026, byteCode(2, 1, 0x5A), "CRC: 5A", 11},
        {0, kIdle, nullptr, 0},
        {b2025, 0xFE0000A5u, "C: A5", 5}, // tag E: the CMD_1 colour
        {b2025, 0xFF0000F0u, "C: F0", 2},
        {b2025, 0xEE000001u, "01", 5},
        {b2025, 0xEF0000FFu, "FF", 2},
        {b2025 | kBitDisplay, kBit + 1, "1", 2},
        {b2025 | kBitDisplay, kBit, "0", 2},
        {b2025, kEndMarker, nullptr, 0},
        {b2025, kIdle, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text ? r.text : "none");
        m_ctx.settingWords[kWordMode] = int32_t(r.mode);
        // The colour fields are reset for each row, so that what the previous row left behind
        // cannot satisfy the checks.
        m_ctx.colourValid = 0;
        m_ctx.backColour = m_ctx.textColour = 0x123456;
        char text[32] = "untouched";
        const int32_t shown = dataConv(&m_ctx, r.code, text, sizeof text);
        // This stands before the branch on purpose: colourValid is 24 even for an item that shows
        // no text.
        EXPECT_EQ(m_ctx.colourValid, 24u);
        if (!r.text) {
            EXPECT_EQ(shown, 0);
            EXPECT_STREQ(text, "untouched");
            continue;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(r.palette));
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(r.palette));
    }
    // A null context must be answered with 0, here together with a null buffer of size 0.
    EXPECT_EQ(dataConv(nullptr, kReset, nullptr, 0), 0);
}

// Each decode with items writes its model's widths over the head of the
// table and leaves the rest; a decode of nothing leaves it all.
TEST_F(SdqPluginTest, WidthTableFollowsTheModel) {
    // One capture serves both decodes: the reset and tx part is for mode 0, the cmd part for the
    // BQ2025 model.
    const Traffic t =
        sdqtest::line(100000000, {"high:200", "reset", "tx:33,12", "high:1000", "cmd:F0,01", "high:100"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    sdqtest::install(t);
    captureChanged();
    auto analysis = fn<PFN_Analysis>("Analysis");
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    PluginInfo p;
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&p);
    // The pointer is taken once, before any decode, and read after both. The plug-in therefore has
    // to refill the same table in place, since a host may hold on to the address.
    const uint32_t* w = p.columnWidths;
    EXPECT_GT(analysis(&m_ctx), 0);
    // Ten slots are written: 150, eight times 50, and 150. The last two keep their zeros.
    EXPECT_EQ(std::vector<uint32_t>(w, w + 12),
              (std::vector<uint32_t>{150, 50, 50, 50, 50, 50, 50, 50, 50, 150, 0, 0}));
    m_ctx.settingWords[kWordMode] = int32_t(sdqtest::kModelBQ2025);
    // Cleared here because Analysis has to set it back to 1 by itself.
    m_ctx.roleCount = 0;
    EXPECT_GT(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    // Only the first five slots are new, the fifth being a written 0. Slots 5 to 9 still hold 50,
    // 50, 50, 50, 150 from the first decode, so this expectation depends on the order of the two
    // decodes.
    EXPECT_EQ(std::vector<uint32_t>(w, w + 12),
              (std::vector<uint32_t>{70, 70, 600, 250, 0, 50, 50, 50, 50, 150, 0, 0}));
}

TEST_F(SdqPluginTest, StreamCallsGiveTheItemsOfAnalysis) {
    const Traffic t = sdqtest::line(100000000, {"high:200", "reset", "tx:33,12,8C", "high:1000"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    sdqtest::install(t);
    captureChanged();
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 7);
    std::vector<sdqtest::Item> analysed;
    // The loop runs to n inclusive: entry n lies after the seven counted items and closes the last
    // of them, and the streams must deliver it too.
    for (int i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 has elements of 8 bytes for the positions, stream 1 elements of 4 bytes for the
    // codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<sdqtest::Item> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.reportTextCallback = fakehost::reportText;
    // The report pieces are shared by everything that uses the fake host, so they are emptied
    // first, or text from an earlier report could satisfy the search below.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Cmd(h)"), std::string::npos);
}

} // namespace
