// The filter model and its hide worker over a report model: row mapping,
// progress and clearing; hiding while rows are appended gives what filtering
// the finished list gives, in order; resets and list clears while the worker
// runs leave the state of the new list.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

class PAFilterModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setColumnInfo({"Time", "A"}, {1, 1});
        filter.setSourceModel(&model);
        filter.resetFilterModel(model.recordList());
    }
    void TearDown() override { filter.stopHideWorker(); }

    void append(int n, int base = 0) {
        QMutexLocker lock(model.mutex());
        for (int i = 0; i < n; ++i) {
            PAReportRecord r;
            r.timestamp = quint64(base + i);
            r.cells.setInt(0, base + i);
            model.recordList()->append(&r);
        }
    }
    // The value a matcher reads, as the protocol filters do: under the list's lock.
    int valueAt(int row) {
        QMutexLocker lock(model.mutex());
        const PAReportRecord* r = model.recordList()->at(quint64(row));
        return r ? r->cells.toInt(0) : -1;
    }
    // The window's refresh: announce rows, wake the worker, re-test what it examined.
    void refresh() {
        model.doUpdateUI();
        filter.UpdateRecordSize();
        int previous = 0, current = 0;
        if (filter.takeHideProgress(&previous, &current) == 1 && current > previous)
            emit model.UpdateDisplayUI(previous, current - previous);
        QCoreApplication::processEvents();
    }
    // The worker has examined every record and the table has announced every
    // accepted row (it trails the worker by up to one refresh).
    bool caughtUp() {
        return filter.hideRowsExamined() == int(model.recordCount()) &&
               filter.rowCount() == filter.acceptedCount();
    }
    bool pumpUntil(const std::function<bool()>& done, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            refresh();
            QThread::msleep(2);
        }
        refresh();
        return true;
    }
    // Source rows the filter must keep: row 0 and those passing.
    std::vector<int> expectedRows(const std::function<bool(int)>& pass) {
        std::vector<int> rows;
        for (int r = 0; r < int(model.recordCount()); ++r)
            if (r == 0 || pass(valueAt(r)))
                rows.push_back(r);
        return rows;
    }
    void expectShows(const std::vector<int>& rows) {
        ASSERT_EQ(filter.rowCount(), int(rows.size()));
        EXPECT_EQ(filter.acceptedCount(), int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            ASSERT_EQ(filter.mapToSource(filter.index(i, 0)).row(), rows[size_t(i)]) << i;
            ASSERT_EQ(filter.proxyRowToSource(i), rows[size_t(i)]);
            PAReportRecord copy;
            ASSERT_TRUE(filter.acceptedRecord(i, &copy));
            ASSERT_EQ(copy.timestamp, quint64(valueAt(rows[size_t(i)])));
        }
    }

    PADataModel model;
    PAFilterModel filter;
};

