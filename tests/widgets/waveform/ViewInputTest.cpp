// The waveform view driven through synthesized Qt events: mouse on rows,
// borders and the waveform, wheel zoom around the pointer, pinch, keys,
// Shift+F12 pulse statistics; the cursor-search and move-to slots; and the
// right-button and time-per-division menus with zoom to a range.
#include "engine/foundation/EnvSettings.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/ChannelLabel.h"
#include "engine/waveform/CursorSearch.h"
#include "engine/waveform/TimeBase.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformMenus.h"
#include "widgets/waveform/WaveformInput.h"
#include "widgets/waveform/WaveformReadout.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformCursorSearch.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/widgets/waveform/SearchTestKit.h"
#include "tests/common/ViewKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cstring>
#include <memory>

namespace {

// Feeds synthesized mouse, wheel, key and gesture events to a waveform view, or calls its slots
// directly, and then checks the view's state. A fixture builds a fresh view inside a sub-window
// for each test and replaces the input clock with a global that tests advance by hand, so timing
// does not depend on the machine. Tests that need samples load one synthetic pattern or a VCD
// capture first, then add label rows, since row geometry exists only after a layout. Events are
// delivered synchronously, so expectations follow directly after the call that sends them. Times
// in the samples, cursors and view are in picoseconds: 1 us is 1000000.
qint64 g_nowMs = 0;
// Has the plain function signature that the static clock pointer expects, which is why the time
// lives in a global and not in the fixture.
qint64 fakeClock() {
    return g_nowMs;
}

// Shared fixture: the helpers below add rows, load data and send events to the one view in v. Rows
// are numbered in the order they are added, which need not match their channel numbers.
class ViewTest : public EnvFixture {
protected:
    // The base fixture comes first, then the window, then the view that takes the window as its
    // last argument. The view is laid out before the test body runs because tests read its
    // rectangles straight away.
    void SetUp() override {
        EnvFixture::SetUp();
        win = std::make_unique<searchkit::TestSubWindow>();
        win->resize(1100, 500);
        v = new sxatest::SessionView(false, 16, 1, win.get());
        v->relayout(true);
        // The clock pointer is static, so this replacement holds for every view in the process
        // until TearDown puts the old one back.
        WaveformInput::s_inputClockMs = fakeClock;
    }
    // Undoes SetUp in reverse: the window goes before the base fixture is torn down. Nothing here
    // deletes v, so it must not be used after the window is reset.
    void TearDown() override {
        WaveformInput::s_inputClockMs = saved;
        win.reset();
        EnvFixture::TearDown();
    }

    // Channel 0 toggles every 1 us for 1 ms (1000 samples), channel 1 rises at 500 us.
    void fillToggling() {
        // Both ends of the loop are included, which gives 1001 entries, the last at 1000000000.
        // Bit 0 is the parity of k and bit 1 is set from k = 500 on: k = 499 stores 1, k = 500
        // stores 2 and k = 501 stores 3. Channel 0 therefore rises at odd microseconds, a fact the
        // search tests build on.
        std::vector<searchkit::Event> ev;
        for (int k = 0; k <= 1000; ++k)
            ev.push_back({quint64(k) * 1000000, quint16((k & 1) | (k >= 500 ? 2 : 0))});
        searchkit::fillPlain(*v->sampleStore(), ev);
        // The activity store is derived from the sample store, so it is rebuilt after the samples
        // are in and before the view is told about new data.
        v->activityStore()->rebuild(*v->sampleStore());
        v->onDataUpdate();
    }
    // Appends a row labelled CH plus the channel number. A failing ASSERT_TRUE leaves just this
    // helper, not the calling test, so later expectations in that test still run.
    void addChannel(int ch, int height = 40) {
        CHINFO r{};
        // The record is cleared before the name and channels are set and released after the add,
        // so this helper handles its whole life.
        zeroChInfo(r);
        r.iLabelType = LABEL_CHANNEL;
        r.iHeight = height;
        r.iDecoderIdx = -1;
        setLabelName(r, QStringLiteral("CH%1").arg(ch));
        const qint32 c = ch;
        setChannels(r, &c, 1);
        ASSERT_TRUE(v->labelOperations().onAddLabel(&r));
        freeChInfo(r);
        // Tests ask for row geometry right after adding, so the layout has to be brought up to
        // date here.
        v->layoutRows();
    }
    // Same steps as addChannel, but one row carries several channels. The name is fixed, so two
    // buses in one test could not be told apart by label.
    void addBus(QVector<qint32> ch) {
        CHINFO r{};
        zeroChInfo(r);
        r.iLabelType = LABEL_BUS;
        r.iHeight = 40;
        r.iDecoderIdx = -1;
        setLabelName(r, QStringLiteral("BUS"));
        setChannels(r, ch.constData(), ch.size());
        ASSERT_TRUE(v->labelOperations().onAddLabel(&r));
        freeChInfo(r);
        v->layoutRows();
    }
    // Bottom edge of row i in the view's coordinates.
    int rowBottom(int i) const { return v->rowWidget(i)->geometry().bottom() + v->mapping().rcLabel.top(); }

