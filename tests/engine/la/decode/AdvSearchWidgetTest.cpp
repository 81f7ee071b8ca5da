// The search bar and its pop-ups offscreen: texts per condition, requests by
// button and key, the options and columns the pop-ups write.
#include "widgets/la/decode/AdvSearchWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Counts a signal's emissions and keeps their first arguments.
struct Spy {
    // The connected lambdas append one value per emission; for a signal without arguments they
    // append a 0, so the list's size is still the number of emissions.
    QList<QVariant> args;
    int count() const { return args.size(); }
    void clear() { args.clear(); }
};

// sendEvent delivers synchronously and does not take ownership, so the event can live on the stack
// and its effects can be checked on the next line. The widget gets the key whether or not it has
// the focus.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &press);
}

// Searches the whole subtree; both the object name and the type T must match. EXPECT is used
// because ASSERT needs a function returning void.
template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// The bar works on the fixture's own option through its address, so tests set fields there before
// opening a pop-up and read the results back from it.
class AdvSearchWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three columns give the mask bits 0x1, 0x2 and 0x4, so 0x7 means every column.
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({"Time", "Data", "Note"});
        bar = new AdvSearchWidget(&option);
        bar->setSearchModel(&model);
        // isVisible() is false for children of a window that was not shown, so the visibility
        // checks depend on this call.
        bar->show();
    }
    // Pop-ups are separate top-level windows that a test may leave behind. The list is taken after
    // the bar is gone, so it holds the survivors, and it is a copy, so deleting while walking it
    // is fine.
    void TearDown() override {
        delete bar;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SearchPopup*>(w))
                delete w;
    }
    // Hidden pop-ups are passed over, since a closed one may still exist beside its successor.
    // Returns null when none is open.
    template <class T> T* popup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<T*>(w))
                if (p->isVisible())
                    return p;
        return nullptr;
    }
    QStandardItemModel model;
    SEARCH_OPTION option;
    AdvSearchWidget* bar = nullptr;
};

TEST_F(AdvSearchWidgetTest, ConditionTextsPerKind) {
    // The meaning of the flags depends on the kind. For text kinds 0x1 is match case and 0x10 is
    // regular expression, and either one brings up the badge; for kind 6 the low bits number the
    // operator, so flags 1 there is "=" and shows no badge.
    struct {
        int kind, flags;
        const char* lead; // nullptr: hidden
        bool entry1;
        const char* mid;
        bool entry2, badge;
    } rows[] = {
        {0, 0x2, "Text is not empty", false, nullptr, false, false},
        {1, 0x2, "Text is empty", false, nullptr, false, false},
        {2, 0x12, "Text includes", true, nullptr, false, true},
        {3, 0x2, "Text not includes", true, nullptr, false, false},
        {4, 0x1, "Text matched", true, nullptr, false, true},
        {5, 0x2, "Text not matched", true, nullptr, false, false},
        {6, 1, "Value =", true, nullptr, false, false},
        {6, 2, "Value !=", true, nullptr, false, false},
        {6, 3, "Value >", true, nullptr, false, false},
        {6, 4, "Value <", true, nullptr, false, false},
        {6, 5, nullptr, true, "< Value <", true, false},
        {6, 6, "Value <", true, "OR Value >", true, false},
    };
    // One bar goes through all rows, so each call must also undo the row before: (6, 5) hides the
    // lead label and (6, 6) has to show it again.
    for (const auto& r : rows) {
        bar->setSearchOption(r.kind, r.flags, ',');
        auto* lead = child<QLabel>(bar, "lbTextLead");
        EXPECT_EQ(lead->isVisible(), r.lead != nullptr) << r.kind << " " << r.flags;
        if (r.lead)
            EXPECT_EQ(lead->text(), r.lead);
        EXPECT_EQ(child<QLineEdit>(bar, "edText1")->isVisible(), r.entry1) << r.kind;
        EXPECT_EQ(child<QLabel>(bar, "lbTextMid")->isVisible(), r.mid != nullptr) << r.kind;
        if (r.mid)
            EXPECT_EQ(child<QLabel>(bar, "lbTextMid")->text(), r.mid);
        EXPECT_EQ(child<QLineEdit>(bar, "edText2")->isVisible(), r.entry2) << r.kind;
        auto* badge = child<QLabel>(bar, "lbTextOption");
        EXPECT_EQ(badge->isVisible(), r.badge) << r.kind << " " << r.flags;
    }
    // 0x11 is 0x1 | 0x10, so both lines of the tool tip say Yes.
    bar->setSearchOption(2, 0x11, ',');
    EXPECT_EQ(child<QLabel>(bar, "lbTextOption")->toolTip(),
              "Match Case: Yes\r\nUse Regular Expression: Yes");
}

