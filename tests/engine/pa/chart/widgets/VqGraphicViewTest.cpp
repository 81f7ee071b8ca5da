// The chart view: the window and value range of each mode, the drag, flick
// and wheel arithmetic, the settings button, and paints racing an appender.
#include "widgets/pa/chart/VqGraphicSettingDlg.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "engine/pa/chart/GraphicTrace.h"

#include "tests/engine/foundation/EnvFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using VqGraphicViewTest = EnvFixture;

struct Pt {
    quint64 t;
    double v;
};

std::unique_ptr<GraphicTrace> trace(const char* name, const std::vector<Pt>& pts) {
    std::unique_ptr<GraphicTrace> t(new GraphicTrace(QString::fromLatin1(name)));
    for (const Pt& p : pts)
        t->append({p.t, p.v});
    return t;
}

// Points 0, 10, 20, ... ps with values from f(i).
template <typename F> std::unique_ptr<GraphicTrace> ramp(const char* name, int n, F f) {
    std::unique_ptr<GraphicTrace> t(new GraphicTrace(QString::fromLatin1(name)));
    for (int i = 0; i < n; ++i)
        t->append({quint64(i) * 10, f(i)});
    return t;
}

void shown(VqGraphicView& v) {
    v.resize(495, 461);
    v.show();
    QApplication::processEvents();
    ASSERT_GT(v.plotRect().width(), 100);
}

void mouse(VqGraphicView& v, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, v.mapToGlobal(at), b, held, Qt::NoModifier);
    QApplication::sendEvent(&v, &e);
}

void wheel(VqGraphicView& v, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), QPointF(v.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&v, &e);
}

} // namespace

// Modes 0-3 over one series, with the value-range cases of the chart's own
// examples and the windows each mode takes.
TEST_F(VqGraphicViewTest, AutomaticRangePerMode) {
    struct Case {
        const char* what;
        std::vector<Pt> pts;
        int mode;
        quint64 param; // lastPoints (1) or period (2); window end (3)
        quint64 start, end;
        double min, max;
    };
    const std::vector<Pt> fifty = {{100, 50}, {200, 50}, {300, 50}};
    const std::vector<Pt> small = {{0, -0.5}, {10, 0.5}};
    const std::vector<Pt> neg = {{0, -5.3}, {10, -2.1}};
    const std::vector<Case> cases = {
        {"equal values, all", fifty, 0, 0, 100, 300, 48, 52},
        {"equal values, last points", fifty, 1, 2, 200, 300, 48.8, 52},
        {"equal values, last period", fifty, 2, 150, 150, 300, 48.8, 52},
        {"equal values, selected", fifty, 3, 250, 0, 250, 48.8, 52},
        {"below one, all", small, 0, 0, 0, 10, -0.6, 0.6},
        {"below one, selected", small, 3, 10, 0, 10, -0.6, 0.6},
        {"negative, all", neg, 0, 0, 0, 10, -6, -1},
        {"negative, last points", neg, 1, 5, 0, 10, -6, -1.78},
        {"last period longer than the data", {{1000000, 1}, {3000000, 3}}, 2, 5000000, 0, 3000000, 0.8, 4},
        {"last point alone", {{0, 1}, {10, 7}, {20, 3}}, 1, 1, 20, 20, 1.8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = trace("s", c.pts);
        VqGraphicView v;
        ASSERT_TRUE(v.addTrace(t.get()));
        if (c.mode == 1)
            v.showLastPoints(c.param);
        else if (c.mode == 2) {
            v.setWindow(0, c.param); // followLatest takes the span on screen
            v.followLatest();
        } else if (c.mode == 3)
            v.setWindow(0, c.param);
        GraphicWindow w;
        ASSERT_TRUE(v.currentWindow(&w));
        EXPECT_EQ(v.mode(), c.mode);
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.end, c.end);
        EXPECT_NEAR(w.min, c.min, 1e-9);
        EXPECT_NEAR(w.max, c.max, 1e-9);
        // A user-defined range is taken as it is, in every mode.
        v.setUserYRange(-3, 7);
        ASSERT_TRUE(v.currentWindow(&w));
        EXPECT_EQ(w.min, -3);
        EXPECT_EQ(w.max, 7);
    }
}

