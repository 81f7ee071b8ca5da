// The zoom window of the waveform view over crafted captures: heights and
// rows of each selection, the overview's edges at several widths, the range
// mask and cursor marks, and the view moved by presses and drags on it.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using latk::Samples;

constexpr quint64 kLast = 1000000000; // 1 ms capture

class ZoomWindowTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        fresh();
    }
    // The view sits in a window, whose devices decide which channels show.
    void fresh() {
        w = std::make_unique<LaSubWindow>(nullptr);
        v = w->waveform;
        v->resize(900, 400);
        v->relayout(true);
    }

    void load(const Samples& samples) {
        latk::storeSamples(*v, samples);
        cSampleStore& s = *v->sampleStore();
        v->activityStore()->rebuild(s);
        v->mapping().i64ViewLeft = 0;
        v->mapping().i64ViewSpan = kLast / 10;
        v->mapping().fViewChanged = true;
        v->onDataUpdate();
    }

    // Channel rows 0..n-1 on channels 0..n-1, colour white.
    void addRows(int n) {
        for (int i = 0; i < n; ++i) {
            CHINFO r;
            zeroChInfo(r);
            r.iLabelType = LABEL_CHANNEL;
            const qint32 ch = i;
            setChannels(r, &ch, 1);
            r.iHeight = 22;
            r.iColorIdx = 0;
            std::strcpy(r.szLabelName, "CH");
            ASSERT_TRUE(v->addPendingRow(r, QRect(0, 23 * i, 100, 22)));
            freeChInfo(r);
        }
        v->rebuildLabelWidgets(false);
    }

    std::unique_ptr<LaSubWindow> w;
    WaveformArea* v = nullptr;
};

const QRgb kWhite = qRgb(255, 255, 255);

} // namespace

TEST_F(ZoomWindowTest, HeightAndRowsOfEachSelection) {
    struct Case {
        int labels, sel;
        std::vector<int> selected;
        int height;
        std::vector<int> rows;
        const char* name;
    };
    const Case cases[] = {
        {1, 4, {}, 22, {0}, "one label, four asked"},
        {6, 2, {}, 38, {0, 1}, "two of six"},
        {6, 0, {0, 1, 2, 3, 4, 5}, 70, {0, 1, 2, 3}, "six selected: the first four"},
        {6, 0, {1, 4}, 38, {1, 4}, "selected rows in row order"},
        {3, 0, {}, 54, {0, 1, 2}, "none selected, few labels"},
        {6, 0, {}, 70, {0, 1, 2, 3}, "none selected, many labels"},
        {6, -2, {}, 70, {}, "overlapped"},
        {6, -1, {}, 0, {}, "disabled"},
    };
    for (const Case& c : cases) {
        fresh();
        addRows(c.labels);
        for (int i : c.selected)
            v->setRowSelected(i, true);
        EXPECT_EQ(v->zoomWindow().zoomWindowHeight(c.sel), c.height) << c.name;
        EXPECT_EQ(v->zoomWindow().zoomWindowRows(c.sel), QVector<int>(c.rows.begin(), c.rows.end()))
            << c.name;
    }
}

TEST_F(ZoomWindowTest, OverviewPlacesTheEdgesOfTheWholeCaptureAtEveryWidth) {
    addRows(2);
    // Channel 0 high over the second quarter, channel 1 high over the last half.
    load({{0, 0}, {kLast / 4, 1}, {kLast / 2, 2}, {kLast, 2}});
    const quint64 left = v->mapping().i64ViewLeft, span = v->mapping().i64ViewSpan;
    const std::vector<qint64> index = v->mapping().piPixelIndex;
    for (int W : {64, 204, 404, 1004}) {
        const int H = v->zoomWindow().zoomWindowHeight(4);
        const QImage img = v->zoomWindow().renderZoomWindow(4, W, H).toImage();
        ASSERT_EQ(img.size(), QSize(W, H)) << W;
        const int D = W - 4; // drawn columns over the capture
        // Band 0 (channel 0): high at y 2 inside (D/4, D/2), low at y 13 outside.
        for (double f : {0.3, 0.45})
            EXPECT_EQ(img.pixel(int(D * f), 2), kWhite) << W << " " << f;
        for (double f : {0.1, 0.6, 0.9})
            EXPECT_EQ(img.pixel(int(D * f), 13), kWhite) << W << " " << f;
        // Band 1 (channel 1): low before the middle, high after it.
        EXPECT_EQ(img.pixel(int(D * 0.3), 16 + 13), kWhite) << W;
        EXPECT_EQ(img.pixel(int(D * 0.75), 16 + 2), kWhite) << W;
        // The frame: white outer edge, black inside, grey top-left rim.
        EXPECT_EQ(img.pixel(W - 1, H - 1), kWhite) << W;
        EXPECT_EQ(img.pixel(0, H - 2), qRgb(160, 160, 160)) << W;
        EXPECT_EQ(img.pixel(W - 3, H - 3), qRgb(0, 0, 0)) << W;
    }
    // The view's own time base and pixel index come back unchanged.
    EXPECT_EQ(v->mapping().i64ViewLeft, left);
    EXPECT_EQ(v->mapping().i64ViewSpan, span);
    EXPECT_EQ(v->mapping().piPixelIndex, index);
    EXPECT_FALSE(v->mapping().fPainting);
}

