// The printer port settings dialog through its object, offscreen: the
// defaults a fresh record gets at once (kept by Cancel), what it opens on
// from stored settings, the spins to roles on OK (with the optional roles
// packed behind the fixed ones), the address-table bit, the spins' limits,
// too few channels, and Default.
#include "engine/plugins/PluginInterface.h"
#include "plugins/lpt/LPTDecoder.h"
#include "plugins/lpt/cVqDlgLPT.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <vector>

using namespace lpt;

namespace {

// The list is as long as roleCount, so comparing it checks the count as well as the channels: an
// enabled optional role shows up as a thirteenth element.
std::vector<int> lptRoles(const DecodeDataSetting& c) {
    return std::vector<int>(c.roleChannels, c.roleChannels + c.roleCount);
}

// Holds one settings record that the test changes and the dialog edits in place. Tests that loop
// call SetUp() again to start each pass on a fresh record.
class LptDialog : public ::testing::Test {
protected:
    void SetUp() override { fakehost::initContext(&m_ctx, &m_abort); }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(LptDialog, FreshRecordGetsTheDefaultsAtOnceAndCancelKeepsThem) {
    // Range, flag and colour words start with leftovers, so the zeros and 0x3210 checked below
    // must have been written by the dialog.
    m_ctx.settingWords[kWordSettings] = int32_t(0xFFFFu | kAddressReport);
    m_ctx.settingWords[kWordColours] = int32_t(0xFEDC);
    m_ctx.settingsFlags = 0x100; // bit 0 clear: nothing stored yet
    // The constructor itself writes the defaults when bit 0 of settingsFlags is clear. The record
    // checks that follow need no click, and dialogResult already says accepted.
    cVqDlgLPT d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("LPT(EPP) Setting"));
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(lptRoles(m_ctx), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSettings]), 0u);
    // Four bits per kind, the lowest for kind 0: 0x3210 gives kind k the palette entry k, as the
    // colour pickers show below.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x3210u);

    EXPECT_EQ(d.spin(0)->value(), 0);
    EXPECT_EQ(d.dataLines()->text(), QStringLiteral("Data[7:0] => [ CH 7: CH 0]"));
    EXPECT_EQ(d.dataLines()->palette().color(QPalette::Window), QColor(0x99, 0xCC, 0xFF));
    for (int row = 1; row <= 4; ++row) {
        // Row 0 is Data0, which stands for all eight data lines; rows 1 to 4 are the single
        // control lines, on channels 8 to 11 by default.
        EXPECT_EQ(d.spin(row)->value(), 7 + row);
        EXPECT_EQ(d.channelText(row)->text(), QStringLiteral(" CH %1").arg(7 + row));
    }
    EXPECT_FALSE(d.addressTable()->isChecked());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(d.colour(k)->currentIndex(), k);
    EXPECT_EQ(d.from()->currentIndex(), 0);
    EXPECT_EQ(d.from()->itemText(0), QStringLiteral("Buffer Head"));
    EXPECT_EQ(d.to()->currentIndex(), 0);
    EXPECT_EQ(d.to()->itemText(0), QStringLiteral("Buffer Tail"));
    // The optional rows are kept but never shown.
    for (int row = 5; row <= 6; ++row) {
        // Rows 5 and 6 pair with optionalRole(0) and optionalRole(1), that is /nInit and /nIntr.
        EXPECT_TRUE(d.spin(row)->isHidden());
        EXPECT_TRUE(d.optionalRole(row - 5)->isHidden());
    }
    EXPECT_FALSE(d.grab().isNull()); // the rule and icons paint

    d.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    // Cancel replaces the accepted result but does not undo the defaults: the stored bit, the
    // roles and the colours are still there.
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
    EXPECT_EQ(lptRoles(m_ctx), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x3210u);
}

