// The PA window's capture session without a window: records reach its lists
// through the capture worker on its thread, the running state and the start
// stamps follow the worker's reports, a worker given up on changes nothing,
// and the statistics go out to the settings store, a range and the CSV file.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PACaptureSession.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PAStatLists.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "tests/common/TestSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The fake protocol module: each chunk it is handed becomes one record per
// report in the lists it was attached to, and it counts them as statistics.
struct SessionFake {
    PAParamHeader header{};
    PACaptureSession* session = nullptr;
    PARecordList* main = nullptr;
    PARecordList* secondary = nullptr;
    int chunks = 0;
    // The stop is asked for from inside this chunk's call. Words the instrument still has in
    // flight then arrive as one more chunk, so a run with the value 2 ends with chunks at 3.
    int stopAfterChunks = 2;
    QList<PTC_STAT> stats[2];
} sessionFake;

int sessionFakeProcess(PAProtocolInstance*, const quint32* words, int bytes, int) {
    // A call without words, such as the closing one at the end of a capture, is not counted and
    // adds no record. The same holds while no list has been attached, so chunks and the record
    // counts stay equal.
    if (!words || !sessionFake.main)
        return 0;
    ++sessionFake.chunks;
    // One local record serves both lists: the appended entry is a copy, so changing report after
    // the first append leaves the main list's entry at 0.
    PAReportRecord r;
    r.timestamp = quint64(sessionFake.chunks) * 1000;
    r.cells.setULongLong(0, words[0]);
    r.cells.setULongLong(1, quint64(bytes));
    {
        // This runs on the worker's thread while the test thread may look at the same lists, so
        // both appends happen under the session's list mutex. The block ends before the stop
        // request below, which is therefore made without the lock held.
        QMutexLocker lock(sessionFake.session->listMutex());
        sessionFake.main->append(&r);
        r.report = 1;
        // With shared lists both pointers are equal and the record must go in once. Without this
        // test a shared capture of three chunks would hold six records instead of three.
        if (sessionFake.secondary != sessionFake.main)
            sessionFake.secondary->append(&r);
    }
    sessionFake.stats[0][0].count = sessionFake.chunks;
    // The item remembers the zero-based index of the record it counted, so three chunks leave 0, 1
    // and 2. statisticsInRange is later checked against these indexes.
    sessionFake.stats[0][0].records.append(sessionFake.chunks - 1);
    if (sessionFake.chunks == sessionFake.stopAfterChunks)
        sessionFake.session->requestWorkerStop();
    // The result is the number of lost items the worker reports; with 3 here and 0 for the other
    // chunks, the session's data-lost count must end at 3.
    return sessionFake.chunks == 2 ? 3 : 0; // data lost on the second chunk
}

// Hands back no configuration block: a null pointer with length 0.
int sessionFakeConfig(PAProtocolInstance*, void** out) {
    *out = nullptr;
    return 0;
}

// Copies the header prepared in SetUp and returns its size. The settings test compares the stored
// blob with this same header, byte for byte.
int sessionFakeParam(PAProtocolInstance*, void* out, int) {
    std::memcpy(out, &sessionFake.header, sizeof sessionFake.header);
    return int(sizeof sessionFake.header);
}

void sessionFakeAttach(PAProtocolInstance*, PARecordList* mainList, cSampleStore*, void*,
                       PARecordList* secondaryList) {
    sessionFake.main = mainList;
    sessionFake.secondary = secondaryList;
}

// Only 0 and 1 name a list. Any other index gives null, which the test sees again as statList(2).
QList<PTC_STAT>* sessionFakeStats(PAProtocolInstance*, int which) {
    return which == 0 || which == 1 ? &sessionFake.stats[which] : nullptr;
}

// Runs the event loop until the signal's condition holds or 10 s pass.
template <typename Done> bool waitUntil(PACaptureSession* session, Done done) {
    // The condition may already hold, and then no further threadFinished would come to end the
    // loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The condition is looked at again only when threadFinished arrives, so it should be one that
    // holds by then. Using the loop as context object drops the connection when the loop goes out
    // of scope, along with the references the lambda holds.
    QObject::connect(session, &PACaptureSession::threadFinished, &loop, [&] {
        if (done())
            loop.quit();
    });
    limit.start(10000);
    loop.exec();
    // Asked once more after the loop, so a timeout is a failure only if the condition still does
    // not hold.
    return done();
}

class PACaptureSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables are set before the runtime is bound and the device connected, so they are
        // in place whatever moment the simulation reads them.
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qputenv("VQ_SIM_WORDS", sxatest::fixturePath("pa/flow_4112.words").toUtf8());
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        // Operations not filled in below stay null, and the second row stays all zero.
        std::memset(rows, 0, sizeof rows);
        rows[0].ProtocolCode = 0x7002;
        rows[0].ProcessData = sessionFakeProcess;
        rows[0].BuildDeviceConfig = sessionFakeConfig;
        rows[0].GetParamBlob = sessionFakeParam;
        rows[0].AttachOutputs = sessionFakeAttach;
        rows[0].GetStatList = sessionFakeStats;
        // The global table is swapped for the fake rows before the session is made, and its old
        // value kept for TearDown. rowIndex 0 then leads the session's instance to the fake
        // functions.
        savedTable = PAProtocolOpsTable;
        PAProtocolOpsTable = rows;
        session.reset(new PACaptureSession);
        session->instance()->rowIndex = 0;
        // Resets the fake shared by all tests of this fixture. It must come before the header,
        // session pointer and statistics are filled in, since the assignment overwrites them all.
        sessionFake = SessionFake();
        sessionFake.header.sampleRate = 50000000;
        sessionFake.session = session.get();
        for (QList<PTC_STAT>& l : sessionFake.stats)
            l = {statItem(1, 0, "Frames", 1, 0, -1)};
    }
    void TearDown() override {
        // The worker's thread has to end before the table is put back and the device disconnected,
        // because the worker calls through the fake rows and uses the slot. SetUp can fail before
        // a session exists, hence the test for null.
        if (session)
            EXPECT_TRUE(session->shutdown(5000));
        session.reset();
        PAProtocolOpsTable = savedTable;
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_WORDS");
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    int slot = 32;
    PAProtocolOps rows[2];
    const PAProtocolOps* savedTable = nullptr;
    std::unique_ptr<PACaptureSession> session;
    // Declared after session, so it would be destroyed first. TearDown resets the session before
    // either member goes, which keeps the store alive for as long as the worker may write to it.
    cSampleStore store;
};

