// The PECI plug-in's info, defaults, column text and settings dialog through
// its exports; the dialog driven while it runs modally.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class PeciDialog : public PluginLibraryTest {
protected:
    PeciDialog() : PluginLibraryTest("VqPECI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed assertion in the base SetUp returns from that function only, so it has to be
        // checked here before the exports are looked up.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        ASSERT_TRUE(info && defaults && dialog && columns);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // ASSERT_NE cannot be used in a function that returns a value, so a missing widget is recorded
    // by name and the null pointer returned. Being static, the helper can be called from lambdas
    // that capture nothing.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
};

TEST_F(PeciDialog, InfoBytesAndDefaults) {
    for (const char* name : {"GetPluginInfo", "ChannelName", "ConfigDialog", "DefaultSettings", "Analysis",
                             "DataConv", "GetReportColumnStr", "InitProc", "DecodeProc", "ReportProc",
                             "SetMsgInfo", "DeleteNotify", "DrawIt"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    // The export list is checked both ways: these names must not resolve.
    for (const char* name : {"GetQuickSetInfo", "GetDisplayName", "DrawItQ"})
        EXPECT_EQ(m_lib.resolve(name), nullptr) << name;
    char channel[32];
    // The channel number assigned to the role leads the name, hence "3 PECI".
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(m_lib.fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, channel, 32), 1);
    EXPECT_STREQ(channel, "3 PECI");
    unsigned char bytes[176];
    // The fill makes untouched bytes visible: the later check that bytes 48 to 175 are zero passes
    // only if GetPluginInfo cleared them itself.
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(info(reinterpret_cast<PluginInfo*>(bytes)), 1);
    PluginInfo pi;
    memcpy(&pi, bytes, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "PECI");
    ASSERT_NE(pi.columnWidths, nullptr);
    // Nine widths and a closing 0. They match the nine report columns from Addr(h) to Information;
    // Clock has no entry.
    const uint32_t normal[] = {60, 70, 70, 120, 190, 75, 190, 75, 400, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pi.columnWidths[i], normal[i]) << i;
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(info(nullptr), 0);

    // The pattern and the cleared flags make sure that the zeros and the set bit checked below
    // were written by DefaultSettings and not left over.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0;
    defaults(&m_ctx);
    EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x43208u);
    EXPECT_EQ(m_ctx.settingWords[2], 0);
    EXPECT_EQ(m_ctx.dialogResult, 1);
}

// Two dialog runs share one m_ctx, so the second opens on what the first stored.
TEST_F(PeciDialog, OpensOnTheDefaultsAndOkWritesEveryChoice) {
    defaults(&m_ctx);
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "PECI Settings");
        EXPECT_TRUE(child<QRadioButton>(d, "normal")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "noSync")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "noSyncCompare")->isChecked());
        // The colour indices are packed four bits each in settingWords[1]; this one is the lowest
        // digit of the default 0x43208.
        EXPECT_EQ(child<QComboBox>(d, "colourSync")->currentIndex(), 8);
        child<QSpinBox>(d, "channel")->setValue(5);
        child<QRadioButton>(d, "advance")->setChecked(true);
        child<QCheckBox>(d, "noSync")->setChecked(true);
        child<QCheckBox>(d, "noSyncCompare")->setChecked(true);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
        child<QComboBox>(d, "colourData")->setCurrentIndex(9);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    // The range start 2 fills the lowest digit, the range end 6 the next, and the three boxes and
    // buttons set one bit each, together 0x762.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x2u | 0x6u << 4 | 0x100u | 0x200u | 0x400u);
    // Choosing index 9 for the data colour changes the digit at bits 16 to 19 from 4 to 9 and
    // leaves the other colours alone.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x93208u);
    // Advance changes the report's columns.
    char text[256];
    // The column text is taken from the same m_ctx, so it reflects the layout the dialog has just
    // stored.
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Field,Data(h),Status,Information");

    // The stored choices show again; Default then OK stores the defaults.
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 5);
        EXPECT_TRUE(child<QRadioButton>(d, "advance")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 6);
        child<QPushButton>(d, "defaultButton")->click();
        child<QPushButton>(d, "okButton")->click();
    });
    // Default also puts the channel back, from 5 to 0, besides the two setting words.
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x43208u);
}

TEST_F(PeciDialog, CancelLeavesTheRecord) {
    defaults(&m_ctx);
    m_ctx.roleChannels[0] = 3;
    // The copy is taken before the dialog opens and is the reference for both setting words after
    // Cancel.
    DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        child<QSpinBox>(d, "channel")->setValue(7);
        child<QRadioButton>(d, "advance")->setChecked(true);
        child<QPushButton>(d, "cancelButton")->click();
    });
    // DefaultSettings left 1 here, so a 2 shows that the dialog wrote its own result on Cancel.
    EXPECT_EQ(m_ctx.dialogResult, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 3);
    EXPECT_EQ(m_ctx.settingWords[0], before.settingWords[0]);
    EXPECT_EQ(m_ctx.settingWords[1], before.settingWords[1]);
}

} // namespace
