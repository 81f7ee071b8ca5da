// The LCD1602 plug-in as the host loads it: identity, channel names, columns,
// defaults, Analysis and the stream exports; and its settings dialog
// offscreen through its object.
#include "LcdLines.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/lcd1602/LCD1602Dlg.h"
#include "plugins/lcd1602/VqLCD1602Analysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace lcd1602;
using namespace lcdtest;

namespace {

// Passes the library's file name to the base fixture. The tests then fetch each export by its name
// and call it on the fixture's own m_ctx.
class LcdPlugin : public PluginLibraryTest {
protected:
    LcdPlugin() : PluginLibraryTest("VqLCD160264.so") {}
    std::string channelName(int role) {
        // The zeroed buffer makes a call that writes nothing return an empty string, so the
        // caller's comparison fails cleanly as well.
        char t[64] = {};
        EXPECT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, role, t, sizeof t), 1);
        return t;
    }
};

class LcdDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // The tests below use channel numbers up to 20, which fit in these 32 channels.
        m_ctx.channelCount = 32;
    }
    // Finds a widget by object name and by class, so renaming a widget in the dialog or changing
    // its type fails here, with the name in the message.
    template <class T> T* child(LCD1602Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(LcdPlugin, IdentityNamesColumnsAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 11u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "LCD1602");
    ASSERT_NE(info.columnWidths, nullptr);
    // An export the library does not have resolves to null. This plug-in offers the stream entry
    // points but no quick settings.
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_NE(m_lib.resolve("InitProc"), nullptr);

    // The non-zero fill proves that DefaultSettings writes every role. From a zeroed array, role 0
    // would look right even if it were never set.
    memset(&m_ctx.roleChannels, 0x7F, sizeof m_ctx.roleChannels);
    m_ctx.dialogResult = 0;
    m_ctx.settingsFlags = 0;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 11);
    EXPECT_EQ(m_ctx.settingsFlags, 0); // not written
    for (int i = 0; i < kRoles8; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], i);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // One hex digit per role, role 0 lowest: the first word gives roles 0 to 7 the colours 2, 4,
    // 6, 8, 10, 12, 14 and 1. The transfer word carries on with 3, 5 and 9 for roles 8 to 10,
    // which is why the dialog test expects 2 in "colour0" and 9 in "colour10".
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x1ECA8642u);
    EXPECT_EQ(m_ctx.settingWords[kWordTransferColour], 0x953);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // A name is the role's number, a space and the line's name. The control lines take roles 0 to
    // 2, so DB0 starts at 3 and DB7 is 10.
    EXPECT_EQ(channelName(0), "0 RS");
    EXPECT_EQ(channelName(2), "2 E");
    EXPECT_EQ(channelName(3), "3 DB0");
    EXPECT_EQ(channelName(10), "10 DB7");

    char columnsText[128];
    auto columnsFn = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_EQ(columnsFn(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,Command,Data");
    // The heading follows the current settings on each call: with the merge flag set, the same
    // export adds a fourth column.
    m_ctx.settingsFlags = kFlagMerge;
    ASSERT_EQ(columnsFn(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,Command,Data,ASCII");
}

// The defaults decode at the host's rate: one instruction, its text through the export.
TEST_F(LcdPlugin, AnalysisThroughTheExports) {
    LcdLines lines;
    // RS and RW low make 0x38 an instruction. The returned position is E's rising edge, where the
    // decoded item is expected to stand.
    const int64_t at = lines.byte(0, 0, 0x38);
    lines.install();
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    m_ctx.channelCount = 16;
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.resultPositions[0], at);
    char t[64];
    EXPECT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[0], t, sizeof t), 1);
    EXPECT_STREQ(t, "Function Set:38");
}

// Stream mode: the same items in the host's streams, the closing one last;
// the report pass writes its header.
TEST_F(LcdPlugin, StreamModeFillsTheHostsStreams) {
    LcdLines lines;
    // Each pair is two E pulses, high nibble first: 0x38 travels as 3 then 8, and 0x41 as 4 then
    // 1. Four pulses therefore end up as the two items asserted below.
    lines.pair(0, 0, 0x38);
    lines.pair(1, 0, 0x41);
    lines.install();
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    // These two settings must follow DefaultSettings, which would put the role count back to 11
    // and so undo the 4-bit choice.
    m_ctx.settingsFlags = kFlagStored | kFlagFourBit | kFlagMerge;
    m_ctx.roleCount = kRoles4;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 2);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    // The loop runs to n inclusive because the closing entry stands at index n, after the counted
    // items.
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    // The analysis results are already copied out at this point, so the stream pass can use the
    // same context without disturbing the comparison.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream number against element size in bytes: stream 0 carries 64-bit positions and stream 1
    // carries 32-bit codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Both bounds are tested so that streams of unequal length are never read past the end of the
    // shorter one.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "LCDSTREAM");
    // Report text arrives through the callback in pieces that are kept outside the fixture, so
    // pieces from an earlier test have to go first.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string all = fakehost::joinedReport();
    EXPECT_NE(all.find("Clock,Command,Data,ASCII"), std::string::npos) << all;
}

