// The tool bar's view controls: cursor menus, zoom window, include-waveform
// and window menus, the search field and the packet box.
#include "subwindow/LaToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Searches the bar's whole child tree by object name and yields null when the name or the type
// doesn't match. Callers dereference the result directly, so renaming a control in the bar crashes
// these tests instead of failing an expectation.
template <class T = QWidget> T* barChild(LaToolBar* bar, const char* name) {
    return bar->findChild<T*>(QLatin1String(name));
}

// Separators are left out, so a position in this list can differ from the position in
// menu->actions(). Hidden entries are kept by default, which matters for the move-to menu, where
// cursors that aren't shown stay in the menu invisibly.
QStringList texts(QMenu* menu, bool visibleOnly = false) {
    QStringList list;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && (!visibleOnly || a->isVisible()))
            list << a->text();
    return list;
}

// The first match wins, and null means no such entry.
QAction* entryWithText(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The record is zeroed first, so letters not named count as hidden. Only capitals A to Z are valid
// input, because the letter minus 'A' is used as the index: "ACTZ" sets 0, 2, 19 and 25.
CURSOR_INFO cursors(const char* letters) {
    CURSOR_INFO info;
    std::memset(&info, 0, sizeof(info));
    for (const char* p = letters; *p; ++p)
        info.fShown[*p - 'A'] = 1;
    return info;
}

// Builds the expected menu texts in the order of the letters given, so callers must list them in
// menu order.
QStringList cursorEntries(const char* letters) {
    QStringList list;
    for (const char* p = letters; *p; ++p)
        list << QStringLiteral("Cursor ") + QLatin1Char(*p);
    return list;
}

// The visible cursor entries of the move-to menu, as letters.
QString moveToLetters(LaToolBar* bar) {
    QString letters;
    // Cursor entries carry 4096 plus the cursor index as data. The fixed positions hold 0 to 6,
    // and a separator without data reads as 0, so the threshold drops both. The letter is the last
    // character of the entry's text.
    for (QAction* a : bar->moveToMenu()->actions())
        if (a->data().toInt() >= 4096 && a->isVisible())
            letters += a->text().right(1);
    return letters;
}

TEST(LaToolBarCursors, CursorUpdateSetsMenusAndButtons) {
    // T is the trigger cursor. It can be shown and moved to, but the delete menu doesn't offer it,
    // hence this list of the other 25 letters.
    const char* allButT = "ABCDEFGHIJKLMNOPQRSUVWXYZ";
    const struct {
        const char* name;
        const char* shown; // nullptr: no record given, the initial A to E stand
        const char* deletable;
        bool delEnabled;
        bool addEnabled;
    } cases[] = {
        {"no record", nullptr, "ABCDE", true, true},
        {"none", "", "", false, true},
        {"trigger only", "T", "", false, true},
        {"some", "ACTZ", "ACZ", true, true},
        {"all but one", allButT, allButT, true, true},
        {"all", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", allButT, true, false},
    };
    // A fresh bar for each case keeps the "no record" row meaningful: its A to E are the initial
    // state, which an earlier update would have replaced.
    for (const auto& c : cases) {
        LaToolBar bar(nullptr);
        bar.setWindowKind(false);
        CURSOR_INFO info = c.shown ? cursors(c.shown) : CURSOR_INFO{};
        bar.on_CursorUpdate(c.shown ? &info : nullptr);
        // "ACTZ" gives Delete All, Cursor A, Cursor C and Cursor Z. "Delete All" stays in the menu
        // even with nothing to delete; it is the button that gets disabled.
        EXPECT_EQ(texts(bar.deleteCursorMenu()), QStringList{"Delete All"} + cursorEntries(c.deletable))
            << c.name;
        // Deleting needs at least one shown cursor other than T, so "trigger only" disables the
        // button just as "none" does.
        EXPECT_EQ(barChild(&bar, "bnDelCursor")->isEnabled(), c.delEnabled) << c.name;
        // Adding stays possible until all 26 letters are in use.
        EXPECT_EQ(barChild(&bar, "bnAddCursor")->isEnabled(), c.addEnabled) << c.name;
        EXPECT_EQ(moveToLetters(&bar), QString::fromLatin1(c.shown ? c.shown : "ABCDE")) << c.name;
    }
}

TEST(LaToolBarCursors, MoveToEntriesPerWindowKind) {
    LaToolBar la(nullptr);
    la.setWindowKind(false);
    const QStringList laFixed{"Waveform Start",  "First Transition", "First Trans. on Selected Labels",
                              "Waveform End",    "Last Transition",  "Last Trans. on Selected Labels",
                              "Trigger Position"};
    // The order matters as well as the texts, since each fixed entry's data equals its position
    // here.
    EXPECT_EQ(texts(la.moveToMenu()).mid(0, 7), laFixed);
    QList<int> data;
    for (QAction* a : la.moveToMenu()->actions())
        if (!a->isSeparator())
            data << a->data().toInt();
    EXPECT_EQ(data.mid(0, 7), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // The first cursor entry is 4096 for A and the last is 4096 + 25 = 4121 for Z. value(7)
    // returns 0 for a list that is too short, so a missing entry fails the check without an
    // out-of-range access.
    EXPECT_EQ(data.value(7), 4096);
    EXPECT_EQ(data.last(), 4121);
    EXPECT_EQ(texts(la.moveToMenu()).last(), "Cursor Z");

    LaToolBar pa(nullptr);
    pa.setWindowKind(true);
    // This window kind has no label selection entries, which leaves five fixed positions instead
    // of seven.
    EXPECT_EQ(texts(pa.moveToMenu()).mid(0, 5),
              (QStringList{"Waveform Start", "First Transition", "Waveform End", "Last Transition",
                           "Trigger Position"}));
    // All 26 letters are counted although just A to E are visible at first: showing a cursor
    // changes an entry's visibility, not the number of entries.
    EXPECT_EQ(texts(pa.moveToMenu()).size(), 5 + 26);
}

TEST(LaToolBarCursors, DeleteAllNeverDeletesTheTriggerCursor) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(false);
    CURSOR_INFO info = cursors("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    bar.on_CursorUpdate(&info);
    QList<int> deleted;
    // The view answers every deletion with its new record, as it does in the
    // windows, while the menu's entry is still being handled.
    QObject::connect(&bar, &LaToolBar::sigDelCursor_clicked, [&](int k) {
        deleted << k;
        // The range test is needed because the signal can carry an index outside the record, as
        // the -65 further down shows.
        if (k >= 0 && k < kCursorCount)
            info.fShown[k] = 0;
        bar.on_CursorUpdate(&info);
    });
    bar.deleteCursorMenu()->actions().first()->trigger();
    QList<int> expected;
    // Indexes are expected in ascending order, once each, with the trigger cursor left out.
    for (int k = 0; k < kCursorCount; ++k)
        if (k != kTriggerCursor)
            expected << k;
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(texts(bar.deleteCursorMenu()), QStringList{"Delete All"});
    EXPECT_FALSE(barChild(&bar, "bnDelCursor")->isEnabled());
    // The trigger's flag survives since no deletion was emitted for it, yet the delete button is
    // off: a lone T is not deletable.
    EXPECT_TRUE(info.fShown[kTriggerCursor]);

    // One cursor: the letter at the end of the entry.
    info = cursors("CT");
    bar.on_CursorUpdate(&info);
    deleted.clear();
    // 'C' - 'A' = 2 is the index sent; T in the same record doesn't shift it.
    entryWithText(bar.deleteCursorMenu(), "Cursor C")->trigger();
    EXPECT_EQ(deleted, QList<int>{2});
    // A text ending beyond Latin-1 names no cursor.
    deleted.clear();
    // The last character has no Latin-1 form and converts to 0, so the index becomes 0 - 65 = -65.
    // The signal is still emitted, which leaves the range check to the receiver.
    QAction odd(QString::fromUtf8("游標 \u6e38"), nullptr);
    bar.onbnDelCursorMenu_clicked(&odd);
    EXPECT_EQ(deleted, QList<int>{-65});
    // No event loop runs in the test, so objects handed to deleteLater() would stay until exit.
    // This delivers their pending deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- zoom window ----

QStringList checkedZoom(LaToolBar* bar) {
    // Returning a list instead of one text also exposes two marks at once, or none.
    QStringList list;
    for (QAction* a : bar->zoomWindowMenu()->actions())
        if (a->isChecked())
            list << a->text();
    return list;
}

TEST(LaToolBarZoom, ChoicesAreCheckedByTheirData) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(false);
    QList<int> sent;
    QObject::connect(&bar, &LaToolBar::sig_UpdateZoomWnd, [&](int v) { sent << v; });
    // An entry's data is the value sent: 2 for "2 Labels", -2 for the overlapped view. Choosing
    // the second must also clear the mark of the first.
    entryWithText(bar.zoomWindowMenu(), "2 Labels")->trigger();
    EXPECT_EQ(sent, QList<int>{2});
    EXPECT_EQ(checkedZoom(&bar), QStringList{"2 Labels"});
    entryWithText(bar.zoomWindowMenu(), "Overlapped All Waveform")->trigger();
    EXPECT_EQ(sent, (QList<int>{2, -2}));
    EXPECT_EQ(checkedZoom(&bar), QStringList{"Overlapped All Waveform"});

    const struct {
        int choice;
        QStringList checked;
    } cases[] = {{0, {"Selected Labels"}}, {-1, {"Disable"}}, {4, {"4 Labels"}}, {7, {}}};
    // The cases run on the same bar, so each must remove the mark left by the one before. The
    // value 7 matches no entry's data and leaves nothing checked.
    for (const auto& c : cases) {
        bar.on_UpdateZoomWnd(c.choice);
        EXPECT_EQ(checkedZoom(&bar), c.checked) << c.choice;
    }
    // Still the two values from the triggers above. Echoing a report would make the view and the
    // bar answer each other.
    EXPECT_EQ(sent.size(), 2); // the view's report is not sent back
}

// ---- window menu ----

class WindowMenuTest : public ::testing::Test {
protected:
    // Each signal writes a line to one shared log, so a test can check which signals came, with
    // what value, and in what order.
    void SetUp() override {
        bar.setWindowKind(true);
        menu = bar.windowMenu();
        QObject::connect(&bar, &LaToolBar::sig_bnShowSearchResult_clicked,
                         [this](bool b) { log << QStringLiteral("search %1").arg(b ? "true" : "false"); });
        QObject::connect(&bar, &LaToolBar::sig_bnPaShowTrigger_clicked,
                         [this](bool b) { log << QStringLiteral("trigger %1").arg(b ? "true" : "false"); });
        QObject::connect(&bar, &LaToolBar::sig_bnPaShowStatistic_clicked,
                         [this](bool b) { log << QStringLiteral("stat %1").arg(b ? "true" : "false"); });
        QObject::connect(&bar, &LaToolBar::sig_bnPaShowBookmark_clicked,
                         [this](bool b) { log << QStringLiteral("bookmark %1").arg(b ? "true" : "false"); });
        QObject::connect(&bar, &LaToolBar::sig_TableView_Show,
                         [this](int v) { log << QStringLiteral("table %1").arg(v); });
        QObject::connect(&bar, &LaToolBar::sig_bnPaShowExtraRuntimeWnd_clicked,
                         [this](int v) { log << QStringLiteral("extra %1").arg(v); });
    }
    // Marks in the same order as texts(), separators skipped, so the two lists can be compared
    // position by position.
    QList<bool> checks() {
        QList<bool> list;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                list << a->isChecked();
        return list;
    }
    LaToolBar bar{nullptr};
    QMenu* menu = nullptr;
    QStringList log;
};

TEST_F(WindowMenuTest, EntriesAndTheSignalsTheyEmit) {
    EXPECT_EQ(texts(menu),
              (QStringList{"Report List", "Show Both Report", "Show Main Report", "Show Secondary Report"}));
    // Four entries and one separator. The separator sits at position 1, so the report entries
    // start at index 2 in actions() but at index 1 in texts().
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(checks(), (QList<bool>{true, false, false, false}));
    for (QAction* a : menu->actions()) {
        EXPECT_TRUE(a->isSeparator() || a->isCheckable());
        EXPECT_TRUE(a->isSeparator() || !a->icon().isNull()) << a->text().toStdString();
    }

    bar.addExtraWindowEntry(QIcon(), "Runtime", 256);
    QAction stray("stray", nullptr);
    // Report List switches four panes together; their signals are expected in exactly this order.
    const auto all = [](bool b) {
        const QString v = b ? "true" : "false";
        return QStringList{"search " + v, "trigger " + v, "stat " + v, "bookmark " + v};
    };
    const struct {
        const char* entry; // an entry of the menu, or nullptr for the stray action
        int data;
        QStringList expected;
        bool reportListChecked;
    } cases[] = {
        {"Report List", 0, all(false), false},
        {"Report List", 0, all(true), true},
        {"Show Both Report", 2, {"table 0"}, true},
        {"Show Main Report", 3, {"table 1"}, true},
        {"Show Secondary Report", 4, {"table 2"}, true},
        {"Runtime", 256, {"extra 256"}, true},
        {nullptr, -1, all(false), true},
        {nullptr, 1, {}, true},
        {nullptr, 5, {}, true},
        {nullptr, 255, {}, true},
    };
    // The rows share one menu and depend on their order: the first switches Report List off, the
    // second on again, and the others must leave it on. Report data 2 to 4 is sent as data minus
    // 2, so 3 gives "table 1"; 256 is passed on unchanged as an extra window.
    for (const auto& c : cases) {
        log.clear();
        if (c.entry) {
            QAction* a = entryWithText(menu, c.entry);
            ASSERT_NE(a, nullptr) << c.entry;
            EXPECT_EQ(a->data().toInt(), c.data) << c.entry;
            a->trigger();
        } else {
            // The stray action tests the handler with data no fixed entry has. With -1 it sends
            // false although Report List is checked, so the value does not come from the menu's
            // own entry. The values 1, 5 and 255 lie outside the handled ranges and send nothing.
            stray.setData(c.data);
            bar.on_WindowMenuSelected(&stray);
        }
        EXPECT_EQ(log, c.expected) << c.data;
        EXPECT_EQ(menu->actions()[0]->isChecked(), c.reportListChecked) << c.data;
    }
    // A report choice toggles its own mark only.
    EXPECT_EQ(checks(), (QList<bool>{true, true, true, true, false}));
}

TEST_F(WindowMenuTest, ReportNamesAndExtraEntries) {
    // Two names are needed to rename the report entries. One name or none brings back Main and
    // Secondary, and a third name is ignored.
    bar.on_ChangeWindowMenu({"Host"});
    EXPECT_EQ(texts(menu).mid(2), (QStringList{"Show Main Report", "Show Secondary Report"}));
    bar.on_ChangeWindowMenu({"Host", "Device", "Third"});
    EXPECT_EQ(texts(menu).mid(2), (QStringList{"Show Host Report", "Show Device Report"}));
    bar.on_ChangeWindowMenu({});
    EXPECT_EQ(texts(menu).mid(2), (QStringList{"Show Main Report", "Show Secondary Report"}));

    bar.setReportListChecked(2, false); // only the report list is handled
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    bar.setReportListChecked(0, false);
    EXPECT_FALSE(menu->actions()[0]->isChecked());

    bar.addExtraWindowEntry(QIcon(), "Runtime", 256);
    bar.addExtraWindowEntry(QIcon(), "Runtime again", 256);
    bar.addExtraWindowEntry(QIcon(), "Monitor", 300);
    // The second entry with id 256 is dropped and the first text stays, so an id appears once in
    // the menu.
    EXPECT_EQ(texts(menu).mid(4), (QStringList{"Runtime", "Monitor"}));
    bar.clearExtraWindowEntries();
    EXPECT_EQ(texts(menu),
              (QStringList{"Report List", "Show Both Report", "Show Main Report", "Show Secondary Report"}));
    // Counting the actions, separators included, shows that clearing leaves nothing behind.
    EXPECT_EQ(menu->actions().size(), 5);
    // Cleared ids may come again.
    bar.addExtraWindowEntry(QIcon(), "Runtime", 256);
    EXPECT_EQ(texts(menu).size(), 5);
    // A language change keeps the entries.
    bar.retranslateTexts();
    EXPECT_EQ(texts(menu).size(), 5);
}

// ---- include waveforms ----

struct WaveformSignal {
    // One emission of the include-waveform signal: the chosen position and its two flags. Equality
    // covers all three, so a wrong flag fails a test even when the position is right.
    int sel;
    bool label;
    bool refresh;
    bool operator==(const WaveformSignal& o) const {
        return sel == o.sel && label == o.label && refresh == o.refresh;
    }
};
// GoogleTest prints failed comparisons through this operator; without it the values would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const WaveformSignal& s) {
    return os << "(" << s.sel << "," << s.label << "," << s.refresh << ")";
}

class WaveformMenuTest : public ::testing::Test {
protected:
    // QIcon has no equality operator, so icons are compared by their pixels at one fixed size.
    static QImage image(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }
    void SetUp() override {
        bar.setWindowKind(true);
        QObject::connect(&bar, &LaToolBar::sig_bnIncludeWavefrom, [this](int s, bool l, bool r) {
            sent.push_back({s, l, r});
        });
    }
    QString caption() { return barChild<QToolButton>(&bar, "bnPaWaveform")->text(); }
    // Goes by position, which works because this menu has no separators and an entry's position is
    // also its display mode.
    void choose(int i) { bar.waveformMenu()->actions().at(i)->trigger(); }
    LaToolBar bar{nullptr};
    std::vector<WaveformSignal> sent;
};

TEST_F(WaveformMenuTest, TextsPerSupportKind) {
    const struct {
        int kind;
        int startSel;
        QStringList entries; // empty: no menu on the button
        int sel;
        const char* caption;
    } cases[] = {
        {0, 3, {"Hide Waveforms ", "Show Waveforms "}, 1, "Show Waveforms "},
        {0, 0, {"Hide Waveforms ", "Show Waveforms "}, 0, "Hide Waveforms "},
        {1,
         3,
         {"Hide Waveforms ", "Show All Waveforms ", "Show Primary Waveforms ", "Show Secondary Waveforms "},
         3,
         "Show Secondary Waveforms "},
        {2, 1, {}, 0, "No Support Waveforms "},
    };
    for (const auto& c : cases) {
        // The starting mode is set before the kind to show how it is adjusted. Kind 0 has two
        // entries, so mode 3 becomes 1 while 0 stays 0; kind 1 keeps 3; kind 2 forces 0.
        bar.setWaveformDisplayMode(c.startSel, false, false);
        sent.clear();
        bar.setWaveformSupport(c.kind, 7);
        EXPECT_EQ(bar.waveformDisplayMode(), c.sel) << c.kind;
        EXPECT_EQ(caption(), c.caption) << c.kind;
        // The tag button follows the resulting mode, not the kind: it is off whenever waveforms
        // are hidden or not supported.
        EXPECT_EQ(barChild(&bar, "tbTag")->isEnabled(), c.sel != 0) << c.kind;
        EXPECT_EQ(image(barChild<QToolButton>(&bar, "bnPaWaveform")->icon()),
                  image(QIcon(c.sel ? ":/icon/res/VAV_ProtocolWaveform.png"
                                    : ":/icon/res/VAV_ProtocolWaveformHide.png")))
            << c.kind;
        // Exactly one signal is expected per change of kind, even when the mode stays the same.
        // The assertion stops the test before sent[0] could be read from an empty vector.
        ASSERT_EQ(sent.size(), 1u) << c.kind;
        EXPECT_EQ(sent[0], (WaveformSignal{c.sel, true, false})) << c.kind;
        QMenu* menu = barChild<QToolButton>(&bar, "bnPaWaveform")->menu();
        if (c.entries.isEmpty()) {
            EXPECT_EQ(menu, nullptr) << c.kind;
            continue;
        }
        ASSERT_EQ(menu, bar.waveformMenu()) << c.kind;
        EXPECT_EQ(texts(menu), c.entries) << c.kind;
        for (int i = 0; i < menu->actions().size(); ++i)
            EXPECT_EQ(menu->actions()[i]->isChecked(), i == c.sel) << c.kind << " " << i;
    }
}

TEST_F(WaveformMenuTest, PendingChoiceRule) {
    bar.setWaveformSupport(1, 0);
    bar.setWaveformDisplayMode(0, false, false);
    sent.clear();
    // Each step: the chosen position and what is sent (nothing for the
    // current choice).
    const struct {
        bool pending;
        int choose;
        std::vector<WaveformSignal> expected;
    } steps[] = {
        {false, 2, {{2, true, true}}},  // a new choice
        {false, 2, {}},                 // the current one
        {false, 0, {{0, true, true}}},  // differs from the last one other than 0
        {false, 2, {{2, false, true}}}, // back to the last one: no label change from "hide"
        {false, 3, {{3, true, true}}},
        {false, 3, {}},
        {false, 0, {{0, true, true}}},
        {true, 3, {{3, true, true}}}, // a pending choice is always a new one
        {false, 1, {{1, true, true}}},
        {false, 1, {}},
    };
    // The steps build on each other. The first flag compares the choice with the last one other
    // than 0: after 2, 0, choosing 2 again sends false, while 3 sends true. A pending choice
    // overrides this, so 3 after 3, 0 sends true.
    for (size_t k = 0; k < sizeof(steps) / sizeof(steps[0]); ++k) {
        if (steps[k].pending)
            bar.setWaveformSelPending(true);
        sent.clear();
        choose(steps[k].choose);
        EXPECT_EQ(sent, steps[k].expected) << "step " << k;
        EXPECT_EQ(bar.waveformDisplayMode(), steps[k].choose) << "step " << k;
        // Stays -1 when no entry is checked, which then fails against the chosen position.
        int checked = -1;
        for (int i = 0; i < bar.waveformMenu()->actions().size(); ++i)
            if (bar.waveformMenu()->actions()[i]->isChecked())
                checked = i;
        EXPECT_EQ(checked, steps[k].choose) << "step " << k;
    }
    // Two entries: going back to the last choice changes nothing else.
    bar.setWaveformSupport(0, 0);
    choose(0);
    sent.clear();
    // The last choice other than 0 is 1, so the first flag is false as in the longer menu. Here
    // the second flag is false too, whereas four entries send it as true.
    choose(1);
    EXPECT_EQ(sent, (std::vector<WaveformSignal>{{1, false, false}}));
}

// ---- search field ----

TEST(LaToolBarSearch, EscapeAndFocusStyles) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    auto* edit = barChild<QLineEdit>(&bar, "bnPaSearchEdit");
    EXPECT_EQ(edit->styleSheet(), "background-color: white;");
    QFocusEvent in(QEvent::FocusIn);
    // Events are sent straight to the field, so the test needs neither a shown window nor real
    // keyboard focus.
    QCoreApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->styleSheet(),
              "QLineEdit { background: rgb(0, 255, 255); selection-background-color: rgb(233, 99, 0); }");
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    // Losing focus clears the style altogether; the white background from the start does not
    // return.
    EXPECT_EQ(edit->styleSheet(), "");

    edit->setText("abc");
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(edit, &other); // passed on: the field takes the key
    EXPECT_EQ(edit->text(), "abca");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape empties the field, unlike the ordinary key above, which reaches the line edit and is
    // appended after "abc".
    QCoreApplication::sendEvent(edit, &esc);
    EXPECT_EQ(edit->text(), "");
}

