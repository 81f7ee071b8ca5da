// The UART settings dialog through its object, offscreen: opening on stored
// and never-stored settings, the enabling rules, Default, OK and Cancel, and a
// record of another size. Message boxes are answered by the hook.
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "plugins/uart/CUartDlg.h"
#include "plugins/uart/VkUart.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cstring>

using namespace uart;

namespace {

// A function-local static keeps one list for the whole run, so it outlives each test and SetUp has
// to clear it.
QStringList& boxes() {
    static QStringList b;
    return b;
}
// Stands in for the modal box and returns Ok at once, so a test that raises one does not wait for
// a user. Title and text are joined with "|", which makes an empty title show up as a leading "|".
QMessageBox::StandardButton answer(QWidget*, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
    boxes() << title + "|" + text;
    return QMessageBox::Ok;
}

class UartDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(answer);
        boxes().clear();
    }
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a widget by object name and class; a wrong name or type gives null and a failure that
    // names the widget. EXPECT is used because ASSERT cannot return from a function that has a
    // result.
    template <class T> T* child(CUartDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(UartDialog, DefaultSettingsOpenWithTheirChoices) {
    CUartDlg d(&ctx);
    ASSERT_TRUE(d.onInitDialog());
    EXPECT_EQ(d.windowTitle(), "UART Settings");
    EXPECT_EQ(child<QComboBox>(d, "baudRate")->currentText(), "9600");
    EXPECT_EQ(child<QComboBox>(d, "dataBits")->currentText(), "8");
    EXPECT_EQ(child<QComboBox>(d, "parity")->currentText(), "None");
    EXPECT_EQ(child<QComboBox>(d, "stopBits")->currentText(), "1");
    EXPECT_EQ(child<QComboBox>(d, "polarity")->currentText(), "Idle high");
    // Never stored by the dialog: patterns 0A 0A and the default colours.
    EXPECT_EQ(child<QLineEdit>(d, "firstPattern")->text(), "0A");
    EXPECT_EQ(child<QLineEdit>(d, "secondPattern")->text(), "0A");
    // The three colour choices are the low hex digits of word 3, which OK writes below as 0x253: 3
    // for Tx, 5 for Rx, 2 for the pattern.
    EXPECT_EQ(child<QComboBox>(d, "patternColour")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "txColour")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(d, "rxColour")->currentIndex(), 5);
    EXPECT_FALSE(child<QCheckBox>(d, "autoDetect")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "showScale")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "idleBreakWrap")->isChecked());
    EXPECT_EQ(child<QLabel>(d, "bitNumbers")->text(), "0-7");
    EXPECT_FALSE(child<QSpinBox>(d, "rxChannel")->isEnabled());
    EXPECT_EQ(child<QLabel>(d, "txLabel")->text(), " CH 0");
    // The order of this list matters as well as its texts, because the choice is stored as an
    // index: 3 in the settings word stands for "2.5" in the next test.
    QStringList stops;
    for (int i = 0; i < child<QComboBox>(d, "stopBits")->count(); ++i)
        stops << child<QComboBox>(d, "stopBits")->itemText(i);
    EXPECT_EQ(stops.join(' '), "1 1.5 2 2.5 3 3.5 4 4.5");

    // OK on these choices writes the words the dialog stands for.
    d.accept();
    EXPECT_EQ(ctx.settingsFlags, 0x20);
    // OK sets the role count from the directions in use: 1 here with Rx off, 2 when both
    // directions are on.
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.settingWords[0], 9600);
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x02200000u); // 8 data bits, bit 25
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x20010A0Au);
    EXPECT_EQ(uint32_t(ctx.settingWords[3]), 0x01000253u);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(UartDialog, StoredSettingsRoundTripThroughOk) {
    // Two directions, Rx shown: role 0 holds the Rx channel (5), role 1 Tx (2).
    ctx.settingsFlags = kFlagMsbFirst | kFlagTwoDirections | kFlagNoAutoDetect | kFlagPatternWrap |
                        kFlagSecondPattern | kFlagNoScale;
    ctx.roleChannels[0] = 5;
    ctx.roleChannels[1] = 2;
    // Bit 30 is the polarity (set for idle low) and the bits below it hold the baud, so one word
    // carries both.
    ctx.settingWords[0] = 0x40000000 | 115200;
    // Each field holds a list index: stop bits from bit 5 (3 is "2.5"), range start from bit 8 (2
    // is Cursor A), range end from bit 12 (6 is Cursor E), parity from bit 16 (1 is Odd), data
    // bits from bit 19. The data bits list starts at 4, so 3 means 7 bits.
    ctx.settingWords[1] = int32_t(3u << 5 | 2u << 8 | 6u << 12 | 1u << 16 | 3u << 19 | 1u << 25 | kReport32);
    ctx.settingWords[2] = int32_t(0x0D | 0x0A << 8 | kShownIsRx | 1u << 29 | kShowStartStop | kInvertData);
    // Three different colours, so that a mix-up of the Tx, Rx and pattern digits would change the
    // word compared after OK.
    ctx.settingWords[3] = int32_t(0x01000000u | 7u | 8u << 4 | 9u << 8);
    CUartDlg d(&ctx);
    ASSERT_TRUE(d.onInitDialog());
    // The spin boxes follow the direction, not the role: with Rx shown, Tx takes its channel from
    // role 1 and Rx from role 0. OK has to swap them back.
    EXPECT_EQ(child<QSpinBox>(d, "txChannel")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(d, "rxChannel")->value(), 5);
    EXPECT_EQ(child<QComboBox>(d, "decode")->currentText(), "Rx");
    EXPECT_EQ(child<QComboBox>(d, "stopBits")->currentText(), "2.5");
    EXPECT_EQ(child<QComboBox>(d, "dataBits")->currentText(), "7");
    EXPECT_EQ(child<QComboBox>(d, "parity")->currentText(), "Odd");
    EXPECT_EQ(child<QComboBox>(d, "polarity")->currentText(), "Idle low");
    EXPECT_EQ(child<QComboBox>(d, "baudRate")->currentText(), "115200");
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Cursor A");
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Cursor E");
    EXPECT_EQ(child<QLineEdit>(d, "firstPattern")->text(), "0D");
    EXPECT_EQ(child<QLabel>(d, "bitNumbers")->text(), "0-6");
    EXPECT_FALSE(child<QCheckBox>(d, "idleBreakWrap")->isChecked());
    // Taken before accept(), which writes into ctx itself; comparing afterwards without a copy
    // would prove nothing.
    const DecodeDataSetting before = ctx;
    d.accept();
    EXPECT_EQ(ctx.settingsFlags, before.settingsFlags);
    EXPECT_EQ(ctx.roleChannels[0], 5);
    EXPECT_EQ(ctx.roleChannels[1], 2);
    EXPECT_EQ(ctx.roleCount, 2);
    // Whole words are compared, so a bit that none of the checks above looks at must survive the
    // trip too.
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(uint32_t(ctx.settingWords[w]), uint32_t(before.settingWords[w])) << w;

    // A baud typed in: not in the list, and a text without digits stores 0.
    ctx.settingWords[0] = 31250;
    CUartDlg e(&ctx);
    ASSERT_TRUE(e.onInitDialog());
    EXPECT_EQ(child<QComboBox>(e, "baudRate")->currentText(), "31250");
    child<QComboBox>(e, "baudRate")->setEditText("fast");
    e.accept();
    // The whole word is 0 because 31250 was stored without bit 30, so the polarity adds nothing to
    // it.
    EXPECT_EQ(ctx.settingWords[0], 0);
    EXPECT_EQ(CUartDlg::baudFromText("9600 baud"), 9600u);
    // Too large a number is held at 0x3FFFFFFF, the largest value below bit 30, so a typed baud
    // cannot spill into the polarity bit.
    EXPECT_EQ(CUartDlg::baudFromText("99999999999"), 0x3FFFFFFFu);
}