    // Builds the event the way Qt does: a move reports no causing button but lists the held one,
    // while a release names its button and lists none as held. Pass the dragged button for moves
    // too, or the view sees a plain hover.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Moves carry the held button: without one only a tracking widget gets them.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
        QMouseEvent e(type, p, v->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : b, held, mods);
        QApplication::sendEvent(v, &e);
    }
    // Puts delta in the vertical angle delta, where 120 is one notch of an ordinary mouse wheel.
    // Positive values zoom in.
    void wheel(QPoint p, int delta) {
        QWheelEvent e(p, v->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &e);
    }
    // Sends a press without a matching release, so what the tests check has to happen on the
    // press.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(v, &e);
    }

    std::unique_ptr<searchkit::TestSubWindow> win;
    WaveformArea* v = nullptr;
    // Initialized when the fixture object is constructed, before SetUp installs the fake, so it
    // holds the real clock function.
    qint64 (*saved)() = WaveformInput::s_inputClockMs;
};

// ---- rows ----

TEST_F(ViewTest, RowBorderBandAndSelection) {
    addChannel(0);
    addChannel(1);
    const int x = v->mapping().rcLabel.left() + 30;
    const int b = rowBottom(0);
    // The two presses pin the edge of the resize band: 4 pixels above the row's bottom still grabs
    // the border, 5 pixels above is an ordinary row press that selects.
    mouse(QEvent::MouseButtonPress, {x, b - 4}, Qt::LeftButton);
    EXPECT_EQ(v->input().iResizeRow, 0);
    mouse(QEvent::MouseButtonRelease, {x, b - 4}, Qt::LeftButton);
    EXPECT_EQ(v->input().iResizeRow, -1);
    mouse(QEvent::MouseButtonPress, {x, b - 5}, Qt::LeftButton);
    EXPECT_EQ(v->input().iResizeRow, -1);
    EXPECT_TRUE(v->isRowSelected(0));
    EXPECT_EQ(v->labelTable().currentRow(), 0);
    EXPECT_TRUE(v->input().fRowPressed);
    mouse(QEvent::MouseButtonRelease, {x, b - 5}, Qt::LeftButton);
    // Shift extends from the current row.
    mouse(QEvent::MouseButtonPress, {x, rowBottom(1) - 10}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(v->isRowSelected(0));
    EXPECT_TRUE(v->isRowSelected(1));
    mouse(QEvent::MouseButtonRelease, {x, rowBottom(1) - 10}, Qt::LeftButton, Qt::ShiftModifier);
    // A click on a selected row without modifiers clears the selection.
    mouse(QEvent::MouseButtonPress, {x, rowBottom(1) - 10}, Qt::LeftButton);
    // The clearing is checked after the release, so the test does not fix whether press or release
    // does it. The current row has to go back to -1 along with the selection.
    mouse(QEvent::MouseButtonRelease, {x, rowBottom(1) - 10}, Qt::LeftButton);
    EXPECT_TRUE(v->selectedRows().isEmpty());
    EXPECT_EQ(v->labelTable().currentRow(), -1);
}

TEST_F(ViewTest, RowBorderDragKeepsHeightsInBounds) {
    addChannel(0, 40);
    addChannel(1, 40);
    // Row 1 is selected but its border is not touched, to show that resizing one row carries the
    // selected rows along.
    v->setRowSelected(1, true);
    const int x = v->mapping().rcLabel.left() + 30;
    int y = rowBottom(0);
    mouse(QEvent::MouseButtonPress, {x, y}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {x, y - 31}, Qt::LeftButton); // 9 pixels: refused
    EXPECT_EQ(v->labelTable().row(0).iHeight, 40);
    // The height is the starting 40 plus the pointer's travel from the press: 40 - 31 = 9 was
    // turned down and left 40, while 40 + 700 = 740 is cut to the upper bound of 700.
    mouse(QEvent::MouseMove, {x, y + 700}, Qt::LeftButton);
    EXPECT_EQ(v->labelTable().row(0).iHeight, 700);
    EXPECT_EQ(v->labelTable().row(1).iHeight, 700); // the selected row follows
    // No release is sent, so Escape alone must end the resize.
    key(Qt::Key_Escape);
    EXPECT_EQ(v->input().iResizeRow, -1);
}

TEST_F(ViewTest, PointerPicturesLoad) {
    addChannel(0); // the row widget registers the view's resources
    // QPixmap reports a missing or unreadable resource just by being null, so a wrong path would
    // otherwise show up only as an absent pointer picture.
    for (const char* name : {"HAND5.png", "DHAND15.png", "curud.cur", "Cur_Insert.png", "Cur_Combine.png"})
        EXPECT_FALSE(QPixmap(QStringLiteral("://Cursor//res//Cursor//") + name).isNull()) << name;
}

TEST_F(ViewTest, EscapeEndsAColumnEdgeDrag) {
    // Setting keys and column indexes differ by 11: key 14 drives fInfoShown[3] here, and key 12
    // drives fInfoShown[1] in LabelMenuActions. The view picks the setting up through
    // applyInfoColumnSettings.
    setEnvSetting(14, 1);
    v->applyInfoColumnSettings();
    ASSERT_TRUE(v->mapping().fInfoShown[3]);
    const QPoint p = v->mapping().rcInfoStrip[3].center();
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    // A press on strip 3 raises the flag at index 4; the two arrays are not indexed alike.
    EXPECT_TRUE(v->input().fDragColumnEdge[4]);
    key(Qt::Key_Escape);
    EXPECT_FALSE(v->input().fDragColumnEdge[4]);
}

TEST_F(ViewTest, DraggingSelectedRowsReordersThem) {
    for (int ch = 0; ch < 4; ++ch)
        addChannel(ch);
    const int x = v->mapping().rcLabel.left() + 30;
    // Select row 0, press it again (armed), move and drop past the last row.
    mouse(QEvent::MouseButtonPress, {x, rowBottom(0) - 15}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {x, rowBottom(0) - 15}, Qt::LeftButton);
    // The first click only selects. The second press lands on a row that is already selected, and
    // that is what arms the drag.
    mouse(QEvent::MouseButtonPress, {x, rowBottom(0) - 15}, Qt::LeftButton);
    EXPECT_TRUE(v->input().fRowDragArmed);
    // The drop point lies 20 pixels below the last row, so the row goes to the end:
    // CH0,CH1,CH2,CH3 becomes CH1,CH2,CH3,CH0. The selection travels with it from index 0 to 3.
    mouse(QEvent::MouseMove, {x, rowBottom(3) + 20}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {x, rowBottom(3) + 20}, Qt::LeftButton);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names << labelName(v->labelTable().row(i));
    EXPECT_EQ(names.join(','), QStringLiteral("CH1,CH2,CH3,CH0"));
    EXPECT_TRUE(v->isRowSelected(3));
}

// Covers the zero line of a scope row: where it can be grabbed, how the wheel and the step call
// change its volts per division, and how a drag changes its offset.
TEST_F(ViewTest, ScopeRowZeroLineDragAndWheelScale) {
    CHINFO r{};
    zeroChInfo(r);
    r.iLabelType = LABEL_EXT_SCOPE;
    r.iHeight = 80;
    r.iDecoderIdx = -1;
    r.i64VoltDiv = 1000000;
    setLabelName(r, QStringLiteral("DSO1"));
    const qint32 c = 4096;
    setChannels(r, &c, 1);
    ASSERT_TRUE(v->labelOperations().onAddLabel(&r));
    freeChInfo(r);
    v->layoutRows();
    const int top = v->mapping().rcLabel.top() + v->rowWidget(0)->geometry().top();
    // With a row height of 80, four divisions are 40 pixels, so a division is 10 pixels and offset
    // 0 sits at the middle of the row. The handle is narrow: 3 pixels into the waveform hits it,
    // 13 pixels misses.
    const QPoint zero(v->mapping().rcWave.left() + 3, top + 40); // offset 0: four divisions up
    EXPECT_EQ(v->scopeRows().hitScopeZeroLine(zero), 0);
    EXPECT_EQ(v->scopeRows().hitScopeZeroLine(zero + QPoint(10, 0)), -1);
    // A notch up over the handle goes to a finer scale, 1000000 to 500000. A step of -1 goes the
    // other way and restores it.
    wheel(zero, 120);
    EXPECT_EQ(v->labelTable().row(0).i64VoltDiv, 500000);
    v->scopeRows().stepScopeVoltDiv(0, -1);
    EXPECT_EQ(v->labelTable().row(0).i64VoltDiv, 1000000);
    v->labelTable().row(0).i64VoltDiv = 3000000; // not a step: stays
    v->scopeRows().stepScopeVoltDiv(0, 1);
    EXPECT_EQ(v->labelTable().row(0).i64VoltDiv, 3000000);
    // One division up moves the zero line by +10 tenths.
    mouse(QEvent::MouseButtonPress, zero, Qt::LeftButton);
    EXPECT_EQ(v->input().iDragScopeRow, 0);
    // Ten pixels up is one division, and the offset counts tenths of a division, so it goes from 0
    // to 10.
    mouse(QEvent::MouseMove, zero - QPoint(0, 10), Qt::LeftButton);
    EXPECT_EQ(v->labelTable().row(0).iVoltOffset, 10);
    mouse(QEvent::MouseButtonRelease, zero - QPoint(0, 10), Qt::LeftButton);
    EXPECT_EQ(v->input().iDragScopeRow, -1);
}

// ---- pan and fling ----

TEST_F(ViewTest, PanAndFling) {
    fillToggling();
    v->setTimePerDivision(10000000); // 10 us per division
    v->mapping().i64ViewLeft = 300000000;
    const int y = v->mapping().rcWave.center().y();
    const int x0 = v->mapping().rcWave.center().x();
    // The clock is set before each event because the handlers read it while the event is being
    // delivered.
    g_nowMs = 1000;
    mouse(QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton);
    EXPECT_TRUE(v->input().fPanDrag);
    const quint64 left = v->mapping().i64ViewLeft;
    g_nowMs = 1100;
    mouse(QEvent::MouseMove, {x0 - 120, y}, Qt::LeftButton);
    EXPECT_GT(v->mapping().i64ViewLeft, left); // dragged left: later times come in
    g_nowMs = 1150;
    mouse(QEvent::MouseButtonRelease, {x0 - 120, y}, Qt::LeftButton);
    EXPECT_FALSE(v->input().fPanDrag);
    EXPECT_TRUE(v->input().flingTimer()->isActive());
    // Direction 1 belongs to a drag to the left, the one that brings in later times.
    EXPECT_EQ(v->input().iFlingDirection, 1);
    // Stopped by hand so that the last check of this test sees the second drag's result and not a
    // timer left over from the first.
    v->input().flingTimer()->stop();
    // Released after 90 ms: no fling.
    g_nowMs = 2000;
    mouse(QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton);
    g_nowMs = 2050;
    mouse(QEvent::MouseMove, {x0 - 120, y}, Qt::LeftButton);
    g_nowMs = 2090;
    mouse(QEvent::MouseButtonRelease, {x0 - 120, y}, Qt::LeftButton);
    EXPECT_FALSE(v->input().flingTimer()->isActive());
}

// ---- wheel, keys and pinch ----

TEST_F(ViewTest, WheelZoomKeepsTheTimeUnderThePointer) {
    fillToggling();
    v->setTimePerDivision(20000000);
    v->mapping().i64ViewLeft = 400000000;
    const int idx = v->mapping().iTimeDivIdx;
    // A point a third of the way in, not the centre: at the centre, a zoom that ignored the
    // pointer and kept the middle fixed would pass as well.
    const int x = v->mapping().rcWave.left() + v->mapping().rcWave.width() / 3;
    const quint64 before = v->xToTime(x);
    wheel({x, v->mapping().rcWave.center().y()}, 120);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx - 1);
    // Time covered by one pixel after the zoom. Positions are rounded to pixels, so the time under
    // the pointer can only be expected to hold to within that amount.
    const double px = double(v->mapping().i64ViewSpan) / v->mapping().rcWave.width();
    EXPECT_NEAR(double(v->xToTime(x)), double(before), px);
    wheel({x, v->mapping().rcWave.center().y()}, -120);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx);
    // A small delta still steps once.
    wheel({x, v->mapping().rcWave.center().y()}, 30);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx - 1);
}

