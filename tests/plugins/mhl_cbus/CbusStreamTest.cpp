// Stream mode of the CBUS plug-in through a host stand-in's streams: the
// items of Analysis, and a report pass that ends at the items the streams hold.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Host {
    std::map<int, std::vector<int64_t>> streams;
};
HostStreamTable tableFor(Host& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void*, int32_t, int32_t) { return 1; };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        static_cast<Host*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<Host*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        const int64_t v =
            s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

TEST(CbusStream, ItemsOfAnalysisAndAReportThatEndsAtTheStreams) {
    PluginLibrary lib("VqCBUS64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto init = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(analysis && init && decodeProc && reportProc);
    // An arbitration low and a bad pulse: a few items without the encoder.
    fakehost::capture().changes = {{0, 0},        {10000000, 1}, {10000050, 0}, {10000150, 1},
                                   {10000200, 0}, {10000400, 1}, {10000450, 0}};
    fakehost::capture().tail = 10001000;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    const int32_t n = analysis(&ctx);
    ASSERT_GT(n, 1);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});

    Host host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(1, init(&ctx, &table));
    ASSERT_EQ(1, decodeProc(&ctx, &table));
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(analysed, streamed);

    // A live pass with no abort flag set still ends, at the streams' last item
    // (a hang here is the fault).
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "CBUSLIVE");
    ctx.streamWord = 1;
    fakehost::reportPieces().clear();
    EXPECT_EQ(1, reportProc(&ctx, &table));
    std::string report;
    for (const std::string& p : fakehost::reportPieces())
        report += p;
    EXPECT_NE(report.find("Clock,Header,Ctrl,SRC Packet,SINK Packet,Information"), std::string::npos)
        << report;
    lib.unload();
}

} // namespace