// Which series a mode looks at: the visible ones for values; the time window
// of mode 0 spans all series, and a mode without a visible series falls back.
TEST_F(VqGraphicViewTest, HiddenSeriesAndFallbacks) {
    auto a = trace("a", {{100, 1}, {200, 2}});
    auto b = trace("b", {{50, 10}, {400, 20}});
    VqGraphicView v;
    v.addTrace(a.get());
    v.addTrace(b.get());
    v.buttons[1]->click(); // b hidden
    EXPECT_FALSE(v.isTraceVisible(1));
    GraphicWindow w;
    ASSERT_TRUE(v.currentWindow(&w));
    EXPECT_EQ(w.start, 50u);
    EXPECT_EQ(w.end, 400u);
    EXPECT_NEAR(w.min, 0.9, 1e-9); // 1 .. 2 of a alone, widened by 0.1
    EXPECT_EQ(w.max, 3);
    v.buttons[0]->click(); // none visible
    ASSERT_TRUE(v.currentWindow(&w));
    EXPECT_EQ(w.min, -2); // -1 .. 1 widened and rounded
    EXPECT_EQ(w.max, 2);
    v.setWindow(0, 100);
    v.followLatest(); // period 100; series 0 gives the end
    ASSERT_TRUE(v.currentWindow(&w));
    EXPECT_EQ(w.end, 200u);
    EXPECT_EQ(w.start, 100u);
    // An empty series has no extremes: it neither inverts nor widens the range.
    GraphicTrace empty("e");
    VqGraphicView e;
    e.addTrace(&empty);
    ASSERT_TRUE(e.currentWindow(&w));
    EXPECT_EQ(w.min, -2);
    EXPECT_EQ(w.max, 2);
    VqGraphicView none;
    EXPECT_FALSE(none.currentWindow(&w));
}

// A paint stores the window of modes 0-2 and labels the axes; a view without
// series labels nothing.
TEST_F(VqGraphicViewTest, PaintLabelsAndStoresTheWindow) {
    VqGraphicView empty;
    shown(empty);
    empty.repaint();
    EXPECT_TRUE(empty.lbYAxisUnit_Max->text().isEmpty());

    auto t = ramp("PWM #1", 5000, [](int i) { return double(i % 100); });
    VqGraphicView v;
    v.setUnits("%", "ps");
    v.addTrace(t.get());
    shown(v);
    v.repaint();
    EXPECT_EQ(v.windowStart(), 0u);
    EXPECT_EQ(v.windowEnd(), 49990u);
    EXPECT_EQ(v.lbYAxisUnit_Max->text(), "109 %");
    EXPECT_EQ(v.lbYAxisUnit_Min->text(), "-10 %");
    EXPECT_FALSE(v.lbXAxisUnit_Max->text().isEmpty());
    EXPECT_NE(v.lbXAxisUnit_Max->text(), v.lbXAxisUnit_Min->text());
    // Mode 3 draws the window it has and keeps it.
    v.setWindow(1000, 2000);
    v.repaint();
    EXPECT_EQ(v.windowStart(), 1000u);
    EXPECT_EQ(v.windowEnd(), 2000u);
    EXPECT_EQ(t->viewStart(), 1000u);
}