TEST_F(ViewTest, WheelZoomAtTheRightEdgeStopsAtTheDataEnd) {
    fillToggling();
    v->setTimePerDivision(20000000);
    const quint64 end = v->mapping().i64DataEnd;
    const int x = v->mapping().rcWave.right();
    // Far from the end the time under the pointer stays.
    v->mapping().i64ViewLeft = 300000000;
    const quint64 under = v->xToTime(x);
    wheel({x, v->mapping().rcWave.center().y()}, 120);
    EXPECT_NEAR(double(v->xToTime(x)), double(under),
                double(v->mapping().i64ViewSpan) / v->mapping().rcWave.width());
    // Near it, keeping the time would move the data end left of the middle.
    v->setTimePerDivision(20000000);
    // Puts the data end exactly in the middle of the view. With a span S, the pointer at the right
    // edge then sits at end + S/2; if the zoom halved the span, keeping that time would need a
    // left edge of about end, pushing all the data out of sight.
    v->mapping().i64ViewLeft = end - v->mapping().i64ViewSpan / 2;
    wheel({x, v->mapping().rcWave.center().y()}, 120);
    // The span is read again here, so this is the new, smaller one: the data end stays at the
    // middle after the zoom.
    EXPECT_EQ(v->mapping().i64ViewLeft, end - v->mapping().i64ViewSpan / 2);
}

