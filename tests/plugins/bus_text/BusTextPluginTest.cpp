// The bus-value-to-text plug-in as the host loads it: identity, quick set-up,
// channel names, columns, defaults, and a decode at the quick set-up's
// sample rate with the table in the working directory it was sent.
#include "tests/engine/plugins/FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test starts from the state SetUp leaves: the library loaded by the base fixture and
// DefaultSettings already applied to m_ctx.
class BusTextPlugin : public PluginLibraryTest {
protected:
    BusTextPlugin() : PluginLibraryTest("VqCvtTxtTab64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp only ends that function, so this check stops the
        // export lookup below from running after a failed set-up.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
};

TEST_F(BusTextPlugin, IdentityQuickSetChannelNamesColumnsAndDefaults) {
    PluginInfo info;
    // The fill pattern makes a field that the plug-in leaves unwritten show up as a mismatch;
    // zeroed memory could hide it.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "CvtTxtTab");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);

    QuickSetInfo q{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1400u);
    EXPECT_EQ(q.sampleRate, 2000000000u);

    char name[32] = {};
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "CvtTxtTab");

    // These values come from the DefaultSettings call in SetUp; none of the calls above receives
    // m_ctx.
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x08000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x65432107u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0xFEDCBA98u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // The channel number is set by hand because the default roleCount of 1 covers role 0 only.
    m_ctx.roleChannels[2] = 37;
    char text[64];
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "37 D2");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Value,Decode");
}

// The defaults decode at 2 GHz: a 100 ns gap is 200 samples there.
TEST_F(BusTextPlugin, DecodesAtTheQuickSetRate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string wd = dir.path().toStdString() + "/";
    const QByteArray table = sxatest::readFixture("plugins/bus_text/CvtBusTab_crlf.txt");
    ASSERT_FALSE(table.isEmpty());
    // Binary mode keeps the CRLF line ends of the fixture on any platform.
    FILE* f = fopen((wd + "CvtBusTab.txt").c_str(), "wb");
    fwrite(table.constData(), 1, size_t(table.size()), f);
    fclose(f);
    fn<PFN_SetMsgInfo>("SetMsgInfo")(VQ_MSG_WORKING_DIRECTORY, wd.c_str());

    // Each pair is a position and the bus value from there on. The 1 at 1000 lasts 100 samples and
    // is dropped, while the 5 at 1100 lasts 900 and is kept. The final 1 runs into the tail and is
    // not among the three results.
    fakehost::capture().changes = {{0, 0}, {1000, 1}, {1100, 5}, {2000, 0xF}, {2150, 0}, {3000, 1}};
    fakehost::capture().tail = 4000;
    fakehost::initContext(&m_ctx, &m_abort);
    fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    // The rate is set last so that neither call above can overwrite it.
    m_ctx.sampleRate = 2000000000;
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 3);
    EXPECT_EQ(m_ctx.resultPositions[0], 0);
    EXPECT_EQ(m_ctx.resultCodes[0], 0u);
    EXPECT_EQ(m_ctx.resultPositions[1], 1100);
    EXPECT_EQ(m_ctx.resultCodes[1], 5u);
    EXPECT_EQ(m_ctx.resultPositions[2], 2150); // 0xF lasted 150 samples: dropped
    EXPECT_EQ(m_ctx.resultCodes[2], 0u);
    EXPECT_EQ(m_ctx.roleCount, 4);
    char text[64];
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, 5, text, sizeof text), 1);
    EXPECT_STREQ(text, "Start (5)");

    PluginInfo info;
    fn<PFN_GetPluginInfo>("GetPluginInfo")(&info);
    // The pointer carries no length, so the test copies eight entries, the closing 0 included.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 8),
              (std::vector<uint32_t>{60, 110, 110, 60, 160, 80, 200, 0}));
}

} // namespace
