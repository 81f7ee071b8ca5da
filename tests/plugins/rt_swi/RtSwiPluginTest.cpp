// The RT_SWI plug-in through its exports, loaded from plugin/x64 as the host
// loads it: what it tells the host, its defaults, names and columns, its
// Analysis with the width table, and the stream-mode calls.
#include "RtSwiTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <cstring>

using namespace rtswitest;
using namespace rt_swi;

namespace {

// Calls go through function pointers looked up by export name, as a host would make them, while
// the input still comes from the fake host's installed line. A test prepares the context, calls
// the export and reads the results from the context or from the collected report.
class RtSwiPlugin : public PluginLibraryTest {
protected:
    RtSwiPlugin() : PluginLibraryTest("VqRT_SWI64.so") {}
    // Called before each new analysis rather than once per test, so that results and callbacks of
    // an earlier run do not remain in the context.
    void context() { initRtSwiContext(&m_ctx, &m_abort); }
};

} // namespace

TEST_F(RtSwiPlugin, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // Filled with a non-zero pattern, so a field the plug-in failed to write would not pass by
    // chance.
    memset(&p, 0xAB, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 1u);
    EXPECT_EQ(p.channelCount2, 1);
    EXPECT_STREQ(p.name, "RT_SWI");
    ASSERT_TRUE(p.columnWidths);
    // The upper bound is included: the table has one entry more than there are columns, and that
    // last one stays 0 after a decode too.
    for (int i = 0; i <= kColumnCount; ++i)
        EXPECT_EQ(p.columnWidths[i], 0u) << "no widths before a decode";
    char name[32];
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "RT_SWI");
    // A null pointer here means that the library has no export of that name.
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("SearchPattern"), nullptr);
    EXPECT_EQ(fn<void*>("DrawItQ"), nullptr);
    EXPECT_TRUE(fn<void*>("DeleteNotify") && fn<void*>("DrawIt") && fn<void*>("SetMsgInfo"));

    context();
    m_ctx.roleChannels[0] = 5;
    // Channel 9 is a decoy: the name asked for role 3 still shows channel 5 of role 0.
    m_ctx.roleChannels[3] = 9;
    char text[160];
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 DATA");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,C1,C2,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15");
}

TEST_F(RtSwiPlugin, DefaultsWriteTheirWords) {
    context();
    m_ctx.roleChannels[0] = 7;
    // The role count and the words start from wrong values, so the expected ones can only come
    // from the call.
    m_ctx.roleCount = 0;
    for (int i = 0; i < 3; ++i)
        m_ctx.settingWords[i] = -1;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x10000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x35A9u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x40000000u);
}

TEST_F(RtSwiPlugin, AnalysisCountsCodesAndFillsTheWidths) {
    auto analysis = fn<PFN_Analysis>("Analysis");
    ASSERT_TRUE(analysis);
    // A range without a change: two positions, one idle code, a report of
    // its header only.
    Line quiet;
    // 500 samples and the tail of 10 give the end position 510.
    quiet.high(500);
    quiet.install();
    context();
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "RTSWI");
    fakehost::reportPieces().clear();
    ASSERT_EQ(analysis(&m_ctx), 1);
    ASSERT_TRUE(m_ctx.resultCodes && m_ctx.resultPositions);
    EXPECT_EQ(m_ctx.resultCodes[0], kIdle);
    EXPECT_EQ(m_ctx.resultPositions[0], 0);
    EXPECT_EQ(m_ctx.resultPositions[1], 510);
    EXPECT_FALSE(fakehost::reportLines().empty());
    EXPECT_TRUE(fakehost::takeReportRows().empty());
    PluginInfo p;
    // Asked again because the widths are filled by the analysis; the same table held zeros before
    // a decode.
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&p);
    for (int i = 0; i < kColumnCount; ++i)
        EXPECT_EQ(p.columnWidths[i], 50u);
    EXPECT_EQ(p.columnWidths[kColumnCount], 0u);

    // A frame: the count of codes, its row in the report.
    Line line;
    line.slowBreak().byte(0x12).high(100).byte(0x34).high(100).byte(0x56).high(2000);
    line.install();
    // A fresh context loses the report callback and name, so both are set again before the second
    // analysis.
    context();
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "RTSWI");
    fakehost::reportPieces().clear();
    // idle, break, recovery, three bytes, stop, closing idle
    ASSERT_EQ(analysis(&m_ctx), 8);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 1u);
    // The row carries the start of the third byte, the first data byte, not that of the break or
    // of C1.
    EXPECT_EQ(rows[0].time, line.starts[2]);
    EXPECT_EQ(rows[0].cells[0] + rows[0].cells[1] + rows[0].cells[2], "123456");
    char text[32];
    // Codes 0 to 2 are idle, break and recovery, and 3 is C1, so index 4 is the second byte, 0x34.
    const uint32_t c2 = m_ctx.resultCodes[4];
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, c2, text, sizeof text), 1);
    EXPECT_STREQ(text, "C2= 34");
}

// Analysis serves as the reference: its arrays are copied first, then the same line goes through
// the stream calls in the order init, decode, report.
TEST_F(RtSwiPlugin, StreamModeGivesTheItemsOfAnalysis) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(init && decodeProc && reportProc);
    Line line;
    line.slowBreak().byte(0xA5).high(100).byte(0x5A).high(2000);
    line.install();
    context();
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GT(n, 0);
    // One position more than there are codes, since item i reaches from position i to position i +
    // 1.
    std::vector<int64_t> positions(m_ctx.resultPositions, m_ctx.resultPositions + n + 1);
    // Widened to 64 bits to compare directly with the host's stream of codes.
    std::vector<int64_t> codes;
    for (int32_t i = 0; i < n; ++i)
        codes.push_back(m_ctx.resultCodes[i]);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.streams[0], positions);
    EXPECT_EQ(host.streams[1], codes);
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
}
