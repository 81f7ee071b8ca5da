// "PWM Settings" with its "Speed Curve" and "Encoder" dialogs through their
// objects: opening a fresh and a stored record, the enabling rules one table
// per control, OK's words with the speed-curve role counts and the display
// flag, Default and Cancel, the sub-dialogs' OK and Cancel, the encoder text,
// a record of another size and the texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/pwm/CPWMDlg.h"
#include "plugins/pwm/VkPWM.h"
#include "plugins/pwm/cEncoderSetDlg.h"
#include "plugins/pwm/cSpeedSetDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>

using namespace pwm;

namespace {

// Bit 19 selects the duty view; the top two digits are the source colour, B = 11, and the curve
// colour, E = 14. Nothing is drawn, because bit 15 is clear.
constexpr uint32_t kPwmTestDefaultMode = 0xBE080000u;
constexpr uint32_t kPwmTestDraw = 1u << 15, kPwmTestSource = 1u << 16;

// Collects each message box as "title|text" while the hook is installed. The list is static, so
// SetUp empties it or one test would see the boxes of another.
QStringList& pwmDlgBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the real message box: it records the text and answers OK at once, so a test never
// blocks on a modal box.
QMessageBox::StandardButton pwmDlgAnswer(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons) {
    pwmDlgBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

// The controls the rules move, by name.
std::map<std::string, QWidget*> pwmControls(const CPWMDlg& d) {
    return {{"draw", d.drawCurve()},
            {"source", d.source()},
            {"style0", d.style(0)},
            {"style2", d.style(2)},
            {"sourceColour", d.sourceColour()},
            {"duty", d.dutyView()},
            {"freq", d.freqView()},
            {"rpm", d.rpmView()},
            {"zeroHz", d.drawZeroHz()},
            {"speed", d.speedCurve()},
            {"speedButton", d.speedCurveButton()},
            {"encoder", d.encoder()},
            {"encoderButton", d.encoderButton()},
            {"curveColour", d.curveColour()},
            {"channel", d.channel()},
            {"channelText", d.channelText()},
            {"rpmConversion", d.rpmConversion()},
            {"ok", d.okButton()}};
}

// Each token: a control's name, "*" when it is checked, "-" when disabled;
// the mismatches, empty when all hold.
std::string pwmStates(const CPWMDlg& d, const std::string& tokens) {
    // Only the controls named in the tokens are compared, so a case lists just what its rule
    // concerns.
    const auto controls = pwmControls(d);
    std::istringstream in(tokens);
    std::string token, wrong;
    while (in >> token) {
        std::string name = token;
        // The suffixes come off from the end, "-" first and then "*". "style0*-" therefore means
        // checked and disabled, while "style0-*" would end as an unknown control.
        const bool disabled = !name.empty() && name.back() == '-';
        if (disabled)
            name.pop_back();
        const bool checked = !name.empty() && name.back() == '*';
        if (checked)
            name.pop_back();
        const auto it = controls.find(name);
        // A misspelt name is returned as a mismatch, so it fails the test instead of being
        // skipped.
        if (it == controls.end())
            return "no control " + name;
        const auto* button = qobject_cast<const QAbstractButton*>(it->second);
        // Spin boxes, labels and plain push buttons have no check state and count as unchecked, so
        // a "*" on one of them is a mismatch.
        const bool isChecked = button && button->isCheckable() && button->isChecked();
        if (it->second->isEnabled() == disabled || isChecked != checked)
            wrong +=
                " " + token + "(is " + (isChecked ? "*" : "") + (it->second->isEnabled() ? "" : "-") + ")";
    }
    return wrong;
}

class PwmDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is given the address of m_abort, so both are fixture members and live as
        // long as each other.
        fakehost::initContext(&m_ctx, &m_abort);
        // Sixteen channels make 15 the highest value of the channel spin boxes.
        m_ctx.channelCount = 16;
        vqplugin::setMessageBoxHook(pwmDlgAnswer);
        pwmDlgBoxes().clear();
    }
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        // The language test changes the default locale of the whole process; without this the
        // later tests would compare English texts with translated ones.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // A configured record: the defaults with this mode and option word.
    void store(uint32_t mode, uint32_t options = 0x00002090u, uint32_t speed = 0x000C0B1Au) {
        // The defaults go in first so that the colours, lines, edge and role channels hold known
        // values; only the marker and three words are then replaced.
        CPWMDlg::loadDefaults(&m_ctx);
        // The marker makes the dialog read the stored words. Without it the constructor would
        // write the defaults over them.
        m_ctx.settingsFlags = 1;
        m_ctx.settingWords[kWordMode] = int32_t(mode);
        m_ctx.settingWords[kWordOptions] = int32_t(options);
        m_ctx.settingWords[kWordSpeed] = int32_t(speed);
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Settings words 0-5 (mode, duty colours, options, speed, lines, edge).
void expectWords(const DecodeDataSetting& c, const uint32_t (&words)[6]) {
    // The words are stored signed; the cast lets values with the top bit set, such as 0xBE080000,
    // compare and print as the bit patterns they are.
    for (int w = 0; w < 6; ++w)
        EXPECT_EQ(uint32_t(c.settingWords[w]), words[w]) << "word " << w;
}

void expectDefaultWords(const DecodeDataSetting& c) {
    // The duty colours are packed four bits each from the low end: 0x1A23D5C4 gives colour 0 = 4,
    // colour 1 = 12 and so on up to colour 7 = 1. Colours 8 and 9 are the two low digits of the
    // option word, 0 and 9 in 0x2090.
    expectWords(c, {0xBE080000u, 0x1A23D5C4u, 0x00002090u, 0x000C0B1Au, 255u, 0xC0000000u});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.roleChannels[i], i);
}

TEST_F(PwmDialog, FreshRecordOpensWithTheDefaultsAndOkWritesThem) {
    // The filler matches none of the defaults, so a word that opening fails to write shows up.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    // Role count, result and display flag start at values OK has to change, which separates what
    // opening writes from what OK writes.
    m_ctx.roleCount = 3;
    m_ctx.dialogResult = 7;
    m_ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
    CPWMDlg d(&m_ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("PWM Settings"));
    // Opening wrote the defaults but the role count and result, and the marker.
    expectDefaultWords(m_ctx);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(m_ctx.dialogResult, 7);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(d.channel()->value(), 0);
    EXPECT_EQ(d.channel()->maximum(), 15);
    EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 0"));
    EXPECT_EQ(d.dutyColour(0)->currentIndex(), 4);
    EXPECT_EQ(d.dutyColour(7)->currentIndex(), 1);
    EXPECT_EQ(d.dutyColour(8)->currentIndex(), 0);
    EXPECT_EQ(d.dutyColour(9)->currentIndex(), 9);
    EXPECT_EQ(d.sourceColour()->currentIndex(), 11);
    EXPECT_EQ(d.curveColour()->currentIndex(), 14);
    EXPECT_EQ(d.startPulse()->currentText(), QStringLiteral("High"));
    EXPECT_EQ(d.dutyCalculation()->currentText(), QStringLiteral("High"));
    EXPECT_EQ(d.unit()->currentText(), QStringLiteral("s"));
    EXPECT_EQ(d.rpmConversion()->currentText(), QStringLiteral("1"));
    // With drawing off, the boxes below it are disabled but keep their checks: style 0 and the
    // duty view read as checked and disabled. The channel and the RPM conversion do not depend on
    // drawing.
    EXPECT_EQ(pwmStates(d,
                        "draw source- style0*- sourceColour- duty*- freq- rpm- zeroHz- speed- speedButton- "
                        "encoder- encoderButton- curveColour- channel rpmConversion"),
              "");
    EXPECT_EQ(d.stylePicture(0)->toolTip(), QStringLiteral("Center"));
    EXPECT_EQ(d.stylePicture(1)->toolTip(), QStringLiteral("Trail"));
    EXPECT_EQ(d.stylePicture(2)->toolTip(), QStringLiteral("Lead"));

    d.okButton()->click();
    // The option word is rebuilt from its controls: the default's unused bit 13 goes.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), 0x00000090u);
    // Bit 13 is put back only so that the shared check can compare all six words; the line above
    // has already tested the value OK stored.
    m_ctx.settingWords[kWordOptions] |= 0x2000;
    expectDefaultWords(m_ctx);
    // Without speed curves one channel is used, so OK replaces the 3 that opening had left alone.
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);
}

