// The IO-Link plug-in as the host loads it (fixed answers, channel names of
// both roles, the column list per report mode, DataConv per code kind, the
// defaults, Analysis with detection and its report), and CIOLinkDlg through
// its object: a fresh block shows the defaults, OK after a mode change stores
// the whole block, Cancel leaves result 2, the texts in three languages.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/iolink/CIOLinkDlg.h"
#include "plugins/iolink/IOLinkTexts.h"
#include "plugins/iolink/VkIOLink.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/iolink/IOLinkLine.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>
#include <string>
#include <vector>

using namespace iolink;

namespace {

// Runs the plug-in through its exported C entry points. SetUp loads the library, resolves the
// functions, then installs a line of alternating reads and writes, so each test starts from the
// same capture and changes just the context words it needs.
class IOLinkPlugin : public PluginLibraryTest {
protected:
    IOLinkPlugin() : PluginLibraryTest("VqIOLink64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code would go on to resolve symbols from a library that may not be loaded.
        if (HasFatalFailure())
            return;
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(get("GetQuickSetInfo"));
        displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
        // The last four exports are checked for presence alone; no test here calls them through
        // the library.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && displayName && get("ConfigDialog") && get("SetMsgInfo") &&
                    get("DeleteNotify") && get("DrawIt"));
        // 2604.1667 samples per bit is 38400 bit/s at 100 MHz (100000000 / 38400), which the
        // report later names COM2.
        iolinktest::Line line(2604.1667);
        line.t = 200000;
        // An empty vector is not the same as a null device: the reply to `none` is still sent and
        // consists of its checksum octet alone.
        static const std::vector<uint8_t> one = {0x3C}, none;
        // MC 0xA1 reads direct parameter address 1 and the device answers 0x3C; MC 0x20 writes
        // 0x99 to address 0, the master command. Both sequences come to four characters, and the
        // loop leaves six of each on the line.
        for (int i = 0; i < 6; ++i)
            line.mseq(0xA1, 0, {}, &one).mseq(0x20, 0, {0x99}, &none);
        line.install();
        captureChanged();
        m_ctx.reportTextCallback = fakehost::reportText;
        // The pieces are held by the fake host and not by the fixture, so they are emptied here to
        // keep one test's report out of the next.
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // Google Test runs TearDown even when SetUp failed, so the library may not be loaded here.
        // The resolved pointers below must not be called after the unload.
        if (m_lib.isLoaded())
            m_lib.unload();
    }
    // Returns the column list for the mode word now in `m_ctx`, so set that word before calling.
    std::string columnText() {
        char text[512] = {};
        EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
        return text;
    }

    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
};

TEST_F(IOLinkPlugin, FixedAnswersAndChannelNames) {
    PluginInfo info;
    // The non-zero fill makes a field the plug-in leaves unwritten show up as 0xAB bytes instead
    // of passing for a zero.
    memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 2);
    EXPECT_STREQ(info.name, "IOLink");
    ASSERT_NE(info.columnWidths, nullptr);

    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    EXPECT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);

    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "IOLink");
    // The two roles get different channels, so a name built from the wrong entry would show: role
    // 0 must give 5 and role 1 must give 9.
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 9; // +412, which the dialog never sets
    char text[32] = {};
    EXPECT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 Tx");
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "9 Rx");
}

TEST_F(IOLinkPlugin, ColumnsAndWidthsPerMode) {
    // Word 0 gives the same overview columns as bit 8, and 8 | 4 shows that bit 8 wins over bit 4.
    // Each list has one width per column, the last being 0.
    struct Case {
        int32_t word;
        const char* columns;
        std::vector<uint32_t> widths;
    } cases[] = {
        {0,
         "Clock,Flags,State,Type,Index,Subindex,Success,Error Code,Speed,Interpretation,Payload",
         {80, 80, 120, 60, 60, 60, 60, 60, 450, 200, 0}},
        {8 | 4,
         "Clock,Flags,State,Type,Index,Subindex,Success,Error Code,Speed,Interpretation,Payload",
         {80, 80, 120, 60, 60, 60, 60, 60, 450, 200, 0}},
        {4,
         "Clock,Access Type,Channel,Address,Frame Type,CKT,PD Out,OD,PD In,PD Valid,Event Flag,CKS,Operate "
         "State,"
         "COM Speed,Master Raw Data,Device Raw Data",
         {100, 70, 60, 80, 40, 80, 80, 80, 70, 70, 40, 100, 90, 200, 200, 0}},
        {2,
         "Clock,Type,IService,Length,Index,Subindex,Error Code,Payload Length,Payload,Chkpdu,Raw Data",
         {60, 200, 50, 50, 60, 70, 100, 200, 50, 300, 0}},
        {1,
         "Clock,StatusCode,ActivatedEvents,EventCode,Type,Mode,Instance,Source,IsLegacyMode",
         {100, 100, 100, 100, 100, 100, 100, 100, 0}},
    };
    PluginInfo info;
    memset(&info, 0, sizeof info);
    // Called once, before the loop: the widths are read again through this same pointer after each
    // analysis, so the plug-in has to update that array in place.
    getPluginInfo(&info);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        m_ctx.settingWords[kModeWord] = c.word;
        EXPECT_EQ(columnText(), c.columns);
        // Run for its effect on the widths; they follow the mode when Analysis runs, so the
        // comparison must come after it.
        analysis(&m_ctx);
        EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + c.widths.size()), c.widths);
    }
}

