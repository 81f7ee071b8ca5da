// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info, defaults, Analysis with the report and the stream mode.
#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CecPlugin, Exports) {
    PluginLibrary lib("VqCEC64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto channelName = lib.fn<PFN_ChannelName>("ChannelName");
    auto initProc = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    // The pointers are called without further checks below, so a missing export has to stop the
    // test here.
    ASSERT_TRUE(info && defaults && analysis && channelName && initProc && decodeProc);

    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_STREQ(pi.name, "HDMI-CEC");
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.channelCount2, -1);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.settingWords[cec::kWordFormat], 0x228530);
    EXPECT_EQ(ctx.settingsFlags, 1);
    // A channel other than 0 shows that the name follows the stored role and not the role's index.
    ctx.roleChannels[0] = 3;
    char name[32];
    ASSERT_EQ(channelName(&ctx, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, " CH 3 Data");
    // Back to channel 0, where install puts the encoded signal; on channel 3 the decode below
    // would miss it.
    ctx.roleChannels[0] = 0;

    // The defaults decode two frames: 17 items and the terminator.
    ASSERT_TRUE(cectest::install("idle:1000 frame:40,04 idle:2000 frame:04,8F"));
    ctx.sampleRate = cectest::kRate;
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "CECPLUGIN");
    // The fake host gathers report pieces across calls, so leftovers would upset the line count.
    fakehost::reportPieces().clear();
    // The return value leaves out the terminator, which is why the stream below holds 18 entries
    // for the same traffic. The three report lines are the column header and one row for each
    // frame.
    EXPECT_EQ(analysis(&ctx), 17);
    EXPECT_EQ(fakehost::reportLines().size(), 3u);

    // Stream mode: the same items on the host's streams.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    ASSERT_EQ(host.streams[1].size(), 18u);
    EXPECT_EQ(uint32_t(host.streams[1][1]), cec::kStart);
    EXPECT_EQ(uint32_t(host.streams[1][17]), cec::kTerminator);
    // The terminator sits on the last sample, tail, although the range end handed over was tail +
    // 1.
    EXPECT_EQ(host.streams[0][17], fakehost::capture().tail);
    lib.unload();
}