// Checks that the wheel stops at both ends of the time scale, and that a view without a sub-window
// does not react to it at all.
TEST_F(ViewTest, ZoomLimits) {
    fillToggling();
    // 200 MHz: 5000 ps per sample; zoom in stops at 50 ps per division.
    v->mapping().iTimeDivIdx = timeDivIndexAtLeast(50);
    // The index was written directly, without setTimePerDivision, so the span has to be
    // recalculated to match it.
    v->recomputeSpan();
    const int at = v->mapping().iTimeDivIdx;
    wheel(v->mapping().rcWave.center(), 120);
    EXPECT_EQ(v->mapping().iTimeDivIdx, at);
    // Index 50 is as far out as the wheel goes; a notch outward leaves it there.
    v->mapping().iTimeDivIdx = 50;
    wheel(v->mapping().rcWave.center(), -120);
    EXPECT_EQ(v->mapping().iTimeDivIdx, 50);
    // Without a sub-window nothing zooms.
    sxatest::SessionView lone(false, 16, 1, nullptr);
    lone.resize(900, 400);
    lone.relayout(true);
    const int before = lone.mapping().iTimeDivIdx;
    // Built by hand because the wheel helper always sends to v.
    QWheelEvent e(lone.mapping().rcWave.center(), lone.mapping().rcWave.center(), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&lone, &e);
    EXPECT_EQ(lone.mapping().iTimeDivIdx, before);
}

