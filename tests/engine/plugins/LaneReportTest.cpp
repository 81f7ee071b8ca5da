// The report writer's lanes: rows of several decode lanes merged in time
// order, a lane that fills up, refused rows, the flush at the end, and the
// copies and queries around them.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paReportWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

class LaneReport : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
        ASSERT_TRUE(m_w.open(&m_ctx, 16, false));
        static const char* const names[] = {"Lane", "Data", nullptr};
        m_w.setColourPair(0, 0x000000, 0xFFFFFF);
        m_w.setColourPair(1, 0x0000FF, 0x000000);
        EXPECT_EQ(vqplugin::reportDeclareColumns(&m_w, names), 1);
    }
    // One row of a lane: admitted, its time and cells set, committed. The
    // rows the commit wrote, -1 when the lane was refused.
    int laneRow(int lane, int32_t* counter, int64_t time, const char* data, int colour = -1) {
        if (!m_w.admitRow(lane, counter, time))
            return -1;
        m_w.setRowTime(time);
        m_w.setLaneCell(0, std::to_string(lane).c_str());
        m_w.setLaneCell(1, data);
        if (colour >= 0)
            EXPECT_TRUE(m_w.setLaneColumnColour(1, colour));
        return m_w.commitRow();
    }
    std::string text() const {
        std::string all;
        for (const std::string& p : fakehost::reportPieces())
            all += p;
        return all;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    paReportWriter m_w;
};

// Hand-made: the rows as a host reads them, in time order whatever order the
// lanes gave them in. A row's colour pair 7 is none of the two defined, so a
// column keeps the pair it had.
const char kTwoLaneFixture[] = "||000000FFFFFF000000FFFFFF0000FF000000||Clock,Lane,Data\r\n"
                               "|@012345|@50,\"1\",\"x\"\r\n"
                               "|@012345|@100,\"0\",\"a\"\r\n"
                               "|@012345|@200,\"1\",\"y\"\r\n"
                               "|@012345|@250,\"1\",\"z\"\r\n"
                               "|@012345|@300,\"0\",\"b\"\r\n"
                               "|@012323|@400,\"0\",\"c\"\r\n"
                               "|@012323|@500,\"0\",\"d\"\r\n"
                               "|@012323|@700,\"0\",\"e\"\r\n";

TEST_F(LaneReport, TwoLanesMergeInTimeOrder) {
    const int32_t limits[2] = {100, 3};
    ASSERT_TRUE(m_w.initLanes(false, 2, limits));
    int32_t rows0 = 0, rows1 = 0;
    EXPECT_EQ(laneRow(0, &rows0, 100, "a"), 0); // lane 1 holds nothing yet
    EXPECT_EQ(laneRow(0, &rows0, 300, "b"), 0);
    EXPECT_EQ(laneRow(1, &rows1, 50, "x", 1), 1); // earlier than lane 0's first: written first
    EXPECT_EQ(laneRow(0, &rows0, 400, "c", 0), 0);
    EXPECT_EQ(m_w.pendingRows(0), 3);
    EXPECT_EQ(laneRow(1, &rows1, 200, "y"), 1); // writes lane 0's 100
    EXPECT_EQ(laneRow(1, &rows1, 250, "z"), 1); // writes its own 200
    // Lane 1 reaches its limit: refused, and marked done.
    EXPECT_EQ(laneRow(1, &rows1, 600, "w"), -1);
    EXPECT_EQ(m_w.refusedRows(), 1);
    EXPECT_EQ(m_w.laneLimit(1), -1);
    EXPECT_EQ(rows1, 3);
    // With lane 1 done, lane 0 takes rows past two pending; the fourth fills
    // it and its first row goes at once.
    EXPECT_EQ(laneRow(0, &rows0, 500, "d", 0), 1); // lane 1's 250
    EXPECT_EQ(m_w.refusedRows(), 0);
    EXPECT_EQ(laneRow(0, &rows0, 700, "e"), 1); // full lane: its 300
    EXPECT_EQ(m_w.pendingRows(0), 3);
    EXPECT_EQ(m_w.flushLanes(), 3);
    EXPECT_EQ(m_w.pendingRows(0), 0);
    EXPECT_EQ(m_w.flushLanes(), 0);
    EXPECT_EQ(text(), kTwoLaneFixture);
}

TEST_F(LaneReport, BusyLaneIsRefusedAndFinishFlushes) {
    ASSERT_TRUE(m_w.initLanes(false, 3, nullptr));
    int32_t counters[3] = {};
    EXPECT_EQ(laneRow(2, &counters[2], 10, "p"), 0);
    EXPECT_EQ(laneRow(2, &counters[2], 20, "q"), 0);
    // Two rows pending and its first not before the row asked for: refused.
    EXPECT_EQ(laneRow(2, &counters[2], 5, "r"), -1);
    EXPECT_EQ(m_w.refusedRows(), 1);
    EXPECT_EQ(counters[2], 2);
    const int32_t laneColours[2] = {1, 0};
    m_w.setLaneColours(0, laneColours); // lane 0's rows: pair 1 in the first column
    EXPECT_EQ(laneRow(0, &counters[0], 15, "s"), 0); // lane 1 still empty
    // A row begun but not committed is no row; a row without cells is none either.
    ASSERT_TRUE(m_w.admitRow(1, &counters[1], 30));
    EXPECT_EQ(m_w.commitRow(), 0);
    EXPECT_EQ(m_w.pendingRows(1), 0);
    char cell[8];
    m_w.setLaneCell(1, "t");
    ASSERT_TRUE(m_w.getCell(1, cell, sizeof cell));
    EXPECT_STREQ(cell, "t");
    EXPECT_FALSE(m_w.getCell(-1, cell, sizeof cell));
    EXPECT_TRUE(m_w.hasRoom());
    m_w.finish(); // the pending rows go out in time order
    const std::string all = text();
    EXPECT_EQ(all.substr(all.find("\r\n") + 2), "|@012323|@10,\"2\",\"p\"\r\n"
                                                "|@014523|@15,\"0\",\"s\"\r\n"
                                                "|@014523|@20,\"2\",\"q\"\r\n"
                                                "<end>"); // the callback's end of report
}

