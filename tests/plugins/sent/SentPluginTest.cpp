// The SENT plug-in as the host loads it (fixed answers, defaults, column
// lists by message kind, Analysis with its report and texts), and its
// settings dialog through its object: a fresh block shows the defaults,
// version 2008 turns "Pause" off, OK stores every list, Cancel keeps the
// block, and the texts in the three languages.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"
#include "plugins/sent/cVqSENTDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/sent/SentLine.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <string>
#include <vector>

using namespace sent;

namespace {

// Defaults: 3 us, 20 %, six nibbles, idle high, 2010/2016, no pause,
// recommended CRC, fast channel.
constexpr uint32_t kDefaultWord = (3u << 16) | (5u << 20) | (1u << 24) | (1u << 25) | (1u << 27);

// Runs the tests through the plug-in's exported functions. SetUp resolves them into the pointers
// below, puts a two-frame line into the fake capture and collects the report text, so each test
// starts with the same signal and an empty report.
class SentPlugin : public PluginLibraryTest {
protected:
    SentPlugin() : PluginLibraryTest("VqSENT64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it must be asked for
        // here before symbols are resolved.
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
        deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
        drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
        // A name that does not resolve gives a null pointer. Asserting here ends the test before
        // its body can call through one. ConfigDialog and SetMsgInfo are checked for presence only
        // and no pointer to them is kept.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && displayName && deleteNotify && drawIt && get("ConfigDialog") &&
                    get("SetMsgInfo"));
        // 300 samples a tick make a sync of 56 * 300 = 16800 samples. Each frame has nine periods:
        // sync, status, six data nibbles and CRC. end() adds the falling edge that closes the last
        // CRC nibble, which would otherwise have no measurable length.
        senttest::Line line(300);
        line.frame(0, {1, 2, 3, 4, 5, 6}, 2).frame(4, {0, 0, 0, 0, 0, 0}, 5).end();
        line.install();
        captureChanged();
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    // The function pointers below point into the library and are dead after the unload. The check
    // covers a SetUp that failed before the library was loaded.
    void TearDown() override {
        if (m_lib.isLoaded())
            m_lib.unload();
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void.
    // The zeroed buffer keeps the returned string terminated even if the call writes nothing.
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
    PFN_DeleteNotify deleteNotify = nullptr;
    PFN_DrawIt drawIt = nullptr;
};

TEST_F(SentPlugin, FixedAnswers) {
    PluginInfo info;
    // A non-zero fill makes a field the plug-in leaves unwritten show up as a wrong value. The
    // pointer is cleared separately so that the null check below means something.
    memset(&info, 0xAB, sizeof info);
    info.columnWidths = nullptr;
    EXPECT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.flags, 0xDCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "SENT");
    ASSERT_NE(info.columnWidths, nullptr);
    // Seven widths, one for each column of the fast-channel list, and a closing zero.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 8),
              (std::vector<uint32_t>{100, 100, 150, 150, 100, 150, 200, 0}));

    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    EXPECT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 10000000u);
    EXPECT_EQ(q.extCount, 0u);

    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "SENT");
    // Two different channel numbers show which role is asked: role 0 answers with the signal name
    // whatever its channel is, while index 1 answers with its channel number, 7.
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 7;
    char text[32] = {};
    EXPECT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "SENT");
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);
}

TEST_F(SentPlugin, DefaultsAndColumnsByMessageKind) {
    // Cleared first, so the check of bit 0 below shows that loading defaults does not set it.
    m_ctx.settingsFlags = 0;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), kDefaultWord);
    // Read as hex digits from the lowest up, slots 0 to 5 hold their own number, which is also
    // where the dialog's colour pickers start.
    EXPECT_EQ(m_ctx.settingWords[1], 0x543210);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingsFlags & 1, 0);
    EXPECT_EQ(columnText(), "Clock,Sync Width,S & C,Data,CRC,Pause Ticks,Information");
    // The message kind sits from bit 28 up and is 0 in the default word, so OR is enough to set
    // it: kind 2 gives 0x2B530000. Both serial kinds share one column list.
    for (uint32_t kind : {1u, 2u}) {
        m_ctx.settingWords[0] = int32_t(kDefaultWord | (kind << 28));
        EXPECT_EQ(columnText(), "Clock,ID,Data,CRC,Information");
    }
}