// Per control: the record it opens on, the clicks, what the controls show.
struct PwmRuleCase {
    const char* name;
    uint32_t mode, options;
    std::function<void(CPWMDlg&)> act;
    const char* expect;
};

constexpr uint32_t kPwmTestDutyMode = kPwmTestDefaultMode;                // duty view, no drawing
// Bit 20 selects the frequency view and bit 19 the duty view. With drawing added this word is
// 0xBE108000.
constexpr uint32_t kPwmTestFreqDraw = 0xBE100000u | kPwmTestDraw;         // freq view, drawn
constexpr uint32_t kPwmTestDutyDraw = kPwmTestDefaultMode | kPwmTestDraw; // duty view, drawn
constexpr uint32_t kPwmTestNoView = 0xBE000000u;                          // no view, no drawing
constexpr uint32_t kPwmTestOptions = 0x00002090u;

// The fixture's record and store() are protected; these two public members let the free function
// pwmRun reach them.
class PwmDialogRules : public PwmDialog {
public:
    DecodeDataSetting* context() { return &m_ctx; }
    void storeRecord(uint32_t mode, uint32_t options) { store(mode, options); }
};

void pwmRun(PwmDialogRules* f, const std::vector<PwmRuleCase>& cases) {
    for (const PwmRuleCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a rewritten record and a new dialog, so the clicks of one case cannot
        // reach the next.
        f->storeRecord(k.mode, k.options);
        CPWMDlg d(f->context());
        k.act(d);
        EXPECT_EQ(pwmStates(d, k.expect), "");
    }
}