TEST_F(LaneReport, OrderedLanesHoldBackALaneAhead) {
    ASSERT_TRUE(m_w.initLanes(true, 3, nullptr));
    int32_t c[3] = {};
    m_w.setLaneTime(0, 100);
    m_w.setLaneTime(1, 40);
    m_w.setLaneTime(2, 70);
    EXPECT_FALSE(m_w.admitRowByTime(0, &c[0], nullptr)); // lane 1 is behind
    EXPECT_TRUE(m_w.admitRowByTime(1, &c[1], nullptr));
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(laneRow(0, &c[0], 400, "a"), 0);
    EXPECT_EQ(laneRow(1, &c[1], 120, "b"), 0);
    // Lane 0 asks again while lane 1 holds an earlier row: it waits.
    EXPECT_EQ(laneRow(0, &c[0], 500, "c"), -1);
    EXPECT_EQ(m_w.refusedRows(), 1);
    EXPECT_EQ(laneRow(1, &c[1], 130, "d"), 0); // the lane last admitted goes on
    EXPECT_EQ(laneRow(2, &c[2], 50, "e"), 1);  // every lane holds a row: the earliest goes
    EXPECT_EQ(m_w.flushLanes(), 3);
    const std::string all = text();
    EXPECT_EQ(all.substr(all.find("\r\n") + 2), "|@012323|@50,\"2\",\"e\"\r\n"
                                                "|@012323|@120,\"1\",\"b\"\r\n"
                                                "|@012323|@130,\"1\",\"d\"\r\n"
                                                "|@012323|@400,\"0\",\"a\"\r\n");
}

TEST_F(LaneReport, UnorderedByTimesAndTheOneLaneCalls) {
    // Unordered by the times given: the smallest, lanes at their limit passed over.
    const int32_t limits[2] = {1, 5};
    paReportWriter u;
    ASSERT_TRUE(u.initLanes(false, 2, limits));
    int32_t k0 = 0, k1 = 0;
    const int64_t times[2] = {10, 20};
    EXPECT_FALSE(u.admitRowByTime(1, &k1, times));
    EXPECT_TRUE(u.admitRowByTime(0, &k0, times));
    EXPECT_FALSE(u.admitRowByTime(0, &k0, times)); // at its limit

    // One lane: the lane calls are the ordinary writer's.
    paReportWriter one;
    fakehost::reportPieces().clear();
    ASSERT_TRUE(one.open(&m_ctx, 4, false));
    one.setColumnName(0, "Data");
    one.setColourPair(0, 0, 0xFFFFFF);
    one.writeHeader();
    ASSERT_TRUE(one.initLanes(false, 1, nullptr));
    EXPECT_EQ(one.laneCount(), 1);
    one.setRowTime(-3);
    EXPECT_TRUE(one.setLaneColumnColour(0, 0));
    EXPECT_FALSE(one.setLaneColumnColour(0, 1)); // no such pair
    EXPECT_TRUE(one.setLaneCell(0, "v"));
    EXPECT_EQ(one.commitRow(), 1);
    EXPECT_EQ(fakehost::reportPieces().back(), "|@0123|@-3,\"v\"\r\n");
}

TEST_F(LaneReport, CopyKeepsItsOwnSinkAndTakesTheLanes) {
    const int32_t limits[2] = {7, 8};
    ASSERT_TRUE(m_w.initLanes(false, 2, limits));
    int32_t c0 = 0;
    EXPECT_EQ(laneRow(0, &c0, 100, "kept"), 0);
    DecodeDataSetting other;
    int32_t abort = 0;
    fakehost::initContext(&other, &abort);
    std::string name = "TMPLANE_" + std::to_string(getpid());
    strcpy(other.reportName, name.c_str());
    paReportWriter copy;
    ASSERT_TRUE(copy.open(&other, 4, true)); // to a file
    ASSERT_TRUE(copy.copyFrom(m_w));
    EXPECT_EQ(copy.laneCount(), 2);
    EXPECT_EQ(copy.laneLimit(1), 8);
    EXPECT_EQ(copy.pendingRows(0), 1);
    EXPECT_EQ(copy.columnCount(), 2);
    EXPECT_TRUE(copy.hasRoom());
    fakehost::reportPieces().clear();
    EXPECT_EQ(copy.flushLanes(), 1);
    EXPECT_TRUE(fakehost::reportPieces().empty()); // into its own file, not the callback
    EXPECT_EQ(m_w.pendingRows(0), 1);              // the original keeps its row
    copy.finish();
    shm_unlink(("/" + name).c_str());
}

} // namespace
