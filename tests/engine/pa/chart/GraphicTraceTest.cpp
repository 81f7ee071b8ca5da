// The chart's series store: file blocks, summaries, range queries, drawing,
// the trace record and an appender racing the GUI-thread readers.
#include "engine/pa/chart/GraphicTrace.h"

#include "engine/foundation/vQDataStream.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Store files go to the fixture's own temporary folder.
using GraphicTraceTest = EnvFixture;

// Points per stored block. The tests below tie it to 65,536 bytes at 16 bytes a point, which makes
// 4,096.
constexpr int kB = GraphicTrace::kBlockPoints;

// Stands in for a painter and keeps the vertices in call order. Start points go into pts as well,
// so pts.front() is the moveTo, and moves tells how many separate lines were begun.
struct Recorder : GraphicPainter {
    std::vector<QPoint> pts;
    int moves = 0;
    void moveTo(int x, int y) override {
        ++moves;
        pts.emplace_back(x, y);
    }
    void lineTo(int x, int y) override { pts.emplace_back(x, y); }
};

// Times 10 ps apart, with `gapAfter` (a point index) followed by a 100 ns jump.
std::vector<GraphicPoint> makePoints(int n, int gapAfter = -1) {
    std::vector<GraphicPoint> v;
    for (int i = 0; i < n; ++i) {
        // The jump applies to the points after gapAfter, not to that point itself. With gapAfter
        // 4095, point 4095 stays at 40950 and point 4096 moves from 40960 to 140960.
        const quint64 t = quint64(i) * 10 + (gapAfter >= 0 && i > gapAfter ? 100000 : 0);
        // 37 and 101 share no factor, so the values run through all whole numbers from -50 to 50
        // every 101 points. Tests can therefore plant a spike outside that range and know it is
        // the extreme.
        v.push_back({t, double((i * 37) % 101) - 50.0});
    }
    return v;
}

void fill(GraphicTrace& t, const std::vector<GraphicPoint>& v) {
    for (const GraphicPoint& p : v)
        t.append(p);
}

// Reads the whole store file. The fallback text is 10 bytes long, so an unreadable file cannot
// pass as an empty one or as whole blocks in the size checks.
QByteArray storeBytes(const GraphicTrace& t) {
    QFile f(t.storePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
}

} // namespace

