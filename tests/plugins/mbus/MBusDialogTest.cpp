// The M-Bus settings dialog through its object, offscreen: loading stored
// and never-stored settings, the automatic rate and slave couplings, typed
// rates, the words OK stores, Default and Cancel.
#include "engine/plugins/PluginInterface.h"
#include "plugins/mbus/MBusReport.h"
#include "plugins/mbus/ProtocolDlg.h"
#include "plugins/mbus/VkMBus.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>

using namespace mbus;

namespace {

// Drives the M-Bus settings dialog through its child widgets and checks what it shows and what it
// stores in the context. Each test starts from the defaults that SetUp writes; a ProtocolDlg loads
// its controls from ctx, and OK packs them back into the role channels and setting words. Several
// dialogs may be opened on one context in turn, so a later one shows what an earlier one stored.
class MBusDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
    }
    // Finds a widget by object name and type together: "slave" is the check box, "slaveChannel"
    // the list it enables. The expectation names the widget that was not found.
    template <class T> T* child(ProtocolDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

} // namespace

TEST_F(MBusDialog, AutoRateAndSlaveEnableTheirControls) {
    ProtocolDlg d(&ctx);
    auto* rate = child<QComboBox>(d, "baudRate");
    auto* automatic = child<QCheckBox>(d, "autoDetect");
    auto* slave = child<QCheckBox>(d, "slave");
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(rate->currentText(), QStringLiteral("9600"));
    automatic->click();
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_FALSE(slave->isChecked());
    EXPECT_FALSE(child<QComboBox>(d, "slaveChannel")->isEnabled());
    slave->click();
    EXPECT_TRUE(child<QComboBox>(d, "slaveChannel")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(d, "slavePolarity")->isEnabled());
}

// A typed rate is stored; a text that is no rate keeps OK disabled.
TEST_F(MBusDialog, TypedRatesAndTheWordsOkStores) {
    ProtocolDlg d(&ctx);
    // The automatic rate has to be off first, since with it on OK stores 0 and not the typed rate.
    child<QCheckBox>(d, "autoDetect")->click();
    auto* rate = child<QComboBox>(d, "baudRate");
    auto* ok = child<QPushButton>(d, "okButton");
    rate->setEditText(QStringLiteral("abc"));
    EXPECT_FALSE(ok->isEnabled());
    // Zero is a number but no rate, so it must disable OK just as letters do.
    rate->setEditText(QStringLiteral("0"));
    EXPECT_FALSE(ok->isEnabled());
    rate->setEditText(QStringLiteral("2400"));
    EXPECT_TRUE(ok->isEnabled());
    child<QCheckBox>(d, "slave")->click();
    child<QComboBox>(d, "masterChannel")->setCurrentIndex(2);
    child<QComboBox>(d, "slaveChannel")->setCurrentIndex(5);
    child<QComboBox>(d, "masterPolarity")->setCurrentIndex(kPolarityIdleLow);
    child<QComboBox>(d, "slavePolarity")->setCurrentIndex(kPolarityAuto);
    child<QComboBox>(d, "parity")->setCurrentIndex(2);
    child<QCheckBox>(d, "msbFirst")->click();
    child<QCheckBox>(d, "advReport")->click();
    child<QComboBox>(d, "colour6")->setCurrentIndex(14);
    child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
    child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
    // Cleared so that the accepted result below can only come from the click on OK.
    ctx.dialogResult = 0;
    ok->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags & 1, 1);
    EXPECT_EQ(ctx.roleCount, 2);
    EXPECT_EQ(ctx.roleChannels[0], 2);
    EXPECT_EQ(ctx.roleChannels[1], 5);
    EXPECT_EQ(ctx.settingWords[kWordRate], 2400);
    // One nibble per colour, colour0 lowest. Colours 0 to 5 keep their default numbers 0 to 5, and
    // colour6, set to 14, puts 0xE in bits 24 to 27.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), 0x0E543210u);
    // The range selectors are the two low nibbles, From 2 and To 3, which gives 0x32. Parity
    // stands at bit 15 and the master polarity at bit 18; the automatic rate is off, so
    // kModeAutoRate must be missing.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]),
              0x32u | 2u << 15 | kModeMsbFirst | kModeAdvanced | uint32_t(kPolarityIdleLow) << 18);

    // Opened again: the stored words; one line stores role count 1 and
    // ignores the slave lists, automatic rate leaves the rate at 0.
    ProtocolDlg again(&ctx);
    EXPECT_TRUE(child<QCheckBox>(again, "slave")->isChecked());
    EXPECT_EQ(child<QComboBox>(again, "baudRate")->currentText(), QStringLiteral("2400"));
    EXPECT_EQ(child<QComboBox>(again, "parity")->currentIndex(), 2);
    child<QCheckBox>(again, "slave")->click();
    child<QCheckBox>(again, "autoDetect")->click();
    child<QPushButton>(again, "okButton")->click();
    EXPECT_EQ(ctx.roleCount, 1);
    // The list still held 2400, but the automatic rate wins and 0 is stored.
    EXPECT_EQ(ctx.settingWords[kWordRate], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]) & (3u << 20), 0u);
    EXPECT_TRUE(uint32_t(ctx.settingWords[kWordMode]) & kModeAutoRate);
}

