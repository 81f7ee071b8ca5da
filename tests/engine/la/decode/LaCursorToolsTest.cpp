// The cursor measurement bar (values per view, cursor menus, visible rows,
// its file block) and the cursor move tool (requests per move type, group
// moves, remote set-up, label lists, an edge move on a VCD scene).
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "widgets/la/decode/LaCursorMove.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "engine/waveform/ChInfo.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/widgets/waveform/SearchTestKit.h"
#include "tests/common/ViewKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// ---- measurement bar ----

class LaCursorMeasTest : public EnvFixture {
protected:
    // The record is a plain struct that nothing else initialises. Zeroing it leaves all cursors
    // unshown until place() marks them.
    void SetUp() override {
        EnvFixture::SetUp();
        std::memset(&info, 0, sizeof info);
    }
    // Writes to the record alone. The bar learns of the change when the test calls onCursorUpdate
    // or onCursorMoved.
    void place(int cursor, qint64 ps) {
        info.fShown[cursor] = 1;
        info.i64Pos[cursor] = ps;
    }
    QStringList menuTexts(LaCursorMeas_Unit* r) {
        QStringList out;
        for (QAction* a : r->cursorMenu()->actions())
            out << a->text();
        return out;
    }
    // The bar is given this record's address and reads it again on later moves, so it must outlive
    // the bar. Each bar is local to a test body and is gone before the fixture.
    CURSOR_INFO info;
};