// Drag, then the flick's glide: its speed and deceleration, and its stop at
// the newest data.
TEST_F(VqGraphicViewTest, DragAndGlide) {
    auto t = ramp("s", 100001, [](int i) { return double(i % 7); }); // 0 .. 1,000,000 ps
    VqGraphicView v;
    v.addTrace(t.get());
    shown(v);
    qint64 now = 0;
    v.setElapsedClock([&] { return now; });
    const QRect R = v.plotRect();
    const int W = R.width();
    const QPoint mid = R.center();
    v.setWindow(100000, 200000);
    v.startRefresh(500);

    // A drag of 300 pixels to the left moves the window to later times.
    mouse(v, QEvent::MouseButtonPress, mid + QPoint(150, 0), Qt::LeftButton);
    EXPECT_FALSE(v.refreshTimer()->isActive());
    now = 140;
    mouse(v, QEvent::MouseMove, mid + QPoint(-150, 0), Qt::LeftButton);
    const qint64 moved = 100000LL * 300 / W;
    EXPECT_EQ(v.windowStart(), quint64(100000 + moved));
    EXPECT_EQ(v.windowEnd() - v.windowStart(), 100000u);
    EXPECT_EQ(v.mode(), 3);
    now = 150;
    mouse(v, QEvent::MouseButtonRelease, mid + QPoint(-150, 0), Qt::NoButton);
    EXPECT_TRUE(v.inertiaTimer()->isActive());
    EXPECT_EQ(v.inertiaTimer()->interval(), 50);
    EXPECT_DOUBLE_EQ(v.glideSpeed(), 1.0);
    EXPECT_DOUBLE_EQ(v.glideAcceleration(), 5.0 / 150);
    EXPECT_EQ(v.glideDirection(), 1);
    EXPECT_FALSE(v.refreshTimer()->isActive()); // a drag leaves mode 3 still

    // First tick about 167.7 pixels, then 2.5 pixels less a tick.
    double accel = 5.0 / 150;
    for (int tick = 0; tick < 3; ++tick) {
        const quint64 before = v.windowStart();
        const double px = accel * 5000 + 1.0;
        accel -= 0.0005;
        v.onNewtonTimer();
        EXPECT_EQ(qint64(v.windowStart() - before), qint64(px * 100000 / W)) << tick;
    }
    // It stops at the newest point at the latest.
    for (int i = 0; i < 200 && v.inertiaTimer()->isActive(); ++i)
        v.onNewtonTimer();
    EXPECT_FALSE(v.inertiaTimer()->isActive());
    EXPECT_EQ(v.windowEnd(), 1000000u);
    EXPECT_EQ(v.windowEnd() - v.windowStart(), 100000u);

    // Releases that start no glide: too soon, too short, or held still too long.
    struct NoGlide {
        const char* what;
        int dx;
        qint64 lastMove, release;
    } no[] = {{"released within 100 ms", -300, 50, 90},
              {"under 100 pixels", -99, 140, 150},
              {"still for over 200 ms", -300, 140, 341}};
    for (const NoGlide& c : no) {
        SCOPED_TRACE(c.what);
        v.setWindow(400000, 500000);
        now = 0;
        mouse(v, QEvent::MouseButtonPress, mid, Qt::LeftButton);
        now = c.lastMove;
        mouse(v, QEvent::MouseMove, mid + QPoint(c.dx, 0), Qt::LeftButton);
        now = c.release;
        mouse(v, QEvent::MouseButtonRelease, mid + QPoint(c.dx, 0), Qt::NoButton);
        EXPECT_FALSE(v.inertiaTimer()->isActive());
    }
    // A drag to the right stops at the first point.
    v.setWindow(10000, 110000);
    mouse(v, QEvent::MouseButtonPress, mid - QPoint(150, 0), Qt::LeftButton);
    mouse(v, QEvent::MouseMove, mid + QPoint(150, 0), Qt::LeftButton);
    EXPECT_EQ(v.windowStart(), 0u);
    EXPECT_EQ(v.windowEnd(), 100000u);
    mouse(v, QEvent::MouseButtonRelease, mid + QPoint(150, 0), Qt::NoButton);
    // A release after a press outside the plot restarts the refresh unless in mode 3.
    v.showLastPoints(10);
    mouse(v, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
    mouse(v, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
    EXPECT_TRUE(v.refreshTimer()->isActive());
}

TEST_F(VqGraphicViewTest, WheelZoom) {
    auto t = ramp("s", 101, [](int i) { return double(i); }); // 0 .. 1000 ps
    VqGraphicView v;
    v.addTrace(t.get());
    shown(v);
    const QRect R = v.plotRect();
    const int W = R.width();
    const QPoint mid(R.left() + W / 2, R.center().y());
    struct Case {
        const char* what;
        quint64 start, end;
        int dx, delta;
        quint64 wantStart, wantEnd;
    };
    const qint64 off = 100;
    const std::vector<Case> cases = {
        {"four notches in: half 50 >> 4 = 3, raised to 10", 450, 550, 0, 480, 490, 510},
        {"one notch in", 400, 600, 0, 120, 450, 550},
        {"one notch out", 450, 550, 0, -120, 400, 600},
        {"a part notch changes nothing", 400, 600, 0, 60, 400, 600},
        {"out beyond the data: clipped to it", 200, 800, 0, -240, 0, 1000},
        {"in off the middle: the time under the pointer stays", 0, 1000, int(off), 120,
         quint64(500 + 1000 * off / W - off * 250 * 2 / W - 250),
         quint64(500 + 1000 * off / W - off * 250 * 2 / W + 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v.setWindow(c.start, c.end);
        v.startRefresh(500);
        wheel(v, mid + QPoint(c.dx, 0), c.delta);
        EXPECT_EQ(v.windowStart(), c.wantStart);
        EXPECT_EQ(v.windowEnd(), c.wantEnd);
        EXPECT_EQ(v.mode(), 3);
        EXPECT_FALSE(v.refreshTimer()->isActive());
    }
    // Outside the plot the wheel does nothing.
    v.setWindow(400, 600);
    wheel(v, QPoint(1, 1), 120);
    EXPECT_EQ(v.windowStart(), 400u);
    // Over a series without points the window never turns inside out.
    GraphicTrace empty("e");
    VqGraphicView e;
    e.addTrace(&empty);
    shown(e);
    e.setWindow(400, 600);
    wheel(e, e.plotRect().center(), -120);
    EXPECT_LE(e.windowStart(), e.windowEnd());
}

// The settings button: OK takes the dialog's lines and ranges over and
// restarts the refresh; Cancel changes nothing.
TEST_F(VqGraphicViewTest, SettingsButton) {
    auto a = trace("a", {{0, 1}, {10, 2}});
    auto b = trace("b", {{0, 1}, {10, 2}});
    VqGraphicView v;
    v.addTrace(a.get());
    v.addTrace(b.get());
    EXPECT_FALSE(v.addTrace(a.get()));
    EXPECT_EQ(v.lines()[1].colour, graphicPalette(1));
    EXPECT_EQ(v.buttons[1]->text(), "b");
    EXPECT_TRUE(v.setLineSetting(1, Qt::red, 3, 1));
    EXPECT_FALSE(v.setLineSetting(2, Qt::red, 3, 1));
    v.setWindow(0, 10);
    auto answer = [&](bool ok) {
        QTimer::singleShot(0, [&v, ok] {
            auto* d = v.findChild<VqGraphicSettingDlg*>();
            ASSERT_NE(d, nullptr);
            d->cbModelSel->setCurrentIndex(1);
            d->colourMenu->actions()[5]->trigger();
            d->cbViewRange->setCurrentIndex(2);
            d->edXRange->setText("20");
            d->bnXRangeUnit->click(); // ns -> us
            d->cbYRange->setCurrentIndex(1);
            (ok ? d->pbOK : d->pbCancel)->click();
        });
        v.pbSetting->click();
    };
    answer(false);
    EXPECT_EQ(v.mode(), 3);
    EXPECT_EQ(v.lines()[1].colour, QColor(Qt::red));
    EXPECT_EQ(v.findChild<VqGraphicSettingDlg*>(), nullptr);
    answer(true);
    EXPECT_EQ(v.mode(), 2);
    EXPECT_EQ(v.period(), 20000000u);
    EXPECT_EQ(v.lines()[1].colour, graphicPalette(5));
    EXPECT_EQ(v.lines()[1].width, 3);
    EXPECT_EQ(v.lines()[1].attribute, 1);
    EXPECT_TRUE(v.userRange());
    EXPECT_EQ(v.userMax(), 10);
    EXPECT_EQ(v.userMin(), -10);
    EXPECT_TRUE(v.refreshTimer()->isActive());
    EXPECT_EQ(v.findChild<VqGraphicSettingDlg*>(), nullptr);
}

// The capture worker appends while the view paints in every following mode.
TEST_F(VqGraphicViewTest, AppendingThreadAgainstPaints) {
    GraphicTrace a("a"), b("b");
    VqGraphicView v;
    v.addTrace(&a);
    v.addTrace(&b);
    shown(v);
    const int n = 30 * GraphicTrace::kBlockPoints + 5;
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < n; ++i) {
            a.append({quint64(i) * 10, double(i % 50)});
            b.append({quint64(i) * 10 + 5, -double(i % 30)});
        }
        done = true;
    });
    int rounds = 0;
    while (!done || rounds < 4) {
        switch (rounds % 3) {
        case 0:
            v.showLastPoints(1000);
            break;
        case 1:
            v.setWindow(0, 1000000);
            v.followLatest();
            break;
        default:
            v.setWindow(0, 0);
            v.setUserYRange(0, 0);
            v.restore(QByteArray(128, '\0'), {}); // mode 0
            break;
        }
        v.repaint();
        GraphicWindow w;
        ASSERT_TRUE(v.currentWindow(&w));
        EXPECT_LE(w.start, w.end);
        EXPECT_LE(w.min, w.max);
        ++rounds;
    }
    feeder.join();
    v.restore(QByteArray(128, '\0'), {});
    v.repaint();
    EXPECT_EQ(v.windowEnd(), quint64(n - 1) * 10 + 5);
    EXPECT_EQ(v.lbYAxisUnit_Max->text(), "57 ");
    EXPECT_EQ(v.lbYAxisUnit_Min->text(), "-37 ");
}