TEST_F(ZoomWindowTest, LargeCaptureOverviewMarksBusyColumnsFromTheBlocks) {
    addRows(1);
    // 300000 samples: quiet low, then a burst toggling every sample in the
    // middle third, then quiet high.
    Samples s;
    const quint64 n = 300000, step = kLast / n;
    for (quint64 i = 0; i < n; ++i) {
        const bool burst = i >= n / 3 && i < 2 * n / 3;
        s.push_back({i * step, quint16(burst ? (i & 1) : (i >= 2 * n / 3 ? 1 : 0))});
    }
    load(s);
    const int W = 304, H = v->zoomWindow().zoomWindowHeight(1);
    const QImage img = v->zoomWindow().renderZoomWindow(1, W, H).toImage();
    const int mid = (W - 4) / 2;
    // A burst column shows both levels; quiet columns only their own.
    EXPECT_EQ(img.pixel(mid, 2), kWhite);
    EXPECT_EQ(img.pixel(mid, 13), kWhite);
    EXPECT_EQ(img.pixel(mid, 7), kWhite);
    EXPECT_NE(img.pixel(20, 2), kWhite);
    EXPECT_EQ(img.pixel(20, 13), kWhite);
    EXPECT_EQ(img.pixel(W - 30, 2), kWhite);
    EXPECT_NE(img.pixel(W - 30, 13), kWhite);
}

TEST_F(ZoomWindowTest, FrozenViewAndEmptySizesGiveNoOverview) {
    addRows(1);
    load({{0, 0}, {kLast, 1}});
    EXPECT_TRUE(v->zoomWindow().renderZoomWindow(0, 0, 22).isNull());
    v->mapping().fFrozen = true;
    EXPECT_TRUE(v->zoomWindow().renderZoomWindow(4, 300, 22).isNull());
    EXPECT_TRUE(v->zoomWindow().renderZoomWindow(-2, 300, 70).isNull());
}

TEST_F(ZoomWindowTest, OverlappedOverviewDrawsEveryRowInOneBandAndKeepsThePicture) {
    addRows(2);
    load({{0, 0}, {kLast / 2, 3}, {kLast, 3}});
    QFile::remove(getTempFolder() + "DrawTest_overlap.png");
    const QImage img = v->zoomWindow().renderZoomWindow(-2, 200, 70).toImage();
    ASSERT_EQ(img.size(), QSize(200, 70));
    // Band 14..55 (H/5 to 4H/5), trace height 42: high at 16, low at 54.
    EXPECT_EQ(img.pixel(50, 14 + 42 - 2), kWhite);
    EXPECT_EQ(img.pixel(150, 14 + 2), kWhite);
    QImage saved(getTempFolder() + "DrawTest_overlap.png");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(img.format()), img);
}