TEST_F(AdvSearchWidgetTest, RequestsByButtonAndKey) {
    Spy start;
    QObject::connect(bar, &AdvSearchWidget::sig_StartSearch, [&start](bool up) { start.args << up; });
    auto* ed = child<QLineEdit>(bar, "edText1");
    child<QToolButton>(bar, "bnSearchUp")->click();
    EXPECT_EQ(start.count(), 0); // an empty entry starts nothing
    ed->setText("ab");
    child<QToolButton>(bar, "bnSearchUp")->click();
    child<QToolButton>(bar, "bnSearchDown")->click();
    // F3 and Return search down, Shift+F3 searches up; with the two buttons before them this gives
    // true, false, false, true, false.
    key(ed, Qt::Key_F3);
    key(ed, Qt::Key_F3, Qt::ShiftModifier);
    key(ed, Qt::Key_Return);
    ASSERT_EQ(start.count(), 5);
    QList<bool> ups;
    for (const QVariant& a : start.args)
        ups << a.toBool();
    EXPECT_EQ(ups, (QList<bool>{true, false, false, true, false}));
    EXPECT_EQ(option.text1(), "ab");

    // "Text is empty" needs no text.
    bar->setSearchOption(1, 0x2, ',');
    start.clear();
    child<QToolButton>(bar, "bnSearchDown")->click();
    EXPECT_EQ(start.count(), 1);

    // A range needs both texts; a text too long for its half is refused
    // and marked, and typing removes the mark.
    bar->setSearchOption(6, 5 | 0x100, ',');
    start.clear();
    ed->setText("10");
    child<QToolButton>(bar, "bnSearchDown")->click();
    EXPECT_EQ(start.count(), 0);
    child<QLineEdit>(bar, "edText2")->setText(QString(32, '2'));
    child<QToolButton>(bar, "bnSearchDown")->click();
    EXPECT_EQ(start.count(), 0);
    EXPECT_TRUE(child<QLineEdit>(bar, "edText2")->styleSheet().contains("255, 128, 128"));
    // setText emits textChanged but not textEdited, so the mark has to go on a change made by code
    // too.
    child<QLineEdit>(bar, "edText2")->setText("20");
    EXPECT_FALSE(child<QLineEdit>(bar, "edText2")->styleSheet().contains("255, 128, 128"));
    child<QToolButton>(bar, "bnSearchDown")->click();
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(option.text1(), "10");
    EXPECT_EQ(option.text2(), "20");
}

