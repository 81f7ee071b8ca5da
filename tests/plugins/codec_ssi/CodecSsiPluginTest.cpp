// The codec SSI plug-in through its exports, loaded from plugin/x64 as the
// host loads it: what it tells the host, defaults, Analysis and the report,
// item texts and colours, and the stream-mode calls.
#include "CodecSsiTestKit.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/codec_ssi/VkCODEC_SSI.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"


#include <cstring>
#include <string>

namespace {

using Cells = std::vector<std::string>;

// Keeps the loaded library of the base class together with one context and its abort word, which
// the tests change freely and pass to the exports.
class CodecSsiPluginTest : public PluginLibraryTest {
protected:
    CodecSsiPluginTest() : PluginLibraryTest("VqCODEC_SSI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the set-up would carry on after a failed load.
        if (HasFatalFailure())
            return;
        ssitest::bindContext(&m_ctx, &m_abort);
    }
    // Encodes the steps and makes them the current capture; false means that the encoder could not
    // run, which callers turn into a skip.
    bool useTraffic(const QStringList& steps) {
        const ssitest::Traffic t = ssitest::encode(steps);
        if (!t.ok)
            return false;
        ssitest::install(t);
        // Bound again after the install, since SetUp bound the context while an earlier capture
        // was in place.
        ssitest::bindContext(&m_ctx, &m_abort);
        return true;
    }
    // Runs Analysis with the report callback connected and returns the rows, with the item count
    // through the pointer. The old pieces are cleared first, so an empty result means that this
    // run wrote nothing.
    std::vector<fakehost::ReportRow> analyseWithReport(int32_t* count, uint32_t displayFlags = 0) {
        m_ctx.displayFlags = displayFlags;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SSITEST");
        fakehost::reportPieces().clear();
        *count = fn<PFN_Analysis>("Analysis")(&m_ctx);
        return fakehost::takeReportRows();
    }
};

TEST_F(CodecSsiPluginTest, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // Filled with a pattern so that a field the plug-in fails to write cannot pass as a zero or as
    // an old value.
    memset(&p, 0xAB, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 2u);
    EXPECT_EQ(p.channelCount2, 2);
    EXPECT_STREQ(p.name, "CODEC_SSI");
    ASSERT_TRUE(p.columnWidths);
    // The list begins with its end mark 0, so the plug-in hands over no widths of its own.
    EXPECT_EQ(p.columnWidths[0], 0u);
    QuickSetInfo q{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1000u);
    EXPECT_EQ(q.sampleRate, 5000000ull);
    char text[64];
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(text), 1);
    EXPECT_STREQ(text, "CODEC_SSI");
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 7;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "4 Clock");
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 Data");
    char columns[128];
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, columns, sizeof columns), 1);
    // Clock comes first here, yet the report rows further down keep it apart as their time, so
    // their cells start at Rd/Wr.
    EXPECT_STREQ(columns, "Clock,Rd/Wr,Address,Data");
    // This export must stay absent; the lookup has to give null.
    EXPECT_EQ(m_lib.resolve("DrawItQ"), nullptr);
}

TEST_F(CodecSsiPluginTest, DefaultsOfTheDialog) {
    // Garbage in the words, the channels and the role count shows that DefaultSettings writes them
    // itself and does not rely on a cleared record.
    memset(m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    m_ctx.roleChannels[0] = m_ctx.roleChannels[1] = 9;
    m_ctx.settingsFlags = 0x4;
    m_ctx.roleCount = 0;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x1000000u);
    EXPECT_EQ(m_ctx.settingWords[1], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x812365u);
    EXPECT_EQ(m_ctx.settingsFlags, 0x4); // left as they are
}