TEST_F(IOLinkPlugin, DataConvPerCodeKind) {
    struct Case {
        // A data code carries its octet from bit 4 up, so 0x5A is stored as 0x5A0 and comes back
        // as the text "5A"; a stop error adds the asterisk.
        uint32_t code;
        const char* text;
        // Idle codes return 0 although their text is written, so the result does not tell whether
        // the buffer was filled.
        int32_t result;
    } cases[] = {
        {kIdleLong, "IDLE", 0},
        {kIdleShort | kResponse | kMessageStart, "IDLE", 0},
        {kData | 0x5A << 4 | 4 << 20, "5A", 1},
        {kData | 0x5A << 4 | 4 << 20 | kStopError | kResponse, "5A*", 1},
        {kParity | kMessageStart, "PARITY", 1},
        {kStop | kResponse, "P", 1},
        {kStop | 0x10, "P*", 1},
        {kStart | kResponse, "S", 1},
        {kBreakStart, "unchanged", 1},
    };
    for (const Case& c : cases) {
        // The preset text shows whether the buffer was touched: for a break start the call returns
        // 1 and leaves it as it was.
        char text[32] = "unchanged";
        // Starts non-zero so that the zero expected below proves the call cleared it.
        m_ctx.colourValid = 5;
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.result) << std::hex << c.code;
        EXPECT_STREQ(text, c.text) << std::hex << c.code;
        EXPECT_EQ(m_ctx.colourValid, 0u);
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(7));
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(7));
    }
}

TEST_F(IOLinkPlugin, DefaultsThenAnalysisWithItsReport) {
    m_ctx.dialogResult = 0;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.settingWords[kModeWord], 8);
    // Two halves: 0x001E is the timeout of 30 and 0x000A the response value of 10, the numbers a
    // fresh dialog shows.
    EXPECT_EQ(m_ctx.settingWords[kTimingWord], 0x000A001E);
    // One hex digit per colour, lowest first: 4, 2, 3, 6, 8, the order of the dialog's five
    // pickers.
    EXPECT_EQ(m_ctx.settingWords[kColourWord], 0x00086324);

    strcpy(m_ctx.reportName, "IOLINKPLUG");
    const int32_t n = analysis(&m_ctx);
    // Twelve M-sequences of two and four characters, each character with its idle.
    ASSERT_GT(n, 12 * 5);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.progress, 1000);
    // The text arrives in pieces, so they are joined first; a row split between two of them would
    // otherwise be missed.
    std::string report;
    for (const auto& p : fakehost::reportPieces())
        report += p;
    // The last M-sequence is ended by the closing idle; twelve rows.
    size_t rows = 0;
    // Stepping `at` past each hit keeps the search from finding the same one again. This counts
    // the rows of the six writes.
    for (size_t at = 0; (at = report.find("MasterCommand: DeviceOperate", at)) != std::string::npos; ++at)
        ++rows;
    EXPECT_EQ(rows, 6u);
    // The row of a read: address 1 is shown as subindex 2, and 0x3C is 60 steps of 0.1 ms, hence
    // 6.0ms.
    const std::string readRow =
        R"x("[DP] ","Startup","READ_SUBINDEX","0","2(DP)","O"," ","COM2","MasterCycleTime=6.0ms","3C ")x";
    EXPECT_NE(report.find(readRow), std::string::npos) << report;
}

