// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info, defaults, channel name, Analysis with the report and the
// stream mode.
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "tests/common/TestSupport.h"

#include <QLibrary>
#include <gtest/gtest.h>

#include <cstring>

TEST(NecPlugin, Exports) {
    QLibrary lib(sxatest::binDir() + "/plugin/x64/VqNEC_IR64.so");
    ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
    auto info = reinterpret_cast<PFN_GetPluginInfo>(lib.resolve("GetPluginInfo"));
    auto defaults = reinterpret_cast<PFN_DefaultSettings>(lib.resolve("DefaultSettings"));
    auto analysis = reinterpret_cast<PFN_Analysis>(lib.resolve("Analysis"));
    auto channelName = reinterpret_cast<PFN_ChannelName>(lib.resolve("ChannelName"));
    auto initProc = reinterpret_cast<PFN_InitProc>(lib.resolve("InitProc"));
    auto decodeProc = reinterpret_cast<PFN_DecodeProc>(lib.resolve("DecodeProc"));
    auto reportProc = reinterpret_cast<PFN_ReportProc>(lib.resolve("ReportProc"));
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
