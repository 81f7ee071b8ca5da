// The MCTP plug-in through its exports, loaded from plugin/x64 as the host
// loads it: identity values, settings defaults, channel and column texts.
#include "I3cBus.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <string>

namespace {

// Checks the plug-in by resolving its exports by name through required and calling them on the
// context held by the fixture. The first three tests compare identity values, defaults and texts
// with fixed expectations, and need no recording. The last two build a short bus recording,
// install it, initialise the context with the abort flag, apply the default settings and only then
// run the analysis. The final test also unloads the library, so its export calls all come before
// that.
class MctpPlugin : public PluginLibraryTest {
protected:
    MctpPlugin() : PluginLibraryTest("VqMCTPoverI2C64.so") {}
};

TEST_F(MctpPlugin, IdentityValues) {
    PluginInfo info;
    // The 0x5A fill makes a field that the export never writes show up as 0x5A5A5A5A instead of a
    // plausible zero.
    memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(required<PFN_GetPluginInfo>("GetPluginInfo")(&info), 2);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0xDCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "MCTPoverI2C");
    ASSERT_NE(info.columnWidths, nullptr);
    const uint32_t widths[] = {60, 70, 70, 70, 70, 40, 40, 40, 40, 50, 40, 50, 40, 170, 410, 100, 0};
    // The closing 0 is compared too, so the plug-in's table must hold at least 17 entries for this
    // loop to stay inside it.
    for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]) << i;

    char name[32] = {};
    EXPECT_EQ(required<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "MCTP over I2C");
    QuickSetInfo q = {};
    // This field works both ways: it carries the preset request in and must come back as the
    // channel count, 2.
    q.channelCount = VQ_QUICKSET_PRESET;
    EXPECT_EQ(required<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 900u);
    EXPECT_EQ(q.sampleRate, 100000000u);
    EXPECT_EQ(q.extCount, 0u); // no extended entries

    char cols[512];
    EXPECT_EQ(required<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, cols, int32_t(sizeof cols)), 1);
    EXPECT_STREQ(cols, "Clock,Address,CMD code,ByteCount,SlaveAddr,HeaderVer,DEID,SEID,SOM,EOM,PktSeq.,TO,"
                       "MsgTag,IC,MsgType,MsgBody,PEC");
}

TEST_F(MctpPlugin, DefaultsKeepTheFlagsAndTheAddressTable) {
    m_ctx.settingsFlags = 0x0101;
    // Starting from non-default values separates what is reset from what is kept: here the low
    // byte 0x23 must become 0x00 while the upper half 0xABCD survives.
    m_ctx.settingWords[0] = int32_t(0xABCD0023u); // selectors 3 and 2, other bits kept
    m_ctx.settingWords[2] = int32_t(0x00FF0000u); // every decode flag on
    m_ctx.settingWords[7] = 0x00000120;           // address 1: type 1, address 2: type 0
    m_ctx.settingWords[22] = 0x30000000;
    EXPECT_EQ(required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0x0101);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0xABCD0000u);
    // Words 1 and 2 continue one sequence of 4-bit values from the lowest bits up: 0 to 7 here,
    // then 8 to B in the low half of word 2, whose upper half is cleared.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x76543210u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x0000BA98u);
    EXPECT_EQ(m_ctx.settingWords[3], 256);
    EXPECT_EQ(m_ctx.settingWords[4], 32);
    EXPECT_EQ(m_ctx.settingWords[5], 1);
    EXPECT_EQ(m_ctx.settingWords[6], 1);
    EXPECT_EQ(m_ctx.settingWords[7], 0x00000120);
    EXPECT_EQ(m_ctx.settingWords[22], 0x30000000);
}

TEST_F(MctpPlugin, ChannelNamesAndItemTexts) {
    auto channelName = required<PFN_ChannelName>("ChannelName");
    // Role 2 has no fixed name such as SCL, so its text is the assigned channel number, "5".
    m_ctx.roleChannels[2] = 5;
    const struct {
        int32_t role;
        const char* text;
    } names[] = {{0, "SCL"}, {1, "SDA"}, {2, "5"}, {300, ""}};
    for (const auto& n : names) {
        // The "x" proves that role 300 really writes an empty string rather than leaving the
        // buffer alone.
        char text[32] = "x";
        EXPECT_EQ(channelName(&m_ctx, n.role, text, int32_t(sizeof text)), 1) << n.role;
        EXPECT_STREQ(text, n.text) << n.role;
    }
    // An idle item, alone or in a group record, is still answered with 1.
    auto dataConv = required<PFN_DataConv>("DataConv");
    char text[64];
    EXPECT_EQ(dataConv(&m_ctx, 0x01000001u, text, int32_t(sizeof text)), 1);
    DataConvCodeList group = {2, {0x01000001u, 0x02000000u}};
    // With this flag set, the 64-bit argument carries the address of the group record instead of
    // an item, so the flag is set only after the single-item call.
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&group)), text, int32_t(sizeof text)), 1);
}

TEST_F(MctpPlugin, AnalysisRunsTheBusWalkAndClearDataArrayFreesIt) {
    mctptest::I3cBus bus;
    // The transfer stops right after a byte count of 1, before the byte it announces, so the
    // decode has to cope with a cut-off packet.
    bus.start().byte(0x20, 0).byte(0x0F, 0).byte(0x01, 0).stop();
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    auto analysis = required<PFN_Analysis>("Analysis");
    m_abort = 1; // cleared by the adapter before the decode
    EXPECT_GE(analysis(&m_ctx), 0);
    EXPECT_EQ(m_abort, 0);
    EXPECT_EQ(m_ctx.progress, 1000);
    required<PFN_ClearDataArray>("ClearDataArray")();
    // A host stop request before the decode: 0 and the context untouched.
    m_ctx.progress = 7;
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(analysis(&m_ctx), 0);
    // A completed run leaves 1000, as checked above, so the surviving 7 shows that the decode did
    // not run.
    EXPECT_EQ(m_ctx.progress, 7);
}

// The decode's spill files (bus items and MCTP items) sit in the program's
// "Temp" folder, none in the working folder, and go when the host unloads
// the plug-in.
TEST_F(MctpPlugin, SpillFilesLiveInTheTempFolderUntilUnload) {
    QTemporaryDir dir;
    const QString wd = QDir(dir.path()).absolutePath() + "/";
    // Keeping the bytes in a local keeps the pointer given to SetMsgInfo valid until the test
    // ends.
    const QByteArray wdBytes = wd.toUtf8();
    required<PFN_SetMsgInfo>("SetMsgInfo")(VQ_MSG_WORKING_DIRECTORY, wdBytes.constData());
    mctptest::I3cBus bus;
    bus.start().byte(0x20, 0).byte(0x0F, 0).byte(0x01, 0).stop();
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    required<PFN_DefaultSettings>("DefaultSettings")(&m_ctx);
    EXPECT_GE(required<PFN_Analysis>("Analysis")(&m_ctx), 0);
    // The count is taken while the library is still loaded, because unloading removes these files.
    EXPECT_EQ(QDir(wd + "Temp").entryList({"Vq*.tmp"}, QDir::Files).size(), 4);
    EXPECT_TRUE(QDir(wd).entryList({"*.tmp"}, QDir::Files).isEmpty());
    // A failed unload ends the test here, since the check below means something only once the
    // library is gone.
    ASSERT_TRUE(m_lib.unload());
    EXPECT_TRUE(QDir(wd + "Temp").entryList(QDir::Files).isEmpty());
}

} // namespace
