// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info and column widths, defaults and channel names, Analysis with
// the report, a rate of 0 told to the user, and the stream mode.
#include "WiegandKit.h"
#include "engine/plugins/DecodeMessage.h"
#include "plugins/wiegand/VkWiegand.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(WiegandPlugin, Exports) {
    PluginLibrary lib("VqWiegand64.so");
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
    EXPECT_TRUE(lib.resolve("ConfigDialog") && lib.resolve("DataConv") && lib.resolve("GetReportColumnStr") &&
                lib.resolve("SetMsgInfo") && lib.resolve("DrawIt") && lib.resolve("DeleteNotify"));

    PluginInfo pi;
    EXPECT_EQ(info(nullptr), 0);
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 2u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "Wiegand");
    ASSERT_TRUE(pi.columnWidths);
    // Zero until a decode finds items.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pi.columnWidths[i], 0u) << i;

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[wiegand::kWordColours], 0x10);
    ctx.roleChannels[1] = 5;
    char name[32];
    ASSERT_EQ(channelName(&ctx, 1, name, sizeof name), 1);
    EXPECT_STREQ(name, "5 Data 1");
    ctx.roleChannels[1] = 1;

    // Idle lines: idle at sample 0 and at the range end, a report of its header.
    ASSERT_TRUE(wiegandtest::install("idle:20000"));
    ctx.sampleRate = wiegandtest::kRate;
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "WIEGANDPLUGIN");
    fakehost::reportPieces().clear();
    EXPECT_EQ(analysis(&ctx), 2);
    EXPECT_EQ(fakehost::reportLines().size(), 1u);
    const uint32_t widths[12] = {40, 40, 40, 40, 40, 40, 40, 40, 100, 100, 100, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;
    EXPECT_EQ(ctx.progress, 1000);

    // Two frames: their items, a row each.
    ASSERT_TRUE(wiegandtest::install("idle:1000 card:12:3456 idle:5000 card:FF:0001 idle:5000"));
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    fakehost::reportPieces().clear();
    EXPECT_EQ(analysis(&ctx), 14);
    EXPECT_EQ(fakehost::reportLines().size(), 3u);

    // A rate of 0 decodes nothing and says why.
    static std::string told;
    told.clear();
    vqplugin::setDecodeMessageHook(
        [](const char* title, const char* text) { told = std::string(title) + text; });
    ctx.sampleRate = 0;
    VkWiegand direct;
    EXPECT_EQ(direct.analysis(&ctx), 0);
    vqplugin::setDecodeMessageHook(nullptr);
    EXPECT_EQ(told.rfind("Wiegand", 0), 0u) << told;
    EXPECT_EQ(analysis(&ctx), 0);
    ctx.sampleRate = wiegandtest::kRate;

    // Stream mode: the same items on the host's streams, and a report pass
    // that ends at the items the streams hold.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    ASSERT_EQ(host.streams[1].size(), 14u);
    EXPECT_EQ(uint32_t(host.streams[1][1]), wiegand::kLeadingParity);
    EXPECT_EQ(uint32_t(host.streams[1][13]), wiegand::kIdle);
    EXPECT_EQ(host.streams[0][13], fakehost::capture().tail);
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&ctx, &table), 1);
    EXPECT_GE(fakehost::reportLines().size(), 1u);
    lib.unload();
}
