// The second-generation export adapters, through a small decoder plug-in built
// on them and loaded from plugin/x64 as the host loads it.
#include "FakeHost.h"
#include "tests/common/TestSupport.h"
#include "engine/plugins/PluginInterface.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <cstring>
#include <string>

namespace {

// Each test loads the plug-in anew, resolves its entry points by name and calls them on a host
// context that initContext ties to m_abort. The fake host keeps its wave and its report pieces
// outside the fixture, so SetUp sets both again before every test.
class Gen2Adapters : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqTestGen2Decoder64");
        // A fatal failure here ends SetUp and skips the test body, so no test calls through a
        // pointer that was never resolved.
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(m_lib.resolve("GetPluginInfo"));
        configDialog = reinterpret_cast<PFN_ConfigDialog>(m_lib.resolve("ConfigDialog"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(m_lib.resolve("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(m_lib.resolve("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(m_lib.resolve("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(m_lib.resolve("ChannelName"));
        quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(m_lib.resolve("GetQuickSetInfo"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(m_lib.resolve("GetReportColumnStr"));
        analysisCalls = reinterpret_cast<int32_t (*)()>(m_lib.resolve("TestAnalysisCalls"));
        // QLibrary::resolve gives null for a name that is not exported, so a missing entry point
        // is reported here instead of crashing in a test.
        ASSERT_TRUE(getPluginInfo && configDialog && defaultSettings && analysis && dataConv && channelName &&
                    quickSet && columns && analysisCalls);
        fakehost::squareWave(0, 4, 100); // changes at 100 .. 400, tail 500
        fakehost::initContext(&m_ctx, &m_abort);
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed load, so the state is asked first.
        if (m_lib.isLoaded())
            m_lib.unload();
    }

    QLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_ConfigDialog configDialog = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    int32_t (*analysisCalls)() = nullptr;
};

TEST_F(Gen2Adapters, PluginInfoKeepsTheCallersColumnTableAndTakesTheRoleCount) {
    PluginInfo info;
    // A fill other than zero tells bytes the plug-in cleared from bytes it never wrote.
    memset(&info, 0xAB, sizeof info);
    uint32_t table[2] = {40, 0};
    // The pointer must be set after the fill and come back unchanged, although the fields around
    // it are rewritten.
    info.columnWidths = table;
    EXPECT_EQ(getPluginInfo(&info), 2);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0xDCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 1);
    EXPECT_STREQ(info.name, "GEN2");
    EXPECT_EQ(info.columnWidths, table);
    EXPECT_EQ(info.reserved48[0], 0); // the rest zero-filled
    EXPECT_EQ(getPluginInfo(nullptr), 0);
}

TEST_F(Gen2Adapters, SettingsGoThroughTheBlockAndBack) {
    m_ctx.scopeTable = 0x1234;  // outside the block: untouched
    m_ctx.settingWords[7] = -5; // inside, left alone by the decoder
    m_ctx.dialogResult = VQ_DIALOG_CANCELLED;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    // Each colour index takes four bits and index 3 starts at bit 3 * 4 = 12, so palette 9 appears
    // as 9 << 12.
    EXPECT_EQ(m_ctx.settingWords[1], 9 << 12); // colour index 3
    EXPECT_EQ(m_ctx.settingWords[7], -5);
    EXPECT_EQ(m_ctx.scopeTable, 0x1234u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // The context still says cancelled at this point, so the accepted result can only come from
    // this call.
    configDialog(&m_ctx);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingWords[5], 77);
}

TEST_F(Gen2Adapters, AnalysisDecodesThroughTheHelpersAndWritesTheReport) {
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "GEN2TEST");
    m_abort = 1; // a stale abort from the last run is cleared
    // The return value is the number of results: one for each change, at 100, 200, 300 and 400.
    ASSERT_EQ(analysis(&m_ctx), 4);
    EXPECT_EQ(m_abort, 0);
    EXPECT_EQ(m_ctx.progress, 1000);
    ASSERT_NE(m_ctx.resultPositions, nullptr);
    EXPECT_EQ(m_ctx.resultPositions[0], 100);
    EXPECT_EQ(m_ctx.resultPositions[3], 400);
    EXPECT_EQ(m_ctx.resultCodes[0], 1u);
    EXPECT_EQ(m_ctx.resultCodes[1], 0u);
    // The host receives the report in pieces. They are joined so that the searches do not depend
    // on where the text was split.
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        all += p;
    EXPECT_NE(all.find("Level"), std::string::npos) << all;
    EXPECT_NE(all.find("Caf\xC3\xA9"), std::string::npos) << all;
    EXPECT_EQ(fakehost::reportPieces().back(), "<end>");
}

TEST_F(Gen2Adapters, AnalysisDoesNothingWhenTheStopCheckFires) {
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    m_ctx.progress = 17;
    // The counter is compared with its own earlier value, so the test does not rely on where it
    // starts.
    const int before = analysisCalls();
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(analysisCalls(), before);
    EXPECT_EQ(m_ctx.progress, 17);
}

TEST_F(Gen2Adapters, DataConvSetsOrLeavesTheItemColours) {
    char text[64];
    m_ctx.textColour = 0x111111;
    m_ctx.backColour = 0x222222;
    // Preset to a nonzero value, so that the 0 expected for the first item shows a write and not a
    // leftover.
    m_ctx.colourValid = 24;
    EXPECT_EQ(dataConv(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "LOW");
    EXPECT_EQ(m_ctx.colourValid, 0u); // palette -1: the host's preset colours stay
    EXPECT_EQ(m_ctx.textColour, 0x111111u);
    EXPECT_EQ(m_ctx.backColour, 0x222222u);

    EXPECT_EQ(dataConv(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "HIGH");
    EXPECT_EQ(m_ctx.colourValid, 24u);
    EXPECT_NE(m_ctx.backColour, 0x222222u);

    DataConvCodeList list = {3, {1, 0, 1}};
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    // With the list flag set, the 64-bit value carries the address of the list in place of a code.
    // The list must therefore live until the call returns, and the return value is its count, 3.
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 3);
    EXPECT_STREQ(text, "3 items");
}

TEST_F(Gen2Adapters, ChannelNameSeesTheRoleTable) {
    char text[32];
    m_ctx.roleChannels[1] = 6;
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "CLK 6");
}

TEST_F(Gen2Adapters, QuickSetAddsNamedValuesOnlyWhenTheHostAsks) {
    QuickSetInfo info;
    memset(&info, 0, sizeof info);
    EXPECT_EQ(quickSet(&info), 1);
    EXPECT_EQ(info.channelCount, 2u);
    EXPECT_EQ(info.level, 3u);
    EXPECT_EQ(info.sampleRate, 50000000u);
    EXPECT_EQ(info.extCount, 0u);

    memset(&info, 0, sizeof info);
    // channelCount works both ways: the host's request goes in with the preset flag, and the plain
    // count 2 comes out.
    info.channelCount = VQ_QUICKSET_PRESET | 0x12;
    EXPECT_EQ(quickSet(&info), 1);
    EXPECT_EQ(info.channelCount, 2u);
    EXPECT_EQ(info.extCount, 2u);
    EXPECT_EQ(info.extValue, 7u);
    // Building the string from exactly eight bytes compares the padding after FAST too, which a C
    // string comparison would not reach.
    EXPECT_EQ(std::string(info.extNames[0], 8), std::string("FAST\0\0\0\0", 8));
    EXPECT_EQ(std::string(info.extNames[1], 8), "VERYLONG"); // eight bytes, no terminator
    EXPECT_EQ(info.extNames[2][0], 0);
}

TEST_F(Gen2Adapters, ColumnTextStartsWithClockAndFailsCleanlyWhenTooLong) {
    char text[1024];
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Level,Note");
    char small[17]; // needs 17 with the NUL
    memset(small, 'x', sizeof small);
    // The size passed is one less than the array, so small[16] is a guard byte that must keep its
    // x.
    EXPECT_EQ(columns(&m_ctx, small, 16), 0);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[16], 'x');
}

} // namespace
