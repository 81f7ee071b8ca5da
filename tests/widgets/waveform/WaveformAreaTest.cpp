// The waveform view through its objects: regions, menus, the time base and
// scrolling, and the capture cycle on a store converted from a crafted raw
// capture.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaConvertWfmThread.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/MySeparateAction.h"
#include "engine/waveform/TimeBase.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformScrollBars.h"
#include "widgets/waveform/WaveformInput.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace {

// 32-bit device records of the plain LA mode: type in bits 29..31, count in
// 16..27, channel values in 0..15.
quint32 val(quint32 value, quint32 delta) {
    // Nothing is masked here, so value must stay below 65536 and delta below 4096, or the bits
    // spill into the neighbouring field. For example val(3, 2) gives 0x80020003.
    return (4u << 29) | (delta << 16) | value;
}

constexpr qint64 kAreaRate = 100000000; // 10000 ps per sample period

// Stands in for the owner that the LaCapture constructor takes. It describes one port of 16
// channels, which matches makeView's default, and sampleRateLimits leaves its output pointers
// unwritten.
struct CaptureOwner : LaCaptureOwner {
    void sampleRateLimits(int, qint64, int*, int*) override {}
    int deviceOptionFlags() override { return 0; }
    int devicePortCount() override { return 1; }
    int channelsPerPort() override { return 16; }
    qint64 memoryBudgetKiB() override { return 0; }
    void breakCapture() override {}
};

// n value records, channel 0 toggling and channel 1 high from record n / 2;
// record deltas cycle 1, 2, 3. The trigger sits on record trig.
struct CraftedCapture {
    // The converter reads these words as raw bytes, so the vector has to stay alive and unchanged
    // while convertRawCapture runs.
    std::vector<quint32> records;
    int trig;
    CraftedCapture(int n, int trigRecord) : trig(trigRecord) {
        // For n = 4 the (value, delta) pairs are (0, 0), (1, 2), (2, 3) and (3, 1). The first
        // delta is 0 so that the capture starts at time 0, and the cycle therefore begins with 2.
        for (int i = 0; i < n; ++i)
            records.push_back(val(quint32(i & 1) | (i >= n / 2 ? 2u : 0u), quint32(i == 0 ? 0 : 1 + i % 3)));
    }
};

// Builds views of a known size and takes them through a whole capture without a device. Tests that
// need data call capture() first and set scale and position afterwards, because a capture moves
// the view and its cursors.
class WaveformAreaTest : public EnvFixture {
protected:
    // A top-level view lays itself out as in a parent one pixel larger.
    std::unique_ptr<WaveformArea> makeView(bool embedded = false, int channels = 16,
                                           QWidget* parent = nullptr) {
        auto v = std::make_unique<sxatest::SessionView>(embedded, channels, 1, parent);
        if (!parent) {
            // The width of 900 is repeated as pw in the regions test, so the two have to change
            // together.
            v->resize(900, 400);
            v->relayout(true);
        }
        return v;
    }

    // The window's road of one capture: freeze and clear, conversion into the
    // view's store, the activity store, trigger, time base, end.
    LaConvertResult capture(WaveformArea& view, const CraftedCapture& c) {
        // The order matters. The view is frozen before its store is emptied and refilled, the
        // activity store is built from samples that must already be converted, and the trigger and
        // time base are set before the stop call thaws the view.
        view.onStartCapture();
        view.onClearWaveform();
        EXPECT_FALSE(view.isEnabled());
        // Length and trigger go in as byte counts, four per record: trigger record 15000 becomes
        // offset 60000. An offset past the data yields a result with triggerValid false.
        const LaConvertResult r = convertRawCapture(
            laRecordFormatFor(LaCapture::kLaModeCode), reinterpret_cast<const uchar*>(c.records.data()),
            c.records.size() * 4, 0, 0, quint64(c.trig) * 4, view.sampleStore(), kAreaRate, false);
        // The controller holds a pointer to the owner, so the owner is declared first and
        // destroyed last.
        CaptureOwner owner;
        LaCapture controller(&owner);
        controller.setSampleStore(view.sampleStore());
        controller.setActivitySummary(view.activityStore());
        controller.rebuildActivitySummary();
        view.onTrigCursorPosChanged(r.triggerPosition, r.triggerValid);
        // Puts the trigger at absolute time 5000 ms, from which the session derives its capture
        // start time.
        view.setTimeBase(0, 5000);
        view.onStopCaptureEx(false);
        return r;
    }
};

} // namespace

