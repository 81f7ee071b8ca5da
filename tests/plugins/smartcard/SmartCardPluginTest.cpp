// The smart-card plug-in through its exports as the host loads it (identity,
// defaults, Analysis with its report), and its settings dialog through its
// object offscreen: only RST unchecked, an oversized timeout, a baud with a
// letter, "AUTO", an old version, Default, Cancel and the Chinese texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/smartcard/SmartCardDlg.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/smartcard/SmartCardLines.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <vector>

using namespace smartcard;
using namespace smartcardtest;

namespace {

class SmartCardPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.load("VqSmartCard64.so")) << m_lib.error();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    template <class F> F get(const char* name) { return m_lib.fn<F>(name); }
    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(SmartCardPlugin, IdentityDefaultsAndAnalysisWithItsReport) {
    PluginInfo info;
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(get<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "Smart Card");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 5),
              (std::vector<uint32_t>{60, 600, 60, 60, 0}));
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    char name[32];
    ASSERT_EQ(get<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "Smart Card (ISO7816)");

    memset(m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    ASSERT_EQ(get<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(std::vector<int32_t>(m_ctx.roleChannels, m_ctx.roleChannels + 6),
              (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(m_ctx.settingWords, m_ctx.settingWords + 3),
              (std::vector<int32_t>{0x06002580, 0x15B1E000, 0x09000000}));
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    if (pythonProgram().isEmpty())
        GTEST_SKIP() << "python3 not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(encode(dir, {"rst", "b:3B", "b:00"}).ok);
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    strcpy(m_ctx.reportName, "smartcard");
    const int32_t n = get<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 15);
    // The reset, TS, T0 with its two further lines.
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].cells[0], "3B ");
    EXPECT_EQ(rows[3].cells[1],
              "[7:4] Y1=0x0 - presence map: TA1=absent, TB1=absent, TC1=absent, TD1=absent");
    char text[64];
    ASSERT_EQ(get<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[3], text, sizeof text), 1);
    EXPECT_STREQ(text, "3B");
    ASSERT_EQ(get<PFN_ChannelName>("ChannelName")(&m_ctx, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "2 RST");
    ASSERT_EQ(get<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Raw,Description,Parity,ETU");
}

namespace {

class SmartCardDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(SmartCardDialog, OnlyRstUncheckedPacksTheRoles) {
    SmartCardDlg d(&m_ctx);
    EXPECT_TRUE(d.rstChannel()->isEnabled());
    d.rstUsed()->setChecked(false);
    EXPECT_FALSE(d.rstChannel()->isEnabled());
    d.clkChannel()->setValue(4);
    d.dataChannel()->setValue(5);
    d.rstChannel()->setValue(6);
    d.accept();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 0x2080);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(std::vector<int32_t>(m_ctx.roleChannels, m_ctx.roleChannels + 6),
              (std::vector<int32_t>{4, 5, -1, 4, 5, 6}));
    EXPECT_EQ(m_ctx.settingWords[kMainWord], 0x06002580);
    EXPECT_EQ(m_ctx.settingWords[kColourWord], 0x15B1E000);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kOptionWord]), uint32_t(kClkUsed));
    char text[32] = "kept";
    EXPECT_EQ(channelName(&m_ctx, 2, text, sizeof text), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 DATA");
}

TEST_F(SmartCardDialog, TimeoutAndBaudEntries) {
    SmartCardDlg d(&m_ctx);
    EXPECT_EQ(d.timeout()->text(), QStringLiteral("9600"));
    EXPECT_EQ(d.timeoutTime()->text(), QStringLiteral("= 1.000 s  @ 3.58 MHz"));
    EXPECT_EQ(d.baud()->currentText(), QStringLiteral("AUTO"));
    d.timeout()->clear();
    d.timeout()->setText(QStringLiteral("70000"));
    EXPECT_EQ(d.timeout()->text(), QStringLiteral("65535"));
    EXPECT_EQ(d.timeoutTime()->text(), QStringLiteral("= 6.827 s  @ 3.58 MHz"));
    d.timeout()->clear();
    d.timeout()->setText(QStringLiteral("0"));
    EXPECT_EQ(d.timeoutTime()->text(), QStringLiteral("(disabled)"));
    EXPECT_EQ(SmartCardDlg::timeoutText(5), QStringLiteral("= 520.8 us  @ 3.58 MHz"));
    EXPECT_EQ(SmartCardDlg::timeoutText(100), QStringLiteral("= 10.42 ms  @ 3.58 MHz"));
    d.timeout()->clear();
    EXPECT_FALSE(d.okButton()->isEnabled()) << "an empty timeout is no number";
    d.timeout()->setText(QStringLiteral("12"));

    // A letter after the digits is no baud rate: OK waits for a number.
    d.baud()->setEditText(QStringLiteral("9600x"));
    EXPECT_FALSE(d.okButton()->isEnabled());
    d.accept();
    EXPECT_NE(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    d.baud()->setEditText(QStringLiteral("9600"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.accept();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kOptionWord]) & kBaudMask, 9600u);
    EXPECT_EQ(m_ctx.settingWords[kMainWord], 0x06000000 | 12);

    SmartCardDlg again(&m_ctx);
    EXPECT_EQ(again.baud()->currentText(), QStringLiteral("9600"));
    again.baud()->setEditText(QStringLiteral("2000000"));
    again.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kOptionWord]) & kBaudMask, 0xFFFFFu);
    SmartCardDlg automatic(&m_ctx);
    automatic.baud()->setCurrentIndex(0);
    EXPECT_EQ(automatic.baud()->currentText(), QStringLiteral("AUTO"));
    automatic.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kOptionWord]) & kBaudMask, 0u);
}

