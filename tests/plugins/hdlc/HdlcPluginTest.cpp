// The HDLC plug-in through its exports, loaded from plugin/x64 as the host
// loads it: an unconfigured block decodes through the migration, and the
// stream mode fills the host's streams with the Analysis items and writes a
// report that ends at the streams' items.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/LineChanges.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// NRZI-0 at 9600 bit/s and 1 MHz after a low idle: flag, the bytes stuffed
// (least significant bit first), flag, low idle.
linetest::LineChanges hdlcPluginLine(const std::vector<uint32_t>& bytes) {
    const int64_t T = 104;
    std::vector<int> bits;
    auto flag = [&] {
        for (int i = 0; i < 8; ++i)
            bits.push_back((0x7E >> i) & 1);
    };
    flag();
    int ones = 0;
    for (uint32_t v : bytes)
        for (int i = 0; i < 8; ++i) {
            const int b = (v >> i) & 1;
            bits.push_back(b);
            ones = b ? ones + 1 : 0;
            if (ones == 5) {
                bits.push_back(0);
                ones = 0;
            }
        }
    flag();
    linetest::LineChanges line(0);
    line.hold(30 * T);
    uint64_t level = 0;
    int64_t gap = 0;
    for (int b : bits) {
        if (b == 0) {
            level ^= 1;
            line.change(gap, level, level ^ 1);
            gap = 0;
        }
        gap += T;
    }
    line.change(gap, 0, 1);
    line.hold(30 * T);
    return line;
}

TEST(HdlcPlugin, AnalysisAndStreamModeOfAnUnconfiguredBlock) {
    PluginLibrary lib("VqHDLC64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto initProc = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = lib.fn<PFN_DecodeProc>("ReportProc");
    ASSERT_TRUE(defaults && analysis && initProc && decodeProc && reportProc);

    // The FCS of 03 3F is 0xEC5B (X.25), sent low byte first.
    const linetest::LineChanges line = hdlcPluginLine({0x03, 0x3F, 0x5B, 0xEC});
    line.install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    ctx.sampleRate = 1000000;
    ctx.PositionTable[0] = uint64_t(line.tail() + 1);
    ctx.captureEnd = line.tail() + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDLCPLUGIN");
    fakehost::reportPieces().clear();
    const int32_t count = analysis(&ctx);
    ASSERT_GT(count, 0);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < count; ++i)
        analysed.push_back({int64_t(ctx.resultPositions[i + 1]), ctx.resultCodes[i]});
    std::vector<uint32_t> shown;
    for (const auto& item : analysed)
        if (hdlc::codeKind(item.second) == 4)
            shown.push_back(item.second & 0xFF);
    // Assembled first bit first: 7E, then 03 3F 5B EC bit-reversed, 7E.
    EXPECT_EQ(shown, (std::vector<uint32_t>{0x7E, 0xC0, 0xFC, 0xDA, 0x37, 0x7E}));
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(rows[0].cells.end() - 13, rows[0].cells.end()),
              (std::vector<std::string>{"7E x 1", "03", "3F", "U(11)", "", "SABM(11)", "1", "", "100", "",
                                        "5BEC", "7E", ""}));

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    ASSERT_EQ(decodeProc(&ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[1].size() && i + 1 < host.streams[0].size(); ++i)
        streamed.push_back({host.streams[0][i + 1], uint32_t(host.streams[1][i])});
    ASSERT_GE(streamed.size(), analysed.size());
    streamed.resize(analysed.size());
    EXPECT_EQ(streamed, analysed);

    // A live host's streams: the report runs to their items and returns.
    fakehost::reportPieces().clear();
    ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&ctx, &table), 1);
    ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Flag,Address,CTRL,Frame,N(S),S/C Code,P/F,N(R),R Code,Data,FCS,"
                                            "Flag End,Reserved"),
              std::string::npos);
    lib.unload();
}

} // namespace
