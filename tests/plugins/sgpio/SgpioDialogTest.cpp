// The SGPIO plug-in's info, defaults and settings dialog through its
// exports; the dialog driven while it runs modally.
#include "SgpioKit.h"
#include "plugins/sgpio/VkSGPIO.h"
#include "tests/plugins/PluginDialogKit.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Loads the SGPIO plug-in, resolves three of its exports and checks how they treat one shared
// m_ctx. DefaultSettings fills the context, ConfigDialog opens on it, and a callback drives the
// widgets by name while the dialog runs. The expectations after run() then read what the closed
// dialog left in the context. Consecutive runs in a test build on each other, since each one opens
// on the words the previous one left, so their order matters.
class SgpioDialog : public PluginLibraryTest {
protected:
    SgpioDialog() : PluginLibraryTest("VqSGPIO64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the exports would be looked up even after a failed setup.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        ASSERT_TRUE(info && defaults && dialog);
        // The tests pick channel indexes up to 9, so the count has to stay above that.
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and closes it (it is
    // rejected where it does not).
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // Finds a widget by its class and Qt object name; renaming an object in the dialog breaks
    // these lookups at run time, not at compile time.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static int index(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }
    static bool enabled(QDialog* d, const char* name) { return child<QWidget>(d, name)->isEnabled(); }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
};

TEST_F(SgpioDialog, InfoExportsAndDefaults) {
    for (const char* name : {"Analysis", "ChannelName", "ConfigDialog", "DataConv", "DecodeProc",
                             "DefaultSettings", "DeleteNotify", "DrawIt", "GetPluginInfo",
                             "GetReportColumnStr", "InitProc", "ReportProc", "SetMsgInfo"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    // The absence of these two is pinned as well, so adding either export fails here.
    for (const char* name : {"GetQuickSetInfo", "GetDisplayName"})
        EXPECT_EQ(m_lib.resolve(name), nullptr) << name;
    unsigned char bytes[176];
    // The non-zero fill exposes bytes the plug-in leaves unwritten: the zero check on bytes 48 to
    // 175 holds only if they were really cleared.
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(info(reinterpret_cast<PluginInfo*>(bytes)), 1);
    PluginInfo pi;
    memcpy(&pi, bytes, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 4u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "SGPIO");
    EXPECT_NE(pi.columnWidths, nullptr);
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(info(nullptr), 0);

    // Start values that differ from the expected ones prove that DefaultSettings writes them; a
    // word left alone would read 0x55555555, not 0.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0;
    m_ctx.roleCount = 0;
    EXPECT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(m_ctx.roleChannels[r], r);
    // Neither line bit (both, to the decoder); SDataOut latched falling, SDataIn rising.
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    // One hex digit per colour list index, lowest first: start 3, SDataOut 1, SDataIn 4.
    EXPECT_EQ(m_ctx.settingWords[1], 0x413);
    // 0x10 is the 16-bit word size, 0x400 the packet start choice and 0x1000 the SDataOut latch
    // edge.
    EXPECT_EQ(m_ctx.settingWords[2], 0x1410);
    EXPECT_EQ(m_ctx.dialogResult, 1);
}

// The stored defaults show, OK writes every choice; the Default button
// differs from DefaultSettings on the two data latch edges.
TEST_F(SgpioDialog, OpensOnTheStoredWordsAndOkWritesThem) {
    defaults(&m_ctx);
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "SGPIO Settings");
        // The stored word 0 has neither line bit, which the dialog shows as both boxes checked; OK
        // then writes the two bits out, so 0 becomes 0x300.
        EXPECT_TRUE(child<QCheckBox>(d, "doCheck")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "diCheck")->isChecked());
        EXPECT_EQ(index(d, "diChannel"), 3);
        EXPECT_EQ(index(d, "colourStart"), 3);
        EXPECT_EQ(index(d, "colourIn"), 4);
        EXPECT_EQ(index(d, "bytePerColumn"), 1);
        EXPECT_EQ(index(d, "packetStart"), 1);
        EXPECT_EQ(index(d, "outLatch"), 1);
        EXPECT_EQ(index(d, "inLatch"), 0);
        EXPECT_EQ(child<QLabel>(d, "outColourLabel")->text(), "DO");
        // These lists stay disabled in mode 0, the 3-bit driver frames, and follow the mode list
        // as soon as it changes.
        EXPECT_FALSE(enabled(d, "bytePerColumn"));
        EXPECT_FALSE(enabled(d, "outLatch"));
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.roleCount, 4);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x300u); // both boxes checked
    EXPECT_EQ(m_ctx.settingWords[2], 0x1410);