// Drawing is the master switch: it enables the three views and the source, and falls back to the
// duty view when the record has none. Switching it off clears the source check but only greys the
// chosen view and style, which keep their marks.
TEST_F(PwmDialogRules, DrawPwmCurve) {
    pwmRun(this,
           {
               {"checked on the duty view", kPwmTestDutyMode, kPwmTestOptions,
                [](CPWMDlg& d) { d.drawCurve()->click(); },
                "draw* duty* freq rpm source style0*- sourceColour- curveColour zeroHz- speed- encoder-"},
               {"checked without a view: duty", kPwmTestNoView, kPwmTestOptions,
                [](CPWMDlg& d) { d.drawCurve()->click(); }, "draw* duty* freq rpm source curveColour"},
               {"unchecked on the frequency view with the source", kPwmTestFreqDraw | kPwmTestSource,
                kPwmTestOptions, [](CPWMDlg& d) { d.drawCurve()->click(); },
                "draw duty- freq*- rpm- source- style0*- sourceColour- curveColour- zeroHz- speed- "
                "speedButton- encoder- "
                "encoderButton- channel rpmConversion"},
           });
}

// The source box governs the styles and the source colour. The chosen style stays marked while
// disabled, so checking the source again brings back the same one.
TEST_F(PwmDialogRules, Source) {
    pwmRun(this, {
                     {"checked while drawn", kPwmTestFreqDraw, kPwmTestOptions,
                      [](CPWMDlg& d) { d.source()->click(); }, "source* style0* style2 sourceColour"},
                     {"unchecked again", kPwmTestFreqDraw | kPwmTestSource, kPwmTestOptions,
                      [](CPWMDlg& d) { d.source()->click(); }, "source style0*- style2- sourceColour-"},
                     {"a style picked", kPwmTestFreqDraw | kPwmTestSource, kPwmTestOptions,
                      [](CPWMDlg& d) { d.style(2)->click(); }, "style0 style2*"},
                 });
}

