// The frame painter and its small behaviours: row stripes, border, ruler and
// trigger mark, highlight shading, the time-per-division menu and
// column-edge drags.
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/TimeBase.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRuler.h"
#include "widgets/waveform/WaveformMenus.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QAction>
#include <QMenu>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace {

class FrameTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        window = std::make_unique<LaSubWindow>(nullptr);
        v = window->waveform;
        window->resize(1000, 500);
        window->show();
        QCoreApplication::processEvents();
        for (int ch = 0; ch < 3; ++ch) {
            CHINFO r;
            zeroChInfo(r);
            initChannelLabel(r, ch, 30);
            ASSERT_TRUE(v->addPendingRow(r, QRect(0, 0, 100, 30)));
            freeChInfo(r);
        }
        v->rebuildLabelWidgets(false);
    }
    // Channel 0 toggles every 10 ns for 100 us; the others stay low.
    void fill() {
        cSampleStore& s = *v->sampleStore();
        for (quint64 i = 0; i <= 10000; ++i) {
            const unsigned long long t = i * 10000;
            const unsigned char rec[2] = {quint8(i & 1), 0};
            s.timestamps->append(&t);
            s.values->append(&rec[0]);
            s.values->append(&rec[1]);
        }
        s.finishAndMap();
        v->activityStore()->rebuild(s);
        v->mapping().i64ViewLeft = 0;
        v->mapping().fViewChanged = true;
    }
    void paint() {
        bg = QImage(v->size(), QImage::Format_RGB32);
        ov = QImage(v->size(), QImage::Format_ARGB32);
        ov.fill(Qt::transparent);
        QPainter pb(&bg), po(&ov);
        v->drawWaveformLayers(&pb, &po);
    }
    QRgb at(int x, int y) const { return bg.pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<LaSubWindow> window;
    WaveformArea* v = nullptr;
    QImage bg, ov;
    void zoomTo(int divIdx, quint64 left) {
        v->mapping().iTimeDivIdx = divIdx;
        v->mapping().i64ViewSpan = spanForTimeDiv(v->waveRect().width(), v->mapping().iPixelsPerDiv, divIdx);
        v->mapping().i64ViewLeft = left;
        v->mapping().fViewChanged = true;
    }
};

constexpr QRgb rgb(int r, int g, int b) {
    return QRgb((r << 16) | (g << 8) | b);
}

} // namespace

TEST_F(FrameTest, StripesBorderRulerAndTriggerMark) {
    fill();
    v->onTrigCursorPosChanged(50000000, true);
    paint();
    EXPECT_FALSE(v->mapping().fPainting);
    const QRect w = v->waveRect();
    const int x = w.left() + 40;
    // Rows 30 high plus a 1-pixel gap: black, (64,64,64), black. Row 2
    // (channel 2, low) has its trace on its bottom line only.
    EXPECT_EQ(at(x, w.top() + 31 + 10), rgb(64, 64, 64));
    EXPECT_EQ(at(x, w.top() + 62 + 10), rgb(0, 0, 0));
    EXPECT_EQ(at(x, w.top() + 62 + 28 - 2), labelColor(v->labelTable().row(2).iColorIdx).rgb() & 0xFFFFFF);
    EXPECT_EQ(at(0, 0), rgb(140, 140, 140));
    EXPECT_EQ(at(v->mapping().rcRuler.left() + 3, v->mapping().rcRuler.top() + 2), rgb(192, 192, 192));
    // The trigger lies in view: a red mark on the ruler's baseline.
    const int xT = v->timeToX(50000000), b = v->mapping().rcRuler.bottom() - 1;
    EXPECT_EQ(at(xT, b - 2), rgb(255, 0, 0));
    // Texts (caption, titles, ruler labels) are on the overlay.
    bool inked = false;
    for (int y = v->mapping().rcHeader.top(); y <= v->mapping().rcHeader.bottom() && !inked; ++y)
        for (int xx = v->mapping().rcLabel.left(); xx < w.left() && !inked; ++xx)
            inked = qAlpha(ov.pixel(xx, y)) != 0;
    EXPECT_TRUE(inked);

    // Outside the view the trigger draws no mark.
    v->mapping().i64ViewLeft = 60000000;
    v->mapping().fViewChanged = true;
    paint();
    for (int xx = w.left(); xx <= w.right(); ++xx)
        ASSERT_NE(at(xx, b - 2), rgb(255, 0, 0)) << xx;
}

TEST_F(FrameTest, HighlightDarkensAllButABandAroundItsTime) {
    fill();
    v->viewState().fHighlightShown = true;
    v->viewState().i64HighlightTS = v->xToTime(v->waveRect().left() + 300);
    paint();
    const QRect w = v->waveRect();
    const int y = w.top() + 31 + 10; // stripe (64,64,64)
    EXPECT_EQ(at(w.left() + 230, y), rgb(64 ^ 50, 64 ^ 50, 64 ^ 50));
    EXPECT_EQ(at(w.left() + 310, y), rgb(64, 64, 64));
    EXPECT_EQ(at(w.left() + 340, y), rgb(64, 64, 64));
    EXPECT_EQ(at(w.left() + 370, y), rgb(64 ^ 50, 64 ^ 50, 64 ^ 50));
    // Frozen: no shading.
    v->mapping().fFrozen = true;
    paint();
    EXPECT_NE(at(w.left() + 230, y), rgb(64 ^ 50, 64 ^ 50, 64 ^ 50));
    v->mapping().fFrozen = false;
}

