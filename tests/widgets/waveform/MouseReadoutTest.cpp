// What follows the mouse over the view, on a crafted capture: the row and
// member under the mouse, the value tool tip's texts and its 200 ms throttle,
// and the range box's lines, place and XOR selection.
#include "tests/common/TestSupport.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformReadout.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/widgets/waveform/SearchTestKit.h"
#include "tests/common/ViewKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QToolTip>

#include <memory>

namespace {

// Sets the scale for load() and at() alike: 150000 ps falls 15 pixels right of the wave area's
// left edge.
constexpr quint64 kReadoutColumn = 10000; // ps per pixel column

// Channel 0 high 100..300 ns; bus channels 1..3; the last sample at 1 us.
const latk::Samples kSamples = {
    {0, 0x0}, {100000, 0x3}, {200000, 0xb}, {300000, 0xa}, {400000, 0x4}, {1000000, 0x5},
};

// The time in milliseconds that the tool tip throttle sees. It stands still until a test moves it,
// so the waits are exact and cost no real time. It is not reset between tests.
qint64 g_now = 0;
qint64 testClock() {
    return g_now;
}

// A view with three rows: channel 0, an expanded bus of channels 1 to 3 and a closed bus of
// channels 1 and 2. The rows exist from SetUp() on, but the samples come with load(), so a test
// can also look at the view without data.
class MouseReadoutTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The clock pointer is static and shared by all readouts, so it is saved here and put back
        // in TearDown().
        savedClock = WaveformReadout::pfnTipClockMs;
        WaveformReadout::pfnTipClockMs = testClock;
        win = std::make_unique<searchkit::TestSubWindow>();
        win->resize(1100, 600);
        v = new sxatest::SessionView(false, 16, 1, win.get());
        v->relayout(true);
        addRow(LABEL_CHANNEL, {0}, 30, 0);
        addRow(LABEL_BUS, {1, 2, 3}, 80, CHF_EXPANDED);
        addRow(LABEL_BUS, {1, 2}, 30, 0);
        // addRow() sets the expanded flag after the row is added, so the layout has to be done
        // again before row positions are read.
        v->relayout(true);
    }
    void TearDown() override {
        // The tool tip belongs to the application and not to the view, so a tip left showing could
        // be seen by the next test.
        QToolTip::hideText();
        WaveformReadout::pfnTipClockMs = savedClock;
        // Deletes the view too, as it is a child of the window; v dangles from here on.
        win.reset();
        EnvFixture::TearDown();
    }

    void addRow(int kind, std::vector<qint32> ch, int height, quint32 flags) {
        CHINFO r;
        zeroChInfo(r);
        r.iLabelType = kind;
        r.iHeight = height;
        r.iDecoderIdx = -1;
        r.iValueDisplayType = VALUE_BIN; // the tool tip reads buses in hexadecimal whatever this says
        setLabelName(r, kind == LABEL_CHANNEL ? "CLK" : "BUS");
        setChannels(r, ch.data(), int(ch.size()));
        ASSERT_TRUE(v->labelOperations().onAddLabel(&r));
        freeChInfo(r);
        // Added to the flags of the stored row, keeping those that adding the row has set.
        v->labelTable().row(v->labelTable().count() - 1).dwFlags |= flags;
    }

    void load() {
        latk::storeSamples(*v, kSamples);
        // Rebuilt from the sample store, so it must follow the storing of the samples.
        v->activityStore()->rebuild(*v->sampleStore());
        v->mapping().i64ViewLeft = 0;
        // A span of one kReadoutColumn per pixel makes pixel and time convert without rounding for
        // the times used here. A wave area 900 pixels wide would show 9 us, with the last sample
        // at column 100.
        v->mapping().i64ViewSpan = quint64(v->waveRect().width()) * kReadoutColumn;
        v->mapping().fViewChanged = true;
        v->onDataUpdate();
    }

    // The view point at time t (ps) dy pixels into row i.
    QPoint at(quint64 t, int row, int dy) const {
        // The height comes from the row's widget, mapped to view coordinates, so the points follow
        // the real layout and not summed row heights.
        const int top = v->rowWidget(row)->mapTo(v, QPoint(0, 0)).y();
        return QPoint(v->waveRect().left() + int(t / kReadoutColumn), top + dy);
    }

    void readout(QPoint p) {
        // A throwaway overlay: its pixels are not looked at, as the tests using this check the
        // tool tip the call leaves behind.
        QImage ov(v->size(), QImage::Format_ARGB32);
        QPainter po(&ov);
        v->readout().drawMouseReadoutAt(&po, p);
    }

    qint64 (*savedClock)() = nullptr;
    std::unique_ptr<searchkit::TestSubWindow> win;
    WaveformArea* v = nullptr;
};

