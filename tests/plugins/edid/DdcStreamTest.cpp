// The plug-in as the host loads it: the stream-mode trio on the same bus as
// Analysis, the stream report's header, and the plug-in's records.
#include "DdcTestKit.h"

#include <map>
#include <utility>

namespace {

// Runs the tests against the built shared library instead of a decoder object: the base set-up
// prepares the bus, context and defaults, then the library is loaded, and each test looks up its
// entry points by name. A failed load is fatal in the set-up, so the test body does not run.
class DdcPluginLib : public DdcDecoderTest {
protected:
    void SetUp() override {
        DdcDecoderTest::SetUp();
        ASSERT_TRUE(m_lib.load("VqEDID64.so")) << m_lib.error();
    }
    void TearDown() override { m_lib.unload(); }
    PluginLibrary m_lib;
};

TEST_F(DdcPluginLib, StreamModeGivesTheItemsOfAnalysis) {
    I2cBus bus;
    bus.start().byte(0xA0, 0).byte(0x00, 0).start().byte(0xA1, 0).byte(0x00, 0).byte(0xFF, 1).stop();
    bus.install();
    auto analysisFn = m_lib.required<PFN_Analysis>("Analysis");
    ASSERT_NE(analysisFn, nullptr);
    // The capture's extent is set by hand, as the kit's decode() would do it, because the call
    // goes to the library's export and not to m_decoder.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysisFn(&m_ctx);
    ASSERT_GT(n, 0);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(m_lib.required<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 carries the int64_t positions (8 bytes an item), stream 1 the uint32_t codes (4
    // bytes); both sizes are known before DecodeProc runs.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(m_lib.required<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Items are paired by index up to the shorter stream, so neither is read past its end.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    // A live host sets no abort flag: the report ends at the streams' items.
    m_ctx.streamWord = 1;
    std::strcpy(m_ctx.reportName, "DDCSTREAM");
    // Emptied so that the joined text holds this report alone.
    fakehost::reportPieces().clear();
    EXPECT_EQ(m_lib.required<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string text = fakehost::joinedReport();
    EXPECT_NE(text.find("Address(h),Offset(h),EDID Register Name,EDID Data"), std::string::npos) << text;
}

TEST_F(DdcPluginLib, RecordsAndDefaults) {
    PluginInfo info{};
    ASSERT_EQ(m_lib.required<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    QuickSetInfo quick{};
    ASSERT_EQ(m_lib.required<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 2u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 10000000u);
    char name[32] = {};
    ASSERT_EQ(m_lib.required<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "DDC(EDID)");
    // A fresh context, since the fixture has already written the defaults into m_ctx.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Cleared first, so an accepted result can only come from DefaultSettings.
    ctx.dialogResult = 0;
    m_lib.required<PFN_DefaultSettings>("DefaultSettings")(&ctx);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags & 1, 1) << "settings valid";
    EXPECT_EQ(ctx.settingWords[ddc::kWordRange], 0);
    // Nibble n is slot n's palette index, lowest first: slot 5 gives 5, and the second word's low
    // nibble gives slot 8 index 8.
    EXPECT_EQ(uint32_t(ctx.settingWords[ddc::kWordColour]), 0x76543210u);
    EXPECT_EQ(uint32_t(ctx.settingWords[ddc::kWordColour2]), 0xF0000008u);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
}

} // namespace
