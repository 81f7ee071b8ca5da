// The chart block of capture files: its bytes, its round trip and the blocks
// a reader has to refuse.
#include "engine/pa/chart/GraphicChartBlock.h"
#include "engine/pa/chart/GraphicTrace.h"

#include "engine/foundation/vQDataStream.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using GraphicChartBlockTest = EnvFixture;

// Builds a 128-byte view record that is zero apart from three fields: the mode at 0, the count 500
// at 8, both little-endian, and the unit text at 96. The replace swaps equal lengths, so the
// record stays 128 bytes as long as the unit fits in the 32 bytes left after offset 96.
QByteArray viewRecord(int mode, const char* yUnit) {
    QByteArray r(128, '\0');
    qToLittleEndian<qint32>(mode, r.data());
    qToLittleEndian<quint64>(500, r.data() + 8);
    r.replace(96, int(qstrlen(yUnit)), yUnit);
    return r;
}

// Builds a 28-byte line record. The red value fills both bytes of a 16-bit channel, so 0x10 is
// stored as 10 10. The width goes into the low byte of its field at 20 alone, which is enough for
// the small widths used here.
QByteArray lineRecord(quint8 red, int width) {
    QByteArray r(28, '\0');
    r[0] = 1;
    r[6] = char(red);
    r[7] = char(red);
    r[20] = char(width);
    return r;
}

// Serialises a chart into a byte array. It uses EXPECT_TRUE because the ASSERT macros need a
// function returning void; after a failed write the caller still gets whatever was written.
QByteArray written(qint32 mainMode, qint32 mainIndex, const QVector<QByteArray>& views,
                   const QVector<QVector<GraphicChartBlock::Line>>& lines) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    EXPECT_TRUE(GraphicChartBlock::write(s, mainMode, mainIndex, views, lines));
    return out;
}

} // namespace

