// The J1850 settings dialog through its object, offscreen: timing texts on
// OK as one table, OK in each mode, a never-configured block, PWM disabling
// the manufacturer and the NB colour, Default and Cancel. Message boxes are
// answered by the hook.
#include "engine/plugins/PluginInterface.h"
#include "plugins/j1850/J1850Dlg.h"
#include "plugins/j1850/VkJ1850.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

using namespace j1850;

namespace {

// The hook is a plain function with no user pointer, so the texts it collects sit in one static
// list that the tests can read. The list outlives a test, hence the clear() calls before a fresh
// count.
QStringList& boxes() {
    static QStringList b;
    return b;
}
// Returning at once with Ok keeps accept() from waiting for a click that never comes in an
// offscreen run; the text is kept for the test to compare.
QMessageBox::StandardButton answer(QWidget*, const QString&, const QString& text,
                                   QMessageBox::StandardButtons) {
    boxes() << text;
    return QMessageBox::Ok;
}

class J1850Dialog : public ::testing::Test {
protected:
    // Every test starts from a block that writeDefaults() has filled; the never-configured case is
    // made from it by clearing settingsFlags.
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(answer);
        boxes().clear();
    }
    // The hook is set outside the fixture object, so it has to be taken out again or it would stay
    // in force after the test.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a widget by object name and by type, so renaming a widget or changing its class in the
    // dialog fails here. EXPECT is used because ASSERT needs a function returning void.
    template <class T> T* child(J1850Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    // initContext() gets its address, so it is a member and lives as long as ctx.
    int32_t abortWord = 0;
};

} // namespace

// The limit is inclusive: 10000 is stored and 10000.5 is refused. Negative numbers pass down to
// some bound that -1e30 is beyond. Trailing letters, an empty text, nan and hex are refused as a
// whole, not read up to the bad character.
TEST_F(J1850Dialog, TimingTextsOnOk) {
    struct Case {
        const char* text;
        // A thousand times the number typed: 8.5 is stored as 8500.
        int32_t stored;
        bool box;
    } const cases[] = {
        {"8.5", 8500, false},    {"10000", 10000000, false}, {"-2", -2000, false},
        {"10000.5", 8000, true}, {"12abc", 8000, true},      {"", 8000, true},
        {"nan", 8000, true},     {"0x10", 8000, true},       {"-1e30", 8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes().clear();
        // The dialog is new for each row but ctx carries over. The row before "10000.5" stored
        // -2000, so the 8000 expected there is the default and not the last stored value.
        J1850Dlg d(&ctx);
        // Both modes store into the same timing words; PWM must be selected for accept() to take
        // the pwm edits.
        d.showPwm();
        child<QLineEdit>(d, "pwmT1")->setText(QString::fromLatin1(c.text));
        d.accept();
        EXPECT_EQ(ctx.settingWords[kWordTiming], c.stored);
        EXPECT_EQ(ctx.settingWords[kWordTiming + 1], 16000) << "the other fields as shown";
        EXPECT_EQ(ctx.dialogResult, 1) << "the dialog closes either way";
        if (c.box)
            EXPECT_EQ(boxes(),
                      QStringList{"The ' Active Phase \"1\" ' input timing parameter is invalid, return "
                                  "to default value."});
        else
            EXPECT_TRUE(boxes().isEmpty());
    }
    // The box names the field: the VPW "BRK Time" edit.
    boxes().clear();
    // The loop left PWM timings in ctx, whose fifth default is 72000. The 300000 expected below is
    // the VPW default for that field.
    J1850Dlg d(&ctx);
    d.showVpw();
    child<QLineEdit>(d, "vpwT5")->setText("abc");
    d.accept();
    EXPECT_EQ(boxes(),
              QStringList{"The ' BRK Time ' input timing parameter is invalid, return to default value."});
    EXPECT_EQ(ctx.settingWords[kWordTiming + 4], 300000);
}

// The three blocks share ctx and must run in this order, each opening on what the one before
// stored.
TEST_F(J1850Dialog, OkInEachModeLeavesTheOtherModesSlotsZero) {
    {
        J1850Dlg d(&ctx);
        d.showVpw();
        d.accept();
        // All nine words are read, so a PWM value written by a VPW OK would show in the last
        // three.
        const std::vector<int32_t> timing(ctx.settingWords + kWordTiming, ctx.settingWords + kWordTiming + 9);
        EXPECT_EQ(timing, (std::vector<int32_t>{64000, 128000, 200000, 280000, 300000, 300000, 0, 0, 0}));
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordOptions]) & kOptPwm, 0u);
    }
    {
        // Switching to PWM later starts from the defaults shown in its edits.
        J1850Dlg d(&ctx);
        // The stored ninth word is 0 at this point, yet the edit shows the PWM default, 120000
        // written with three decimals.
        EXPECT_EQ(child<QLineEdit>(d, "pwmT9")->text(), "120.000");
        // click() emits clicked() as a user's press does; setChecked() would emit only toggled().
        child<QRadioButton>(d, "pwm")->click();
        // Disabling a combo box stops the user, not setCurrentIndex(), so the choice can still be
        // changed here.
        child<QComboBox>(d, "manufacturer")->setCurrentIndex(1);
        d.accept();
        const std::vector<int32_t> timing(ctx.settingWords + kWordTiming, ctx.settingWords + kWordTiming + 9);
        EXPECT_EQ(timing,
                  (std::vector<int32_t>{8000, 16000, 24000, 48000, 72000, 96000, 32000, 40000, 120000}));
        EXPECT_NE(uint32_t(ctx.settingWords[kWordOptions]) & kOptPwm, 0u);
        EXPECT_EQ(ctx.settingWords[kWordManufacturer], 1) << "stored though disabled";
    }
    {
        // Reopened in PWM: its stored timing, the list and NB colour disabled.
        ctx.settingWords[kWordTiming] = 9500;
        // 9500 is not the default 8000, so "9.500" can only come from the block.
        J1850Dlg d(&ctx);
        EXPECT_TRUE(child<QRadioButton>(d, "pwm")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "pwmT1")->text(), "9.500");
        EXPECT_FALSE(child<QComboBox>(d, "manufacturer")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "colourNb")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "nbLabel")->isEnabled());
        EXPECT_FALSE(child<QGroupBox>(d, "vpwTiming")->isEnabled());
        child<QRadioButton>(d, "vpw")->click();
        EXPECT_TRUE(child<QComboBox>(d, "manufacturer")->isEnabled());
        EXPECT_TRUE(child<QWidget>(d, "colourNb")->isEnabled());
        EXPECT_FALSE(child<QGroupBox>(d, "pwmTiming")->isEnabled());
    }
}