TEST_F(WaveformAreaTest, RegionsChainFromTheLabelColumnToTheWaveform) {
    // Settings 12, 13 and 14 switch info columns 1, 2 and 3. Leaving out the middle one shows that
    // the chain of regions closes over a hidden column.
    setEnvSetting(12, 1);
    setEnvSetting(13, 0);
    setEnvSetting(14, 1);
    auto v = makeView();
    v->applyInfoColumnSettings();
    ASSERT_TRUE(v->mapping().fInfoShown[0] && v->mapping().fInfoShown[1] && !v->mapping().fInfoShown[2] &&
                v->mapping().fInfoShown[3]);
    EXPECT_EQ(v->mapping().rcLabel.left(), 2);
    EXPECT_EQ(v->mapping().rcLabel.width(), 100);
    // QRect::right() is left + width - 1, so the label column covers pixels 2 to 101 and its strip
    // 102 to 109. These two do not share a pixel, unlike the joins that follow.
    EXPECT_EQ(v->mapping().rcLabelStrip.left(), v->mapping().rcLabel.right() + 1);
    EXPECT_EQ(v->mapping().rcLabelStrip.width(), 8);
    // Each region begins on the last pixel of the one before.
    EXPECT_EQ(v->mapping().rcInfo[0].left(), v->mapping().rcLabelStrip.right());
    EXPECT_EQ(v->mapping().rcInfoStrip[0].left(), v->mapping().rcInfo[0].right());
    EXPECT_EQ(v->mapping().rcInfoStrip[0].width(), 8);
    EXPECT_EQ(v->mapping().rcInfo[1].left(), v->mapping().rcInfoStrip[0].right());
    // Column 2 is hidden, so column 3 joins the strip of column 1 directly.
    EXPECT_EQ(v->mapping().rcInfo[3].left(), v->mapping().rcInfoStrip[1].right());
    EXPECT_EQ(v->mapping().rcWave.left(), v->mapping().rcInfoStrip[3].right());
    const int pw = 900, vw = v->mapping().rcVScroll.width();
    EXPECT_EQ(v->mapping().rcWave.right(), pw - vw - 3);
    EXPECT_EQ(v->mapping().rcHScroll.left(), v->mapping().rcWave.left());
    EXPECT_EQ(v->mapping().rcHScroll.right(), v->mapping().rcWave.right());
    EXPECT_EQ(v->mapping().rcHScroll.top(), v->mapping().rcRowBand.bottom());
    EXPECT_EQ(v->mapping().rcVScroll.left(), v->mapping().rcWave.right());
    // Corner buttons: 26 x 26 above the row band's bottom.
    EXPECT_EQ(v->viewState().pZoomInBtn->geometry(),
              QRect(QPoint(v->mapping().rcWave.right() - 34, v->mapping().rcRowBand.bottom() - 34),
                    QPoint(v->mapping().rcWave.right() - 9, v->mapping().rcRowBand.bottom() - 9)));
    EXPECT_EQ(v->viewState().pAddLabelBtn->geometry().right(), v->mapping().rcLabel.right() - 43);
    // rcVScroll.left() equals rcWave.right() and rcHScroll.top() equals rcRowBand.bottom(), so
    // this is the zoom-in button's square moved up by 34 pixels: 26 of button and 8 of gap.
    EXPECT_EQ(v->viewState().pCommentBtn->geometry(),
              QRect(QPoint(v->mapping().rcVScroll.left() - 34, v->mapping().rcHScroll.top() - 68),
                    QPoint(v->mapping().rcVScroll.left() - 9, v->mapping().rcHScroll.top() - 43)));
    // The span follows the scale over the waveform's width.
    EXPECT_EQ(v->mapping().i64ViewSpan, spanForTimeDiv(v->mapping().rcWave.width(), 100, 25));
}

