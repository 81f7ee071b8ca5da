// The ST7669 plug-in as the host loads it: identity, role names, columns and
// defaults, Analysis, stream mode over the host's two streams, and the
// settings dialog offscreen.
#include "St7669Lines.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/st7669/CST7669Dlg.h"
#include "plugins/st7669/CVkST7669.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace st7669;
using namespace st7669test;

namespace {

// Runs the tests against the loaded library: the calls go through function pointers that fn()
// looks up by export name. m_ctx is the one settings record they share, so a change made early in
// a test is still in force for its later calls.
class St7669Plugin : public PluginLibraryTest {
protected:
    St7669Plugin() : PluginLibraryTest("VqST766964.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the next line would look up an export in a library that may not have loaded.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
    // Puts the lines in the fake host and gives the context the same end, ten samples after the
    // last step. SerialLines::install sets the capture's tail to that value too, so the three must
    // change together.
    void install(const SerialLines& lines) {
        lines.install();
        m_ctx.PositionTable[0] = uint64_t(lines.now() + 10);
        m_ctx.captureEnd = lines.now() + 10;
    }
};

// One command byte and one data byte in a single /CS low period; A0 is low for 0x2A and high for
// 0x10. /CS falls at 10, the first byte's clocks rise at 20 to 90 and the second's at 100 to 170,
// and /CS rises at 175.
SerialLines twoBytes() {
    SerialLines l;
    l.csLow();
    l.byte(0x2A, 0);
    l.byte(0x10, 1);
    l.csHigh();
    return l;
}

} // namespace

TEST_F(St7669Plugin, IdentityRolesColumnsAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "ST7669");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 4),
              (std::vector<uint32_t>{180, 220, 150, 100}));
    // These two names must stay absent from the library, while every name in the list below must
    // be found.
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("GetDisplayName"), nullptr);
    for (const char* name : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                             "ReportProc", "ChannelName", "DataConv", "GetReportColumnStr"})
        EXPECT_NE(fn<void*>(name), nullptr) << name;

    EXPECT_EQ(m_ctx.settingsFlags, 0u) << "the defaults leave the flags alone";
    EXPECT_EQ(m_ctx.roleCount, 3);
    // The defaults fill four role slots although roleCount is 3, so the loop goes one past the
    // count.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(m_ctx.roleChannels[r], r);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // One hex digit per colour: the lowest is colourDc (4), the next colourCommand (6) and the
    // highest colourRead (5). The dialog tests read the same digits back from the pickers.
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x5364);
    EXPECT_EQ(m_ctx.dialogResult, 1);

    char text[128];
    const auto name = fn<PFN_ChannelName>("ChannelName");
    ASSERT_EQ(name(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 A0");
    // The interface type sits from bit 8 of the range word, so this selects type 1. That type puts
    // LCD SI in role 3 and moves A0 to role 4, which is why the same role index now gives another
    // name.
    m_ctx.settingWords[kWordRange] = 1 << 8;
    m_ctx.roleChannels[4] = 9;
    ASSERT_EQ(name(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 LCD SI");
    ASSERT_EQ(name(&m_ctx, 4, text, sizeof text), 1);
    // The second argument is a role and the number in the text is the channel assigned to it: role
    // 4 on channel 9 reads "9 A0".
    EXPECT_STREQ(text, "9 A0");
    ASSERT_EQ(name(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "0 Chip Select");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Command,Data / Read");

    m_ctx.settingWords[kWordRange] = 0;
    // Back at type 0, A0 is the fourth role, so the count has to be 4. Its default channel 3
    // carries LCD SI in these lines, so the role is moved to channel 4.
    m_ctx.roleCount = 4;
    m_ctx.roleChannels[3] = kA0;
    install(twoBytes());
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 2) << "two bytes; the idle item is not counted";
    EXPECT_EQ(m_ctx.resultCodes[0], kCodeCommand | 0x2A);
    EXPECT_EQ(m_ctx.resultCodes[1], kCodeData | 0x10);
    // A result code carries the byte in its low bits with the kind above it, and DataConv needs
    // both to name the command.
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[0], text, sizeof text), 1);
    EXPECT_STREQ(text, "CASET ( 2A )");
}

TEST_F(St7669Plugin, StreamModeFillsTheHostsStreams) {
    m_ctx.roleCount = 4;
    m_ctx.roleChannels[3] = kA0;
    install(twoBytes());
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    // One entry more than the returned count, because the idle item is stored after the two bytes
    // without being counted.
    for (int32_t i = 0; i < n + 1; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 takes 8-byte positions and stream 1 takes 4-byte codes. InitProc sets this up
    // before DecodeProc writes to either.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Entries with the same index in the two streams form one item, so they are paired before the
    // comparison with the Analysis result.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "STSTREAM");
    // The pieces are kept by the fake host, not by this test, so text from an earlier report has
    // to go before the new one is joined.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string all = fakehost::joinedReport();
    EXPECT_NE(all.find("||Clock,Command,Data / Read"), std::string::npos) << all;
}

namespace {

// The hook is a plain function with no access to the fixture, so the boxes it sees are collected
// in this static list. SetUp empties it for each test.
QStringList& stBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the message box: it records title and text, then answers Ok at once so that no
// test waits for a user.
QMessageBox::StandardButton stAnswer(QWidget*, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons) {
    stBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

} // namespace

// Drives the dialog class directly on a context of its own, without loading the plug-in library.
class St7669Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        // Sixteen channels make 15 the highest value a channel box accepts.
        ctx.channelCount = 16;
        writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(stAnswer);
        stBoxes().clear();
    }
    // The hook outlives the test that sets it, so it is taken out again here.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a widget by its object name, so a rename in the dialog has to be repeated in these
    // tests. A function that returns a value cannot use ASSERT, hence the EXPECT that names the
    // missing widget.
    template <class T> T* child(CST7669Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(St7669Dialog, RecordOfAnotherSizeIsLeftAlone) {
    ctx.size = 1900;
    // 7 is neither of the results the dialog stores, 1 for OK and 2 for Cancel, so any write to
    // this field shows up.
    ctx.dialogResult = 7;
    DecodeDataSetting before;
    // A copy of the raw bytes, padding included, which the memcmp at the end relies on.
    memcpy(&before, &ctx, sizeof ctx);
    CST7669Dlg d(&ctx);
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(stBoxes(), QStringList{"|Plugin Version Incompatible!"});
    // Both handlers are called directly after the refusal, since neither may write to a record
    // whose size does not match.
    d.onDefault();
    d.accept();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}

TEST_F(St7669Dialog, FreshSettingsShowTheDefaultsAndTheTypeRule) {
    // Bit 12 of settingsFlags is still clear, so the dialog must ignore this 7 and show channel 0.
    ctx.roleChannels[0] = 7;
    CST7669Dlg d(&ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ST7669 Ver. 1.3a Settings"));
    QComboBox* type = child<QComboBox>(d, "type");
    ASSERT_EQ(type->count(), 4);
    EXPECT_EQ(type->itemText(1), QStringLiteral(" 8-bit Serail Interface + LCD SI"));
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(d, "channelCs")->value(), 0) << "bit 12 clear: the defaults";
    EXPECT_EQ(child<QSpinBox>(d, "channelA0")->value(), 3);
    EXPECT_EQ(child<QSpinBox>(d, "channelCs")->maximum(), 15);
    EXPECT_EQ(child<CColorPicker>(d, "colourCommand")->currentIndex(), 6);
    EXPECT_EQ(child<CColorPicker>(d, "colourRead")->currentIndex(), 5);

    QSpinBox* a0 = child<QSpinBox>(d, "channelA0");
    QSpinBox* lcd = child<QSpinBox>(d, "channelLcdSi");
    // One row per type: whether A0 is enabled, then whether LCD SI is. MPU SI stays enabled for
    // all four.
    const bool rule[4][2] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (int t = 0; t < 4; ++t) {
        type->setCurrentIndex(t);
        EXPECT_EQ(a0->isEnabled(), rule[t][0]) << t;
        EXPECT_EQ(lcd->isEnabled(), rule[t][1]) << t;
        EXPECT_EQ(child<QLabel>(d, "labelA0")->isEnabled(), rule[t][0]) << t;
        EXPECT_TRUE(child<QSpinBox>(d, "channelMpuSi")->isEnabled());
    }
}

TEST_F(St7669Dialog, OkStoresRolesPerTypeAndReopens) {
    struct Case {
        int type;
        int roleCount;
        std::vector<int> roles; // 0 .. roleCount - 1
    };
    // Type, role count and the channels expected in role order. Channel 9 is A0 and 8 is LCD SI,
    // so A0 lands in role 3 for type 0 but in role 4 for type 1, and types 2 and 3 do not store
    // it.
    const Case cases[] = {
        {0, 4, {5, 6, 7, 9}}, {1, 5, {5, 6, 7, 8, 9}}, {2, 3, {5, 6, 7}}, {3, 4, {5, 6, 7, 8}}};
    for (const Case& c : cases) {
        writeDefaults(&ctx);
        // 14 is a value no box is set to, so it shows that OK leaves the slots from roleCount
        // upward untouched.
        for (int r = 0; r < 5; ++r)
            ctx.roleChannels[r] = 14;
        // A stale value that OK has to replace with 0.
        ctx.settingWords[kWordUnused] = 77;
        {
            CST7669Dlg d(&ctx);
            child<QComboBox>(d, "type")->setCurrentIndex(c.type);
            child<QSpinBox>(d, "channelCs")->setValue(5);
            child<QSpinBox>(d, "channelScl")->setValue(6);
            child<QSpinBox>(d, "channelMpuSi")->setValue(7);
            child<QSpinBox>(d, "channelLcdSi")->setValue(8);
            // All five channels are entered for every type, even where the box is disabled; the
            // type alone decides which of them get stored.
            child<QSpinBox>(d, "channelA0")->setValue(9);
            child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
            child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
            child<CColorPicker>(d, "colourDc")->setCurrentIndex(1);
            child<CColorPicker>(d, "colourRead")->setCurrentIndex(12);
            child<QPushButton>(d, "okButton")->click();
        }
        // Bit 12 marks the roles as stored. Without it the dialog opened again below would show
        // the defaults.
        EXPECT_EQ(ctx.settingsFlags, 0x1000u) << c.type;
        EXPECT_EQ(ctx.roleCount, c.roleCount) << c.type;
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(ctx.roleChannels[r], r < c.roleCount ? c.roles[size_t(r)] : 14) << c.type << " role " << r;
        // From in the lowest four bits, to in the next four and the type from bit 8: for type 1
        // that is 2 + 0x60 + 0x100 = 0x162.
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordRange]), uint32_t(2 | 6 << 4 | c.type << 8)) << c.type;
        // Only the lowest digit (4 to 1) and the highest (5 to C) differ from the default 0x5364;
        // the two colours not touched keep 6 and 3.
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0xC361u) << c.type;
        EXPECT_EQ(ctx.settingWords[kWordUnused], 0);
        EXPECT_EQ(ctx.dialogResult, 1);

        CST7669Dlg again(&ctx);
        EXPECT_EQ(child<QComboBox>(again, "type")->currentIndex(), c.type);
        EXPECT_EQ(child<QSpinBox>(again, "channelCs")->value(), 5);
        EXPECT_EQ(child<QComboBox>(again, "rangeTo")->currentIndex(), 6);
        EXPECT_EQ(child<CColorPicker>(again, "colourRead")->currentIndex(), 12);
        if (c.type == 0) {
            EXPECT_EQ(child<QSpinBox>(again, "channelA0")->value(), 9);
            EXPECT_EQ(child<QLabel>(again, "labelA0")->text().trimmed(), QStringLiteral("CH 9"));
        }
        if (c.type == 2)
            EXPECT_EQ(child<QSpinBox>(again, "channelA0")->value(), 0) << "no role beyond MPU SI read";
    }

    ctx.settingWords[kWordRange] = 9 << 8;
    CST7669Dlg above(&ctx);
    EXPECT_EQ(child<QComboBox>(above, "type")->currentIndex(), 2) << "a stored type above 3 shows as 9-bit";
    EXPECT_FALSE(child<QSpinBox>(above, "channelA0")->isEnabled());
}

TEST_F(St7669Dialog, DefaultButtonAndCancelWriteNothing) {
    // With bit 12 set the dialog shows the stored channel 11, so the later change to 0 can only
    // come from the Default button.
    ctx.settingsFlags = 0x1000;
    ctx.settingWords[kWordRange] = int32_t(3 | 1 << 8);
    ctx.roleChannels[0] = 11;
    DecodeDataSetting before;
    memcpy(&before, &ctx, sizeof ctx);
    CST7669Dlg d(&ctx);
    EXPECT_EQ(child<QSpinBox>(d, "channelCs")->value(), 11);
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(child<QSpinBox>(d, "channelCs")->value(), 0);
    EXPECT_EQ(child<QComboBox>(d, "type")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(ctx.dialogResult, 2);
    // Cancel does write its result code. That field is put back first, so the comparison covers
    // the rest of the record.
    ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}
