// Channel and bus traces painted into images from tiny crafted stores: the
// edges, busy columns and hexagon tips land on the expected pixel columns.
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRowPainter.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/common/ViewKit.h"

#include <QPainter>

#include <utility>
#include <vector>

namespace {

constexpr quint64 kColumn = 10000; // ps per pixel column in these views

using latk::Samples;

class TraceTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        v->relayout(true);
        W = v->waveRect().width();
        x0 = v->waveRect().left();
    }

    void load(WaveformArea& view, const Samples& samples, bool blocks, quint64 columnPs = kColumn) {
        latk::storeSamples(view, samples);
        cSampleStore& s = *view.sampleStore();
        if (blocks)
            view.activityStore()->rebuild(s);
        view.mapping().i64ViewLeft = 0;
        view.mapping().i64ViewSpan = quint64(view.waveRect().width()) * columnPs;
        view.mapping().fViewChanged = true;
        view.onDataUpdate();
    }

    static CHINFO row(std::vector<qint32> channels, qint32 type, quint32 flags = 0) {
        CHINFO r;
        zeroChInfo(r);
        r.iLabelType = type;
        setChannels(r, channels.data(), int(channels.size()));
        r.iColorIdx = 0; // white
        r.iHeight = 22;
        r.dwFlags = flags;
        return r;
    }

    // Paints one row at (x0, kTop) h high; keeps both layers.
    void paint(const CHINFO& r, int h, bool bus = false) {
        bg = QImage(v->size(), QImage::Format_ARGB32);
        bg.fill(Qt::black);
        ov = QImage(v->size(), QImage::Format_ARGB32);
        ov.fill(Qt::transparent);
        QPainter pb(&bg), po(&ov);
        po.setFont(QFont(QStringLiteral("Arial"), 9));
        if (bus)
            v->rowPainter().drawBusRow(&pb, &po, r, x0, kTop, W, h);
        else
            v->rowPainter().drawChannelTrace(&pb, &po, r, x0, kTop, W, h, 0);
    }

    // Column offsets (from x0) whose pixel on line y carries the trace.
    std::vector<int> lit(int y, int from = 0, int to = -1) const {
        std::vector<int> out;
        for (int j = from; j < (to < 0 ? W : to); ++j)
            if (bg.pixel(x0 + j, y) == qRgb(255, 255, 255))
                out.push_back(j);
        return out;
    }
    bool on(int j, int y) const { return bg.pixel(x0 + j, y) == qRgb(255, 255, 255); }

    static constexpr int kTop = 100;
    std::unique_ptr<WaveformArea> v;
    int W = 0, x0 = 0;
    QImage bg, ov;
};

} // namespace

TEST_F(TraceTest, ChannelEdgesAndBusyColumnsLandOnTheirColumns) {
    // Channel 0: high at column 50, low at 120, four changes inside column
    // 200 (busy), last sample at column 300. Channel 1 changes at 80 only.
    const Samples s = {{0, 0},
                       {50 * kColumn, 1},
                       {80 * kColumn, 3},
                       {120 * kColumn, 2},
                       {200 * kColumn + 1000, 3},
                       {200 * kColumn + 2000, 2},
                       {200 * kColumn + 3000, 3},
                       {200 * kColumn + 4000, 2},
                       {300 * kColumn, 2}};
    const int h = 20, hi = kTop + 2, lo = kTop + h - 2, mid = kTop + h / 2;
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "with activity blocks" : "without activity blocks");
        load(*v, s, blocks);
        CHINFO r = row({0}, LABEL_CHANNEL);
        paint(r, h);
        EXPECT_EQ(lit(mid), (std::vector<int>{50, 120, 200, 201}));
        EXPECT_TRUE(on(49, lo) && on(50, hi) && on(119, hi) && on(121, lo));
        EXPECT_FALSE(on(49, hi) || on(121, hi));
        // The trace ends with the column that holds the last sample.
        EXPECT_TRUE(on(299, lo));
        EXPECT_FALSE(on(300, lo) || on(310, lo));

        // Inverted: high at the bottom line, same edges.
        r.dwFlags = CHF_INVERSE;
        paint(r, h);
        EXPECT_EQ(lit(mid), (std::vector<int>{50, 120, 200, 201}));
        EXPECT_TRUE(on(60, lo) && !on(60, hi) && on(30, hi));

        // Channel 1: one edge at 80.
        CHINFO r1 = row({1}, LABEL_CHANNEL);
        paint(r1, h);
        EXPECT_EQ(lit(mid), std::vector<int>{80});
        freeChInfo(r);
        freeChInfo(r1);
    }
}