TEST_F(J1850Dialog, NeverConfiguredDefaultAndCancel) {
    // With the flag clear the dialog must ignore the block. The channel, options and colours below
    // are set to differ from the defaults, so any of them leaking through fails a check.
    ctx.settingsFlags = 0;
    ctx.roleChannels[0] = 5;
    ctx.settingWords[kWordOptions] = int32_t(kOptPwm | kOptLsbFirst | 0x21);
    ctx.settingWords[kWordColours] = 0;
    {
        J1850Dlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "J1850 Settings");
        EXPECT_TRUE(child<QRadioButton>(d, "vpw")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "pwm")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "msbFirst")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "lsbFirst")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
        // The default colour word 0xF05943A6 has one palette index in each hex digit: SOF is the
        // lowest, 6, and BRK the highest, F or 15.
        EXPECT_EQ(child<QComboBox>(d, "colourSof")->currentIndex(), 6);
        EXPECT_EQ(child<QComboBox>(d, "colourBrk")->currentIndex(), 15);
        d.reject();
        EXPECT_EQ(ctx.dialogResult, 2);
        EXPECT_EQ(ctx.roleChannels[0], 5) << "Cancel stores nothing";
    }
    {
        // Cancel left the flag clear, so this dialog opens on defaults again; the exact match on
        // the options word shows that the old PWM and 0x21 bits are gone.
        J1850Dlg d(&ctx);
        child<QRadioButton>(d, "lsbFirst")->click();
        EXPECT_FALSE(child<QRadioButton>(d, "msbFirst")->isChecked());
        child<QCheckBox>(d, "invertWaveform")->setChecked(true);
        child<QComboBox>(d, "colourData")->setCurrentIndex(2);
        d.accept();
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordOptions]), kOptLsbFirst | kOptInvert);
        // The default 0xF05943A6 with its second lowest digit, the data colour, changed from A to
        // 2.
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), 0xF0594326u);
        EXPECT_EQ(ctx.settingsFlags & 1u, 1u);
        // Default brings back MSB first and the colours, not the manufacturer.
        ctx.settingWords[kWordManufacturer] = 1;
        // This dialog loads LSB first, data colour 2 and manufacturer 1 from the block, so the
        // first two checks depend on onDefault() and the third on its leaving the list alone.
        J1850Dlg e(&ctx);
        e.onDefault();
        EXPECT_TRUE(child<QRadioButton>(e, "msbFirst")->isChecked());
        EXPECT_EQ(child<QComboBox>(e, "colourData")->currentIndex(), 10);
        EXPECT_EQ(child<QComboBox>(e, "manufacturer")->currentIndex(), 1);
    }
}

TEST_F(J1850Dialog, ChineseTexts) {
    for (const auto& c : {std::make_pair("zh_CN", "J1850 设置"), std::make_pair("zh_TW", "J1850 設定")}) {
        // The default locale applies to QLocale objects made afterwards, so it is set before the
        // dialog is built.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        J1850Dlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        // The fourth letter of the locale name tells the two apart: C in zh_CN, T in zh_TW.
        EXPECT_EQ(child<QGroupBox>(d, "vpwTiming")->title(),
                  QString::fromUtf8(c.first[3] == 'C' ? "VPW 时序" : "VPW 時序"));
    }
    // The default locale is process-wide; left at zh_TW it would change the texts other tests
    // compare.
    QLocale::setDefault(QLocale::c());
}

TEST_F(J1850Dialog, CloseBoxCancels) {
    J1850Dlg d(&ctx);
    // 0 is neither the OK result 1 nor the Cancel result 2, so the 2 below must come from closing.
    ctx.dialogResult = 0;
    // QDialog turns a close into reject() only while it is visible, so it has to be shown first.
    d.show();
    d.close();
    EXPECT_EQ(ctx.dialogResult, 2);
}
