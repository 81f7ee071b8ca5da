// The advanced search engine: conditions against a small table, parallel
// against sequential, and the handler's list, reuse, stop and ends.
#include "engine/la/decode/AdvSearch.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QRandomGenerator>

#include <atomic>
#include <thread>
#include <memory>

namespace {

// Cells are variants so that a cell can have no value at all.
class Table : public QAbstractTableModel {
public:
    // A row may be shorter than the column count; the cells it lacks read as having no value.
    Table(int columns, std::vector<std::vector<QVariant>> rows)
        : m_columns(columns), m_rows(std::move(rows)) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return m_columns; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid() || size_t(i.column()) >= m_rows[size_t(i.row())].size())
            return QVariant();
        // Reads are counted only while a gate is set. A thread waiting here does not look at the
        // search's abort flag, so a stopped search can end only after the test opens the gate.
        if (gate && ++reads > gateAfter) {
            while (gate->load())
                QThread::yieldCurrentThread();
        }
        return m_rows[size_t(i.row())][size_t(i.column())];
    }
    // When set, reads after gateAfter wait while *gate holds.
    std::atomic<bool>* gate = nullptr;
    int gateAfter = 0;
    // Atomic because several search threads may read cells at once, and mutable because data() is
    // const.
    mutable std::atomic<int> reads{0};

private:
    int m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};

// Six rows that mix plain words, hexadecimal numbers and near misses such as 0x10 and 10 ms. Row 3
// has a cell of one blank next to one without a value, which the empty conditions tell apart.
std::unique_ptr<Table> smallTable() {
    const QVariant none;
    return std::make_unique<Table>(3, std::vector<std::vector<QVariant>>{
                                          {"a", "b", "10"},
                                          {"A", "x", "1F"},
                                          {"abc", "B", "0x10"},
                                          {" ", none, "20"},
                                          {"xa", "yb", "11"},
                                          {"10 ms", "FF", "0"},
                                      });
}

using Matches = std::vector<SEARCH_MATCH>;

// Runs one search thread to its end, without a handler. With findAll the start cell limits
// nothing, so a match in (0,0) is listed too; without it the search begins after the start cell.
Matches run(const QAbstractItemModel* m, const SEARCH_OPTION& o, bool parallel, bool findAll = true,
            bool upward = false, qint64 row = 0, int column = 0) {
    // The thread works on abort and out through pointers, so both must live until wait() returns.
    std::atomic<bool> abort{false};
    Matches out;
    AdvSearchThread t(&abort, m, row, column, findAll, nullptr);
    t.setParallel(parallel);
    t.setSearchParam(o, upward, &out);
    t.start();
    t.wait();
    return out;
}

SEARCH_OPTION option(qint32 kind, qint32 flags, const char* text, char separator = ',') {
    SEARCH_OPTION o;
    o.kind = kind;
    o.flags = flags;
    o.separator = separator;
    // The text is refused when it does not fit its area; checking here keeps a case from running
    // with a text it did not ask for.
    EXPECT_TRUE(o.setText(QString::fromUtf8(text)));
    return o;
}

// Writes matches as (row,column), counted from 0, in list order. Comparing the strings therefore
// checks the order too, and an empty list gives an empty string.
std::string show(const Matches& m) {
    std::string s;
    for (const SEARCH_MATCH& x : m)
        s += "(" + std::to_string(x.row) + "," + std::to_string(x.column) + ")";
    return s;
}

class AdvSearchTest : public EnvFixture {};

