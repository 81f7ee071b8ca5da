// The QSPI plug-in as the host loads it: identity, quick set-up and widths
// before and after a decode, defaults, Analysis on a quad-SPI transaction,
// a failed decode, and stream mode through a host stand-in's streams.
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cstring>
#include <map>

namespace qspi {
namespace {

using qspitest::Items;
using qspitest::Traffic;

class QspiPlugin : public PluginLibraryTest {
protected:
    QspiPlugin() : PluginLibraryTest("VqQSPI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so without this
        // check the set-up would go on to call exports of a library that may not have loaded.
        if (HasFatalFailure())
            return;
        // One 0xEB read: command, three address bytes, two data bytes on four lines.
        Traffic t;
        t.cs(true);
        // CS goes active at 4 and the first sampling edge comes 8 samples later, so the command is
        // expected at 12.
        m_want = {{0, 0xF0000000u}, {t.byteOnOne(0xEB, false), 0xD00000EBu}};
        for (uint32_t a : {0x00u, 0x10u, 0x00u})
            m_want.push_back({t.byteOnLines(a, 4, false), 0xC0000000u | a});
        for (uint32_t d : {0x41u, 0x42u})
            m_want.push_back({t.byteOnLines(d, 4, false), 0xE0000000u | d});
        t.cs(false);
        m_want.push_back({t.now(), 0xF0000000u});
        t.install();
        // install() has just set the tail, so the closing marker cannot be added earlier: CS goes
        // inactive at 224 and the tail lies 40 further on, at 264.
        m_want.push_back({fakehost::capture().tail, 0xF0000000u});
        captureChanged();
        m_ctx.roleCount = 0;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
        // The width code starts at bit 4, and 0x1220 already carries code 2 there, so the word
        // stays 0x1220.
        m_ctx.settingWords[1] = 0x1220 | 2 << 4; // four lines
    }
    // n is the result of Analysis, which leaves the closing marker out, so the items 0 to n are
    // read: n = 8 gives nine of them.
    Items published(int32_t n) const {
        Items out;
        for (int32_t i = 0; i <= n; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    Items m_want;
};

TEST_F(QspiPlugin, IdentityQuickSetAndWidths) {
    PluginInfo info;
    // With this fill pattern, a checked field that the call leaves unwritten cannot pass as a
    // zero.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 10u);
    EXPECT_EQ(info.channelCount2, 10);
    EXPECT_STREQ(info.name, "QSPI");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(info.columnWidths[0], 0u) << "no widths before a decode with items";
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);

    QuickSetInfo q = {};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 10u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 2000000000u);
    char name[32] = {};
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "QSPI");
    for (const char* e : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                          "ReportProc", "ChannelName", "DataConv", "GetReportColumnStr", "Analysis"})
        EXPECT_NE(fn<void*>(e), nullptr) << e;

    // A decode that fails leaves the widths alone; one with items installs them.
    m_ctx.roleChannels[3] = 99;
    EXPECT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
    EXPECT_EQ(info.columnWidths[0], 0u);
    m_ctx.roleChannels[3] = 3;
    ASSERT_GT(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
    // Command, Address, eight data columns, ASCII, Information and the closing 0. The table is
    // read through the pointer fetched before the decode, so Analysis has to update it in place.
    const std::vector<uint32_t> widths = {100, 100, 40, 40, 40, 40, 40, 40, 40, 40, 120, 150, 0};
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + widths.size()), widths);
}

TEST_F(QspiPlugin, AnalysisPublishesTheItemsAndCountsAllButTheClosingMarker) {
    m_ctx.sampleRate = 2000000000; // the quick set-up's rate, at the defaults' bus
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, int32_t(m_want.size()) - 1);
    EXPECT_EQ(published(n), m_want);
    // CS, CLK and the four data lines in use make six roles.
    EXPECT_EQ(m_ctx.roleCount, 6);
    char text[16];
    // Without the code-list flag DataConv takes its value as one code, not as the address of a
    // group.
    m_ctx.displayFlags = 0;
    EXPECT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[1], text, sizeof text), 1);
    EXPECT_STREQ(text, "EB");
    EXPECT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "1 CLK");
    EXPECT_EQ(fn<PFN_Analysis>("Analysis")(nullptr), 0);

    // The stop check refuses: no items.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
}

TEST_F(QspiPlugin, StreamModeGivesTheItemsOfAnalysis) {
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GT(n, 0);
    const Items analysed = published(n);

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    EXPECT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, nullptr), 0);
    EXPECT_EQ(fn<PFN_InitProc>("InitProc")(nullptr, &table), 0);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 carries positions of 8 bytes and stream 1 codes of 4 bytes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    Items streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    EXPECT_EQ(fn<PFN_DecodeProc>("DecodeProc")(nullptr, &table), 0);
    // An aborted decode answers 0 though its opening marker went out.
    host.streams.clear();
    m_abort = 1;
    EXPECT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 0);
    EXPECT_EQ(host.streams[1], (std::vector<int64_t>{int64_t(0xF0000000u)}));
    m_abort = 0;
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, nullptr), 0);
}

} // namespace
} // namespace qspi
