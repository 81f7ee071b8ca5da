// The widgets of the state-machine trigger dialogs: the pattern-edit
// checker, the Advanced Setting panel, the graph buttons' object lists.
#include "engine/foundation/Formatting.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "widgets/triggers/ClauseAdvSetting.h"
#include "widgets/triggers/cClauseObjBtn.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtEndian>

namespace {

// What a signal of (object, flag) or of three ints carried, call by call.
struct ErrSpy {
    // Each entry pairs the edit that was checked with its error flag, in the order the signals
    // came, so a test can tell one edit's reports from another's.
    QVector<QPair<QObject*, bool>> calls;
    int count() const { return calls.size(); }
};
struct AdvSpy {
    QVector<QVector<int>> calls;
    int count() const { return calls.size(); }
};

// Reads the Active colour group even for a disabled edit. The grey expected further down must
// therefore have been set by the checker itself and can't come from the style's Disabled group.
QColor textColour(const QLineEdit& e) {
    return e.palette().color(QPalette::Active, QPalette::Text);
}

TEST(EditValueChecker, ColoursAndReportsEachEdit) {
    QLineEdit byte, bit;
    // 256 is one more than 8 bits can hold. The text is set before the edit is registered, so the
    // first report has to come from addEdit and not from a text change.
    byte.setText(QStringLiteral("256"));
    cEditValueChecker checker;
    ErrSpy spy;
    QObject::connect(&checker, &cEditValueChecker::sig_EditValueErr, [&](QObject* e, bool err) {
        spy.calls.append({e, err});
    });
    checker.addEdit(&byte, 8); // checked at once
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.calls[0].first, &byte);
    EXPECT_TRUE(spy.calls[0].second);
    EXPECT_EQ(textColour(byte), QColor(255, 0, 0));
    checker.addEdit(&byte, 8); // already watched
    EXPECT_EQ(spy.count(), 1);

    // The trailing h marks a hex number: 0Fh is 15 and fits 8 bits, so the flag drops and the text
    // goes back to black.
    byte.setText(QStringLiteral("0Fh"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.calls[1].second);
    EXPECT_EQ(textColour(byte), QColor(0, 0, 0));

    checker.addEdit(&bit, 1);
    // One bit has room for a single digit, so "10" is an error, while "x" is accepted in its
    // place.
    bit.setText(QStringLiteral("10"));
    EXPECT_TRUE(spy.calls.back().second);
    bit.setText(QStringLiteral("x"));
    EXPECT_FALSE(spy.calls.back().second);

    // A disabled edit: no check while typing, grey and no error on checkAll.
    bit.setEnabled(false);
    const int before = spy.count();
    bit.setText(QStringLiteral("2"));
    EXPECT_EQ(spy.count(), before);
    checker.checkAll();
    EXPECT_EQ(textColour(bit), QColor(128, 128, 128));
    bool bitReported = false;
    // checkAll reports the byte edit as well, so the loop picks out the calls for the bit edit
    // instead of relying on their order.
    for (int i = before; i < spy.count(); ++i) {
        if (spy.calls[i].first == &bit) {
            bitReported = true;
            EXPECT_FALSE(spy.calls[i].second);
        }
    }
    EXPECT_TRUE(bitReported);

    checker.removeEdit(&byte);
    const int after = spy.count();
    byte.setText(QStringLiteral("1G"));
    EXPECT_EQ(spy.count(), after);
    {
        // This edit is still registered when the scope ends and destroys it. Its addEdit has
        // already made one report, which counts in the total at the end of the test.
        QLineEdit gone;
        checker.addEdit(&gone, 4);
    }
    checker.checkAll(); // an edit destroyed before is forgotten, not touched
    checker.removeAll();
    bit.setEnabled(true);
    bit.setText(QStringLiteral("1"));
    // The two extra reports are addEdit for the short-lived edit and checkAll for the disabled bit
    // edit. The removed byte edit, the destroyed edit and the typing after removeAll add none.
    EXPECT_EQ(spy.count(), after + 2);
}

TEST(ClauseAdvSetting, LoadsAStateAndReportsChanges) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000; // 5 ns ticks
    // The low bits hold timer 1's condition, here code 3, which the panel shows as "<". The other
    // flags start timer 2 and reset counter 1, so a mix of checked and unchecked boxes is
    // expected.
    setTrigControlWord(t.stateMachine.states[2].controlA,
                       quint16(0x3 | kTrigCtlStartTimer2 | kTrigCtlResetCounter1 | kTrigCtlNext));
    // Tick counts are stored little-endian in the block. 200 ticks of 5000 ps make 1,000,000 ps,
    // which is 1 us.
    t.stateMachine.timerTicks[0] = qToLittleEndian<quint64>(200);
    // The panel gets the state area at byte 240 of the block and the index of the state to show.
    ClauseAdvSetting panel(t.bytes() + 240, 2, 200000000);
    EXPECT_EQ(panel.psPerTick(), 5000);
    EXPECT_TRUE(panel.ckTimer1->isChecked());
    EXPECT_EQ(panel.cbTimer1Cond->currentText(), QStringLiteral("<"));
    EXPECT_EQ(panel.cbTimer1Cond->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_TRUE(panel.cbTimer1Cond->isEnabled());
    EXPECT_FALSE(panel.ckTimer2->isChecked());
    EXPECT_FALSE(panel.cbTimer2Cond->isEnabled());
    EXPECT_TRUE(panel.ckRstTimer2->isChecked());
    EXPECT_TRUE(panel.ckRstCnt1->isChecked());
    EXPECT_FALSE(panel.ckRstCnt2->isChecked());
    EXPECT_FALSE(panel.ckRstTimer1->isChecked());
    EXPECT_EQ(panel.lbTimer1Time->text(), formatTime(200 * 5000.0, 3, false));

    AdvSpy spy;
    QObject::connect(&panel, &ClauseAdvSetting::sigUpdateAdvSetting, [&](int a, int b, int c) {
        spy.calls.append({a, b, c});
    });
    // A click sends the whole panel state, not just the change: timer 1's code 3, timer 2's new
    // code 2, and a mask for the two start and reset boxes already checked on load.
    panel.ckTimer2->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.calls[0][0], 3);
    EXPECT_EQ(spy.calls[0][1], 2); // ">=" is the first item
    EXPECT_EQ(spy.calls[0][2], 1 | 8);
    EXPECT_EQ(panel.cbTimer2Cond->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(34, 177, 36));
    // Unchecking a timer sends condition 0 for it and disables its combo box.
    panel.ckTimer1->click();
    EXPECT_EQ(spy.calls.back()[0], 0);
    EXPECT_FALSE(panel.cbTimer1Cond->isEnabled());
    panel.ckRstCnt2->click();
    EXPECT_EQ(spy.calls.back()[2], 1 | 2 | 8);

