// The chart container: its limits, the view and line records it writes, the
// chart block's round trip, bad blocks, and the feeder detached before any
// series is freed.
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "engine/pa/chart/GraphicTrace.h"

#include "engine/foundation/vQDataStream.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using VqGraphicContainerTest = EnvFixture;

QByteArray block(VqGraphicContainer& c) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    EXPECT_TRUE(c.serialize(s, true));
    return out;
}

bool readInto(VqGraphicContainer& c, const QByteArray& bytes) {
    QByteArray copy = bytes;
    vQDataStream s(&copy, QIODevice::ReadOnly);
    return c.serialize(s, false);
}

// Two views: "%" with two series (4,100 and 3 points), "KHz" with one.
void build(VqGraphicContainer& c) {
    VqGraphicView* v0 = c.addView("%", "ps");
    VqGraphicView* v1 = c.addView("KHz", "s");
    GraphicTrace* a = c.addTrace(0, "PWM #1");
    GraphicTrace* b = c.addTrace(0, "PWM #2");
    GraphicTrace* d = c.addTrace(1, "PWM #3");
    for (int i = 0; i < 4100; ++i)
        a->append({quint64(i) * 10, double(i % 100)});
    for (int i = 0; i < 3; ++i) {
        b->append({quint64(i) * 7, -double(i)});
        d->append({quint64(i) * 1000, 0.5 * i});
    }
    v0->showLastPoints(500);
    v0->setUserYRange(-100, 100);
    v0->setLineSetting(1, QColor(12, 34, 56), 3, 1);
    v0->buttons[1]->setChecked(true);
    v1->setWindow(1000, 2000);
}

} // namespace

TEST_F(VqGraphicContainerTest, Limits) {
    VqGraphicContainer c;
    EXPECT_EQ(c.addTrace(0, "x"), nullptr); // no view yet
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(c.addView("", ""), nullptr);
    EXPECT_EQ(c.addView("", ""), nullptr);
    EXPECT_EQ(c.viewCount(), 8);
    EXPECT_EQ(c.hboxSubDisplay->count(), 8); // main mode 0: all in the sub row
    EXPECT_TRUE(c.view(0)->refreshTimer()->isActive());
    EXPECT_EQ(c.view(0)->refreshTimer()->interval(), 500);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(c.addTrace(3, QString("s%1").arg(i)), nullptr);
    EXPECT_EQ(c.addTrace(3, "ninth"), nullptr);
    EXPECT_EQ(c.addTrace(8, "x"), nullptr);
    EXPECT_EQ(c.addTrace(-1, "x"), nullptr);
    EXPECT_EQ(c.traceList(3).size(), 8);
    EXPECT_TRUE(c.traceList(8).isEmpty());
    EXPECT_EQ(c.view(8), nullptr);
    EXPECT_EQ(c.view(3)->buttons.size(), 8);
}

// The records the block carries for a view and a line, byte by byte.
TEST_F(VqGraphicContainerTest, ViewAndLineRecordBytes) {
    VqGraphicContainer c;
    build(c);
    QByteArray want(128, '\0');
    want.replace(0, 4, sxatest::hexBytes("01 00 00 00"));
    want.replace(8, 8, sxatest::hexBytes("f4 01 00 00 00 00 00 00"));  // 500 points
    want.replace(16, 8, sxatest::hexBytes("01 00 00 00 00 00 00 00")); // period 1
    want.replace(40, 8, sxatest::hexBytes("00 00 00 00 00 00 59 c0")); // -100.0
    want.replace(48, 8, sxatest::hexBytes("00 00 00 00 00 00 59 40")); // 100.0
    want[56] = 1;
    want.replace(60, 4, sxatest::hexBytes("02 00 00 00"));
    want.replace(64, 2, "ps");
    want.replace(96, 1, "%");
    EXPECT_EQ(c.view(0)->record().toHex(), want.toHex());
    EXPECT_EQ(c.view(0)->lineRecord(1).toHex(),
              sxatest::hexBytes("01 00 00 00  ff ff 0c 0c 22 22 38 38  00 00 00 00"
                                "01 00 00 00  03 00 00 00  01 00 00 00")
                  .toHex());
    // Line 0 as the view made it: palette entry 0, visible.
    EXPECT_EQ(c.view(0)->lineRecord(0).toHex(),
              sxatest::hexBytes("01 00 00 00  ff ff 9b 9b 9b 9b 9b 9b  00 00 00 00"
                                "00 00 00 00  01 00 00 00  00 00 00 00")
                  .toHex());
    // Unit texts longer than 31 characters are cut.
    c.view(1)->setUnits(QString(40, 'y'), QString(40, 'x'));
    const QByteArray r = c.view(1)->record();
    EXPECT_EQ(r.mid(64, 32), QByteArray(31, 'x') + '\0');
    EXPECT_EQ(r.mid(96, 32), QByteArray(31, 'y') + '\0');
}

TEST_F(VqGraphicContainerTest, EmptyChartBlock) {
    VqGraphicContainer c;
    EXPECT_EQ(block(c).size(), 44);
}