TEST(LaToolBarSearch, FieldSelectorAndSearchState) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    bar.addSearchField("Search All Field  ");
    bar.addSearchField("Data");
    QStringList log;
    QObject::connect(&bar, &LaToolBar::sig_bnSearchChange, [&](QString t, QLabel* l, int f) {
        log << QStringLiteral("%1|%2|%3").arg(t).arg(l ? "label" : "null").arg(f);
    });
    auto* select = barChild<QComboBox>(&bar, "bnPaSearchSelect");
    select->setCurrentIndex(1); // no text: nothing to search
    EXPECT_TRUE(log.isEmpty());
    // Also moves the selector back from 1 to 0. Without that, selecting index 1 below would be no
    // change, and the combo box would report nothing. The log is cleared so that signals from this
    // call don't count.
    bar.setSearchState("ab", 0);
    log.clear();
    select->setCurrentIndex(1);
    EXPECT_EQ(log, QStringList{"ab|null|1"});
    QString text;
    int field = -1;
    // The outputs start with values that differ from the expected ones, so a call that writes
    // nothing is noticed.
    bar.searchState(text, field);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(field, 1);
    EXPECT_EQ(bar.searchText(), "ab");
    log.clear();
    bar.clearSearchText();
    // Clearing reports an empty text with the current field, so the receiver can drop its old
    // search.
    EXPECT_EQ(log, QStringList{"|null|1"});
    log.clear();
    bar.addSearchField(QString()); // the selector empties: index -1 sends nothing
    EXPECT_TRUE(log.isEmpty());
}