TEST_F(ViewTest, PinchStepsTheZoom) {
    fillToggling();
    v->setTimePerDivision(20000000);
    const int idx = v->mapping().iTimeDivIdx;
    // Delivers a pinch without a touch device. The factor is the total since the gesture began,
    // not the change since the last event, and the centre is given in global coordinates.
    auto pinch = [&](double factor) {
        QPinchGesture g;
        g.setCenterPoint(v->mapToGlobal(v->mapping().rcWave.center()));
        g.setTotalScaleFactor(factor);
        g.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        QGestureEvent e({&g});
        QApplication::sendEvent(v, &e);
    };
    // Set by hand to show that a pinch cancels a pan in progress even when its scale change is too
    // small to zoom.
    v->input().fPanDrag = true;
    pinch(1.05); // within 0.1 of the remembered factor
    EXPECT_FALSE(v->input().fPanDrag);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx);
    // Each step is measured from the factor remembered at the last one. From 1, 1.25 is 0.25 more
    // and zooms in. From 1.25, 1.1 is 0.15 less and zooms out; measured from 1 it would still have
    // been an increase.
    pinch(1.25);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx - 1);
    pinch(1.1);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx);
}

TEST_F(ViewTest, CursorKeys) {
    fillToggling();
    // Ctrl+9 hides all cursors. Ctrl+0 then shows the first five and the trigger cursor and leaves
    // the others hidden, so starting from nothing shown proves both halves.
    key(Qt::Key_9, Qt::ControlModifier);
    for (int i = 0; i < kCursorCount; ++i)
        EXPECT_EQ(v->session().cursorInfo.fShown[i], 0);
    key(Qt::Key_0, Qt::ControlModifier);
    for (int i = 0; i < kCursorCount; ++i)
        EXPECT_EQ(v->session().cursorInfo.fShown[i], i < 5 || i == kTriggerCursor ? 1 : 0) << i;
    // A letter centres on its cursor.
    v->setTimePerDivision(10000000);
    // Key events carry no position, so the real pointer is placed over the middle of the waveform
    // beforehand.
    QCursor::setPos(v->mapToGlobal(v->mapping().rcWave.center()));
    v->session().cursorInfo.i64Pos[3] = 700000000;
    // D belongs to cursor index 3, so the position set just above is the one to be centred.
    key(Qt::Key_D);
    // The cursor's time in the middle of the view.
    EXPECT_EQ(v->mapping().i64ViewLeft, 700000000u - v->mapping().i64ViewSpan / 2);
    // Plus and minus zoom.
    const int idx = v->mapping().iTimeDivIdx;
    key(Qt::Key_Minus);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx + 1);
    key(Qt::Key_Plus);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx);
}

TEST_F(ViewTest, FrozenViewIgnoresInput) {
    fillToggling();
    addChannel(0);
    v->mapping().fFrozen = true;
    const int idx = v->mapping().iTimeDivIdx;
    wheel(v->mapping().rcWave.center(), 120);
    // Ten pixels above the border is clear of the resize band, so on a view that is not frozen
    // this press would select the row.
    mouse(QEvent::MouseButtonPress, {v->mapping().rcLabel.left() + 30, rowBottom(0) - 10}, Qt::LeftButton);
    EXPECT_EQ(v->mapping().iTimeDivIdx, idx);
    EXPECT_FALSE(v->isRowSelected(0));
    v->mapping().fFrozen = false;
}

TEST_F(ViewTest, RightDragMeasuresAndClampsToTheArea) {
    fillToggling();
    addChannel(0);
    const int y = v->mapping().rcLabel.top() + v->rowWidget(0)->geometry().center().y();
    const int x = v->mapping().rcWave.left() + 100;
    mouse(QEvent::MouseButtonPress, {x, y}, Qt::RightButton);
    EXPECT_TRUE(v->input().fRangeDrag);
    EXPECT_EQ(v->readout().iRangeRow, 0);
    mouse(QEvent::MouseButtonRelease, {x, y}, Qt::RightButton); // zero width: no menu
    EXPECT_FALSE(v->input().fRangeDrag);
    // Either outcome is accepted: no menu created yet, or one that exists but is not showing.
    EXPECT_TRUE(!v->menus().contextMenu() || !v->menus().contextMenu()->isVisible());
    mouse(QEvent::MouseButtonPress, {x, y}, Qt::RightButton);
    // The pointer goes 200 pixels past the waveform, but the stored end of the range stops at its
    // right edge.
    mouse(QEvent::MouseMove, {v->mapping().rcWave.right() + 200, y}, Qt::RightButton);
    EXPECT_EQ(v->readout().ptRangeLast.x(), v->mapping().rcWave.right());
    EXPECT_TRUE(v->readout().fRangeShown);
    mouse(QEvent::MouseButtonRelease, {v->mapping().rcWave.right() - 1, y}, Qt::RightButton);
    ASSERT_TRUE(v->menus().contextMenu());
    ASSERT_EQ(v->menus().contextMenu()->actions().size(), 1);
    EXPECT_EQ(v->menus().contextMenu()->actions()[0]->text(), QStringLiteral("Zoom Area"));
    // The menu is still open at this point and is closed so that it does not outlive the check.
    v->menus().contextMenu()->hide();
}

// ---- Shift+F12 ----