// Zero Hz, speed curve and encoder belong to the frequency view. Leaving it unchecks and disables
// them, which also gives the channel box back when speed curves had taken it. Returning enables
// them, but their "..." buttons wait for the boxes to be checked.
TEST_F(PwmDialogRules, Views) {
    pwmRun(this, {
                     {"duty to frequency", kPwmTestDutyDraw, kPwmTestOptions,
                      [](CPWMDlg& d) { d.freqView()->click(); },
                      "duty freq* rpm zeroHz speed encoder encoderButton- rpmConversion"},
                     {"frequency to RPM", kPwmTestFreqDraw, kPwmTestOptions | kOptionSpeed | kOptionEncoder,
                      [](CPWMDlg& d) { d.rpmView()->click(); },
                      "freq rpm* zeroHz- speed- speedButton- encoder- encoderButton- channel"},
                     {"frequency with speed curves to duty", kPwmTestFreqDraw,
                      kPwmTestOptions | kOptionSpeed | (1u << 8), [](CPWMDlg& d) { d.dutyView()->click(); },
                      "duty* freq zeroHz- speed- speedButton- encoder- encoderButton- curveColour channel "
                      "channelText"},
                     {"RPM back to frequency", kPwmTestFreqDraw, kPwmTestOptions,
                      [](CPWMDlg& d) {
                          // Both clicks happen in one dialog, because the case tests that the
                          // frequency view enables its options again after another view disabled
                          // them.
                          d.rpmView()->click();
                          d.freqView()->click();
                      },
                      "rpm freq* zeroHz speed encoder speedButton- encoderButton-"},
                 });
}

// Speed curves exclude the source drawing and take their channels from their own dialog, so the
// source is unchecked and the channel box is disabled. The encoder only switches its own button.
// The third case clicks nothing: a stored record has to open in the same state that a click
// produces.
TEST_F(PwmDialogRules, SpeedCurveAndEncoder) {
    pwmRun(this,
           {
               {"speed curve checked", kPwmTestFreqDraw | kPwmTestSource, kPwmTestOptions,
                [](CPWMDlg& d) { d.speedCurve()->click(); },
                "speed* speedButton source- style0*- curveColour- channel- channelText- ok"},
               {"speed curve unchecked", kPwmTestFreqDraw, kPwmTestOptions | kOptionSpeed,
                [](CPWMDlg& d) { d.speedCurve()->click(); }, "speed speedButton- source channel channelText"},
               {"opened with speed curves", kPwmTestFreqDraw, kPwmTestOptions | kOptionSpeed, [](CPWMDlg&) {},
                "speed* speedButton source- channel-"},
               {"encoder checked", kPwmTestFreqDraw, kPwmTestOptions,
                [](CPWMDlg& d) { d.encoder()->click(); }, "encoder* encoderButton"},
               {"encoder unchecked", kPwmTestFreqDraw, kPwmTestOptions | kOptionEncoder,
                [](CPWMDlg& d) { d.encoder()->click(); }, "encoder encoderButton-"},
           });
}