// Runs two whole captures on one session, first with a shared list and then with two. The second
// pass also shows that the data-lost count, the start stamps and the stop mark begin afresh. What
// the second capture leaves behind, three records and their statistics, feeds the settings,
// loading and range checks after the loop.
TEST_F(PACaptureSessionTest, RecordsComeInThroughTheWorkerAndStatisticsGoOut) {
    struct Case {
        const char* name;
        bool shared;
    } cases[] = {{"one report table, one list", true}, {"two report tables, two lists", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->shareLists(c.shared);
        EXPECT_EQ(session->listsShared(), c.shared);
        {
            QMutexLocker lock(session->listMutex());
            session->recordList(0)->clear();
        }
        sessionFake.chunks = 0;
        // The fake adds to its statistics, so they go back to zero for each pass; otherwise the
        // second capture would end with a count over the first one's record indexes.
        sessionFake.stats[0] = {statItem(1, 0, "Frames", 1, 0, -1)};
        QList<int> stamped;
        QList<QDateTime> stamps;
        QList<quint64> running, cleared, finished;
        QObject::connect(session.get(), &PACaptureSession::captureStartTimeSet, session.get(),
                         [&](int report, const QDateTime& t) {
                             stamped << report;
                             stamps << t;
                         });
        // A direct connection runs the lambda at the moment of the signal, so isRunning() is
        // checked while the state is just set. A queued call could come after the capture has
        // ended and see false.
        QObject::connect(
            session.get(), &PACaptureSession::workerRunning, session.get(),
            [&](quint64 g) {
                running << g;
                EXPECT_TRUE(session->isRunning());
            },
            Qt::DirectConnection);
        // Checked directly for the same reason: the running state must already be down when the
        // signal goes out.
        QObject::connect(
            session.get(), &PACaptureSession::workerRunningCleared, session.get(),
            [&](quint64 g) {
                cleared << g;
                EXPECT_FALSE(session->isRunning());
            },
            Qt::DirectConnection);
        QObject::connect(session.get(), &PACaptureSession::workerFinished, session.get(),
                         [&](quint64 g) { finished << g; });

        // The order is prepare, set outputs, start. The returned generation is the number that
        // every report of this worker must carry, and the three lists below are compared with it.
        const quint64 generation = session->prepareWorker(slot, 1234);
        EXPECT_TRUE(session->hasWorker());
        EXPECT_FALSE(session->hasThreadStopped());
        EXPECT_EQ(session->recordLimit(), 1234);
        // The store is what makes the worker attach its outputs. Without it sessionFake.main would
        // still be null on the first pass and the fake would ignore each chunk.
        session->setWorkerOutputs(&store, nullptr, true);
        session->startWorker();
        ASSERT_TRUE(
            waitUntil(session.get(), [&] { return !session->isThreadAlive() && !finished.isEmpty(); }));
        // The lambdas refer to lists local to this pass. Left connected, they would write to
        // destroyed objects during the next capture.
        QObject::disconnect(session.get(), nullptr, session.get(), nullptr);

        EXPECT_EQ(running, QList<quint64>{generation});
        EXPECT_EQ(cleared, QList<quint64>{generation});
        EXPECT_EQ(finished, QList<quint64>{generation});
        EXPECT_FALSE(session->isRunning());
        EXPECT_FALSE(session->hasWorker());
        EXPECT_TRUE(session->hasThreadStopped());
        // The second pass expects 3 as well, not 6, so the count does not add up over captures.
        EXPECT_EQ(session->dataLostCount(), 3);
        EXPECT_TRUE(session->startTime().isValid());
        EXPECT_LE(session->startTime(), session->endTime());
        // One start stamp is sent per report, in the order 0 then 1, and both carry the same time
        // even when the lists are shared.
        ASSERT_EQ(stamped, QList<int>({0, 1}));
        EXPECT_EQ(stamps[0], stamps[1]);

        // Two whole chunks and the words in flight at the stop.
        ASSERT_EQ(sessionFake.chunks, 3);
        EXPECT_EQ(sessionFake.main, session->recordList(0));
        EXPECT_EQ(sessionFake.secondary, session->recordList(1));
        EXPECT_EQ(session->recordCount(0), 3u);
        EXPECT_EQ(session->recordCount(1), 3u);
        // In the shared case report 1 reads the main list, whose only copy was appended with
        // report 0. With two lists it reads the copy appended after report was set to 1.
        EXPECT_EQ(session->recordList(1)->at(2)->report, c.shared ? 0 : 1);
        const PAReportRecord* first = session->recordList(0)->at(0);
        // The first chunk gives 1 * 1000 as its time. It holds 2048 words of four bytes, hence
        // 8192.
        EXPECT_EQ(first->timestamp, 1000u);
        EXPECT_EQ(first->cells.value(0).toULongLong(), 0x80000000u);
        EXPECT_EQ(first->cells.value(1).toULongLong(), 8192u);

        ASSERT_NE(session->statList(0), nullptr);
        EXPECT_EQ(session->statList(0)->at(0).count, 3);
        EXPECT_EQ(session->statList(2), nullptr);
        if (c.shared) {
            QMutexLocker lock(session->listMutex());
            session->recordList(1)->clear();
        } else {
            // Going back to sharing makes report 1 use the list of report 0. The three records
            // there are kept for the range checks below.
            session->shareLists(true); // the own list goes
            EXPECT_EQ(session->recordList(1), session->recordList(0));
        }
    }

    // The statistics go into the protocol's settings entry and come back.
    auto* settings = new PAProtocolSettings(session->instance(), 1);
    settings->setCode(0, 0x7002);
    session->setSettings(settings);
    session->ensureSettings(); // keeps the store it has
    EXPECT_EQ(session->settings(), settings);
    // The blob the instance runs with goes into the protocol's entry.
    session->storeCurrentParamBlob(0x7002);
    ASSERT_EQ(settings->paramSize(0x7002), int(sizeof(PAParamHeader)));
    // The blob is compared whole, so a field dropped or changed on the way into the entry would
    // show.
    EXPECT_EQ(0, std::memcmp(settings->paramBlob(0x7002), &sessionFake.header, sizeof(PAParamHeader)));
    session->storeCurrentParamBlob(0x7003); // not the instance's protocol
    EXPECT_EQ(settings->paramSize(0x7003), 0);
    session->storeStatistics(0x7002);
    // The live statistics are emptied after storing, so the count of 3 and the three record
    // indexes found below can only come from the settings entry.
    freeStatItemList(&sessionFake.stats[0]);
    sessionFake.stats[0] = {statItem(1, 0, "Frames", 1, 0, -1)};
    session->restoreStatistics(0x7002);
    EXPECT_EQ(session->statList(0)->at(0).count, 3);
    EXPECT_EQ(session->statList(0)->at(0).records.size(), 3);

    // Statistics read from a file take the decoder's place, both lists.
    QList<PTC_STAT> loaded[2] = {{statItem(7, 0, "Loaded", 7, 9, 90)}, {statItem(8, 0, "Second", 8, 1, -1)}};
    session->loadStatistics(loaded, 2);
    EXPECT_EQ(session->instance()->statLoaded, 1);
    ASSERT_EQ(session->statList(0)->size(), 1);
    EXPECT_EQ(session->statList(0)->at(0).count, 9);
    EXPECT_STREQ(session->statList(1)->at(0).caption, "Second");
    // Brings back the stored item with record indexes 0, 1 and 2 in place of the loaded lists; the
    // range checks need those indexes.
    session->restoreStatistics(0x7002);

    // Over records 2..3 the item counts two of them.
    QList<PTC_STAT>* range = session->statisticsInRange(0, 2, 3);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->at(0).count, 2);
    // An item without a byte total keeps its -1 instead of getting a sum.
    EXPECT_EQ(range->at(0).bytes, -1);
    pastat::freeStatList(range);
    // A range whose end lies before its start gives null, unlike a range past the last record,
    // which gives a list with zero counts.
    EXPECT_EQ(session->statisticsInRange(0, 3, 2), nullptr);
    // Past the records the items stay, counting none.
    QList<PTC_STAT>* outside = session->statisticsInRange(0, 10, 20);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->at(0).count, 0);
    pastat::freeStatList(outside);
}