TEST_F(AdvSearchWidgetTest, SearchingStatesAndMatchNumber) {
    Spy jump, stop;
    QObject::connect(bar, &AdvSearchWidget::sig_JpToSearch, [&jump](int i) { jump.args << i; });
    QObject::connect(bar, &AdvSearchWidget::sig_ForceStopSearch, [&stop] { stop.args << 0; });
    child<QLineEdit>(bar, "edText1")->setText("x");
    // No search runs here: the test plays the searcher and reports start and end itself.
    bar->searchStarted();
    EXPECT_TRUE(child<QWidget>(bar, "wdProgress")->isVisible());
    EXPECT_FALSE(child<QWidget>(bar, "wdInput")->isVisible());
    child<QToolButton>(bar, "bnCancel")->click();
    EXPECT_EQ(stop.count(), 1);
    // false reports a search without a match, which marks the entry in the same colour as a
    // refused text.
    bar->searchFinished(false);
    EXPECT_TRUE(child<QWidget>(bar, "wdInput")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(bar, "edText1")->styleSheet().contains("255, 128, 128"));
    child<QLineEdit>(bar, "edText1")->setText("xy");
    EXPECT_EQ(child<QLineEdit>(bar, "edText1")->styleSheet(),
              "QLineEdit:focus{ background: rgb(0, 255, 255); }");

    // The index counts from 0 and the box from 1: index 2 of 7 reads "3 / 7", and entering 5 below
    // asks for index 4.
    bar->setMatchIndex(2, 7);
    auto* sp = child<QSpinBox>(bar, "spSearchIndex");
    EXPECT_TRUE(sp->isVisible());
    EXPECT_EQ(sp->value(), 3);
    EXPECT_EQ(sp->suffix(), " / 7");
    EXPECT_EQ(jump.count(), 0); // set by the handler, not the user
    sp->setValue(5);
    ASSERT_EQ(jump.count(), 1);
    EXPECT_EQ(jump.args.at(0).toInt(), 4);
    // A new search makes the old match number stale, so the box is hidden.
    bar->searchStarted();
    EXPECT_FALSE(sp->isVisible());
}

TEST_F(AdvSearchWidgetTest, ColumnListAndColumnPopup) {
    auto* cb = child<QComboBox>(bar, "cbSearchCol");
    // "Search All Fields", the three columns, then "Selected Fields...".
    ASSERT_EQ(cb->count(), 5);
    EXPECT_EQ(cb->itemText(0), "Search All Fields");
    EXPECT_EQ(cb->itemText(2), "Data");
    EXPECT_EQ(cb->itemText(4), "Selected Fields...");
    Spy updated;
    QObject::connect(bar, &AdvSearchWidget::sig_UpdateSearchOption, [&updated] { updated.args << 0; });
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the slot is
    // called by name. Entry 2 is column 1, hence mask 1 << 1 = 0x2.
    QMetaObject::invokeMethod(bar, "on_cbSearchCol_activated", Q_ARG(int, 2));
    EXPECT_EQ(option.columnMask, 0x2u);
    EXPECT_EQ(updated.count(), 1);

    // Columns 0 and 2, set before the pop-up opens because it takes its check marks from the
    // option; two of three leave the parent partially checked.
    option.columnMask = 0x5;
    QMetaObject::invokeMethod(bar, "on_cbSearchCol_activated", Q_ARG(int, 4));
    auto* pop = popup<SearchColSelWidget>();
    ASSERT_TRUE(pop);
    QTreeWidgetItem* top = pop->tree()->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Report Column");
    EXPECT_EQ(top->checkState(0), Qt::PartiallyChecked);
    // Checking the parent checks all columns, 0x7; clearing column 1 then takes away 0x2 and
    // leaves 0x5.
    top->setCheckState(0, Qt::Checked);
    EXPECT_EQ(option.columnMask, 0x7u);
    top->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(option.columnMask, 0x5u);
    EXPECT_EQ(top->checkState(0), Qt::PartiallyChecked);
    key(pop, Qt::Key_Escape);
    EXPECT_FALSE(pop->isVisible());

    bar->setSearchModel(nullptr);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(cb->count(), 0);
}