TEST_F(CodecSsiPluginTest, AnalysisCountsAndTheReport) {
    // The last read is cut short after its address, to see what an unfinished transaction leaves
    // in the codes and in the report.
    if (!useTraffic({"read:1A5:3C", "write:003:55", "cut:12", "read:0F0:AA"}))
        GTEST_SKIP() << "python3 is not installed";
    int32_t n = 0;
    const std::vector<fakehost::ReportRow> rows = analyseWithReport(&n);
    // Nine codes for the read (both markers shared), five for the write, four
    // of the cut read.
    EXPECT_EQ(n, 1 + 7 + 5 + 4 + 1);
    ASSERT_TRUE(m_ctx.resultCodes);
    // The opening marker takes index 0, so the first transaction's items start at index 1.
    EXPECT_EQ(m_ctx.resultCodes[0], codec_ssi::kMarker);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (Cells{"RD", "1A5", "3C"}));
    EXPECT_EQ(rows[1].cells, (Cells{"WR", "003", "55"}));
    // The cut read's row is written at the end of the pass, with what it has.
    EXPECT_EQ(rows[2].cells, (Cells{"RD", "0F0", ""}));
    // The row carries the position of the read item, not that of the transaction's start edge,
    // which lies earlier.
    EXPECT_EQ(rows[0].time, m_ctx.resultPositions[3]); // the time of the read item
    // One colour index for each cell; the first depends on the direction, as the write row below
    // shows.
    EXPECT_EQ(rows[0].pairs,
              (std::vector<int>{codec_ssi::kColourRead, codec_ssi::kColourAddress, codec_ssi::kColourData}));
    EXPECT_EQ(rows[1].pairs[0], codec_ssi::kColourWrite);

    // Display flag 0x200: no report, the decode still counts.
    const std::vector<fakehost::ReportRow> none = analyseWithReport(&n, 0x200);
    // 1 opening marker, 7 items of the read, 5 of the write, 4 of the cut read and 1 closing
    // marker, the same 18 as with the report.
    EXPECT_EQ(n, 18);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(fakehost::reportPieces().empty());

    // The host says not to decode: 0 items, never the previous decode's.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
}

TEST_F(CodecSsiPluginTest, ItemTextsAndColours) {
    auto conv = fn<PFN_DataConv>("DataConv");
    ASSERT_TRUE(conv);
    // The colour column of the table below gives nibbles of this word: 8 for SYNC, 1 Rd, 2 Wr, 3
    // the address, 6 the turnaround and 5 the data.
    const uint32_t colours = 0x812365;
    m_ctx.settingWords[2] = int32_t(colours);
    const struct {
        uint32_t code;
        uint32_t flags;
        const char* text;
        int32_t result;
        int colour; // -1: none
    } cases[] = {
        {codec_ssi::kAddress | 0x1A5, 0, "Address:1A5", 1, 3},
        {codec_ssi::kAddress | 0x1A5, 0x400, "1A5", 1, 3},
        {codec_ssi::kData | 0x3C, 0, "Data:3C", 1, 5},
        {codec_ssi::kData | 0x3C, 0x400, "3C", 1, 5},
        {codec_ssi::kTurnaround, 0, "Z", 1, 6},
        {codec_ssi::kWrite, 0, "Wr", 1, 2},
        {codec_ssi::kRead, 0, "Rd", 1, 1},
        {codec_ssi::kSync, 0, "SYNC", 1, 8},
        {codec_ssi::kMarker, 0, "Idle", 0, -1},
        {0x10000000u, 0, "Idle", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char text[64] = {};
        // Flag 0x400 drops the label and keeps the digits, so Address:1A5 becomes 1A5.
        m_ctx.displayFlags = c.flags;
        // Neither 0 nor 24, the two values expected below, so DataConv has to write the field in
        // both branches.
        m_ctx.colourValid = 99;
        m_ctx.textColour = m_ctx.backColour = 0xABCDEF;
        EXPECT_EQ(conv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.colour < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
            // An idle item clears the valid mark and leaves the colours as they were, so a caller
            // must look at colourValid before using them.
            EXPECT_EQ(m_ctx.textColour, 0xABCDEFu);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
            // The table's number is an index; the context receives the actual colours that the
            // shared helpers give for it.
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
        }
    }
}

TEST_F(CodecSsiPluginTest, StreamCallsGiveTheItemsOfAnalysis) {
    if (!useTraffic({"write:1FF:FF", "read:0AA:55:2"}))
        GTEST_SKIP() << "python3 is not installed";
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    // 14 items: the opening marker, 5 for the write, 7 for the read and the closing marker.
    ASSERT_EQ(n, 1 + 5 + 7 + 1);
    std::vector<linetest::DecodedItem> analysed;
    // Copied before the stream calls, so the comparison does not depend on what those do to the
    // result arrays.
    for (int i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<linetest::DecodedItem> streamed;
    // Stream 0 carries the positions and stream 1 the codes. The loop stops at the shorter one,
    // and a missing entry then shows as a difference in length.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    // Live: the report pass ends at the last item the host holds (a live
    // host lends only its newest item, so the header is what can be read back).
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "SSITEST");
    fakehost::reportPieces().clear();
    // Switches the context to live for this one call; it is set back to 0 right after.
    m_ctx.streamWord = 1;
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Rd/Wr"), std::string::npos);
}

} // namespace