TEST_F(WaveformAreaTest, EmbeddedViewShowsOnlyTheChannelColumn) {
    // All four columns are switched on, so what stays hidden below is due to embedding and not to
    // the settings.
    for (int n = 11; n <= 14; ++n)
        setEnvSetting(n, 1);
    auto e = makeView(true);
    e->applyInfoColumnSettings();
    EXPECT_TRUE(e->mapping().fInfoShown[0]);
    EXPECT_FALSE(e->mapping().fInfoShown[1] || e->mapping().fInfoShown[2] || e->mapping().fInfoShown[3]);
    // An embedded view has no add menu at all, so code that reaches for pAddMenu has to expect
    // null.
    EXPECT_EQ(e->pAddMenu, nullptr);
    EXPECT_EQ(e->viewState().pStopDecodeBtn->toolTip(), "Stop Decoding");
    EXPECT_EQ(e->viewState().pStopDecodeBtn->geometry(), e->viewState().pCommentBtn->geometry().translated(0, -34));
    // With the same settings an ordinary view shows the columns that the embedded one keeps
    // hidden, here without a call to applyInfoColumnSettings.
    auto f = makeView(false);
    EXPECT_TRUE(f->mapping().fInfoShown[1] && f->mapping().fInfoShown[2] && f->mapping().fInfoShown[3]);
}

TEST_F(WaveformAreaTest, AddMenuEntriesAndLetterGroupsOfDecoders) {
    // The four lists run in parallel: an index means the same decoder in each, so they need equal
    // lengths.
    DecoderPluginLists lists;
    lists.displayNames = QStringList{"1-Wire", "I2C", "I3C", "SPI"};
    lists.decoderNames = lists.displayNames;
    lists.fileNames = lists.displayNames;
    lists.channelCounts = {1, 2, 2, 4};
    setDecoderPluginLists(lists);
    // Puts separators in brackets with their caption, so that one string list can check both the
    // entries and the group headings between them.
    auto texts = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (qobject_cast<MySeparateAction*>(a)
                        ? "[" + a->text() + static_cast<MySeparateAction*>(a)->caption() + "]"
                        : a->text());
        return out;
    };
    auto v16 = makeView(false, 16);
    // Compares the first six entries alone, which leaves the rest of the menu free to change.
    EXPECT_EQ(texts(v16->pAddMenu).mid(0, 6),
              (QStringList{"Add Label x 1", "Add Label x 2", "Add Label x 4", "Add Label x 8",
                           "Add Label x 16", "Add Parallel Bus"}));
    EXPECT_EQ(v16->pAddParallelBusAction->data().toInt(), 20480);
    EXPECT_EQ(v16->pImportCsvAction->data().toInt(), 1280);
    // A letter group gets its heading even for a single decoder, as SPI shows, while 1-Wire, which
    // begins with a digit, stands without one.
    EXPECT_EQ(texts(v16->pProtocolMenu), (QStringList{"1-Wire", "[I]", "I2C", "I3C", "[S]", "SPI"}));
    // The label sizes double while they fit the channel count: 96 channels allow 1, 2, 4, 8, 16,
    // 32 and 64, which makes seven actions, since 128 would be too many.
    auto v96 = makeView(false, 96);
    EXPECT_EQ(v96->addLabelActions.size(), 7);
    EXPECT_EQ(v96->addLabelActions.last()->data().toInt(), 64);
    // The lists outlive the view, so they are emptied for the tests that follow. An ASSERT added
    // above could return before this line and leave them filled.
    setDecoderPluginLists(DecoderPluginLists());
}