TEST_F(FrameTest, TimeDivMenuKeepsTheCentre) {
    QAction a(nullptr);
    int ranges = 0;
    QObject::connect(v, &WaveformArea::sig_DisplayRangeChange, [&] { ++ranges; });
    v->mapping().i64ViewLeft = 1000000000;
    v->mapping().i64ViewSpan = 200000000;
    a.setData(20); // 5 us per division
    v->menus().onTimeDivMenuClicked(&a);
    const quint64 span =
        quint64(double(v->waveRect().width()) / v->mapping().iPixelsPerDiv * TimeDivTable[20] + 0.5);
    EXPECT_EQ(v->mapping().iTimeDivIdx, 20);
    EXPECT_EQ(v->mapping().i64ViewSpan, span);
    EXPECT_EQ(v->mapping().i64ViewLeft, 1100000000 - span / 2);
    EXPECT_EQ(ranges, 1);
    // Through the view's menu: half the span beyond the centre puts the
    // left edge at 0.
    QAction* entry = v->menus().timeDivMenu()->addAction(QStringLiteral("50 ms"));
    entry->setData(40);
    entry->trigger();
    EXPECT_EQ(v->mapping().iTimeDivIdx, 40);
    EXPECT_EQ(v->mapping().i64ViewLeft, 0u);
    EXPECT_EQ(ranges, 2);
}

TEST_F(FrameTest, ColumnEdgeDragsKeepTheirLimits) {
    struct Case {
        int column, dx, expected;
    };
    v->mapping().iLabelWidth = 100;
    v->mapping().iInfoWidth[0] = 75;
    const Case cases[] = {
        {-1, 1000, 500}, {-1, -1000, 75}, {-1, 25, 100}, // label column: 75 .. 500
        {0, -50, 75},                                    // narrower than 35: ignored
        {0, 500, 250},                                   // wider than 250: stops there
        {0, -215, 35},   {0, -1, 35},
    };
    for (const Case& c : cases) {
        v->dragColumnEdge(c.column, c.dx);
        EXPECT_EQ(c.column < 0 ? v->mapping().iLabelWidth : v->mapping().iInfoWidth[c.column], c.expected)
            << c.column << " " << c.dx;
    }
    EXPECT_EQ(v->mapping().rcLabel.width(), 100);
    EXPECT_EQ(v->rowWidget(0)->width(), 100);
}

// Deep zooms far from the reference: every ruler label reads its own time,
// also at the deepest step of the table.
TEST_F(FrameTest, RulerLabelsTellEveryDivisionApart) {
    v->session().fTrigValid = false;
    const struct {
        int divIdx;
        quint64 left;
    } cases[] = {{0, 46920000000000ull}, {15, 46920000000000ull}, {0, 49999000000000000ull}, {25, 0}};
    for (const auto& c : cases) {
        zoomTo(c.divIdx, c.left);
        const QVector<WaveformRuler::RulerLabel> labels = v->ruler().rulerLabels();
        ASSERT_GE(labels.size(), 3) << c.divIdx;
        for (int k = 1; k < labels.size(); ++k)
            EXPECT_NE(labels[k].text, labels[k - 1].text) << c.divIdx << " at " << k;
    }
    // At 10 us per division the two-decimal texts of seconds would all read
    // "46.92 s".
    zoomTo(21, 46920000000000ull);
    EXPECT_EQ(v->ruler().rulerLabels().value(0).text, QStringLiteral("46.92001 s"));
}

// The time between cursors sits in the flag strip, clear of the ruler's labels.
TEST_F(FrameTest, CursorIntervalLabelsStayOffTheRulerLabels) {
    v->session().fTrigValid = false;
    zoomTo(25, 0);
    std::memset(v->session().cursorInfo.fShown, 0, sizeof v->session().cursorInfo.fShown);
    const quint64 span = v->mapping().i64ViewSpan;
    for (int c = 0; c < 3; ++c) {
        v->session().cursorInfo.fShown[c] = 1;
        v->session().cursorInfo.i64Pos[c] = qint64(span / 8 * quint64(2 * c + 1));
    }
    const QFontMetrics fm(v->viewState().fontSmall);
    const QVector<WaveformRuler::CursorIntervalLabel> intervals =
        v->ruler().cursorIntervalLabels(v->waveRect().width(), fm);
    ASSERT_EQ(intervals.size(), 2);
    const QVector<WaveformRuler::RulerLabel> ruler = v->ruler().rulerLabels();
    ASSERT_FALSE(ruler.isEmpty());
    for (const auto& i : intervals) {
        const QRect drawn = fm.boundingRect(i.box, Qt::AlignCenter, i.text);
        EXPECT_LT(drawn.bottom(), v->mapping().rcRuler.top()) << i.text.toStdString();
        for (const auto& r : ruler)
            EXPECT_FALSE(drawn.intersects(fm.boundingRect(r.box, Qt::AlignCenter, r.text)))
                << i.text.toStdString() << " over " << r.text.toStdString();
    }
}