// Works on CIOLinkDlg directly with a bare context, without loading the library.
class IOLinkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t abortWord = 0;
        fakehost::initContext(&m_ctx, &abortWord);
        // The abort word is a local of SetUp, so the context must not keep its address once this
        // function returns.
        m_ctx.abortFlag = nullptr;
    }
    // The default locale is process-wide; restoring it keeps the Chinese texts out of later tests
    // that expect English.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    DecodeDataSetting m_ctx;
};

TEST_F(IOLinkDialog, FreshBlockShowsTheDefaults) {
    // DefaultSettings leaves the flags clear, so the dialog shows its defaults.
    writeDefaults(&m_ctx);
    // This word and the channel below differ from the defaults, so seeing 30, 10 and channel 0 in
    // the dialog proves the block's own values were not loaded.
    m_ctx.settingWords[kTimingWord] = 5;
    m_ctx.roleChannels[0] = 7;
    CIOLinkDlg dlg(&m_ctx);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("IOLink Settings"));
    EXPECT_EQ(dlg.channelSpin()->value(), 0);
    EXPECT_EQ(dlg.channelSpin()->maximum(), 15);
    EXPECT_EQ(dlg.timeoutSpin()->value(), 30);
    EXPECT_EQ(dlg.responseSpin()->value(), 10);
    EXPECT_EQ(dlg.timeoutSpin()->maximum(), 255);
    EXPECT_TRUE(dlg.modeButton(0)->isChecked());
    EXPECT_EQ(dlg.rangeFrom()->currentText(), QStringLiteral("Buffer Head"));
    EXPECT_EQ(dlg.rangeTo()->currentText(), QStringLiteral("Buffer Tail"));
    EXPECT_EQ(dlg.rangeTo()->itemText(1), QStringLiteral("Cursor Trigger(T)"));
    const int colours[5] = {4, 2, 3, 6, 8};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg.colourPicker(i)->currentIndex(), colours[i]);
    dlg.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingWords[kTimingWord], 5); // Cancel writes nothing
}

TEST_F(IOLinkDialog, OkAfterAModeChangeStoresTheWholeBlock) {
    // With the flag set the dialog loads the stored block instead of its defaults.
    m_ctx.settingsFlags = 1;
    m_ctx.roleChannels[0] = 3;
    // The range start index sits from bit 28 up (2 here) and the report mode in the low bits.
    // Changing the mode must turn 0x21000008 into 0x21000002, with the upper bits kept.
    m_ctx.settingWords[kModeWord] = int32_t(2u << 28 | 1u << 24 | 8);
    m_ctx.settingWords[kTimingWord] = 40 | 12 << 16;
    m_ctx.settingWords[kColourWord] = 0x000F1234;
    CIOLinkDlg dlg(&m_ctx);
    EXPECT_EQ(dlg.channelSpin()->value(), 3);
    EXPECT_EQ(dlg.rangeFrom()->currentIndex(), 2);
    EXPECT_EQ(dlg.timeoutSpin()->value(), 40);
    // Digit 3 of 0x000F1234, counted from the lowest as 0, is 1.
    EXPECT_EQ(dlg.colourPicker(3)->currentIndex(), 1);
    dlg.modeButton(2)->setChecked(true);
    // Cleared after the dialog is built, so the 1 expected below can only have been stored by OK.
    m_ctx.roleCount = 0;
    dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 3);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kModeWord]), 2u << 28 | 1u << 24 | 2u);
    EXPECT_EQ(m_ctx.settingWords[kTimingWord], 40 | 12 << 16);
    EXPECT_EQ(m_ctx.settingWords[kColourWord], 0x000F1234);
}

TEST_F(IOLinkDialog, TextsInThreeLanguages) {
    struct Case {
        QLocale locale;
        const char *title, *overview, *head;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "IOLink Settings", "Overview", "Buffer Head"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "IOLink 設定", "總覽", "緩衝區開頭"},
        {QLocale(QLocale::Chinese, QLocale::China), "IOLink 设置", "总览", "缓冲区开头"},
    };
    for (const Case& c : cases) {
        // Set before the dialog is constructed, since the texts are read straight after
        // construction. The two Chinese locales differ by territory alone and must still give
        // Traditional and Simplified texts.
        QLocale::setDefault(c.locale);
        CIOLinkDlg dlg(&m_ctx);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dlg.modeButton(0)->text(), QString::fromUtf8(c.overview));
        EXPECT_EQ(dlg.rangeFrom()->itemText(0), QString::fromUtf8(c.head));
    }
}

} // namespace
