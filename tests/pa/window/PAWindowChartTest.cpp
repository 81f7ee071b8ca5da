// The PA window in graph mode: the chart takes the table's place, goes into
// the capture-file body and comes back from it, a bad chart block is a load
// error that leaves the shown chart alone, and "show latest" makes every view
// follow the newest data.
#include "foundation/vQDataStream.h"
#include "pa/report/PABodyBlocks.h"
#include "pa/window/PASubWindow.h"
#include "pa/window/chart/GraphicTrace.h"
#include "pa/window/chart/widgets/VqGraphicContainer.h"
#include "pa/window/chart/widgets/VqGraphicView.h"
#include "PAWindowKit.h"

#include <QTableView>
#include <QtEndian>

using namespace pabody;

namespace {

// Tests a PA window in graph mode by comparing serialized bytes. The fixture builds windows with
// or without a filled chart, and the helpers turn a chart or a whole window body into a byte array
// and read a body back. A chart saved from one window must appear in another with identical bytes,
// while a damaged body must leave the target's chart object and its bytes as they were. A mode
// change takes effect in these tests by setGraphMode followed by SetModel.
class PAWindowChart : public pawindowkit::Fixture {
protected:
    PASubWindow* newWindow() {
        // The window goes into the fixture's owned list. A failed protocol selection is recorded
        // with EXPECT because ASSERT cannot be used in a function that returns a value.
        auto* w = new PASubWindow(main.get());
        owned << w;
        EXPECT_EQ(1, w->protocolInstance()->selectProtocol(100));
        return w;
    }
    // Graph mode with a chart filled as a protocol module would fill it.
    PASubWindow* chartWindow() {
        PASubWindow* w = newWindow();
        // The container is null until the window is in graph mode and SetModel has run, so the
        // chart can be filled only after both calls.
        w->setGraphMode(true);
        w->SetModel();
        VqGraphicContainer* c = w->chartContainer();
        EXPECT_NE(c, nullptr);
        VqGraphicView* v = c->addView("%", "ps");
        v->showLastPoints(500);
        for (int n = 1; n <= 2; ++n) {
            GraphicTrace* t = c->addTrace(0, QString("PWM #%1").arg(n));
            // Points lie 100 time units apart, from 0 to 499900. Trace 1 counts 0 to 99 over and
            // over, trace 2 runs through the even values 0 to 98.
            for (int i = 0; i < 5000; ++i)
                t->append({quint64(i) * 100, double((i * n) % 100)});
        }
        return w;
    }
};

// Two charts count as equal in these tests when their serialized bytes are equal.
QByteArray chartBytes(VqGraphicContainer* c) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    EXPECT_TRUE(c->serialize(s, true));
    return out;
}

QByteArray bodyOf(PASubWindow* w) {
    QByteArray bytes;
    vQDataStream s(&bytes, QIODevice::WriteOnly);
    EXPECT_TRUE(w->writeBody(s, false, false, -1, -1)) << w->bodyError().toStdString();
    return bytes;
}

// Takes the array by value, so the stream works on this function's own copy. A stream error counts
// as a failed load even if readBody itself returned true.
bool readBodyInto(PASubWindow* w, QByteArray bytes) {
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    return w->readBody(s, false) && !s.hasError();
}

// The tags in front of a chart block are big-endian, so the expected marks are built the same way
// on any host.
QByteArray be32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

TEST_F(PAWindowChart, GraphModeShowsTheSpareChartInsteadOfTheTable) {
    PASubWindow* w = newWindow();
    VqGraphicContainer* spare = w->spareChartContainer();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(w->chartContainer(), nullptr);
    w->setGraphMode(true);
    w->SetModel();
    // The same object moves from spare to shown, which is why the pointers are compared and the
    // spare slot is then empty.
    EXPECT_EQ(w->chartContainer(), spare);
    EXPECT_EQ(w->spareChartContainer(), nullptr);
    EXPECT_TRUE(w->tableView(0)->isHidden());
    EXPECT_FALSE(spare->isHidden());
    // Back to the table; the chart stays with the window, hidden.
    w->setGraphMode(false);
    w->SetModel();
    EXPECT_TRUE(spare->isHidden());
    EXPECT_FALSE(w->tableView(0)->isHidden());
    w->setGraphMode(true);
    w->SetModel();
    EXPECT_EQ(w->chartContainer(), spare);
}