TEST_F(PwmDialog, OkWordsAndDisplayFlag) {
    store(kPwmTestFreqDraw | kPwmTestSource);
    // The flag starts clear, so OK has to set it for a record that draws; the fresh-record test
    // covers the opposite direction.
    m_ctx.displayFlags = 0;
    {
        // The first dialog is gone before the second opens, so the second can only show what OK
        // stored in the record.
        CPWMDlg d(&m_ctx);
        d.channel()->setValue(7);
        d.rpmConversion()->setCurrentIndex(15);
        d.showExtremes()->click();
        d.unit()->setCurrentIndex(2);
        d.startPulse()->setCurrentIndex(0);
        // click() does nothing on a disabled button. This one works because the stored record has
        // both drawing and the source on.
        d.style(1)->click();
        d.sourceColour()->setCurrentIndex(3);
        d.curveColour()->setCurrentIndex(6);
        d.drawZeroHz()->click();
        d.encoder()->click();
        // Ten different values, 15 down to 6, reveal any two colours that are swapped.
        for (int i = 0; i < 10; ++i)
            d.dutyColour(i)->setCurrentIndex(15 - i);
        d.from()->setCurrentIndex(2);
        d.to()->setCurrentIndex(5);
        d.okButton()->click();
    }
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    // From, to and RPM conversion fill the three low digits, the unit starts at bit 13, the style
    // at bit 17, and the curve and source colours at bits 24 and 28. The whole word is 0x3613DF52.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordMode]), 2u | 5u << 4 | 15u << 8 | 1u << 12 | 2u << 13 |
                                                           kPwmTestDraw | kPwmTestSource | 1u << 17 |
                                                           1u << 20 | 6u << 24 | 3u << 28);
    // Colour 0 is 15 and lands in the lowest digit; colour 7 is 8 and lands in the highest.
    // Colours 8 and 9, now 7 and 6, go to the option word below.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDutyColours]), 0x89ABCDEFu);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordOptions]), 7u | 6u << 4 | 1u << 8 | kOptionEncoder);
    // The start pulse is the top bit: index 0 clears it and turns 0xC0000000 into 0x40000000.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordEdge]), 0x40000000u);
    EXPECT_NE(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);

    // Reopened: "us" and the rest show again.
    CPWMDlg again(&m_ctx);
    EXPECT_EQ(again.unit()->currentText(), QStringLiteral("us"));
    // The entries count from 1, so index 15 reads "16".
    EXPECT_EQ(again.rpmConversion()->currentText(), QStringLiteral("16"));
    EXPECT_TRUE(again.style(1)->isChecked());
    EXPECT_EQ(again.dutyColour(9)->currentIndex(), 6);
    EXPECT_EQ(again.startPulse()->currentIndex(), 0);
    // The record was stored with drawing on, so this click switches it off, and OK has to clear
    // both the mode bit and the display flag.
    again.drawCurve()->click();
    again.okButton()->click();
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);
    EXPECT_FALSE(uint32_t(m_ctx.settingWords[kWordMode]) & kPwmTestDraw);
}

// Each active curve takes two roles, a pulse and a direction. The first curve is always counted
// and the other two add two roles each, so the third alone gives 4, the same as the second alone.
TEST_F(PwmDialog, SpeedCurveRoleCounts) {
    struct Case {
        bool curve2, curve3;
        int roles;
    };
    const Case cases[] = {{false, false, 2}, {true, false, 4}, {false, true, 4}, {true, true, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.roles);
        store(kPwmTestFreqDraw, kPwmTestOptions | kOptionSpeed);
        m_ctx.roleChannels[0] = 9;
        CPWMDlg d(&m_ctx);
        // A disabled spin box still accepts setValue, so the box really holds 12 when OK runs;
        // role 0 must nevertheless come from the sub-dialog.
        d.channel()->setValue(12); // not used with speed curves
        {
            cSpeedSetDlg s(&d);
            if (k.curve2)
                s.curveBox(1)->click();
            if (k.curve3)
                s.curveBox(2)->click();
            s.pulse(0)->setValue(8);
            s.direction(2)->setValue(11);
            s.okButton()->click();
            EXPECT_EQ(m_ctx.roleCount, k.roles); // the sub-dialog's OK sets it at once
        }
        d.okButton()->click();
        EXPECT_EQ(m_ctx.roleCount, k.roles);
        // Curve i, counted from 0, has its pulse in role 2i and its direction in role 2i + 1:
        // pulse(0) is role 0 and direction(2) is role 5. The direction is stored even when the
        // third curve is off.
        EXPECT_EQ(m_ctx.roleChannels[0], 8);
        EXPECT_EQ(m_ctx.roleChannels[5], 11);
        const uint32_t speed = uint32_t(m_ctx.settingWords[kWordSpeed]);
        // Each curve has a byte in the speed word, the colour in its low four bits and the on bit
        // above them: bits 4, 12 and 20.
        EXPECT_EQ((speed >> 12) & 1u, uint32_t(k.curve2));
        EXPECT_EQ((speed >> 20) & 1u, uint32_t(k.curve3));
        EXPECT_TRUE(speed & (1u << 4));
    }
}