TEST(LaToolBarSearch, OneAnimationCycleIsFourSteps) {
    LaToolBar bar(nullptr);
    // The step is shared by all tool bars: run to the end of a cycle first.
    int n = 0;
    // A cycle gives three false results and then true, so the loop ends with n at 3 or less from
    // whatever step earlier tests left. Reaching 4 means no cycle end was found.
    while (!bar.stepSearchAnimation() && n < 4)
        ++n;
    ASSERT_LT(n, 4);
    LaToolBar other(nullptr);
    // Two bars take turns and still complete one cycle in four calls together, which shows that
    // the step isn't kept per bar.
    EXPECT_FALSE(other.stepSearchAnimation());
    EXPECT_FALSE(bar.stepSearchAnimation());
    EXPECT_FALSE(other.stepSearchAnimation());
    EXPECT_TRUE(bar.stepSearchAnimation());
    auto* label = barChild<QLabel>(&bar, "bnPaSearchLabel");
    const QImage last = label->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_FALSE(last.isNull());
    // The call that ends the cycle shows picture 3; the next one wraps round to picture 0.
    EXPECT_EQ(last, QPixmap(":/image/res/VAV_SearchTxt_3.png").toImage());
    EXPECT_FALSE(bar.stepSearchAnimation());
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage(),
              QPixmap(":/image/res/VAV_SearchTxt_0.png").toImage());
}