TEST_F(WaveformAreaTest, TimeToPixelAndBack) {
    auto v = makeView();
    v->mapping().i64ViewLeft = 1000000;
    const QRect a = v->waveRect();
    const int W = a.width();
    EXPECT_EQ(v->xToTime(a.left()), 1000000u);
    EXPECT_EQ(v->timeToX(1000000), a.left());
    // left + W is one pixel past right(), so the end of the span maps to the first column outside
    // the area.
    EXPECT_EQ(v->timeToX(1000000 + v->mapping().i64ViewSpan), a.left() + W);
    EXPECT_EQ(v->timeToX(1000000 + v->mapping().i64ViewSpan / 2), a.left() + W / 2);
    // Both ways truncate: a pixel's time maps back to it or the one before.
    for (int x : {a.left() + 1, a.left() + 123, a.right()})
        EXPECT_NEAR(v->timeToX(v->xToTime(x)), x, 1) << x;
    // Far outside the area the x is held to two widths on either side.
    v->mapping().i64ViewLeft = 10 * v->mapping().i64ViewSpan;
    // right() - left() is W - 1, so the expected value comes to exactly left - 2 * W. The limit
    // keeps remote times from overflowing an int coordinate.
    EXPECT_EQ(v->timeToX(0), a.left() - 2 * (a.right() - a.left()) - 2);
    // Half of the all-ones value is the largest time that still fits a signed 64-bit integer.
    EXPECT_EQ(v->timeToX(~quint64(0) / 2), a.right() + 2 * (a.right() - a.left()) + 2);
}

TEST_F(WaveformAreaTest, ScaleStepsAtTheTableEnds) {
    auto v = makeView();
    const int W = v->waveRect().width();
    // The cases run in order on one view, so idx also shows what a refused call leaves behind:
    // after 60 ps has chosen index 6, the two calls at and above the last entry keep it at 6.
    struct Case {
        const char* name;
        quint64 ps;
        bool ok;
        int idx;
    } cases[] = {
        {"0 asks for index 0, finer than 1/100 of the 5 ns period", 0, false, 25},
        {"50 ps is still 1/100 of the period", 50, false, 25},
        {"60 ps gives 100 ps", 60, true, 6},
        {"the same scale again", 100, true, 6},
        {"above the last entry keeps the scale", 50000000000000001ull, true, 6},
        {"the last entry is refused", 50000000000000000ull, false, 6},
        {"the one below it is taken without data", 20000000000000000ull, true, 49},
        {"back to 200 us", 200000000, true, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v->setTimePerDivision(c.ps), c.ok) << c.name;
        EXPECT_EQ(v->mapping().iTimeDivIdx, c.idx) << c.name;
        // Computed from the index the view holds now, so a refused call must leave span and scale
        // in agreement too.
        EXPECT_EQ(v->mapping().i64ViewSpan, spanForTimeDiv(W, 100, v->mapping().iTimeDivIdx)) << c.name;
    }
}

TEST_F(WaveformAreaTest, ZoomLimitRefusesScalesBeyondTheCapture) {
    auto v = makeView();
    capture(*v, CraftedCapture(2000, 1000));
    // Read after the capture, because the limit depends on where the data ends.
    const int limit = v->mapping().iZoomLimitIdx;
    ASSERT_EQ(limit, zoomLimitIndex(v->waveRect().width(), 100, v->mapping().i64DataEnd));
    // The limit index is itself excluded: limit is refused and limit - 1 is the coarsest scale
    // accepted.
    EXPECT_FALSE(v->setTimePerDivision(TimeDivTable[limit]));
    EXPECT_TRUE(v->setTimePerDivision(TimeDivTable[limit - 1]));
    EXPECT_EQ(v->mapping().iTimeDivIdx, limit - 1);
    // The view stays centred where it was, or at 0 when the capture is shorter.
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
}

TEST_F(WaveformAreaTest, StoredViews) {
    auto v = makeView();
    // A slot that was never stored makes restoreView return false and leaves the scale as it was.
    EXPECT_FALSE(v->restoreView(1));
    EXPECT_FALSE(v->restoreView(2));
    EXPECT_EQ(v->mapping().iTimeDivIdx, 25);
    v->mapping().i64ViewLeft = 777;
    EXPECT_TRUE(v->storeView(3));
    ASSERT_TRUE(v->setTimePerDivision(1000));
    // Set after the scale change, which may move the left edge itself. Scale and position now both
    // differ from the stored view, so restoring has to bring back both.
    v->mapping().i64ViewLeft = 5;
    EXPECT_TRUE(v->restoreView(3));
    EXPECT_EQ(v->mapping().iTimeDivIdx, 25);
    EXPECT_EQ(v->mapping().i64ViewLeft, 777u);
}