TEST_F(PAFilterModelTest, MappingProgressAndClearing) {
    append(8);
    model.doUpdateUI();
    filter.setRecordMatcher([this](int row) { return valueAt(row) == 2 || valueAt(row) == 5; });
    filter.setColumnNames({"Time", "Addr"});
    EXPECT_EQ(filter.headerData(1, Qt::Horizontal).toString(), "Addr");
    EXPECT_EQ(filter.headerData(5, Qt::Horizontal).toString(), "");
    EXPECT_EQ(filter.headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_FALSE(filter.headerData(1, Qt::Horizontal, Qt::EditRole).isValid());
    EXPECT_EQ(filter.sourceRowToProxy(3), 3); // nothing hidden yet

    filter.applyFilter();
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    expectShows({0, 2, 5});
    EXPECT_EQ(filter.hideRowsAccepted(), 3);
    const struct { int source, proxy; } mapped[] = {{0, 0}, {2, 1}, {5, 2}, {1, -1}, {7, -1}, {8, -1}};
    for (const auto& m : mapped) {
        EXPECT_EQ(filter.sourceRowToProxy(m.source), m.proxy) << m.source;
        EXPECT_EQ(filter.filterAcceptsRow(m.source, QModelIndex()), m.proxy >= 0) << m.source;
    }
    EXPECT_EQ(filter.proxyRowToSource(3), -1);
    EXPECT_EQ(filter.indexToSourceRow(QModelIndex()), -1);
    EXPECT_EQ(filter.tableRowToSourceRow(2), 5);
    PAReportRecord pattern;
    EXPECT_EQ(filter.findFirstInCopies(&pattern, 3), -1); // past the copies

    // Appended rows stay hidden until examined; the refresh wakes the worker.
    // The new matcher comes first: a worker still awake may examine the new
    // rows at once.
    filter.setRecordMatcher([this](int row) { return valueAt(row) % 5 == 0; });
    append(4, 8);
    model.doUpdateUI();
    EXPECT_FALSE(filter.filterAcceptsRow(8, QModelIndex()));
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    expectShows({0, 2, 5, 10});

    // Clearing ends the worker: reported once, then nothing.
    filter.clearFilter();
    EXPECT_FALSE(filter.hasHideWorker());
    EXPECT_EQ(filter.takeHideProgress(nullptr, nullptr), 1);
    EXPECT_EQ(filter.takeHideProgress(nullptr, nullptr), 0);
    EXPECT_EQ(filter.rowCount(), 12);
    EXPECT_EQ(filter.sourceRowToProxy(3), 3);
    EXPECT_EQ(filter.hideRowsExamined(), 0);

    // With no record passing only the start row shows.
    filter.setRecordMatcher([](int) { return false; });
    filter.applyFilter();
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    expectShows({0});
}

TEST_F(PAFilterModelTest, HidingWhileRowsAreAppendedKeepsOrderAndCounts) {
    const auto pass = [](int v) { return v % 7 == 3 || v % 1000 == 999; };
    filter.setRecordMatcher([&](int row) { return pass(valueAt(row)); });
    append(1);
    model.doUpdateUI();
    filter.applyFilter();
    constexpr int kRows = 200000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int base = 1; base < kRows; base += 997) {
            append(qMin(997, kRows - base), base);
            if ((base / 997) % 20 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    const bool finished = pumpUntil([&] { return done.load(); }, 60000);
    producer.join();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    EXPECT_EQ(model.recordCount(), quint64(kRows));
    const std::vector<int> expected = expectedRows(pass);
    expectShows(expected);
    EXPECT_EQ(filter.hideRowsAccepted(), int(expected.size()));
}

TEST_F(PAFilterModelTest, ResetsAndClearsWhileHidingEndOnTheNewList) {
    // A slow matcher keeps the worker busy through the resets.
    std::atomic<int> modulus{3};
    filter.setRecordMatcher([&](int row) {
        if (row % 256 == 0)
            QThread::usleep(200);
        const int v = valueAt(row);
        return v >= 0 && v % modulus.load() == 1;
    });
    append(300000);
    model.doUpdateUI();
    filter.applyFilter();
    std::atomic<bool> stop{false};
    // Readers of the accept state on another thread, as the search is.
    std::thread reader([&] {
        PAReportRecord copy;
        while (!stop) {
            const int n = filter.acceptedCount();
            for (int i = 0; i < 64; ++i) {
                filter.acceptedRecord(i % (n + 1), &copy);
                filter.acceptedPosition(i * 7);
                filter.filterAcceptsRow(i * 3, QModelIndex());
            }
        }
    });
    for (int round = 0; round < 5; ++round) { // the last one a reset
        ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() > 5000 || caughtUp(); }));
        if (round % 3 == 2) {
            // Emptied under the list's lock with no reset: the worker sees
            // the list shrink and starts over.
            {
                QMutexLocker lock(model.mutex());
                model.recordList()->clear();
            }
            ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() == 0; }));
            append(50000, 7);
        } else {
            {
                QMutexLocker lock(model.mutex());
                model.recordList()->clear();
            }
            modulus = 3 + round;
            append(100000 + round * 1000, round * 10);
            filter.resetFilterModel(model.recordList());
        }
        // The rows are announced afresh.
        model.clearRowCount();
        model.resetModel();
        model.doUpdateUI();
    }
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    stop = true;
    reader.join();
    refresh();
    filter.invalidate(); // rows examined before the last reset were shown by then
    expectShows(expectedRows([&](int v) { return v % modulus.load() == 1; }));
}