// The worker is prepared, told to stop and given up before its thread starts. The thread still
// runs to its end, and its reports meet a session that no longer counts it as current.
TEST_F(PACaptureSessionTest, AWorkerGivenUpOnChangesNothingAndAStopBeforeItRunsHolds) {
    QList<quint64> running, finished;
    QObject::connect(
        session.get(), &PACaptureSession::workerRunning, session.get(), [&](quint64 g) { running << g; },
        Qt::DirectConnection);
    QObject::connect(session.get(), &PACaptureSession::workerFinished, session.get(),
                     [&](quint64 g) { finished << g; });
    const quint64 generation = session->prepareWorker(slot, PACaptureSession::kNoRecordLimit);
    session->setWorkerOutputs(&store, nullptr, true);
    // A stop asked for before the start is kept by the worker.
    EXPECT_TRUE(session->requestWorkerStop());
    // Giving up takes away the session's current worker but does not undo the prepared thread.
    // That is why the stop request just before returns true, the one after it false, and
    // startWorker still has something to run.
    session->giveUpWorker();
    EXPECT_FALSE(session->isCurrent(generation));
    EXPECT_FALSE(session->hasWorker());
    EXPECT_FALSE(session->requestWorkerStop());
    session->startWorker();
    ASSERT_TRUE(waitUntil(session.get(), [&] { return !session->isThreadAlive() && !finished.isEmpty(); }));
    // Its reports carry the old generation: no running state, no stop mark.
    EXPECT_TRUE(running.isEmpty());
    // The finish is still passed on with its old number, so a listener can tell it apart by
    // isCurrent.
    EXPECT_EQ(finished, QList<quint64>{generation});
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(session->hasThreadStopped());
    EXPECT_EQ(session->recordCount(0), 0u);
}