TEST_F(WaveformAreaTest, CentringOnATimeAndAddingACursor) {
    auto v = makeView();
    capture(*v, CraftedCapture(30000, 15000));
    // With data loaded a scale can be refused, and the positions below rest on this one, hence the
    // ASSERT.
    ASSERT_TRUE(v->setTimePerDivision(1000000));
    v->mapping().i64ViewLeft = 100000000;
    int cursors = 0;
    QObject::connect(v.get(), &WaveformArea::sig_CursorUpdate, [&](LPCURSOR_INFO) { ++cursors; });

    // Inside the view: only the highlight and the cursor.
    const quint64 inside = 100000000 + v->mapping().i64ViewSpan / 3;
    v->centerOnTime(inside, true);
    EXPECT_EQ(v->mapping().i64ViewLeft, 100000000u);
    EXPECT_TRUE(v->viewState().fHighlightShown);
    EXPECT_EQ(v->viewState().i64HighlightTS, inside);
    const int added = 5; // A..E are shown from the start; T (19) by the capture
    EXPECT_TRUE(v->session().cursorInfo.fShown[added]);
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[added]), inside);
    EXPECT_EQ(cursors, 1);
    // A shown cursor already at the time: nothing added.
    v->centerOnTime(inside, true);
    EXPECT_FALSE(v->session().cursorInfo.fShown[added + 1]);

    // Outside: centred.
    const quint64 far = 300000000;
    // The earlier calls left the highlight on. It is cleared here so that the check below tells
    // whether centring brings it back.
    v->setHighlightMode(false);
    v->centerOnTime(far, false);
    EXPECT_EQ(v->mapping().i64ViewLeft, far - v->mapping().i64ViewSpan / 2);
    EXPECT_FALSE(v->viewState().fHighlightShown);

    // All 26 shown: nothing is added.
    for (int i = 0; i < kCursorCount; ++i)
        v->session().cursorInfo.fShown[i] = 1;
    // The flags above were set directly in the session. Starting the count again means that the
    // next call alone could raise it.
    cursors = 0;
    v->centerOnTime(far + 1, true);
    EXPECT_EQ(cursors, 0);
}

TEST_F(WaveformAreaTest, FlingTowardsEarlierTimesStopsAtTheFirstSample) {
    auto v = makeView();
    capture(*v, CraftedCapture(30000, 15000));
    ASSERT_TRUE(v->setTimePerDivision(1000000));
    v->mapping().i64ViewLeft = 2 * v->mapping().i64ViewSpan;
    v->input().iFlingDirection = 0;
    v->input().dbFlingSpeed = 0;
    v->input().dbFlingVelocity = 0.2; // a thousand pixels a step
    v->input().dbFlingDecay = 0;
    // The steps are called by hand and no event loop runs between them, so the timer does not add
    // steps of its own. It is started so that its stopping can be observed.
    v->input().flingTimer()->start(50);
    v->input().onNewtonTimer();
    // The span is divided by the width in integers before the multiplication, so the remainder of
    // each pixel is lost. Multiplying first would give a different number.
    EXPECT_EQ(v->mapping().i64ViewLeft, quint64(2 * v->mapping().i64ViewSpan -
                                                v->mapping().i64ViewSpan / v->waveRect().width() * 1000));
    EXPECT_TRUE(v->input().flingTimer()->isActive());
    // The waveform is narrower than 900 pixels, so a step of 1000 covers more than one span. From
    // two spans the second step would pass 0, and the remaining ones check that the view stays
    // there.
    for (int k = 0; k < 5; ++k)
        v->input().onNewtonTimer();
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
    EXPECT_FALSE(v->input().flingTimer()->isActive());
}

