// The report search: hits in all and in one column, next and previous with
// wrap, and a search that keeps up with records appended as a capture does.
#include "engine/pa/framework/PAReportColumns.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAReportSearch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <climits>
#include <thread>

namespace {

// Checks the search at two levels against a record-by-record scan that uses the record's own
// match. The fixture runs a search worker on its own thread: a test appends numbered records,
// starts a search, waits until the worker is idle and then compares the hit list. Other tests call
// the static search functions directly, with no worker involved. Everything reads records through
// one registered column layout, so each test registers a layout before it makes records. Code that
// appends holds the model's lock, because the worker may be reading at that moment.
const PAColumnInfo kSearchColumns[] = {
    {1, 2, "Time", 100, false}, {1, 1, "Name", 80, false}, {1, 1, "Data", 80, true}, {0, 0, "", 0, false}};

// The texts follow from the index, so hits can be worked out by hand: record 35 has "Write" in
// cell 0 and "write 35" in cell 1, record 36 has "Read" and "x36".
PAReportRecord recordOf(int i) {
    PAReportRecord r;
    r.timestamp = quint64(i);
    r.cells.setText(0, i % 7 == 0 ? QStringLiteral("Write") : QStringLiteral("Read"));
    r.cells.setText(1, i % 5 == 0 ? QStringLiteral("write %1").arg(i) : QStringLiteral("x%1").arg(i));
    return r;
}

// The indexes a plain scan finds.
QList<int> plainScan(const PARecordList* list, const QString& text, int field) {
    PAReportRecord pattern;
    // A pattern carries the field in its kind: 0 means all columns, with the text in cell 0, and n
    // means cell n - 1.
    pattern.cells.setText(field == 0 ? 0 : field - 1, text);
    pattern.kind = quint8(field);
    QList<int> hits;
    // This reads without the model's lock, so the tests call it only when no thread is appending.
    for (quint64 i = 0; i < list->count(); ++i)
        if (list->at(i)->matches(pattern))
            hits << int(i);
    return hits;
}

class PAReportSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout.reset(new PAReportColumns(kSearchColumns));
        setReportColumns(layout.get(), 0);
        thread = new QThread;
        search = new PASearch;
        search->moveToThread(thread);
        // The worker has already moved to the thread, so process runs there and not in the test's
        // thread.
        QObject::connect(thread, &QThread::started, search, &PASearch::process);
        // With no receiver object given, the lambda runs directly in whichever thread emits the
        // signal.
        QObject::connect(search, &PASearch::sig_FoundRec, [this](int r) { jumps << r; });
        thread->start();
        while (!search->isRunning())
            QThread::yieldCurrentThread();
    }
    void TearDown() override {
        // The order matters: the thread is still inside the search's code until it ends, so the
        // search is deleted only after the wait.
        search->stop();
        thread->wait(5000);
        delete search;
        delete thread;
    }
    // Appends records from up to but not including to, under a single hold of the lock.
    void append(int from, int to) {
        QMutexLocker lock(model.mutex());
        for (int i = from; i < to; ++i) {
            const PAReportRecord r = recordOf(i);
            model.recordList()->append(&r);
        }
    }
    // Waits until the worker is idle, or returns false after ms milliseconds. Sleeping before the
    // first look gives a search just started or woken time to get going.
    bool settle(int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QThread::msleep(2);
            if (search->isIdle())
                return true;
        }
        return false;
    }
    std::unique_ptr<PAReportColumns> layout;
    PADataModel model;
    QThread* thread = nullptr;
    PASearch* search = nullptr;
    QList<int> jumps;
};