TEST_F(ViewTest, ShiftF12WritesThePulseStatisticsOfTheSelectedRows) {
    quint64 period = 0;
    const auto ev = searchkit::readVcd(sxatest::fixturePath("la/waveform/search.vcd"), &period);
    // The pattern is stored for three periods, which gives the totals below: five high pulses of
    // channel 0 a period make 15, and one of channel 3 makes 3.
    searchkit::fillStore(*v->sampleStore(), ev, period, 3, 16, {0, 1, 2});
    v->onDataUpdate();
    addChannel(0);
    addChannel(3);
    addChannel(1);
    // Row indexes, not channels: rows 0 and 1 hold channels 0 and 3. Channel 1 is in the
    // unselected row 2, so no file may appear for it.
    v->setRowSelected(0, true);
    v->setRowSelected(1, true);
    // No to "all", yes to "high".
    int asked = 0;
    boxAnswer = [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Start Pulse Calculation"));
        // The first question is refused so that the second one is asked; accepting it gives the
        // files ending in _H.
        return ++asked == 1 ? int(QMessageBox::No) : int(QMessageBox::Yes);
    };
    key(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(boxes.mid(boxes.size() - 2),
              (QStringList{QStringLiteral("Measure All Pulse?"), QStringLiteral("Measure High Pulse?")}));
    QFile f0(workDir + "Temp/Ch0_Calculate_H.csv"), f3(workDir + "Temp/Ch3_Calculate_H.csv");
    ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f3.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QFile::exists(workDir + "Temp/Ch1_Calculate_H.csv"));
    const QByteArray text = f0.readAll();
    EXPECT_EQ(text, sxatest::readFixture("la/waveform/Ch0_Calculate_H.csv"));
    // Read back as CSV: a header and width,count rows.
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("Time(ps),Count"));
    qint64 total = 0;
    // Starts at 1 to pass over the header. Splitting text that ends in a newline leaves an empty
    // last piece, which is skipped.
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> cells = lines[i].split(',');
        ASSERT_EQ(cells.size(), 2);
        bool ok1 = false, ok2 = false;
        EXPECT_GT(cells[0].toLongLong(&ok1), 0);
        total += cells[1].toLongLong(&ok2);
        EXPECT_TRUE(ok1 && ok2);
    }
    EXPECT_EQ(total, 15); // five high pulses a period
    // Channel 3 (bus bit 1): high from 300 to 700 in each period.
    EXPECT_EQ(f3.readAll(), QByteArray("Time(ps),Count\n400000,3\n"));
    // A folder that cannot be written is reported, not passed over.
    boxAnswer = nullptr;
    // The files are closed before the folder is removed, since Windows does not delete files that
    // are still open.
    f0.close();
    f3.close();
    ASSERT_TRUE(QDir(workDir + "Temp").removeRecursively());
    // A plain file now holds the folder's name, so the folder can neither be found nor created and
    // writing inside it has to fail.
    QFile blocker(workDir + "Temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(v->input().writePulseStatistics('H').isEmpty());
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Failed to write"))) << boxes.last().toStdString();
}

// ---- search slots ----

TEST_F(ViewTest, EdgeSearchPlacesCursorsAndReportsNotFound) {
    fillToggling();
    addChannel(1);
    int moved = 0, updated = 0;
    QList<int> withIdx;
    QObject::connect(v, &WaveformArea::sig_CursorMoved, [&] { ++moved; });
    QObject::connect(v, &WaveformArea::sig_CursorUpdate, [&](LPCURSOR_INFO) { ++updated; });
    QObject::connect(v, &WaveformArea::sig_CursorMoved_WithIdx, [&](int i) { withIdx << i; });
    v->session().cursorInfo.i64Pos[0] = 0;
    v->session().cursorInfo.fShown[0] = 1;
    // The arguments start at cursor 0 and place two cursors from index 1 on, to the right. The
    // channel is given by number, not by row: the one row here shows channel 1, yet channel 0's
    // rising edges at 1 us and 3 us are found.
    v->cursorSearch().onCursorMoveByEdge(0, 1, 2, true, 0, 1, CM_EDGE_RISING);
    EXPECT_TRUE(v->GetCursorMoveResult());
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], 1000000);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[2], 3000000);
    // One signal for the whole search, although two cursors were placed.
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(updated, 1);
    // Channel 1 rises once: a second one is not found; the first cursor
    // moves, the second stays, and the result is false.
    const qint64 keep = v->session().cursorInfo.i64Pos[4];
    v->cursorSearch().onCursorMoveByEdge(0, 3, 2, true, 1, 1, CM_EDGE_RISING);
    EXPECT_FALSE(v->GetCursorMoveResult());
    EXPECT_EQ(v->session().cursorInfo.i64Pos[3], 500000000);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[4], keep);
    // A search that places only some of its cursors still announces the move; the false result is
    // what tells it apart.
    EXPECT_EQ(moved, 2);
    // A start check that fails emits nothing and moves nothing.
    v->session().cursorInfo.i64Pos[5] = 2000000000;
    // The start cursor is at 2000 us, beyond the capture's end at 1000 us, so the search is turned
    // down before it begins.
    v->session().cursorInfo.fShown[5] = 1;
    v->cursorSearch().onCursorMoveByEdge(5, 6, 1, true, 0, 1, CM_EDGE_EITHER);
    EXPECT_EQ(moved, 2);
    EXPECT_FALSE(v->GetCursorMoveResult());
    // Text search on a row without a decoder host.
    v->cursorSearch().onCursorMoveByTextMatch(0, 1, 1, true, 0, QStringLiteral("ACK"));
    // A size of 1 also shows that none of the edge searches above used this signal. The value sent
    // is the index of the first cursor to place.
    EXPECT_EQ(withIdx.size(), 1);
    EXPECT_EQ(withIdx.last(), 1);
}