TEST_F(WaveformAreaTest, ScrollBarActionsStayInTheData) {
    auto v = makeView();
    capture(*v, CraftedCapture(30000, 15000));
    ASSERT_TRUE(v->setTimePerDivision(1000000));
    const quint64 span = v->mapping().i64ViewSpan, end = v->mapping().i64DataEnd;
    // The arguments are Qt's QAbstractSlider::SliderAction values: 5 goes to the minimum, 6 to the
    // maximum, and 1 and 2 are single steps forward and back.
    v->scrollBars().onHScrollBarAction(5);
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
    v->scrollBars().onHScrollBarAction(2); // a division back from the first sample
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
    v->scrollBars().onHScrollBarAction(1);
    // A division is 100 pixels. This step is computed in floating point and truncated once, unlike
    // the fling, which truncates per pixel.
    EXPECT_EQ(v->mapping().i64ViewLeft, quint64(double(span) / v->waveRect().width() * 100));
    v->scrollBars().onHScrollBarAction(6); // the data end reaches the middle at most
    EXPECT_EQ(v->mapping().i64ViewLeft, end - span / 2);
    // Brings the scroll bar in line with the position that the actions have set.
    v->onDataUpdate();
    const QScrollBar* bar = v->findChild<QScrollBar*>("wdHScrollBar");
    // The bar counts whole spans: data 10.4 spans long gives a maximum of 10. At the far end its
    // value is the maximum although the view starts half a span before the data end.
    EXPECT_EQ(bar->maximum(), int(end / span));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(bar->isEnabled());
    v->scrollBars().onHScrollBarDragged(0);
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
}

TEST_F(WaveformAreaTest, CaptureCycleFillsThePixelIndexFromTheConvertedStore) {
    auto v = makeView();
    const CraftedCapture c(30001, 15000);
    const LaConvertResult r = capture(*v, c);
    ASSERT_TRUE(r.triggerValid);
    const qint64 n = v->sampleCount();
    ASSERT_GT(n, 30000);
    // Each activity block covers 10000 samples and a started block counts: 30001 samples make 4
    // blocks where 30000 would make 3.
    EXPECT_EQ(v->activityStore()->timestamps->count(), quint64((n + 9999) / 10000));
    EXPECT_TRUE(v->isEnabled());
    EXPECT_FALSE(v->mapping().fFrozen);
    EXPECT_EQ(v->triggerPosition(), r.triggerPosition);
    // Trigger at absolute 5000 ms: the first sample lies trigger time earlier.
    EXPECT_EQ(v->session().captureStartTime(), 5000 - r.triggerPosition / 1000000000);

    v->mapping().i64ViewLeft = 0;
    // The coarsest scale that the limit accepts, so the view takes in as much of the capture as it
    // can.
    ASSERT_TRUE(v->setTimePerDivision(TimeDivTable[v->mapping().iZoomLimitIdx - 1]));
    v->onDataUpdate();
    const int W = v->waveRect().width();
    // One entry per column and a closing one that holds the sample count, so that column j can be
    // read as the range from entry j to entry j + 1.
    ASSERT_EQ(v->mapping().piPixelIndex.size(), size_t(W) + 1);
    EXPECT_EQ(v->mapping().piPixelIndex[size_t(W)], n);
    const cSampleStore& s = *v->sampleStore();
    for (int j = 0; j < W; ++j) {
        // The start time of column j, truncated to whole picoseconds. A span of 1000 over 400
        // columns puts column 3 at 7.
        const quint64 t = v->mapping().i64ViewLeft + quint64(double(v->mapping().i64ViewSpan) * j / W);
        const qint64 e = v->mapping().piPixelIndex[size_t(j)];
        // Columns past the data hold the last sample. They are skipped because e + 1 would lie
        // outside the store.
        if (t >= v->mapping().i64DataEnd) {
            EXPECT_EQ(e, n - 1) << j;
            continue;
        }
        // The entry is the last sample at or before the column's time, so the next sample must lie
        // strictly after it.
        EXPECT_LE(*s.timestamps->at(quint64(e)), t) << j;
        EXPECT_GT(*s.timestamps->at(quint64(e + 1)), t) << j;
    }
    // The samples and their activity blocks agree on the levels.
    EXPECT_FALSE(v->session().sampleBit(0, 1));
    EXPECT_TRUE(v->session().sampleBit(n - 2, 1));
    // The arguments are block and channel. Channel 0 toggles, so block 0 has highs but is not all
    // high. Channel 1 rises at record 15000, inside block 1, which leaves block 0 without a high
    // and block 2 all high.
    EXPECT_TRUE(v->session().activityAnyHigh(0, 0));
    EXPECT_FALSE(v->session().activityAllHigh(0, 0));
    EXPECT_FALSE(v->session().activityAnyHigh(0, 1));
    EXPECT_TRUE(v->session().activityAllHigh(2, 1));

    // The starting values differ from the expected results, so an output that is not written fails
    // the test.
    qint64 first = -1, last = -1, count = -1;
    quint64 firstTS = 1;
    // An end time of 0 stands for the end of the capture, so the range covers all n samples.
    v->sampleIndexRange(0, 0, &firstTS, &first, &last, &count);
    EXPECT_EQ(firstTS, 0u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, n - 1);
    EXPECT_EQ(count, n);
    // A range inside: from the sample before the start to the one at the end.
    const quint64 t100 = *s.timestamps->at(100), t200 = *s.timestamps->at(200);
    // The start lies one picosecond after sample 100, so that sample still gives the level there
    // and is included. Both ends count: 200 - 100 + 1 = 101.
    v->sampleIndexRange(t100 + 1, t200, &firstTS, &first, &last, &count);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 200);
    EXPECT_EQ(count, 101);

    // Clearing must empty the activity store together with the samples, and the update must cope
    // with an empty store by dropping the pixel index.
    v->onClearWaveform();
    v->onDataUpdate();
    EXPECT_TRUE(v->mapping().piPixelIndex.empty());
    EXPECT_EQ(v->activityStore()->timestamps->count(), 0u);
}

