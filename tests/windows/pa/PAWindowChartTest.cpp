// The PA window in graph mode: the chart takes the table's place, goes into
// the capture-file body and comes back from it, a bad chart block is a load
// error that leaves the shown chart alone, and "show latest" makes every view
// follow the newest data.
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/reports/PABodyBlocks.h"
#include "windows/pa/PAProtocolModules.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowChart.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "PAWindowKit.h"

#include <QTableView>
#include <QtEndian>
#include <vector>

using namespace pabody;

namespace {

using pawindowkit::readBodyInto;

class PAWindowChart : public pawindowkit::Fixture {
protected:
    PASubWindow* newWindow() {
        auto* w = new PASubWindow(main.get());
        owned << w;
        EXPECT_EQ(1, w->protocolInstance()->selectProtocol(100));
        return w;
    }
    // Graph mode with a chart filled as a protocol module would fill it.
    PASubWindow* chartWindow() {
        PASubWindow* w = newWindow();
        w->setGraphMode(true);
        w->modelsPart()->SetModel();
        VqGraphicContainer* c = w->chartContainer();
        EXPECT_NE(c, nullptr);
        VqGraphicView* v = c->addView("%", "ps");
        v->showLastPoints(500);
        for (int n = 1; n <= 2; ++n) {
            GraphicTrace* t = c->addTrace(0, QString("PWM #%1").arg(n));
            for (int i = 0; i < 5000; ++i)
                t->append({quint64(i) * 100, double((i * n) % 100)});
        }
        return w;
    }
};

QByteArray chartBytes(VqGraphicContainer* c) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    EXPECT_TRUE(c->serialize(s, true));
    return out;
}

QByteArray bodyOf(PASubWindow* w) {
    QByteArray bytes;
    vQDataStream s(&bytes, QIODevice::WriteOnly);
    EXPECT_TRUE(w->fileBodyPart()->writeBody(s, false, false, -1, -1))
        << w->fileBodyPart()->bodyError().toStdString();
    return bytes;
}

// A protocol that charts as PWM does: a view and a series the first time,
// the series of view 0 when the chart already has views.
struct Attached {
    VqGraphicContainer* chart;
    int views;
    int series;
};
std::vector<Attached> g_attached;
bool attachLikePwm(PAProtocolInstance*, VqGraphicContainer* c) {
    g_attached.push_back({c, c->viewCount(), c->traceList(0).size()});
    if (c->viewCount() > 0) {
        for (int i = 0; i < c->traceList(0).size(); ++i)
            c->view(0)->setLineSetting(i, graphicPalette(i), 1, 1);
        return true;
    }
    VqGraphicView* v = c->addView("%", "ps");
    v->setUserYRange(0, 100);
    v->showLastPoints(500);
    c->addTrace(0, "PWM #1");
    return true;
}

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
    w->modelsPart()->SetModel();
    EXPECT_EQ(w->chartContainer(), spare);
    EXPECT_EQ(w->spareChartContainer(), nullptr);
    EXPECT_TRUE(w->tableView(0)->isHidden());
    EXPECT_FALSE(spare->isHidden());
    // Back to the table; the chart stays with the window, hidden.
    w->setGraphMode(false);
    w->modelsPart()->SetModel();
    EXPECT_TRUE(spare->isHidden());
    EXPECT_FALSE(w->tableView(0)->isHidden());
    w->setGraphMode(true);
    w->modelsPart()->SetModel();
    EXPECT_EQ(w->chartContainer(), spare);
    // A protocol choice drops the chart; the next graph mode makes a new one.
    w->chartPart()->clearChart();
    EXPECT_EQ(w->chartContainer(), nullptr);
    w->modelsPart()->SetModel();
    ASSERT_NE(w->chartContainer(), nullptr);
    EXPECT_FALSE(w->chartContainer()->isHidden());
    EXPECT_TRUE(w->tableView(0)->isHidden());
}