TEST(LaToolBarViewTranslation, LanguageChangeKeepsTheControlsState) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    CURSOR_INFO info = cursors("BT");
    bar.on_CursorUpdate(&info);
    bar.setWaveformSupport(1, 0);
    bar.setWaveformDisplayMode(2, false, false);
    bar.rebuildWaveformMenu();
    bar.setPacketCount(120);

    // New texts must not reset state: the shown cursors, the waveform mode with its mark, and the
    // packet total all have to come through from what the bar already holds.
    bar.retranslateTexts();
    EXPECT_EQ(texts(bar.deleteCursorMenu()), (QStringList{"Delete All", "Cursor B"}));
    EXPECT_EQ(moveToLetters(&bar), "BT");
    EXPECT_EQ(barChild<QToolButton>(&bar, "bnPaWaveform")->text(), "Show Primary Waveforms ");
    // Checked first because the next line reads the entry at index 2.
    ASSERT_EQ(bar.waveformMenu()->actions().size(), 4);
    EXPECT_TRUE(bar.waveformMenu()->actions()[2]->isChecked());
    EXPECT_EQ(barChild<QLabel>(&bar, "bnPaTotalLine")->text(), "/ 120");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- packet box ----

TEST(LaToolBarPacketBox, AcceptsOneToTheRecordCount) {
    LaToolBar bar(nullptr);
    bar.setWindowKind(true);
    auto* box = barChild<QLineEdit>(&bar, "bnPaLine");
    auto* total = barChild<QLabel>(&bar, "bnPaTotalLine");
    EXPECT_EQ(box->toolTip(), "Current Packet");
    bar.setPacketCount(120);
    EXPECT_EQ(total->text(), "/ 120");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(total->isEnabled());
    EXPECT_EQ(bar.packetCount(), 120);

    QStringList sent;
    QObject::connect(&bar, &LaToolBar::sig_bnPALineTextEdited, [&](QString t) { sent << t; });
    // The long numbers catch conversions that wrap. 4294967297 is 2^32 + 1 and would turn into 1
    // in 32 bits; 18446744073709551736 is 2^64 + 120 and would turn into 120 in 64 bits. Both
    // would then look valid for 120 records. The final "60" shows that the red border goes away
    // after a rejected text.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"120", true},
        {"1", true},
        {"0", false},
        {"121", false},
        {"", false},
        {"abc", false},
        {"-5", false},
        {"4294967297", false},
        {"99999999999999999999999", false},
        {"18446744073709551736", false},
        {"60", true},
    };
    for (const auto& c : cases) {
        sent.clear();
        box->setText(c.text);
        // setText() doesn't emit textEdited, so the signal is raised by hand.
        emit box->textEdited(c.text); // as typing does
        EXPECT_EQ(sent, c.accepted ? QStringList{c.text} : QStringList{}) << c.text;
        EXPECT_EQ(box->styleSheet(), c.accepted ? "" : "border: 1px solid red") << c.text;
    }
    // One width for every number, the first one included.
    const int width = box->width();
    // 2147483647 is the largest 32-bit int and sets the width needed. The larger numbers here
    // exceed the 120 records and are rejected, but the width must hold for them too.
    for (const char* text : {"1", "12345", "2147483647"}) {
        box->setText(text);
        emit box->textEdited(text);
        EXPECT_EQ(box->width(), width) << text;
    }
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("2147483647"));

    bar.setCurrentPacket(-1);
    // A negative packet number is ignored, so the text from the loop above remains.
    EXPECT_EQ(box->text(), "2147483647");
    bar.setCurrentPacket(7);
    EXPECT_EQ(box->text(), "7");
    EXPECT_EQ(box->width(), width);

    // No records: no current one either.
    bar.setPacketCount(0);
    EXPECT_EQ(total->text(), "/ 0");
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(box->isEnabled());
    sent.clear();
    // With a count of 0 the range from 1 to the count is empty, so even "1" is refused. A disabled
    // widget can still emit, which means the handler itself has to reject it.
    emit box->textEdited("1");
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
