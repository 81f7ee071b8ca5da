// The DALI plug-in as the host loads it: identity, Analysis counts and the
// column widths, an abort, and stream mode giving the items of Analysis.
#include "DaliLine.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace dalitest;

namespace {

// Loads the built plug-in library and calls its exported functions on a generated DALI capture.
// SetUp resolves Analysis and installs a command with its answer, so each test starts from the
// same line. The stream test runs the decoder a second time through a HostStreamTable whose
// callbacks store the values in a Host, and expects the same position and code pairs that Analysis
// left in the context.
class DaliPlugin : public PluginLibraryTest {
protected:
    DaliPlugin() : PluginLibraryTest("VqDALI64.so", kRate) {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before the library is used.
        if (HasFatalFailure())
            return;
        analysis = fn<PFN_Analysis>("Analysis");
        ASSERT_TRUE(analysis);
        Line l;
        l.idle(5000).forward16(0x05, 0x90).idle(8000).backward(0xA5).idle(5000);
        l.install();
        // Comes after install(), once the fake host holds the new line.
        captureChanged();
    }
    PFN_Analysis analysis = nullptr;
};

// Collected values by stream number: 0 holds positions, 1 holds codes.
struct Host {
    std::map<int, std::vector<int64_t>> streams;
};
// The callbacks are plain function pointers and cannot capture, so they reach the Host through
// `user`; it must outlive the table.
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
    // The element's width depends on the stream: 8 bytes for positions in stream 0, 4 bytes for
    // the others. Reading a code as 64 bits would run past it.
    t.append = [](void* u, int32_t s, const void* e) {
        const int64_t v =
            s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

} // namespace

TEST_F(DaliPlugin, IdentityCountsAndWidths) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "DALI2");
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("DrawItQ"), nullptr);
    char name[32];
    ASSERT_EQ(fn<int32_t (*)(char*)>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "DALI");
    ASSERT_NE(info.columnWidths, nullptr);

    // 14 codes with the closing one: 13 items.
    EXPECT_EQ(analysis(&m_ctx), 13);
    // Read after Analysis has run, through the pointer that info received before it.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 6),
              (std::vector<uint32_t>{150, 200, 100, 550, 200, 0}));
    // The result arrays hold one entry more than the returned count: indexes 0 to 12 are the
    // items, 13 the closing one.
    EXPECT_EQ(m_ctx.resultPositions[0], 0);
    EXPECT_EQ(m_ctx.resultCodes[13], 0x40000000u);

    m_abort = 1;
    EXPECT_EQ(analysis(&m_ctx), 0);
}

TEST_F(DaliPlugin, NamesColumnsAndDefaults) {
    char text[256];
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 DATA");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Data(h),Type,Address,(CMD)Description,Information");

    // Defaults leave the flags as they are and stand as accepted settings
    // (the host keeps settings only under result 1).
    m_ctx.settingsFlags = 0x1234;
    // Odd values go in first, so the checks below show that DefaultSettings really writes the
    // result and all three words.
    m_ctx.dialogResult = 7;
    for (int i = 0; i < 3; ++i)
        m_ctx.settingWords[i] = -1;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    // The dialog's default colours, lowest nibble first: 8, 3, 5, 6, 13, 10, 8, under the valid
    // bit 28.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x18AD6538u);
    EXPECT_EQ(m_ctx.settingWords[2], 0);
    EXPECT_EQ(m_ctx.settingsFlags, 0x1234);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(DaliPlugin, StreamModeGivesTheItemsOfAnalysis) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    // ReportProc only has to be exported; it is not called here.
    ASSERT_TRUE(init && decodeProc && fn<PFN_ReportProc>("ReportProc"));
    const int32_t n = analysis(&m_ctx);
    ASSERT_GT(n, 0);
    // Copied out before the stream calls receive the same context. The loop runs to n inclusive to
    // take the closing entry too.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    Host host;
    const HostStreamTable table = tableFor(host);
    // InitProc runs before DecodeProc, and both get the same table.
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Pairs the two streams by index and stops at the shorter; the cast brings each stored code
    // back to 32 bits.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
}