TEST_F(WaveformAreaTest, ViewIsPlacedOnTheTriggerAfterACapture) {
    auto v = makeView();
    ASSERT_TRUE(v->setTimePerDivision(1000000));
    const quint64 span = v->mapping().i64ViewSpan;
    v->session().cursorInfo.i64Pos[1] = 500000000;    // would move to before 0: stays
    v->session().cursorInfo.i64Pos[20] = 10000000000; // keeps its distance to T
    v->session().cursorInfo.fShown[20] = 1;
    // Read now because the capture overwrites it. If the new trigger lies at 0.4 ms, the shift is
    // -9.1 ms: cursor 20 goes from 10 ms to 0.9 ms, while cursor 1 at 0.5 ms would reach -8.6 ms
    // and is left alone.
    const qint64 T0 = v->session().cursorInfo.i64Pos[kTriggerCursor]; // 9.5 ms, far outside the view

    const LaConvertResult r1 = capture(*v, CraftedCapture(30000, 20000));
    const qint64 T1 = qint64(r1.triggerPosition);
    // Not visible before: centred on the trigger.
    EXPECT_EQ(v->mapping().i64ViewLeft, quint64(T1) - span / 2);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[kTriggerCursor], T1);
    EXPECT_TRUE(v->session().cursorInfo.fShown[kTriggerCursor]);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[0], 0);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[1], 500000000);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[20], 10000000000 + T1 - T0);
    EXPECT_EQ(v->session().cursorInfo.i64Pos[25], 25 * qint64(500000000)); // Z never moves

    // Visible before: the trigger cursor keeps its x.
    v->mapping().i64ViewLeft = quint64(T1) - span / 4;
    v->onDataUpdate();
    // The trigger now lies a quarter of the span from the left edge, and this x is what the next
    // capture has to preserve.
    const int x = v->timeToX(quint64(T1));
    const LaConvertResult r2 = capture(*v, CraftedCapture(30000, 10000));
    const qint64 T2 = qint64(r2.triggerPosition);
    // With equal trigger positions the checks below would pass even if nothing had moved.
    ASSERT_NE(T2, T1);
    EXPECT_EQ(v->mapping().i64ViewLeft, quint64(T2) - span / 4);
    EXPECT_EQ(v->timeToX(quint64(T2)), x);
    // The two shifts add up: (T1 - T0) + (T2 - T1) = T2 - T0.
    EXPECT_EQ(v->session().cursorInfo.i64Pos[20], 10000000000 + T2 - T0);
}

TEST_F(WaveformAreaTest, CaptureWithoutTriggerPutsTheTriggerCursorOnTheLastSample) {
    auto v = makeView();
    // The 500 records take 2000 bytes, while the trigger record set next gives a byte offset of
    // 4194304.
    CraftedCapture c(500, 0);
    c.trig = 1 << 20; // past the records: no trigger
    const LaConvertResult r = capture(*v, c);
    ASSERT_FALSE(r.triggerValid);
    EXPECT_EQ(quint64(v->session().cursorInfo.i64Pos[kTriggerCursor]), v->mapping().i64DataEnd);
    // Without a trigger the position reads 0 although the trigger cursor stands at the data end,
    // so neither can be taken for the other.
    EXPECT_EQ(v->triggerPosition(), 0u);
}