TEST_F(PACaptureSessionTest, ListsSharedOrOwnAndRecordsAppendedBetweenCaptures) {
    PAReportRecord r;
    r.kind = PAReportRecord::kKindInfo;
    // The missing time is what marks this row as one of the window's own; moveInfoTexts goes by it
    // further down.
    r.timestamp = PAReportRecord::kNoTime;
    r.cells.setText(2, QStringLiteral("*** Capture Started"));
    session->appendRecord(1, r); // shared: lands in the one list
    EXPECT_EQ(session->recordCount(0), 1u);
    EXPECT_EQ(session->recordSource(1)->recordList(), session->recordList(0));
    // The new list for report 1 starts empty. The record already appended through report 1 stays
    // in the list of report 0.
    session->shareLists(false);
    ASSERT_NE(session->recordList(1), session->recordList(0));
    EXPECT_EQ(session->recordCount(1), 0u);
    session->appendRecord(1, r);
    session->shareLists(false); // kept while not shared
    EXPECT_EQ(session->recordCount(1), 1u);
    EXPECT_EQ(session->recordList(1)->at(0)->cells.value(2).toString(),
              QStringLiteral("*** Capture Started"));
    EXPECT_EQ(session->recordSource(1)->recordList(), session->recordList(1));
    // Both record sources use the session's one mutex, even with separate lists, so a single lock
    // covers both reports.
    EXPECT_EQ(session->recordSource(1)->listMutex(), session->listMutex());
    EXPECT_EQ(session->recordSource(0)->protocolInstance(), session->instance());
    EXPECT_EQ(session->recordSource(1)->report(), 1);
    EXPECT_EQ(session->recordCount(0), 1u);

    // A new layout moves the window's own rows' text; a timed row keeps its cells.
    PAReportRecord timed = r;
    // Only the time differs; the kind is still kKindInfo. The row staying put therefore shows that
    // the time decides, not the kind.
    timed.timestamp = 5;
    session->appendRecord(0, timed);
    session->moveInfoTexts(2, 4);
    const PAReportRecord* own = session->recordList(0)->at(0);
    EXPECT_TRUE(own->cells.isNull(2));
    EXPECT_EQ(own->cells.value(4).toString(), QStringLiteral("*** Capture Started"));
    EXPECT_EQ(session->recordList(0)->at(1)->cells.value(2).toString(),
              QStringLiteral("*** Capture Started"));
    // kCellCount is one past the last cell index. The call must leave the text in cell 4, not
    // clear it and then find no place for it.
    session->moveInfoTexts(4, PAReportRecord::kCellCount); // out of range: nothing moves
    EXPECT_EQ(own->cells.value(4).toString(), QStringLiteral("*** Capture Started"));
}

TEST(PACaptureSessionStatistics, StatisticsFileIsTheCsvLinesByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The three items cover the line forms. The second value decides the indent: 2 writes the
    // caption first, 0 puts a field with one space before it. A byte total of -1 leaves the last
    // field out. A caption with a comma or a leading space is quoted, as with "Read, short" and "
    // Write".
    QList<PTC_STAT> list = {statItem(1, 2, "Frames", 1, 5, 40), statItem(2, 0, "Read, short", 2, 3, -1),
                            statItem(3, 0, " Write", 3, 2, 16)};
    const QString name = dir.filePath(QStringLiteral("stat.csv"));
    QString why;
    ASSERT_TRUE(PACaptureSession::saveStatistics(name, &list, &why)) << why.toStdString();
    QFile f(name);
    // Opened without text mode, so the \r\n line ends reach the comparison unchanged.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Frames,5,40\r\n ,\"Read, short\",3\r\n ,\" Write\",2,16\r\n"));
    // A folder that is not there: a failure with its reason, no file.
    EXPECT_FALSE(
        PACaptureSession::saveStatistics(dir.filePath(QStringLiteral("none/stat.csv")), &list, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none/stat.csv"))));
}

TEST(PACaptureSessionOptions, RecordLimitAndOptionsFromTheSettingsBlob) {
    PACaptureSession session;
    // No settings store: the defaults.
    const PACaptureOptions none = session.captureOptions(100);
    EXPECT_FALSE(none.repetitive);
    // The limit is off by default, which gives kNoRecordLimit and not the largest limit,
    // kMaxRecordLimit.
    EXPECT_EQ(none.recordLimit(), PACaptureSession::kNoRecordLimit);
    struct Case {
        int mode, value, limit;
    } cases[] = {{1, 0, PACaptureSession::kMaxRecordLimit},
                 {2, 0, 10000},
                 {0, 77, 77},
                 {0, 0, 1},
                 {3, PACaptureSession::kMaxRecordLimit + 5, PACaptureSession::kMaxRecordLimit}};
    for (const Case& c : cases) {
        PACaptureOptions o;
        // Without this switch the mode and value would have no say and each row would give
        // kNoRecordLimit.
        o.recordLimitOn = true;
        o.recordLimitMode = c.mode;
        o.recordLimitValue = c.value;
        EXPECT_EQ(o.recordLimit(), c.limit) << c.mode << " " << c.value;
    }
}

} // namespace
