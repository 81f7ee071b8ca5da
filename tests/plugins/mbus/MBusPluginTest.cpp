// The M-Bus plug-in as the host loads it: its exports and identity, the
// defaults, channel names, columns and widths per report mode, Analysis with
// its count and progress, a stop before the decode, and stream mode through
// a host stream table.
#include "MBusLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/mbus/VkMBus.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace mbus;
using namespace mbustest;

namespace {

// Each test starts from a freshly set up context that already holds the plug-in's own defaults and
// the sample rate Lines draws at. Tests change settings in m_ctx and call the resolved exports on
// it.
class MBusPlugin : public PluginLibraryTest {
protected:
    MBusPlugin() : PluginLibraryTest("VqMBus64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lookups below would go on without a loaded library.
        if (HasFatalFailure())
            return;
        analysis = fn<PFN_Analysis>("Analysis");
        defaults = fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(analysis && defaults);
        // Cleared so that the role count of 1 checked later must come from DefaultSettings.
        m_ctx.roleCount = 0;
        ASSERT_EQ(defaults(&m_ctx), 1);
        m_ctx.sampleRate = kRate;
    }
    // A short frame and a single character on the master line.
    void drawTelegrams() {
        Lines lines;
        lines.idle(0, 1);
        lines.gap(0, 5);
        lines.bytes(0, {0x10, 0x5B, 0xFE, 0x59, 0x16});
        lines.gap(0, 10);
        lines.bytes(0, {0xE5});
        lines.install();
        // These follow install(), which works out the tail: 5 + 50 + 10 + 10 + 20 = 95 bit times
        // of 416.67 samples, rounded to 39583.
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
    }
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;
};

std::vector<uint32_t> widths(const PluginInfo& info) {
    std::vector<uint32_t> w;
    for (int i = 0; i < 9; ++i)
        w.push_back(info.columnWidths[i]);
    return w;
}

struct Host {
    std::map<int, std::vector<int64_t>> streams;
};
// The table holds a pointer to h, so h must outlive each call made with it. The lambdas capture
// nothing, as they have to convert to plain function pointers, and reach the host through their
// first argument.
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
        // The element size depends on the stream: stream 0 holds 64-bit positions, the others
        // 32-bit codes. Reading a code as 64 bits would run past it. Going through uint32_t keeps
        // a code with its top bit set positive.
        const int64_t v =
            s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

} // namespace

TEST_F(MBusPlugin, ExportsIdentityDefaultsNamesAndColumns) {
    for (const char* name : {"GetPluginInfo", "ChannelName", "ConfigDialog", "DefaultSettings", "Analysis",
                             "DataConv", "GetReportColumnStr", "InitProc", "DecodeProc", "ReportProc",
                             "SetMsgInfo", "DeleteNotify", "DrawIt"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    // A name that does resolve fails here, so adding one of these exports means changing this list
    // too.
    for (const char* name : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ"})
        EXPECT_EQ(m_lib.resolve(name), nullptr) << name;

    PluginInfo info;
    // The filler makes a field that GetPluginInfo leaves alone visible: an unwritten size would
    // read 0xABABABAB, where zeroed memory could pass for a real value.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "MBus");
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);

    EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x06543210u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]), 0x4100u);
    EXPECT_EQ(m_ctx.settingWords[kWordRate], 9600);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    char text[256];
    // Numbers other than the defaults show that the name is built from the assigned channel and
    // not from the role index. They are put back below, because the telegrams are drawn on channel
    // 0.
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 7;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 Master");
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 Slave");
    m_ctx.roleChannels[0] = 0;
    m_ctx.roleChannels[1] = 1;

    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text,
                 "Clock,Telegram Format,L Field(h),C Field(h),A Field(h),CI Field(h),User Data(h),Check "
                 "Sum(h),Information");

    // Widths follow the report mode of the decode.
    drawTelegrams();
    // info is not passed again, yet its widths are expected to change with each analysis. The
    // plug-in writes through the pointer it got from GetPluginInfo, so info has to stay alive
    // until the last call here. The sixth width goes from 200 to 400 in advanced mode.
    m_ctx.settingWords[kWordMode] = int32_t(kModeAutoRate);
    analysis(&m_ctx);
    EXPECT_EQ(widths(info), (std::vector<uint32_t>{140, 70, 100, 70, 160, 200, 120, 400, 0}));
    m_ctx.settingWords[kWordMode] = int32_t(kModeAutoRate | kModeAdvanced);
    analysis(&m_ctx);
    EXPECT_EQ(widths(info), (std::vector<uint32_t>{140, 70, 100, 70, 160, 400, 120, 400, 0}));
}

// Idle, five characters with an idle after the last, idle, the single
// character and its idle: every item counts; the progress ends at 1000.
TEST_F(MBusPlugin, AnalysisCountsItemsAndAStopBeforeItGivesZero) {
    drawTelegrams();
    m_ctx.settingWords[kWordMode] = int32_t(kModeAutoRate | uint32_t(kPolarityIdleHigh) << 18);
    // By index: 0 is the leading idle, 1 to 5 are the short frame, 6 is the idle between, 7 is E5
    // and 8 the closing idle.
    EXPECT_EQ(analysis(&m_ctx), 9);
    EXPECT_EQ(m_ctx.progress, 1000);
    EXPECT_EQ(m_ctx.resultCodes[0], kIdle);
    EXPECT_EQ(m_ctx.resultCodes[1], kMasterLine | 0x00E00010u);
    EXPECT_EQ(m_ctx.resultCodes[7], kMasterLine | 0x00F000E5u);
    // The rate word still holds the default 9600, which would give about 104 samples a bit, so a
    // value near 416 has to come from the waveform. The tolerance allows for a real bit time of
    // 416.67.
    EXPECT_NEAR(m_ctx.reserved252, 416, 1);

    // Asks for a stop at the first check. The result must then be a count of 0 and no code array,
    // not the items of the run before.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(1); };
    strcpy(m_ctx.reportName, "MBUSSTOP");
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

TEST_F(MBusPlugin, StreamModeGivesTheItemsOfAnalysisAndItsReport) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(init && decodeProc && reportProc);
    drawTelegrams();
    const int32_t n = analysis(&m_ctx);
    ASSERT_GT(n, 0);
    // The items are copied out before InitProc and DecodeProc run on the same context, so the
    // comparison does not depend on what those calls do to the result arrays.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    Host host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Position and code of an item travel in separate streams and belong together by index.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    // The report pass over the host's streams, as the live host runs it:
    // the header with the columns, and a result of 1.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "MBUSLIVE");
    m_ctx.streamWord = 1;
    // The list of pieces is shared by the whole test program, so text from an earlier report has
    // to go first.
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    std::string report;
    for (const std::string& p : fakehost::reportPieces())
        report += p;
    EXPECT_NE(report.find("||Clock,Telegram Format,"), std::string::npos) << report;
}
