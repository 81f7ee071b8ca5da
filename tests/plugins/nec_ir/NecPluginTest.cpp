// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info, defaults, channel name, Analysis with the report and the
// stream mode.
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NecPlugin, Exports) {
    PluginLibrary lib("VqNEC_IR64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto channelName = lib.fn<PFN_ChannelName>("ChannelName");
    auto initProc = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(info && defaults && analysis && channelName && initProc && decodeProc && reportProc);
    EXPECT_FALSE(lib.resolve("GetDisplayName"));

    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_STREQ(pi.name, "NEC IR");
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.channelCount2, -1);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.settingsFlags, 5);
    EXPECT_EQ(uint32_t(ctx.settingWords[nec::kWordColours]), 0x08654321u);
    EXPECT_EQ(ctx.settingWords[nec::kWordRange], 0);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    ctx.roleChannels[0] = 7;
    char name[32];
    ASSERT_EQ(channelName(&ctx, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, "7 NEC IR");
    ctx.roleChannels[0] = 0;

    // The defaults decode a frame: nine items, the closing Unknown counted.
    ASSERT_TRUE(nectest::install("low space:20000 frame:00,45"));
    ctx.sampleRate = nectest::kRate;
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "NECPLUGIN");
    fakehost::reportPieces().clear();
    EXPECT_EQ(analysis(&ctx), 9);
    EXPECT_EQ(fakehost::reportLines().size(), 2u);
    EXPECT_EQ(ctx.resultCodes[1], nec::kLeader);
    EXPECT_EQ(pi.columnWidths[0], 65u);

    // Stream mode: the items stay on the host's streams (the scan's end does
    // not take a stream's items for none). The host's streams offer their
    // last element only, so the report pass walks them and writes no row
    // of them: its header alone.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    ASSERT_EQ(host.streams[1].size(), 9u);
    EXPECT_EQ(uint32_t(host.streams[1][1]), nec::kLeader);
    EXPECT_EQ(uint32_t(host.streams[1][8]), nec::kUnknown);
    EXPECT_EQ(host.streams[0][8], fakehost::capture().tail);
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&ctx, &table), 1);
    EXPECT_EQ(fakehost::reportLines().size(), 1u);
    lib.unload();
}