TEST_F(SentPlugin, AnalysisReportAndTexts) {
    // Must come before the analysis: the default 3 us tick, six nibbles and idle-high polarity are
    // what the line from SetUp was built for.
    defaultSettings(&m_ctx);
    strcpy(m_ctx.reportName, "SENTPLUG");
    const int32_t n = analysis(&m_ctx);
    // One idle item, nine items for each of the two frames and a closing idle item make 20. This
    // is fatal because the loop below indexes the 20 expected texts by item number.
    ASSERT_EQ(n, 1 + 2 * 9 + 1);
    EXPECT_EQ(m_ctx.progress, 1000);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    // The sync of 16800 samples reads as 168.00 us, so 100 samples make a microsecond and the
    // 300-sample tick is 3 us.
    const std::vector<std::string> want = {"Idle",
                                           "Sync Width: 168.00 us",
                                           "S & C: 0",
                                           "Dat: 1",
                                           "Dat: 2",
                                           "Dat: 3",
                                           "Dat: 4",
                                           "Dat: 5",
                                           "Dat: 6",
                                           "CRC: 2",
                                           "Sync Width: 168.00 us",
                                           "S & C: 4",
                                           "Dat: 0",
                                           "Dat: 0",
                                           "Dat: 0",
                                           "Dat: 0",
                                           "Dat: 0",
                                           "Dat: 0",
                                           "CRC: 5",
                                           "Idle"};
    for (int32_t i = 0; i < n; ++i) {
        char text[64] = {};
        EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[i], text, sizeof text), 1);
        EXPECT_EQ(std::string(text), want[size_t(i)]) << i;
    }
    // The line holds no sync error, so its code is handed to the conversion directly to see the
    // error background.
    char text[64];
    dataConv(&m_ctx, kSyncError, text, sizeof text);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(14));
    // This code has no colour of its own. Asking right after a coloured item shows that the valid
    // flag does not stay set from the call before.
    dataConv(&m_ctx, 0x100u, text, sizeof text);
    EXPECT_EQ(m_ctx.colourValid, 0u);

    // The text arrives in pieces through the callback, and a row may be split between them, so
    // they are joined before searching.
    std::string report;
    for (const auto& p : fakehost::reportPieces())
        report += p;
    // The row position is the sample where the line's first sync starts, 1000. The second frame
    // follows 175 ticks later, at 1000 + 175 * 300 = 53500, but its check leaves the position out.
    EXPECT_NE(report.find(R"(|@1000,"168.00 us","0","1 2 3 4 5 6 ","2"," "," ")"), std::string::npos)
        << report;
    EXPECT_NE(report.find(R"("168.00 us","4","0 0 0 0 0 0 ","5"," "," ")"), std::string::npos) << report;
}

// Works on the dialog object directly, without loading the library. The dialog gets a pointer to
// m_params, so a test reads the stored settings straight from the block.
class SentDialog : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&m_params, 0, sizeof m_params);
        m_params.size = vqplugin::kDecodeParamsSize;
        // Sixteen channels give the channel box its maximum of 15.
        m_params.channelCount = 16;
    }
    // The default locale is shared by the whole process. Without this reset the Chinese texts
    // would carry over into later tests that expect English.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    vqplugin::DecodeParams m_params;
};

TEST_F(SentDialog, FreshBlockShowsTheDefaultsThatCancelKeeps) {
    // With bit 0 of settingsFlags clear the block counts as fresh, so the junk word and channel 9
    // must give way to the defaults.
    m_params.settingWords[0] = -1;
    m_params.roles[0] = 9;
    cVqSENTDlg dlg(&m_params);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("SENT Ver. 2010/2016 Settings"));
    EXPECT_EQ(dlg.channelSpin()->value(), 0);
    EXPECT_EQ(dlg.channelSpin()->maximum(), 15);
    EXPECT_EQ(dlg.channelText()->text(), QStringLiteral("CH 0"));
    EXPECT_EQ(dlg.clockTick()->currentText(), QStringLiteral("3 us"));
    EXPECT_EQ(dlg.clockTick()->itemText(2), QStringLiteral("4.5 us"));
    EXPECT_EQ(dlg.clockTick()->itemText(26), QStringLiteral("90 us"));
    EXPECT_EQ(dlg.tolerance()->currentText(), QStringLiteral("20 %"));
    // The list index is one less than the count: the default stores 5 and shows 6.
    EXPECT_EQ(dlg.nibbles()->currentText(), QStringLiteral("6"));
    EXPECT_EQ(dlg.polarity()->currentText(), QStringLiteral("Idle High"));
    EXPECT_EQ(dlg.version()->currentText(), QStringLiteral("2010/2016"));
    EXPECT_EQ(dlg.pause()->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(dlg.message()->currentText(), QStringLiteral("Fast Channel"));
    EXPECT_EQ(dlg.crc()->currentText(), QStringLiteral("Recommended"));
    EXPECT_TRUE(dlg.pause()->isEnabled());
    for (int i = 0; i < kColourCount; ++i)
        EXPECT_EQ(dlg.colourPicker(i)->currentIndex(), i);
    EXPECT_EQ(dlg.rangeFrom()->currentText(), QStringLiteral("Buffer Head"));
    EXPECT_EQ(dlg.rangeTo()->currentText(), QStringLiteral("Buffer Tail"));
    EXPECT_EQ(dlg.rangeTo()->itemText(1), QStringLiteral("Cursor Trigger(T)"));
    EXPECT_EQ(dlg.rangeTo()->itemText(6), QStringLiteral("Cursor E"));
    // The caption is looked for among all labels by its text, and one match is enough.
    bool channelCaption = false;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        channelCaption |= l->text() == QStringLiteral("SENT Channel");
    EXPECT_TRUE(channelCaption);
    // Buttons are found by object name. If the name changes in the dialog, findChild returns null
    // and this line crashes instead of failing.
    dlg.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(m_params.dialogAccepted, 0); // the adapter reports 2
    // The flag stays clear, so the block still counts as fresh, yet the word below holds the
    // defaults: they were written on opening, and Cancel does not bring the old -1 back.
    EXPECT_EQ(m_params.settingsFlags, 0);
    EXPECT_EQ(uint32_t(m_params.settingWords[0]), kDefaultWord);
}