TEST_F(MBusDialog, DefaultAndCancel) {
    // Sets a second line, a bit order, a parity and a fixed rate that differ from the defaults, so
    // that the checks after the Default button can tell a reset from no action.
    ctx.roleCount = 2;
    ctx.settingWords[kWordMode] = int32_t(kModeMsbFirst | 1u << 15);
    ctx.settingWords[kWordRate] = 0;
    ProtocolDlg d(&ctx);
    EXPECT_FALSE(child<QCheckBox>(d, "autoDetect")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "baudRate")->currentText(), QStringLiteral("9600")); // 0 shows 9600
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(ctx.roleCount, 1); // at once
    EXPECT_FALSE(child<QCheckBox>(d, "slave")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "msbFirst")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "autoDetect")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "masterPolarity")->currentIndex(), kPolarityIdleHigh);
    EXPECT_EQ(child<QComboBox>(d, "slavePolarity")->currentIndex(), kPolarityIdleLow);
    EXPECT_EQ(child<QComboBox>(d, "colour3")->currentIndex(), 3);
    // Taken after Default, which writes to the context without waiting for OK. Cancel must leave
    // the word as Default wrote it and not bring back the one from before the dialog.
    const int32_t mode = ctx.settingWords[kWordMode];
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(ctx.settingWords[kWordMode], mode);
}

// The host's language picks the dialog's texts: both Chinese variants.
TEST_F(MBusDialog, ChineseVariantsFollowTheHostLanguage) {
    // A default-constructed QLocale takes the current default, kept here to be put back at the
    // end.
    const QLocale before;
    // Has to come before the dialog is built, as the texts are checked right after its
    // construction.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    {
        ProtocolDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("MBus 设置"));
        EXPECT_EQ(child<QCheckBox>(d, "autoDetect")->text(), QString::fromUtf8("自动检测"));
    }
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    {
        ProtocolDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("MBus 設定"));
    }
    // The default locale belongs to the whole process, so without this later tests would get
    // Chinese texts too.
    QLocale::setDefault(before);
    ProtocolDlg english(&ctx);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("MBus Settings"));
}

// The three section pictures have their anchors; painting them and the
// engraved lines runs on the offscreen surface.
TEST_F(MBusDialog, SectionPicturesHaveTheirAnchors) {
    ProtocolDlg d(&ctx);
    // Lays the dialog out without showing it, so the pictures have their final sizes when they are
    // read.
    d.adjustSize();
    for (const char* name : {"picture1467", "picture1468", "picture1466"})
        EXPECT_EQ(child<QWidget>(d, name)->size(), QSize(32, 32)) << name;
    // grab renders the dialog into a pixmap and so runs the paint code, although no window is
    // shown.
    EXPECT_FALSE(d.grab().isNull());
}