TEST_F(PAFilterModelTest, StopsWhileWaitingPausedOrBeforeItRan) {
    append(10);
    model.doUpdateUI();
    filter.setRecordMatcher([](int) { return true; });
    // Stopped at once, maybe before its thread has begun.
    for (int i = 0; i < 20; ++i) {
        filter.applyFilter();
        filter.stopHideWorker();
        EXPECT_FALSE(filter.hasHideWorker());
    }
    filter.applyFilter();
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
    filter.pauseHideWorker();
    append(5, 10);
    model.doUpdateUI();
    ASSERT_TRUE(pumpUntil([&] { return caughtUp(); })); // the refresh resumes it
    expectShows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    filter.clearFilter();
    EXPECT_FALSE(filter.hasHideWorker());
}

// A stopped worker's thread has ended when the stop returns, so nothing of
// it runs on after the model (or the program) is gone: its last signals and
// its thread's end used to run beside whatever came next, process exit too.
TEST_F(PAFilterModelTest, AStopReturnsOnlyOnceTheWorkersThreadHasEnded) {
    append(10);
    model.doUpdateUI();
    filter.setRecordMatcher([](int) { return true; });
    for (int i = 0; i < 40; ++i) {
        filter.applyFilter();
        if (i % 2)
            ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
        filter.stopHideWorker();
        EXPECT_FALSE(filter.isHideThreadAlive()) << "round " << i;
    }
}