// An empty chart still carries its full frame of 44 bytes: 16 of magic and version, tag 256 with
// four zero fields, tag 257 with no view behind it, and end tag 272. Tags are big-endian.
TEST_F(GraphicChartBlockTest, EmptyChartBytes) {
    const QByteArray out = written(0, 0, {}, {});
    EXPECT_EQ(out.toHex(), sxatest::hexBytes("00 00 00 00 29 99 32 75  00 00 00 00 00 00 01 00"
                                             "00 00 01 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                             "00 00 01 01  00 00 01 10")
                               .toHex());
}

// One view with two series of 4,100 and 0 points: line, series, line, series.
TEST_F(GraphicChartBlockTest, ViewWithTwoSeriesBytes) {
    GraphicTrace a("PWM #1"), b("PWM #2");
    // 4,100 points are one full stored block of 4,096 plus 4 still buffered, so the writer has to
    // join both sources in order.
    for (int i = 0; i < 4100; ++i)
        a.append({quint64(i), double(i)});
    const QByteArray la = lineRecord(0xff, 2), lb = lineRecord(0x10, 1);
    const QByteArray v = viewRecord(1, "%");
    const QByteArray out = written(1, 0, {v}, {{{la, &a}, {lb, &b}}});

    // The four header fields are little-endian, unlike the tags: main mode 1, main index 0, one
    // view, two series.
    QByteArray want = sxatest::hexBytes("00 00 00 00 29 99 32 75  00 00 00 00 00 00 01 00"
                                        "00 00 01 00  01 00 00 00  00 00 00 00  01 00 00 00  02 00 00 00"
                                        "00 00 01 01");
    want += v;
    // Each series is preceded by its line record under tag 259. The series itself follows under
    // tag 258 with a big-endian view index.
    want += sxatest::hexBytes("00 00 01 03") + la + sxatest::hexBytes("00 00 01 02  00 00 00 00");
    // The name is padded with NULs to 64 bytes, then the point count follows in 8 little-endian
    // bytes: 4,100 is 0x1004, hence 04 10.
    want += QByteArray("PWM #1").leftJustified(64, '\0') + sxatest::hexBytes("04 10 00 00 00 00 00 00");
    ASSERT_GE(out.size(), want.size());
    EXPECT_EQ(out.left(want.size()).toHex(), want.toHex());
    // The first point, then past all 4,100 points the second series.
    EXPECT_EQ(out.mid(want.size(), 16).toHex(), QByteArray(16, '\0').toHex());
    // A series without points still writes its line, name and a zero count, so the end tag follows
    // the count directly.
    QByteArray tail = sxatest::hexBytes("00 00 01 03") + lb + sxatest::hexBytes("00 00 01 02  00 00 00 00");
    tail += QByteArray("PWM #2").leftJustified(64, '\0') + QByteArray(8, '\0');
    tail += sxatest::hexBytes("00 00 01 10");
    // The total size proves that 4,100 * 16 = 65,600 bytes of points lie between the two compared
    // parts; of these just the first point is compared by value.
    EXPECT_EQ(out.size(), want.size() + 4100 * 16 + tail.size());
    EXPECT_EQ(out.right(tail.size()).toHex(), tail.toHex());
}

TEST_F(GraphicChartBlockTest, RoundTrip) {
    GraphicTrace a("PWM #1"), b("PWM #2"), c("PWM #3");
    // 5,000 points cross one block boundary. The factors 3 and 5 give the two series different
    // last times, so swapped series would show up.
    for (int i = 0; i < 5000; ++i) {
        a.append({quint64(i) * 3, double(i % 7)});
        c.append({quint64(i) * 5, -double(i % 11)});
    }
    const QVector<QByteArray> views = {viewRecord(0, "V"), viewRecord(2, "Hz")};
    const QVector<QByteArray> lines = {lineRecord(1, 1), lineRecord(2, 2), lineRecord(3, 3)};
    QByteArray out = written(1, 1, views, {{{lines[0], &a}, {lines[1], &b}}, {{lines[2], &c}}});
    // A record of a later version between records is skipped.
    out.insert(out.size() - 4, sxatest::hexBytes("00 00 01 50"));

    GraphicChartBlock block;
    vQDataStream in(&out, QIODevice::ReadOnly);
    ASSERT_TRUE(block.read(in)) << block.errorString().toStdString();
    EXPECT_EQ(block.mainMode(), 1);
    EXPECT_EQ(block.mainIndex(), 1);
    EXPECT_EQ(block.viewRecords(), views);
    // Line records come back as one flat list in file order, across the views, while series are
    // counted and taken per view.
    EXPECT_EQ(block.lineRecords(), lines);
    // These counts have to be asserted before s0 and s1 are indexed below.
    ASSERT_EQ(block.seriesCount(0), 2);
    ASSERT_EQ(block.seriesCount(1), 1);
    auto s0 = block.takeSeries(0), s1 = block.takeSeries(1);
    EXPECT_EQ(s0[0]->name(), "PWM #1");
    EXPECT_EQ(s0[0]->total(), 5000u);
    EXPECT_EQ(s0[0]->lastTime(), a.lastTime());
    EXPECT_EQ(s0[1]->name(), "PWM #2");
    EXPECT_EQ(s0[1]->total(), 0u);
    EXPECT_EQ(s1[0]->name(), "PWM #3");
    EXPECT_EQ(s1[0]->minimum(), -10);
}

TEST_F(GraphicChartBlockTest, MalformedBlocks) {
    GraphicTrace a("PWM #1");
    a.append({1, 1});
    a.append({2, 2});
    // The smallest block with one view, one line and one series. With two points it is 316 bytes
    // long: points from 280, end tag at 312. A change to any record size shifts the offsets used
    // below.
    const QByteArray good = written(0, 0, {viewRecord(0, "%")}, {{{lineRecord(1, 1), &a}}});
    // Offsets in the good block: header fields at 20, tag 257 at 36, the
    // series' view index at 204, its point count at 272.
    auto patched = [&](int at, const char* hex) {
        QByteArray b = good;
        const QByteArray p = sxatest::hexBytes(hex);
        // The patch replaces as many bytes as it inserts, so later offsets stay valid.
        b.replace(at, p.size(), p);
        return b;
    };
    const QByteArray header = sxatest::hexBytes("00 00 01 00") + QByteArray(16, '\0');
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each case breaks one rule. Counts are patched in their low byte, so 09 at 28 means nine
    // views; the view index at 204 is big-endian, so 00 00 00 01 names a second view where there
    // is one. Cutting 10 bytes ends the data at 306, inside the second point (296 to 311).
    const Case cases[] = {
        {"wrong magic", patched(7, "76")},
        {"wrong version", patched(14, "02")},
        {"nine views", patched(28, "09")},
        {"more series than views hold", patched(32, "09")},
        {"view index outside the views", patched(204, "00 00 00 01")},
        {"negative view index", patched(204, "ff ff ff ff")},
        {"more points than the block holds", patched(272, "03")},
        {"header names two series, block holds one", patched(32, "02")},
        {"second header", good.left(36) + header + good.mid(36)},
        {"views before the header", good.left(16) + sxatest::hexBytes("00 00 01 01") + good.mid(16)},
        {"series before the header",
         good.left(16) + sxatest::hexBytes("00 00 01 02 00 00 00 00") + good.mid(16)},
        {"line before the header",
         good.left(16) + sxatest::hexBytes("00 00 01 03") + QByteArray(28, '\0') + good.mid(16)},
        {"cut inside the views", good.left(100)},
        {"cut inside a point", good.left(good.size() - 10)},
    };
    {
        // The unpatched block has to load first; otherwise the refusals below could come from a
        // fault in the sample itself.
        GraphicChartBlock block;
        QByteArray b = good;
        vQDataStream in(&b, QIODevice::ReadOnly);
        ASSERT_TRUE(block.read(in)) << block.errorString().toStdString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each case keeps an earlier error text from satisfying the check below.
        GraphicChartBlock block;
        QByteArray b = c.bytes;
        vQDataStream in(&b, QIODevice::ReadOnly);
        EXPECT_FALSE(block.read(in));
        EXPECT_FALSE(block.errorString().isEmpty());
    }
}