    run([](QDialog* d) {
        child<QComboBox>(d, "mode")->setCurrentIndex(1);
        EXPECT_EQ(child<QLabel>(d, "outColourLabel")->text(), "SGPMO");
        EXPECT_EQ(child<QLabel>(d, "inColourLabel")->text(), "SGPMI");
        EXPECT_TRUE(enabled(d, "bytePerColumn"));
        EXPECT_FALSE(enabled(d, "significantBit"));
        child<QComboBox>(d, "clock")->setCurrentIndex(7);
        child<QComboBox>(d, "load")->setCurrentIndex(6);
        child<QComboBox>(d, "doChannel")->setCurrentIndex(5);
        child<QComboBox>(d, "diChannel")->setCurrentIndex(4);
        child<QComboBox>(d, "bytePerColumn")->setCurrentIndex(0);
        child<QComboBox>(d, "packetStart")->setCurrentIndex(0);
        child<QComboBox>(d, "loadLatch")->setCurrentIndex(1);
        child<QComboBox>(d, "display")->setCurrentIndex(1);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
        child<QComboBox>(d, "colourOut")->setCurrentIndex(9);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    EXPECT_EQ(m_ctx.roleChannels[1], 6);
    EXPECT_EQ(m_ctx.roleChannels[2], 5);
    EXPECT_EQ(m_ctx.roleChannels[3], 4);
    // The from index sits in bits 0 to 3 and the to index in bits 4 to 7, so 2 and 6 with both
    // line bits give 0x362.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x2u | 0x6u << 4 | 0x300u);
    // Only the middle digit moves, from 1 to the chosen 9; the other two colours keep their
    // defaults.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x493u);
    // Bits 8, 9 and 11 come from the mode, display and load latch choices above. Bit 12 is the
    // untouched SDataOut latch default, and bit 10 is gone because packetStart went to 0.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 8u | 1u << 8 | 1u << 9 | 1u << 11 | 1u << 12);

    // Reopening shows that the stored values are read back. It also gives the Default button
    // non-default values to reset.
    run([](QDialog* d) {
        EXPECT_EQ(index(d, "clock"), 7);
        EXPECT_EQ(index(d, "mode"), 1);
        EXPECT_EQ(index(d, "rangeTo"), 6);
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_EQ(index(d, "outLatch"), 0);
        EXPECT_EQ(index(d, "inLatch"), 1);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x300u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x413u);
    // 0x2410 against the 0x1410 of DefaultSettings: bit 13, the SDataIn latch, is set in place of
    // bit 12.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 16u | 1u << 10 | 1u << 13);
}

// One line alone: Display fixed to it, the other list off, its channel as
// role 2; the last checked box stays checked.
TEST_F(SgpioDialog, LineSelectionRules) {
    defaults(&m_ctx);
    run([](QDialog* d) {
        child<QComboBox>(d, "mode")->setCurrentIndex(1);
        // Chosen before SDataOut is switched off, so the channel has to survive the move from role
        // 3 to role 2.
        child<QComboBox>(d, "diChannel")->setCurrentIndex(9);
        child<QCheckBox>(d, "doCheck")->click();
        EXPECT_FALSE(child<QCheckBox>(d, "doCheck")->isChecked());
        EXPECT_EQ(index(d, "display"), 1);
        EXPECT_FALSE(enabled(d, "display"));
        EXPECT_FALSE(enabled(d, "doChannel"));
        EXPECT_TRUE(enabled(d, "diChannel"));
        EXPECT_FALSE(enabled(d, "outLatch"));
        EXPECT_TRUE(enabled(d, "inLatch"));
        child<QCheckBox>(d, "diCheck")->click(); // the last one stays
        EXPECT_TRUE(child<QCheckBox>(d, "diCheck")->isChecked());
        child<QPushButton>(d, "okButton")->click();
    });
    // Clock, load and the single data line remain; the roles stay contiguous, so SDataIn takes the
    // slot SDataOut had.
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(m_ctx.roleChannels[2], 9);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]) & 0x300u, 0x200u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]) & sgpio::kDisplayIn, sgpio::kDisplayIn);

    run([](QDialog* d) {
        // Reopened: SDataIn alone, its channel from role 2.
        EXPECT_EQ(index(d, "diChannel"), 9);
        EXPECT_FALSE(child<QCheckBox>(d, "doCheck")->isChecked());
        // SDataOut has to come back before SDataIn can go, because the last checked box cannot be
        // cleared.
        child<QCheckBox>(d, "doCheck")->click();
        EXPECT_TRUE(enabled(d, "display"));
        EXPECT_TRUE(enabled(d, "doChannel"));
        child<QCheckBox>(d, "diCheck")->click();
        EXPECT_EQ(index(d, "display"), 0);
        EXPECT_FALSE(enabled(d, "diChannel"));
        EXPECT_FALSE(enabled(d, "inLatch"));
        EXPECT_TRUE(enabled(d, "outLatch"));
        child<QComboBox>(d, "mode")->setCurrentIndex(0);
        // Both lines are checked again here, so the disabled latch lists below result from the
        // mode alone.
        child<QCheckBox>(d, "diCheck")->click();
        EXPECT_FALSE(enabled(d, "outLatch")); // 3-bit driver mode latches on no choice
        EXPECT_FALSE(enabled(d, "inLatch"));
        child<QPushButton>(d, "cancelButton")->click();
    });
    // Cancel reports 2 where OK reports 1. Both boxes were checked at that point, so the surviving
    // role count 3 and line bit 0x200 show that the edits were dropped.
    EXPECT_EQ(m_ctx.dialogResult, 2);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]) & 0x300u, 0x200u);
}

} // namespace