TEST_F(PwmDialog, SpeedCurveDialogOkAndCancel) {
    store(kPwmTestFreqDraw, kPwmTestOptions | kOptionSpeed, 0x000C0B1Au);
    m_ctx.roleCount = 2;
    CPWMDlg d(&m_ctx);
    {
        cSpeedSetDlg s(&d);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Speed Curve"));
        // The colours are the low digits of the bytes of 0x000C0B1A: A, B and C.
        EXPECT_EQ(s.colour(0)->currentIndex(), 10);
        EXPECT_EQ(s.colour(1)->currentIndex(), 11);
        EXPECT_EQ(s.colour(2)->currentIndex(), 12);
        EXPECT_EQ(s.sense(0)->currentText(), QStringLiteral("H(1):Positive"));
        EXPECT_EQ(s.pulse(1)->value(), 2);
        EXPECT_EQ(s.pulseText(1)->text(), QStringLiteral(" CH 2"));
        EXPECT_EQ(s.pulse(0)->maximum(), 15);
        // Only the first curve is on in this word. The controls of the others stay disabled until
        // their box is checked, and the composed curve needs at least one of them.
        EXPECT_TRUE(s.pulse(0)->isEnabled());
        EXPECT_FALSE(s.pulse(1)->isEnabled());
        EXPECT_FALSE(s.colour(2)->isEnabled());
        EXPECT_FALSE(s.composed()->isEnabled());
        s.curveBox(2)->click();
        EXPECT_TRUE(s.sense(2)->isEnabled());
        EXPECT_TRUE(s.composed()->isEnabled());
        s.composed()->click();
        EXPECT_EQ(s.swatch()->palette().color(QPalette::Window), QColor(0x00, 0xCC, 0xFF));
        s.direction(0)->setValue(99); // past the last channel: refused
        // QSpinBox limits the value to its maximum, so 99 becomes 15 and the label follows.
        EXPECT_EQ(s.direction(0)->value(), 15);
        EXPECT_EQ(s.directionText(0)->text(), QStringLiteral(" CH 15"));
        s.sense(2)->setCurrentIndex(1);
        s.colour(0)->setCurrentIndex(3);
        s.zeroLine()->click();
        // Every kind of control has been changed by now, so Cancel has something of each to
        // discard.
        s.reject();
    }
    // Cancel: nothing changed.
    EXPECT_EQ(d.workingSpeedWord(), 0x000C0B1Au);
    EXPECT_EQ(d.workingChannel(1), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    {
        cSpeedSetDlg s(&d);
        // The curve box has to come first: the composed box is disabled until then, and its click
        // would be lost.
        s.curveBox(2)->click();
        s.composed()->click();
        s.sense(2)->setCurrentIndex(1);
        s.colour(0)->setCurrentIndex(3);
        s.zeroLine()->click();
        s.direction(0)->setValue(15);
        s.okButton()->click();
    }
    // Colour 0 becomes 3, curve 3 switches on with bit 20 and its sense sets bit 21; the composed
    // curve and the zero line add bits 24 and 25. The result is 0x033C0B13.
    EXPECT_EQ(d.workingSpeedWord(),
              3u | 1u << 4 | 11u << 8 | 12u << 16 | 1u << 20 | 1u << 21 | 1u << 24 | 1u << 25);
    EXPECT_EQ(d.workingChannel(1), 15);
    EXPECT_EQ(m_ctx.roleCount, 4);
    // The sub-dialog's OK writes to the main dialog's working copy. The role count, by contrast,
    // is already in the record.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordSpeed]), 0x000C0B1Au); // until the main OK
    {
        // Unchecking the last extra curve takes the composed curve with it.
        cSpeedSetDlg s(&d);
        EXPECT_TRUE(s.composed()->isChecked());
        s.curveBox(2)->click();
        EXPECT_FALSE(s.composed()->isChecked());
        EXPECT_FALSE(s.composed()->isEnabled());
        EXPECT_TRUE(s.okButton()->isEnabled());
        EXPECT_EQ(s.swatch()->palette().color(QPalette::Window), s.palette().color(QPalette::Button));
    }

    // Through the "..." button, answered from the dialog's own event loop.
    QTimer::singleShot(0, [] {
        // The button's click blocks in the sub-dialog's own event loop, so the timer is queued
        // before it and fires inside that loop. The name check keeps it from accepting some other
        // modal dialog.
        if (auto* s = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            if (s->objectName() == QLatin1String("cSpeedSetDlg"))
                s->accept();
    });
    d.speedCurveButton()->click();
    EXPECT_EQ(d.speedCurveResult(), int(QDialog::Accepted));
}

TEST_F(PwmDialog, EncoderTextAfterDefaultAndOtherwise) {
    store(kPwmTestFreqDraw, kPwmTestOptions | kOptionEncoder);
    m_ctx.settingWords[kWordLines] = 1000;
    CPWMDlg d(&m_ctx);
    {
        cEncoderSetDlg e(&d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Encoder"));
        EXPECT_EQ(e.lines()->text(), QStringLiteral("1000"));
        e.lines()->setText(QStringLiteral("12ab"));
        e.reject();
    }
    // The cancelled text "12ab" must not reach the working copy, although OK would read it as 12.
    EXPECT_EQ(d.workingLines(), 1000u);
    struct Case {
        const char* text;
        uint32_t lines;
    };
    // The leading number counts and the rest is dropped; leading blanks are skipped, and text
    // without a number or with a negative one gives 0.
    for (const Case& k : {Case{"12ab", 12}, Case{"abc", 0}, Case{" 360", 360}, Case{"-5", 0}}) {
        cEncoderSetDlg e(&d);
        e.lines()->setText(QString::fromLatin1(k.text));
        e.okButton()->click();
        EXPECT_EQ(d.workingLines(), k.lines) << k.text;
    }
    {
        cEncoderSetDlg e(&d);
        // A value other than the default, so that Default has something to replace.
        e.lines()->setText(QStringLiteral("500"));
        e.okButton()->click();
    }
    d.onDefault();
    EXPECT_EQ(d.workingLines(), 255u);
    cEncoderSetDlg afterDefault(&d);
    // After Default the field shows 256 while the working value is 255; the stored 1000 above was
    // shown unchanged.
    EXPECT_EQ(afterDefault.lines()->text(), QStringLiteral("256"));
}

TEST_F(PwmDialog, DefaultWritesMarkerAndChannelAndCancelKeepsThem) {
    // Drawing, source, style and speed word all differ from the defaults, so each check after
    // Default sees a real change.
    store(kPwmTestFreqDraw | kPwmTestSource | (2u << 17), kPwmTestOptions | kOptionSpeed, 0x00131A1Bu);
    m_ctx.roleChannels[0] = 9;
    m_ctx.roleChannels[3] = 13;
    DecodeDataSetting before = m_ctx;
    CPWMDlg d(&m_ctx);
    d.onDefault();
    // Default writes the marker and role 0 straight into the record; the other values stay in the
    // dialog until OK.
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(d.channelText()->text(), QStringLiteral(" CH 0"));
    EXPECT_EQ(d.workingSpeedWord(), 0x000C0B1Au);
    EXPECT_EQ(d.speedCurveResult(), 0);
    // The last two are 9 and 0, whereas a fresh record opens with 0 and 9.
    const int colours[10] = {4, 12, 5, 13, 3, 2, 10, 1, 9, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.dutyColour(i)->currentIndex(), colours[i]) << i;
    EXPECT_EQ(d.sourceColour()->currentIndex(), 11);
    EXPECT_EQ(d.curveColour()->currentIndex(), 14);
    EXPECT_EQ(d.startPulse()->currentIndex(), 1);
    EXPECT_EQ(pwmStates(d, "draw duty*- freq- rpm- zeroHz- speed- encoder- source- channel"), "");
    d.reject();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // Cancel does not take back what Default has already written, so the marker stays 0 and role 0
    // stays 0. Role 3 and the settings words were never touched.
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[3], 13);
    EXPECT_EQ(memcmp(m_ctx.settingWords, before.settingWords, sizeof before.settingWords), 0);
}

// OK after Default stores the button's duty colours (80%~89% and 90%~100%
// the other way round from DefaultSettings), keeps the source style and the
// curve channels, and leaves out the option bit DefaultSettings alone sets.
TEST_F(PwmDialog, OkAfterDefaultStoresTheButtonsValuesByteForByte) {
    store(kModeDraw | kModeFreqView | (1u << 16) | (2u << 17) | 0x23000453u, 0x00000167u | kOptionEncoder);
    m_ctx.roleChannels[3] = 13;
    m_ctx.displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
    CPWMDlg d(&m_ctx);
    d.onDefault();
    d.okButton()->click();
    // The mode is the default plus style 2 at bit 17: 0xBE080000 + 0x40000 = 0xBE0C0000. The
    // option word 0x09 holds colour 8 = 9 and colour 9 = 0, without bit 13.
    expectWords(m_ctx, {0xBE0C0000u, 0x1A23D5C4u, 0x00000009u, 0x000C0B1Au, 255u, 0xC0000000u});
    const int32_t roles[6] = {0, 1, 2, 13, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], roles[i]) << i;
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.displayFlags & VQ_DISPLAY_PLUGIN_DRAWS, 0u);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(PwmDialog, DefaultSettingsExportWritesTheDefaults) {
    PluginLibrary lib("VqPWM64.so");
    // These stop the test at once, since the call below would go through a null pointer if the
    // library or the export were absent.
    ASSERT_TRUE(lib.load()) << lib.error();
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    ASSERT_TRUE(defaults && lib.resolve("ConfigDialog"));
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 1;
    // Unlike opening a fresh record, the export also resets the role count, and it leaves the
    // marker at 0.
    m_ctx.roleCount = 4;
    ASSERT_EQ(defaults(&m_ctx), 1);
    expectDefaultWords(m_ctx);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(PwmDialog, RecordOfAnotherSizeIsRefusedUntouched) {
    m_ctx.size = 1024;
    DecodeDataSetting before;
    // Copied byte by byte, padding included, because the memcmp below compares the whole
    // structure.
    memcpy(&before, &m_ctx, sizeof before);
    CPWMDlg d(&m_ctx);
    // exec() has to return by itself; a dialog that really opened here would wait for input that
    // no one gives.
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(pwmDlgBoxes(), QStringList{"PWM|Plugin Version Incompatible!"});
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
}

TEST_F(PwmDialog, TextsInThreeLanguages) {
    // Without the embedded translations the dialogs would show English texts and the two Chinese
    // cases would fail.
    if (!QFile::exists(QStringLiteral(":/pwm/lang/pwm_zh_TW.qm")))
        GTEST_SKIP() << "built without its translations";
    struct Case {
        QLocale locale;
        const char* title;
        const char* speedTitle;
        const char* encoderTitle;
        const char* high;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "PWM Settings", "Speed Curve", "Encoder", "High"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "PWM 參數設定", "速度曲線", "編碼器", "高"},
        {QLocale(QLocale::Chinese, QLocale::China), "PWM 参数设置", "速度曲线", "编码器", "高"},
    };
    for (const Case& k : cases) {
        // The locale is set before the dialogs are built, because their texts are chosen during
        // construction.
        QLocale::setDefault(k.locale);
        store(kPwmTestDefaultMode);
        CPWMDlg d(&m_ctx);
        SCOPED_TRACE(k.title);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.title));
        EXPECT_EQ(d.startPulse()->itemText(1), QString::fromUtf8(k.high));
        cSpeedSetDlg s(&d);
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8(k.speedTitle));
        cEncoderSetDlg e(&d);
        EXPECT_EQ(e.windowTitle(), QString::fromUtf8(k.encoderTitle));
    }
}

} // namespace
