// "A/D Converter Settings" through its object: opening a fresh record and
// the Ramp/Step-valid bit, the enabling rules, the bound clamp, OK's roles
// and words per input mode, Default against DefaultSettings, the bounds
// written to "ADC.txt", Cancel, a record of another size and the texts.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/adc/AdcCurves.h"
#include "plugins/adc/CVqADCAnalysis.h"
#include "plugins/adc/CVqADCDlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace adc;

namespace {

// The list is a function-local static because the message box hook is a plain function with no
// fixture to write to. It outlives a test, so SetUp empties it.
QStringList& adcDlgBoxes() {
    static QStringList b;
    return b;
}
// Takes the place of the modal box: it notes the title and text joined by a bar and answers OK at
// once, so no test waits for a click.
QMessageBox::StandardButton adcDlgAnswer(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons) {
    adcDlgBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

class AdcDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // 32 channels make 31 the highest number the channel spin boxes accept.
        m_ctx.channelCount = 32;
        vqplugin::setMessageBoxHook(adcDlgAnswer);
        adcDlgBoxes().clear();
    }
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        vqplugin::resetMsgStore();
        // The language test changes the default locale, and the tests after it compare English
        // texts.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // A stored record: width, the two words, the bounds and the roles.
    void store(int width, uint32_t input, uint32_t range, std::vector<int> roles, int32_t top = 255,
               int32_t bottom = 0) {
        // Sets bit 0 and the Ramp/Step-valid bit, with which the dialog shows the stored words; a
        // test that needs other flags overwrites them after this call. Channels past the given
        // roles keep what was there before.
        m_ctx.settingsFlags = 1 | kRampStepValid;
        m_ctx.settingWords[kWordWidth] = width;
        m_ctx.settingWords[kWordInput] = int32_t(input);
        m_ctx.settingWords[kWordRange] = int32_t(range);
        m_ctx.settingWords[kWordTop] = top;
        m_ctx.settingWords[kWordBottom] = bottom;
        m_ctx.roleCount = int(roles.size());
        for (size_t i = 0; i < roles.size(); ++i)
            m_ctx.roleChannels[i] = roles[i];
    }
    // The dialogs are built but not shown, so the focus does not move by itself. sendEvent
    // delivers the event before it returns, and the clamped text can be read right afterwards.
    static void loseFocus(QLineEdit* edit) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(AdcDialog, FreshRecordOpensWithTheDefaultsAndRampUntilRampStepIsValid) {
    // The fill differs from the defaults, so a word left unwritten on opening would show. The
    // count 7 and channel 21 in role 5 mark what has to be left alone.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.roleCount = 7;
    m_ctx.roleChannels[0] = 20;
    m_ctx.roleChannels[5] = 21;
    {
        CVqADCDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("A/D Converter Settings"));
        // The opening wrote the defaults and roles 0..2, not the role count.
        EXPECT_EQ(m_ctx.settingWords[kWordWidth], 8);
        // 3155 is 0xC53: clock and chip select in the two low bits, colour 5 shifted by 4 and
        // colour 12 shifted by 8. The controls checked below have to show the same values.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordInput]), 3155u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0xE000u);
        EXPECT_EQ(m_ctx.settingWords[kWordTop], 255);
        EXPECT_EQ(m_ctx.settingWords[kWordBottom], 0);
        EXPECT_EQ(m_ctx.roleCount, 7);
        EXPECT_EQ(m_ctx.roleChannels[5], 21);
        EXPECT_EQ(d.width()->currentText(), QStringLiteral("8 Bit"));
        // The widths run from 4 to 32 bits, which makes 29 entries, and the index of a width is
        // width - 4.
        EXPECT_EQ(d.width()->count(), 29);
        EXPECT_TRUE(d.clock()->isChecked());
        EXPECT_TRUE(d.chipSelect()->isChecked());
        EXPECT_EQ(d.clockSpin()->value(), 0);
        EXPECT_EQ(d.chipSelectSpin()->value(), 1);
        EXPECT_EQ(d.firstData()->value(), 2);
        EXPECT_EQ(d.firstDataText()->text(), QStringLiteral(" CH 2"));
        EXPECT_EQ(d.clockSpin()->maximum(), 31);
        EXPECT_EQ(d.dataColour()->currentIndex(), 5);
        EXPECT_EQ(d.curveColour()->currentIndex(), 12);
        EXPECT_TRUE(d.activeLow()->isChecked());
        EXPECT_FALSE(d.activeHigh()->isChecked());
        EXPECT_TRUE(d.falling()->isChecked());
        EXPECT_FALSE(d.rising()->isChecked());
        EXPECT_TRUE(d.unsignedMode()->isChecked());
        EXPECT_TRUE(d.ramp()->isChecked());
        EXPECT_FALSE(d.ramp()->isEnabled()); // no curve
        EXPECT_FALSE(d.top()->isEnabled());
        EXPECT_EQ(d.top()->text(), QStringLiteral("255"));
        EXPECT_EQ(d.bottom()->text(), QStringLiteral("0"));
        d.reject();
    }
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);

    // Without the Ramp/Step-valid bit Ramp shows whatever bit 15 says.
    store(8, kDefaultInput | kCurve, 0x6000u, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    m_ctx.settingsFlags = 1;
    CVqADCDlg noValid(&m_ctx);
    EXPECT_TRUE(noValid.ramp()->isChecked());
    EXPECT_FALSE(noValid.step()->isChecked());
    m_ctx.settingsFlags = 1 | kRampStepValid;
    CVqADCDlg valid(&m_ctx);
    EXPECT_FALSE(valid.ramp()->isChecked());
    EXPECT_TRUE(valid.step()->isChecked());
    EXPECT_TRUE(valid.step()->isEnabled());
}