TEST_F(AdvSearchWidgetTest, OptionsPopupWritesKindsAndFlags) {
    option.kind = 2;
    option.flags = 0x12;
    child<QToolButton>(bar, "bnSearchSetting")->click();
    auto* pop = popup<SearchOptionWidget>();
    ASSERT_TRUE(pop);
    auto* multi = child<QCheckBox>(pop, "ckMultiCol");
    EXPECT_TRUE(multi->isChecked()); // flags 0x000 leave the form's choice: checked
    EXPECT_TRUE(child<QCheckBox>(pop, "ckRegExp")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(pop, "ckCaseSense")->isChecked());

    // The flags are rebuilt from the whole form: 0x2 gives way to 0x1, 0x10 stays, and the checked
    // multi-column box with the first logic entry adds 0x300. The second logic entry makes that
    // 0x200.
    child<QCheckBox>(pop, "ckCaseSense")->click();
    EXPECT_EQ(option.flags, 0x1 | 0x10 | 0x300);
    child<QComboBox>(pop, "cbColLogic")->setCurrentIndex(1);
    EXPECT_EQ(option.flags, 0x1 | 0x10 | 0x200);
    child<QComboBox>(pop, "cbSep")->setCurrentIndex(2);
    EXPECT_EQ(option.separator, ' ');
    // The list's order is not the order of the kinds: entry 4 stands for kind 1.
    child<QComboBox>(pop, "cbTextComp")->setCurrentIndex(4); // "Text is empty"
    EXPECT_EQ(option.kind, 1);
    EXPECT_FALSE(child<QCheckBox>(pop, "ckRegExp")->isEnabled());

    // A range operator takes the multi-column choice away; "=" gives it back.
    child<QRadioButton>(pop, "raValueComp")->click();
    // Operators count from 1, so entry 4 is operator 5, the range.
    child<QComboBox>(pop, "cbValueComp")->setCurrentIndex(4);
    EXPECT_EQ(option.kind, 6);
    EXPECT_EQ(option.flags, 5 | 0x100);
    EXPECT_FALSE(multi->isChecked());
    EXPECT_FALSE(multi->isEnabled());
    // The bar follows while the pop-up is still open.
    EXPECT_TRUE(child<QLineEdit>(bar, "edText2")->isVisible());
    // 0x200 returns instead of 0x300 because the logic list still stands on its second entry.
    child<QComboBox>(pop, "cbValueComp")->setCurrentIndex(0);
    EXPECT_TRUE(multi->isChecked());
    EXPECT_EQ(option.flags, 1 | 0x200);
    multi->click();
    EXPECT_EQ(option.flags, 1 | 0x100);
    key(pop, Qt::Key_Escape);

    // A new pop-up reads the options back: single column, "=".
    child<QToolButton>(bar, "bnSearchSetting")->click();
    pop = popup<SearchOptionWidget>();
    ASSERT_TRUE(pop);
    EXPECT_TRUE(child<QRadioButton>(pop, "raValueComp")->isChecked());
    EXPECT_EQ(child<QComboBox>(pop, "cbValueComp")->currentText(), "=");
    EXPECT_TRUE(child<QCheckBox>(pop, "ckMultiCol")->isChecked()); // always, outside a range
    EXPECT_EQ(child<QComboBox>(pop, "cbSep")->currentText(), "Space");
}

// One pop-up at a time, with its own title; Escape reaches it through the
// keyboard focus, and a click outside closes it.
TEST_F(AdvSearchWidgetTest, OnePopupThatEscapeAndOutsideClicksClose) {
    auto visiblePopups = [] {
        int n = 0;
        // allWidgets also finds a pop-up that is not a top-level widget, so a second one cannot
        // escape the count.
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<SearchPopup*>(w) && w->isVisible())
                ++n;
        return n;
    };
    auto* button = child<QToolButton>(bar, "bnSearchSetting");
    button->click();
    button->click();
    EXPECT_EQ(visiblePopups(), 1);
    auto* pop = popup<SearchOptionWidget>();
    ASSERT_TRUE(pop);
    EXPECT_FALSE(pop->windowTitle().isEmpty());
    // "Form" is the title Qt Designer gives a new widget.
    EXPECT_NE(pop->windowTitle(), "Form");

    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == pop || pop->isAncestorOf(focus)));
    // Sent to the focused widget rather than to the pop-up, as a real key press would be, so
    // Escape must work from a child as well.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &esc);
    EXPECT_EQ(visiblePopups(), 0);

    button->click();
    pop = popup<SearchOptionWidget>();
    ASSERT_TRUE(pop);
    // In the pop-up's own coordinates, a point above and to the left of it. Qt sends presses
    // outside an open popup window to that window, which is imitated here.
    const QPoint outside(-10, -10);
    QMouseEvent press(QEvent::MouseButtonPress, outside, pop->mapToGlobal(outside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pop, &press);
    EXPECT_EQ(visiblePopups(), 0);
}

} // namespace