TEST_F(LptDialog, OpensOnStoredSettings) {
    // Wide enough for data lines on channels 20 to 27.
    m_ctx.channelCount = 32;
    m_ctx.settingsFlags = 1;
    for (int k = 0; k < 8; ++k)
        m_ctx.roleChannels[k] = 20 + k;
    // Descending channels, so a spin that read its neighbour's slot would show a wrong value.
    const int fixed[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i)
        m_ctx.roleChannels[8 + i] = fixed[i];
    m_ctx.roleChannels[12] = 17; // /nIntr, the only optional role on
    m_ctx.roleCount = 13;
    // The range sits in the low byte: From in the low four bits, To in the next four. 0x25 opens
    // with From on 5 and To on 2.
    m_ctx.settingWords[kWordSettings] = int32_t(0x25u | kIntrEnabled | kAddressReport);
    m_ctx.settingWords[kWordColours] = int32_t(0xBA98);
    m_ctx.displayFlags = 0x1000; // group letters
    cVqDlgLPT d(&m_ctx);
    EXPECT_EQ(d.spin(0)->value(), 20);
    EXPECT_EQ(d.channelText(0)->text(), QStringLiteral(" A20"));
    EXPECT_EQ(d.dataLines()->text(), QStringLiteral("Data[7:0] => [ A27: A20]"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.spin(1 + i)->value(), fixed[i]);
    // Slot 12 holds 17, but the enable bits decide whose it is. With /nIntr alone enabled the
    // value goes to spin 6, and spin 5 stays disabled.
    EXPECT_FALSE(d.optionalRole(0)->isChecked());
    EXPECT_FALSE(d.spin(5)->isEnabled());
    EXPECT_TRUE(d.optionalRole(1)->isChecked());
    EXPECT_TRUE(d.spin(6)->isEnabled());
    EXPECT_EQ(d.spin(6)->value(), 17);
    EXPECT_TRUE(d.addressTable()->isChecked());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(d.colour(k)->currentIndex(), 8 + k);
    EXPECT_EQ(d.from()->currentIndex(), 5);
    EXPECT_EQ(d.to()->currentIndex(), 2);
    EXPECT_EQ(m_ctx.dialogResult, 0) << "opening stored settings writes nothing";
}

// Each pass sets every widget, presses OK and compares the record. In all cases the control lines
// go to 12 to 15, the range to 3 and 6, and the colours to 15 down to 12.
TEST_F(LptDialog, OkStoresTheSpinsAsRoles) {
    struct Case {
        const char* name;
        int data0;
        bool init, intr, addressTable;
        std::vector<int> roles;
        uint32_t flagBits; // bits 8, 9 and 12 of settings word 0
    };
    // Roles may share a channel: in the last case channels 12 to 15 serve both as data lines and
    // as control lines, and OK stores them so.
    const Case cases[] = {
        {"Data0 on 4", 4, false, false, false, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0},
        {"the address table",
         0,
         false,
         false,
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15},
         kAddressReport},
        {"/nIntr alone packs at slot 12",
         1,
         false,
         true,
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 6},
         kIntrEnabled},
        {"both optional roles",
         2,
         true,
         true,
         false,
         {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 5, 6},
         kInitEnabled | kIntrEnabled},
        {"Data0 past its limit stops at channel count - 8",
         9,
         false,
         false,
         false,
         {8, 9, 10, 11, 12, 13, 14, 15, 12, 13, 14, 15},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeDefaults(&m_ctx);
        // Cleared after the defaults are written, so the accepted result below can come from
        // nothing but OK.
        m_ctx.dialogResult = 0;
        cVqDlgLPT d(&m_ctx);
        d.spin(0)->setValue(c.data0);
        for (int row = 1; row <= 4; ++row)
            d.spin(row)->setValue(11 + row);
        // Both optional spins get a value in every case, even with their box off. A role that is
        // off must then leave its channel out of the stored list.
        d.spin(5)->setValue(5);
        d.spin(6)->setValue(6);
        d.optionalRole(0)->setChecked(c.init);
        d.optionalRole(1)->setChecked(c.intr);
        d.addressTable()->setChecked(c.addressTable);
        for (int k = 0; k < 4; ++k)
            d.colour(k)->setCurrentIndex(15 - k);
        d.from()->setCurrentIndex(3);
        d.to()->setCurrentIndex(6);
        EXPECT_EQ(d.spin(1)->maximum(), 15);
        // Data0 needs seven more channels above it, so with 16 channels it stops at 8 where a
        // single line may go to 15. Setting 9 is cut to 8, which the last case relies on.
        EXPECT_EQ(d.spin(0)->maximum(), 8);
        d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
        EXPECT_EQ(lptRoles(m_ctx), c.roles);
        // From 3 in the low four bits and To 6 above them make 0x63; the enabled roles and the
        // address table add their bits.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSettings]), 0x63u | c.flagBits);
        // Picker k is set to 15 - k, so kind 0 takes F in the lowest four bits and kind 3 takes C
        // in the highest: 0xCDEF.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0xCDEFu);
        EXPECT_EQ(d.channelText(0)->text(), QStringLiteral(" CH %1").arg(c.roles[0]));
    }
}