TEST_F(ViewTest, EmptyCaptureAnswersWithTheCursorIndex) {
    int withIdx = 0;
    QObject::connect(v, &WaveformArea::sig_CursorMoved_WithIdx, [&](int) { ++withIdx; });
    // No samples are loaded, so there is nothing to search. Each of the three slots must still
    // answer exactly once, or a caller waiting for a reply would get none.
    v->cursorSearch().onCursorMoveByEdge(0, 2, 1, true, 0, 1, 2);
    v->cursorSearch().onCursorMoveByValueMatch(0, 2, 1, true, 0, 1, 1);
    v->cursorSearch().onCursorMoveByPulseWidth(0, 2, 1, true, 0, 0, 1, 10, 10);
    EXPECT_EQ(withIdx, 3);
}

TEST_F(ViewTest, ValueAndPulseSearchThroughTheSlots) {
    fillToggling();
    addBus({0, 1});
    v->session().cursorInfo.i64Pos[0] = 0;
    // The bus value is 2 at 500 us, where channel 1 rises while channel 0 is low, and becomes 3
    // one entry later, at 501 us.
    v->cursorSearch().onCursorMoveByValueMatch(0, 1, 1, true, 0, 0b11, 0b11); // both high: from 501 us
    EXPECT_TRUE(v->GetCursorMoveResult());
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], 501000000);
    addChannel(0);
    // High pulses of channel 0 shorter than 2 us, leftward from 10 us.
    v->session().cursorInfo.i64Pos[0] = 10000000;
    // Here the fifth argument is a row: row 1 is channel 0, added after the bus. Going left from
    // 10 us, the 1 us wide high pulses begin at 9 us and 7 us, and the cursors land on those
    // starts.
    v->cursorSearch().onCursorMoveByPulseWidthNew(0, 1, 2, false, 1, CM_PULSE_HIGH, 1, 2000000, 0);
    EXPECT_TRUE(v->GetCursorMoveResult());
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], 9000000);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[2], 7000000);
}

TEST_F(ViewTest, MoveToTargets) {
    fillToggling();
    addChannel(0);
    addChannel(1);
    QAction a(nullptr);
    // Writes a marker into the highlight time before each call, so a result of 12345 means that
    // the code moved nowhere.
    auto moveTo = [&](int code) {
        v->viewState().i64HighlightTS = 12345;
        a.setData(code);
        v->onMoveToAction(&a);
        return v->viewState().i64HighlightTS;
    };
    EXPECT_EQ(moveTo(1), 1000000u);
    // Code 3 goes to the last entry, at 1000 us, and code 4 to the one before it, at 999 us.
    EXPECT_EQ(moveTo(3), 1000000000u);
    EXPECT_EQ(moveTo(4), 999000000u);
    v->session().cursorInfo.fShown[3] = 0;
    v->session().cursorInfo.i64Pos[3] = 800000000;
    // Codes from 4096 up address cursors, with the cursor index added to the base.
    EXPECT_EQ(moveTo(4096 + 3), 800000000u); // hidden cursors too
    EXPECT_EQ(moveTo(2), 12345u);            // nothing selected
    v->setRowSelected(1, true);
    // Codes 2 and 5 work on the selected row, here channel 1: code 2 finds its rise at 500 us,
    // code 5 the last entry where it is still low, at 499 us.
    EXPECT_EQ(moveTo(2), 500000000u);
    EXPECT_EQ(moveTo(5), 499000000u);
    EXPECT_EQ(moveTo(77), 12345u);
}

TEST_F(ViewTest, MoveToWithOneSampleDoesNothing) {
    searchkit::fillPlain(*v->sampleStore(), {{0, 1}});
    v->onDataUpdate();
    QAction a(nullptr);
    // Code 3 moves to the end in a longer capture, so the unchanged marker 7 is due to the single
    // sample and not to an unknown code.
    a.setData(3);
    v->viewState().i64HighlightTS = 7;
    v->onMoveToAction(&a);
    EXPECT_EQ(v->viewState().i64HighlightTS, 7u);
}

// ---- menus ----