// Runs each condition through the sequential and the parallel search. A match is named by the cell
// of the first piece: a,b gives (0,0) because a is in column 0 and b in column 1 of the same row.
TEST_F(AdvSearchTest, ConditionsOverASmallTable) {
    auto t = smallTable();
    // Both ends are hexadecimal and belong to neither condition. With 10 and 20, the cells 1F and
    // 11 are in range and FF and 0 are out of it, while the cells 10 and 20 appear in neither
    // result.
    SEARCH_OPTION range = option(6, 5 | 0x100, "");
    ASSERT_TRUE(range.setRangeTexts("10", "20"));
    SEARCH_OPTION outside = range;
    outside.flags = 6 | 0x100;
    SEARCH_OPTION firstColumnOnly = option(2, 0x2 | 0x100, "a");
    // Bit 0 selects column 0, so the match for a in any other column would not be reported.
    firstColumnOnly.columnMask = 0x1;
    // Number conditions use a cell only if its whole text is hexadecimal: "0x10" and "10 ms" match
    // neither the = list nor the != list. The > list takes a cell above any one of its values, so
    // 20 passes for 1F or 100. A whole-text expression is judged by its first match: a|abc finds a
    // in abc, which is not the whole text, so (2,0) is missing.
    struct Case {
        const char* what;
        SEARCH_OPTION o;
        std::string sequential;
        // Differs for the two empty conditions alone: the cell with one blank counts as empty in
        // the parallel search and as filled in the sequential one.
        std::string parallel; // empty: as sequential
    } cases[] = {
        // The initial options: case-insensitive expressions over a column
        // and the next selected one.
        {"a,b initial", option(2, 0x12, "a,b"), "(0,0)(2,0)(4,0)", ""},
        {"= list", option(6, 1 | 0x100, "10|1F"), "(0,2)(1,2)", ""},
        {"!= list", option(6, 2 | 0x100, "0&FF"), "(0,0)(0,1)(0,2)(1,0)(1,2)(2,0)(2,1)(3,2)(4,2)", ""},
        {"> list", option(6, 3 | 0x100, " 1F | 100 "), "(2,0)(3,2)(5,1)", ""},
        {"in range", range, "(1,2)(4,2)", ""},
        {"out of range", outside, "(0,0)(0,1)(1,0)(2,0)(2,1)(5,1)(5,2)", ""},
        {"whole regexp first match", option(4, 0x12 | 0x100, "a|abc"), "(0,0)(1,0)", ""},
        {"whole text case-insensitive", option(4, 0x2 | 0x100, "ABC"), "(2,0)", ""},
        {"include case-sensitive", option(2, 0x1 | 0x100, "A"), "(1,0)", ""},
        {"not include", option(3, 0x1 | 0x100, "a"),
         "(0,1)(0,2)(1,0)(1,1)(1,2)(2,1)(2,2)(3,2)(4,1)(4,2)(5,0)(5,1)(5,2)", ""},
        {"not whole", option(5, 0x2 | 0x100, "a"),
         "(0,1)(0,2)(1,1)(1,2)(2,0)(2,1)(2,2)(3,2)(4,0)(4,1)(4,2)(5,0)(5,1)(5,2)", ""},
        {"invalid regexp matches nothing", option(2, 0x12 | 0x100, "("), "", ""},
        {"invalid regexp: not include is every text", option(3, 0x12 | 0x100, "("),
         "(0,0)(0,1)(0,2)(1,0)(1,1)(1,2)(2,0)(2,1)(2,2)(3,2)(4,0)(4,1)(4,2)(5,0)(5,1)(5,2)", ""},
        {"empty: one blank only in parallel", option(1, 0x2, ""), "(3,1)", "(3,0)(3,1)"},
        {"not empty", option(0, 0x2, ""),
         "(0,0)(0,1)(0,2)(1,0)(1,1)(1,2)(2,0)(2,1)(2,2)(3,0)(3,2)(4,0)(4,1)(4,2)(5,0)(5,1)(5,2)",
         "(0,0)(0,1)(0,2)(1,0)(1,1)(1,2)(2,0)(2,1)(2,2)(3,2)(4,0)(4,1)(4,2)(5,0)(5,1)(5,2)"},
        // OR: this column holds x, or else the next one holds y.
        {"x,y OR", option(2, 0x2 | 0x200, "x,y"), "(1,1)(2,2)(4,0)", ""},
        {"separator ;", option(2, 0x2 | 0x300, "x;b", ';'), "(4,0)", ""},
        {"separator blank", option(2, 0x2, "a b", ' '), "(0,0)(2,0)(4,0)", ""},
        {"empty piece always holds", option(2, 0x2, ",1"), "(0,1)(1,1)(2,1)(4,1)", ""},
        {"column mask", firstColumnOnly, "(0,0)(1,0)(2,0)(4,0)", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(run(t.get(), c.o, false)), c.sequential) << c.what;
        EXPECT_EQ(show(run(t.get(), c.o, true)), c.parallel.empty() ? c.sequential : c.parallel) << c.what;
    }
}

