// The 7-segment plug-in as the host loads it: identity, role names, columns
// and defaults, Analysis, stream mode over the host's two streams, and the
// settings dialog offscreen.
#include "SevenSegLines.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/7segment/SevenSegDlg.h"
#include "plugins/7segment/VkSevenSeg.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace sevenseg;
using namespace sevensegtest;

namespace {

// Tests the 7-segment plug-in from outside through the functions its library exports, and its
// settings dialog as a class of its own. The library tests begin with the plug-in's own defaults
// in m_ctx, install a short line of three digits and compare what Analysis returns with what the
// stream functions deliver, InitProc coming before DecodeProc. The dialog tests open SevenSegDlg
// on a plain context, work its widgets by object name and check which words OK writes and Cancel
// leaves alone.
class SevenSegPlugin : public PluginLibraryTest {
protected:
    SevenSegPlugin() : PluginLibraryTest("Vq7Segment64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so without this
        // test the lookup below would go on after a failed load.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
    void install(const SegmentLines& lines) {
        lines.install();
        // SetUp() has filled the context before the lines exist, so the end of the capture must be
        // brought into line with them here.
        m_ctx.PositionTable[0] = uint64_t(lines.tail());
        m_ctx.captureEnd = lines.tail();
    }
};

SegmentLines threeDigits() {
    // A 7 at 100, a 0 with DP at 200, an E at 300 and dark from 400. The 0 reads as code 16 with
    // DP in use and as 0 without, and the dark gives the closing item.
    SegmentLines l;
    l.hold(0).hold(kDigit[7]).hold(kDigit[0] | kDp).hold(kDigit[14]).hold(0);
    return l;
}

} // namespace

TEST_F(SevenSegPlugin, IdentityRolesColumnsAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 8u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "7-Segment");
    EXPECT_EQ(info.columnWidths, nullptr);
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("GetDisplayName"), nullptr);
    for (const char* name : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                             "ReportProc", "ChannelName", "DataConv", "GetReportColumnStr"})
        EXPECT_NE(fn<void*>(name), nullptr) << name;

    EXPECT_EQ(m_ctx.settingsFlags, 1u);
    EXPECT_EQ(m_ctx.roleCount, 7);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(m_ctx.roleChannels[r], r);
    EXPECT_EQ(m_ctx.settingWords[kWordPolarity], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 1);
    EXPECT_EQ(m_ctx.dialogResult, 1);

    char text[128];
    // The name is the channel number and then the role, so DP gets a number that differs from its
    // role index 7 to tell the two apart.
    m_ctx.roleChannels[7] = 12;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 7, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 DP");
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 D");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,A,B,C,D,E,F,G,DP,Value");

    install(threeDigits());
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 4) << "three digits and the closing item";
    EXPECT_EQ(m_ctx.resultCodes[0], 7u);
    EXPECT_EQ(m_ctx.resultCodes[1], 0u) << "DP not in use";
    EXPECT_EQ(m_ctx.resultCodes[3], kUnknown);
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, 14, text, sizeof text), 1);
    EXPECT_STREQ(text, "E");
}

TEST_F(SevenSegPlugin, StreamModeFillsTheHostsStreams) {
    install(threeDigits());
    // The flag alone brings DP in: roleCount stays at its default of 7, and the second item still
    // comes out as 16.
    m_ctx.settingsFlags |= kFlagDp;
    m_ctx.roleChannels[kDpRole] = 7;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    // Copied out before the stream calls, which work on the same context.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    ASSERT_EQ(analysed.size(), 4u);
    EXPECT_EQ(analysed[1].second, 16u);

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 takes the 8-byte positions and stream 1 the 4-byte codes; equal indexes in the two
    // make one item.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    // Analysis above ran without this callback, and the pieces are cleared, so the header found
    // below comes from ReportProc.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "SEGSTREAM");
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string all = fakehost::joinedReport();
    // A host stream offers only its newest item, here the closing one.
    EXPECT_NE(all.find("||Clock,A,B,C,D,E,F,G,DP,Value"), std::string::npos) << all;
}

class SevenSegDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        // Bounds the channel boxes: 16 channels allow 0 to 15.
        ctx.channelCount = 16;
    }
    template <class T> T* child(SevenSegDlg& d, const QString& name) {
        // Finds the widget by its object name, so renaming one in the dialog breaks these tests.
        // The failure names the widget that is missing.
        T* w = d.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    QSpinBox* spin(SevenSegDlg& d, int role) {
        return child<QSpinBox>(d, QStringLiteral("channel") + QLatin1String(kRoleNames[role]));
    }
    QLabel* label(SevenSegDlg& d, int role) {
        return child<QLabel>(d, QStringLiteral("label") + QLatin1String(kRoleNames[role]));
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(SevenSegDialog, FreshSettingsShowTheDialogsDefaults) {
    // Without the stored flag the dialog takes its own defaults and ignores the words, so the
    // colour 5 set below does not show. Its default colour is 0, while DefaultSettings writes 1.
    ctx.settingsFlags = 0;
    ctx.settingWords[kWordColour] = 5;
    SevenSegDlg d(&ctx);
    EXPECT_EQ(d.windowTitle(), "7-Segment Settings");
    EXPECT_FALSE(child<QCheckBox>(d, "dpInUse")->isChecked());
    EXPECT_FALSE(spin(d, kDpRole)->isEnabled());
    for (int r = 0; r < kRoles; ++r) {
        EXPECT_EQ(spin(d, r)->value(), r);
        EXPECT_EQ(label(d, r)->text().trimmed(), QStringLiteral("CH %1").arg(r));
    }
    EXPECT_TRUE(child<QRadioButton>(d, "commonCathode")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 0) << "the dialog's default colour is 0";
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Buffer Head");
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Buffer Tail");
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->count(), 7);
    d.resize(d.sizeHint());
    EXPECT_GE(d.width(), d.minimumSizeHint().width());
    d.reject();
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(ctx.settingWords[kWordColour], 5) << "Default alone stores nothing";
}

TEST_F(SevenSegDialog, OkStoresItsWordsAndDpRules) {
    writeDefaults(&ctx);
    ctx.roleChannels[kDpRole] = 9;
    ctx.settingWords[kWordPolarity] = 2; // shown as anode, decoded as cathode
    // The start of the range is in the low nibble and its end in the next: 1 and 3, as the two
    // boxes show.
    ctx.settingWords[kWordRange] = 0x31;
    ctx.settingWords[kWordColour] = 4;
    {
        SevenSegDlg d(&ctx);
        EXPECT_TRUE(child<QRadioButton>(d, "commonAnode")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 4);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        spin(d, 2)->setValue(11);
        EXPECT_EQ(label(d, 2)->text().trimmed(), "CH 11");
        // The up-down stops at the capture's channels; the label stays.
        spin(d, 2)->setValue(15);
        // One step past 15 is held there, and the step below 0 likewise.
        spin(d, 2)->stepBy(1);
        EXPECT_EQ(spin(d, 2)->value(), 15);
        EXPECT_EQ(label(d, 2)->text().trimmed(), "CH 15");
        spin(d, 0)->stepBy(-1);
        EXPECT_EQ(spin(d, 0)->value(), 0);
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 1u);
    EXPECT_EQ(ctx.roleCount, 7);
    EXPECT_EQ(ctx.roleChannels[2], 15);
    EXPECT_EQ(ctx.roleChannels[kDpRole], 9) << "DP cleared: its channel stays";
    EXPECT_EQ(ctx.settingWords[kWordPolarity], 1);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x31);
    EXPECT_EQ(ctx.settingWords[kWordColour], 4);
    EXPECT_EQ(ctx.dialogResult, 1);

    {
        // Opens on the words the first dialog stored, so the two blocks together also test that
        // stored settings are read back.
        SevenSegDlg d(&ctx);
        QCheckBox* dp = child<QCheckBox>(d, "dpInUse");
        // A click acts as the user would, and the channel box must follow it at once, before OK.
        dp->click();
        EXPECT_TRUE(spin(d, kDpRole)->isEnabled());
        spin(d, kDpRole)->setValue(8);
        child<QRadioButton>(d, "commonCathode")->setChecked(true);
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 3u);
    EXPECT_EQ(ctx.roleCount, 8);
    EXPECT_EQ(ctx.roleChannels[kDpRole], 8);
    EXPECT_EQ(ctx.settingWords[kWordPolarity], 0);
    {
        SevenSegDlg d(&ctx);
        EXPECT_TRUE(child<QCheckBox>(d, "dpInUse")->isChecked());
        EXPECT_EQ(spin(d, kDpRole)->value(), 8);
        // Default changes the widgets and not the context, so the Cancel after it leaves DP in
        // use.
        d.onDefault();
        EXPECT_FALSE(spin(d, kDpRole)->isEnabled());
        d.reject();
    }
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(ctx.settingsFlags, 3u) << "Cancel stores nothing";
}

TEST_F(SevenSegDialog, ChineseTexts) {
    writeDefaults(&ctx);
    for (const auto& c :
         {std::make_pair("zh_CN", "7 段显示器设置"), std::make_pair("zh_TW", "7 段顯示器設定")}) {
        // Set before the dialog is built, since the texts are checked right after its construction
        // with no further change of language.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        SevenSegDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        EXPECT_EQ(child<QRadioButton>(d, "commonAnode")->text(),
                  QString::fromUtf8(c.first[3] == 'C' ? "共阳极" : "共陽極"));
    }
    // The default locale holds for the whole process; left at Chinese, it would reach tests that
    // expect English texts.
    QLocale::setDefault(QLocale::c());
}