TEST_F(TraceTest, LargeColumnsAreDecidedFromTheBlocks) {
    // Column 10 holds 100000 samples 1 ps apart (channel 1 toggling in each),
    // whole blocks 1..9 and the head [5, 10000) and tail [100000, 100005).
    // A one-sample pulse on channel 0 at the sample given makes it busy.
    struct Case {
        const char* name;
        qint64 pulse; // -1 none
        bool busy;
    };
    const Case cases[] = {
        {"none", -1, false},           {"in the head block", 5000, true}, {"in a whole block", 50000, true},
        {"in the tail", 100002, true}, {"before the column", 2, false},
    };
    for (bool blocks : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blocks ? " (blocks)" : " (no blocks)"));
            Samples s = {{0, 0}};
            for (qint64 k = 1; k <= 100010; ++k)
                s.push_back({999995 + quint64(k), quint16((k & 1) << 1 | (k == c.pulse ? 1 : 0))});
            s.push_back({20 * 100000, 0});
            load(*v, s, blocks, 100000);
            ASSERT_EQ(v->mapping().piPixelIndex[10], 5);
            ASSERT_EQ(v->mapping().piPixelIndex[11], 100005);
            CHINFO r = row({0}, LABEL_CHANNEL);
            paint(r, 20);
            const int mid = kTop + 10;
            const bool beforeLit = c.pulse >= 0 && c.pulse < 5;
            EXPECT_EQ(on(10, mid), c.busy);
            EXPECT_EQ(on(9, mid), beforeLit);
            freeChInfo(r);
        }
    }
}