TEST_F(PAReportSearchTest, HitsInAllAndOneColumnMatchAPlainScan) {
    append(0, 200000);
    struct Case {
        const char* text;
        int field;
    } const cases[] = {{"write", 0}, {"write", 1}, {"write", 2}, {"x1999", 2}, {"nothing", 0}};
    for (const Case& c : cases) {
        search->start(&model, nullptr, model.recordList(), c.text, c.field, false);
        ASSERT_TRUE(settle()) << c.text;
        EXPECT_EQ(search->foundList(), plainScan(model.recordList(), c.text, c.field)) << c.text << c.field;
    }
    // The message belongs to the last case, "nothing", so that case has to stay at the end of the
    // table.
    QString msg;
    EXPECT_EQ(search->message(&msg), 2);
    EXPECT_EQ(msg, "Search text 'nothing' not found!");
    // 199999 is the last record and no multiple of 5, so its cell reads "x199999" and it is the
    // single hit.
    search->start(&model, nullptr, model.recordList(), "x199999", 2, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(search->message(&msg), 1);
    EXPECT_EQ(msg, "'x199999' 1 Packet  found");
}

TEST_F(PAReportSearchTest, NextAndPreviousWrap) {
    append(0, 30); // "Write" in column 1 at 0, 7, 14, 21, 28
    search->start(&model, nullptr, model.recordList(), "Write", 1, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(search->foundList(), (QList<int>{0, 7, 14, 21, 28}));
    QCoreApplication::processEvents();
    // Drops any jump made by the search's start, leaving only those of the five calls below.
    jumps.clear();
    search->findNext(7);
    search->findNext(28); // wraps to the first hit
    search->findPrevious(7);
    search->findPrevious(0); // wraps to the last hit
    search->findNext(-1);    // no current row: from index 1
    QCoreApplication::processEvents();
    // The argument is a record index, and that row itself is passed over: 7 gives 14, 28 wraps to
    // 0, 7 goes back to 0, 0 wraps to 28, and -1 gives 7 rather than 0.
    EXPECT_EQ(jumps, (QList<int>{14, 0, 0, 28, 7}));
}

TEST_F(PAReportSearchTest, KeepsUpWithACapture) {
    append(0, 1000);
    search->start(&model, nullptr, model.recordList(), "write", 0, false);
    // A capture thread appends under the model's lock and wakes the search.
    std::thread capture([this] {
        // The last round starts at 296000, so the list ends with 301000 records.
        for (int from = 1000; from < 300000; from += 5000) {
            append(from, from + 5000);
            search->wake();
            QThread::usleep(200);
        }
    });
    int last = 0;
    bool grows = true;
    for (int i = 0; i < 50; ++i) {
        const int n = search->foundCount();
        // Once false this stays false, so a single drop in the count is still seen after the loop.
        grows = grows && n >= last;
        last = n;
        QThread::msleep(2);
    }
    capture.join();
    search->wake();
    ASSERT_TRUE(settle());
    // A second wake with nothing new must leave the hits alone; a record added twice would break
    // the comparison below.
    search->wake();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(grows);
    EXPECT_EQ(search->foundList(), plainScan(model.recordList(), "write", 0));
}

// A scan beside a capture that appends under the list's lock: it finds the
// record appended last, plain and over accepted rows, and reads nothing the
// appends write without that lock (the latter shows under ThreadSanitizer).
TEST_F(PAReportSearchTest, FindFirstBesideAnAppendingCapture) {
    constexpr int kLast = 150000;
    PAReportRecord needle;
    needle.cells.setText(1, QStringLiteral("needle"));
    PAReportRecord pattern;
    pattern.cells.setText(1, QStringLiteral("needle"));
    pattern.kind = 2;
    PARowVector rows;
    // Most of these rows name records that do not exist yet when the scan begins.
    for (int r = 0; r < kLast; r += 3)
        rows.push_back(r);
    // The loop stops short of kLast, so the needle's row is added by hand as entry 50000.
    rows.push_back(kLast);
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted rows" : "all rows");
        model.recordList()->clear();
        append(0, 1000);
        std::atomic<bool> done{false};
        std::thread capture([&] {
            for (int from = 1000; from < kLast; from += 1000)
                append(from, from + 1000);
            QMutexLocker lock(model.mutex());
            model.recordList()->append(&needle);
            lock.unlock();
            done = true;
        });
        const PARecordList* list = model.recordList();
        int hit = -1;
        for (bool last = false; hit < 0 && !last;) {
            // The flag is read before the scan. Read afterwards, it could turn true just after a
            // scan that missed the needle, and the loop would end without a hit.
            last = done.load();
            hit = accepted ? PASearch::findFirst(list, model.mutex(), rows, pattern, 0, INT_MAX, nullptr)
                           : PASearch::findFirst(list, model.mutex(), pattern, 0, INT_MAX, nullptr);
        }
        capture.join();
        // Over accepted rows the result is a position in rows, 50000, and not the record index
        // 150000.
        EXPECT_EQ(hit, accepted ? int(rows.size()) - 1 : kLast);
    }
}

// While rows are hidden the search runs over the accepted rows: the position
// among them of the first hit, as a plain scan of those rows finds it, near
// and far (the far part split over the cores); rows past the list end none.
TEST_F(PAReportSearchTest, FindFirstOverAcceptedRowsMatchesAPlainScan) {
    append(0, 120000);
    const PARecordList* list = model.recordList();
    PARowVector rows;
    for (int r = 0; r < 120000; r += 3)
        rows.push_back(r);
    const std::pair<const char*, int> searches[] = {{"write", 0}, {"write 1", 2}, {"x9999", 2}};
    for (const auto& [text, field] : searches) {
        PAReportRecord pattern;
        pattern.cells.setText(field == 0 ? 0 : field - 1, QString::fromLatin1(text));
        pattern.kind = quint8(field);
        // Position i stands for record 3 * i. "x9999" is first met at position 3333, and from
        // 39990, ten rows before the end, it is not found.
        for (int from : {0, 1, 7, 5000, 20000, 39990}) {
            SCOPED_TRACE(std::string(text) + " from " + std::to_string(from));
            int expected = -1;
            for (int i = from; i < int(rows.size()) && expected < 0; ++i)
                if (list->at(quint64(rows[size_t(i)]))->matches(pattern))
                    expected = i;
            EXPECT_EQ(expected, PASearch::findFirst(list, model.mutex(), rows, pattern, from, int(rows.size()), nullptr));
        }
    }
    PAReportRecord write;
    write.cells.setText(0, QStringLiteral("Write"));
    // Record 0 does hold "Write", so it is the limit, which is exclusive, that leaves nothing to
    // find.
    EXPECT_EQ(-1, PASearch::findFirst(list, model.mutex(), rows, write, 0, 0, nullptr)); // limit 0
    // Starting at position 1 leaves just row 200000, beyond the 120000 records.
    rows.assign({1, 200000});
    EXPECT_EQ(-1, PASearch::findFirst(list, model.mutex(), rows, write, 1, 2, nullptr)); // past the end
}

// The search's own record test answers as the record's test does, for
// numbers in every format, flag bytes and byte cells.
TEST(PAReportSearchMatch, SameAnswerAsTheRecordsTest) {
    const PAColumnInfo columns[] = {
        {1, 2, "Time", 0, false},   {6, 3, "Addr", 0, false}, {8, 2, "Word", 0, false},
        {1, 2, "Signed", 0, false}, {3, 4, "Data", 0, false}, {14, 5, "Id", 0, false},
        {11, 2, "Nib", 0, false},   {1, 1, "Text", 0, false}, {0, 0, "", 0, false}};
    const PAReportColumns cols(columns);
    setReportColumns(&cols, 0);
    QList<PAReportRecord> records;
    for (quint32 i = 0; i < 300; ++i) {
        PAReportRecord r;
        // The unsigned product wraps at 32 bits and spreads the values; record 1 already has the
        // top bit set, which makes the signed cell below negative.
        const quint32 v = i * 2654435761u;
        r.cells.setUInt(0, (v & 0xff) | ((i % 8) << 8));
        r.cells.setUInt(1, v);
        // The shift stays within 0 to 30, below the width of an int.
        r.cells.setInt(2, int(v) >> (i % 31));
        // The first byte and the length change together: every third record has 5 and four bytes,
        // the others 2 and seven bytes.
        uchar raw[7] = {uchar(i % 3 ? 2 : 5), uchar(v), uchar(v >> 8), uchar(v >> 16), uchar(i % 8), 0, 1};
        r.cells.setBytes(3, raw, i % 3 ? 7 : 4);
        r.cells.setUInt(4, (v & 0xffff) | ((i % 8) << 24));
        r.cells.setUInt(5, v & 15);
        // Every fourth record leaves this cell unset, so empty cells are compared too.
        if (i % 4)
            r.cells.setText(6, QString("Ack %1").arg(v % 100));
        records << r;
    }
    const char* const texts[] = {"5",   "0A",    "a0", "[",     "*]",   "-1",
                                 "A0 ", "ack 1", "zz", "FF FF", "0000", "é"};
    for (const char* t : texts) {
        // Records fill cells 0 to 6, so field 8 asks for cell 7, which none of them has set.
        for (int field = 0; field <= 8; ++field) {
            PAReportRecord pattern;
            // UTF-8 is needed for "é", which takes two bytes there.
            pattern.cells.setText(field == 0 ? 0 : field - 1, QString::fromUtf8(t));
            pattern.kind = quint8(field);
            for (int i = 0; i < records.size(); ++i)
                ASSERT_EQ(PASearch::recordMatches(records[i], pattern), records[i].matches(pattern))
                    << t << " field " << field << " record " << i;
        }
    }
    // The layout is a local of this test, so its registration is withdrawn before it goes out of
    // scope.
    setReportColumns(nullptr, 0);
}

} // namespace