QAction* entry(QMenu* m, const QString& text) {
    for (QAction* a : m->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST_F(ViewTest, LabelMenuEnablingFollowsTheSelection) {
    addChannel(0);
    addBus({2, 3});
    // The call has to return while the menu is open, since the checks run on the visible menu. The
    // last argument picks the kind of menu: 0 is the label menu, 2 one with four entries.
    v->menus().showContextMenu(QPoint(20, 100), 0);
    QMenu* m = v->menus().contextMenu();
    ASSERT_TRUE(m);
    for (const char* t : {"Delete Label", "Combine Selected Labels", "Decompose Selected Label",
                          "Add a Copy of Selected Label(s)"})
        EXPECT_FALSE(entry(m, t)->isEnabled()) << t;
    EXPECT_TRUE(entry(m, "Delete All Labels")->isEnabled());
    QAction* protocol = entry(m, "Add Protocol Decode");
    ASSERT_TRUE(protocol && protocol->menu());
    // The decoder list depends on which plugins are found at run time, so the expectation is taken
    // from that list and not fixed.
    EXPECT_EQ(protocol->isEnabled(), !decoderPluginLists().displayNames.isEmpty());
    m->hide();
    v->setRowSelected(1, true);
    v->menus().showContextMenu(QPoint(20, 100), 0);
    // Row 1 is the bus, so it can be taken apart, while combining needs more than this one row.
    // The pointer m is used again, which relies on the view showing the same QMenu object each
    // time.
    EXPECT_TRUE(entry(m, "Decompose Selected Label")->isEnabled());
    EXPECT_FALSE(entry(m, "Combine Selected Labels")->isEnabled());
    m->hide();
    v->setRowSelected(0, true);
    v->menus().showContextMenu(QPoint(20, 100), 2);
    EXPECT_EQ(m->actions().size(), 4);
    m->hide();
}

TEST_F(ViewTest, LabelMenuActions) {
    int mask = 0;
    QObject::connect(v, &WaveformArea::sig_ChannelMaskUpdate, [&](qulonglong) { ++mask; });
    QAction a(nullptr);
    a.setData(3);
    v->menus().onRBtnMenuClicked(&a); // add all labels
    // 16 is the channel count the fixture passes to the view. Adding all of them reports the mask
    // once, not once per label.
    EXPECT_EQ(v->labelTable().count(), 16);
    EXPECT_EQ(mask, 1);
    // Delete all labels after a "Yes".
    boxAnswer = [](QMessageBox& box) {
        // Presses the button by its text, so the answer comes from the click and the returned 0
        // carries no meaning.
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("Yes"))
                b->click();
        return 0;
    };
    a.setData(5);
    v->menus().onRBtnMenuClicked(&a);
    EXPECT_EQ(boxes.last(), QStringLiteral("Do you wish to delete all labels?"));
    EXPECT_EQ(v->labelTable().count(), 0);
    // Copies of the selected rows.
    addChannel(4);
    v->setRowSelected(0, true);
    a.setData(8);
    v->menus().onRBtnMenuClicked(&a);
    ASSERT_EQ(v->labelTable().count(), 2);
    // The copy goes after its original and gets a number in brackets, so the two names stay
    // distinct.
    EXPECT_EQ(labelName(v->labelTable().row(1)), QStringLiteral("CH4(1)"));
    // Column toggles reach the environment settings.
    const bool shown = v->mapping().fInfoShown[1];
    // This code doubles as the setting key: the toggle flips column 1 in the view and stores the
    // new state under 12.
    a.setData(12);
    v->menus().onRBtnMenuClicked(&a);
    EXPECT_EQ(v->mapping().fInfoShown[1], !shown);
    EXPECT_EQ(getEnvSetting(12).toInt(), shown ? 0 : 1);
    a.setData(15);
    v->menus().onRBtnMenuClicked(&a); // nothing
    EXPECT_EQ(v->labelTable().count(), 2);
}

TEST_F(ViewTest, ZoomToRange) {
    fillToggling();
    // 10 divisions of 100 pixels at 200 us per division.
    v->mapping().iPixelsPerDiv = 100;
    v->mapping().rcWave.setWidth(1000);
    v->mapping().iTimeDivIdx = timeDivIndexAtLeast(200000000);
    // The view gets 200 ns per division, which over 10 divisions spans 2 us, so the 1 us range
    // fills half of it. The range's middle, 300500000, becomes the centre and puts the left edge
    // at 299500000.
    v->menus().zoomToRange(300000000, 301000000); // 1 us
    EXPECT_EQ(TimeDivTable[v->mapping().iTimeDivIdx], 200000u);
    EXPECT_EQ(v->mapping().i64ViewSpan, 2000000u);
    EXPECT_EQ(v->mapping().i64ViewLeft, 300500000u - 1000000u);
    // At the last index the range stays on it.
    v->mapping().iTimeDivIdx = kTimeDivCount - 1;
    // About a quarter of the 64-bit range, far wider than a view can show, so the index has to
    // stay at the last entry and not run past the table.
    v->menus().zoomToRange(0, ~quint64(0) / 4);
    EXPECT_EQ(v->mapping().iTimeDivIdx, kTimeDivCount - 1);
}

TEST_F(ViewTest, TimeDivMenuOffersDecadesTheDeviceResolves) {
    fillToggling();
    // Has to run before the menu is filled, so that the limit index compared below belongs to the
    // loaded data.
    v->computeZoomLimit();
    v->menus().fillTimeDivMenu();
    const QList<QAction*> acts = v->menus().timeDivMenu()->actions();
    ASSERT_FALSE(acts.isEmpty());
    for (QAction* a : acts) {
        // Each action carries its index in the time-per-division table. Every third index is
        // offered, plus the zoom limit itself even if it falls between those.
        const int i = a->data().toInt();
        EXPECT_TRUE(i % 3 == 0 || i == v->mapping().iZoomLimitIdx) << i;
        EXPECT_GT(TimeDivTable[i], 10000u);
    }
}

} // namespace