TEST_F(PAWindowChart, ChartGoesThroughTheBody) {
    PASubWindow* a = chartWindow();
    const QByteArray want = chartBytes(a->chartContainer());
    const QByteArray body = bodyOf(a);
    // A chart block starts with the tag, the magic number and one flag byte: 1 when chart bytes
    // follow, 0 when the window has no chart to save.
    const QByteArray mark = be32(kTagChart) + be32(qint32(kChartMagic)) + QByteArray(1, 1);
    ASSERT_TRUE(body.contains(mark + want));

    PASubWindow* b = newWindow();
    ASSERT_TRUE(readBodyInto(b, body)) << b->bodyError().toStdString();
    b->setFileName(QStringLiteral("x/chart.SXW"), 0);
    ASSERT_TRUE(b->finishReload());
    EXPECT_EQ(b->displayMode(), 1);
    ASSERT_NE(b->chartContainer(), nullptr);
    EXPECT_EQ(b->chartContainer()->viewCount(), 1);
    EXPECT_EQ(b->chartContainer()->traceList(0).size(), 2);
    // Serializing the loaded chart again must give the bytes of the first window, which covers
    // traces and view settings together.
    EXPECT_EQ(chartBytes(b->chartContainer()), want);

    // A window in table mode writes no chart.
    PASubWindow* c = newWindow();
    EXPECT_TRUE(bodyOf(c).contains(be32(kTagChart) + be32(qint32(kChartMagic)) + QByteArray(1, 0)));
}

TEST_F(PAWindowChart, BadChartBlockIsALoadErrorAndTheChartStays) {
    PASubWindow* a = chartWindow();
    const QByteArray body = bodyOf(a);
    const QByteArray mark = be32(kTagChart) + be32(qint32(kChartMagic)) + QByteArray(1, 1);
    const int at = body.indexOf(mark) + mark.size();
    // If the mark is absent, indexOf gives -1 and the position becomes one less than the mark's
    // size, which fails here before any byte is patched.
    ASSERT_GT(at, mark.size());
    QByteArray nineViews = body;
    // Overwrites a 32-bit value 28 bytes into the chart block with 9. Values inside the block are
    // little-endian, unlike the tags before it.
    qToLittleEndian<quint32>(9, nineViews.data() + at + 16 + 4 + 8);
    // Keeps the first 200 bytes of the chart block, so the data ends in the middle of the chart.
    QByteArray cut = body.left(at + 200);

    PASubWindow* b = chartWindow();
    VqGraphicContainer* shown = b->chartContainer();
    const QByteArray before = chartBytes(shown);
    for (const QByteArray& bad : {nineViews, cut}) {
        EXPECT_FALSE(readBodyInto(b, bad));
        EXPECT_FALSE(b->bodyError().isEmpty());
        // The pointer shows that the container was not replaced, the bytes that it was not partly
        // overwritten.
        EXPECT_EQ(b->chartContainer(), shown);
        EXPECT_EQ(chartBytes(shown), before);
    }
}

TEST_F(PAWindowChart, ShowLatestMakesEveryViewFollow) {
    PASubWindow* w = chartWindow();
    VqGraphicContainer* c = w->chartContainer();
    VqGraphicView* second = c->addView("", "");
    // The two views get different widths, 300 and 1000. Following the newest data may move a view
    // but must keep its width, as the periods below show.
    second->setWindow(100, 400);
    c->view(0)->setWindow(0, 1000);
    w->on_ShowLatest();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c->view(i)->mode(), 2) << i;
    EXPECT_EQ(c->view(0)->period(), 1000u);
    EXPECT_EQ(second->period(), 300u);
}
