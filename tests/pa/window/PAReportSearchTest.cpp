// The report search: hits in all and in one column, next and previous with
// wrap, and a search that keeps up with records appended as a capture does.
#include "pa/framework/PAReportColumns.h"
#include "pa/window/PADataModel.h"
#include "pa/window/PAReportSearch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>

namespace {

// Runs a PASearch worker on its own QThread against a PADataModel that the tests fill, and
// compares its hits with a plain scan of the same records. A test appends records under the
// model's lock, hands the worker a text and a field with start, and polls until the worker is
// idle. Only then does it read the hit list or the message. Jumps to a hit arrive through
// sig_FoundRec and are collected in a list. The worker must be running before the first search,
// and must be stopped and waited for before it is deleted.
const PAColumnInfo kColumns[] = {
    {1, 2, "Time", 100, false}, {1, 1, "Name", 80, false}, {1, 1, "Data", 80, true}, {0, 0, "", 0, false}};

// Gives contents that follow from the index: cell 0 is "Write" at multiples of 7, cell 1 "write i"
// at multiples of 5. Record 35 therefore matches in both columns, record 1 holds "Read" and "x1".
PAReportRecord recordOf(int i) {
    PAReportRecord r;
    r.timestamp = quint64(i);
    r.cells.setText(0, i % 7 == 0 ? QStringLiteral("Write") : QStringLiteral("Read"));
    r.cells.setText(1, i % 5 == 0 ? QStringLiteral("write %1").arg(i) : QStringLiteral("x%1").arg(i));
    return r;
}

// The indexes a plain scan finds.
QList<int> plainScan(const PARecordList* list, const QString& text, int field) {
    // Field 0 stands for all columns and keeps its text in cell 0; field n looks in cell n - 1.
    // The record's kind carries the field to matches.
    PAReportRecord pattern;
    pattern.cells.setText(field == 0 ? 0 : field - 1, text);
    pattern.kind = quint8(field);
    QList<int> hits;
    for (quint64 i = 0; i < list->count(); ++i)
        if (list->at(i)->matches(pattern))
            hits << int(i);
    return hits;
}

class PAReportSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout.reset(new PAReportColumns(kColumns));
        setReportColumns(layout.get(), 0);
        thread = new QThread;
        search = new PASearch;
        search->moveToThread(thread);
        QObject::connect(thread, &QThread::started, search, &PASearch::process);
        // The lambda has no context object, so Qt calls it directly in the thread that emits the
        // signal.
        QObject::connect(search, &PASearch::sig_FoundRec, [this](int r) { jumps << r; });
        thread->start();
        // A test may call start at once, so set-up ends only when the worker reports that it runs.
        while (!search->isRunning())
            QThread::yieldCurrentThread();
    }
    void TearDown() override {
        // The worker lives in the thread, so the order is stop, wait, delete.
        search->stop();
        thread->wait(5000);
        delete search;
        delete thread;
    }
    // Appends the half-open range from..to while holding the model's lock, since the capture test
    // calls this from a second thread while the worker searches.
    void append(int from, int to) {
        QMutexLocker lock(model.mutex());
        for (int i = from; i < to; ++i) {
            const PAReportRecord r = recordOf(i);
            model.recordList()->append(&r);
        }
    }
    // Sleeps before the first check, which gives the worker time to take up the request. A timeout
    // returns false, so the caller's assertion can name the case.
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
    // The text without hits has to stay last: the message checked after the loop is the one for
    // that search.
    for (const Case& c : cases) {
        search->start(&model, nullptr, model.recordList(), c.text, c.field, false);
        ASSERT_TRUE(settle()) << c.text;
        EXPECT_EQ(search->foundList(), plainScan(model.recordList(), c.text, c.field)) << c.text << c.field;
    }
    QString msg;
    EXPECT_EQ(search->message(&msg), 2);
    EXPECT_EQ(msg, "Search text 'nothing' not found!");
    // Record 199999 is the last one and no multiple of 5, so its cell reads "x199999" and is the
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
    // Drops jumps reported by the search itself, so that the list below holds those of the five
    // calls alone.
    QCoreApplication::processEvents();
    jumps.clear();
    search->findNext(7);
    search->findNext(28); // wraps to the first hit
    search->findPrevious(7);
    search->findPrevious(0); // wraps to the last hit
    search->findNext(-1);    // no current row: from index 1
    QCoreApplication::processEvents();
    EXPECT_EQ(jumps, (QList<int>{14, 0, 0, 28, 7}));
}

TEST_F(PAReportSearchTest, KeepsUpWithACapture) {
    append(0, 1000);
    search->start(&model, nullptr, model.recordList(), "write", 0, false);
    // A capture thread appends under the model's lock and wakes the search.
    std::thread capture([this] {
        // Sixty batches of 5000: the last starts at 296000, so the list ends with 301000 records.
        for (int from = 1000; from < 300000; from += 5000) {
            append(from, from + 5000);
            search->wake();
            QThread::usleep(200);
        }
    });
    int last = 0;
    bool grows = true;
    for (int i = 0; i < 50; ++i) {
        // Sampled while the capture appends: the count of hits may stand still between two samples
        // but must not shrink.
        const int n = search->foundCount();
        grows = grows && n >= last;
        last = n;
        QThread::msleep(2);
    }
    // plainScan reads the list without the lock, so the appending thread has to be finished before
    // the comparison.
    capture.join();
    search->wake();
    ASSERT_TRUE(settle());
    search->wake();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(grows);
    EXPECT_EQ(search->foundList(), plainScan(model.recordList(), "write", 0));
}

} // namespace