TEST_F(SentDialog, Version2008TurnsPauseOffAndOkStoresEveryList) {
    loadDefaults(&m_params);
    // Set after loadDefaults, which would overwrite it. With the flag set as well, the dialog must
    // show the stored ON and not the default OFF.
    setField(&m_params, kPause, 1);
    m_params.settingsFlags = 1;
    cVqSENTDlg dlg(&m_params);
    EXPECT_EQ(dlg.pause()->currentText(), QStringLiteral("ON"));
    dlg.version()->setCurrentIndex(kVersion2008);
    EXPECT_FALSE(dlg.pause()->isEnabled());
    EXPECT_FALSE(dlg.crc()->isEnabled());
    EXPECT_EQ(dlg.pause()->currentText(), QStringLiteral("OFF"));
    // Going back to 2010 enables the list again, and the test then sets ON itself. From here on
    // each list is moved off its default, so a list that is not stored leaves a visible difference
    // in the word.
    dlg.version()->setCurrentIndex(kVersion2010);
    EXPECT_TRUE(dlg.pause()->isEnabled());
    dlg.pause()->setCurrentIndex(1);
    dlg.clockTick()->setCurrentIndex(26);
    dlg.tolerance()->setCurrentIndex(9);
    dlg.nibbles()->setCurrentIndex(7);
    dlg.polarity()->setCurrentIndex(0);
    dlg.message()->setCurrentIndex(2);
    dlg.crc()->setCurrentIndex(0);
    dlg.channelSpin()->setValue(3);
    dlg.rangeFrom()->setCurrentIndex(2);
    dlg.rangeTo()->setCurrentIndex(1);
    dlg.colourPicker(5)->setCurrentIndex(11);
    dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_params.dialogAccepted, 1);
    EXPECT_EQ(m_params.settingsFlags & 1, 1);
    EXPECT_EQ(m_params.roles[0], 3);
    // The sum is 0x26791A12. Bits 24 and 27 are missing because polarity and CRC were both set to
    // index 0, and bit 25 is version 2010.
    EXPECT_EQ(uint32_t(m_params.settingWords[0]),
              2u | (1u << 4) | (26u << 8) | (9u << 16) | (7u << 20) | (1u << 25) | (1u << 26) | (2u << 28));
    EXPECT_EQ(vqplugin::getColourIndex(&m_params, 5), 11);
    // The neighbouring slot keeps its default, so storing 11 in slot 5 changed nothing beside it.
    EXPECT_EQ(vqplugin::getColourIndex(&m_params, 4), 4);
}

TEST_F(SentDialog, TextsInThreeLanguages) {
    // The channel caption and the fast-channel text are the same in both Chinese cases; the title
    // and the range text tell Traditional from Simplified.
    struct Case {
        QLocale locale;
        const char* title;
        const char* channel;
        const char* head;
        const char* fast;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "SENT Ver. 2010/2016 Settings", "SENT Channel",
         "Buffer Head", "Fast Channel"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "SENT Ver. 2010/2016 設定", "SENT 通道", "緩衝區開頭",
         "快速通道"},
        {QLocale(QLocale::Chinese, QLocale::China), "SENT Ver. 2010/2016 设置", "SENT 通道", "缓冲区开头",
         "快速通道"},
    };
    for (const Case& c : cases) {
        // Set before the dialog is constructed, since the texts are read from a new dialog for
        // each locale.
        QLocale::setDefault(c.locale);
        cVqSENTDlg dlg(&m_params);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        bool channel = false;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            channel |= l->text() == QString::fromUtf8(c.channel);
        EXPECT_TRUE(channel) << c.channel;
        EXPECT_EQ(dlg.rangeFrom()->itemText(0), QString::fromUtf8(c.head));
        EXPECT_EQ(dlg.message()->itemText(0), QString::fromUtf8(c.fast));
    }
}

} // namespace
