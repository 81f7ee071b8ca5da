/*
 * Checks a rotating wait indicator by itself and inside the widget that covers a parent. The
 * spinner's size follows from its radius and line length, its timer interval from its line count
 * and speed, and rotate() moves the head on by one line. The tests call rotate() directly, so they
 * need neither an event loop nor waiting. start() and stop() change visibility, timer and counter
 * together.
 */
#include "widgets/foundation/QtWaitingSpinner.h"
#include "widgets/foundation/VqBusyWidget.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

namespace {

// The timer is reached as a child object of the spinner; the result is null if there is none.
QTimer* spinTimer(QtWaitingSpinner* s) {
    return s->findChild<QTimer*>();
}

TEST(QtWaitingSpinner, DefaultsAndSize) {
    QWidget parent;
    QtWaitingSpinner s(&parent);
    EXPECT_EQ(s.color(), QColor(Qt::black));
    EXPECT_EQ(s.numberOfLines(), 12);
    EXPECT_EQ(s.size(), QSize(50, 50)); // (10 + 15) * 2
    // 1000 ms divided by 12 lines at one turn a second, cut to a whole number. Below, 20 lines
    // give 50 and two turns a second halve that to 25.
    EXPECT_EQ(spinTimer(&s)->interval(), 83);
    EXPECT_TRUE(s.isHidden());
    EXPECT_FALSE(s.isSpinning());
    s.setInnerRadius(5);
    s.setLineLength(20);
    EXPECT_EQ(s.size(), QSize(50, 50));
    s.setLineLength(3);
    EXPECT_EQ(s.size(), QSize(16, 16));
}

TEST(QtWaitingSpinner, SettersClampAndRecompute) {
    QWidget parent;
    QtWaitingSpinner s(&parent);
    const struct { double in, stored; } roundness[] = {{150, 100}, {-5, 0}, {42.5, 42.5}, {100, 100}};
    for (const auto& c : roundness) {
        s.setRoundness(c.in);
        EXPECT_DOUBLE_EQ(s.roundness(), c.stored) << c.in;
    }

    s.start();
    s.rotate();
    s.rotate();
    ASSERT_EQ(s.currentCounter(), 2);
    s.setNumberOfLines(20);
    EXPECT_EQ(s.currentCounter(), 0);
    EXPECT_EQ(spinTimer(&s)->interval(), 50);
    s.setRevolutionsPerSecond(2);
    EXPECT_EQ(spinTimer(&s)->interval(), 25);

    // A zero would divide the interval by zero.
    s.setNumberOfLines(0);
    s.setRevolutionsPerSecond(0);
    EXPECT_EQ(s.numberOfLines(), 1);
    EXPECT_EQ(spinTimer(&s)->interval(), 1000);
    s.rotate();
    EXPECT_EQ(s.currentCounter(), 0);
}

TEST(QtWaitingSpinner, StartStopAndRotation) {
    QWidget parent;
    QtWaitingSpinner s(&parent);
    s.start();
    EXPECT_TRUE(s.isSpinning());
    EXPECT_FALSE(s.isHidden());
    EXPECT_TRUE(spinTimer(&s)->isActive());
    for (int i = 0; i < 5; ++i)
        s.rotate();
    s.start(); // running: the head stays where it is
    EXPECT_EQ(s.currentCounter(), 5);
    for (int i = 0; i < 7; ++i)
        s.rotate();
    // 5 + 7 = 12 steps on 12 lines bring the head back to 0.
    EXPECT_EQ(s.currentCounter(), 0); // wrapped after line 11
    s.rotate();
    s.stop();
    EXPECT_FALSE(s.isSpinning());
    EXPECT_TRUE(s.isHidden());
    EXPECT_FALSE(spinTimer(&s)->isActive());
    EXPECT_EQ(s.currentCounter(), 0);
}

TEST(QtWaitingSpinner, TrailOfTheBusyWidgetsSettings) {
    const QColor c(0, 162, 232);
    // Opacity falls from 1.0 to the minimum of 0.15 in 9 equal steps. Distance 8 still has about
    // 0.244, and from distance 9 on the minimum holds.
    const double step = 0.85 / 9;
    const struct {
        int distance;
        double alpha;
    } cases[] = {{0, 1.0}, {1, 1.0 - step}, {4, 1.0 - 4 * step}, {8, 1.0 - 8 * step}, {9, 0.15}, {11, 0.15}};
    for (const auto& t : cases) {
        const QColor got = QtWaitingSpinner::lineColor(t.distance, 12, 70, 15, c);
        EXPECT_NEAR(got.alphaF(), t.alpha, 1e-3) << t.distance;
        // rgb() leaves the opacity out, so this compares the colour alone.
        EXPECT_EQ(got.rgb(), c.rgb()) << t.distance;
    }
    // The head's own opacity is where the trail starts.
    QColor half = c;
    half.setAlphaF(0.5);
    EXPECT_NEAR(QtWaitingSpinner::lineColor(1, 12, 70, 15, half).alphaF(), 0.5 - 0.35 / 9, 1e-3);
}

TEST(VqBusyWidget, CoversParentWithCentredRunningSpinner) {
    // The 40-pixel spinner is centred: (300 - 40) / 2 = 130. Half a pixel rounds up, so a width of
    // 41 gives 1, and a parent smaller than the spinner gives a negative position.
    const struct {
        int w, h;
        QPoint spinnerPos;
    } cases[] = {{300, 200, {130, 80}}, {41, 40, {1, 0}}, {10, 10, {-15, -15}}};
    for (const auto& c : cases) {
        QWidget parent;
        parent.resize(c.w, c.h);
        // The parent owns the widget and deletes it at the end of each pass.
        QPointer<VqBusyWidget> busy = new VqBusyWidget(&parent);
        EXPECT_EQ(busy->geometry(), QRect(0, 0, c.w, c.h));
        EXPECT_FALSE(busy->isWindow());
        QtWaitingSpinner* s = busy->spinner();
        EXPECT_EQ(s->size(), QSize(40, 40));
        EXPECT_EQ(s->pos(), c.spinnerPos) << c.w << "x" << c.h;
        EXPECT_EQ(s->color(), QColor(0, 162, 232));
        EXPECT_EQ(s->lineLength(), 10);
        EXPECT_TRUE(s->isSpinning());
        EXPECT_EQ(spinTimer(s)->interval(), 83);
        EXPECT_TRUE(spinTimer(s)->isActive());
        parent.show();
        busy->show();
        EXPECT_TRUE(s->isVisible());
    }
}

TEST(VqBusyWidget, TextAndPainting) {
    QWidget parent;
    parent.resize(120, 80);
    VqBusyWidget busy(&parent);
    EXPECT_TRUE(busy.text().isEmpty());
    // grab() renders the widget, which runs its paint code.
    EXPECT_FALSE(busy.grab().isNull()); // paints without text
    busy.setText("Saving...");
    EXPECT_EQ(busy.text(), "Saving...");
    EXPECT_FALSE(busy.grab().isNull());
}

} // namespace