TEST_F(LptDialog, DefaultWritesAtOnceAndKeepsTheOptionalBoxes) {
    writeDefaults(&m_ctx);
    // Bit 0 marks the settings as stored, so opening does not write defaults. The other bits are
    // extra and must be gone after Default.
    m_ctx.settingsFlags = 0x105;
    m_ctx.settingWords[kWordSettings] = int32_t(0x46u | kInitEnabled);
    m_ctx.roleChannels[12] = 14;
    m_ctx.roleCount = 13;
    m_ctx.settingWords[kWordColours] = int32_t(0x7777);
    m_ctx.dialogResult = 0;
    cVqDlgLPT d(&m_ctx);
    // Two edits that are not stored yet; Default has to throw them away.
    d.spin(0)->setValue(6);
    d.addressTable()->setChecked(true);
    d.findChild<QPushButton*>(QStringLiteral("default"))->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default writes to the record without waiting for OK: flags, range and colours are reset and
    // /nInit is dropped from the roles.
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSettings]), 0u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), 0x3210u);
    EXPECT_EQ(lptRoles(m_ctx), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(d.spin(0)->value(), 0);
    EXPECT_EQ(d.dataLines()->text(), QStringLiteral("Data[7:0] => [ CH 7: CH 0]"));
    EXPECT_FALSE(d.addressTable()->isChecked());
    EXPECT_EQ(d.from()->currentIndex(), 0);
    // From here the record and the dialog differ: the role is off in the record, but its box is
    // still ticked.
    EXPECT_TRUE(d.optionalRole(0)->isChecked()) << "the box keeps its state";
    // OK then stores /nInit again from its box.
    d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSettings]), kInitEnabled);
    EXPECT_EQ(m_ctx.roleCount, 13);
    // Spin 5 has kept the 14 it opened on, so /nInit returns to slot 12 with its old channel.
    EXPECT_EQ(m_ctx.roleChannels[12], 14);
}

TEST_F(LptDialog, TooFewChannelsForTheDataLines) {
    for (int channels : {0, 4, 7}) {
        SCOPED_TRACE(channels);
        SetUp();
        // Needed before the copy below: on a record with nothing stored, opening the dialog would
        // write the defaults and the comparison would fail.
        writeDefaults(&m_ctx);
        m_ctx.channelCount = channels;
        m_ctx.dialogResult = 0;
        const DecodeDataSetting before = m_ctx;
        cVqDlgLPT d(&m_ctx);
        // Channel count minus 8 would be negative here, so the limit stays at 0. That is also the
        // limit with exactly eight channels, so it is the OK button that tells the two apart.
        EXPECT_EQ(d.spin(0)->maximum(), 0);
        EXPECT_FALSE(d.okButton()->isEnabled());
        // Calling accept() directly gets past the disabled button, so accept() must make the check
        // itself.
        d.accept(); // Enter in the dialog
        EXPECT_EQ(d.result(), 0) << "still open";
        // Compares the whole record, dialogResult included: a refused OK may not change a byte.
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    // Eight channels are enough: Data0 has one place.
    SetUp();
    writeDefaults(&m_ctx);
    m_ctx.channelCount = 8;
    cVqDlgLPT d(&m_ctx);
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_EQ(d.spin(0)->maximum(), 0);
    EXPECT_EQ(d.spin(1)->maximum(), 7);
}

// The export the host calls: the dialog modal on the loaded plug-in, closed
// by its Cancel as soon as it shows.
TEST_F(LptDialog, ConfigDialogExportRunsTheDialog) {
    PluginLibrary lib("VqLPT64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto configDialog = lib.fn<PFN_ConfigDialog>("ConfigDialog");
    ASSERT_NE(configDialog, nullptr);
    QString title;
    // Must be queued before configDialog(), which does not return until the dialog closes. The
    // timer fires once the dialog's own event loop runs, finds the modal window and presses
    // Cancel.
    QTimer::singleShot(0, [&title] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // A copy of its own: the plug-in's literals go with the library.
        title = QString::fromUtf8(w->windowTitle().toUtf8());
        w->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    });
    configDialog(&m_ctx);
    EXPECT_EQ(title, QStringLiteral("LPT(EPP) Setting"));
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingsFlags, 1) << "the defaults a fresh record got stay";
    // Comes last, after the dialog is gone and the title has been checked.
    lib.unload();
}