TEST_F(AdvSearchTest, HexReading) {
    quint64 v = 0;
    // The strict reader wants hexadecimal digits throughout, apart from blanks around them. The
    // lenient one takes the leading digits and gives 0 if there are none: "10 ms" is 0x10, while
    // "0x10" stops at the x and is 0. Seventeen digits overflow 64 bits and give the largest value
    // in both.
    struct {
        const char* text;
        bool strict;
        quint64 strictValue, lenient;
    } rows[] = {
        {" 1f ", true, 0x1F, 0x1F}, {"0x10", false, 0, 0},
        {"10 ms", false, 0, 0x10},  {"", false, 0, 0},
        {"-5", false, 0, 0},        {"FFFFFFFFFFFFFFFFF", true, ~quint64(0), ~quint64(0)},
        {"zz", false, 0, 0},        {"Ab9", true, 0xAB9, 0xAB9},
    };
    for (const auto& r : rows) {
        v = 0;
        EXPECT_EQ(readSearchHexStrict(r.text, &v), r.strict) << r.text;
        // A refused text has no value to compare, so strictValue is filler in those rows.
        if (r.strict)
            EXPECT_EQ(v, r.strictValue) << r.text;
        EXPECT_EQ(readSearchHexLenient(r.text), r.lenient) << r.text;
    }
}

// Past 64 columns a mask bit serves column c and c + 64.
TEST_F(AdvSearchTest, ColumnsPast64ShareMaskBits) {
    std::vector<std::vector<QVariant>> rows(1, std::vector<QVariant>(66, QVariant("k")));
    Table t(66, rows);
    SEARCH_OPTION o = option(2, 0x2 | 0x100, "k");
    // Bits 0 and 1 select columns 0 and 1, and with them 64 and 65. Columns 2 to 63 hold the same
    // text and must stay out.
    o.columnMask = 0x3;
    EXPECT_EQ(show(run(&t, o, false)), "(0,0)(0,1)(0,64)(0,65)");
}

TEST_F(AdvSearchTest, ParallelEqualsSequentialBothWays) {
    // The fixed seed gives the same table on every run, so a difference can be reproduced.
    QRandomGenerator rng(7);
    std::vector<std::vector<QVariant>> rows;
    const char* words[] = {"a", "B", "ab", "1F", "10", " ", "", "ff", "x y", "Cab"};
    for (int r = 0; r < 3000; ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < 7; ++c)
            row.push_back(words[rng.bounded(10)]);
        rows.push_back(row);
    }
    Table t(7, rows);
    SEARCH_OPTION range = option(6, 5 | 0x100, "");
    ASSERT_TRUE(range.setRangeTexts("a", "20"));
    // The empty and not empty kinds are left out on purpose: the words include a single blank,
    // which the two searches judge differently.
    const SEARCH_OPTION options[] = {
        option(2, 0x12, "a,b"),
        option(3, 0x1 | 0x100, "a"),
        option(4, 0x2 | 0x200, "ab;ff", ';'),
        option(5, 0x12, "^a|b$"),
        option(6, 1, "10|1F,FF"),
        option(6, 2 | 0x100, "0&FF"),
        range,
    };
    for (const SEARCH_OPTION& o : options) {
        for (bool up : {false, true}) {
            // Starts in the first, a middle and the last row, so a search may have almost the
            // whole table or only a few cells ahead of it in either direction.
            for (qint64 row : {qint64(0), qint64(1500), qint64(2999)}) {
                const int col = up ? 3 : 2;
                const Matches seq = run(&t, o, false, false, up, row, col);
                EXPECT_EQ(show(run(&t, o, true, false, up, row, col)), show(seq)) << o.text1().toStdString();
            }
        }
        const Matches all = run(&t, o, false);
        // Without this, two empty lists would pass as equal and the comparison below would prove
        // nothing.
        EXPECT_FALSE(all.empty()) << o.text1().toStdString();
        EXPECT_EQ(show(run(&t, o, true)), show(all)) << o.text1().toStdString();
    }
}