// One click after another, and what the controls then show.
TEST_F(AdcDialog, EnablingRules) {
    struct State {
        // edgesOn goes with the clock, levelsOn with chip select. Only the falling button's check
        // is listed, since the rising one has to be its opposite.
        bool clockOn, csBoxOn, csChecked, csSpinOn, edgesOn, levelsOn, fallingChecked;
    };
    struct Case {
        const char* name;
        uint32_t input;
        // A lambda without captures converts to this function pointer, so an action reaches the
        // dialog through its argument alone.
        void (*act)(CVqADCDlg&);
        State expect;
    };
    const Case cases[] = {
        {"clock and chip select",
         kDefaultInput,
         [](CVqADCDlg&) {},
         {true, true, true, true, true, true, true}},
        {"clock unchecked: chip select off too",
         kDefaultInput,
         [](CVqADCDlg& d) { d.clock()->click(); },
         {false, false, false, false, false, false, true}},
        {"chip select unchecked",
         kDefaultInput,
         [](CVqADCDlg& d) { d.chipSelect()->click(); },
         {true, true, false, false, true, false, true}},
        {"clock back: chip select stays off",
         kDefaultInput,
         [](CVqADCDlg& d) {
             // The first click also clears chip select. The second enables its box again but does
             // not bring the check back, so the select's spin box and level buttons stay disabled.
             d.clock()->click();
             d.clock()->click();
         },
         {true, true, false, false, true, false, true}},
        {"unclocked record", 0x0C50u, [](CVqADCDlg&) {}, {false, false, false, false, false, false, true}},
        {"chip select without clock opens without it",
         0x0C52u,
         [](CVqADCDlg&) {},
         {false, false, false, false, false, false, true}},
        {"rising clicked",
         kDefaultInput,
         [](CVqADCDlg& d) { d.rising()->click(); },
         {true, true, true, true, true, true, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The roles and the range are the same in each case, so the differences come from the
        // input word and the clicks. 0x0C50 has both mode bits clear, and 0x0C52 has chip select
        // without the clock it needs.
        store(8, k.input, 0xE000u, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        CVqADCDlg d(&m_ctx);
        k.act(d);
        EXPECT_EQ(d.clockSpin()->isEnabled(), k.expect.clockOn);
        EXPECT_EQ(d.clockText()->isEnabled(), k.expect.clockOn);
        EXPECT_EQ(d.chipSelect()->isEnabled(), k.expect.csBoxOn);
        EXPECT_EQ(d.chipSelect()->isChecked(), k.expect.csChecked);
        EXPECT_EQ(d.chipSelectSpin()->isEnabled(), k.expect.csSpinOn);
        EXPECT_EQ(d.rising()->isEnabled(), k.expect.edgesOn);
        EXPECT_EQ(d.falling()->isEnabled(), k.expect.edgesOn);
        EXPECT_EQ(d.activeHigh()->isEnabled(), k.expect.levelsOn);
        EXPECT_EQ(d.activeLow()->isEnabled(), k.expect.levelsOn);
        EXPECT_EQ(d.falling()->isChecked(), k.expect.fallingChecked);
        EXPECT_NE(d.rising()->isChecked(), k.expect.fallingChecked);
    }

    // The curve box and the two bound boxes.
    store(8, kDefaultInput, 0xE000u, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    CVqADCDlg d(&m_ctx);
    // The curve has to be switched on first, because click() does nothing on a disabled button and
    // Ramp and Step are disabled without a curve.
    d.curve()->click();
    EXPECT_TRUE(d.ramp()->isEnabled());
    EXPECT_TRUE(d.step()->isEnabled());
    d.step()->click();
    EXPECT_TRUE(d.step()->isChecked());
    EXPECT_FALSE(d.ramp()->isChecked());
    d.step()->click(); // a second click keeps the choice
    EXPECT_TRUE(d.step()->isChecked());
    d.signedMode()->click();
    EXPECT_TRUE(d.signedMode()->isChecked());
    EXPECT_FALSE(d.unsignedMode()->isChecked());
    d.dataBounds()->click();
    // The data's bounds and the entered bounds exclude each other: checking one clears the other,
    // and the two edits are enabled together with the bound box.
    d.boundBox()->click();
    EXPECT_TRUE(d.top()->isEnabled());
    EXPECT_TRUE(d.bottom()->isEnabled());
    EXPECT_FALSE(d.dataBounds()->isChecked());
    d.dataBounds()->click();
    EXPECT_FALSE(d.boundBox()->isChecked());
    EXPECT_FALSE(d.top()->isEnabled());
    EXPECT_FALSE(d.bottom()->isEnabled());
}

TEST_F(AdcDialog, BoundClamp) {
    struct Case {
        int width;
        bool isSigned;
        const char* text;
        int64_t expect;
    };
    // Unsigned bounds run from 0 to 2^width - 1. Signed ones reach down to -2^width with the same
    // top: -300 at width 8 becomes -256, and -17 at width 4 becomes -16. Leading blanks are
    // skipped, the number ends at the first other character, and a text without a number counts as
    // 0. Width 32 needs 64-bit values.
    const Case cases[] = {
        {8, false, "300", 255},
        {8, false, "-5", 0},
        {8, false, "  17xyz", 17},
        {8, false, "abc", 0},
        {8, true, "-300", -256},
        {8, true, "300", 255},
        {8, true, "-256", -256},
        {4, true, "-17", -16},
        {32, false, "4294967295", 4294967295},
        {32, false, "4294967296", 4294967295},
        {32, true, "-4294967296", -4294967296},
        {32, true, "-2147483648", -2147483648},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(CVqADCDlg::clampedValue(QString::fromLatin1(k.text), k.width, k.isSigned), k.expect);
    }

    // On the edits: only while the bound box is checked, as they lose the focus.
    store(8, kDefaultInput, 0xE000u | kEnteredBounds, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 200, 10);
    CVqADCDlg d(&m_ctx);
    EXPECT_EQ(d.top()->text(), QStringLiteral("200"));
    EXPECT_EQ(d.bottom()->text(), QStringLiteral("10"));
    d.top()->setText(QStringLiteral("300"));
    loseFocus(d.top());
    EXPECT_EQ(d.top()->text(), QStringLiteral("255"));
    d.bottom()->setText(QStringLiteral("-5"));
    loseFocus(d.bottom());
    EXPECT_EQ(d.bottom()->text(), QStringLiteral("0"));
    // Signed mode moves the lower limit from 0 to -256, so -300 is now cut to -256 where the
    // unsigned mode gave 0 for -5.
    d.signedMode()->click();
    d.bottom()->setText(QStringLiteral("-300"));
    d.signedModeBox()->click(); // the hidden box clamps the bottom too
    EXPECT_EQ(d.bottom()->text(), QStringLiteral("-256"));
    // This click clears the bound box, which was checked by the record. From then on losing the
    // focus leaves the text as typed.
    d.boundBox()->click();
    d.top()->setText(QStringLiteral("999"));
    loseFocus(d.top());
    EXPECT_EQ(d.top()->text(), QStringLiteral("999"));

    // Width 32 without the bound box: the full top.
    store(32, kDefaultInput, 0xE000u, {0, 1, 2});
    CVqADCDlg wide(&m_ctx);
    EXPECT_EQ(wide.top()->text(), QStringLiteral("4294967295"));
    EXPECT_EQ(wide.bottom()->text(), QStringLiteral("0"));
    // A stored top that is not positive shows 255, a bottom above it 0.
    store(8, kDefaultInput, 0xE000u | kEnteredBounds, {0, 1, 2}, -4, 300);
    CVqADCDlg odd(&m_ctx);
    EXPECT_EQ(odd.top()->text(), QStringLiteral("255"));
    EXPECT_EQ(odd.bottom()->text(), QStringLiteral("0"));
}

TEST_F(AdcDialog, OkRolesAndWordsPerInputMode) {
    struct Case {
        const char* name;
        bool clock, cs;
        int width;
        std::vector<int> roles;
    };
    // The roles have a fixed order: clock, chip select, then the data lines rising from the first.
    // An unused input takes no place, so the first data line stands at index 2, 1 or 0 depending
    // on the mode.
    const Case cases[] = {
        {"unclocked", false, false, 8, {10, 11, 12, 13, 14, 15, 16, 17}},
        {"clocked", true, false, 8, {3, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"clock and chip select", true, true, 8, {3, 4, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"clocked, 4 bits", true, false, 4, {3, 10, 11, 12, 13}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store(8, kDefaultInput, 0xE000u, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        CVqADCDlg d(&m_ctx);
        // The record opens with both boxes checked, so one click switches an input off.
        if (!k.cs)
            d.chipSelect()->click();
        if (!k.clock)
            d.clock()->click();
        d.width()->setCurrentIndex(k.width - 4);
        d.firstData()->setValue(10);
        // Both spin boxes are set in each case, even when disabled, so a 3 or 4 among the roles
        // would reveal a channel stored for an input that is off.
        d.clockSpin()->setValue(3);
        d.chipSelectSpin()->setValue(4);
        d.okButton()->click();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        EXPECT_EQ(m_ctx.settingWords[kWordWidth], k.width);
        // The count is asserted first because the next line uses it as the end of the channel
        // range.
        ASSERT_EQ(m_ctx.roleCount, int(k.roles.size()));
        EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + m_ctx.roleCount), k.roles);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordInput]) & 3u, (k.clock ? 1u : 0u) | (k.cs ? 2u : 0u));
    }

    // Every control into its bit; the display flag follows the curve box.
    store(8, 0x0C50u, 0, {0, 1, 2, 3, 4, 5, 6, 7});
    m_ctx.displayFlags = 0;
    CVqADCDlg d(&m_ctx);
    // The order of the clicks matters: Rising is enabled by the clock and Step by the curve, and a
    // click on a disabled button would be lost.
    d.clock()->click();
    d.msbFirst()->click();
    d.curve()->click();
    d.step()->click();
    d.rising()->click();
    d.signedMode()->click();
    d.dataBounds()->click();
    d.dataColour()->setCurrentIndex(7);
    d.curveColour()->setCurrentIndex(9);
    d.from()->setCurrentIndex(2);
    d.to()->setCurrentIndex(6);
    d.top()->setText(QStringLiteral("1000")); // disabled, but read and clamped
    d.bottom()->setText(QStringLiteral("-1000"));
    d.okButton()->click();
    // The colour indexes go in unchanged, 7 << 4 = 0x70 and 9 << 8 = 0x900. Chip select was not
    // clicked, so of the two mode bits the clock's alone is set.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordInput]),
              1u | kMsbFirst | kCurve | 7u << 4 | 9u << 8 | kDataBounds);
    // Index 2 of the from list fills the low nibble and index 6 of the to list the next. kRamp is
    // absent because Step is chosen, and bit 13 is set although the stored word was 0.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 2u | 6u << 4 | kRising | kSigned | 1u << 13);
    // The signed limits for width 8 apply on OK even without the bound box: 1000 becomes 255 and
    // -1000 becomes -256.
    EXPECT_EQ(m_ctx.settingWords[kWordTop], 255);
    EXPECT_EQ(m_ctx.settingWords[kWordBottom], -256);
    EXPECT_EQ(m_ctx.settingsFlags & (1 | kRampStepValid), 1 | kRampStepValid);
    EXPECT_NE(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // This dialog opens on the record just saved, where the curve is on, so the click switches it
    // off and OK has to clear the display flag.
    CVqADCDlg off(&m_ctx);
    off.curve()->click();
    off.okButton()->click();
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);
}

TEST_F(AdcDialog, DefaultGivesStepWhereDefaultSettingsGivesRamp) {
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.dialogResult = 0;
    CVqADCDlg::loadDefaults(&m_ctx);
    // A copy to compare with at the end, because store() overwrites the record below.
    DecodeDataSetting exported = m_ctx;
    EXPECT_EQ(m_ctx.roleCount, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], i);
    EXPECT_EQ(m_ctx.settingWords[kWordWidth], 8);
    EXPECT_EQ(m_ctx.settingWords[kWordInput], 3155);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0xE000u);
    EXPECT_EQ(m_ctx.settingWords[kWordTop], 255);
    EXPECT_EQ(m_ctx.settingWords[kWordBottom], 0);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // Values unlike the defaults, so what Default writes can be seen. The role count of 5 is
    // smaller than the ten default roles and shows that the button keeps the count and rewrites
    // channels 0 to 4, including the 30 in role 4.
    store(16, 0x0050u | kCurve, 0x2u, {7, 8, 9}, 77, 5);
    m_ctx.roleCount = 5;
    m_ctx.roleChannels[4] = 30;
    CVqADCDlg d(&m_ctx);
    d.onDefault();
    // Written at once: the roles under the role count, the words with Step.
    EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + 5),
              (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_ctx.roleCount, 5);
    EXPECT_EQ(m_ctx.settingWords[kWordWidth], 8);
    EXPECT_EQ(m_ctx.settingWords[kWordInput], 3155);
    // 0xE000 with kRamp, 0x8000, taken away: this is where the button and loadDefaults differ.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0x6000u);
    EXPECT_EQ(d.width()->currentText(), QStringLiteral("8 Bit"));
    EXPECT_TRUE(d.step()->isChecked());
    d.reject();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0x6000u); // Cancel keeps what Default wrote

    // The valid bit is still set, so 0x6000 opens as Step. OK brings the role count from 5 back to
    // 10, clock, chip select and eight data lines, and the roles and the input word then equal
    // those of loadDefaults.
    CVqADCDlg again(&m_ctx);
    again.okButton()->click();
    EXPECT_FALSE(uint32_t(m_ctx.settingWords[kWordRange]) & kRamp);
    EXPECT_EQ(m_ctx.roleCount, exported.roleCount);
    EXPECT_EQ(memcmp(m_ctx.roleChannels, exported.roleChannels, 10 * sizeof(int32_t)), 0);
    EXPECT_EQ(m_ctx.settingWords[kWordInput], exported.settingWords[kWordInput]);
}