// An empty trace reports its maximum below its minimum, so the first real value replaces both.
// Callers have to expect this inverted pair, from lastPeriodRange too.
TEST_F(GraphicTraceTest, StartsEmptyWithInvertedExtremes) {
    GraphicTrace t("PWM #1");
    EXPECT_EQ(t.name(), "PWM #1");
    EXPECT_EQ(t.total(), 0u);
    EXPECT_FALSE(t.hasData());
    EXPECT_EQ(t.maximum(), -1e20);
    EXPECT_EQ(t.minimum(), 1e20);
    const GraphicValueRange r = t.lastPeriodRange(1000);
    EXPECT_EQ(r.maximum, -1e20);
    EXPECT_EQ(r.minimum, 1e20);
    EXPECT_TRUE(t.storeInFile());
    EXPECT_TRUE(QFileInfo(t.storePath()).isFile());
    // The mask limits the check to group read and to read and write for others; the remaining
    // permission bits are left open.
    EXPECT_EQ(QFileInfo(t.storePath()).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(GraphicTraceTest, StoreFileIsRemovedWithTheTrace) {
    QString path;
    {
        GraphicTrace t("x");
        // One point more than a block, so the file has content when the trace goes away.
        fill(t, makePoints(kB + 1));
        // The path is copied out because the trace no longer exists when the removal is checked.
        path = t.storePath();
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path));
}

// The first stored block, byte for byte, against a hand-written point.
TEST_F(GraphicTraceTest, StoreBlockBytesAreLittleEndianPoints) {
    GraphicTrace t("x");
    // Eight different bytes make the byte order of the time visible: stored little-endian it
    // starts with 08. The value 1.5 is 0x3ff8 followed by zeros, so it ends in f8 3f.
    t.append({0x0102030405060708ull, 1.5});
    for (int i = 1; i < kB; ++i)
        t.append({0x0102030405060708ull + quint64(i), -2.0});
    const QByteArray bytes = storeBytes(t);
    ASSERT_EQ(bytes.size(), 65536);
    EXPECT_EQ(bytes.left(32), sxatest::hexBytes("08 07 06 05 04 03 02 01  00 00 00 00 00 00 f8 3f"
                                                "09 07 06 05 04 03 02 01  00 00 00 00 00 00 00 c0"));
    // The last point has index 4095, so its time ends in 0x0708 + 0x0fff = 0x1707, stored as 07
    // 17.
    EXPECT_EQ(bytes.right(16), sxatest::hexBytes("07 17 06 05 04 03 02 01  00 00 00 00 00 00 00 c0"));
}

TEST_F(GraphicTraceTest, BlockBoundaries) {
    struct Case {
        int points;
        int blocks;
        int buffered;
    };
    // One point short of a block, exactly one, one over, and several with a rest. A block is
    // stored as soon as it is full: at kB points there is one block and the buffer is empty.
    const Case cases[] = {{kB - 1, 0, kB - 1}, {kB, 1, 0}, {kB + 1, 1, 1}, {3 * kB + 7, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        GraphicTrace t("x");
        const auto v = makePoints(c.points);
        fill(t, v);
        EXPECT_EQ(t.total(), quint64(c.points));
        EXPECT_EQ(t.bufferedCount(), c.buffered);
        EXPECT_EQ(storeBytes(t).size(), c.blocks * 65536);
        const auto s = t.summaries();
        // The number of summaries is asserted because the loop below indexes them.
        ASSERT_EQ(s.size(), c.blocks);
        for (int k = 0; k < c.blocks; ++k) {
            // Block k covers the points from k * kB up to, but not including, (k + 1) * kB.
            const auto from = v.begin() + k * kB, to = from + kB;
            EXPECT_EQ(s[k].firstTime, from->time);
            EXPECT_EQ(s[k].lastTime, (to - 1)->time);
            EXPECT_EQ(s[k].lastValue, (to - 1)->value);
            EXPECT_EQ(s[k].maximum,
                      std::max_element(from, to, [](auto& a, auto& b) { return a.value < b.value; })->value);
            EXPECT_EQ(s[k].minimum,
                      std::min_element(from, to, [](auto& a, auto& b) { return a.value < b.value; })->value);
        }
        // The ends have to be right wherever the points are: with kB - 1 points they are all
        // buffered, with kB none is.
        EXPECT_EQ(t.firstTime(), v.front().time);
        EXPECT_EQ(t.lastTime(), v.back().time);
    }
}

// Range queries against a plain scan of the same points, across the buffer,
// partial and whole stored blocks.
TEST_F(GraphicTraceTest, RangeQueries) {
    // 12,388 points: three stored blocks and 100 points in the buffer.
    const int n = 3 * kB + 100;
    const auto v = makePoints(n);
    // A spike deep in block 1 that only a summary or a read can see.
    auto w = v;
    // The high spike is at index 4101 in a stored block, the low one below at index 12338 in the
    // buffer, so both sources have to contribute to a long range.
    w[kB + 5].value = 1000;
    w[n - 50].value = -1000;
    GraphicTrace t("x");
    fill(t, w);

    // The reference result: a plain scan from an index to the end, starting from the same inverted
    // extremes as the trace.
    auto scan = [&](int from) {
        double mx = -1e20, mn = 1e20;
        for (int i = from; i < n; ++i) {
            mx = std::max(mx, w[i].value);
            mn = std::min(mn, w[i].value);
        }
        return std::make_pair(mx, mn);
    };
    // The counts sit on the edges. 100 takes exactly the buffer and 101 one stored point more. n -
    // kB - 5 starts on the high spike at index 4101, while n - kB - 6 starts one point later and
    // must not report it.
    for (quint64 k : {quint64(1), quint64(50), quint64(100), quint64(101), quint64(kB), quint64(2 * kB + 200),
                      quint64(n - kB - 6), quint64(n - kB - 5), quint64(n)}) {
        SCOPED_TRACE(k);
        const GraphicPointsRange r = t.lastPointsRange(k);
        const auto e = scan(n - int(k));
        EXPECT_EQ(r.lastTime, w.back().time);
        EXPECT_EQ(r.firstTime, w[n - int(k)].time);
        EXPECT_EQ(r.maximum, e.first);
        EXPECT_EQ(r.minimum, e.second);
    }
    // Asking for more points than exist is allowed: the range covers them all and starts at 0.
    const GraphicPointsRange all = t.lastPointsRange(quint64(n) + 1);
    EXPECT_EQ(all.firstTime, 0u);
    EXPECT_EQ(all.maximum, 1000);
    EXPECT_EQ(all.minimum, -1000);

    // Period p covers the points from the first one at or before last - p.
    for (quint64 p : {quint64(0), quint64(5), quint64(10), quint64(490), quint64(1000), quint64(41000),
                      quint64((n - kB - 5) * 10), quint64((n - kB - 6) * 10), quint64((n - 1) * 10 - 1)}) {
        SCOPED_TRACE(p);
        const quint64 start = w.back().time - p;
        // The walk needs no lower bound: point 0 has time 0 and p stays below the last time, so
        // the loop stops at index 0 at the latest.
        int from = n - 1;
        while (w[from].time > start)
            --from;
        const auto e = scan(from);
        const GraphicValueRange r = t.lastPeriodRange(p);
        EXPECT_EQ(r.maximum, e.first);
        EXPECT_EQ(r.minimum, e.second);
    }
    // A period longer than the recording. The times are unsigned, so last - p would wrap to a huge
    // start time; the result still has to cover every point.
    const GraphicValueRange longer = t.lastPeriodRange(quint64(n) * 10);
    EXPECT_EQ(longer.maximum, 1000);
    EXPECT_EQ(longer.minimum, -1000);
}

TEST_F(GraphicTraceTest, ViewRange) {
    GraphicTrace t("x");
    // Equal y limits are widened by 1 on each side, so 5 and 5 become 4 and 6. An empty or
    // reversed x range is refused instead.
    EXPECT_TRUE(t.setViewRange(0, 10, 5, 5));
    EXPECT_EQ(t.viewMin(), 4);
    EXPECT_EQ(t.viewMax(), 6);
    EXPECT_FALSE(t.setViewRange(7, 7, 0, 1));
    EXPECT_FALSE(t.setViewRange(8, 7, 0, 1));
}

// Two sparse points: each is a column of its own, four vertices per column.
TEST_F(GraphicTraceTest, DrawSparsePointsColumnByColumn) {
    GraphicTrace t("x");
    t.append({10, 10});
    t.append({20, 20});
    // 100 units on 100 pixels in both directions make one pixel per unit. y counts downwards, so
    // the value 10 lands at 100 - 10 = 90.
    ASSERT_TRUE(t.setViewRange(0, 100, 0, 100));
    Recorder r;
    EXPECT_TRUE(t.draw(r, 0, 0, 100, 100));
    // One moveTo and twelve lineTo calls: nine vertices at the first point, then four at the
    // second. Repeated vertices count, so merging equal neighbours in draw() changes this result.
    const std::vector<QPoint> want = {{10, 90}, {10, 90}, {10, 90}, {10, 90}, {10, 90}, {10, 90}, {10, 90},
                                      {10, 90}, {10, 90}, {20, 80}, {20, 80}, {20, 80}, {20, 80}};
    EXPECT_EQ(r.moves, 1);
    EXPECT_EQ(r.pts, want);

    // The point before the window is the start point, at a negative x.
    ASSERT_TRUE(t.setViewRange(15, 115, 0, 100));
    Recorder before;
    t.draw(before, 0, 0, 100, 100);
    ASSERT_FALSE(before.pts.empty());
    // The point at time 10 lies 5 before the window start, hence x = -5. The line enters from the
    // left edge instead of beginning at the first point inside.
    EXPECT_EQ(before.pts.front(), QPoint(-5, 90));
}

TEST_F(GraphicTraceTest, DrawWindows) {
    // Block 0 ends at 40950 ps, block 1 starts at 140960 ps.
    const auto v = makePoints(3 * kB + 10, kB - 1);
    GraphicTrace t("x");
    fill(t, v);

    struct Case {
        const char* what;
        quint64 xStart, xEnd;
        int firstX;    // x of the moveTo; INT_MIN: nothing drawn
        int mustHaveX; // a vertex x the line has to reach
    };
    // 1000 px wide: x = (t - xStart) * 1000 / (xEnd - xStart).
    const Case cases[] = {
        {"starts between block 0 and 1", 90950, 190950, 500, 500},
        {"ends inside block 0: reaches the point after the end", 0, 5000, 0, 1002},
        {"starts inside block 1 between points", 140965, 240965, 0, 1},
        {"lies after all points", 1000000000, 1000001000, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(t.setViewRange(c.xStart, c.xEnd, -60, 60));
        Recorder r;
        EXPECT_TRUE(t.draw(r, 0, 0, 1000, 120));
        // Without points in reach draw() still succeeds but makes no call, so there is no front()
        // to look at.
        if (c.firstX == INT_MIN) {
            EXPECT_TRUE(r.pts.empty());
            continue;
        }
        ASSERT_FALSE(r.pts.empty());
        EXPECT_EQ(r.moves, 1);
        EXPECT_EQ(r.pts.front().x(), c.firstX);
        int minX = INT_MAX;
        for (const QPoint& p : r.pts)
            minX = std::min(minX, p.x());
        // No vertex may lie left of the start point.
        EXPECT_EQ(minX, c.firstX);
        EXPECT_TRUE(
            std::any_of(r.pts.begin(), r.pts.end(), [&](const QPoint& p) { return p.x() == c.mustHaveX; }));
    }
}

// A window over many blocks, few pixels wide: short path, the extremes kept.
TEST_F(GraphicTraceTest, DrawDenseWindowKeepsExtremesInFewVertices) {
    // 81,920 points on 10 pixels are 8,192 per pixel, the points of two whole blocks in each
    // column.
    auto v = makePoints(20 * kB);
    // Both spikes lie inside their blocks, away from the first and last point, and outside the
    // usual -50 to 50. Drawing only block ends would lose them.
    v[7 * kB + 123].value = 59;
    v[13 * kB + 7].value = -59;
    GraphicTrace t("x");
    fill(t, v);
    ASSERT_TRUE(t.setViewRange(0, v.back().time, -60, 60));
    Recorder r;
    t.draw(r, 0, 0, 10, 120);
    // The vertex count has to follow the width in pixels, not the number of points.
    EXPECT_LT(r.pts.size(), 200u);
    auto hasY = [&](int y) {
        return std::any_of(r.pts.begin(), r.pts.end(), [&](auto& p) { return p.y() == y; });
    };
    EXPECT_TRUE(hasY(1));   // 59 -> 60 + 0.5 - 59
    EXPECT_TRUE(hasY(119)); // -59
}

// The trace record is a 64-byte name, an 8-byte count and 16 bytes a point, here 104 bytes. The
// numbers are little-endian: the time 0x0200 is stored as 00 02, and -1.0 ends in f0 bf.
TEST_F(GraphicTraceTest, RecordBytes) {
    GraphicTrace t("PWM #1");
    t.append({0x10, 0.5});
    t.append({0x0200, -1.0});
    QByteArray out;
    {
        vQDataStream s(&out, QIODevice::WriteOnly);
        EXPECT_TRUE(t.save(s));
    }
    QByteArray want = QByteArray("PWM #1").leftJustified(64, '\0');
    want += sxatest::hexBytes("02 00 00 00 00 00 00 00"
                              "10 00 00 00 00 00 00 00  00 00 00 00 00 00 e0 3f"
                              "00 02 00 00 00 00 00 00  00 00 00 00 00 00 f0 bf");
    EXPECT_EQ(out.toHex(), want.toHex());
}

TEST_F(GraphicTraceTest, RecordRoundTrip) {
    const auto v = makePoints(2 * kB + 4);
    // 63 characters fit; the 64th is cut for the terminating NUL.
    const QString longName = QString(62, QChar('n')) + QChar(0xe9) + QStringLiteral("xyz");
    // The long name has 66 characters with a non-ASCII one as the 63rd. It comes back whole after
    // the cut, so it takes a single byte in the record; in UTF-8 it would need two and no longer
    // fit.
    for (const QString& name : {QStringLiteral("PWM #3"), longName}) {
        SCOPED_TRACE(name.toStdString());
        GraphicTrace a(name);
        fill(a, v);
        QByteArray bytes;
        {
            vQDataStream s(&bytes, QIODevice::WriteOnly);
            ASSERT_TRUE(a.save(s));
        }
        EXPECT_EQ(bytes.size(), 72 + int(v.size()) * 16);
        // The name given here is replaced by the one in the record.
        GraphicTrace b("TMP");
        vQDataStream in(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(b.load(in));
        EXPECT_EQ(b.name(), name.left(63));
        EXPECT_EQ(b.total(), a.total());
        EXPECT_EQ(b.firstTime(), a.firstTime());
        EXPECT_EQ(b.lastTime(), a.lastTime());
        EXPECT_EQ(b.maximum(), a.maximum());
        EXPECT_EQ(b.minimum(), a.minimum());
        // Loading splits the points into the same blocks as appending did: two stored and 4 left
        // in the buffer.
        EXPECT_EQ(b.bufferedCount(), 4);
        const auto sa = a.summaries(), sb = b.summaries();
        ASSERT_EQ(sa.size(), sb.size());
        for (int k = 0; k < sa.size(); ++k)
            EXPECT_EQ(std::memcmp(&sa[k], &sb[k], sizeof(GraphicBlockSummary)), 0);
        EXPECT_EQ(storeBytes(b), storeBytes(a));
        // Saving the loaded trace has to give the same bytes again, which also shows that the cut
        // name is stable.
        QByteArray again;
        {
            vQDataStream s(&again, QIODevice::WriteOnly);
            b.save(s);
        }
        EXPECT_EQ(again, bytes);
    }
}

TEST_F(GraphicTraceTest, MalformedRecords) {
    // Copies the count and the points straight from memory. This matches the record only on a
    // little-endian machine and while GraphicPoint is exactly a time followed by a value, 16 bytes
    // in all.
    auto record = [](quint64 n, const std::vector<GraphicPoint>& pts) {
        QByteArray b = QByteArray("S").leftJustified(64, '\0');
        b += QByteArray(reinterpret_cast<const char*>(&n), 8);
        b += QByteArray(reinterpret_cast<const char*>(pts.data()), int(pts.size() * sizeof(GraphicPoint)));
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        quint64 keptPoints;
    };
    // A count the data cannot satisfy, 5 announced with 2 present, is refused before any point is
    // kept. Times are checked point by point, so with 5, 6, 4 the first two stay in the trace
    // although load() fails. A caller must not take a failed load for an empty trace.
    const Case cases[] = {
        {"short header", QByteArray(40, 'a'), 0},
        {"fewer points than announced", record(5, {{1, 1}, {2, 2}}), 0},
        {"huge announced count", record(~0ull, {{1, 1}}), 0},
        {"time going backwards", record(3, {{5, 1}, {6, 2}, {4, 3}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        GraphicTrace t("TMP");
        vQDataStream in(&bytes, QIODevice::ReadOnly);
        EXPECT_FALSE(t.load(in));
        EXPECT_EQ(t.total(), c.keptPoints);
    }
}

// Without a usable temporary folder the series keeps its blocks in memory
// and the user is told once.
TEST_F(GraphicTraceTest, NoStoreKeepsPointsInMemory) {
    // A file where the temporary folder should be.
    ASSERT_TRUE(QDir().mkpath(workDir));
    // A plain file with the folder's name keeps the folder from being created, so neither trace
    // below can open a store.
    QFile blocker(workDir + "Temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GraphicTrace a("a"), b("b");
    EXPECT_FALSE(a.storeInFile());
    EXPECT_FALSE(b.storeInFile());
    EXPECT_TRUE(sxatest::waitFor([&] { return !boxes.isEmpty(); }));
    // Gives a second message the chance to appear before the count is taken; two traces failed,
    // but one box is expected.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1);

    const auto v = makePoints(2 * kB + 3);
    fill(a, v);
    EXPECT_EQ(a.summaries().size(), 2);
    // Of 2 * kB + 3 points the last 2 * kB start at index 3, inside the first block, so that block
    // has to be readable from memory.
    EXPECT_EQ(a.lastPointsRange(2 * kB).firstTime, v[3].time);
    // A period of 20 ps spans the last three points, which are just the buffered ones.
    EXPECT_EQ(a.lastPeriodRange(20).maximum,
              std::max({v[2 * kB].value, v[2 * kB + 1].value, v[2 * kB + 2].value}));
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        EXPECT_TRUE(a.save(s));
    }
    EXPECT_EQ(bytes.size(), 72 + int(v.size()) * 16);
    vQDataStream in(&bytes, QIODevice::ReadOnly);
    // b has no store file either, so loading has to fill blocks in memory as well.
    ASSERT_TRUE(b.load(in));
    EXPECT_EQ(b.total(), a.total());
    EXPECT_EQ(b.lastPointsRange(2 * kB + 3).firstTime, 0u);
    // The window covers only the start of block 0, so the drawn points come from a block in memory
    // and not from the buffer.
    ASSERT_TRUE(b.setViewRange(0, 100, -60, 60));
    Recorder r;
    b.draw(r, 0, 0, 100, 120);
    EXPECT_FALSE(r.pts.empty());
}

// The capture worker appends while the GUI thread paints and asks for ranges.
TEST_F(GraphicTraceTest, AppendingThreadAgainstPaints) {
    GraphicTrace t("x");
    // 163,857 points: 40 full blocks and 17 points left in the buffer.
    const int n = 40 * kB + 17;
    // Set after the last append. It is atomic because the loop below reads it while the feeder
    // runs.
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < n; ++i)
            t.append({quint64(i) * 10, double(i % 200) - 100});
        done = true;
    });
    int rounds = 0;
    // At least three rounds run even if the feeder finishes before the first one.
    while (!done || rounds < 3) {
        // Sampled first: the ranges below see at least this many points.
        const quint64 had = t.total();
        const quint64 last = t.lastTime();
        const GraphicPointsRange r = t.lastPointsRange(500);
        // With fewer points the range may still be the inverted pair of an empty trace. From 500
        // on, the limits follow from i % 200 - 100, which lies between -100 and 99.
        if (had >= 500) {
            EXPECT_LE(r.firstTime, r.lastTime);
            EXPECT_GE(r.minimum, -100);
            EXPECT_LE(r.maximum, 99);
        }
        const GraphicValueRange p = t.lastPeriodRange(100000);
        if (had > 0) {
            EXPECT_LE(p.minimum, p.maximum);
        }
        // The condition keeps the unsigned subtraction from wrapping while the recording is
        // shorter than the window. Ending at last + 1 keeps the range non-empty even when last is
        // 0.
        if (t.setViewRange(last > 200000 ? last - 200000 : 0, last + 1, -100, 100)) {
            Recorder rec;
            t.draw(rec, 0, 0, 400, 200);
            for (const QPoint& q : rec.pts) {
                // -100 maps to the bottom edge at 200 and 99 lies near the top, so a vertex
                // outside 0 to 200 would mean the painter saw a value that was never appended.
                ASSERT_GE(q.y(), 0);
                ASSERT_LE(q.y(), 200);
            }
        }
        ++rounds;
    }
    // The exact totals hold only once the feeder has ended, so the join has to come before the
    // checks.
    feeder.join();
    EXPECT_EQ(t.total(), quint64(n));
    EXPECT_EQ(t.summaries().size(), 40);
    EXPECT_EQ(storeBytes(t).size(), 40 * 65536);
}