// A block read back into another chart gives the same views, series, lines
// and hidden states; the chart read into replaces what it showed.
TEST_F(VqGraphicContainerTest, RoundTrip) {
    VqGraphicContainer c;
    build(c);
    const QByteArray bytes = block(c);

    VqGraphicContainer d;
    d.addView("old", "old");
    GraphicTrace* old = d.addTrace(0, "old");
    const QString oldStore = old->storePath();
    ASSERT_TRUE(readInto(d, bytes));
    EXPECT_EQ(d.viewCount(), 1); // pending until applied
    ASSERT_TRUE(d.applyLoaded());
    EXPECT_FALSE(d.hasPending());
    EXPECT_FALSE(QFile::exists(oldStore));
    ASSERT_EQ(d.viewCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        VqGraphicView* a = c.view(i);
        VqGraphicView* b = d.view(i);
        EXPECT_EQ(b->record(), a->record());
        EXPECT_EQ(b->yUnit(), a->yUnit());
        EXPECT_EQ(b->xUnit(), a->xUnit());
        ASSERT_EQ(d.traceList(i).size(), c.traceList(i).size());
        for (int j = 0; j < c.traceList(i).size(); ++j) {
            GraphicTrace* s = c.traceList(i)[j];
            GraphicTrace* t = d.traceList(i)[j];
            EXPECT_EQ(t->name(), s->name());
            EXPECT_EQ(t->total(), s->total());
            EXPECT_EQ(t->firstTime(), s->firstTime());
            EXPECT_EQ(t->lastTime(), s->lastTime());
            EXPECT_EQ(t->maximum(), s->maximum());
            EXPECT_EQ(t->minimum(), s->minimum());
            EXPECT_EQ(t->summaries().size(), s->summaries().size());
            EXPECT_EQ(b->lineRecord(j), a->lineRecord(j));
            EXPECT_EQ(b->buttons[j]->text(), s->name());
        }
    }
    EXPECT_EQ(d.view(0)->mode(), 1);
    EXPECT_EQ(d.view(0)->lastPoints(), 500u);
    EXPECT_TRUE(d.view(0)->userRange());
    EXPECT_FALSE(d.view(0)->isTraceVisible(1));
    EXPECT_EQ(d.view(0)->lines()[1].colour, QColor(12, 34, 56));
    EXPECT_EQ(d.view(1)->windowStart(), 1000u);
    EXPECT_EQ(d.view(1)->windowEnd(), 2000u);
    EXPECT_EQ(block(d), bytes);
    EXPECT_FALSE(d.applyLoaded()); // nothing pending any more
}

// Blocks that must not replace the chart: it keeps its views and series.
TEST_F(VqGraphicContainerTest, BadBlocksKeepTheChart) {
    VqGraphicContainer c;
    build(c);
    const QByteArray good = block(c);
    auto be32 = [](qint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian<qint32>(v, b.data());
        return b;
    };
    const QByteArray head = good.left(16);
    QByteArray nineViews = good;
    qToLittleEndian<quint32>(9, nineViews.data() + 20 + 8);
    QByteArray manySeries = good;
    qToLittleEndian<quint32>(99, manySeries.data() + 20 + 12);
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"wrong magic", QByteArray(8, '\0') + good.mid(8)},
        {"cut in a series", good.left(good.size() / 2)},
        {"views before the header", head + be32(257) + good.mid(20)},
        {"nine views", nineViews},
        {"more series named than views hold", manySeries},
        {"no end tag and a missing series", good.left(good.size() - 4 - 72 - 3 * 16 - 8 - 4 - 28)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VqGraphicContainer d;
        d.addView("%", "ps");
        GraphicTrace* t = d.addTrace(0, "keep");
        t->append({5, 1});
        EXPECT_FALSE(readInto(d, k.bytes));
        EXPECT_FALSE(d.errorString().isEmpty());
        EXPECT_FALSE(d.applyLoaded());
        ASSERT_EQ(d.viewCount(), 1);
        ASSERT_EQ(d.traceList(0).size(), 1);
        EXPECT_EQ(d.traceList(0)[0]->name(), "keep");
        EXPECT_EQ(d.traceList(0)[0]->total(), 1u);
    }
    // Unknown tags between records are skipped.
    QByteArray extra = good;
    extra.insert(20 + 16, be32(300));
    VqGraphicContainer d;
    ASSERT_TRUE(readInto(d, extra));
    ASSERT_TRUE(d.applyLoaded());
    EXPECT_EQ(d.traceList(0).size(), 2);
}

// The feeder is asked first; while it cannot be detached, a load changes
// nothing and a clear leaves the series alive for it.
TEST_F(VqGraphicContainerTest, FeederDetachedBeforeSeriesGo) {
    VqGraphicContainer src;
    build(src);
    const QByteArray bytes = block(src);

    VqGraphicContainer c;
    c.addView("", "");
    GraphicTrace* t = c.addTrace(0, "fed");
    QString store = t->storePath();
    bool allow = false;
    int asked = 0;
    c.setFeederDetach([&] {
        ++asked;
        EXPECT_TRUE(QFile::exists(store)); // nothing freed yet
        return allow;
    });
    ASSERT_TRUE(readInto(c, bytes));
    EXPECT_FALSE(c.applyLoaded());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.traceList(0).size(), 1);
    EXPECT_TRUE(c.hasPending());
    allow = true;
    EXPECT_TRUE(c.applyLoaded());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(store));
    EXPECT_EQ(c.viewCount(), 2);

    allow = false;
    const QList<GraphicTrace*> left = c.traceList(0) + c.traceList(1);
    GraphicTrace* kept = left[0];
    store = kept->storePath();
    c.clearAll();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(c.viewCount(), 0);
    EXPECT_TRUE(c.traceList(0).isEmpty());
    EXPECT_EQ(kept->name(), "PWM #1"); // still alive for the feeder
    EXPECT_TRUE(QFile::exists(store));
    qDeleteAll(left); // the test plays the feeder that ends
}
