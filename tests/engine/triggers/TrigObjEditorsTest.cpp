// The counter and timer editors: what they show for their owner's value,
// what typing and cycling the unit store, and their use by a clause model.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "widgets/triggers/cCnterObjDlg.h"
#include "widgets/triggers/cTimerObjDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <memory>

namespace {

TEST(TrigObjEditors, CounterShowsPassesAndStoresLoops) {
    cCounterObj fresh(8, 8);
    cCnterObjDlg a(&fresh);
    // The box shows passes, which is one more than the stored loop count. A counter not yet set
    // shows 1.
    EXPECT_EQ(a.spinBox->value(), 1);
    // Committing stores 1 - 1 = 0 loops and marks the counter as set, even though the user changed
    // nothing.
    a.commitLoopCount();
    EXPECT_EQ(fresh.loopCount(), 0u);
    EXPECT_TRUE(fresh.isSet());

    cCounterObj decoded(9, 9);
    decoded.setLoopCount(9);
    decoded.setSet(true);
    cCnterObjDlg b(&decoded);
    EXPECT_EQ(b.spinBox->value(), 10);
    b.clearLoopCount();
    EXPECT_EQ(b.spinBox->value(), 1);
    EXPECT_EQ(decoded.loopCount(), 9u); // clearing leaves the owner
    b.loadLoopCount();
    EXPECT_EQ(b.spinBox->value(), 10);
    // 40000 is clamped to 32767 by the spin box, so the commit stores 32766.
    b.spinBox->setValue(40000); // the spin box keeps 1..32767
    b.commitLoopCount();
    EXPECT_EQ(decoded.loopCount(), 32766u);

    cCounterObj unset(8, 8);
    // The count is stored but the counter isn't marked as set, so the editor ignores the 5 and
    // shows a single pass.
    unset.setLoopCount(5);
    EXPECT_EQ(cCnterObjDlg(&unset).spinBox->value(), 1);
}

struct TimerCase {
    const char* name;
    // The owner's time before the editor opens, in nanoseconds.
    quint64 ownerNs;
    bool ownerSet;
    const char* typed; // typed into the edit and finished; null: nothing typed
    int clicks;        // unit button clicks after that
    const char* shown;
    const char* unit;
    quint64 storedNs; // the owner's time at the end
};

// On opening, the editor picks the largest unit that divides the time evenly: 3000 ns becomes
// 3.000 us, but 1500 ns stays in ns. An unset timer shows 5 ns and leaves the owner's time alone.
// Text that is no number stores 0 yet stays in the edit as typed.
const TimerCase kTimerCases[] = {
    {"seconds", 2000000000, true, nullptr, 0, "2.000000000", "S", 2000000000},
    {"microseconds", 3000, true, nullptr, 0, "3.000", "us", 3000},
    {"largest unit that divides", 1500, true, nullptr, 0, "1500", "ns", 1500},
    {"zero", 0, true, nullptr, 0, "0", "ns", 0},
    {"new timer", 777, false, nullptr, 0, "5", "ns", 777},
    {"fraction in ns is no number", 0, true, "1.5", 0, "1.5", "ns", 0},
    {"negative is no number", 0, true, "-5", 0, "-5", "ns", 0},
    {"text is no number", 0, true, "abc", 0, "abc", "ns", 0},
    {"S back to ns", 5000000000, true, nullptr, 1, "5000000000", "ns", 5000000000},
    {"ns to us", 12345, true, nullptr, 1, "12.345", "us", 12345},
    {"50 ns in seconds stays 50", 50000000000, true, "0.000000050", 0, "0.000000050", "S", 50},
    {"full cycle keeps the value", 123456789, true, nullptr, 4, "123456789", "ns", 123456789},
    {"cycle to ms", 123456789, true, nullptr, 2, "123.456789", "ms", 123456789},
    {"largest time", ~quint64(0), true, nullptr, 3, "18446744073.709551615", "S", ~quint64(0)},
    {"beyond 64 bits saturates", 1000, true, "99999999999999999999", 0, "99999999999999999999", "us",
     ~quint64(0)},
    {"digits below a ns are cut", 1000, true, "1.23456", 0, "1.23456", "us", 1234},
    {"blanks and plus sign", 1000, true, " +2.5 ", 0, " +2.5 ", "us", 2500},
};

TEST(TrigObjEditors, TimerValueAndUnitCycling) {
    for (const TimerCase& c : kTimerCases) {
        cTimerObj owner(-1, 10);
        owner.setTime(c.ownerNs);
        owner.setSet(c.ownerSet);
        cTimerObjDlg dlg(&owner);
        if (c.typed) {
            dlg.edTime->setText(QString::fromLatin1(c.typed));
            // setText doesn't emit editingFinished, so the slot is called directly to stand for
            // the user leaving the edit.
            dlg.on_edTime_editingFinished();
        }
        // Each click moves one unit on, from ns to us to ms to S and back to ns, and rewrites the
        // text so that the time stays the same. Four clicks from ns therefore end where they
        // began.
        for (int i = 0; i < c.clicks; ++i)
            dlg.pbTimeUnit->click();
        EXPECT_EQ(dlg.edTime->text(), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(dlg.pbTimeUnit->text(), QString::fromLatin1(c.unit)) << c.name;
        EXPECT_EQ(owner.time(), c.storedNs) << c.name;
        // Typing or a click marks the timer as set, even when the text was no number and 0 was
        // stored.
        if (c.typed || c.clicks) {
            EXPECT_TRUE(owner.isSet()) << c.name;
        }
        // Reopening shows the stored time and reads back the same.
        cTimerObjDlg again(&owner);
        // A second editor on the same owner must read back exactly the stored time, up to the
        // largest 64-bit value. An owner still unset gives the default of 5 ns.
        EXPECT_EQ(again.parseTime(), owner.isSet() ? owner.time() : 5u) << c.name;
    }
}

TEST(TrigObjEditors, TimerClearLoadAndStepLabels) {
    cTimerObj owner(-1, 11);
    owner.setTime(3000);
    owner.setSet(true);
    cTimerObjDlg dlg(&owner);
    // Clearing resets the edit to 5 ns and leaves the owner at 3000.
    dlg.clearTime();
    EXPECT_EQ(dlg.edTime->text(), QStringLiteral("5"));
    EXPECT_EQ(owner.time(), 3000u);
    // OK takes the edit's 5 ns into the dialog's own time; the owner still keeps 3000.
    dlg.OnBnClickedOk();
    EXPECT_EQ(dlg.time(), 5u);
    EXPECT_EQ(owner.time(), 3000u);

    const struct {
        quint64 rate;
        const char *min, *step;
    } rows[] = {
        {200000000, "Minimum 15 ns", "Step 5 ns"},
        {250000000, "Minimum 12 ns", "Step 4 ns"},
        // One period of 300 MHz has no short decimal form: all 51 digits.
        {1200000000, "Minimum 10 ns", "Step 3.33333333333333348136306995002087205648422241210938 ns"},
    };
    for (const auto& r : rows) {
        TRIG t;
        initTriggerBlock(&t);
        t.sampleRate = r.rate;
        // Decoding takes the sample rate from the block, and loadTime then renews the labels, so
        // the order of the two calls matters. In these rows the minimum is three steps: 3 x 5 = 15
        // ns, 3 x 4 = 12 ns, and 3 x 3.33 = 10 ns.
        owner.encode(false, &t); // the step follows the rate
        dlg.loadTime();
        EXPECT_EQ(dlg.lbMin->text(), QString::fromLatin1(r.min)) << r.rate;
        EXPECT_EQ(dlg.lbStep->text(), QString::fromLatin1(r.step)) << r.rate;
    }
}

// A clause model whose counters and timers got their editors.
class EditorClause : public cClauseTrig_Virtual {
public:
    // The objects are created here and get their editors from the factories installed at that
    // moment. A factory installed or removed later doesn't change this model.
    explicit EditorClause(const TRIG* block) : cClauseTrig_Virtual(block, 12, 8, 12) {
        createCounterAndTimerObjects();
    }
    // Channels play no part in these tests: setting one does nothing and asking for one gives -1.
    void setChannel(int, int) override {}
    int channel(int) const override { return -1; }
};

TEST(TrigObjEditors, ClauseModelEncodesWhatTheEditorsHold) {
    // Must come before the model is built, otherwise editor() gives null, as the last model of
    // this test shows.
    installTrigObjEditors();
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000;
    // Loop count 0 belongs to object 8 and timer 1 to object 11, so the two timers are objects 10
    // and 11.
    t.stateMachine.loopCount[0] = 4;
    t.stateMachine.timerTicks[1] = 400; // 2000 ns
    // Marks the timers as set. Without it the editor would show the default 5 ns instead of the
    // stored 2000 ns.
    t.clause.timerSetFlags = 0x03;
    EditorClause m(&t);
    auto* counter = dynamic_cast<cCnterObjDlg*>(m.trigObj(8)->editor());
    auto* timer = dynamic_cast<cTimerObjDlg*>(m.trigObj(11)->editor());
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isVisible());
    // With false the block is read into the objects and their editors; with true the editors'
    // contents are written back to the block.
    m.encodeProtocol(false);
    EXPECT_EQ(counter->spinBox->value(), 5);
    EXPECT_EQ(timer->edTime->text(), QStringLiteral("2.000"));
    EXPECT_EQ(timer->pbTimeUnit->text(), QStringLiteral("us"));

    counter->spinBox->setValue(100);
    // Neither editor is committed by hand, so encoding has to fetch the values itself: 100 passes
    // become 99 loops, and 2.5 us is 2500 ns / 5 ns = 500 ticks.
    timer->edTime->setText(QStringLiteral("2.5"));
    m.encodeProtocol(true);
    EXPECT_EQ(m.block().stateMachine.loopCount[0], 99u);
    EXPECT_EQ(m.block().stateMachine.timerTicks[1], 500u);

    // Shown in a dialog's area that goes away first: the model no longer
    // touches the deleted editor.
    auto host = std::make_unique<QWidget>();
    // The host becomes the editor's Qt parent, and deleting a parent widget deletes its children.
    m.trigObj(10)->setEditorHost(host.get());
    m.trigObj(10)->showEditor();
    EXPECT_EQ(m.trigObj(10)->editor() ? dynamic_cast<QWidget*>(m.trigObj(10)->editor())->parentWidget()
                                      : nullptr,
              host.get());
    host.reset();
    EXPECT_EQ(m.trigObj(10)->editor(), nullptr);
    // Refreshing and encoding must both cope with an object whose editor is gone.
    m.trigObj(10)->refreshEditor();
    m.encodeProtocol(true);

    // A timer never set that a state's condition or start uses sends the
    // time its editor shows (5 ns, a tick at 200 MHz); one no state uses
    // keeps its stored ticks.
    const struct {
        const char* name;
        int condition, start;
        quint64 ticks;
    } uses[] = {{"a condition", 0x200, 0, 1}, {"a start", 0, 0x100, 1}, {"none", 0, 0, 7}};
    for (const auto& u : uses) {
        SCOPED_TRACE(u.name);
        TRIG fresh;
        initTriggerBlock(&fresh);
        fresh.sampleRate = 200000000;
        // The stored 7 ticks would be 35 ns, different from the 5 ns in the editor, so the result
        // tells which of the two was sent.
        fresh.stateMachine.timerTicks[1] = 7;
        EditorClause c(&fresh);
        c.encodeProtocol(false);
        EXPECT_EQ(dynamic_cast<cTimerObjDlg*>(c.trigObj(11)->editor())->edTime->text(), QStringLiteral("5"));
        // The second byte of each word belongs to this timer: 0x200 is condition code 2, and 0x100
        // is its start. Either one makes encoding send 5 ns / 5 ns = 1 tick in place of the 7.
        c.setTimerCondition(0, u.condition);
        c.setTimerStart(0, u.start);
        c.encodeProtocol(true);
        EXPECT_EQ(c.block().stateMachine.timerTicks[1], u.ticks);
    }

    // The factories outlive the models, so they are cleared here; otherwise models built by later
    // tests would get editors as well.
    setTrigObjEditorFactory(cTrigObj::KindCounter, nullptr);
    setTrigObjEditorFactory(cTrigObj::KindTimer, nullptr);
    EditorClause bare(&t);
    EXPECT_EQ(bare.trigObj(8)->editor(), nullptr);
}

} // namespace