    // Loading another state reports nothing.
    const int n = spy.count();
    // State 0 has timer 1 off, so its box does change here. That change must stay silent, or
    // merely viewing a state would look like a user edit.
    panel.loadState(t.bytes() + 240, 0);
    EXPECT_EQ(spy.count(), n);
    EXPECT_FALSE(panel.ckTimer1->isChecked());
}

TEST(ClauseObjBtn, ObjectList) {
    cClauseObjBtn b(QStringLiteral("State 1"));
    EXPECT_EQ(b.objectCount(), 0);
    // Objects 0 to 9 fill the button's ten places, so the eleventh is refused.
    for (int o = 0; o < 10; ++o)
        EXPECT_TRUE(b.addObject(o));
    EXPECT_FALSE(b.addObject(10));
    // The mask has one bit per object number: bits 0 to 9 give 0x3FF.
    EXPECT_EQ(b.objectMask(), 0x3FF);
    // Removal closes the gap. Index 2 now gives object 3, the last object moves to index 8, and
    // index 9 is empty and reads -1.
    EXPECT_TRUE(b.removeObjectAt(2));
    EXPECT_EQ(b.objectAt(2), 3);
    EXPECT_EQ(b.objectAt(9), -1);
    EXPECT_EQ(b.objectCount(), 9);
    EXPECT_FALSE(b.removeObjectAt(9));
    b.setState(4);
    b.setAndFlag(1);
    b.setInUse(true);
    // Both conditions travel in one int, timer 1 in the low byte and timer 2 in the next: 3 | 2 <<
    // 8 is 0x203.
    b.setTimerConditions(3 | 2 << 8);
    EXPECT_EQ(b.timer1Condition(), 3);
    EXPECT_EQ(b.timer2Condition(), 2);
    b.clearButton();
    EXPECT_FALSE(b.inUse());
    EXPECT_EQ(b.objectCount(), 0);
    EXPECT_EQ(b.state(), -1);
    EXPECT_EQ(b.andFlag(), 0);
    EXPECT_EQ(b.timer1Condition(), 0);
    EXPECT_EQ(clauseItemButtonName(2), QStringLiteral("Counter"));
    EXPECT_EQ(clauseItemTabName(3), QStringLiteral("Timer Setting"));
    EXPECT_EQ(clauseItemTabName(1), QStringLiteral("Event"));
}

} // namespace