TEST_F(AdcDialog, OkWithTheBoundBoxWritesAdcTxt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string wd = dir.path().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    const QString file = dir.filePath(QStringLiteral("ADC.txt"));

    store(8, kDefaultInput, 0xE000u, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    {
        CVqADCDlg d(&m_ctx);
        d.okButton()->click();
    }
    EXPECT_FALSE(QFile::exists(file)); // without the bound box nothing is written

    {
        // Signed mode is chosen before OK because the unsigned limits would turn the bottom of -50
        // into 0.
        CVqADCDlg d(&m_ctx);
        d.signedMode()->click();
        d.boundBox()->click();
        d.top()->setText(QStringLiteral("200"));
        d.bottom()->setText(QStringLiteral("-50"));
        d.okButton()->click();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("200\n-50\n"));
    f.close();
    // Reading the file back through readBoundsFile checks that the dialog writes the form the
    // curves expect: top first, bottom second, each line ended by LF.
    const Bounds b = readBoundsFile(file.toUtf8().constData(), 8);
    EXPECT_EQ(b.top, 200);
    EXPECT_EQ(b.bottom, -50);
    EXPECT_EQ(m_ctx.settingWords[kWordTop], 200);
    EXPECT_EQ(m_ctx.settingWords[kWordBottom], -50);
    EXPECT_TRUE(adcDlgBoxes().isEmpty());

    // Clamped as stored; an unwritable place is told, the settings still kept.
    {
        // The record now has signed mode and the bound box set, so the dialog opens with both. 900
        // is cut to 255, and the bottom of -50 is written again from the record.
        CVqADCDlg d(&m_ctx);
        d.top()->setText(QStringLiteral("900"));
        d.okButton()->click();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("255\n-50\n"));
    f.close();
    // No directory of this name was made below the temporary one, so the file cannot be opened for
    // writing. One box has to tell this, and OK still stores the top of 100 and reports
    // acceptance.
    const std::string missing = wd + "no/such/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, missing.c_str());
    CVqADCDlg d(&m_ctx);
    d.top()->setText(QStringLiteral("100"));
    d.okButton()->click();
    ASSERT_EQ(adcDlgBoxes().size(), 1);
    EXPECT_TRUE(adcDlgBoxes().front().startsWith(QStringLiteral("A/D Converter|")))
        << qPrintable(adcDlgBoxes().front());
    EXPECT_EQ(m_ctx.settingWords[kWordTop], 100);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(AdcDialog, RecordOfAnotherSizeIsRefusedUntouched) {
    m_ctx.size = 1900;
    DecodeDataSetting before;
    // The copy is taken after the size is changed and compares raw bytes, so a write to any part
    // of the record, the dialog result included, would show.
    memcpy(&before, &m_ctx, sizeof before);
    CVqADCDlg d(&m_ctx);
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(adcDlgBoxes(), QStringList{"A/D Converter|Plugin Version Incompatible!"});
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
}

TEST_F(AdcDialog, TextsInThreeLanguages) {
    // The translations are Qt resources built into the program; without them the Chinese cases
    // would find the source texts.
    if (!QFile::exists(QStringLiteral(":/adc/lang/adc_zh_TW.qm")))
        GTEST_SKIP() << "built without its translations";
    struct Case {
        QLocale locale;
        const char* title;
        const char* sectionColour;
        const char* curveColour;
        const char* cursorA;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "A/D Converter Settings", "Color", "Color",
         "Cursor A"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "A/D Converter 參數設定", "波形顏色", "顏色", "游標Ａ"},
        {QLocale(QLocale::Chinese, QLocale::China), "A/D Converter 参数设置", "波形颜色", "颜色", "光标A"},
    };
    for (const Case& k : cases) {
        // The locale is set before the dialog is built, since the texts are compared right after
        // construction with no later switch of language.
        QLocale::setDefault(k.locale);
        store(8, kDefaultInput, 0xE000u, {0, 1, 2});
        CVqADCDlg d(&m_ctx);
        SCOPED_TRACE(k.title);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        const QLabel* curve = d.findChild<QLabel*>(QStringLiteral("label26017"));
        ASSERT_TRUE(curve);
        EXPECT_EQ(curve->text(), QString::fromUtf8(k.curveColour));
        // In English the section's label and the curve's label both read "Color". The curve's own
        // label is left out of the search, or it would satisfy the check by itself.
        bool section = false;
        for (const QLabel* l : d.findChildren<QLabel*>())
            section = section || (l != curve && l->text() == QString::fromUtf8(k.sectionColour));
        EXPECT_TRUE(section);
        // Cursor A is entry 2 of the from list, and OK stores that index in the low nibble of the
        // range word, so the order of the entries has to be the same in each language.
        EXPECT_EQ(d.from()->itemText(2), QString::fromUtf8(k.cursorA));
    }
}

} // namespace