// The text b is in (0,1), (2,0), (2,1) and (4,1). Starting on a match skips it, so from (0,1)
// downward the answer is (2,0). Upward from (0,1) only (0,0) is left, and the search does not wrap
// round to the end.
TEST_F(AdvSearchTest, FirstMatchStartsAfterTheCellAndStopsAtTheEnds) {
    auto t = smallTable();
    const SEARCH_OPTION o = option(2, 0x2 | 0x100, "b");
    EXPECT_EQ(show(run(t.get(), o, false, false, false, 0, 0)), "(0,1)");
    EXPECT_EQ(show(run(t.get(), o, false, false, false, 0, 1)), "(2,0)");
    EXPECT_EQ(show(run(t.get(), o, false, false, true, 2, 0)), "(0,1)");
    EXPECT_EQ(show(run(t.get(), o, false, false, true, 0, 1)), "");
    // From the last cell downward, and the first upward: nothing.
    EXPECT_EQ(show(run(t.get(), option(0, 0x2, ""), false, false, false, 5, 2)), "");
    EXPECT_EQ(show(run(t.get(), option(0, 0x2, ""), false, false, true, 0, 0)), "");
}

TEST_F(AdvSearchTest, OptionTextsFitTheirAreaOrAreRefused) {
    SEARCH_OPTION o;
    // The limit counts UTF-8 bytes, not characters: 63 fit and 64 do not.
    EXPECT_TRUE(o.setText(QString(63, 'x')));
    EXPECT_FALSE(o.setText(QString(64, 'x')));
    EXPECT_EQ(o.text1(), QString(63, 'x'));              // a refused text changes nothing
    EXPECT_FALSE(o.setText(QString(32, QChar(0x00E9)))); // 64 bytes in UTF-8
    o.kind = 6;
    o.flags = 5;
    // A range shares the area between two texts, so the first may have 31 bytes here and 32 are
    // refused.
    EXPECT_TRUE(o.setRangeTexts(QString(31, '1'), QStringLiteral("\u00e9")));
    EXPECT_EQ(o.text1(), QString(31, '1'));
    EXPECT_EQ(o.text2(), QStringLiteral("\u00e9"));
    EXPECT_FALSE(o.setRangeTexts(QString(32, '1'), "2"));
}

// ---- the handler ----

struct FakePanel : AdvSearchPanel {
    // The calls are logged as words in the order they arrive, so a test can compare a whole
    // sequence at once.
    void setSearchModel(QAbstractItemModel* m) override { calls << (m ? "model" : "no model"); }
    void searchStarted() override { calls << "started"; }
    void searchFinished(bool found) override { calls << (found ? "found" : "not found"); }
    // Kept apart: the progress timer may fire on a slow machine.
    void setProgress(const QString& text, int percent) override {
        progress << QStringLiteral("%1 %2").arg(text).arg(percent);
    }
    void setMatchIndex(int i, int n) override { calls << QStringLiteral("index %1/%2").arg(i).arg(n); }
    void retranslate() override { calls << "retranslate"; }
    void focusSearchText() override { calls << "focus"; }
    QStringList calls, progress;
};

class AdvSearchHandlerTest : public AdvSearchTest {
protected:
    void SetUp() override {
        AdvSearchTest::SetUp();
        handler.setPanel(&panel);
        table = smallTable();
        // The true selects find-all mode, in which the handler keeps the full list for later
        // requests.
        handler.setSearchTable(table.get(), true);
        *handler.options() = option(2, 0x2 | 0x100, "b");
        QObject::connect(&handler, &AdvSearchHandler::sig_SearchFinished, [this] { ++finished; });
    }
    bool search(bool up, qint64 row, int col) {
        // Read before the start, because a request answered from the kept list sends its finished
        // signal inside startSearch.
        const int before = finished;
        handler.startSearch(up, row, col);
        return sxatest::waitFor([&] { return finished == before + 1; });
    }
    int finished = 0;
    FakePanel panel;
    std::unique_ptr<Table> table;
    // Declared last and so destroyed first, while the panel and table it was given still exist.
    AdvSearchHandler handler;
};