TEST_F(SmartCardDialog, OlderVersionsAndStoredValuesOutsideTheLists) {
    // Version 3 kept its lines in the roles.
    m_ctx.settingWords[kMainWord] = 0x03000000 | 0x00300000 | 100;
    m_ctx.settingWords[kOptionWord] = int32_t(0xF0000000u);
    m_ctx.roleChannels[0] = 7;
    m_ctx.roleChannels[1] = 8;
    m_ctx.roleChannels[2] = 9;
    m_ctx.roleChannels[kClkChannelRole] = 1;
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_EQ(d.clkChannel()->value(), 7);
        EXPECT_EQ(d.dataChannel()->value(), 8);
        EXPECT_EQ(d.rstChannel()->value(), 9);
        EXPECT_FALSE(d.clkUsed()->isChecked());
        EXPECT_FALSE(d.rstUsed()->isChecked());
        EXPECT_EQ(d.from()->currentIndex(), 3);
        EXPECT_EQ(d.initState()->currentIndex(), 15);
        EXPECT_EQ(d.timeout()->text(), QStringLiteral("100"));
    }
    // Channels past the capture's and selectors past the lists.
    m_ctx.channelCount = 16;
    m_ctx.settingWords[kMainWord] = 0x06FF0000 | 5;
    m_ctx.roleChannels[kClkChannelRole] = 500;
    m_ctx.roleChannels[kDataChannelRole] = -3;
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_EQ(d.clkChannel()->value(), 15);
        EXPECT_EQ(d.dataChannel()->value(), 0);
        EXPECT_EQ(d.from()->currentIndex(), 0);
        EXPECT_EQ(d.to()->currentIndex(), 0);
        d.accept();
        EXPECT_EQ(m_ctx.settingWords[kMainWord], 0x06000005);
    }
    // Version 0 opens on the defaults.
    m_ctx.settingWords[kMainWord] = 0;
    m_ctx.settingWords[kColourWord] = 0;
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_EQ(d.colour(2)->currentIndex(), 11);
        EXPECT_EQ(d.timeout()->text(), QStringLiteral("9600"));
        EXPECT_TRUE(d.clkUsed()->isChecked());
    }
}

TEST_F(SmartCardDialog, DefaultCancelAndTheChineseTexts) {
    m_ctx.settingWords[kOptionWord] = int32_t(kMsbFirst | kInvertBits | 19200);
    m_ctx.roleChannels[kDataChannelRole] = 6;
    const std::vector<int32_t> before(m_ctx.settingWords, m_ctx.settingWords + 32);
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_TRUE(d.msbFirst()->isChecked());
        EXPECT_FALSE(d.clkUsed()->isChecked());
        EXPECT_FALSE(d.clkChannel()->isEnabled());
        d.onDefault();
        EXPECT_TRUE(d.clkUsed()->isChecked());
        EXPECT_TRUE(d.clkChannel()->isEnabled());
        EXPECT_FALSE(d.msbFirst()->isChecked() || d.invertBits()->isChecked());
        EXPECT_EQ(d.dataChannel()->value(), 1);
        EXPECT_EQ(d.baud()->currentText(), QStringLiteral("AUTO"));
        EXPECT_EQ(d.colour(4)->currentIndex(), 14);
        d.reject();
    }
    EXPECT_EQ(std::vector<int32_t>(m_ctx.settingWords, m_ctx.settingWords + 32), before);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);

    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("智能卡设置"));
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));
    {
        SmartCardDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("智慧卡設定"));
    }
    QLocale::setDefault(saved);
}
