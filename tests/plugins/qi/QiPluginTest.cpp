// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info (and a null record refused), quick set-up, defaults, Analysis
// with its report, and the stream mode on a fake host's streams.
#include "QiKit.h"
#include "plugins/qi/VkQi.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(QiPlugin, Exports) {
    PluginLibrary lib("VqQi64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto quickSet = lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto channelName = lib.fn<PFN_ChannelName>("ChannelName");
    auto columns = lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_TRUE(info && quickSet && defaults && analysis && channelName && columns);

    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    // Filled with a pattern first, so that a field the plug-in leaves alone cannot pass for a
    // zero; the 0 expected in reserved48[127] has to be written by the call.
    memset(&pi, 0x5A, sizeof pi);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x400000DCu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "QI");
    ASSERT_NE(pi.columnWidths, nullptr);
    EXPECT_EQ(pi.columnWidths[0], 200u);
    EXPECT_EQ(pi.reserved48[127], 0);

    QuickSetInfo q{};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 10000000u);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[qi::kWordColours]), qi::kDefaultColours);
    char name[64];
    ASSERT_EQ(channelName(&ctx, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, " CH 0 QI");
    // The limit passed is 10, not the 64 of the buffer: "clock" fits, while "clock,Header(h)"
    // would need 16 bytes with its terminator.
    ASSERT_EQ(columns(&ctx, name, 10), 1);
    EXPECT_STREQ(name, "clock");

    // At the quick set-up's rate: 15 pairs, the lone closing code, a row.
    ASSERT_TRUE(qitest::install("rate:10000000 idle:1000 packet:01,80"));
    // The context was built before this capture existed, so its rate and its end are set by hand.
    // The rate has to match the rate token above; at the kit's usual 1000000 each bit would look
    // ten times too long.
    ctx.sampleRate = 10000000;
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "QIPLUGIN");
    fakehost::reportPieces().clear();
    // Two codes a pair and one more: 15 * 2 + 1 = 31, which puts the closing code at index 30.
    EXPECT_EQ(analysis(&ctx), 31);
    EXPECT_EQ(ctx.progress, 1000);
    ASSERT_NE(ctx.resultCodes, nullptr);
    EXPECT_EQ(ctx.resultCodes[30], uint32_t(qi::kIdle));
    const std::vector<std::string> lines = fakehost::reportLines();
    // The column header and one packet row. The checksum in that row is the XOR of header and
    // message, 0x01 ^ 0x80 = 0x81.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"Signal Strength (01)\",\"80\",\"81\""), std::string::npos) << lines[1];
    lib.unload();
}

// Stream mode: positions on stream 0, codes on stream 1, the histogram from
// the first 100 changes; the report reads through the bound arrays and ends
// at the last item the streams hold.
TEST(QiPlugin, StreamMode) {
    PluginLibrary lib("VqQi64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto initProc = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = lib.fn<PFN_DecodeProc>("ReportProc");
    ASSERT_TRUE(initProc && decodeProc && reportProc);
    ASSERT_TRUE(qitest::install("idle:1000 packet:01,80 idle:2000 packet:51,C8,00,83,2B,00"));
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    qitest::initQiContext(&ctx, &abortWord);
    ctx.streamWord = 1;
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    // Element sizes in bytes that InitProc asks for: 8 for a position, 4 for a code.
    EXPECT_EQ(host.sizes[0], 8);
    EXPECT_EQ(host.sizes[1], 4);
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    // A decode of the same capture into arrays is the yardstick: the test shows that both modes
    // agree item by item, not what the items should be.
    const std::vector<qitest::Item> direct = qitest::decodeCapture();
    // Both streams must have the full length before the loop indexes them; position i and code i
    // belong to one item.
    ASSERT_EQ(host.streams[1].size(), direct.size());
    ASSERT_EQ(host.streams[0].size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(uint32_t(host.streams[1][i]), direct[i].code) << i;
        EXPECT_EQ(host.streams[0][i], direct[i].pos) << i;
    }
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "QISTREAM");
    // The pieces gather in a store that other tests of the program use too, so earlier report text
    // has to go before the callback runs.
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&ctx, &table), 1);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Clock,Header(h),Message(h),CheckSum(h),Error"), std::string::npos);
    lib.unload();
}