TEST_F(UartDialog, EnablingRulesAndDefault) {
    CUartDlg d(&ctx);
    ASSERT_TRUE(d.onInitDialog());
    auto* autoDetect = child<QCheckBox>(d, "autoDetect");
    auto* lineWrap = child<QCheckBox>(d, "lineWrap");
    auto* second = child<QCheckBox>(d, "secondPatternOn");
    autoDetect->setChecked(true);
    EXPECT_FALSE(child<QComboBox>(d, "baudRate")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(d, "polarity")->isEnabled());
    EXPECT_EQ(child<QLabel>(d, "bitNumbers")->text(), "");
    autoDetect->setChecked(false);
    // Index 12 is 16 data bits, as the list starts at 4; the label runs from 0 to one less than
    // the count.
    child<QComboBox>(d, "dataBits")->setCurrentIndex(12);
    EXPECT_EQ(child<QLabel>(d, "bitNumbers")->text(), "0-15");

    EXPECT_FALSE(second->isEnabled());
    lineWrap->setChecked(true);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(d, "firstPattern")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d, "secondPattern")->isEnabled());
    second->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>(d, "secondPattern")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(d, "patternColour")->isEnabled());
    // Switching the wrap off also unticks the second pattern rather than just greying it out, so
    // it does not come back on when the wrap does.
    lineWrap->setChecked(false);
    EXPECT_FALSE(second->isChecked());
    EXPECT_FALSE(child<QLineEdit>(d, "secondPattern")->isEnabled());

    child<QCheckBox>(d, "rx")->setChecked(true);
    EXPECT_TRUE(child<QComboBox>(d, "decode")->isEnabled());
    child<QSpinBox>(d, "rxChannel")->setValue(9);
    EXPECT_EQ(child<QLabel>(d, "rxLabel")->text(), " CH 9");

    // Cleared first, so that the accepted result checked below can only come from onDefault().
    ctx.dialogResult = 0;
    d.onDefault();
    // The Default button does not restore the settings the dialog opened on: Auto Detect goes on
    // here though it started off, and the second pattern becomes 00 instead of 0A.
    EXPECT_TRUE(autoDetect->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "rx")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "rxChannel")->value(), 1);
    EXPECT_EQ(child<QLineEdit>(d, "secondPattern")->text(), "00");
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(ctx.settingsFlags, 0x20) << "Default leaves the words to OK";

    // Cancel replaces the accepted result that Default has just left in the record.
    d.reject();
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

TEST_F(UartDialog, RecordOfAnotherSizeIsLeftAlone) {
    ctx.size = 1900;
    // An arbitrary mark: the byte comparison at the end shows that not even the dialog result is
    // written.
    ctx.dialogResult = 7;
    DecodeDataSetting before;
    // Copied as raw bytes because memcmp below also compares padding, which a plain struct
    // assignment need not preserve.
    memcpy(&before, &ctx, sizeof ctx);
    CUartDlg d(&ctx);
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(boxes(), QStringList{"|Plugin Version Incompatible!"});
    // Called directly after the refused opening, since these are the two calls that write to the
    // record in the tests above.
    d.accept();
    d.onDefault();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}

} // namespace