TEST_F(PAWindowChart, ChartGoesThroughTheBody) {
    PASubWindow* a = chartWindow();
    const QByteArray want = chartBytes(a->chartContainer());
    const QByteArray body = bodyOf(a);
    const QByteArray mark = be32(kTagChart) + be32(qint32(kChartMagic)) + QByteArray(1, 1);
    ASSERT_TRUE(body.contains(mark + want));

    PASubWindow* b = newWindow();
    ASSERT_TRUE(readBodyInto(b, body)) << b->fileBodyPart()->bodyError().toStdString();
    b->setFileName(QStringLiteral("x/chart.SXW"), 0);
    ASSERT_TRUE(b->finishReload());
    EXPECT_EQ(b->displayMode(), 1);
    ASSERT_NE(b->chartContainer(), nullptr);
    EXPECT_EQ(b->chartContainer()->viewCount(), 1);
    EXPECT_EQ(b->chartContainer()->traceList(0).size(), 2);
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
    ASSERT_GT(at, mark.size());
    QByteArray nineViews = body;
    qToLittleEndian<quint32>(9, nineViews.data() + at + 16 + 4 + 8);
    QByteArray cut = body.left(at + 200);

    PASubWindow* b = chartWindow();
    VqGraphicContainer* shown = b->chartContainer();
    const QByteArray before = chartBytes(shown);
    for (const QByteArray& bad : {nineViews, cut}) {
        EXPECT_FALSE(readBodyInto(b, bad));
        EXPECT_FALSE(b->fileBodyPart()->bodyError().isEmpty());
        EXPECT_EQ(b->chartContainer(), shown);
        EXPECT_EQ(chartBytes(shown), before);
    }
}

TEST_F(PAWindowChart, ShowLatestMakesEveryViewFollow) {
    PASubWindow* w = chartWindow();
    VqGraphicContainer* c = w->chartContainer();
    VqGraphicView* second = c->addView("", "");
    second->setWindow(100, 400);
    c->view(0)->setWindow(0, 1000);
    w->on_ShowLatest();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c->view(i)->mode(), 2) << i;
    EXPECT_EQ(c->view(0)->period(), 1000u);
    EXPECT_EQ(second->period(), 300u);
}

// The protocol is handed the chart when graph mode takes it, and once more
// after a load, when it finds the loaded series.
TEST_F(PAWindowChart, ProtocolIsHandedTheChart) {
    paRegisterProtocolModules(); // the rows copied below have their modules
    std::vector<PAProtocolOps> rows;
    for (const PAProtocolOps* r = paBuiltinProtocolOps();; ++r) {
        rows.push_back(*r);
        if (r->ProtocolCode == 0)
            break;
    }
    for (PAProtocolOps& r : rows)
        if (r.ProtocolCode == 100)
            r.AttachGraph = attachLikePwm;
    const PAProtocolOps* saved = PAProtocolOpsTable;
    PAProtocolOpsTable = rows.data();
    g_attached.clear();

    PASubWindow* a = newWindow();
    a->setGraphMode(true);
    a->modelsPart()->SetModel();
    ASSERT_EQ(g_attached.size(), 1u);
    EXPECT_EQ(g_attached[0].chart, a->chartContainer());
    EXPECT_EQ(g_attached[0].views, 0);
    VqGraphicContainer* c = a->chartContainer();
    ASSERT_EQ(c->viewCount(), 1);
    EXPECT_EQ(c->view(0)->mode(), 1);
    EXPECT_TRUE(c->view(0)->userRange());
    c->traceList(0)[0]->append({10, 42});
    a->modelsPart()->SetModel(); // a capture start: the chart stays attached as it is
    EXPECT_EQ(g_attached.size(), 1u);
    a->chartPart()->restoreChart(); // a protocol choice undone
    ASSERT_EQ(g_attached.size(), 2u);
    EXPECT_EQ(g_attached.back().views, 1);
    g_attached.clear();
    const QByteArray body = bodyOf(a);

    PASubWindow* b = newWindow();
    ASSERT_TRUE(readBodyInto(b, body)) << b->fileBodyPart()->bodyError().toStdString();
    b->setFileName(QStringLiteral("x/pwm.SXW"), 0);
    ASSERT_TRUE(b->finishReload());
    ASSERT_EQ(g_attached.size(), 1u); // once, with the loaded chart
    const Attached last = g_attached.back();
    EXPECT_EQ(last.chart, b->chartContainer());
    EXPECT_EQ(last.views, 1);
    EXPECT_EQ(last.series, 1);
    ASSERT_EQ(b->chartContainer()->viewCount(), 1);
    EXPECT_EQ(b->chartContainer()->traceList(0)[0]->total(), 1u);
    EXPECT_EQ(b->chartContainer()->view(0)->lines()[0].attribute, 1);

    // Loaded again into the shown chart: replaced, then handed over again.
    ASSERT_TRUE(readBodyInto(b, body)) << b->fileBodyPart()->bodyError().toStdString();
    ASSERT_TRUE(b->finishReload());
    ASSERT_EQ(g_attached.size(), 2u);
    EXPECT_EQ(g_attached.back().views, 1);
    EXPECT_EQ(b->chartContainer()->traceList(0).size(), 1);
    PAProtocolOpsTable = saved;
}