TEST_F(AdvSearchHandlerTest, FindAllListIsReusedAndSteppedThrough) {
    ASSERT_TRUE(search(false, 0, 0));
    // The list covers the whole table although the request started at (0,0); the start cell only
    // decides which match nextMatch gives.
    EXPECT_EQ(show(handler.matches()), "(0,1)(2,0)(2,1)(4,1)");
    EXPECT_EQ(panel.calls, (QStringList{"model", "started", "found"}));
    qint64 r = -1;
    int c = -1;
    ASSERT_TRUE(handler.nextMatch(&r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(0), 1));
    EXPECT_EQ(panel.calls.last(), "index 0/4");

    // Same options, same table: answered at once from the list.
    panel.calls.clear();
    const int before = finished;
    handler.startSearch(false, 2, 0);
    // Checked without waiting: the signal has already come when startSearch returns.
    EXPECT_EQ(finished, before + 1);
    EXPECT_FALSE(handler.isSearching());
    EXPECT_EQ(panel.calls, QStringList{"found"});
    // The match in the start cell (2,0) is passed over, so the next one is (2,1).
    ASSERT_TRUE(handler.nextMatch(&r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(2), 1));
    // Upward from (2,0): the last before it.
    handler.startSearch(true, 2, 0);
    ASSERT_TRUE(handler.nextMatch(&r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(0), 1));

    // After the last match downward: not found, and the last match given.
    panel.calls.clear();
    handler.startSearch(false, 4, 1);
    EXPECT_EQ(panel.calls, QStringList{"not found"});
    ASSERT_TRUE(handler.nextMatch(&r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(4), 1));
    ASSERT_TRUE(handler.matchAt(2, &r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(2), 1));
    // Four matches have the indexes 0 to 3, so 4 and -1 are refused.
    EXPECT_FALSE(handler.matchAt(4, &r, &c));
    EXPECT_FALSE(handler.matchAt(-1, &r, &c));

    // Changed options search again.
    handler.options()->kind = 3;
    panel.calls.clear();
    ASSERT_TRUE(search(false, 0, 0));
    EXPECT_EQ(panel.calls.first(), "started");
}