// A hold stops the worker while the filter changes; the last release starts
// it again when hiding is still on (also after an Apply made meanwhile), and
// not after a Clear.
TEST_F(PAFilterModelTest, HoldStopsTheWorkerAndTheLastReleaseStartsWhatIsStillOn) {
    append(10);
    model.doUpdateUI();
    std::atomic<int> modulus{2};
    filter.setRecordMatcher([&](int row) { return valueAt(row) % modulus.load() == 0; });
    struct Case {
        const char* name;
        bool hidingBefore;
        std::function<void()> meanwhile;
        bool workerAfter;
    };
    const Case cases[] = {
        {"hiding, nothing changed", true, [] {}, true},
        {"hiding, applied again", true, [&] { filter.applyFilter(); }, true},
        {"hiding, cleared", true, [&] { filter.clearFilter(); }, false},
        {"not hiding", false, [] {}, false},
        {"not hiding, applied", false, [&] { filter.applyFilter(); }, true},
        {"nested, applied inside", true,
         [&] {
             filter.holdHiding();
             filter.applyFilter();
             filter.releaseHiding();
             EXPECT_FALSE(filter.hasHideWorker()); // the outer hold still holds
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filter.clearFilter();
        if (c.hidingBefore)
            filter.applyFilter();
        filter.holdHiding();
        EXPECT_FALSE(filter.hasHideWorker());
        modulus = modulus.load() == 2 ? 3 : 2; // the filter changes under the hold
        c.meanwhile();
        EXPECT_FALSE(filter.hasHideWorker());
        filter.releaseHiding();
        EXPECT_EQ(filter.hasHideWorker(), c.workerAfter);
        EXPECT_EQ(filter.isHidingRows(), c.workerAfter);
        if (c.workerAfter) {
            ASSERT_TRUE(pumpUntil([&] { return caughtUp(); }));
            expectShows(expectedRows([&](int v) { return v % modulus.load() == 0; }));
        }
    }
    // An unmatched release changes nothing.
    filter.clearFilter();
    filter.releaseHiding();
    EXPECT_FALSE(filter.hasHideWorker());
    EXPECT_FALSE(filter.isHidingRows());
}

// With a protocol filter that judges the records handed to it, the worker
// reads them in runs under the list's lock: what it keeps is what the row
// test keeps, through appends beside it, a clear with a reset and a clear
// without one; the readers see the list's own records.
TEST(PAFilterModelListed, RunsJudgedByTheProtocolFilterKeepWhatTheRowTestKeeps) {
    registerI2COps();
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(100));
    PADataModel model(&instance);
    PARecordList* list = model.recordList();
    instance.decoder->setRecordLists(model.mutex(), model.mutex(), list, list);
    auto* i2c = static_cast<cI2CFilter*>(instance.filter);
    ASSERT_TRUE(i2c->canMatchListed(list, 0));
    I2CFilterBlob& b = i2c->blob();
    b.header.enable = 1;
    b.address7On = 1;
    b.address7 = 0x50;
    b.hideAddressNacked = 1;

    auto append = [&](int n, int base) {
        QMutexLocker lock(model.mutex());
        const quint8 data[2] = {0x10, 0x48};
        const quint8 nacks[2] = {0, 1};
        for (int i = base; i < base + n; ++i) {
            I2CRecordFields f;
            f.time = quint64(i);
            f.kind = 3;
            f.status = 0;
            f.address = 0x48 + i % 11;
            f.addressNack = i % 13 == 0;
            f.rw = 3;
            f.data = data;
            f.nacks = nacks;
            f.dataCount = 2;
            f.ascii = ".H";
            f.asciiLength = 2;
            PAReportRecord r;
            buildI2CRecord(f, r);
            list->append(&r);
        }
    };
    PAFilterModel filter;
    filter.setSourceModel(&model);
    filter.resetFilterModel(list);
    auto refresh = [&] {
        model.doUpdateUI();
        filter.UpdateRecordSize();
        int previous = 0, current = 0;
        if (filter.takeHideProgress(&previous, &current) == 1 && current > previous)
            emit model.UpdateDisplayUI(previous, current - previous);
        QCoreApplication::processEvents();
    };
    auto pumpUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 30000)
                return false;
            refresh();
            QThread::msleep(1);
        }
        refresh();
        return true;
    };
    auto caughtUp = [&] { return filter.hideRowsExamined() == int(model.recordCount()); };

    append(400000, 0);
    model.doUpdateUI();
    filter.applyFilter();
    // Cleared and refilled under the worker, first with a reset, then without.
    ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() > 2000 || caughtUp(); }));
    {
        QMutexLocker lock(model.mutex());
        list->clear();
    }
    append(300000, 5);
    filter.resetFilterModel(list);
    model.clearRowCount();
    model.resetModel();
    ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() > 2000 || caughtUp(); }));
    {
        QMutexLocker lock(model.mutex());
        list->clear();
    }
    ASSERT_TRUE(pumpUntil([&] { return filter.hideRowsExamined() == 0; }));
    model.clearRowCount();
    model.resetModel();
    // Appended while the worker runs.
    std::thread producer([&] {
        for (int base = 0; base < 200000; base += 5000)
            append(5000, 7 + base);
    });
    producer.join();
    ASSERT_TRUE(pumpUntil(caughtUp));
    filter.invalidate(); // the table takes the worker's rows at once

    std::vector<int> expected;
    for (int r = 0; r < int(model.recordCount()); ++r)
        if (r == 0 || instance.matchRecord(r, 0))
            expected.push_back(r);
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_LT(expected.size(), size_t(model.recordCount()));
    ASSERT_EQ(filter.acceptedCount(), int(expected.size()));
    ASSERT_EQ(filter.rowCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); i += 97) {
        ASSERT_EQ(filter.proxyRowToSource(int(i)), expected[i]);
        PAReportRecord copy;
        ASSERT_TRUE(filter.acceptedRecord(qint64(i), &copy));
        EXPECT_TRUE(copy == *list->at(quint64(expected[i])));
    }
    EXPECT_FALSE(filter.acceptedRecord(qint64(expected.size()), nullptr));
}

} // namespace
