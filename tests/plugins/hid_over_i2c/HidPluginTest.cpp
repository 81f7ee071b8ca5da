// The plug-in through its exports, loaded from plugin/x64 as the host loads it.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

// Runs one short I2C write through the built library, first for its result codes, then with a
// report, and last with custom formats on. The same context serves all three runs, so the order of
// the steps matters.
TEST(HidPlugin, DecodesThroughItsExports) {
    PluginLibrary lib("VqHIDoverI2C64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto setMsgInfo = lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
    auto displayName = lib.fn<PFN_GetDisplayName>("GetDisplayName");
    // The pointers are called directly below, so a missing export has to end the test here.
    ASSERT_TRUE(info && defaults && analysis && setMsgInfo && displayName);

    PluginInfo pi;
    memset(&pi, 0, sizeof pi);
    // The caller states the size of its block before the call.
    pi.size = sizeof pi;
    EXPECT_EQ(info(&pi), 3);
    EXPECT_STREQ(pi.name, "HIDoverI2C");
    char name[32] = {};
    displayName(name);
    EXPECT_STREQ(name, "HID over I2C");

    // SCL 0, SDA 1: a start, address 0x50 write, one byte, a stop.
    auto& c = fakehost::capture();
    // Each entry is a sample position and the levels from then on, SCL in bit 0 and SDA in bit 1.
    // Both lines start high (3), SDA falls while SCL is high (1), which is the start, and then SCL
    // falls (0).
    c.changes = {{0, 3}, {20, 1}, {30, 0}};
    int64_t t = 30;
    // One clock period of 20 samples, beginning at a falling SCL edge. SDA takes its new level
    // while SCL is low and holds it through the high phase; a change during that phase would read
    // as a start or a stop.
    auto bit = [&](int b) {
        c.changes.push_back({t + 2, uint64_t(b) << 1});
        c.changes.push_back({t + 10, 1 | uint64_t(b) << 1});
        c.changes.push_back({t + 20, uint64_t(b) << 1});
        t += 20;
    };
    // The shift by one leaves a 0 in bit 0, which becomes the acknowledge after the eight data
    // bits. 0xA0 is address 0x50 with the write bit 0, so nine bits go out, highest first: 1 0 1 0
    // 0 0 0 0 and the low acknowledge.
    for (uint32_t v : {0xA0u << 1, 0x12u << 1})
        for (int i = 8; i >= 0; --i)
            bit(int(v >> i) & 1);
    // The stop: SDA is held low before SCL rises, so that its own rise at t + 20 falls in the high
    // phase.
    c.changes.push_back({t + 2, 0});
    c.changes.push_back({t + 10, 1});
    c.changes.push_back({t + 20, 3});
    c.tail = t + 60;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8() + "/";
    // Sent before any decode, so that the missing file checked further down is due to the mode bit
    // and not to a missing folder.
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    defaults(&ctx);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x20000009u);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    // The idle before the start, S, address, R/W, its acknowledge, the byte as
    // "Command Register" with its acknowledge, P, then the closing idle.
    ASSERT_EQ(analysis(&ctx), 27);
    // The first word of each group. The Command Register field is two bytes long in the fixed
    // layout and just one was sent, so its code has no end bit.
    const uint32_t words[9] = {0xF0000000u, 0xE0000000u, 0xD0000050u, 0xC0000000u, 0xB0000000u,
                               0x90000000u, 0x10000000u, 0x80000000u, 0xF0000000u};
    for (int g = 0; g < 9; ++g)
        EXPECT_EQ(ctx.resultCodes[3 * g], words[g]) << g;
    // Group 5 is the data byte, and its value is in the third word of the group.
    EXPECT_EQ(ctx.resultCodes[3 * 5 + 2], 0x12u);
    // The last group is the closing idle, placed at the end of the capture.
    for (int i = 24; i < 27; ++i)
        EXPECT_EQ(ctx.resultPositions[i], c.tail);
    // With a report name the rows follow; the byte's field ends with the
    // transfer, and keeps its row.
    fakehost::reportPieces().clear();
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "hidreport");
    // Writing a report must not change the number of result words.
    ASSERT_EQ(analysis(&ctx), 27);
    // The host receives the report in pieces, so they are joined before searching for text that
    // may cross from one piece into the next.
    std::string report;
    for (const std::string& p : fakehost::reportPieces())
        report += p;
    EXPECT_NE(report.find("\"Start\",\"Wr 50 \",\"Command Register(12) \""), std::string::npos) << report;
    // An empty name turns the report off again for the last run.
    ctx.reportName[0] = 0;
    // Custom formats off: no file made.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(folder) + hidi2c::kFormatFileName));
    // The mode bit alone makes the next analysis create the default file.
    ctx.settingWords[2] |= int32_t(hidi2c::kModeCustomFormat);
    ASSERT_EQ(analysis(&ctx), 27);
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(folder) + hidi2c::kFormatFileName));
}