TEST_F(LcdDialog, FirstOpeningShowsTheDefaultsWithMergeTicked) {
    // Without the stored flag the dialog ignores the record and shows its defaults.
    m_ctx.settingsFlags = 0;
    LCD1602Dlg d(&m_ctx);
    EXPECT_GE(d.sizeHint().width(), 200);
    EXPECT_TRUE(child<QCheckBox>(d, "mergeSame")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "lines8")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "channelDB7")->value(), 10);
    EXPECT_EQ(child<CColorPicker>(d, "colour0")->currentIndex(), 2);
    EXPECT_EQ(child<CColorPicker>(d, "colour10")->currentIndex(), 9);
}

TEST_F(LcdDialog, FourLinesDisableDb4ToDb7AndOkWritesTheWords) {
    m_ctx.settingsFlags = 0;
    // A non-zero start value makes it visible that OK clears the display flags.
    m_ctx.displayFlags = 0x1234;
    LCD1602Dlg d(&m_ctx);
    child<QRadioButton>(d, "lines4")->click();
    for (const char* name : {"channelDB4", "channelDB5", "channelDB6", "channelDB7"})
        EXPECT_FALSE(child<QSpinBox>(d, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QSpinBox>(d, "channelDB3")->isEnabled());
    child<QSpinBox>(d, "channelDB7")->setValue(20); // still stored
    child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
    child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
    child<CColorPicker>(d, "colour9")->setCurrentIndex(15);
    child<QPushButton>(d, "okButton")->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, kFlagStored | kFlagMerge | kFlagFourBit);
    // Three control lines and four data lines make 7 roles; with eight data lines it is 11.
    EXPECT_EQ(m_ctx.roleCount, 7);
    EXPECT_EQ(m_ctx.displayFlags, 0u);
    EXPECT_EQ(m_ctx.roleChannels[10], 20);
    // The start choice sits in the low hex digit and the end choice in the next: indexes 2 and 3
    // give 0x32.
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x1ECA8642u);
    // Only the middle digit changes from the default 0x953, because "colour9" is the second role
    // in this word and index 15 is F.
    EXPECT_EQ(m_ctx.settingWords[kWordTransferColour], 0x9F3);

    // Reopened: the stored choices; back to 8 lines gives 11 roles.
    LCD1602Dlg again(&m_ctx);
    EXPECT_TRUE(child<QRadioButton>(again, "lines4")->isChecked());
    EXPECT_FALSE(child<QSpinBox>(again, "channelDB7")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(again, "channelDB7")->value(), 20);
    EXPECT_EQ(child<QComboBox>(again, "rangeTo")->currentIndex(), 3);
    child<QRadioButton>(again, "lines8")->click();
    child<QCheckBox>(again, "mergeSame")->setChecked(false);
    EXPECT_TRUE(child<QSpinBox>(again, "channelDB7")->isEnabled());
    // Calling accept() directly stores the record just as the OK button does. With eight lines and
    // merge unticked, only the stored flag is left.
    again.accept();
    EXPECT_EQ(m_ctx.settingsFlags, kFlagStored);
    EXPECT_EQ(m_ctx.roleCount, 11);
}

TEST_F(LcdDialog, DefaultThenCancelStoresNothing) {
    m_ctx.settingsFlags = kFlagStored | kFlagFourBit;
    // Counts down from 20 so that RS holds 20, which cannot be mistaken for its default of 0.
    for (int i = 0; i < kRoles8; ++i)
        m_ctx.roleChannels[i] = 20 - i;
    m_ctx.settingWords[kWordRange] = 0x21;
    m_ctx.roleCount = 7;
    LCD1602Dlg d(&m_ctx);
    EXPECT_EQ(child<QSpinBox>(d, "channelRS")->value(), 20);
    // The record is marked stored and has no merge flag, so the box is clear, unlike on a first
    // opening.
    EXPECT_FALSE(child<QCheckBox>(d, "mergeSame")->isChecked());
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(child<QSpinBox>(d, "channelRS")->value(), 0);
    EXPECT_TRUE(child<QRadioButton>(d, "lines8")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 20); // Default writes no record
    child<QPushButton>(d, "cancelButton")->click();
    // Cancel reports its result but leaves the record as it was, although the widgets were showing
    // defaults by then.
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.roleChannels[0], 20);
    EXPECT_EQ(m_ctx.settingsFlags, kFlagStored | kFlagFourBit);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0x21);
    EXPECT_EQ(m_ctx.roleCount, 7);
}