TEST_F(MouseReadoutTest, RowAtYReadsMembersOfExpandedRows) {
    // Both start at 0, so the -1 values expected below must have been written by rowAtY().
    int row = 0, ch = 0;
    // Rows without data give nothing.
    EXPECT_EQ(v->readout().rowAtY(at(0, 0, 5).y(), &row, &ch), -1);
    load();
    // The expanded bus of 3 members, 80 high: members 19 pixels from 23 on.
    struct Case {
        int row, dy;
        // The return value is the kind under the mouse, and -1 means no row. A member of an
        // expanded bus counts as LABEL_CHANNEL but keeps the bus's row number; the bus's own part
        // gives channel -1.
        int kind, wantRow, channel;
    } cases[] = {
        {0, 5, LABEL_CHANNEL, 0, 0},  {1, 5, LABEL_BUS, 1, -1},     {1, 22, LABEL_BUS, 1, -1},
        {1, 23, LABEL_CHANNEL, 1, 1}, {1, 42, LABEL_CHANNEL, 1, 2}, {1, 61, LABEL_CHANNEL, 1, 3},
        {1, 78, LABEL_CHANNEL, 1, 3}, {2, 5, LABEL_BUS, 2, -1},     {2, 60, -1, -1, -1},
    };
    // The members begin at 23, 42 and 61 and end at 80, so 22 and 23 test the border between bus
    // part and first member. Row 2 is 30 high, so 60 pixels into it lies below the last row.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " +" << c.dy);
        EXPECT_EQ(v->readout().rowAtY(at(0, c.row, c.dy).y(), &row, &ch), c.kind);
        EXPECT_EQ(row, c.wantRow);
        EXPECT_EQ(ch, c.channel);
    }
}