TEST_F(AdvSearchHandlerTest, FirstMatchModeAndEmptyList) {
    handler.setSearchTable(table.get(), false);
    ASSERT_TRUE(search(false, 0, 1));
    // Outside find-all the list holds just the one match found, here the first after (0,1).
    EXPECT_EQ(show(handler.matches()), "(2,0)");
    qint64 r = 0;
    int c = 0;
    ASSERT_TRUE(handler.nextMatch(&r, &c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(qint64(2), 0));
    EXPECT_FALSE(panel.calls.last().startsWith("index")); // no match number outside find-all
    ASSERT_TRUE(search(false, 5, 2));
    EXPECT_TRUE(handler.matches().empty());
    // A value no search could give, to show that a failed nextMatch leaves the caller's variables
    // as they were.
    r = 99;
    EXPECT_FALSE(handler.nextMatch(&r, &c));
    EXPECT_EQ(r, 99);
}

TEST_F(AdvSearchHandlerTest, ForcedStopKeepsThePartialListAndProgressReads) {
    // Sequential: how far parallel threads get before the gate depends on
    // the machine's load.
    ASSERT_TRUE(setEnvSetting(15, 0));
    // Each row has one match, in column 0, so a complete list has 5000 entries and a shorter one
    // shows that the search was cut off.
    std::vector<std::vector<QVariant>> rows(5000, std::vector<QVariant>{"b", "c"});
    Table big(2, rows);
    std::atomic<bool> gate{true};
    big.gate = &gate;
    big.gateAfter = 200; // the worker waits after its first rows
    handler.setSearchTable(&big, true);
    finished = 0;
    handler.startSearch(false, 0, 0);
    ASSERT_TRUE(handler.isSearching());
    // More than 200 reads means the worker is now held at the gate, with some rows behind it and
    // most still ahead.
    ASSERT_TRUE(sxatest::waitFor([&] { return big.reads.load() > 200; }));
    // Called directly, so the check does not depend on when the timer fires.
    handler.on_ProgressTimer();
    ASSERT_FALSE(panel.progress.isEmpty());
    EXPECT_TRUE(panel.progress.last().startsWith("Searching...")) << panel.progress.last().toStdString();
    EXPECT_TRUE(panel.progress.last().contains("/5000 ")) << panel.progress.last().toStdString();
    // The stop has to be set before the gate opens. The other way round the worker could reach the
    // last row first, and the list would not be partial.
    handler.on_ForceStopSearch();
    gate = false;
    ASSERT_TRUE(sxatest::waitFor([&] { return finished == 1; }));
    const size_t partial = handler.matches().size();
    ASSERT_GT(partial, 0u);
    EXPECT_LT(partial, 5000u);

    // The same request from before the last partial match reuses the list;
    // from after it, it searches again.
    const SEARCH_MATCH last = handler.matches().back();
    panel.calls.clear();
    handler.startSearch(false, 0, 0);
    EXPECT_EQ(panel.calls, QStringList{"found"});
    handler.startSearch(false, last.row, last.column);
    EXPECT_EQ(panel.calls.last(), "started");
    // The count is 1 for the stopped search, 2 for the answer from the list and 3 for this new
    // one. The gate is open by now, so it runs through and finds every row.
    ASSERT_TRUE(sxatest::waitFor([&] { return finished == 3; }));
    EXPECT_EQ(handler.matches().size(), 5000u);
}

TEST_F(AdvSearchHandlerTest, StartWhileSearchingAndDestroyWhileSearching) {
    std::vector<std::vector<QVariant>> rows(2000, std::vector<QVariant>{"b"});
    Table big(1, rows);
    std::atomic<bool> gate{true};
    big.gate = &gate;
    big.gateAfter = 10;
    handler.setSearchTable(&big, true);
    finished = 0;
    handler.startSearch(false, 0, 0);
    // Makes sure the first search is really running and held before the second start.
    ASSERT_TRUE(sxatest::waitFor([&] { return big.reads.load() > 10; }));
    // A second start stops the first and waits for it; one search runs.
    std::thread release([&] {
        // startSearch blocks this test until the held worker ends, so another thread has to open
        // the gate. The pause gives the call below time to begin waiting.
        QThread::msleep(20);
        gate = false;
    });
    *handler.options() = option(2, 0x2 | 0x100, "B");
    handler.startSearch(false, 0, 0);
    release.join();
    ASSERT_TRUE(sxatest::waitFor([&] { return finished >= 1; }));
    // Delivers signals still in the queue. If the stopped search also reported its end, the count
    // would now be 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(handler.matches().size(), 2000u);

    // A handler going away mid-search stops and joins its worker.
    gate = true;
    // Counting starts again, so the wait below sees the reads of the new worker and not those of
    // the earlier searches.
    big.reads = 0;
    // Created on the heap so that the test decides when it goes away; its panel and table outlive
    // it.
    auto* h = new AdvSearchHandler;
    FakePanel p;
    h->setPanel(&p);
    h->setSearchTable(&big, true);
    *h->options() = option(2, 0x2 | 0x100, "b");
    h->startSearch(false, 0, 0);
    ASSERT_TRUE(sxatest::waitFor([&] { return big.reads.load() > 10; }));
    std::thread release2([&] {
        QThread::msleep(20);
        gate = false;
    });
    // Returns only after the worker has ended, and the worker is held at the gate until release2
    // opens it.
    delete h;
    release2.join();
}

} // namespace
