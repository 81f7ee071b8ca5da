// The base of the protocol trigger dialogs, driven through a small test
// protocol: four conditions of one 8-bit pattern each, kept in the
// per-condition bytes. What the graph shows, what OK stores, what Cancel
// leaves, and a block read back into the graph.
#include "engine/triggers/TrigPattern.h"
#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/ClauseAdvSetting.h"
#include "widgets/triggers/VirtualClauseTrig_UI.h"
#include "widgets/triggers/cClauseObjBtn.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace {

// The items sig_CollectUIData named, in order.
struct ItemSpy {
    // The lambda holds a pointer to this spy, so the spy must stay in place and alive as long as
    // the dialog can emit.
    explicit ItemSpy(VirtualClauseTrig_UI* dlg) {
        QObject::connect(dlg, &VirtualClauseTrig_UI::sig_CollectUIData,
                         [this](quint64 i) { items.append(i); });
    }
    QVector<quint64> items;
    int count() const { return items.size(); }
};

// A left click released at pos.
void clickAt(QWidget* w, QPoint pos) {
    // On a press the button is both the cause and among those held; on the release it is no longer
    // held. sendEvent() delivers at once, so the effect can be checked as soon as clickAt()
    // returns.
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The editor keeps a pointer to its condition and the condition creates its editor, so one of the
// two has to be declared ahead.
class TestCondObj;

class TestCondEditor : public QWidget, public cTrigObjEditor {
public:
    explicit TestCondEditor(TestCondObj* owner);
    // The body runs before the members and child widgets are destroyed, so the checker lets go of
    // the edit while both still exist.
    ~TestCondEditor() override { checker.removeAll(); }
    void showIn(QObject* host) override {
        if (auto* w = qobject_cast<QWidget*>(host))
            setParent(w);
        // Has to come after setParent(), which hides a widget in Qt. A host that is not a widget
        // leaves the parent as it was.
        show();
    }
    void hideEditor() override { hide(); }
    void commitToOwner() override;
    // Each X is a hex digit of four don't-care bits, so XXh commits as value 0 and care 0.
    void clearValue() override { edit->setText(QStringLiteral("XXh")); }
    void loadFromOwner() override;

    QLineEdit* edit;
    cEditValueChecker checker;
    TestCondObj* owner;
};

// One byte compared under a care mask: per-condition bytes 2i (value), 2i+1 (care).
class TestCondObj : public cTrigObj {
public:
    // Starts without a state (-1); the graph assigns one later. The editor gets this pointer
    // during construction, but merely stores it and connects a signal to a slot of the finished
    // base class.
    explicit TestCondObj(int i) : cTrigObj(-1, i, KindCondition) { setEditor(new TestCondEditor(this)); }
    bool encode(bool encode, TRIG* block) override {
        quint8* b = block->clause.conditionBytes + 2 * index();
        if (encode) {
            // The text of the edit is the newest value; without this step the bytes below would
            // hold what was committed or decoded last.
            if (editor())
                editor()->commitToOwner();
            b[0] = value;
            b[1] = care;
            // One byte holds these flags, bit i for condition i, so the index has to stay below 8.
            if (isSet())
                block->clause.conditionSetFlags |= quint8(1u << index());
        } else {
            // Decoding fills the fields alone; the edit shows them once loadFromOwner() has run.
            value = b[0];
            care = b[1];
            setSet((block->clause.conditionSetFlags >> index()) & 1);
        }
        return true;
    }
    TestCondEditor* form() const { return dynamic_cast<TestCondEditor*>(editor()); }
    quint8 value = 0, care = 0;
};

TestCondEditor::TestCondEditor(TestCondObj* o) : edit(new QLineEdit(this)), owner(o) {
    edit->setText(QStringLiteral("XXh"));
    // The checker judges the text against 8 bits, so 0Fh passes and 256 does not. Its result goes
    // through the condition's on_EditValueErr() and ends at the dialog's OK button.
    checker.addEdit(edit, 8);
    QObject::connect(&checker, &cEditValueChecker::sig_EditValueErr, owner, &cTrigObj::on_EditValueErr);
}

void TestCondEditor::commitToOwner() {
    TrigPattern p;
    // Begins with eight don't-care bits, onto which the typed pattern is read.
    std::memset(p.bits, 'X', sizeof p.bits);
    p.bitCount = 8;
    patternFromText(&p, edit->text().toLatin1().constData(), 0);
    owner->value = owner->care = 0;
    for (int i = 0; i < 8; ++i) {
        // bits[0] is the most significant bit, so shifting left while reading forward rebuilds the
        // byte. 1Xh is 0001XXXX: value 0x10, where X counts as 0, and care 0xF0.
        owner->value = quint8(owner->value << 1 | (p.bits[i] == '1'));
        owner->care = quint8(owner->care << 1 | (p.bits[i] != 'X'));
    }
}

void TestCondEditor::loadFromOwner() {
    TrigPattern p{};
    p.bitCount = 8;
    for (int i = 0; i < 8; ++i) {
        const int bit = 7 - i;
        // The care mask is asked first, so a value bit under a cleared care bit shows as X
        // whatever it holds. Value 0x10 with care 0xF0 gives 0001XXXX again.
        p.bits[i] = !((owner->care >> bit) & 1) ? 'X' : ((owner->value >> bit) & 1) ? '1' : '0';
    }
    char text[16];
    patternToText(p, text, 16);
    edit->setText(QString::fromLatin1(text));
}

class TestClause : public cClauseTrig_Virtual {
public:
    // Eight conditions exist in the model although the protocol under test has four; the limit
    // comes from the maxEvents given to the dialog.
    explicit TestClause(const TRIG* block) : cClauseTrig_Virtual(block, 12, 8, 12) {
        for (int i = 0; i < 8; ++i)
            setTrigObj(i, new TestCondObj(i));
        createCounterAndTimerObjects();
    }
    void setChannel(int, int) override {}
    int channel(int) const override { return -1; }
    TestCondObj* cond(int i) const { return static_cast<TestCondObj*>(trigObj(i)); }
};

class TestTrigDlg : public VirtualClauseTrig_UI {
public:
    TestTrigDlg(TRIG* block, int maxEvents, QWidget* parent = nullptr) : VirtualClauseTrig_UI(block, parent) {
        resize(1000, 640);
        panel = new QWidget(this);
        panel->setGeometry(0, 0, 1000, 600);
        bnOK = new QPushButton(QStringLiteral("OK"), this);
        bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
        bnOK->setGeometry(800, 605, 80, 30);
        bnCancel->setGeometry(900, 605, 80, 30);
        // The order matters from here on: the model must be known before the graph is built, and
        // the graph must exist before syncBlock(false) fills it from the block.
        model = new TestClause(block);
        setClauseModel(model);
        setOkButton(bnOK);
        buildClauseView(panel, maxEvents, QPoint(0, 0), 0);
        syncBlock(false);
        // Asked after decoding, because the answer comes from the block that was read. A block
        // without a stored clause gets the default graph, a stored one is shown as it is.
        if (!model->isClauseSet())
            onDefault();
        connect(bnOK, &QPushButton::clicked, this, [this] {
            // Gathers the graph before the dialog closes, which includes the button records: a
            // transfer through the editor interface alone leaves them at zero.
            collectStates();
            accept();
        });
        connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    ~TestTrigDlg() override {
        // The base class is destroyed after this body, so it must drop its pointer before the
        // model is deleted.
        setClauseModel(nullptr);
        delete model;
    }
    void onDefault() {
        defaultsApplied = true;
        resetClause();
    }
    int commandSize() override { return 16; }
    // The parentheses zero the array, whose length has to match commandSize().
    quint8* buildCommand() override { return new quint8[16](); }
    bool syncBlock(bool toBlock) override {
        if (toBlock) {
            // Data runs from view to model to the model's block and then to the caller's. Encoding
            // before the view is applied would store the previous graph, and copying before
            // encoding the previous bytes.
            applyClauseView(true);
            model->setHeaderWord(100);
            model->encodeProtocol(true);
            model->copyTrigOut(callerBlock());
            copySampleClock(false, callerBlock());
        } else {
            // The reverse order: the model has to hold the decoded states before the view can draw
            // them.
            model->encodeProtocol(false);
            applyClauseView(false);
        }
        return true;
    }
    void writeDefaults(TRIG* b, bool) override { initTriggerBlock(b); }
    void recomputeTiming() override {}
    bool mappingEnabled() override { return false; }
    QStringList portNames() override { return {}; }
    int mappingBegin() override { return -1; }
    void writeDefaultsFrom(TRIG* b, const qint16*, quint32, bool, const quint8*, int) override {
        writeDefaults(b, false);
    }

    QWidget* panel;
    QPushButton* bnOK;
    QPushButton* bnCancel;
    TestClause* model;
    bool defaultsApplied = false;
};

TRIG freshBlock() {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 200000000;
    // A value other than 0, so that the reset of the pass count by OK can be seen.
    t.passCount = 7;
    return t;
}

int nextOf(const TRIG& t, int s) {
    // Takes bits 4 to 7, which hold state + 1: 0x0020 gives state 1 and an empty nibble gives -1.
    // Valid for the full states 0 to 7 alone; the counter states keep their links in short
    // records.
    return ((trigControlWord(t.stateMachine.states[s].controlA) >> 4) & 0xF) - 1;
}
int elseOf(const TRIG& t, int s) {
    return (t.stateMachine.states[s].elseState & 0xF) - 1;
}
bool triggers(const TRIG& t, int s) {
    return trigControlWord(t.stateMachine.states[s].controlA) & kTrigCtlTrigger;
}

TEST(ClauseTrigDialog, DefaultsOnABlockNotYetSet) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    EXPECT_TRUE(dlg.defaultsApplied);
    ASSERT_EQ(dlg.buttonsInUse(), 1);
    cClauseObjBtn* b = dlg.graphButton(0);
    EXPECT_EQ(b->text(), QStringLiteral("State 1"));
    EXPECT_EQ(b->state(), 0);
    EXPECT_EQ(b->objectAt(0), 0);
    EXPECT_TRUE(b->triggerFlag());
    EXPECT_EQ(b->link(), 0);
    EXPECT_EQ(b->andFlag(), 0);
    // isVisibleTo() tells whether the button would show if its panel did, which works although
    // this dialog is never shown.
    EXPECT_FALSE(dlg.graphButton(1)->isVisibleTo(dlg.panel));
    EXPECT_EQ(dlg.addStateButton()->text(), QStringLiteral("State x 3"));
    EXPECT_EQ(dlg.addCounterButton()->text(), QStringLiteral("Counter x 2"));
    // Timers have fixed places in the graph, buttons 10 and 11, and do not count as buttons in
    // use.
    EXPECT_EQ(dlg.graphButton(10)->text(), QStringLiteral("Timer 1"));

    // The condition area of the state.
    dlg.on_BtnTouch(b);
    EXPECT_EQ(dlg.currentButton(), 0);
    EXPECT_EQ(dlg.conditionGroup()->title(), QStringLiteral("State 1"));
    ASSERT_EQ(dlg.tabs()->count(), 1);
    EXPECT_EQ(dlg.tabs()->tabText(0), QStringLiteral("Event 1"));
    EXPECT_TRUE(dlg.advancedButton()->isEnabled());
    EXPECT_TRUE(dlg.orRadio()->isChecked());
    EXPECT_TRUE(dlg.model->cond(0)->form()->isVisibleTo(dlg.editorHost()));
    EXPECT_EQ(dlg.cornerButton()->text(), QStringLiteral("OR"));
    // ... and of a timer.
    dlg.on_BtnTouch(dlg.graphButton(11));
    EXPECT_EQ(dlg.conditionGroup()->title(), QStringLiteral("Timer 2"));
    EXPECT_EQ(dlg.tabs()->tabText(0), QStringLiteral("Timer Setting"));
    EXPECT_FALSE(dlg.advancedButton()->isEnabled());
    EXPECT_FALSE(dlg.model->cond(0)->form()->isVisibleTo(dlg.editorHost()));

    // OK: one state, start and trigger, staying in itself.
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(t.headerWord, 100);
    EXPECT_EQ(t.passCount, 0u);
    EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(t.stateMachine.startState & 0xF, 1);
    EXPECT_EQ(t.stateMachine.states[0].maskA, 0x01);
    EXPECT_TRUE(triggers(t, 0));
    // The single state is both start and trigger, and a trigger state has no next link; its else
    // link to itself is kept.
    EXPECT_EQ(nextOf(t, 0), -1);
    EXPECT_EQ(elseOf(t, 0), 0);
    EXPECT_EQ(t.buttonRecords[0], 0x80000001u);
    EXPECT_EQ(t.buttonRecords[1], 0u);
    EXPECT_EQ(t.clause.conditionBytes[1], 0); // XXh: all don't care
}

TEST(ClauseTrigDialog, StatesChainAndCountersTakeShortStates) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    ItemSpy spy(&dlg);
    // The default state is already there, so three more use up the four conditions of this
    // protocol.
    for (int i = 0; i < 3; ++i)
        dlg.addStateButton()->click();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.items.back(), 3u);
    ASSERT_EQ(dlg.buttonsInUse(), 4);
    EXPECT_EQ(dlg.graphButton(3)->text(), QStringLiteral("State 4"));
    // Every condition is on a button: the add button is spent.
    EXPECT_FALSE(dlg.addStateButton()->isEnabled());
    EXPECT_EQ(dlg.addStateButton()->text(), QStringLiteral("State x 0"));
    // Called directly, because a click on the disabled button would not reach the slot; the slot
    // itself must refuse as well.
    dlg.OnBnClickedBnAddstate();
    EXPECT_EQ(dlg.buttonsInUse(), 4);

    dlg.addCounterButton()->click();
    ASSERT_EQ(dlg.buttonsInUse(), 5);
    cClauseObjBtn* c = dlg.graphButton(4);
    EXPECT_EQ(c->text(), QStringLiteral("Counter 1"));
    // The first counter takes state 8 and object 8, both outside the ranges of the full states and
    // the conditions, so it uses up no condition.
    EXPECT_EQ(c->state(), 8);
    EXPECT_EQ(c->objectAt(0), 8);
    EXPECT_EQ(dlg.addCounterButton()->text(), QStringLiteral("Counter x 1"));
    dlg.on_BtnTouch(c);
    EXPECT_EQ(dlg.conditionGroup()->title(), QStringLiteral("Counter 1"));
    EXPECT_EQ(dlg.tabs()->tabText(0), QStringLiteral("Counter Setting"));
    EXPECT_FALSE(dlg.cornerButton()->isVisibleTo(dlg.tabs()));
    EXPECT_FALSE(dlg.advancedButton()->isEnabled());

    dlg.model->cond(2)->form()->edit->setText(QStringLiteral("1Xh"));
    // The last state triggers; the counter state, last in the chain, too.
    dlg.on_BtnClicked(c);
    dlg.OnBnClickedTrigger();
    dlg.bnOK->click();
    // Next links follow the order of the buttons, 0 to 1 to 2 to 3, and from there to the counter
    // state 8.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(nextOf(t, s), s + 1) << s;
    EXPECT_EQ(nextOf(t, 3), 8);
    EXPECT_EQ(t.stateMachine.startState & 0xF, 1);
    EXPECT_EQ(t.stateMachine.shortStates[0].links & 0xF, 0); // the trigger state has no next
    EXPECT_TRUE(t.stateMachine.shortStates[0].flags & kTrigShortTrigger);
    EXPECT_TRUE(t.stateMachine.shortStates[0].flags & kTrigShortInUse);
    // State 0 still has the trigger flag of the default graph; a further trigger link does not
    // take it away.
    EXPECT_TRUE(triggers(t, 0));
    EXPECT_FALSE(triggers(t, 1));
    // Condition 2 owns bytes 4 and 5, value and care. 1Xh compares the upper four bits alone,
    // hence 0x10 under 0xF0.
    EXPECT_EQ(t.clause.conditionBytes[4], 0x10);
    EXPECT_EQ(t.clause.conditionBytes[5], 0xF0);
    EXPECT_EQ(t.buttonRecords[4], 0x80080100u);
}