// On a channel the tip gives the level and the length of the run under the mouse. Channel 1 is
// high from 100 to 400 ns, hence 300 ns for the member. Channel 0 rises at the last sample and has
// no later edge to measure to, so its text is empty.
TEST_F(MouseReadoutTest, ValueTipTexts) {
    load();
    const QString logic = QStringLiteral("Logic %1 (%2)");
    struct Case {
        const char* what;
        QPoint p;
        QString text;
    } cases[] = {
        {"channel pulse", at(150000, 0, 5), logic.arg(1).arg(formatTime(200000, 3, false))},
        {"low run from the start", at(50000, 0, 5), logic.arg(0).arg(formatTime(100000, 3, false))},
        {"pulse lasting to the end", at(1050000, 0, 5), QString()},
        // Channels 1..3 at 250 ns read 1, 0, 1.
        {"bus part", at(250000, 1, 5), rowValueText(0x5, VALUE_HEX, 3)},
        {"member", at(150000, 1, 25), logic.arg(1).arg(formatTime(300000, 3, false))},
        {"closed bus", at(250000, 2, 5), rowValueText(0x1, VALUE_HEX, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v->readout().valueTipText(c.p), c.text) << c.what;
}

TEST_F(MouseReadoutTest, ValueTipWaitsForTheThrottleWhileOneIsShown) {
    // Setting 9 switches the value tip on; it is switched off again at the end of this test.
    setEnvSetting(9, 1);
    load();
    win->show();
    QApplication::setActiveWindow(win.get());
    // The tip needs an active window, so the test stops here if the platform did not activate it.
    ASSERT_TRUE(v->isActiveWindow());
    const QString first = v->readout().valueTipText(at(150000, 0, 5));
    const QString second = v->readout().valueTipText(at(150000, 1, 25));
    // The two points must give different texts, or the checks below could not tell an old tip from
    // a new one.
    ASSERT_NE(first, second);

    g_now = 100000;
    readout(at(150000, 0, 5)); // no tip shown yet: at once
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), first);
    // 150 ms is within the 200 ms throttle, so the first text has to stay although the mouse is on
    // another row.
    g_now += 150;
    readout(at(150000, 1, 25));
    EXPECT_EQ(QToolTip::text(), first);
    // The refused readout must not restart the wait: counted from it only 100 ms have passed, and
    // the tip would still be held back.
    g_now += 100; // 250 ms after the first
    readout(at(150000, 1, 25));
    EXPECT_EQ(QToolTip::text(), second);

    // Setting 9 off: the value tip goes.
    setEnvSetting(9, 0);
    // Well past the throttle, so the wait cannot be what decides whether the tip stays.
    g_now += 1000;
    readout(at(150000, 0, 5));
    // The tip label hides itself a moment later.
    sxatest::waitFor([] { return !QToolTip::isVisible(); }, 10000);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(MouseReadoutTest, RangeBoxLinesPlaceAndSelection) {
    load();
    struct Case {
        const char* what;
        int row;
        QPoint press, last;
        // Empty means the lines are not compared and just the box's place is checked.
        QStringList lines;
        bool under; // the box goes under the selection
    } cases[] = {
        {"channel row",
         0,
         at(50000, 0, 5),
         at(350000, 0, 20),
         {"CLK(" + channelName(0) + ")", "Transition=2", "Interval=" + formatTime(300000, 3, false)},
         false},
        {"expanded member",
         1,
         at(50000, 1, 25),
         at(950000, 1, 30),
         {"BUS(" + channelName(1) + ")", "Transition=2", "Interval=" + formatTime(900000, 3, false)},
         false},
        {"bus part: no channel",
         1,
         at(50000, 1, 5),
         at(950000, 1, 10),
         {"BUS", "Transition=N/A", "Interval=" + formatTime(900000, 3, false)},
         false},
        {"near the right edge",
         0,
         at(50000, 0, 5),
         QPoint(v->waveRect().right() - 5, at(0, 0, 20).y()),
         {},
         true},
    };
    // Transitions are the edges inside the selected time. Channel 0 changes at 100 and 300 ns,
    // channel 1 at 100 and 400 ns, so both selections count 2. The bus part has no single channel
    // to count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection's state is set directly instead of through mouse events. Row, points and
        // times must agree, so the times are derived from the same two points.
        v->readout().iRangeRow = c.row;
        v->readout().ptRangePress = c.press;
        v->readout().ptRangeLast = c.last;
        v->readout().i64RangeStart = v->xToTime(c.press.x());
        v->readout().i64RangeEnd = v->xToTime(c.last.x());
        v->readout().fRangeShown = true;
        // The cases share one readout. Clearing this makes the drawing work out the lines anew and
        // not reuse those of the case before.
        v->readout().fRangeInfoValid = false;
        QImage bg(v->size(), QImage::Format_RGB32), ov(v->size(), QImage::Format_ARGB32);
        // XOR on black leaves the drawn colour itself, so the gray can be compared directly.
        bg.fill(Qt::black);
        ov.fill(Qt::transparent);
        {
            // The painters live in a block of their own, so that they have finished before the
            // pixels are read.
            QPainter pb(&bg), po(&ov);
            v->readout().drawRangeMeasurement(&pb, &po);
        }
        EXPECT_TRUE(v->readout().fRangeInfoValid);
        if (!c.lines.isEmpty())
            EXPECT_EQ(v->readout().rangeInfoLines(), c.lines);
        const QRect sel = QRect(c.press, c.last).normalized();
        const QRect box = v->readout().rangeInfoBox();
        if (c.under) {
            // Near the right edge there is no room beside the selection, so the box starts one
            // pixel below it, at its left edge.
            EXPECT_EQ(box.topLeft(), QPoint(sel.left(), sel.bottom() + 1));
        } else {
            // Normally the box starts one pixel right of the last mouse point, level with the
            // selection's top.
            EXPECT_EQ(box.topLeft(), QPoint(c.last.x() + 1, sel.top()));
        }
        int blue = 0;
        for (int y = box.top() + 1; y < box.bottom() - 1; ++y)
            for (int x = box.left() + 1; x < box.right() - 1; ++x)
                blue += ov.pixel(x, y) == qRgb(0, 0, 255);
        // The loops skip the frame and cover width - 3 by height - 3 pixels: a box 100 wide has
        // right() 99, so x runs from 1 to 97. The text covers part of the fill, so more than half
        // blue is enough.
        EXPECT_GT(blue, (box.width() - 3) * (box.height() - 3) / 2);
        // The selection XORed gray on the background, its right and bottom edge left out.
        EXPECT_EQ(bg.pixel(sel.left() + 1, sel.top() + 1), qRgb(160, 160, 164));
        // QRect counts right() and bottom() as inside, yet that last column and row must stay
        // black.
        EXPECT_EQ(bg.pixel(sel.right(), sel.top() + 1), qRgb(0, 0, 0));
        EXPECT_EQ(bg.pixel(sel.left() + 1, sel.bottom()), qRgb(0, 0, 0));
    }
}

} // namespace