TEST_F(LaCursorMeasTest, ValueTextsPerView) {
    struct Case {
        const char* name;
        qint64 a, b; // positions of cursors A and B; -1 leaves B missing
        int pairA, pairB;
        const char* freq;
        const char* time;
        const char* samples;
    };
    // For the ordered case the distance is 2000000 ps, so 2us and its inverse 500KHz; at 200 MHz a
    // sample lasts 5000 ps, which makes 400 samples. Swapping the cursors changes the sign of the
    // time but not the frequency or the sample count. A distance of zero has no frequency and
    // shows "---".
    const Case cases[] = {
        {"ordered", 1000000, 3000000, 0, 1, "500KHz", "2us", "400"},
        {"reversed", 3000000, 1000000, 0, 1, "500KHz", "-2us", "400"},
        {"one position", 5000, 5000, 0, 1, "---", "0ps", "0"},
        {"same cursor", 1000000, 3000000, 1, 1, "---", "0ps", "0"},
        {"missing B", 1000000, -1, 0, 1, "---", "---", "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset cursor B would stay shown from an earlier case, and the "missing B"
        // case would find it.
        std::memset(&info, 0, sizeof info);
        place(0, c.a);
        if (c.b >= 0)
            place(1, c.b);
        LaCursorMeas bar;
        LaCursorMeas_Unit* r = bar.row(0);
        r->setCursorPair(c.pairA, c.pairB);
        EXPECT_EQ(r->valueText(), QString("TextLabel")); // no cursor record yet
        bar.onCursorUpdate(&info);
        // The sample count needs the rate: the same 2 us would give another number at another
        // rate.
        bar.SampleRateChanged(200000000);
        EXPECT_EQ(r->valueText(), QString(c.time));
        bar.on_pbFreq_clicked();
        EXPECT_EQ(r->valueText(), QString(c.freq));
        bar.on_pbTrans_clicked();
        EXPECT_EQ(r->valueText(), QString(c.samples));
        // A view number without a meaning gives an empty text, but the check for a missing cursor
        // comes first and still yields "---".
        r->setViewMode(7);
        EXPECT_EQ(r->valueText(), c.b >= 0 ? QString() : QString("---"));
    }
}

TEST_F(LaCursorMeasTest, ViewButtonsAndCursorMoves) {
    place(0, 0);
    place(1, 1000);
    LaCursorMeas bar;
    bar.onCursorUpdate(&info);
    // Packs the checked states into three digits in the order frequency, time, samples, so one
    // comparison also shows that exactly one button is down.
    auto checked = [&] {
        QString s;
        for (const char* n : {"pbFreq", "pbTime", "pbTrans"})
            s += bar.findChild<QToolButton*>(n)->isChecked() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(checked(), "010");
    bar.findChild<QToolButton*>("pbTrans")->click();
    EXPECT_EQ(checked(), "001");
    EXPECT_EQ(bar.viewMode(), 2);
    bar.findChild<QToolButton*>("pbTrans")->click(); // stays checked
    EXPECT_EQ(checked(), "001");
    bar.on_pbTime_clicked();
    EXPECT_EQ(checked(), "010");
    // The bar reads the record afresh on a move.
    info.i64Pos[1] = 3000;
    // The text is not computed from the record on demand: position 3000 is already stored, yet the
    // row shows the old 1ns until onCursorMoved refreshes it.
    EXPECT_EQ(bar.row(0)->valueText(), "1ns");
    bar.onCursorMoved();
    EXPECT_EQ(bar.row(0)->valueText(), "3ns");
}

TEST_F(LaCursorMeasTest, MenuChangesOnlyItsOwnButton) {
    // Cursor D (index 3) is left out, so the menu has to jump from C to E and an entry's place in
    // the menu differs from its cursor index.
    for (int c : {0, 1, 2, 4})
        place(c, c * 1000);
    LaCursorMeas bar;
    bar.onCursorUpdate(&info);
    LaCursorMeas_Unit* r = bar.row(0);
    EXPECT_EQ(menuTexts(r), QStringList({"Cursor A", "Cursor B", "Cursor C", "Cursor E"}));
    // Looks the entry up on each call, because the menu's actions may differ between clicks. It
    // returns null for a text that is not listed, and the callers trigger the result unchecked.
    auto entry = [&](const QString& text) {
        for (QAction* a : r->cursorMenu()->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    // A's menu closed without a choice, then "Cursor E" in B's menu.
    r->on_pbCursorA_clicked();
    // Closing A's menu must end its claim on the next choice. If A stayed the target, "Cursor E"
    // below would change the first index and the pair would not be (0, 4).
    r->cursorMenu()->hide();
    QApplication::processEvents();
    r->on_pbCursorB_clicked();
    entry("Cursor E")->trigger();
    EXPECT_EQ(r->cursorPair(), qMakePair(0, 4));
    EXPECT_EQ(r->findChild<QToolButton*>("pbCursorB")->text(), "E");
    EXPECT_EQ(r->findChild<QToolButton*>("pbCursorB")->styleSheet(),
              "background-color: rgb(0, 162, 232);  color: rgb(255, 242, 0);");
    // Cursor A is at 0 and E at 4 * 1000 ps, hence 4ns.
    EXPECT_EQ(r->valueText(), "4ns");
    r->cursorMenu()->hide();
    QApplication::processEvents();
    // With no menu open a stray entry changes nothing.
    entry("Cursor C")->trigger();
    EXPECT_EQ(r->cursorPair(), qMakePair(0, 4));
    // An entry text that does not name a cursor leaves the index.
    QAction odd(QStringLiteral("Cursor 1"), nullptr);
    r->onCursorMenuASelected(&odd);
    EXPECT_EQ(r->cursorPair(), qMakePair(0, 4));

    // Deleting cursor E: "---", and gone from the menu after the next update.
    info.fShown[4] = 0;
    bar.onCursorMoved();
    EXPECT_EQ(r->valueText(), "---");
    bar.onCursorUpdate(&info);
    EXPECT_FALSE(menuTexts(r).contains("Cursor E"));
}

// The setting is held between 3 and 10 rows: 1 becomes 3 and 12 becomes 10. One bar serves all the
// cases, so rows hidden by a smaller setting must come back for a larger one.
TEST_F(LaCursorMeasTest, RowCountSettingIsClamped) {
    const struct { int setting, shown; } cases[] = {{1, 3}, {5, 5}, {10, 10}, {12, 10}};
    LaCursorMeas bar;
    for (const auto& c : cases) {
        storeSettings("[Max. Logic Analyzer Cursor Measurement Tab Count]\r\n" +
                      QByteArray::number(c.setting) + ";\r\n");
        bar.applyRowCountSetting();
        int shown = 0;
        // isHidden() reports an explicit hide. isVisible() would be false for all the rows here,
        // since the bar itself is never shown.
        for (int i = 0; i < LaCursorMeas::kRows; ++i)
            shown += bar.row(i)->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shown) << c.setting;
        EXPECT_FALSE(bar.row(c.shown - 1)->isHidden());
    }
}

// Builds the four big-endian bytes that the stream writes for a 32-bit integer, for example 25 as
// 00 00 00 19. The cast to unsigned lets negative values such as -1 shift cleanly into FF FF FF
// FF.
QByteArray be(qint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(quint32(v) >> (24 - 8 * i));
    return b;
}

TEST_F(LaCursorMeasTest, BlockRoundTripAndPendingLoad) {
    LaCursorMeas bar;
    bar.on_pbTrans_clicked();
    bar.row(9)->setCursorPair(25, 19); // a hidden row
    QByteArray bytes;
    {
        // The inner block destroys the stream before the bytes are compared.
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        bar.saveSettings(s);
    }
    // The layout is the view mode, the number of pairs, then a pair per row. Rows 0 and 1 have
    // defaults of (0, 1) and (1, 2), rows 2 to 8 have (2, 3), and row 9 holds the pair set above.
    // Hidden rows are written too, giving 22 integers of 4 bytes.
    QByteArray expected = be(2) + be(10) + be(0) + be(1) + be(1) + be(2);
    for (int i = 2; i < 9; ++i)
        expected += be(2) + be(3);
    expected += be(25) + be(19);
    EXPECT_EQ(bytes, expected); // 88 bytes
    EXPECT_EQ(bytes.size(), 88);

    // Loaded into a fresh bar: nothing shown until applied.
    LaCursorMeas other;
    // Gives row 5 a pair that differs from the block, so the check after applying proves that it
    // was overwritten and did not merely keep its default.
    other.row(5)->setCursorPair(7, 8);
    {
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(other.loadSettings(s));
    }
    EXPECT_TRUE(other.isPending());
    // Loading sets the values aside: row 9 still has its default pair and the view is still 1
    // (time) until applyLoadedSettings puts them in force.
    EXPECT_EQ(other.row(9)->cursorPair(), qMakePair(2, 3));
    EXPECT_EQ(other.viewMode(), 1);
    other.applyLoadedSettings();
    EXPECT_FALSE(other.isPending());
    EXPECT_EQ(other.row(9)->cursorPair(), qMakePair(25, 19));
    EXPECT_EQ(other.row(5)->cursorPair(), qMakePair(2, 3));
    EXPECT_EQ(other.viewMode(), 2);
    EXPECT_TRUE(other.findChild<QToolButton*>("pbTrans")->isChecked());

    // Two pairs, one index out of range; an unknown view checks no button.
    QByteArray few = be(5) + be(2) + be(26) + be(4) + be(-1) + be(40);
    {
        vQDataStream s(&few, QIODevice::ReadOnly);
        ASSERT_TRUE(other.loadSettings(s));
    }
    other.applyLoadedSettings();
    // Cursor indices run from 0 to 25. From the pairs (26, 4) and (-1, 40) each index outside that
    // range becomes 0 and the 4 is kept.
    EXPECT_EQ(other.row(0)->cursorPair(), qMakePair(0, 4));
    EXPECT_EQ(other.row(1)->cursorPair(), qMakePair(0, 0));
    EXPECT_EQ(other.row(9)->cursorPair(), qMakePair(25, 19)); // left as it was
    for (const char* n : {"pbFreq", "pbTime", "pbTrans"})
        EXPECT_FALSE(other.findChild<QToolButton*>(n)->isChecked()) << n;

    // Cut short: an error, and nothing pending.
    QByteArray cut = be(1) + be(10) + be(0) + be(1);
    QString why;
    vQDataStream s(&cut, QIODevice::ReadOnly);
    // The block announces 10 pairs but ends after the first. The load fails as a whole, gives a
    // reason and leaves nothing for a later apply.
    EXPECT_FALSE(other.loadSettings(s, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(other.isPending());
}

// ---- move tool ----

class LaCursorMoveTest : public EnvFixture {
protected:
    // Builds a window with a view and the tool in it, and turns each request signal into one line
    // of text in sent. A line starts with the kind, the cursor the search starts from, the first
    // cursor to move, the number of cursors and the direction, so the tests can compare whole
    // requests as strings.
    void SetUp() override {
        EnvFixture::SetUp();
        win = std::make_unique<searchkit::TestSubWindow>();
        win->resize(1100, 500);
        v = new sxatest::SessionView(false, 16, 1, win.get());
        v->relayout(true);
        tool = new LaCursorMove(win.get());
        // The lambdas capture the fixture without a context object, so they stay connected for as
        // long as the tool exists.
        QObject::connect(tool, &LaCursorMove::sig_CursorMoveByEdge,
                         [this](int r, int c, int n, bool right, int ch, int count, int type) {
                             sent << QString("edge %1 %2 %3 %4 ch%5 x%6 t%7")
                                         .arg(r)
                                         .arg(c)
                                         .arg(n)
                                         .arg(right ? "R" : "L")
                                         .arg(ch)
                                         .arg(count)
                                         .arg(type);
                         });
        QObject::connect(
            tool, &LaCursorMove::sig_CursorMoveByTime,
            [this](int r, int c, int n, bool right, qulonglong ps) {
                sent << QString("time %1 %2 %3 %4 %5ps").arg(r).arg(c).arg(n).arg(right ? "R" : "L").arg(ps);
            });
        QObject::connect(
            tool, &LaCursorMove::sig_CursorMoveByValueMatch,
            [this](int r, int c, int n, bool right, int label, qulonglong value, qulonglong mask) {
                // Value and mask are printed in hexadecimal; a mask bit of 0 stands for a
                // don't-care bit.
                sent << QString("value %1 %2 %3 %4 row%5 %6/%7")
                            .arg(r)
                            .arg(c)
                            .arg(n)
                            .arg(right ? "R" : "L")
                            .arg(label)
                            .arg(value, 0, 16)
                            .arg(mask, 0, 16);
            });
        QObject::connect(tool, &LaCursorMove::sig_CursorMoveByTextMatch,
                         [this](int r, int c, int n, bool right, int label, QString text) {
                             sent << QString("text %1 %2 %3 %4 row%5 %6")
                                         .arg(r)
                                         .arg(c)
                                         .arg(n)
                                         .arg(right ? "R" : "L")
                                         .arg(label)
                                         .arg(text);
                         });
        QObject::connect(tool, &LaCursorMove::sig_CursorMoveSearchPulseWidth,
                         [this](int r, int c, int n, bool right, int label, int type, int cond, qlonglong t1,
                                qlonglong t2) {
                             sent << QString("pulse %1 %2 %3 %4 row%5 p%6 c%7 %8 %9")
                                         .arg(r)
                                         .arg(c)
                                         .arg(n)
                                         .arg(right ? "R" : "L")
                                         .arg(label)
                                         .arg(type)
                                         .arg(cond)
                                         .arg(t1)
                                         .arg(t2);
                         });
    }
    // The window takes the view and the tool with it, so v and tool dangle afterwards. It must go
    // here, while sent is still alive: sent is declared after win and would otherwise be destroyed
    // first, with the lambdas still connected.
    void TearDown() override {
        win.reset();
        EnvFixture::TearDown();
    }
    // Adds a row to the view. The name and channel list belong to the local record and are
    // released at the end, after the view has handled it. A failed ASSERT leaves this helper but
    // not the calling test, which goes on without the label.
    void addLabel(const QString& name, int kind, QVector<qint32> channels) {
        CHINFO r{};
        zeroChInfo(r);
        r.iLabelType = kind;
        r.iHeight = 40;
        r.iDecoderIdx = -1;
        setLabelName(r, name);
        setChannels(r, channels.constData(), channels.size());
        ASSERT_TRUE(v->labelOperations().onAddLabel(&r));
        freeChInfo(r);
    }
    // Finds a control by its object name. A name that does not exist gives null, and the helpers
    // below use the result unchecked.
    template <typename T> T* child(const char* name) { return tool->findChild<T*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QToolButton* button(const char* name) { return child<QToolButton>(name); }
    // Any style sheet on the field counts as red, so the tool has to clear it completely once the
    // input is good again.
    bool red(const char* name) { return !edit(name)->styleSheet().isEmpty(); }
    QStringList items(const char* name) {
        QStringList out;
        for (int i = 0; i < combo(name)->count(); ++i)
            out << combo(name)->itemText(i);
        return out;
    }

    std::unique_ptr<searchkit::TestSubWindow> win;
    WaveformArea* v = nullptr;
    LaCursorMove* tool = nullptr;
    QStringList sent;
};

TEST_F(LaCursorMoveTest, LabelListsFollowTheView) {
    tool->setWaveformArea(v);
    EXPECT_FALSE(tool->isEnabled());
    EXPECT_TRUE(items("cbChannel").isEmpty());
    addLabel("CH0", LABEL_CHANNEL, {0});
    addLabel("BUS", LABEL_BUS, {2, 3});
    addLabel("Scope", LABEL_EXT_SCOPE, {4096});
    EXPECT_TRUE(tool->isEnabled());
    // The channel list has an entry for each channel of a label, while the label lists have one
    // per label. The scope label appears in none of them.
    EXPECT_EQ(items("cbChannel"), QStringList({"CH0(0)", "BUS(2)", "BUS(3)"}));
    EXPECT_EQ(items("cbLabel"), QStringList({"CH0", "BUS"}));
    EXPECT_EQ(items("cbLabel_Pulse"), QStringList({"CH0", "BUS"}));
    // The item data is what the requests carry: the channel number in the channel list, the row
    // index in the label list.
    EXPECT_EQ(combo("cbChannel")->itemData(2).toInt(), 3);
    EXPECT_EQ(combo("cbLabel")->itemData(1).toInt(), 1);
    // A rebuild keeps the chosen items by their texts.
    combo("cbChannel")->setCurrentIndex(2);
    combo("cbLabel")->setCurrentIndex(1);
    // Deleting row 0 moves BUS from row 1 to row 0. The selection follows the text, while its data
    // must change to the new row.
    v->labelOperations().onDelLabel(0);
    EXPECT_EQ(items("cbChannel"), QStringList({"BUS(2)", "BUS(3)"}));
    EXPECT_EQ(combo("cbChannel")->currentText(), "BUS(3)");
    EXPECT_EQ(combo("cbLabel")->currentText(), "BUS");
    EXPECT_EQ(combo("cbLabel")->currentData().toInt(), 0);
}

TEST_F(LaCursorMoveTest, RequestsPerMoveType) {
    tool->setWaveformArea(v);
    sent.clear();
    addLabel("CH0", LABEL_CHANNEL, {0});
    addLabel("BUS", LABEL_BUS, {0, 1, 2, 3});
    // 65 channels are one more than a 64-bit value can cover. The numbers wrap at 16 to stay
    // within the channels of the view.
    QVector<qint32> wide;
    for (int c = 0; c < 65; ++c)
        wide << c % 16;
    addLabel("WIDE", LABEL_BUS, wide);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> act;
        QStringList expected;
        const char* redField; // nullptr: no field red afterwards
    };
    auto clickOf = [this](const char* b) { return [this, b] { button(b)->click(); }; };
    auto single = [this] { tool->on_LeftRightClicked(); }; // as the Enter key does
    auto moveType = [this](int t) { combo("cbMoveType")->setCurrentIndex(t); };
    // The cases run in order on the same tool and build on each other's settings: the third sets
    // nothing and expects the channel, count and edge type of the second. Moving or removing a
    // case changes what later ones send.
    const Case cases[] = {
        {"edge right", [&] { moveType(0); }, clickOf("bnRight"), {"edge 1 1 1 R ch0 x8 t0"}, nullptr},
        {"edge left, falling, x64 on channel 1",
         [&] {
             // The channel list starts CH0(0), BUS(0), BUS(1), so index 2 is channel 1.
             combo("cbChannel")->setCurrentIndex(2);
             combo("cbEdgeCount")->setCurrentIndex(6);
             combo("cbEdgeSelect")->setCurrentIndex(1);
         },
         clickOf("bnLeft"),
         {"edge 1 1 1 L ch1 x64 t1"},
         nullptr},
        {"without a button: left", [] {}, single, {"edge 1 1 1 L ch1 x64 t1"}, nullptr},
        {"time 2.5 ns",
         [&] {
             moveType(1);
             edit("edTimePeriod")->setText("2.5");
             combo("cbTimeUnit")->setCurrentIndex(1);
         },
         clickOf("bnRight"),
         {"time 1 1 1 R 2500ps"},
         nullptr},
        {"time in exponent form",
         [&] { edit("edTimePeriod")->setText("1e3"); },
         clickOf("bnRight"),
         {"time 1 1 1 R 1000000ps"},
         nullptr},
        {"time not a number",
         [&] { edit("edTimePeriod")->setText("abc"); },
         clickOf("bnRight"),
         {},
         "edTimePeriod"},
        {"time past 64-bit picoseconds",
         [&] {
             // 1e7 s is 1e19 ps. That would fit an unsigned 64-bit number but is past the signed
             // maximum of about 9.22e18, so the tool refuses it and sends nothing.
             edit("edTimePeriod")->setText("1e7");
             combo("cbTimeUnit")->setCurrentIndex(4);
         },
         clickOf("bnRight"),
         {},
         "edTimePeriod"},
        {"time read again clears the red",
         [&] {
             edit("edTimePeriod")->setText("10");
             combo("cbTimeUnit")->setCurrentIndex(2);
         },
         clickOf("bnRight"),
         {"time 1 1 1 R 10000000ps"},
         nullptr},
        {"value on a bus",
         [&] {
             // Read bit by bit, 1X10 gives the value 1010 (a), with the X as 0, and the mask 1011
             // (b). A text the reader rejects, such as 12b below, is still sent, with value and
             // mask 0; an empty field is refused and turns red.
             moveType(2);
             combo("cbLabel")->setCurrentIndex(1);
             edit("edValueMatch")->setText("1X10b");
         },
         clickOf("bnRight"),
         {"value 1 1 1 R row1 a/b"},
         nullptr},
        {"value all don't-care",
         [&] { edit("edValueMatch")->setText("XXh"); },
         clickOf("bnRight"),
         {"value 1 1 1 R row1 0/0"},
         nullptr},
        {"value the reader rejects",
         [&] { edit("edValueMatch")->setText("12b"); },
         clickOf("bnRight"),
         {"value 1 1 1 R row1 0/0"},
         nullptr},
        {"value empty", [&] { edit("edValueMatch")->clear(); }, clickOf("bnRight"), {}, "edValueMatch"},
        {"value on a label of 65 channels",
         [&] {
             combo("cbLabel")->setCurrentIndex(2);
             edit("edValueMatch")->setText("0");
         },
         clickOf("bnRight"),
         {},
         "edValueMatch"},
        {"value on a channel",
         [&] {
             combo("cbLabel")->setCurrentIndex(0);
             edit("edValueMatch")->setText("1");
         },
         clickOf("bnLeft"),
         {"value 1 1 1 L row0 1/1"},
         nullptr},
        {"pulse, one time",
         [&] {
             // Condition 2 takes a single time, so the second goes out as 0. The case does not set
             // the first time; 10000000 ps is what the field holds already.
             moveType(3);
             combo("cbLabel_Pulse")->setCurrentIndex(0);
             combo("cbPulseType")->setCurrentIndex(1);
             combo("cbTimeCondition")->setCurrentIndex(2);
         },
         clickOf("bnRight"),
         {"pulse 1 1 1 R row0 p1 c2 10000000 0"},
         nullptr},
        {"pulse between two times",
         [&] {
             // Condition 6 takes two times, so T2 is now read as well. With the unit at ns it
             // contributes 100000 ps.
             combo("cbTimeCondition")->setCurrentIndex(6);
             combo("cbPulseT2Unit")->setCurrentIndex(1);
         },
         clickOf("bnRight"),
         {"pulse 1 1 1 R row0 p1 c6 10000000 100000"},
         nullptr},
        {"pulse T2 unreadable",
         [&] { edit("edPulseTime2")->setText("x"); },
         clickOf("bnRight"),
         {},
         "edPulseTime2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the set-up step, so a request sent by merely changing a control would
        // also fail the comparison.
        sent.clear();
        c.setUp();
        c.act();
        EXPECT_EQ(sent, c.expected);
        // All four fields are checked in each case, which catches a red mark left over from an
        // earlier one.
        for (const char* f : {"edTimePeriod", "edValueMatch", "edPulseTime", "edPulseTime2"})
            EXPECT_EQ(red(f), c.redField && std::strcmp(c.redField, f) == 0) << f;
    }
    // The condition fields: T1/T2 texts only for the two-time conditions;
    // the pulse type only for a single channel.
    combo("cbTimeCondition")->setCurrentIndex(6);
    EXPECT_EQ(child<QLabel>("lbConditionText")->text(), "T1 = ");
    EXPECT_EQ(child<QLabel>("lbConditionText2")->text(), "T2 = ");
    EXPECT_FALSE(edit("edPulseTime2")->isHidden());
    EXPECT_FALSE(combo("cbPulseType")->isHidden());
    combo("cbTimeCondition")->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>("lbConditionText")->text(), " ");
    EXPECT_TRUE(edit("edPulseTime2")->isHidden());
    // Index 1 is the bus, which has no single level to choose a pulse type for.
    combo("cbLabel_Pulse")->setCurrentIndex(1);
    EXPECT_TRUE(combo("cbPulseType")->isHidden());
}

TEST_F(LaCursorMoveTest, GroupMovesAndCursorChoice) {
    tool->setWaveformArea(v);
    addLabel("CH0", LABEL_CHANNEL, {0});
    sent.clear();
    QMenu* menu = tool->cursorMenu();
    // There is one entry per letter, so here the action's index equals the cursor index: 23 is X.
    ASSERT_EQ(menu->actions().size(), 26);
    EXPECT_EQ(menu->actions().at(23)->text(), "Cursor X");
    // Cursor X with five: X, Y and Z only.
    menu->actions().at(23)->trigger();
    EXPECT_EQ(tool->selectedCursor(), 23);
    // The count is cut to the cursors that remain: from 23 up to the last index 25 there are
    // three.
    child<QSpinBox>("spCursorCount")->setValue(5);
    button("bnMultiRight")->click();
    EXPECT_EQ(sent.takeFirst(), "edge 23 23 3 R ch0 x8 t0");

    // Cursor B with three: the first group from B, the next from D.
    menu->actions().at(1)->trigger();
    child<QSpinBox>("spCursorCount")->setValue(3);
    tool->on_LeftRightClicked(); // a single move restarts the group
    sent.clear();
    button("bnMultiRight")->click();
    button("bnMultiRight")->click();
    button("bnMultiLeft")->click();
    // The first group move searches from B, the cursor chosen. Later ones search from D, the last
    // of the three (1 + 3 - 1 = 3), while B remains the first to be moved. Turning to the left
    // does not restart the group.
    EXPECT_EQ(sent,
              QStringList({"edge 1 1 3 R ch0 x8 t0", "edge 3 1 3 R ch0 x8 t0", "edge 3 1 3 L ch0 x8 t0"}));
    // The user moving a cursor of the group restarts it; one outside does not.
    sent.clear();
    tool->on_CursorMoved(5);
    button("bnMultiRight")->click();
    tool->on_CursorMoved(4);
    button("bnMultiRight")->click();
    // The move type is already 0. Setting it again is no change, so the group continues from D;
    // the switch to 1 below is a real change and restarts it.
    combo("cbMoveType")->setCurrentIndex(0);
    button("bnMultiRight")->click();
    EXPECT_EQ(sent,
              QStringList({"edge 3 1 3 R ch0 x8 t0", "edge 1 1 3 R ch0 x8 t0", "edge 3 1 3 R ch0 x8 t0"}));
    combo("cbMoveType")->setCurrentIndex(1);
    EXPECT_TRUE(tool->restartGroup());
}

TEST_F(LaCursorMoveTest, RemoteSetUpAndStart) {
    tool->setWaveformArea(v);
    addLabel("CH0", LABEL_CHANNEL, {0});
    addLabel("BUS", LABEL_BUS, {1, 2});
    sent.clear();
    // Time reduction: whole thousands move to the next unit.
    const struct {
        // 3000000 ps divides twice into 3 us. 1500000 ps stops at 1500 ns because 1500 is not a
        // whole thousand, and exactly 1000 ps stays as it is. 5000000000000000 ps ends at 5000 s
        // because no larger unit follows.
        qint64 ps;
        const char* text;
        const char* unit;
    } times[] = {{1000, "1000", "ps"},
                 {2000, "2", "ns"},
                 {3000000, "3", "us"},
                 {1500000, "1500", "ns"},
                 {5000000000000000, "5000", "s"}};
    for (const auto& t : times) {
        EXPECT_TRUE(tool->setSearchByTime(t.ps));
        EXPECT_EQ(edit("edTimePeriod")->text(), t.text) << t.ps;
        EXPECT_EQ(combo("cbTimeUnit")->currentText(), t.unit) << t.ps;
    }
    // The window is never shown, so isVisible() would be false; isVisibleTo asks whether the panel
    // would appear with the tool.
    EXPECT_TRUE(child<QWidget>("wdByTimeItem")->isVisibleTo(tool));

    // Unknown items change nothing.
    EXPECT_FALSE(tool->setSearchByEdge("CH9(9)", 8, 0));
    // The channel exists but 3 is not among the edge counts offered. The label lookup on the next
    // line is case-sensitive, so "bus" does not find BUS.
    EXPECT_FALSE(tool->setSearchByEdge("BUS(2)", 3, 0));
    EXPECT_FALSE(tool->setSearchByValueMatch("bus", "1"));
    EXPECT_FALSE(tool->setSearchPulseWidth("nope", 0, 0, 1, 2));
    // A refused set-up leaves the move type at 1, the time search chosen above, instead of half
    // switching.
    EXPECT_EQ(combo("cbMoveType")->currentIndex(), 1);

    ASSERT_TRUE(tool->setSearchByEdge("BUS(2)", 16, 2));
    // The arguments are direction (0 right, 1 left), first cursor and count. Cursor 25 with a
    // count of 1 just fits.
    EXPECT_TRUE(tool->startSearch(0, 25, 1));
    ASSERT_TRUE(tool->setSearchByValueMatch("BUS", "10b"));
    EXPECT_TRUE(tool->startSearch(1, 2, 4));
    ASSERT_TRUE(tool->setSearchPulseWidth("CH0", 1, 7, 2000, 3000000));
    EXPECT_EQ(edit("edPulseTime")->text(), "2");
    EXPECT_EQ(combo("cbPulseT2Unit")->currentText(), "us");
    EXPECT_TRUE(tool->startSearch(0, 0, 26));
    // In each request the search starts from the first cursor itself, so a remote start does not
    // continue an earlier group. "10b" on the two-channel bus gives value 2 with mask 3.
    EXPECT_EQ(sent, QStringList({"edge 25 25 1 R ch2 x16 t2", "value 2 2 4 L row1 2/3",
                                 "pulse 0 0 26 R row0 p1 c7 2000 3000000"}));
    // An accepted start leaves its cursor and count in the tool's controls, here those of the last
    // call.
    EXPECT_EQ(tool->selectedCursor(), 0);
    EXPECT_EQ(child<QSpinBox>("spCursorCount")->value(), 26);

    // Bounds of a start: nothing sent, nothing chosen.
    sent.clear();
    // The first cursor must be 0 to 25, the count at least 1, and their sum at most 26: 24 with 3
    // would need a cursor 26.
    for (auto bad :
         {std::make_pair(24, 3), std::make_pair(-1, 1), std::make_pair(26, 1), std::make_pair(3, 0)})
        EXPECT_FALSE(tool->startSearch(0, bad.first, bad.second)) << bad.first << " " << bad.second;
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(tool->selectedCursor(), 0);
}

// An edge move through the view on a VCD scene: channel 0 of search.vcd
// rises at 50, 150, 260, 420 and 600 ns of each 1000 ns period.
TEST_F(LaCursorMoveTest, EdgeMovesLandOnTheScenesEdges) {
    quint64 period = 0;
    const auto ev = searchkit::readVcd(sxatest::fixturePath("la/waveform/search.vcd"), &period);
    ASSERT_EQ(period, 1000000u);
    searchkit::fillStore(*v->sampleStore(), ev, period, 3, 16, {0});
    // The activity store is derived from the samples, so it is rebuilt after they are filled in
    // and before the view is told of new data.
    v->activityStore()->rebuild(*v->sampleStore());
    v->onDataUpdate();
    tool->setWaveformArea(v);
    addLabel("clk", LABEL_CHANNEL, {0});
    // Cursor B alone is shown, at time 0. C and D get their positions from the first move.
    v->session().cursorInfo.fShown[1] = 1;
    v->session().cursorInfo.i64Pos[1] = 0;
    ASSERT_TRUE(tool->setSearchByEdge("clk(0)", 1, 0));
    ASSERT_TRUE(tool->startSearch(0, 1, 3));
    EXPECT_TRUE(v->GetCursorMoveResult());
    // Reads the positions of B, C and D afresh on each call, so a check sees the state after the
    // latest move.
    auto positions = [&] {
        return QVector<qint64>({v->session().cursorInfo.i64Pos[1], v->session().cursorInfo.i64Pos[2],
                                v->session().cursorInfo.i64Pos[3]});
    };
    // With a count of one edge, each cursor of the group takes the next rising edge after the one
    // before it.
    EXPECT_EQ(positions(), QVector<qint64>({50000, 150000, 260000}));
    // Two group moves: from B (the group restarts), then from D.
    button("bnMultiRight")->click();
    // The search starts from B at 50 ns and does not count the edge it stands on, so B itself goes
    // to 150 ns.
    EXPECT_EQ(positions(), QVector<qint64>({150000, 260000, 420000}));
    button("bnMultiRight")->click();
    // Starting from D at 420 ns, the first period has one edge left, at 600 ns. The other two come
    // from the next period: 1000 + 50 and 1000 + 150 ns.
    EXPECT_EQ(positions(), QVector<qint64>({600000, 1050000, 1150000}));
    // A single move (Enter: left) of B from 600 ns: the rising edge before.
    tool->on_LeftRightClicked();
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], 420000);
}

} // namespace