// No capture is decoded here: the texts must be right from the default settings alone.
TEST(HidPlugin, TextsThroughItsExports) {
    PluginLibrary lib("VqHIDoverI2C64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto dataConv = lib.fn<PFN_DataConv>("DataConv");
    auto channelName = lib.fn<PFN_ChannelName>("ChannelName");
    auto columns = lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_TRUE(defaults && dataConv && channelName && columns);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    defaults(&ctx);

    char text[128] = {};
    EXPECT_EQ(columns(&ctx, text, sizeof text), 1);
    // The export puts Clock in front of the columns that reportColumns gives for the same mode.
    EXPECT_STREQ(text, "Clock,Status,Address(7b),Field,Information");
    const char* const roles[] = {"CLK", "DAT", "ATTN"};
    for (int r = 0; r < 3; ++r) {
        // The same buffer is reused for every role, so each name has to be terminated by the call.
        EXPECT_EQ(channelName(&ctx, r, text, sizeof text), 1);
        EXPECT_STREQ(text, roles[r]);
    }
    // A bare code: the fixed field names hold before any decode.
    EXPECT_EQ(dataConv(&ctx, 0x90140000u, text, sizeof text), 1);
    EXPECT_STREQ(text, "Command:00");
    EXPECT_EQ(ctx.colourValid, 24u);
    // Idle returns 0 but its text is still filled in, as with describeItem.
    EXPECT_EQ(dataConv(&ctx, 0xF0000000u, text, sizeof text), 0);
    EXPECT_STREQ(text, "Idle");
}

TEST(HidPlugin, IdentityAndDefaultSettings) {
    PluginLibrary lib("VqHIDoverI2C64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto quickSet = lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    ASSERT_TRUE(info && quickSet && defaults);
    // The host offers what a library exports: no stream mode, no search.
    for (const char* name : {"Analysis", "ChannelName", "ConfigDialog", "DataConv", "DefaultSettings",
                             "DeleteNotify", "DrawIt", "GetDisplayName", "GetReportColumnStr", "SetMsgInfo"})
        EXPECT_TRUE(lib.resolve(name)) << name;
    // These names must not resolve, since an export here would make the host offer the feature.
    for (const char* name : {"InitProc", "DecodeProc", "ReportProc", "SearchPattern"})
        EXPECT_FALSE(lib.resolve(name)) << name;

    PluginInfo pi;
    memset(&pi, 0, sizeof pi);
    pi.size = sizeof pi;
    EXPECT_EQ(info(&pi), 3);
    EXPECT_EQ(pi.channelCount2, -1);
    // Fatal on null, because the loop below reads through the pointer.
    ASSERT_NE(pi.columnWidths, nullptr);
    const uint32_t widths[] = {100, 80, 300, 800, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;

    QuickSetInfo q;
    // Filled with a pattern and not with zeros, so that a sample rate of 0 proves the field was
    // written.
    memset(&q, 0xAB, sizeof q);
    quickSet(&q);
    EXPECT_EQ(q.channelCount, 3u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 0u);

    // Whatever the block held, the defaults: channels 0-2, whole buffer,
    // the default colours, 7-bit addressing with a 3-sample glitch filter.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // Values unlike the defaults go into every slot checked below, so a default that is not
    // written shows up as the old value.
    ctx.roleChannels[0] = 7;
    ctx.roleChannels[1] = 8;
    ctx.roleChannels[2] = 9;
    ctx.settingWords[0] = 0x33;
    ctx.settingWords[1] = 0;
    ctx.settingWords[2] = 0x16;
    defaults(&ctx);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.roleChannels[2], 2);
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x06ED3415u);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x20000009u);
}