TEST_F(ZoomWindowTest, RangeMaskAndCursorMarks) {
    addRows(1);
    load({{0, 0}, {kLast, 1}});
    const int W = 404, H = 22; // scale: 400 columns over the capture
    auto paint = [&](auto draw) {
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        draw(p);
        return img;
    };
    v->mapping().i64ViewLeft = kLast / 4;
    v->mapping().i64ViewSpan = kLast / 4; // columns 100..200 visible
    QImage m = paint([&](QPainter& p) { v->zoomWindow().drawZoomRangeMask(&p, W, H); });
    EXPECT_EQ(m.pixel(50, 10), qRgb(96, 96, 96));
    EXPECT_EQ(m.pixel(99, 10), qRgb(96, 96, 96));
    EXPECT_EQ(m.pixel(100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(m.pixel(199, 10), qRgb(0, 0, 0));
    EXPECT_EQ(m.pixel(200, 10), qRgb(96, 96, 96));
    EXPECT_EQ(m.pixel(399, 10), qRgb(96, 96, 96));
    EXPECT_EQ(m.pixel(150, 0), qRgb(0, 0, 0)); // no tabs on a wide range

    // A range of under 6 columns gets red tabs at its middle.
    v->mapping().i64ViewSpan = kLast / 200; // 2 columns
    m = paint([&](QPainter& p) { v->zoomWindow().drawZoomRangeMask(&p, W, H); });
    EXPECT_EQ(m.pixel(101, 0), qRgb(255, 0, 0));
    EXPECT_EQ(m.pixel(101, H - 1), qRgb(255, 0, 0));

    // Cursor A before the capture sits at x 2; cursor B in the middle.
    v->session().cursorInfo.fShown[0] = 1;
    v->session().cursorInfo.i64Pos[0] = -5000;
    v->session().cursorInfo.fShown[1] = 1;
    v->session().cursorInfo.i64Pos[1] = qint64(kLast / 2);
    m = paint([&](QPainter& p) { v->zoomWindow().drawZoomCursorMarks(&p, W, H); });
    EXPECT_EQ(m.pixel(2, 10), labelColor(CURSOR_COLOR[0]).rgb());
    EXPECT_EQ(m.pixel(202, 10), labelColor(CURSOR_COLOR[1]).rgb());
}

TEST_F(ZoomWindowTest, PressesAndDragsMoveTheView) {
    addRows(1);
    load({{0, 0}, {kLast, 1}});
    const int W = 404;
    const quint64 span = kLast / 10; // 40 columns
    auto mouse = [&](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        v->zoomWindow().ZoomWindowMouseEvent(&e, W);
    };
    struct Jump {
        quint64 from;
        int x;
        quint64 left;
        const char* name;
    };
    const Jump jumps[] = {
        {0, W - 1, kLast - span, "right end: the view ends at the last timestamp"},
        {kLast / 2, 2, 0, "near the start: from 0"},
        {0, 200, quint64(double(kLast) / W * 202) - span / 2, "middle: centred on the press"},
    };
    for (const Jump& j : jumps) {
        v->mapping().i64ViewLeft = j.from;
        v->mapping().i64ViewSpan = span;
        mouse(QEvent::MouseButtonPress, j.x);
        EXPECT_FALSE(v->zoomWindow().isZoomDragging()) << j.name;
        EXPECT_EQ(v->mapping().i64ViewLeft, j.left) << j.name;
        mouse(QEvent::MouseButtonRelease, j.x);
    }

    // A press on the visible range drags it: the left edge follows the mouse.
    v->mapping().i64ViewLeft = kLast / 4; // columns 100..140
    mouse(QEvent::MouseButtonPress, 120);
    EXPECT_TRUE(v->zoomWindow().isZoomDragging());
    EXPECT_EQ(v->mapping().i64ViewLeft, kLast / 4);
    mouse(QEvent::MouseMove, 130);
    EXPECT_EQ(v->mapping().i64ViewLeft, kLast / 4 + quint64(double(kLast) / W * 10));
    mouse(QEvent::MouseMove, -900); // far left: not below 0
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
    mouse(QEvent::MouseMove, 2000); // far right: at most last - span/2
    EXPECT_EQ(v->mapping().i64ViewLeft, kLast - span / 2);
    mouse(QEvent::MouseButtonRelease, 2000);
    EXPECT_FALSE(v->zoomWindow().isZoomDragging());

    // A range of 2 columns is grabbed within 3 columns of it.
    v->mapping().i64ViewLeft = kLast / 4;
    v->mapping().i64ViewSpan = kLast / 200;
    mouse(QEvent::MouseButtonPress, 97);
    EXPECT_TRUE(v->zoomWindow().isZoomDragging());
    EXPECT_EQ(v->mapping().i64ViewLeft, kLast / 4);
    mouse(QEvent::MouseButtonRelease, 97);
}

TEST_F(ZoomWindowTest, WheelOnTheOverviewTurnsOverTheMiddleOfTheWaveform) {
    struct Catcher : QObject {
        QPointF pos;
        QPoint delta;
        Qt::KeyboardModifiers mods;
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Wheel) {
                auto* w = static_cast<QWheelEvent*>(e);
                pos = w->position();
                delta = w->angleDelta();
                mods = w->modifiers();
                ++count;
                return true;
            }
            return false;
        }
    } catcher;
    v->installEventFilter(&catcher);
    QWheelEvent wheel(QPointF(7, 3), QPointF(7, 3), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    v->zoomWindow().ZoomWindowMouseEvent(&wheel, 300);
    const QRect r = v->waveRect();
    ASSERT_EQ(catcher.count, 1);
    EXPECT_EQ(catcher.pos, QPointF((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2));
    EXPECT_EQ(catcher.delta, QPoint(0, -120));
    EXPECT_EQ(catcher.mods, Qt::ControlModifier);
}