TEST_F(TraceTest, LevelTextsWithLogicValue) {
    setEnvSetting(2, 1); // "Logic Value"
    load(*v, {{0, 0}, {100 * kColumn, 1}, {200 * kColumn, 0}, {205 * kColumn, 1}, {3000 * kColumn, 1}}, true);
    CHINFO r = row({0}, LABEL_CHANNEL);
    paint(r, 20);
    // Texts go to the overlay only: inside the wide segments [0,100) and
    // [100,200), none in the 5-column segment (narrower than "1 s").
    auto inked = [&](int from, int to) {
        for (int x = x0 + from; x < x0 + to; ++x)
            for (int y = kTop + 2; y < kTop + 17; ++y)
                if (qAlpha(ov.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(1, 100));
    EXPECT_TRUE(inked(101, 200));
    EXPECT_FALSE(inked(200, 205));
    EXPECT_TRUE(inked(206, W));
    freeChInfo(r);
}

TEST_F(TraceTest, BusHexagonsAndTheirEnds) {
    // Bus of channels 0..3: 0x3, 0xA from column 40, 0x5 from column 100,
    // data ending at column 150, inside the view.
    const Samples s = {{0, 0x3}, {40 * kColumn, 0xA}, {100 * kColumn, 0x5}, {150 * kColumn, 0x5}};
    load(*v, s, true);
    CHINFO r = row({0, 1, 2, 3}, LABEL_BUS);
    const int h = 20, top = kTop + 2, bottom = kTop + h - 2, mid = kTop + h / 2;
    paint(r, h, true);
    // Tips at the value changes; the closing vertical edge at P - 2.
    EXPECT_EQ(lit(mid), (std::vector<int>{40, 100, 148}));
    EXPECT_TRUE(on(36, top) && on(36, bottom) && on(44, top) && on(60, bottom));
    EXPECT_FALSE(on(40, top)); // slanted towards the tip
    EXPECT_FALSE(on(149, top) || on(160, top));
    // Value texts on the overlay only.
    EXPECT_EQ(qAlpha(bg.pixel(x0 + 70, mid)), 255);

    // Wider than the view: open on both sides, no tips.
    load(*v, {{0, 0x3}, {5 * W * kColumn, 0x3}}, true);
    paint(r, h, true);
    EXPECT_TRUE(lit(mid).empty());
    EXPECT_TRUE(on(0, top) && on(W - 1, bottom));
    freeChInfo(r);
}

TEST_F(TraceTest, ExpandedBusDrawsEachMemberInItsSubRow) {
    setEnvSetting(3, 0); // members in the row colour
    load(*v, {{0, 0}, {30 * kColumn, 1}, {60 * kColumn, 2}, {90 * kColumn, 0}, {900 * kColumn, 0}}, true);
    CHINFO r = row({0, 1}, LABEL_BUS, CHF_EXPANDED);
    const int h = 62, f = (h - 2) / 3; // sub-rows of 20, bus row 20 high
    bg = QImage(v->size(), QImage::Format_ARGB32);
    bg.fill(Qt::black);
    ov = QImage(v->size(), QImage::Format_ARGB32);
    QPainter pb(&bg), po(&ov);
    v->rowPainter().drawExpandedBusRow(&pb, &po, r, x0, kTop, W, h);
    pb.end();
    const int member0Mid = kTop + h - 2 * f + f / 2, member1Mid = member0Mid + f;
    EXPECT_EQ(lit(member0Mid), (std::vector<int>{30, 60}));
    EXPECT_EQ(lit(member1Mid), (std::vector<int>{60, 90}));
    EXPECT_EQ(lit(kTop + (h - 2 * f - 2) / 2), (std::vector<int>{30, 60, 90}));
    freeChInfo(r);
}

TEST_F(TraceTest, BusCurveOfTwosComplementInsideASubWindow) {
    LaSubWindow window(nullptr);
    WaveformArea* view = window.waveform;
    window.resize(1000, 600); // room for the zoom window above the report panel
    window.show();
    QCoreApplication::processEvents();
    const int w = view->waveRect().width(), left = view->waveRect().left();
    // Channel 8 changes at 199 outside the bus: the bus value holds there.
    Samples s = {{0, 0},
                 {100 * kColumn, 0x80},
                 {199 * kColumn, 0x180},
                 {200 * kColumn, 0x7F},
                 {quint64(w) * kColumn * 2, 0x7F}};
    load(*view, s, true);
    CHINFO r = row({0, 1, 2, 3, 4, 5, 6, 7}, LABEL_BUS);
    r.iValueDisplayType = VALUE_ANALOG_2COMP;
    const int h = 104, m = h - 4;
    const int baseline = kTop + h - 2 - m / 2;
    QImage img(view->size(), QImage::Format_ARGB32), text(view->size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter pb(&img), po(&text);
    view->rowPainter().drawBusRow(&pb, &po, r, left, kTop, w, h);
    pb.end();
    po.end();
    // 0x80 counts as -128: 128/255 of m below the centre line; held from
    // 100 to 199, then a step to 127 at 200. A slant from the start.
    const int y128 = int(baseline + 128.0 / 255 * m), y127 = int(baseline - 127.0 / 255 * m);
    const QRgb white = qRgb(255, 255, 255);
    for (int j : {100, 150, 199})
        EXPECT_EQ(img.pixel(left + j, y128), white) << j;
    EXPECT_EQ(img.pixel(left + 200, y127), white);
    EXPECT_NE(img.pixel(left + 50, baseline), white);
    EXPECT_NE(img.pixel(left + 250, y127), white);
    freeChInfo(r);

    // Outside a sub-window nothing is drawn.
    load(*v, s, true);
    CHINFO r2 = row({0, 1, 2, 3, 4, 5, 6, 7}, LABEL_BUS);
    r2.iValueDisplayType = VALUE_ANALOG;
    paint(r2, h, true);
    EXPECT_TRUE(lit(kTop + h - 2).empty());
    freeChInfo(r2);
}

TEST_F(TraceTest, PulseWidthTextIsMeasuredOnTheSamples) {
    setEnvSetting(2, 0); // "Timing Value"
    // A high pulse of 1.236 us: its edges land on columns 101 and 224, whose
    // pixel distance would read 1.23 us. Channel 1 adds samples inside it.
    load(*v, {{0, 0}, {1001000, 1}, {1500000, 3}, {2237000, 2}, {2600000, 0}, {3000000, 1}, {9000000, 1}},
         true);
    CHINFO r = row({0}, LABEL_CHANNEL);
    const int h = 20;
    paint(r, h);
    // The same text drawn alone where the painter centres it.
    QImage expected(v->size(), QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setFont(QFont(QStringLiteral("Arial"), 9));
        p.drawText(QRect(QPoint(x0 + 101, kTop + 2), QPoint(x0 + 223, kTop + h - 3)), Qt::AlignCenter,
                   QStringLiteral("1.24 us"));
        // The low gap 2.237 .. 3.0 us: 0.763 us.
        p.drawText(QRect(QPoint(x0 + 224, kTop + 2), QPoint(x0 + 299, kTop + h - 3)), Qt::AlignCenter,
                   QStringLiteral("763 ns"));
    }
    const QRect band(x0, kTop, 320, h);
    int differing = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            differing += ov.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    freeChInfo(r);
}

TEST_F(TraceTest, BitTicksEveryBitFromTheFirstChange) {
    // High from column 100 to 200, low after; last sample at 500. A bit of
    // 100 ns is 10 columns: ticks run from the first change inside the view.
    const Samples s = {{0, 0}, {100 * kColumn, 1}, {200 * kColumn, 0}, {500 * kColumn, 0}};
    load(*v, s, true);
    CHINFO r = row({0}, LABEL_CHANNEL);
    const int h = 20, hi = kTop + 2, lo = kTop + h - 2;
    bg = QImage(v->size(), QImage::Format_ARGB32);
    bg.fill(Qt::black);
    ov = QImage(v->size(), QImage::Format_ARGB32);
    {
        QPainter pb(&bg), po(&ov);
        v->rowPainter().drawChannelTrace(&pb, &po, r, x0, kTop, W, h, 100000);
    }
    EXPECT_EQ(lit(hi - 1, 95, 205), (std::vector<int>{110, 120, 130, 140, 150, 160, 170, 180, 190}));
    // The last level's ticks run on to the waveform's right edge.
    const std::vector<int> low = lit(lo + 1, 195, W);
    ASSERT_FALSE(low.empty());
    EXPECT_EQ(low.front(), 210);
    EXPECT_GT(low.back(), 490);
    EXPECT_TRUE(lit(lo + 1, 0, 100).empty()); // nothing before the first change

    // Bits narrower than 4 columns: no ticks.
    bg.fill(Qt::black);
    {
        QPainter pb(&bg), po(&ov);
        v->rowPainter().drawChannelTrace(&pb, &po, r, x0, kTop, W, h, 30000);
    }
    EXPECT_TRUE(lit(hi - 1).empty());
    freeChInfo(r);
}