TEST_F(WaveformAreaTest, FrozenViewAndRowsWithData) {
    LaSubWindow window(nullptr);
    WaveformArea* v = window.waveform;
    window.resize(1000, 500);
    window.show();
    // Lets the pending resize and show events reach the view before rows are added.
    QCoreApplication::processEvents();
    CHINFO row;
    zeroChInfo(row);
    initChannelLabel(row, 1, 30);
    ASSERT_TRUE(v->addPendingRow(row, QRect(0, 0, 100, 30)));
    freeChInfo(row);
    QList<qulonglong> mask;
    // Connected before the rebuild, which sends the signal. The pending row gets its widget in
    // that rebuild.
    QObject::connect(v, &WaveformArea::sig_ChannelMaskUpdate, [&](qulonglong m) { mask << m; });
    v->rebuildLabelWidgets(false);
    ASSERT_NE(v->rowWidget(0), nullptr);
    EXPECT_EQ(v->rowWidget(0)->m_strLabel, "CH-01");
    // One signal, with bit 1 set for channel 1.
    EXPECT_EQ(mask, QList<qulonglong>{2u});

    capture(*v, CraftedCapture(1000, 500));
    v->onDataUpdate();
    // A reference into the label table that is used to the end of the test, so the rows must not
    // be rebuilt below.
    const CHINFO& r = v->labelTable().row(0);
    EXPECT_TRUE(v->rowHasData(r, 0));
    // Channels the firmware does not deliver have no data.
    v->on_setFwDataWidth(1, 0);
    // The mask 1 covers channel 0 alone, and this row is on channel 1.
    EXPECT_FALSE(v->rowHasData(r, 0));
    // Both masks go back to full, so the next check can fail for the mapping alone.
    v->on_setFwDataWidth(~0ull, ~0ull);
    // Pod-B mapping switched after the capture hides the row until switched back.
    v->labelTable().setPodBMapping(true);
    EXPECT_FALSE(v->rowHasData(r, 0));
    v->labelTable().setPodBMapping(false);
    EXPECT_TRUE(v->rowHasData(r, 0));

    // The glitch mark follows the filter bits of the row's channel.
    quint8 bits[16] = {0x02};
    // 0x02 is the bit of channel 1. The same bits are passed twice, so the last argument alone
    // turns the mark on and off.
    v->onUpdateChGlitchFilter(bits, 16, 1);
    EXPECT_TRUE(v->rowWidget(0)->m_fGlitchMark);
    v->onUpdateChGlitchFilter(bits, 16, 0);
    EXPECT_FALSE(v->rowWidget(0)->m_fGlitchMark);

    v->onStartCapture();
    EXPECT_TRUE(v->mapping().fFrozen);
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(v->pmSnapshot.size(), v->size());
    // While the view is frozen a row counts as having no data, even though the row itself is
    // unchanged.
    EXPECT_FALSE(v->rowHasData(r, 0));
    // Resizing during the capture: the snapshot no longer fits the view.
    window.resize(1100, 550);
    QCoreApplication::processEvents();
    EXPECT_NE(v->pmSnapshot.size(), v->size());
    // Ending the capture drops the snapshot and enables the view even when the snapshot no longer
    // has the view's size.
    v->onStopCapture();
    EXPECT_TRUE(v->pmSnapshot.isNull());
    EXPECT_TRUE(v->isEnabled());
}

TEST_F(WaveformAreaTest, AcquisitionTimeoutCentresAndNamesTheCursor) {
    auto v = makeView();
    capture(*v, CraftedCapture(30000, 15000));
    ASSERT_TRUE(v->setTimePerDivision(1000000));
    v->onWaveErrorOccur(200000000, 3);
    // An ASSERT, because boxes[0] is read next and needs an entry.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Detecting waveform acquisition timeout error: 3\r\nPlease see waveform at Cursor F");
    // Cursors A to E are already in use, so the error takes index 5, the F that the message names.
    EXPECT_EQ(v->session().cursorInfo.i64Pos[5], 200000000);
}