TEST(ClauseTrigDialog, DeletingMovesTheLaterButtonsUp) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    dlg.addStateButton()->click();
    dlg.addStateButton()->click();
    // The third state's else link goes to the second; the first's to the third.
    dlg.on_BtnClicked(dlg.graphButton(2));
    dlg.on_BtnClicked(dlg.graphButton(1));
    dlg.on_BtnClicked(dlg.graphButton(0));
    dlg.on_BtnClicked(dlg.graphButton(2));
    EXPECT_EQ(dlg.graphButton(2)->link(), 1);
    EXPECT_EQ(dlg.graphButton(0)->link(), 2);
    dlg.on_BtnTouch(dlg.graphButton(2));

    dlg.on_BtnCrossClick(dlg.graphButton(1));
    ASSERT_EQ(dlg.buttonsInUse(), 2);
    cClauseObjBtn* moved = dlg.graphButton(1);
    // From here on place and state differ: the button moves to place 1 but keeps state 2 and the
    // text State 3. Links and the current button are places, so they have to follow the move.
    EXPECT_EQ(moved->state(), 2);
    EXPECT_EQ(moved->text(), QStringLiteral("State 3"));
    EXPECT_EQ(moved->link(), 1); // it linked to the deleted button: now to itself
    EXPECT_EQ(dlg.graphButton(0)->link(), 1);
    EXPECT_EQ(dlg.currentButton(), 1);
    EXPECT_FALSE(dlg.graphButton(2)->inUse());
    EXPECT_EQ(dlg.addStateButton()->text(), QStringLiteral("State x 2"));

    // The freed state and condition are taken again by the next state.
    dlg.addStateButton()->click();
    EXPECT_EQ(dlg.graphButton(2)->state(), 1);
    EXPECT_EQ(dlg.graphButton(2)->objectAt(0), 1);

    dlg.bnOK->click();
    // The chain runs by place, now holding states 0, 2 and 1. The else links turn from places into
    // states: both buttons link to place 1, which is state 2.
    EXPECT_EQ(nextOf(t, 0), 2);
    EXPECT_EQ(nextOf(t, 2), 1);
    EXPECT_EQ(elseOf(t, 2), 2);
    EXPECT_EQ(elseOf(t, 0), 2);
}

