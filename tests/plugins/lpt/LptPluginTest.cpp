// The printer port plug-in as the host loads it: identity and exports,
// defaults, columns, and stream mode over a fake host's two streams.
#include "LptLines.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the printer port library through its resolved exports, with one context, m_ctx, carrying
// settings and results between calls. The fixture loads the library and runs DefaultSettings
// before each test body, so both tests start from the plug-in's own defaults. The stream test
// first decodes two bus cycles through Analysis, then sends the same context through InitProc and
// DecodeProc and expects identical items. ReportProc comes last.
class LptPlugin : public PluginLibraryTest {
protected:
    LptPlugin() : PluginLibraryTest("VqLPT64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the next line would still run after a failed set-up.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
};

TEST_F(LptPlugin, IdentityDefaultsAndColumns) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 14u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "LPT");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(info.columnWidths[0], 80u);
    EXPECT_EQ(info.columnWidths[2], 40u);
    EXPECT_EQ(info.columnWidths[18], 130u);
    EXPECT_EQ(info.columnWidths[19], 0u);
    // A null record has to be answered with 0, not written to.
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    EXPECT_EQ(m_lib.resolve("GetDisplayName"), nullptr);
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    for (const char* name : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                             "ReportProc", "ChannelName", "DataConv", "GetReportColumnStr"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;

    // These values come from the DefaultSettings call in SetUp. Role k starts on channel k for
    // roles 0 to 11, although the identity record above gives 14 roles.
    EXPECT_EQ(m_ctx.roleCount, 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(m_ctx.roleChannels[k], k);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(m_ctx.settingWords[1], 0x3210);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    char text[256];
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,R/W,Addr/Data,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII");
    m_ctx.settingWords[0] = 1 << 12; // the address-table report lists them too
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_NE(std::string(text).find("ASCII"), std::string::npos);
}

TEST_F(LptPlugin, StreamModeFillsTheHostsStreams) {
    lpttest::EppLines lines;
    lines.cycle(lpttest::kAddressStrobeLine, true, 0x10);
    lines.cycle(lpttest::kDataStrobeLine, true, 0x41);
    lines.install();
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    // Fatal on a mismatch because n bounds the reads from the two result arrays below.
    ASSERT_EQ(n, 4);
    // Copied out before the stream calls receive the same m_ctx, so the later comparison does not
    // depend on the result arrays staying unchanged.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 takes 8-byte elements and stream 1 takes 4-byte ones, the sizes of the int64_t
    // position and the uint32_t code paired below.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    // Equal vectors mean the same four pairs in the same order.
    EXPECT_EQ(streamed, analysed);

    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "LPTSTREAM");
    // The piece list is reached through a free function and outlives a single test, so it is
    // emptied before the report is joined and searched.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    EXPECT_NE(fakehost::joinedReport().find("R/W,Addr/Data"), std::string::npos);
}

} // namespace