TEST(ClauseTrigDialog, EventsOnOneStateAndTheirTabs) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    dlg.on_BtnTouch(dlg.graphButton(0));
    // Each click on the corner button adds a free condition to the touched state, so conditions 0,
    // 1 and 2 end up on state 0 and one is left for another state.
    dlg.cornerButton()->click();
    dlg.cornerButton()->click();
    ASSERT_EQ(dlg.tabs()->count(), 3);
    // The added tab's text ends in three blanks, which are part of the comparison.
    EXPECT_EQ(dlg.tabs()->tabText(1), QStringLiteral("Event 2   "));
    EXPECT_EQ(dlg.addStateButton()->text(), QStringLiteral("State x 1"));
    dlg.andRadio()->click();
    EXPECT_EQ(dlg.graphButton(0)->andFlag(), 1);
    EXPECT_EQ(dlg.cornerButton()->text(), QStringLiteral("AND"));

    // Closing the middle tab frees condition 1.
    auto* close = qobject_cast<QToolButton*>(dlg.tabs()->tabBar()->tabButton(1, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    close->click();
    ASSERT_EQ(dlg.tabs()->count(), 2);
    // The objects behind the closed one move up, so place 1 now holds condition 2. The stored mask
    // has bits 0 and 2, 0x05.
    EXPECT_EQ(dlg.graphButton(0)->objectAt(1), 2);
    EXPECT_EQ(dlg.addStateButton()->text(), QStringLiteral("State x 2"));

    dlg.bnOK->click();
    EXPECT_EQ(t.stateMachine.states[0].maskA, 0x05);
    EXPECT_TRUE(trigControlWord(t.stateMachine.states[0].controlA) & kTrigCtlAnd);
    EXPECT_EQ(t.buttonRecords[0], 0x80000005u);
}

TEST(ClauseTrigDialog, TriggerLinksAndTheirRemoval) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    dlg.show();
    dlg.addStateButton()->click();
    dlg.on_BtnClicked(dlg.graphButton(1));
    EXPECT_EQ(dlg.linkSource(), 1);
    // A point in the body of the button, away from the close mark in the upper right corner; it
    // completes the link started by the click on button 1.
    clickAt(dlg.triggerButton(), QPoint(20, 20));
    EXPECT_EQ(dlg.linkSource(), -1);
    EXPECT_TRUE(dlg.graphButton(1)->triggerFlag());
    EXPECT_TRUE(dlg.graphButton(0)->triggerFlag());
    // A click on nothing in particular with no link source changes nothing.
    clickAt(dlg.triggerButton(), QPoint(20, 20));
    EXPECT_TRUE(dlg.graphButton(1)->triggerFlag());

    // The close mark clears every trigger link.
    ItemSpy spy(&dlg);
    // Six pixels from the right edge and five from the top hits the close mark, where a click
    // removes links instead of making one.
    clickAt(dlg.triggerButton(), QPoint(dlg.triggerButton()->width() - 6, 5));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.items[0], VirtualClauseTrig_UI::kTriggerItem);
    EXPECT_FALSE(dlg.graphButton(0)->triggerFlag());
    EXPECT_FALSE(dlg.graphButton(1)->triggerFlag());
    // OK accepts a graph in which no state leads to the trigger.
    dlg.bnOK->click();
    EXPECT_FALSE(triggers(t, 0));
    EXPECT_FALSE(triggers(t, 1));
}

TEST(ClauseTrigDialog, OkStaysDisabledWhileAnyEditIsInvalid) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    dlg.model->cond(3)->form()->edit->setText(QStringLiteral("1G"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.model->cond(1)->form()->edit->setText(QStringLiteral("256"));
    // One edit is valid again while condition 1 still holds 256, which needs nine bits. OK must
    // therefore look at the whole set of edits and not at the latest change.
    dlg.model->cond(3)->form()->edit->setText(QStringLiteral("5h"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.model->cond(1)->form()->edit->setText(QStringLiteral("0Fh"));
    EXPECT_TRUE(dlg.bnOK->isEnabled());

    // More edits than twelve are all watched, the last one too.
    std::vector<std::unique_ptr<QLineEdit>> edits;
    // Declared after the edits and so destroyed before them, which keeps its pointers valid up to
    // its own end.
    cEditValueChecker checker;
    QObject::connect(&checker, &cEditValueChecker::sig_EditValueErr, &dlg,
                     &VirtualClauseTrig_UI::onEditValueErr);
    for (int i = 0; i < 16; ++i) {
        edits.emplace_back(new QLineEdit);
        checker.addEdit(edits.back().get(), 4);
    }
    edits.back()->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // A disabled edit does not hold OK back; one that goes away neither.
    edits.back()->setEnabled(false);
    // Disabling an edit does not change its text, so the checker has to be told to look again.
    checker.checkAll();
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    edits[0]->setText(QStringLiteral("Q"));
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    // Comes before the edit is deleted, so that the checker keeps no pointer to it; removing it
    // also takes back its error.
    checker.removeEdit(edits[0].get());
    edits[0].reset();
    EXPECT_TRUE(dlg.bnOK->isEnabled());
}

TEST(ClauseTrigDialog, AdvancedSettingWritesTheStatesControlWord) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    dlg.on_BtnTouch(dlg.graphButton(0));
    const int width = dlg.width();
    // The button toggles the panel: the first click widens the dialog, the second one below brings
    // back the width noted above.
    dlg.advancedButton()->click();
    EXPECT_EQ(dlg.advancedButton()->text(), QStringLiteral("<< Advanced Setting"));
    EXPECT_GT(dlg.width(), width);
    ClauseAdvSetting* adv = dlg.advancedPanel();
    ASSERT_NE(adv, nullptr);
    EXPECT_TRUE(adv->isVisibleTo(&dlg));
    adv->ckTimer1->click();
    adv->ckRstCnt2->click();
    adv->ckRstTimer1->click();
    // A ticked timer box stands for comparison 2, which is also what the low two bits of the
    // control word hold after OK.
    EXPECT_EQ(dlg.graphButton(0)->timer1Condition(), 2);
    dlg.advancedButton()->click();
    EXPECT_EQ(dlg.width(), width);
    EXPECT_FALSE(adv->isVisibleTo(&dlg));

    dlg.bnOK->click();
    const quint16 w = trigControlWord(t.stateMachine.states[0].controlA);
    EXPECT_EQ(w & kTrigCtlTimer1Cond, 2);
    EXPECT_TRUE(w & kTrigCtlResetCounter2);
    EXPECT_TRUE(w & kTrigCtlStartTimer1);
    EXPECT_FALSE(w & kTrigCtlResetCounter1);

    // Read back, the button shows the timer condition and the panel the word.
    TestTrigDlg again(&t, 4);
    EXPECT_EQ(again.graphButton(0)->timer1Condition(), 2);
    // The panel shows the settings of the touched state, so the button has to be touched before
    // the boxes are read.
    again.on_BtnTouch(again.graphButton(0));
    EXPECT_TRUE(again.advancedPanel()->ckTimer1->isChecked());
    EXPECT_TRUE(again.advancedPanel()->ckRstCnt2->isChecked());
}

TEST(ClauseTrigDialog, CancelLeavesTheBlockAndAStoredGraphComesBack) {
    TRIG t = freshBlock();
    {
        TestTrigDlg dlg(&t, 4);
        dlg.addStateButton()->click();
        dlg.addCounterButton()->click();
        dlg.on_BtnClicked(dlg.graphButton(1));
        dlg.on_BtnClicked(dlg.graphButton(0));
        dlg.model->cond(1)->form()->edit->setText(QStringLiteral("A5h"));
        dlg.bnOK->click();
    }
    // Taken after OK, as the reference for Cancel and as the source of the damaged block further
    // down.
    const TRIG stored = t;
    {
        TestTrigDlg dlg(&t, 4);
        EXPECT_FALSE(dlg.defaultsApplied);
        ASSERT_EQ(dlg.buttonsInUse(), 3);
        EXPECT_EQ(dlg.graphButton(1)->state(), 1);
        EXPECT_EQ(dlg.graphButton(1)->link(), 0);
        EXPECT_EQ(dlg.graphButton(2)->text(), QStringLiteral("Counter 1"));
        EXPECT_EQ(dlg.model->cond(1)->form()->edit->text(), QStringLiteral("A5h"));
        dlg.addStateButton()->click();
        dlg.model->cond(1)->form()->edit->setText(QStringLiteral("00h"));
        dlg.bnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // Compares the whole block: the added state and the changed text lived in the dialog and its
    // model, and Cancel does not copy them out.
    EXPECT_EQ(std::memcmp(&t, &stored, sizeof t), 0);

    // A record that cannot be a button: the graph comes from the states.
    TRIG broken = stored;
    // 0x800C names state 12, which the machine does not have. One such record is enough to set the
    // stored list aside and build the buttons from states 0, 1 and 8.
    broken.buttonRecords[1] = 0x800C0002;
    TestTrigDlg dlg(&broken, 4);
    ASSERT_EQ(dlg.buttonsInUse(), 3);
    EXPECT_EQ(dlg.graphButton(0)->state(), 0);
    EXPECT_EQ(dlg.graphButton(1)->state(), 1);
    EXPECT_EQ(dlg.graphButton(2)->state(), 8);
    dlg.bnOK->click();
    // OK writes the records from the graph again, so the damaged one becomes state 1 with
    // condition 1.
    EXPECT_EQ(broken.buttonRecords[1], 0x80010002u);
}

TEST(ClauseTrigDialog, ClearStartsOver) {
    TRIG t = freshBlock();
    TestTrigDlg dlg(&t, 4);
    dlg.addStateButton()->click();
    dlg.addCounterButton()->click();
    dlg.model->cond(0)->form()->edit->setText(QStringLiteral("12h"));
    dlg.model->cond(1)->setSet(true);
    dlg.OnBnClickedClear();
    EXPECT_FALSE(dlg.model->cond(1)->isSet()); // cleared with its editor
    ASSERT_EQ(dlg.buttonsInUse(), 1);
    // The counter is released as well, and the one event in use is that of the default state.
    EXPECT_EQ(dlg.countersUsed(), 0);
    EXPECT_EQ(dlg.eventsUsed(), 1);
    EXPECT_TRUE(dlg.graphButton(0)->triggerFlag());
    EXPECT_EQ(dlg.model->cond(0)->form()->edit->text(), QStringLiteral("XXh"));
    // The editor interface the capture controller uses reaches the same dialog.
    ClauseTriggerEditor& e = dlg;
    // Goes through the interface type, so the calls depend on what it declares and not on members
    // of the test dialog.
    e.resetClauseModel();
    e.transferBlock(true);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(t.buttonRecords[0], 0u); // applied without the graph's records
    EXPECT_FALSE(e.mappingFlag());
    EXPECT_EQ(e.channelMapBegin(), -1);
    // Such a block still opens with its state.
    TestTrigDlg again(&t, 4);
    EXPECT_FALSE(again.defaultsApplied);
    ASSERT_EQ(again.buttonsInUse(), 1);
    EXPECT_EQ(again.graphButton(0)->state(), 0);
    EXPECT_TRUE(again.graphButton(0)->triggerFlag());
}

} // namespace
